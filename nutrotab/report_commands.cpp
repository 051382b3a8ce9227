// The command lines of report, compute, day and rank: their options and forms; inputs,
// outputs and refusals are nutrotab/command_io.h's.
#include "nutrotab/commands.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <optional>

#include "editor/totals.h"
#include "nutrotab/bls_sources.h"
#include "nutrotab/command_io.h"
#include "nutrotab/consultation.h"
#include "nutrotab/menus.h"
#include "nutrotab/ranking.h"
#include "nutrotab/reference_forms.h"
#include "nutrotab/report_forms.h"
#include "nutrotab/report_reading.h"
#include "nutrotab/table_pairs.h"
#include "nutrotab/table_tool.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/text.h"

namespace nutrotab {

namespace {

// Every option of the commands on reports and menus, with the values it takes.
constexpr platform::cli::Option kOptions[] = {
    {"--format", 1},     {"-o", 1},        {"-n", 1},      {"--per", 1},
    {"--top", 1},        {"--per-day", 1}, {"--table", 2}, {"--liste"},
    {"--ohne-gewuerze"}, {"--person", 1},  {"--datum", 1},
};

// The options a command takes, each with its value; everything else is an operand. `args`
// starts with the command. With `reference`, also the options that choose a profile.
platform::cli::CommandLine ReadOptions(const std::vector<std::string>& args,
                                       std::initializer_list<std::string_view> allowed,
                                       bool reference = true) {
  std::vector<platform::cli::Option> taken;
  for (const platform::cli::Option& o : kOptions)
    if (std::find(allowed.begin(), allowed.end(), o.name) != allowed.end()) taken.push_back(o);
  if (reference)
    for (const platform::cli::Option& o : data::kReferenceOptions) taken.push_back(o);
  return platform::cli::Parse(std::span(args).subspan(1), taken);
}

std::optional<int> WholeNumber(const std::string& text, int lowest, int highest) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < lowest || value > highest)
    return std::nullopt;
  return value;
}

// Chooses the profile the command's totals are compared with: --referenz and its companions.
// 0 when chosen (or none named), else the exit code after the message.
int ChooseProfile(const platform::cli::CommandLine& o) {
  const data::ProfileChoice choice = data::ProfileFromOptions(o, ReadInput);
  if (!choice.wrong.empty()) return WrongCall(choice.wrong);
  if (!choice.refused.empty()) return Refuse(choice.refused);
  if (choice.profile) data::ChooseReference(*choice.profile);
  return 0;
}

enum class Form { kSaved, kText, kCsv, kHtml };

std::optional<Form> FormNamed(const std::optional<std::string>& name, Form fallback,
                              bool savedAllowed) {
  if (!name) return fallback;
  if (*name == "text") return Form::kText;
  if (*name == "csv") return Form::kCsv;
  if (*name == "html") return Form::kHtml;
  if (*name == "men" && savedAllowed) return Form::kSaved;
  return std::nullopt;
}

std::string Converted(const Report& report, Form form) {
  switch (form) {
    case Form::kCsv:
      return ReportCsv(report);
    case Form::kHtml:
      return ReportHtml(report);
    default:
      return ReportUtf8Text(report);
  }
}

std::string NotAReport(const std::string& file, const std::string& problem) {
  return "Datei " + file + " ist kein gespeicherter Bericht von Nutrobix (" + problem + ").";
}

// For whom and for which day the page for a consultation is.
struct ConsultationRequest {
  std::string person;  // UTF-8, empty when none is named
  std::string date;    // JJJJ-MM-TT
};

// The page for a consultation that --person and --datum ask for: none when neither is given.
// 0 when the options can be used, else the exit code after the message.
int ReadConsultation(const platform::cli::CommandLine& o, Form form,
                     std::optional<ConsultationRequest>& request) {
  request.reset();
  if (!o.Has("--person") && !o.Has("--datum")) return 0;
  if (form != Form::kCsv && form != Form::kHtml)
    return WrongCall("--person und --datum gelten nur mit --format csv oder html");
  ConsultationRequest r;
  if (o.Value("--person")) {
    r.person = Trim(*o.Value("--person"));
    if (r.person.empty()) return WrongCall("--person braucht einen Namen");
    if (HasControlByte(r.person)) return Refuse("Der Name der Person enthält ein Steuerzeichen.");
  }
  if (o.Value("--datum")) {
    const auto date = CalendarDate(*o.Value("--datum"));
    if (!date)
      return WrongCall("--datum braucht ein Datum JJJJ-MM-TT (1900 bis 2999), nicht „" +
                       EscapeControls(*o.Value("--datum")) + "“");
    r.date = *date;
  } else {
    r.date = Today();
  }
  request = r;
  return 0;
}

// Adds the page for a consultation to `report` from its ingredients and their BLS rows.
// 0, or the exit code of the refusal.
int AddConsultation(const ConsultationRequest& request,
                    const std::vector<editor::Ingredient>& ingredients, Report& report) {
  BlsSources sources;
  const Outcome loaded = LoadBlsSources(std::nullopt, sources);
  if (!loaded.ok) return Refuse(loaded.lines);
  std::vector<std::string> notes;
  report.consultation = Consult(report, ingredients, sources, notes);
  report.consultation->person = request.person;
  report.consultation->date = request.date;
  for (const auto& n : notes) PrintLine(std::cerr, "Hinweis: " + n + "; ohne Zusatzwerte.");
  return 0;
}

}  // namespace

int RunReport(const std::vector<std::string>& args) {
  const auto o = ReadOptions(args, {"--format", "-o", "--person", "--datum", "--table"});
  if (!o.wrong.empty()) return WrongCall(o.wrong);
  if (o.operands.size() != 1) return WrongCall("report braucht genau eine Berichtsdatei");
  const auto form = FormNamed(o.Value("--format"), Form::kText, false);
  if (!form) return WrongCall("unbekanntes Format " + *o.Value("--format"));
  std::optional<ConsultationRequest> consultation;
  if (const int rc = ReadConsultation(o, *form, consultation); rc != 0) return rc;
  // The tables are read only to find the foods of a consultation's page.
  if (!consultation && o.Has("--table"))
    return WrongCall("report nimmt --table nur mit --person oder --datum");
  if (const int rc = ChooseProfile(o); rc != 0) return rc;
  std::string bytes, error, problem;
  if (!ReadInput(o.operands[0], bytes, error)) return Refuse(error);
  auto report = ParseReport(bytes, problem);
  if (!report) return Refuse(NotAReport(o.operands[0], problem));
  // Without --referenz a report is shown with the profile it was saved with; with it, a menu
  // saved with another is compared anew from its saved amounts.
  if (o.Has("--referenz") && !data::SameReference(report->reference, data::ActiveReference())) {
    PrintLine(std::cerr, "Hinweis: " + EscapeControls(o.operands[0]) + " wurde mit „" +
                             report->reference.title +
                             "“ gespeichert; der Deckungsgrad ist "
                             "aus den gespeicherten Mengen neu berechnet.");
    CompareAnew(*report);
  }
  if (consultation) {
    const LoadedFoods foods(TableOption(o));
    if (!foods.outcome.ok) return Refuse(foods.outcome.lines, foods.outcome.notes);
    for (const auto& n : foods.outcome.notes) PrintLine(std::cerr, n);
    // A menu's foods found by their stored names, as day finds them; a product has none.
    std::vector<editor::Ingredient> ingredients;
    if (report->kind == ReportKind::kMenu) {
      const std::string shown = EscapeControls(o.operands[0]);
      ComputedMenu today;
      bool otherValues = false;
      const Outcome found = RecomputeSavedMenu(shown, bytes, ingredients, today, otherValues);
      if (!found.ok) return Refuse(found.lines);
      if (otherValues)
        PrintLine(std::cerr, "Hinweis: " + shown +
                                 " wurde mit anderen Werten gespeichert, als die Tabellen heute "
                                 "geben; die fehlenden Angaben und Zusatzwerte sind die heutigen.");
    }
    if (const int rc = AddConsultation(*consultation, ingredients, *report); rc != 0) return rc;
  }
  return Deliver(o.Value("-o"), Converted(*report, *form));
}

int RunCompute(const std::vector<std::string>& args) {
  const auto o = ReadOptions(args, {"--format", "-o", "-n", "--table"});
  if (!o.wrong.empty()) return WrongCall(o.wrong);
  if (o.operands.size() != 1) return WrongCall("compute braucht genau eine Liste");
  // A file gets the saved form by default; a terminal gets text it can show (UTF-8, LF).
  const auto form =
      FormNamed(o.Value("--format"), o.Value("-o") ? Form::kSaved : Form::kText, true);
  if (!form) return WrongCall("unbekanntes Format " + *o.Value("--format"));
  if (const int rc = ChooseProfile(o); rc != 0) return rc;
  std::string list, error;
  if (!ReadInput(o.operands[0], list, error)) return Refuse(error);
  const LoadedFoods foods(TableOption(o));
  if (!foods.outcome.ok) return Refuse(foods.outcome.lines, foods.outcome.notes);
  for (const auto& n : foods.outcome.notes) PrintLine(std::cerr, n);
  std::vector<editor::Ingredient> ingredients;
  const Outcome read = ReadMenuList(list, ingredients);
  if (!read.ok) return Refuse(read.lines);
  // Without -n the menu is named after the list file.
  const std::string name = o.Value("-n") ? *o.Value("-n") : fs::path(o.operands[0]).stem().string();
  ComputedMenu menu;
  const Outcome computed = ComputeMenu(ingredients, name, menu);
  if (!computed.ok) return Refuse(computed.lines);
  if (*form == Form::kSaved) return Deliver(o.Value("-o"), menu.fileBytes);
  return Deliver(o.Value("-o"), Converted(menu.report, *form));
}

int RunDay(const std::vector<std::string>& args) {
  const auto o =
      ReadOptions(args, {"--format", "-o", "--per-day", "--table", "--person", "--datum"});
  if (!o.wrong.empty()) return WrongCall(o.wrong);
  if (o.operands.empty()) return WrongCall("day braucht mindestens ein Menü");
  const auto form = FormNamed(o.Value("--format"), Form::kText, false);
  if (!form) return WrongCall("unbekanntes Format " + *o.Value("--format"));
  std::optional<ConsultationRequest> consultation;
  if (const int rc = ReadConsultation(o, *form, consultation); rc != 0) return rc;
  int days = 1;
  if (o.Value("--per-day")) {
    const auto n = WholeNumber(*o.Value("--per-day"), 1, 3660);
    if (!n) return WrongCall("--per-day braucht eine ganze Zahl von 1 bis 3660");
    days = *n;
  }
  if (const int rc = ChooseProfile(o); rc != 0) return rc;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> errors;
  for (const auto& name : o.operands) {
    std::string bytes, error;
    if (!ReadInput(name, bytes, error)) errors.push_back(error);
    files.emplace_back(name, bytes);
  }
  if (!errors.empty()) return Refuse(errors);
  const LoadedFoods foods(TableOption(o));
  if (!foods.outcome.ok) return Refuse(foods.outcome.lines, foods.outcome.notes);
  for (const auto& n : foods.outcome.notes) PrintLine(std::cerr, n);
  Report day;
  std::vector<editor::Ingredient> ingredients;
  const Outcome summed = SumMenus(files, days, day, &ingredients);
  for (const auto& n : summed.notes) PrintLine(std::cerr, n);
  if (!summed.ok) return Refuse(summed.lines);
  if (consultation)
    if (const int rc = AddConsultation(*consultation, ingredients, day); rc != 0) return rc;
  return Deliver(o.Value("-o"), Converted(day, *form));
}

int RunRank(const std::vector<std::string>& args) {
  const auto o = ReadOptions(args, {"--per", "--top", "--table", "--ohne-gewuerze"});
  if (!o.wrong.empty()) return WrongCall(o.wrong);
  if (o.operands.size() != 1) return WrongCall("rank braucht genau einen Nährstoff");
  RankBasis basis = RankBasis::kPer100g;
  if (o.Value("--per") && *o.Value("--per") == "100kcal")
    basis = RankBasis::kPer100kcal;
  else if (o.Value("--per") && *o.Value("--per") == "portion")
    basis = RankBasis::kPerPortion;
  else if (o.Value("--per") && *o.Value("--per") != "100g")
    return WrongCall("--per nimmt 100g, 100kcal oder portion");
  std::size_t top = 20;
  if (o.Value("--top")) {
    const auto n = WholeNumber(*o.Value("--top"), 1, 999);
    if (!n) return WrongCall("--top braucht eine ganze Zahl von 1 bis 999");
    top = static_cast<std::size_t>(*n);
  }
  if (const int rc = ChooseProfile(o); rc != 0) return rc;
  const auto line = NutrientByName(o.operands[0]);
  if (!line) {
    std::vector<std::string> lines = {"Den Nährstoff „" + o.operands[0] +
                                      "“ kenne ich nicht. Bekannt sind:"};
    std::string known;
    for (const auto& name : NutrientNames()) {
      if (known.size() + name.size() > 86) {
        lines.push_back("  " + known);
        known.clear();
      }
      known += (known.empty() ? "" : ", ") + name;
    }
    lines.push_back("  " + known);
    return Refuse(lines);
  }
  const LoadedFoods foods(TableOption(o));
  if (!foods.outcome.ok) return Refuse(foods.outcome.lines, foods.outcome.notes);
  for (const auto& n : foods.outcome.notes) PrintLine(std::cerr, n);
  for (const auto& l :
       RankingLines(RankFoods(*line, basis, o.Has("--ohne-gewuerze")), *line, basis, top))
    PrintLine(std::cout, l);
  return 0;
}

int RunReferenz(const std::vector<std::string>& args) {
  const auto o = ReadOptions(args, {"--format", "-o", "--liste"});
  if (!o.wrong.empty()) return WrongCall(o.wrong);
  if (o.Has("--liste")) {
    if (!o.operands.empty() || o.given.size() > 1)
      return WrongCall("referenz --liste nimmt nichts weiter");
    return Deliver(std::nullopt, ReferenceList());
  }
  if (o.Has("--referenz")) return WrongCall("referenz nennt das Profil ohne --referenz");
  if (o.operands.size() > 1) return WrongCall("referenz nimmt höchstens ein Profil");
  const auto form = FormNamed(o.Value("--format"), Form::kText, false);
  if (!form || *form == Form::kHtml) return WrongCall("unbekanntes Format " + *o.Value("--format"));
  const data::ProfileChoice choice =
      data::ProfileNamed(o.operands.empty() ? "programm" : o.operands[0], o, ReadInput);
  if (!choice.wrong.empty()) return WrongCall(choice.wrong);
  if (!choice.refused.empty()) return Refuse(choice.refused);
  return Deliver(o.Value("-o"), *form == Form::kCsv ? ReferenceCsv(*choice.profile)
                                                    : ReferenceText(*choice.profile));
}

}  // namespace nutrotab

// The command lines of etikett (a recipe's nutrition label) and herkunft (where every figure
// of a menu comes from): their options, the extract they read and the forms they write.
#include <iostream>
#include <optional>
#include <span>

#include "editor/report_text.h"
#include "nutrotab/bls_sources.h"
#include "nutrotab/command_io.h"
#include "nutrotab/commands.h"
#include "nutrotab/csv.h"
#include "nutrotab/label.h"
#include "nutrotab/menus.h"
#include "nutrotab/provenance.h"
#include "nutrotab/table_pairs.h"
#include "platform/command_line.h"
#include "platform/text.h"

namespace nutrotab {

namespace {

constexpr platform::cli::Option kLabelOptions[] = {
    {"-n", 1}, {"--portion", 1}, {"--endgewicht", 1}, {"--format", 1},
    {"-o", 1}, {"--auszug", 1},  {"--table", 2},
};

constexpr platform::cli::Option kProvenanceOptions[] = {
    {"--format", 1},
    {"-o", 1},
    {"--auszug", 1},
    {"--table", 2},
};

// The heaviest a list can be: 100 ingredients of 10 000 g.
constexpr double kMostGrams = 1000000.0;

// A weight in grams given to an option: a German decimal number above 0.
std::optional<double> GramsOption(const std::string& text) {
  std::string problem;
  const auto grams = ParseGermanNumber(text, problem);
  if (!grams || *grams <= 0.0 || *grams > kMostGrams) return std::nullopt;
  return grams;
}

// A saved report begins with the line of its name; a list never does. Its UTF-8 text (from
// report) begins so too, and is refused as a report, not read as a list.
bool IsSavedReport(std::string_view bytes) {
  const std::string_view cp437 = editor::report_texts::kNamePrefix.view();
  return bytes.starts_with(cp437) || bytes.starts_with(platform::Cp437ToUtf8(cp437));
}

// The extract of --auszug; without it, the shipped one.
std::optional<fs::path> ExtractOption(const platform::cli::CommandLine& o) {
  if (!o.Value("--auszug")) return std::nullopt;
  return fs::path(*o.Value("--auszug"));
}

// One of the forms text, csv and html, or empty when `--format` names another.
std::optional<std::string> FormOption(const platform::cli::CommandLine& o, const char* fallback) {
  const std::string form = o.Value("--format").value_or(fallback);
  if (form != "text" && form != "csv" && form != "html") return std::nullopt;
  return form;
}

// What both commands read before their work: the input, the extract and the selection, and
// the food tables, loaded while this lives.
struct Inputs {
  std::string bytes;
  BlsSources sources;
  std::optional<LoadedFoods> foods;
};

// 0 when all was read; else the exit code of the refusal, said on stderr.
int ReadInputs(const platform::cli::CommandLine& o, Inputs& in) {
  std::string error;
  if (!ReadInput(o.operands[0], in.bytes, error)) return Refuse(error);
  const Outcome loaded = LoadBlsSources(ExtractOption(o), in.sources);
  if (!loaded.ok) return Refuse(loaded.lines);
  in.foods.emplace(TableOption(o));
  if (!in.foods->outcome.ok) return Refuse(in.foods->outcome.lines, in.foods->outcome.notes);
  for (const auto& n : in.foods->outcome.notes) PrintLine(std::cerr, n);
  return 0;
}

}  // namespace

int RunLabel(const std::vector<std::string>& args) {
  const auto o = platform::cli::Parse(std::span(args).subspan(1), kLabelOptions);
  if (!o.wrong.empty()) return WrongCall(o.wrong);
  if (o.operands.size() != 1) return WrongCall("etikett braucht genau eine Liste");
  const auto form = FormOption(o, "text");
  if (!form) return WrongCall("unbekanntes Format " + *o.Value("--format"));
  LabelRequest request;
  for (const auto& [option, value] :
       {std::pair{"--portion", &request.portionGrams}, {"--endgewicht", &request.finalGrams}}) {
    if (!o.Value(option)) continue;
    *value = GramsOption(*o.Value(option));
    if (!*value)
      return WrongCall(std::string(option) +
                       " braucht eine Grammzahl über 0 bis 1000000 (mit Dezimalkomma)");
  }
  request.name = o.Value("-n") ? *o.Value("-n") : fs::path(o.operands[0]).stem().string();
  if (HasControlByte(request.name))
    return Refuse("Der Name des Erzeugnisses enthält ein Steuerzeichen.");
  Inputs in;
  if (const int rc = ReadInputs(o, in); rc != 0) return rc;
  std::vector<ListedFood> listed;
  const Outcome read = ReadFoodList(in.bytes, &in.sources.extract, listed);
  if (!read.ok) return Refuse(read.lines);
  Label label;
  const Outcome made = MakeLabel(listed, in.sources, request, label);
  if (!made.ok) return Refuse(made.lines);
  if (*form == "csv") return Deliver(o.Value("-o"), LabelCsv(label));
  if (*form == "html") return Deliver(o.Value("-o"), LabelHtml(label));
  return Deliver(o.Value("-o"), LabelText(label));
}

int RunProvenance(const std::vector<std::string>& args) {
  const auto o = platform::cli::Parse(std::span(args).subspan(1), kProvenanceOptions);
  if (!o.wrong.empty()) return WrongCall(o.wrong);
  if (o.operands.size() != 1)
    return WrongCall("herkunft braucht genau eine Liste oder einen gespeicherten Bericht");
  const auto form = FormOption(o, "csv");
  if (!form) return WrongCall("unbekanntes Format " + *o.Value("--format"));
  Inputs in;
  if (const int rc = ReadInputs(o, in); rc != 0) return rc;
  const std::string& bytes = in.bytes;
  std::vector<editor::Ingredient> ingredients;
  ComputedMenu menu;
  if (IsSavedReport(bytes)) {
    const std::string shown = EscapeControls(o.operands[0]);
    bool otherValues = false;
    const Outcome read = RecomputeSavedMenu(shown, bytes, ingredients, menu, otherValues);
    if (!read.ok) return Refuse(read.lines);
    if (otherValues)
      PrintLine(std::cerr, "Hinweis: " + shown +
                               " wurde mit anderen Werten gespeichert, als die Tabellen heute "
                               "geben; gezeigt werden die heutigen.");
  } else {
    const Outcome read = ReadMenuList(bytes, ingredients);
    if (!read.ok) return Refuse(read.lines);
    // Named after the list, as compute names a menu without -n.
    const Outcome computed =
        ComputeMenu(ingredients, fs::path(o.operands[0]).stem().string(), menu);
    if (!computed.ok) return Refuse(computed.lines);
  }
  Provenance provenance;
  const Outcome traced = TraceMenu(ingredients, menu, in.sources, provenance);
  if (!traced.ok) return Refuse(traced.lines);
  if (*form == "html") return Deliver(o.Value("-o"), ProvenanceHtml(provenance));
  if (*form == "text") return Deliver(o.Value("-o"), ProvenanceText(provenance));
  return Deliver(o.Value("-o"), ProvenanceCsv(provenance));
}

}  // namespace nutrotab

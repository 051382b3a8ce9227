// Menus computed from lists and summed to days, and the food tables they are computed from.
#include "nutrotab/menus.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <tuple>

#include "data/additional_tables.h"
#include "data/food_files.h"
#include "data/food_names.h"
#include "editor/report_text.h"
#include "editor/totals.h"
#include "editor/typed_numbers.h"
#include "nutrotab/csv.h"
#include "nutrotab/food_search.h"
#include "nutrotab/report_reading.h"
#include "nutrotab/table_pairs.h"
#include "platform/console.h"
#include "platform/files.h"

namespace nutrotab {

namespace {

using namespace platform::text_literals;
using platform::Cp437ToUtf8;
using platform::Text255;
using platform::Utf8ToCp437;

// The foods of the loaded tables by their folded stored names, as reports show them.
std::multimap<std::string, data::ProductNumber> FoodsByShownName() {
  std::multimap<std::string, data::ProductNumber> foods;
  for (data::ProductNumber n = 1; n <= data::Foods.ProductCount; ++n)
    foods.emplace(editor::ShownFoodName(n).view(), n);
  return foods;
}

// Menu report line 1..30 for the total of its slot, as the line shows it.
ReportNutrient MenuNutrient(data::ReportLine line, double slotTotal) {
  ReportNutrient n;
  std::tie(n.name, n.dailyText) = SplitLabel(data::ReportLabel(line).view());
  const editor::LineFigures figures = editor::MenuLineFigures(line, slotTotal);
  n.amount = figures.amount;
  n.coverage = figures.coverage;
  return n;
}

// The report of a menu whose text the report model has just made: the text, and the
// figures of the totals it was made of.
Report MenuReport(const editor::EditorContents& menu, const std::vector<Text255>& text) {
  Report r;
  r.kind = ReportKind::kMenu;
  r.name = menu.Name.view();
  for (int i = 0; i < menu.IngredientCount; ++i) {
    const editor::Ingredient& ing = menu.Ingredients[static_cast<std::size_t>(i)];
    r.ingredients.push_back({ing.Grams, std::string(editor::ShownFoodName(ing.Product).view())});
  }
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l)
    r.nutrients[static_cast<std::size_t>(l)] =
        MenuNutrient(l, menu.Values[static_cast<std::size_t>(editor::SlotOfLine(l))]);
  for (const Text255& line : text) r.lines.emplace_back(line.view());
  r.reference = data::ActiveReference();
  return r;
}

// A BLS code as the extract writes them: a letter, a digit and five letters or digits.
bool IsBlsCode(std::string_view s) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (s.size() != 7 || !letter(s[0]) || !digit(s[1])) return false;
  return std::all_of(s.begin() + 2, s.end(), [&](char c) { return letter(c) || digit(c); });
}

std::string UpperCaseAscii(std::string_view s) {
  std::string up(s);
  for (char& c : up)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return up;
}

// The current directory is `dir` while this lives (an empty `dir` leaves it as it is), so
// that data/'s loaders, which open the food files by their names in the current directory as
// the programs do, read those of `dir`; then the directory the command was started in again,
// where everything it writes goes.
struct InDirectory {
  int previous = -1;
  std::string error;  // German, when `dir` cannot be entered
  explicit InDirectory(const fs::path& dir) {
    if (dir.empty()) return;
    previous = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (previous < 0 || ::chdir(dir.c_str()) != 0)
      error = "In den Datenordner " + dir.string() +
              " kann nicht gewechselt werden: " + std::strerror(errno);
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;
  // False with `error` when the start directory cannot be entered again.
  bool Leave() {
    if (previous < 0) return true;
    const bool back = ::fchdir(previous) == 0;
    if (!back)
      error = std::string(
                  "Der Ordner, in dem nutrotab gestartet wurde, ist nicht mehr "
                  "erreichbar: ") +
              std::strerror(errno);
    ::close(previous);
    previous = -1;
    return back;
  }
  ~InDirectory() { Leave(); }
};

// The profile a saved menu is compared under, while it lives; then the chosen one again.
struct UsingReference {
  data::ReferenceProfile chosen;
  explicit UsingReference(const data::ReferenceProfile& profile) : chosen(data::ActiveReference()) {
    data::ChooseReference(profile);
  }
  UsingReference(const UsingReference&) = delete;
  UsingReference& operator=(const UsingReference&) = delete;
  ~UsingReference() { data::ChooseReference(chosen); }
};

}  // namespace

std::string NumberedName(data::ProductNumber product) {
  return ShownUtf8(
      (platform::RightAligned(product, 5) + ". " + editor::ShownFoodName(product)).view());
}

editor::EditorContents MenuOf(std::span<const editor::Ingredient> ingredients,
                              const Text255& name) {
  editor::EditorContents menu;
  std::copy(ingredients.begin(), ingredients.end(), menu.Ingredients.begin());
  menu.IngredientCount = static_cast<std::int16_t>(ingredients.size());
  menu.Name = name;
  return menu;
}

Outcome LoadFoods(const std::optional<std::pair<fs::path, fs::path>>& table,
                  const fs::path& folder) {
  data::Foods = data::FoodTables{};
  data::Additional = data::AdditionalTableState{};
  data::FillDailyDoseTable();
  // Files of the current directory are named by paths that hold in `folder` too.
  const auto named = [&](const fs::path& f) { return folder.empty() ? f : fs::absolute(f); };
  std::vector<fs::path> tableFiles;
  if (table) {
    data::Additional.AdditionalNamesFile = Text255(Utf8ToCp437(table->first.string()));
    data::Additional.AdditionalValuesFile = Text255(Utf8ToCp437(table->second.string()));
    for (const fs::path& f : data::PairFiles(data::Additional.AdditionalNamesFile,
                                             data::Additional.AdditionalValuesFile))
      tableFiles.push_back(named(f));
  }
  InDirectory in(folder);
  if (!in.error.empty()) return Refused(in.error);
  // Both pairs are read under their folders' shared locks, so that each is of one
  // replacement; the values files stay open, so that they stay so.
  Outcome locked;
  platform::TableLock lock;
  std::vector<fs::path> files;
  for (const fs::path& f : data::PairFiles("PRONAMEN.DAT"_cp, "PROWERTE.DAT"_cp))
    files.push_back(named(f));
  files.insert(files.end(), tableFiles.begin(), tableFiles.end());
  if (!LockPair(lock, files, platform::LockMode::kShared, locked)) return locked;
  // The loaders write their failure on the text screen; here it goes to the caller.
  std::string said;
  platform::console::SetCapture(&said);
  const bool ok = data::LoadBaseNames() && data::OpenBaseValues();
  platform::console::SetCapture(nullptr);
  if (!in.Leave()) return Refused(in.error);
  if (!ok) {
    Outcome refused = Refused(Cp437ToUtf8(Trim(said.substr(0, said.find('\n')))));
    if (!folder.empty()) refused.lines.push_back("Datenordner: " + folder.string());
    return refused;
  }
  // The totals read a record for every value of every food: the tables are read once, whole.
  // A file that cannot be read so is read record by record, with the same results.
  platform::HoldInMemory(data::Foods.BaseValuesFile);
  if (!table) return locked;
  // The names are read as the program reads them; the values are only read here.
  const auto last = data::ReadAdditionalNames();
  const auto defect = [](const fs::path& file) {
    return Refused("Datei " + file.string() + " existiert nicht, oder ist defekt!");
  };
  if (!last) return defect(table->first);
  if (platform::OpenRecordFile(
          data::Foods.AdditionalValuesHandle, data::Additional.AdditionalValuesFile.view(),
          sizeof(data::ValueRecord), platform::OpenMode::kRead) != platform::kIoOk)
    return defect(table->second);
  platform::HoldInMemory(data::Foods.AdditionalValuesHandle);
  data::Foods.ProductCount = *last;
  data::StampEntries(static_cast<data::ProductNumber>(data::Foods.BaseProductCount + 1), *last);
  return locked;
}

void UnloadFoods() {
  platform::CloseRecordFile(data::Foods.AdditionalValuesHandle);
  data::CloseBaseValues();
}

Outcome ReadMenuList(std::string_view list, std::vector<editor::Ingredient>& ingredients) {
  std::vector<ListedFood> foods;
  Outcome o = ReadFoodList(list, nullptr, foods);
  ingredients.clear();
  for (const ListedFood& f : foods) ingredients.push_back(f.ingredient);
  return o;
}

Outcome ReadFoodList(std::string_view list, const Extract* extract,
                     std::vector<ListedFood>& ingredients) {
  Outcome o;
  o.ok = true;
  ingredients.clear();
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos < list.size()) {
    auto end = list.find('\n', pos);
    if (end == std::string_view::npos) end = list.size();
    std::string_view raw = list.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    const std::string at = "Zeile " + std::to_string(lineNo) + ": ";
    if (ingredients.size() == static_cast<std::size_t>(editor::MaxIngredients)) {
      o.lines.push_back(at + "mehr als 100 Zutaten; ein Menü hat höchstens 100");
      break;
    }
    const auto semicolon = line.rfind(';');
    if (semicolon == std::string::npos) {
      o.lines.push_back(at + "erwartet wird „Lebensmittel;Gramm“: " + EscapeControls(line));
      continue;
    }
    const std::string food = Trim(std::string_view(line).substr(0, semicolon));
    const std::string gramsText = Trim(std::string_view(line).substr(semicolon + 1));
    const auto grams = editor::ParseWholeNumber(gramsText);
    bool good = true;
    if (!grams || *grams < 0 || *grams > editor::kMaxGrams) {
      o.lines.push_back(at + "die Menge „" + EscapeControls(gramsText) +
                        "“ ist keine ganze Zahl von 0 bis 10000 Gramm");
      good = false;
    }
    const std::string cp437 = Utf8ToCp437(food);
    data::ProductNumber product = 0;
    std::string blsCode;
    if (extract && IsBlsCode(food)) {
      blsCode = UpperCaseAscii(food);
      if (!FindBlsFood(*extract, blsCode)) {
        o.lines.push_back(at + "den BLS-Code " + blsCode + " gibt es im BLS-Auszug nicht");
        good = false;
      }
    } else if (const auto number = editor::ParseWholeNumber(cp437)) {
      if (*number < 1 || *number > data::Foods.ProductCount) {
        o.lines.push_back(at + "es gibt kein Lebensmittel Nummer " + std::to_string(*number) +
                          " (1 bis " + std::to_string(data::Foods.ProductCount) + ")");
        good = false;
      } else {
        product = static_cast<data::ProductNumber>(*number);
      }
    } else if (cp437.empty() || cp437.size() > 39) {
      o.lines.push_back(at + "der Suchtext „" + EscapeControls(food) +
                        "“ muss 1 bis 39 Zeichen haben");
      good = false;
    } else {
      // The forgiving search; a food whose name equals the text is taken even when other
      // names contain it.
      const auto matches = SearchFoods(food);
      const auto meant = TheFoodMeant(matches);
      if (matches.empty() || matches.front().rank == MatchRank::kOneLetterOff) {
        o.lines.push_back(at + "kein Lebensmittel enthält „" + EscapeControls(food) + "“");
        if (!matches.empty()) o.lines.push_back("  ähnlich geschrieben:");
        for (const auto& m : matches) o.lines.push_back(NumberedName(m.product));
        good = false;
      } else if (!meant) {
        o.lines.push_back(at + "„" + EscapeControls(food) + "“ passt auf " +
                          std::to_string(matches.size()) +
                          " Lebensmittel; bitte die Nummer angeben:");
        for (const auto& m : matches) o.lines.push_back(NumberedName(m.product));
        good = false;
      } else {
        product = *meant;
      }
    }
    if (good)
      ingredients.push_back({lineNo,
                             {product, static_cast<std::int16_t>(*grams),
                              product != 0 ? data::ProductStamp(product) : 0u},
                             blsCode});
    else
      ingredients.push_back({});  // keeps the count of lines for the limit
  }
  if (o.lines.empty() && ingredients.empty()) o.lines.push_back("Die Liste enthält keine Zutat.");
  o.ok = o.lines.empty();
  if (!o.ok) ingredients.clear();
  return o;
}

Outcome ComputeMenu(const std::vector<editor::Ingredient>& ingredients, std::string_view name,
                    ComputedMenu& computed) {
  if (HasControlByte(name)) return Refused("Der Name des Menüs enthält ein Steuerzeichen.");
  // Folded and cut as the program takes the name of a new menu.
  const Text255 stored = platform::Left(data::FoldName(Utf8ToCp437(name)), editor::kNameLength);
  if (stored.empty()) return Refused("Der Name des Menüs ist leer.");
  if (ingredients.empty() || ingredients.size() > static_cast<std::size_t>(editor::MaxIngredients))
    return Refused("Ein Menü hat 1 bis 100 Zutaten.");
  editor::EditorContents menu = MenuOf(ingredients, stored);
  // The totals pass that ends every composition, then the report that "Edit abspeichern"
  // writes.
  editor::ComputeMenuTotals(menu);
  const auto text = editor::BuildReportText(menu);
  if (!text) return Refused("Die Werte eines Produktes konnten nicht gelesen werden.");
  computed.report = MenuReport(menu, *text);
  computed.fileBytes = editor::ReportFileBytes(*text);
  return {};
}

Outcome RecomputeSavedMenu(std::string_view shown, std::string_view bytes,
                           std::vector<editor::Ingredient>& ingredients, ComputedMenu& computed,
                           bool& savedWithOtherValues) {
  ingredients.clear();
  savedWithOtherValues = false;
  std::string problem;
  const auto menu = ParseReport(bytes, problem);
  if (!menu)
    return Refused(std::string(shown) + " ist kein gespeicherter Bericht von Nutrobix (" + problem +
                   ")");
  if (menu->kind != ReportKind::kMenu)
    return Refused(std::string(shown) + " ist kein Menü, sondern ein Produkt");
  Outcome o;
  const auto byName = FoodsByShownName();
  for (const auto& ing : menu->ingredients) {
    const auto found = byName.count(ing.name);
    if (found != 1) {
      o.lines.push_back(std::string(shown) + ": die Zutat „" + ShownUtf8(ing.name) + "“ " +
                        (found == 0 ? "gibt es in den geladenen Tabellen nicht"
                                    : "steht mehrmals in den geladenen Tabellen"));
      continue;
    }
    const data::ProductNumber n = byName.find(ing.name)->second;
    ingredients.push_back({n, static_cast<std::int16_t>(ing.grams), data::ProductStamp(n)});
  }
  if (!o.lines.empty()) {
    o.ok = false;
    ingredients.clear();
    return o;
  }
  // The menu as the program would save it today, with the profile it was saved with.
  editor::EditorContents today = MenuOf(ingredients, Text255(menu->name));
  const UsingReference saved(menu->reference);
  const auto text = editor::BuildReportText(today);
  if (!text)
    return Refused(std::string(shown) +
                   ": Die Werte eines Produktes konnten nicht gelesen werden.");
  computed.report = MenuReport(today, *text);
  computed.fileBytes = editor::ReportFileBytes(*text);
  savedWithOtherValues = computed.fileBytes != bytes;
  return o;
}

Outcome SumMenus(const std::vector<std::pair<std::string, std::string>>& files, int days,
                 Report& day, std::vector<editor::Ingredient>* joined) {
  Outcome o;
  std::vector<editor::Ingredient> all;
  const auto byName = FoodsByShownName();
  day = Report{};
  day.kind = ReportKind::kDay;
  day.reference = data::ActiveReference();
  day.days = days;
  for (const auto& [file, bytes] : files) {
    const std::string shown = EscapeControls(file);
    std::vector<editor::Ingredient> ingredients;
    ComputedMenu menu;
    bool otherValues = false;
    const Outcome read = RecomputeSavedMenu(shown, bytes, ingredients, menu, otherValues);
    if (!read.ok) {
      o.lines.insert(o.lines.end(), read.lines.begin(), read.lines.end());
      continue;
    }
    if (otherValues)
      o.notes.push_back("Hinweis: " + shown +
                        " wurde mit anderen Werten gespeichert, als die Tabellen heute geben; "
                        "summiert werden die heutigen.");
    all.insert(all.end(), ingredients.begin(), ingredients.end());
    day.meals.push_back({menu.report.name, menu.report.ingredients});
    day.sources.push_back(shown + ": " + ShownUtf8(menu.report.name) + " (" +
                          std::to_string(ingredients.size()) + " Zutaten)");
  }
  if (!o.lines.empty()) {
    o.ok = false;
    return o;
  }
  if (joined) *joined = all;
  // The editor's totals pass over the joined ingredients, 100 at a time.
  std::array<double, data::kSlotCount + 1> totals{};
  for (std::size_t first = 0; first < all.size(); first += editor::MaxIngredients) {
    const std::size_t count =
        std::min(all.size() - first, static_cast<std::size_t>(editor::MaxIngredients));
    editor::EditorContents part = MenuOf(std::span(all).subspan(first, count), Text255{});
    if (!editor::ComputeMenuTotals(part))
      return Refused("Die Werte eines Produktes konnten nicht gelesen werden.");
    for (std::size_t s = 1; s <= data::kSlotCount; ++s) totals[s] += part.Values[s];
  }
  const std::size_t menus = day.sources.size();
  std::string title = "Summe von " + std::to_string(menus) + (menus == 1 ? " Menü" : " Menüs");
  if (days > 1) title += ", je Tag über " + std::to_string(days) + " Tage";
  day.name = Utf8ToCp437(title);
  day.lines = {day.name, Utf8ToCp437("aus den Menüs"), ""};
  for (const auto& s : day.sources) day.lines.push_back(Utf8ToCp437(s));
  day.lines.insert(
      day.lines.end(),
      {"", Utf8ToCp437("Die Summe enthält mindestens:"), "",
       Utf8ToCp437(days > 1 ? "Inhaltsstoff    Tagesdosis     je Tag        Deckungsgrad"
                            : "Inhaltsstoff    Tagesdosis     Summe         Deckungsgrad"),
       ""});
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l) {
    const double total = totals[static_cast<std::size_t>(editor::SlotOfLine(l))] / days;
    day.lines.emplace_back(editor::MenuLineText(l, total).view());
    day.nutrients[static_cast<std::size_t>(l)] = MenuNutrient(l, total);
  }
  return o;
}

}  // namespace nutrotab

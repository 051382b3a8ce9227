// Menus computed from lists and summed to days, and the food tables they are computed from.
#include "nutrotab/menus.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "data/additional_tables.h"
#include "data/food_files.h"
#include "data/food_names.h"
#include "editor/report_text.h"
#include "editor/totals.h"
#include "editor/typed_numbers.h"
#include "nutrotab/csv.h"
#include "nutrotab/report_reading.h"
#include "nutrotab/table_pairs.h"
#include "platform/console.h"
#include "platform/files.h"

namespace nutrotab {

namespace {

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
  std::tie(n.name, n.dailyText) =
      SplitLabel(data::NutrientCatalogue[static_cast<std::size_t>(line)].reportLabel.view());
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
  return r;
}

}  // namespace

editor::EditorContents MenuOf(std::span<const editor::Ingredient> ingredients,
                              const Text255& name) {
  editor::EditorContents menu;
  std::copy(ingredients.begin(), ingredients.end(), menu.Ingredients.begin());
  menu.IngredientCount = static_cast<std::int16_t>(ingredients.size());
  menu.Name = name;
  return menu;
}

Outcome LoadFoods(const std::optional<std::pair<fs::path, fs::path>>& table) {
  data::Foods = data::FoodTables{};
  data::Additional = data::AdditionalTableState{};
  data::FillDailyDoseTable();
  // The loaders write their failure on the text screen; here it goes to the caller.
  std::string said;
  platform::console::SetCapture(&said);
  const bool ok = data::LoadBaseNames() && data::OpenBaseValues();
  platform::console::SetCapture(nullptr);
  if (!ok) return Refused(Cp437ToUtf8(Trim(said.substr(0, said.find('\n')))));
  // The totals read a record for every value of every food: the tables are read once, whole.
  // A file that cannot be read so is read record by record, with the same results.
  platform::HoldInMemory(data::Foods.BaseValuesFile);
  if (!table) return {};
  // The names are read as the program reads them; the values are only read here.
  data::Additional.AdditionalNamesFile = Text255(Utf8ToCp437(table->first.string()));
  data::Additional.AdditionalValuesFile = Text255(Utf8ToCp437(table->second.string()));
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
  return {};
}

void UnloadFoods() {
  platform::CloseRecordFile(data::Foods.AdditionalValuesHandle);
  data::CloseBaseValues();
}

Outcome ReadMenuList(std::string_view list, std::vector<editor::Ingredient>& ingredients) {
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
    if (const auto number = editor::ParseWholeNumber(cp437)) {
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
      // The stored names are searched as they stand; only the search text is folded, as
      // in the program's listing.
      const Text255 folded = data::FoldName(cp437);
      std::vector<data::ProductNumber> matches;
      for (data::ProductNumber n = 1; n <= data::Foods.ProductCount; ++n)
        if (data::NameText(data::Foods.NameTable[static_cast<std::size_t>(n)])
                .view()
                .find(folded.view()) != std::string_view::npos)
          matches.push_back(n);
      if (matches.empty()) {
        o.lines.push_back(at + "kein Lebensmittel enthält „" + EscapeControls(food) + "“");
        good = false;
      } else if (matches.size() > 1) {
        o.lines.push_back(at + "„" + EscapeControls(food) + "“ passt auf " +
                          std::to_string(matches.size()) +
                          " Lebensmittel; bitte die Nummer angeben:");
        for (auto n : matches)
          o.lines.push_back(
              ShownUtf8((platform::RightAligned(n, 5) + ". " + editor::ShownFoodName(n)).view()));
        good = false;
      } else {
        product = matches.front();
      }
    }
    if (good)
      ingredients.push_back(
          {product, static_cast<std::int16_t>(*grams), data::ProductStamp(product)});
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

Outcome SumMenus(const std::vector<std::pair<std::string, std::string>>& files, int days,
                 Report& day) {
  Outcome o;
  std::vector<editor::Ingredient> all;
  const auto byName = FoodsByShownName();
  day = Report{};
  day.kind = ReportKind::kDay;
  day.days = days;
  for (const auto& [file, bytes] : files) {
    const std::string shown = EscapeControls(file);
    std::string problem;
    const auto menu = ParseReport(bytes, problem);
    if (!menu) {
      o.lines.push_back(shown + " ist kein gespeicherter Bericht von Nutrobix (" + problem + ")");
      continue;
    }
    if (menu->kind != ReportKind::kMenu) {
      o.lines.push_back(shown + " ist kein Menü, sondern ein Produkt");
      continue;
    }
    std::vector<editor::Ingredient> ingredients;
    for (const auto& ing : menu->ingredients) {
      const auto found = byName.count(ing.name);
      if (found != 1) {
        o.lines.push_back(shown + ": die Zutat „" + ShownUtf8(ing.name) + "“ " +
                          (found == 0 ? "gibt es in den geladenen Tabellen nicht"
                                      : "steht mehrmals in den geladenen Tabellen"));
        continue;
      }
      const data::ProductNumber n = byName.find(ing.name)->second;
      ingredients.push_back({n, static_cast<std::int16_t>(ing.grams), data::ProductStamp(n)});
    }
    if (ingredients.size() != menu->ingredients.size()) continue;
    // The menu as the program would save it today: a file saved with other values is said.
    editor::EditorContents today = MenuOf(ingredients, Text255(menu->name));
    const auto text = editor::BuildReportText(today);
    if (!text) {
      o.lines.push_back(shown + ": Die Werte eines Produktes konnten nicht gelesen werden.");
      continue;
    }
    if (editor::ReportFileBytes(*text) != bytes)
      o.notes.push_back("Hinweis: " + shown +
                        " wurde mit anderen Werten gespeichert, als die Tabellen heute geben; "
                        "summiert werden die heutigen.");
    all.insert(all.end(), ingredients.begin(), ingredients.end());
    day.sources.push_back(shown + ": " + ShownUtf8(menu->name) + " (" +
                          std::to_string(menu->ingredients.size()) + " Zutaten)");
  }
  if (!o.lines.empty()) {
    o.ok = false;
    return o;
  }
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

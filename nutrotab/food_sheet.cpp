// One food's values as `nutrotab zeige` prints them, computed as the window computes a menu
// of 100 g of it.
#include "nutrotab/food_sheet.h"

#include "data/food_files.h"
#include "editor/report_text.h"
#include "editor/totals.h"
#include "nutrotab/csv.h"
#include "nutrotab/menus.h"
#include "nutrotab/report.h"
#include "platform/text.h"

namespace nutrotab {

std::optional<LineAmounts> AmountsPer100g(data::ProductNumber product) {
  const editor::Ingredient hundredGrams{product, 100, data::ProductStamp(product)};
  editor::EditorContents menu = MenuOf({&hundredGrams, 1}, platform::Text255{});
  LineAmounts amounts;
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l) {
    const auto total = editor::MenuTotal(menu, l);
    if (!total) return std::nullopt;
    // The record just read says whether the food gives the value (kilocalories: its kJ).
    const data::ValueSlot slot = l == 1 ? 2 : editor::SlotOfLine(l);
    if (data::SlotWord(data::Foods.ValueBuffer, slot) & 0x8000)
      amounts[static_cast<std::size_t>(l)] =
          l == 1 ? editor::MenuLineFigures(l, *total).amount : *total;
  }
  return amounts;
}

std::vector<std::string> FoodSheet(data::ProductNumber product) {
  std::vector<std::string> lines = {"Nr. " + std::to_string(product) + ": " +
                                    ShownUtf8(editor::ShownFoodName(product).view())};
  const auto amounts = AmountsPer100g(product);
  if (!amounts) return {"Die Werte eines Produktes konnten nicht gelesen werden."};
  lines.push_back("Werte je 100 g:");
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l) {
    const std::string label =
        SplitLabel(data::NutrientCatalogue[static_cast<std::size_t>(l)].reportLabel.view()).first;
    // Labels are padded by characters, not bytes (umlauts take two in UTF-8).
    std::size_t shown = 0;
    for (unsigned char c : label) shown += (c & 0xC0) != 0x80;
    std::string row = "  " + label + std::string(shown < 20 ? 20 - shown : 1, ' ');
    const auto& amount = (*amounts)[static_cast<std::size_t>(l)];
    if (amount) {
      const std::string number = GermanNumber(*amount);
      row += std::string(number.size() < 10 ? 10 - number.size() : 0, ' ') + number + " " +
             NutrientUnit(ReportKind::kMenu, l);
    } else {
      row += "keine Angabe";
    }
    lines.push_back(row);
  }
  const data::PackedValue portion = data::SlotWord(data::Foods.ValueBuffer, 1);
  lines.push_back("Portionsgröße in der Tabelle: " +
                  (portion & 0x8000 ? GermanNumber(data::DecodeWord(portion)) + " g"
                                    : std::string("keine Angabe")));
  return lines;
}

}  // namespace nutrotab

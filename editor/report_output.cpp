// The report text that goes to the printer and into the report file.
#include "editor/report_output.h"

#include "data/food_files.h"
#include "editor/product_lookup.h"
#include "editor/totals.h"

namespace editor {

using namespace platform::text_literals;

Text255 IngredientLine(const Ingredient& ingredient) {
  Text255 line = platform::RightAligned(ingredient.Grams, 5);
  line += " g  "_cp;
  const auto& record = data::Foods.NameTable[static_cast<std::size_t>(ingredient.Product)];
  line += FoldName(data::NameText(record).view());
  return line;
}

std::optional<std::vector<Text255>> BuildReportText() {
  const EditorState state = CurrentEditorState();
  if (state == EditorState::Empty) return std::nullopt;
  std::vector<Text255> lines;
  lines.push_back("Das Menü/Produkt heißt "_cp + Editor.Name);
  lines.push_back("und es besteht aus"_cp);
  lines.push_back({});
  if (state == EditorState::Product) {
    lines.push_back("Inhaltsstoff          Dosis der Portion"_cp);
    lines.push_back({});
    for (data::ReportLine l = 1; l <= data::kSlotCount; ++l) lines.push_back(ProductReportLine(l));
    return lines;
  }
  for (int i = 0; i < Editor.IngredientCount; ++i)
    lines.push_back(IngredientLine(Editor.Ingredients[static_cast<std::size_t>(i)]));
  lines.push_back({});
  lines.push_back("und es enthält mindestens:"_cp);
  lines.push_back({});
  lines.push_back("Inhaltsstoff    Tagesdosis     Menüdosis     Deckungsgrad"_cp);
  lines.push_back({});
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l) {
    const auto text = MenuReportLine(l);
    if (!text) return std::nullopt;
    lines.push_back(*text);
  }
  return lines;
}

Text255 ReportFileName() {
  return Left(Editor.Name, 8) + (Editor.IsProduct != 0 ? ".PRO"_cp : ".MEN"_cp);
}

}  // namespace editor

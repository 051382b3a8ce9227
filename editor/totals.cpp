// The totals pass reads every ingredient's record again for each line it produces.
#include "editor/totals.h"

#include <cstdio>

#include "data/food_files.h"
#include "editor/editor_contents.h"

namespace editor {

Text255 FixedField(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%8.2f", x);
  return Text255(std::string_view(buf));
}

std::optional<Text255> MenuReportLine(data::ReportLine line) {
  const data::ValueSlot slot = line == 1 ? 2 : line;
  if (line == 1) Editor.Values[1] = 0.0;
  double sum = 0.0;
  for (int i = 0; i < Editor.IngredientCount; ++i) {
    const Ingredient& ing = Editor.Ingredients[static_cast<std::size_t>(i)];
    if (!data::ReadIngredientValues(ing.Product, ing.Stamp)) return std::nullopt;
    double portion = data::DecodeValue(1);
    if (portion == 0.0) portion = 1.0;  // a missing or zero portion counts as one gram
    if (line == 1) Editor.Values[1] += ing.Grams;
    const double v = data::DecodeValue(slot);
    sum += (ing.Grams * v) / portion;
  }
  Editor.Values[static_cast<std::size_t>(slot)] = sum;
  return MenuLineText(line, sum);
}

double Coverage(data::ReportLine line, double amount) {
  return amount / data::DailyDoseTable[static_cast<std::size_t>(line)] * 100.0;
}

Text255 MenuLineText(data::ReportLine line, double slotTotal) {
  const double amount = line == 1 ? slotTotal / data::kKilojoulesPerKilocalorie : slotTotal;
  Text255 text = data::NutrientCatalogue[static_cast<std::size_t>(line)].reportLabel;
  text += "      ";
  text += FixedField(amount);
  text += data::MenuTotalUnit(line);
  if (data::HasDailyAmount(line)) {
    text += "      ";
    text += FixedField(Coverage(line, amount));
    text += " %";
  }
  return text;
}

Text255 ProductReportLine(data::ReportLine line) {
  Text255 text = data::NutrientCatalogue[static_cast<std::size_t>(line)].productLabel;
  text += "      ";
  text += FixedField(Editor.Values[static_cast<std::size_t>(line)]);
  return text;
}

bool ComputeMenuTotals() {
  for (data::ReportLine line = 1; line <= data::kSlotCount; ++line)
    if (!MenuReportLine(line)) return false;
  return true;
}

}  // namespace editor

// The totals pass reads every ingredient's record again for each line it produces.
#include "editor/totals.h"

#include <charconv>

#include "data/food_files.h"

namespace editor {

namespace {

// `x` as FixedField shows it, read back: the figure a reader of the line sees.
double AsShown(double x) {
  const Text255 field = FixedField(x);
  std::string_view digits = field.view();
  digits.remove_prefix(digits.find_first_not_of(' '));
  double shown = 0.0;
  std::from_chars(digits.data(), digits.data() + digits.size(), shown);
  return shown;
}

// The amount of line 1..30 in the line's unit for the total of its slot.
double LineAmount(data::ReportLine line, double slotTotal) {
  return line == 1 ? slotTotal / data::kKilojoulesPerKilocalorie : slotTotal;
}

}  // namespace

Text255 FixedField(double x) {
  return Text255(platform::FixedDecimals(x, 2, 8));
}

std::optional<double> MenuTotal(EditorContents& menu, data::ReportLine line) {
  const data::ValueSlot slot = SlotOfLine(line);
  if (line == 1) menu.Values[1] = 0.0;
  double sum = 0.0;
  for (int i = 0; i < menu.IngredientCount; ++i) {
    const Ingredient& ing = menu.Ingredients[static_cast<std::size_t>(i)];
    if (!data::ReadIngredientValues(ing.Product, ing.Stamp)) return std::nullopt;
    double portion = data::DecodeValue(1);
    if (portion == 0.0) portion = 1.0;  // a missing or zero portion counts as one gram
    if (line == 1) menu.Values[1] += ing.Grams;
    const double v = data::DecodeValue(slot);
    sum += (ing.Grams * v) / portion;
  }
  menu.Values[static_cast<std::size_t>(slot)] = sum;
  return sum;
}

std::optional<Text255> MenuReportLine(EditorContents& menu, data::ReportLine line) {
  const auto total = MenuTotal(menu, line);
  if (!total) return std::nullopt;
  return MenuLineText(line, *total);
}

double Coverage(data::ReportLine line, double amount) {
  return amount / data::DailyDoseTable[static_cast<std::size_t>(line)] * 100.0;
}

Text255 MenuLineText(data::ReportLine line, double slotTotal) {
  const double amount = LineAmount(line, slotTotal);
  Text255 text = data::ReportLabel(line);
  text += kColumnGap;
  text += FixedField(amount);
  text += data::MenuTotalUnit(line);
  if (data::HasDailyAmount(line)) {
    text += kColumnGap;
    text += FixedField(Coverage(line, amount));
    text += " %";
  }
  return text;
}

LineFigures MenuLineFigures(data::ReportLine line, double slotTotal) {
  const double amount = LineAmount(line, slotTotal);
  LineFigures figures{AsShown(amount), std::nullopt};
  if (data::HasDailyAmount(line)) figures.coverage = AsShown(Coverage(line, amount));
  return figures;
}

Text255 ProductReportLine(const EditorContents& product, data::ReportLine line) {
  Text255 text = data::NutrientCatalogue[static_cast<std::size_t>(line)].productLabel;
  text += kColumnGap;
  text += FixedField(product.Values[static_cast<std::size_t>(line)]);
  return text;
}

bool ComputeMenuTotals(EditorContents& menu) {
  for (data::ReportLine line = 1; line <= data::kSlotCount; ++line)
    if (!MenuTotal(menu, line)) return false;
  return true;
}

}  // namespace editor

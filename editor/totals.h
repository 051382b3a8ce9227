// Nutrient totals, kilocalories and coverage of the daily amounts, as report line texts.
#pragma once

#include <optional>

#include "data/catalogue.h"
#include "platform/text.h"

namespace editor {

using platform::Text255;

// Two decimals, right-aligned in at least 8 characters; a wider number widens the field.
Text255 FixedField(double x);

// The text of menu report line 1..30, summed over every ingredient of the editor. Stores the
// line's total in Editor.Values (line 1 also sets slot 1 to the total weight). Empty when a
// value record of an ingredient could not be read: the line then has no total, and Values
// keeps no total computed from another food's values for it.
std::optional<Text255> MenuReportLine(data::ReportLine line);

// The text of menu report line 1..30 for the total of its slot (kilojoules for line 1):
// the label, the amount, its unit and, where the line has a daily amount, the coverage.
// MenuReportLine ends with it; a sum of several menus is written with it too.
Text255 MenuLineText(data::ReportLine line, double slotTotal);
// The percentage of line 1..30's daily amount that `amount`, in the line's unit, covers.
// Only for lines with a daily amount.
double Coverage(data::ReportLine line, double amount);

// The text of product report line 1..30 from the entered values.
Text255 ProductReportLine(data::ReportLine line);

// One pass over menu lines 1 to 30, the texts discarded; false when a record could not be read.
bool ComputeMenuTotals();

}  // namespace editor

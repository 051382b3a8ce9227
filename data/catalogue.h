// The 30 value slots of a food, their texts, and the daily reference amounts.
//
// Slot 1 is the portion size in grams, slots 2..30 the nutrient amounts of that portion.
// Report line 1 shows kilocalories derived from slot 2; lines 2..30 show slots 2..30.
#pragma once

#include <array>
#include <string_view>

#include "platform/text.h"

namespace data {

using platform::Text255;

using ValueSlot = int;   // 1..30
using ReportLine = int;  // 1..30
inline constexpr int kSlotCount = 30;

struct CatalogueRow {
  Text255 reportLabel;   // 23 characters: starts a line of the menu report
  Text255 productLabel;  // 20 characters: starts a line of the product report
  Text255 entryPrompt;   // the nutrient's name in the questions of a new product
};

// Rows 1..30; row 0 is unused so that the table is indexed by slot and report line.
extern const std::array<CatalogueRow, kSlotCount + 1> NutrientCatalogue;

// The daily amounts by report line (line 1: 2200 kcal, line 2: 9200 kJ, lines 4 and 5:
// 1.0, which no computation reads). Filled once by FillDailyDoseTable at start-up.
extern std::array<double, kSlotCount + 1> DailyDoseTable;
void FillDailyDoseTable();

// The three-character unit written after a menu total of report line `line`.
std::string_view MenuTotalUnit(ReportLine line);

// Fat and carbohydrate have no daily amount, so their report lines carry no coverage.
constexpr bool HasDailyAmount(ReportLine line) {
  return line != 4 && line != 5;
}

inline constexpr double kKilojoulesPerKilocalorie = 4.184;

}  // namespace data

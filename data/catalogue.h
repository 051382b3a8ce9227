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

// The program's own daily amounts by report line (line 1: 2200 kcal, line 2: 9200 kJ, lines
// 4 and 5: 1.0, which no computation reads), as its report labels print them.
const std::array<double, kSlotCount + 1>& ProgramDailyAmounts();

// The daily amounts of the chosen reference profile by report line (data/reference_profiles.h;
// the program's own until another is chosen), 1.0 where the profile has none. Filled by
// FillDailyDoseTable at start-up and when a profile is chosen.
extern std::array<double, kSlotCount + 1> DailyDoseTable;
void FillDailyDoseTable();

// The label that starts menu report line `line` under the chosen profile: the nutrient and
// its daily amount ("Eiweiß             50 g").
const Text255& ReportLabel(ReportLine line);

// The three-character unit written after a menu total of report line `line`.
std::string_view MenuTotalUnit(ReportLine line);

// Whether the chosen profile has an amount for the line; a line without one carries no
// coverage (the program's own table has none for fat and carbohydrate).
bool HasDailyAmount(ReportLine line);

inline constexpr double kKilojoulesPerKilocalorie = 4.184;

}  // namespace data

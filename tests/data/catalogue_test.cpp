// The catalogue's labels and the daily amounts behind them.
#include "data/catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace platform::text_literals;

TEST(Catalogue, LabelsHaveTheirFixedWidths) {
  for (int r = 1; r <= data::kSlotCount; ++r) {
    EXPECT_EQ(data::NutrientCatalogue[r].reportLabel.size(), 23u) << r;
    EXPECT_EQ(data::NutrientCatalogue[r].productLabel.size(), 20u) << r;
    EXPECT_FALSE(data::NutrientCatalogue[r].entryPrompt.empty()) << r;
  }
}

TEST(Catalogue, UmlautTextsAreCp437) {
  // The literal is split after \xE1 because a hex escape takes in every hex digit that follows it
  // and would swallow the next e.
  EXPECT_EQ(data::NutrientCatalogue[1].productLabel.view(),
            "Portionsgr\x94\xE1"
            "e  in  g");
  EXPECT_EQ(data::NutrientCatalogue[3].reportLabel.view(), "Eiwei\xE1             50 g");
  EXPECT_EQ(data::NutrientCatalogue[28].entryPrompt.view(), "Fols\x84ure in ug");
  EXPECT_EQ(data::NutrientCatalogue[29].reportLabel.view(), "Pantothens\x84ure     8 mg");
}

TEST(Catalogue, DailyAmountsMatchThePrintedLabels) {
  data::FillDailyDoseTable();
  for (int r = 1; r <= data::kSlotCount; ++r) {
    const std::string label(data::NutrientCatalogue[r].reportLabel.view());
    // A slot without a daily amount ends its label in a dash and still holds 1.0 in the table.
    if (!data::HasDailyAmount(r)) {
      EXPECT_EQ(label.back(), '-') << r;
      EXPECT_EQ(data::DailyDoseTable[r], 1.0) << r;
      continue;
    }
    // The number stands before the unit (or at the end for kcal and kJ).
    std::string digits = label.substr(14, r <= 2 ? 9 : 7);
    // strtod skips leading blanks and stops at a trailing one: for slot 3 the seven characters
    // from offset 14 are five blanks and "50".
    EXPECT_DOUBLE_EQ(std::strtod(digits.c_str(), nullptr), data::DailyDoseTable[r]) << r;
    const std::string unit(data::MenuTotalUnit(r));
    if (r > 2) {
      // The last two characters are the unit, " g" for slot 3 and "mg" for slot 29.
      EXPECT_EQ(label.substr(21), unit.substr(1)) << r;
    }
  }
}

}  // namespace

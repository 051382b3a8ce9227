// The arithmetic of the nutrition declaration: the rounding at every threshold of each kind
// of value, the energy factors, the amounts per 100 g and per portion, and the shares of
// the reference intakes.
#include "nutrotab/declaration.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using nutrotab::DeclaredKind;
using nutrotab::DeclaredValue;

TEST(Declaration, RoundsEveryKindAtEachOfItsThresholds) {
  const struct Case {
    DeclaredKind kind;
    double amount;
    const char* declared;
  } cases[] = {
      // Energy: the whole kJ and kcal, half up.
      {DeclaredKind::kKilojoules, 0.0, "0 kJ"},
      {DeclaredKind::kKilojoules, 0.49, "0 kJ"},
      {DeclaredKind::kKilojoules, 0.5, "1 kJ"},
      {DeclaredKind::kKilojoules, 1234.5, "1235 kJ"},
      {DeclaredKind::kKilojoules, 1234.49, "1234 kJ"},
      {DeclaredKind::kKilocalories, 294.5, "295 kcal"},
      {DeclaredKind::kKilocalories, 294.4999, "294 kcal"},
      // Fat, carbohydrate, sugars, protein: "<0,5 g" up to 0,5 g, 0,1 g above it, 1 g from 10 g.
      {DeclaredKind::kMacronutrient, 0.0, "<0,5 g"},
      {DeclaredKind::kMacronutrient, 0.3, "<0,5 g"},
      {DeclaredKind::kMacronutrient, 0.5, "<0,5 g"},
      {DeclaredKind::kMacronutrient, 0.5000000000001, "<0,5 g"},  // 0,5 with a last-bit error
      {DeclaredKind::kMacronutrient, 0.501, "0,5 g"},
      {DeclaredKind::kMacronutrient, 0.55, "0,6 g"},
      {DeclaredKind::kMacronutrient, 0.06 + 0.59, "0,7 g"},  // 0,65 as a sum: 0,6499999...
      {DeclaredKind::kMacronutrient, 1.149, "1,1 g"},
      {DeclaredKind::kMacronutrient, 9.94, "9,9 g"},
      {DeclaredKind::kMacronutrient, 9.96, "10,0 g"},           // below 10 g: to 0,1 g
      {DeclaredKind::kMacronutrient, 9.9999999999999, "10 g"},  // 10 with a last-bit error
      {DeclaredKind::kMacronutrient, 10.0, "10 g"},
      {DeclaredKind::kMacronutrient, 10.49, "10 g"},
      {DeclaredKind::kMacronutrient, 10.5, "11 g"},
      {DeclaredKind::kMacronutrient, 123.4, "123 g"},
      // Saturates: "<0,1 g" up to 0,1 g, 0,1 g above it, 1 g from 10 g.
      {DeclaredKind::kSaturates, 0.0, "<0,1 g"},
      {DeclaredKind::kSaturates, 0.05, "<0,1 g"},
      {DeclaredKind::kSaturates, 0.1, "<0,1 g"},
      {DeclaredKind::kSaturates, 0.11, "0,1 g"},
      {DeclaredKind::kSaturates, 0.15, "0,2 g"},
      {DeclaredKind::kSaturates, 0.3, "0,3 g"},  // not "<0,5 g" as fat
      {DeclaredKind::kSaturates, 9.94, "9,9 g"},
      {DeclaredKind::kSaturates, 10.0, "10 g"},
      {DeclaredKind::kSaturates, 10.5, "11 g"},
      // Salt: "<0,01 g" up to 0,0125 g, 0,01 g above it, 0,1 g from 1 g.
      {DeclaredKind::kSalt, 0.0, "<0,01 g"},
      {DeclaredKind::kSalt, 0.01, "<0,01 g"},
      {DeclaredKind::kSalt, 0.0125, "<0,01 g"},
      {DeclaredKind::kSalt, 0.0126, "0,01 g"},
      {DeclaredKind::kSalt, 0.015, "0,02 g"},
      {DeclaredKind::kSalt, 0.285, "0,29 g"},  // 0,285 x 100 is 28,4999... in binary
      {DeclaredKind::kSalt, 0.994, "0,99 g"},
      {DeclaredKind::kSalt, 0.996, "1,00 g"},  // below 1 g: to 0,01 g
      {DeclaredKind::kSalt, 1.0, "1,0 g"},
      {DeclaredKind::kSalt, 1.04, "1,0 g"},
      {DeclaredKind::kSalt, 1.05, "1,1 g"},
      {DeclaredKind::kSalt, 12.0, "12,0 g"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " " << c.amount);
    EXPECT_EQ(DeclaredValue(c.kind, c.amount), c.declared);
  }
}

TEST(Declaration, EnergyUsesTheConversionFactorsOfEachComponent) {
  const struct Case {
    nutrotab::DeclarationAmounts amounts;
    double kilojoules, kilocalories;
  } cases[] = {
      {{.protein = 1.0}, 17.0, 4.0},
      {{.carbohydrate = 1.0}, 17.0, 4.0},
      {{.fat = 1.0}, 37.0, 9.0},
      {{.alcohol = 1.0}, 29.0, 7.0},
      {{.fibre = 1.0}, 8.0, 2.0},
      // Saturates and sugars are part of fat and carbohydrate; salt has no energy.
      {{.saturatedFat = 5.0, .sugar = 5.0, .salt = 5.0}, 0.0, 0.0},
      {{.fat = 10.0, .carbohydrate = 50.0, .protein = 8.0, .fibre = 3.0, .alcohol = 1.0},
       10 * 37.0 + 50 * 17.0 + 8 * 17.0 + 3 * 8.0 + 29.0,
       10 * 9.0 + 50 * 4.0 + 8 * 4.0 + 6 + 7},
  };
  for (const Case& c : cases) {
    const nutrotab::Energy e = nutrotab::EnergyOf(c.amounts);
    EXPECT_DOUBLE_EQ(e.kilojoules, c.kilojoules);
    EXPECT_DOUBLE_EQ(e.kilocalories, c.kilocalories);
  }
}

TEST(Declaration, Per100gIsTheSumDividedByTheFinalWeight) {
  const std::vector<nutrotab::WeighedAmounts> recipe = {
      {200.0, {.fat = 10.0, .sugar = 1.0, .salt = 0.5}},
      {50.0, {.fat = 80.0, .carbohydrate = 4.0}},
  };
  EXPECT_DOUBLE_EQ(nutrotab::TotalGrams(recipe), 250.0);
  // 20 g + 40 g of fat in 250 g; 1 g of carbohydrate 2 g of sugar, 1 g of salt.
  const auto raw = nutrotab::AmountsPer100g(recipe, std::nullopt);
  EXPECT_DOUBLE_EQ(raw.fat, 60.0 / 250.0 * 100.0);
  EXPECT_DOUBLE_EQ(raw.carbohydrate, 2.0 / 250.0 * 100.0);
  EXPECT_DOUBLE_EQ(raw.sugar, 2.0 / 250.0 * 100.0);
  EXPECT_DOUBLE_EQ(raw.salt, 1.0 / 250.0 * 100.0);
  // What is not water: 60 g fat, 2 g carbohydrate, 1 g salt.
  EXPECT_DOUBLE_EQ(nutrotab::DryMatter(nutrotab::RecipeSums(recipe)), 63.0);
  // Baked down to 200 g: the same amounts in less weight.
  const auto baked = nutrotab::AmountsPer100g(recipe, 200.0);
  EXPECT_DOUBLE_EQ(baked.fat, 30.0);
  EXPECT_DOUBLE_EQ(baked.salt, 0.5);
}

TEST(Declaration, SharesAreWholePercentOfTheReferenceIntake) {
  const struct Case {
    double amount, reference;
    const char* share;
  } cases[] = {
      {0.0, 70.0, "0 %"},       {0.3, 70.0, "<1 %"}, {0.35, 70.0, "1 %"},  {14.0, 70.0, "20 %"},
      {2100.0, 8400.0, "25 %"}, {6.0, 6.0, "100 %"}, {18.0, 6.0, "300 %"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nutrotab::ReferenceShare(c.amount, c.reference), c.share) << c.amount;
}

TEST(Declaration, RowsInTheirOrderPer100gPerPortionAndTheShareOfThePortion) {
  // Per 100 g: 20 g fat (8 saturated), 50 g carbohydrate (25 sugar), 10 g protein, 2 g
  // fibre, 1,2 g salt: 17*10 + 37*20 + 17*50 + 8*2 = 1776 kJ, 4*10 + 9*20 + 4*50 + 2*2 = 424 kcal.
  const nutrotab::DeclarationAmounts per100g = {.fat = 20.0,
                                                .saturatedFat = 8.0,
                                                .carbohydrate = 50.0,
                                                .sugar = 25.0,
                                                .protein = 10.0,
                                                .fibre = 2.0,
                                                .salt = 1.2};
  const auto rows = nutrotab::DeclarationRows(per100g, 40.0);
  const struct Row {
    const char *label, *per100g, *perPortion, *share;
  } expected[] = {
      {"Energie (kJ)", "1776 kJ", "710 kJ", "8 %"},  // 710,4 of 8400
      {"Energie (kcal)", "424 kcal", "170 kcal", "8 %"},
      {"Fett", "20 g", "8,0 g", "11 %"},
      {"davon gesättigte Fettsäuren", "8,0 g", "3,2 g", "16 %"},
      {"Kohlenhydrate", "50 g", "20 g", "8 %"},
      {"davon Zucker", "25 g", "10 g", "11 %"},
      {"Eiweiß", "10 g", "4,0 g", "8 %"},
      {"Salz", "1,2 g", "0,48 g", "8 %"},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].label);
    EXPECT_EQ(rows[i].label, expected[i].label);
    EXPECT_EQ(rows[i].per100g, expected[i].per100g);
    EXPECT_EQ(rows[i].perPortion, expected[i].perPortion);
    EXPECT_EQ(rows[i].share, expected[i].share);
  }
  // Without a portion the shares are those of 100 g, and the portion's cells stay empty.
  const auto plain = nutrotab::DeclarationRows(per100g, std::nullopt);
  EXPECT_EQ(plain[0].share, "21 %");  // 1776 of 8400
  EXPECT_EQ(plain[2].share, "29 %");  // 20 of 70
  EXPECT_EQ(plain[7].share, "20 %");  // 1,2 of 6
  for (const auto& row : plain) EXPECT_EQ(row.perPortion, "") << row.label;
}

TEST(Declaration, BothEnergyRowsCarryTheShareOf8400Kilojoules) {
  // 100 g of fat: 3700 kJ are 44 % of 8400 kJ, 900 kcal would be 45 % of 2000 kcal.
  const auto rows = nutrotab::DeclarationRows({.fat = 100.0}, std::nullopt);
  EXPECT_EQ(rows[0].per100g, "3700 kJ");
  EXPECT_EQ(rows[1].per100g, "900 kcal");
  EXPECT_EQ(rows[0].share, "44 %");
  EXPECT_EQ(rows[1].share, "44 %");
}

}  // namespace

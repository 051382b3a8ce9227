// The declaration's arithmetic and its rounding table.
#include "nutrotab/declaration.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "nutrotab/csv.h"

namespace nutrotab {

namespace {

// A sum of products lands a last bit beside the amount worked out by hand (1,15 g comes out
// as 1,1499999...). Amounts this close (relative) to a threshold or to a half count as on it.
constexpr double kTolerance = 1e-9;

bool Near(double x, double y) {
  return std::abs(x - y) <= kTolerance * std::max(1.0, std::abs(y));
}

// Half up, to `decimals` places.
double RoundedTo(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = x * scale;
  return std::floor(scaled + 0.5 + kTolerance * std::max(1.0, std::abs(scaled))) / scale;
}

// The rounding table: for each kind its bands from the highest down; an amount takes the
// first band it reaches. A band rounds to `decimals` places, or prints `below` instead.
//
// European Commission, Directorate-General for Health and Consumers: "Guidance document for
// competent authorities for the control of compliance with EU legislation on Regulation (EU)
// No 1169/2011 ... with regard to the setting of tolerances for nutrient values declared on a
// label", December 2012, section 6, table 4 (rounding guidelines for the nutrition
// declaration); its rows as the Verbraucherzentrale's portal lebensmittelklarheit.de
// summarises them ("Kommastellen der Nährwerttabelle"), which two more summaries agree with.
// For salt below 0,0125 g the summaries disagree ("< 0,01 g" and "< 0,1 g"); "<0,01 g" is the
// one that fits the band above it (0,01 g steps) and the one the project took.
struct RoundingBand {
  DeclaredKind kind;
  double from;        // the band starts at this amount (per 100 g or per portion, in g)
  bool fromIncluded;  // ... and holds it
  int decimals;       // places to round to; ignored when `below` is set
  std::string_view below;
};

constexpr RoundingBand kRoundingTable[] = {
    // Energy: to the whole kJ and kcal.
    {DeclaredKind::kKilojoules, 0.0, true, 0, {}},
    {DeclaredKind::kKilocalories, 0.0, true, 0, {}},
    // Fat, carbohydrate, sugars, protein: 1 g from 10 g, 0,1 g above 0,5 g, else "<0,5 g".
    {DeclaredKind::kMacronutrient, 10.0, true, 0, {}},
    {DeclaredKind::kMacronutrient, 0.5, false, 1, {}},
    {DeclaredKind::kMacronutrient, 0.0, true, 0, "<0,5"},
    // Saturates: 1 g from 10 g, 0,1 g above 0,1 g, else "<0,1 g".
    {DeclaredKind::kSaturates, 10.0, true, 0, {}},
    {DeclaredKind::kSaturates, 0.1, false, 1, {}},
    {DeclaredKind::kSaturates, 0.0, true, 0, "<0,1"},
    // Salt: 0,1 g from 1 g, 0,01 g above 0,0125 g, else "<0,01 g".
    {DeclaredKind::kSalt, 1.0, true, 1, {}},
    {DeclaredKind::kSalt, 0.0125, false, 2, {}},
    {DeclaredKind::kSalt, 0.0, true, 0, "<0,01"},
};

bool InBand(const RoundingBand& band, double amount) {
  if (Near(amount, band.from)) return band.fromIncluded;
  return amount > band.from;
}

std::string_view UnitOf(DeclaredKind kind) {
  switch (kind) {
    case DeclaredKind::kKilojoules:
      return " kJ";
    case DeclaredKind::kKilocalories:
      return " kcal";
    default:
      return " g";
  }
}

// Annex XIV's factors for the components the extract has, per g.
constexpr double kKilojoulesPerGram[] = {17.0, 17.0, 37.0, 29.0, 8.0};  // protein, carbohydrate,
constexpr double kKilocaloriesPerGram[] = {4.0, 4.0, 9.0, 7.0, 2.0};    // fat, alcohol, fibre

// Annex XIII: the reference intakes of energy and selected nutrients of an average adult.
constexpr double kReferenceKilojoules = 8400.0;
constexpr double kReferenceKilocalories = 2000.0;
constexpr double kReferenceFat = 70.0;
constexpr double kReferenceSaturates = 20.0;
constexpr double kReferenceCarbohydrate = 260.0;
constexpr double kReferenceSugars = 90.0;
constexpr double kReferenceProtein = 50.0;
constexpr double kReferenceSalt = 6.0;

}  // namespace

double TotalGrams(std::span<const WeighedAmounts> ingredients) {
  double grams = 0.0;
  for (const auto& i : ingredients) grams += i.grams;
  return grams;
}

DeclarationAmounts RecipeSums(std::span<const WeighedAmounts> ingredients) {
  DeclarationAmounts sum;
  for (const auto& i : ingredients) {
    const DeclarationAmounts part = Scaled(i.per100g, i.grams / 100.0);
    sum.fat += part.fat;
    sum.saturatedFat += part.saturatedFat;
    sum.carbohydrate += part.carbohydrate;
    sum.sugar += part.sugar;
    sum.protein += part.protein;
    sum.fibre += part.fibre;
    sum.alcohol += part.alcohol;
    sum.salt += part.salt;
  }
  return sum;
}

double DryMatter(const DeclarationAmounts& a) {
  return a.fat + a.carbohydrate + a.protein + a.fibre + a.alcohol + a.salt;
}

DeclarationAmounts AmountsPer100g(std::span<const WeighedAmounts> ingredients,
                                  std::optional<double> finalGrams) {
  return Scaled(RecipeSums(ingredients), 100.0 / finalGrams.value_or(TotalGrams(ingredients)));
}

DeclarationAmounts Scaled(const DeclarationAmounts& a, double factor) {
  return {a.fat * factor,     a.saturatedFat * factor, a.carbohydrate * factor, a.sugar * factor,
          a.protein * factor, a.fibre * factor,        a.alcohol * factor,      a.salt * factor};
}

Energy EnergyOf(const DeclarationAmounts& a) {
  const std::array<double, 5> grams = {a.protein, a.carbohydrate, a.fat, a.alcohol, a.fibre};
  Energy e;
  for (std::size_t i = 0; i < grams.size(); ++i) {
    e.kilojoules += grams[i] * kKilojoulesPerGram[i];
    e.kilocalories += grams[i] * kKilocaloriesPerGram[i];
  }
  return e;
}

std::string DeclaredValue(DeclaredKind kind, double amount) {
  for (const RoundingBand& band : kRoundingTable) {
    if (band.kind != kind || !InBand(band, amount)) continue;
    if (!band.below.empty()) return std::string(band.below) + std::string(UnitOf(kind));
    return GermanDecimals(RoundedTo(amount, band.decimals), band.decimals) +
           std::string(UnitOf(kind));
  }
  // Below every band: only a negative amount, which no food holds.
  return GermanDecimals(0.0, 0) + std::string(UnitOf(kind));
}

std::string ReferenceShare(double amount, double referenceIntake) {
  const double share = amount / referenceIntake * 100.0;
  const double whole = RoundedTo(share, 0);
  if (whole == 0.0 && share > 0.0) return "<1 %";
  return GermanDecimals(whole, 0) + " %";
}

std::vector<DeclarationRow> DeclarationRows(const DeclarationAmounts& per100g,
                                            std::optional<double> portionGrams) {
  // Worked out for 100 g when no portion is given, and then not shown (no optional of the
  // whole record: GCC 12 takes its fields for unset).
  const DeclarationAmounts perPortion = Scaled(per100g, portionGrams.value_or(100.0) / 100.0);
  const Energy energy100 = EnergyOf(per100g);
  const std::optional<Energy> energyPortion =
      portionGrams ? std::optional(EnergyOf(perPortion)) : std::nullopt;
  struct Column {
    std::string_view label;
    DeclaredKind kind;
    double per100g;
    std::optional<double> perPortion;
    double reference;
  };
  const auto portionOf = [&](double DeclarationAmounts::*field) -> std::optional<double> {
    if (!portionGrams) return std::nullopt;
    return perPortion.*field;
  };
  const Column columns[] = {
      {"Energie (kJ)", DeclaredKind::kKilojoules, energy100.kilojoules,
       energyPortion ? std::optional(energyPortion->kilojoules) : std::nullopt,
       kReferenceKilojoules},
      {"Energie (kcal)", DeclaredKind::kKilocalories, energy100.kilocalories,
       energyPortion ? std::optional(energyPortion->kilocalories) : std::nullopt,
       kReferenceKilocalories},
      {"Fett", DeclaredKind::kMacronutrient, per100g.fat, portionOf(&DeclarationAmounts::fat),
       kReferenceFat},
      {"davon gesättigte Fettsäuren", DeclaredKind::kSaturates, per100g.saturatedFat,
       portionOf(&DeclarationAmounts::saturatedFat), kReferenceSaturates},
      {"Kohlenhydrate", DeclaredKind::kMacronutrient, per100g.carbohydrate,
       portionOf(&DeclarationAmounts::carbohydrate), kReferenceCarbohydrate},
      {"davon Zucker", DeclaredKind::kMacronutrient, per100g.sugar,
       portionOf(&DeclarationAmounts::sugar), kReferenceSugars},
      {"Eiweiß", DeclaredKind::kMacronutrient, per100g.protein,
       portionOf(&DeclarationAmounts::protein), kReferenceProtein},
      {"Salz", DeclaredKind::kSalt, per100g.salt, portionOf(&DeclarationAmounts::salt),
       kReferenceSalt},
  };
  std::vector<DeclarationRow> rows;
  for (const Column& c : columns) {
    DeclarationRow row;
    row.label = c.label;
    row.per100g = DeclaredValue(c.kind, c.per100g);
    if (c.perPortion) row.perPortion = DeclaredValue(c.kind, *c.perPortion);
    row.share = ReferenceShare(c.perPortion.value_or(c.per100g), c.reference);
    rows.push_back(std::move(row));
  }
  rows[1].share = rows[0].share;
  return rows;
}

}  // namespace nutrotab

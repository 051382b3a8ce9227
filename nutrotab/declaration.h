// The arithmetic of a nutrition declaration: a recipe's amounts per 100 g of the finished
// product and per portion, its energy from the conversion factors of Regulation (EU) No
// 1169/2011 (Annex XIV), the declared values rounded as the European Commission's guidance
// document on tolerances and rounding (December 2012) says, and the share of the reference
// intakes of an average adult (Annex XIII). Pure functions: no files, no tables of the program.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nutrotab {

// Salt is sodium x 2.5, as the regulation defines it.
inline constexpr double kSaltPerSodium = 2.5;

// The amounts a declaration is made of, in g.
struct DeclarationAmounts {
  double fat = 0.0;
  double saturatedFat = 0.0;
  double carbohydrate = 0.0;
  double sugar = 0.0;
  double protein = 0.0;
  double fibre = 0.0;    // only for the energy
  double alcohol = 0.0;  // only for the energy
  double salt = 0.0;
};

// One ingredient of a recipe: its grams and its amounts per 100 g.
struct WeighedAmounts {
  double grams = 0.0;
  DeclarationAmounts per100g;
};

// The grams of the ingredients added up.
double TotalGrams(std::span<const WeighedAmounts> ingredients);

// The amounts of the whole recipe: each ingredient's grams times its amounts per 100 g.
DeclarationAmounts RecipeSums(std::span<const WeighedAmounts> ingredients);

// The grams of the amounts that are not water: fat, carbohydrate, protein, fibre, alcohol
// and salt (saturates and sugars are parts of fat and carbohydrate). A finished product
// cannot weigh less.
double DryMatter(const DeclarationAmounts& amounts);

// The amounts per 100 g of the finished product: the sum over the ingredients divided by the
// product's weight, times 100. The weight is `finalGrams` (weighed after baking or cooking)
// when given, else the sum of the grams; it must be above 0.
DeclarationAmounts AmountsPer100g(std::span<const WeighedAmounts> ingredients,
                                  std::optional<double> finalGrams);

// Every amount times `factor` (per 100 g to per portion: grams of the portion / 100).
DeclarationAmounts Scaled(const DeclarationAmounts& amounts, double factor);

struct Energy {
  double kilojoules = 0.0;
  double kilocalories = 0.0;
};

// The energy of unrounded amounts: protein and carbohydrate 17 kJ / 4 kcal per g, fat 37 / 9,
// alcohol 29 / 7, fibre 8 / 2. The extract has no polyols, salatrims or organic acids, so
// their factors have nothing to apply to.
Energy EnergyOf(const DeclarationAmounts& amounts);

// The declared values, each kind with its own rounding.
enum class DeclaredKind {
  kKilojoules,
  kKilocalories,
  kMacronutrient,  // fat, carbohydrate, sugars, protein
  kSaturates,
  kSalt,
};

// The value as a label prints it, with its unit and a decimal comma: "1234 kJ", "295 kcal",
// "12 g", "1,2 g", "<0,5 g", "0,04 g", "<0,01 g".
std::string DeclaredValue(DeclaredKind kind, double amount);

// The share of a reference intake in whole percent: "15 %"; a share above 0 that rounds to
// 0 is "<1 %".
std::string ReferenceShare(double amount, double referenceIntake);

// The sentence that goes with the shares, as the regulation words it.
inline constexpr std::string_view kReferenceSentence =
    "Referenzmenge für einen durchschnittlichen Erwachsenen (8400 kJ/2000 kcal)";

// One row of the declaration, its cells as the label prints them.
struct DeclarationRow {
  std::string_view label;  // "Energie (kJ)", "Fett", "davon gesättigte Fettsäuren", ...
  std::string per100g;
  std::string perPortion;  // empty without a portion
  std::string share;       // of the reference intake: per portion when given, else per 100 g
};

// The eight rows in the declaration's order: Energie (kJ), Energie (kcal), Fett, davon
// gesättigte Fettsäuren, Kohlenhydrate, davon Zucker, Eiweiß, Salz. The energy is computed
// from the unrounded amounts of each column; only the printed values are rounded. A label
// gives the energy one share, that of 8400 kJ, which both energy rows carry (the factors
// make 2000 kcal a little more than 8400 kJ of fat and a little less of carbohydrate).
std::vector<DeclarationRow> DeclarationRows(const DeclarationAmounts& per100g,
                                            std::optional<double> portionGrams);

}  // namespace nutrotab

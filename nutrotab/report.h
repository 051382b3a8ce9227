// A report of the table tool: a menu or product report as Nutrobix saves it, or a sum of
// menus, in the form the text, the CSV and the page are made from; and the few terms of the
// report lines that reading, computing and ranking share.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/catalogue.h"
#include "data/reference_profiles.h"

namespace nutrotab {

// One report line of nutrients read back: the amount as the report shows it.
struct ReportNutrient {
  std::string name;                // UTF-8, the label without its daily amount: "Vitamin D"
  std::string dailyText;           // UTF-8, the label's daily amount: "5 ug", "-"
  double amount = 0.0;             // in `unit`
  std::optional<double> coverage;  // in %, where the line has a daily amount
};

struct ReportIngredient {
  int grams = 0;
  std::string name;  // CP437, as the report shows it
};

enum class ReportKind { kMenu, kProduct, kDay };

// One menu of a day, as the day's page lists it.
struct Meal {
  std::string name;  // CP437
  std::vector<ReportIngredient> ingredients;
};

// The shares of energy a consultation's page shows, in this order.
inline constexpr std::array<std::string_view, 4> kEnergyShareNames = {"Eiweiß", "Fett",
                                                                      "Kohlenhydrate", "Alkohol"};

// A value the food tables have no slot for, summed from the BLS rows of the ingredients.
struct ExtraValue {
  std::string_view name;         // "Salz", "Broteinheiten"
  std::string_view unit;         // "g", "mg", "BE", "KE"
  std::optional<double> amount;  // none when no ingredient has a value for it
  int withoutValue = 0;          // ingredients that have none
};

// What the page for a consultation adds to a report: for whom and for which day it is, the
// shares of energy, the extra values of the BLS and, per report line, how many ingredients
// have no value (its total is then a minimum).
struct Consultation {
  std::string person;  // UTF-8; empty when none was named
  std::string date;    // JJJJ-MM-TT
  // Eiweiß, Fett, Kohlenhydrate and Alkohol in % of their energy, one decimal each, adding
  // up to 100; none when the four hold no energy.
  std::optional<std::array<double, 4>> energyShares;
  std::vector<ExtraValue> extras;
  // The ingredients without a BLS row (a food of an additional table), with their grams.
  std::vector<ReportIngredient> withoutBls;
  int ingredientCount = 0;
  std::array<int, data::kSlotCount + 1> withoutValue{};  // by report line 1..30
};

// A menu or product report as Nutrobix saves it, or a sum of menus, in a form to convert.
struct Report {
  ReportKind kind = ReportKind::kMenu;
  std::string name;  // CP437
  std::vector<ReportIngredient> ingredients;
  std::array<ReportNutrient, data::kSlotCount + 1> nutrients{};  // by report line 1..30
  // A sum of menus: the files and names summed, and the days the sum is divided by.
  std::vector<std::string> sources;  // UTF-8, one line each
  int days = 1;
  std::vector<std::string> lines;  // the report text, CP437, one line each
  std::vector<Meal> meals;         // a sum of menus: each menu with its ingredients
  // The profile the daily amounts and coverages are those of: the one a saved report was
  // saved with, or the one a command computed against.
  data::ReferenceProfile reference = data::ProgramProfile();
  // The page for a consultation, when one was asked for.
  std::optional<Consultation> consultation;
};

// Whether the report's forms name its profile: every profile but the program's own, whose
// forms stay as they always were.
bool NamesReference(const Report& report);

// The unit of a report line as the page and the CSV show it: "kcal", "kJ", "g", "mg", "µg";
// a product report's line 1 is the portion in "g".
std::string NutrientUnit(ReportKind kind, data::ReportLine line);

// A report label split at its first run of two blanks, as UTF-8: the nutrient's name
// ("Vitamin D") and the rest (its daily amount, "5 ug").
std::pair<std::string, std::string> SplitLabel(std::string_view cp437Label);

// A CP437 name as the terminal shows it: UTF-8, its control bytes escaped.
std::string ShownUtf8(std::string_view cp437);

}  // namespace nutrotab

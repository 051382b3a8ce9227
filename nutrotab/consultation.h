// The page for a consultation: a menu's or a day's report for a named person and a date,
// with the shares of energy, the values the BLS rows of its foods add (salt, saturates,
// sugar, cholesterol, alcohol, bread and carbohydrate units) and, per nutrient, how many
// ingredients have no value for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_contents.h"
#include "nutrotab/bls_sources.h"
#include "nutrotab/report.h"

namespace nutrotab {

// A day of the calendar as --datum takes it, JJJJ-MM-TT (years 1900 to 2999); empty when the
// text is no such day.
std::optional<std::string> CalendarDate(std::string_view text);
// Today's date where the tool runs, JJJJ-MM-TT.
std::string Today();
// A date JJJJ-MM-TT as German text writes it: "14.03.2026".
std::string GermanDate(std::string_view isoDate);

// The energy shares of protein, fat, carbohydrate and alcohol (4, 9, 4 and 7 kcal per g) in %
// with one decimal, rounded so that they add up to exactly 100 (the largest remainders get
// the tenths the plain rounding left); none when the four hold no energy.
std::optional<std::array<double, 4>> EnergyShares(double proteinG, double fatG,
                                                  double carbohydrateG, double alcoholG);

// What the page for a consultation adds to `report` (a menu, a product or a day, its totals
// divided by report.days): the ingredients are the report's, found in the loaded tables,
// and `sources` gives each base food's BLS row. A food of an additional table, or a base
// food whose BLS code is unknown (`notes` says why), has no BLS row. A value the food's own
// table leaves out (sodium, carbohydrate) has none here either. Foods must be loaded.
Consultation Consult(const Report& report, const std::vector<editor::Ingredient>& ingredients,
                     const BlsSources& sources, std::vector<std::string>& notes);

}  // namespace nutrotab

// One food of the loaded tables shown whole: its 29 values and the kilocalories, per 100 g,
// labelled as the program labels them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data/packed_value.h"

namespace nutrotab {

// A food's amounts per 100 g by report line 1..30 (kilocalories, kilojoules, protein ...),
// computed by the program's totals pass: the stored values, and the kilocalories as the
// report shows them (two decimals); empty where the food gives no value. Empty as a whole
// when its value record cannot be read.
using LineAmounts = std::array<std::optional<double>, data::kSlotCount + 1>;
std::optional<LineAmounts> AmountsPer100g(data::ProductNumber product);

// The lines of `nutrotab zeige`: the number and name, then a line per value with its unit
// ("keine Angabe" where the food gives none), then the portion size. Foods must be loaded.
std::vector<std::string> FoodSheet(data::ProductNumber product);

}  // namespace nutrotab

// What the ranking says beside its numbers: which foods nobody eats by the 100 g, and its
// German wording.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "data/catalogue.h"

namespace nutrotab {

// Salt, spices, herbs, seasonings and baking aids, known by the words of their names
// (CP437): eaten by the gram, so that their amount per 100 g or per 100 kcal says little.
bool EatenByTheGram(std::string_view name);

// The nutrient of report line 1..30 after "mit": "dem meisten Jod", "der meisten Folsäure",
// "den meisten Ballaststoffen".
std::string MostOf(data::ReportLine line);

// A count of entries: "1 Eintrag", "2 Einträge"; after "von": "2 Einträgen".
std::string Entries(std::size_t count, bool dative = false);

}  // namespace nutrotab

// Nutrients found by their names, and the loaded foods ranked by a nutrient.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue.h"
#include "data/packed_value.h"

namespace nutrotab {

// A nutrient named as the program labels it ("Vitamin D", "Folsäure") or by a short German
// name ("Jod", "Energie", "Protein"), case and blanks ignored.
std::optional<data::ReportLine> NutrientByName(std::string_view utf8);
// The names of report lines 1..30 as the program labels them.
std::vector<std::string> NutrientNames();

// Per portion: per the food's own portion size, where its table gives one other than the
// 100 g every value of the BLS refers to; else per 100 g.
enum class RankBasis { kPer100g, kPer100kcal, kPerPortion };

struct RankedFood {
  data::ProductNumber product = 0;
  std::string name;  // CP437, folded as the report shows it
  double amount = 0.0;
  std::optional<double> coverage;
  std::optional<double> portionGrams;  // per portion: the food's own portion, when it has one
  bool byTheGram = false;              // salt, spices, herbs, baking aids (EatenByTheGram)
};

struct Ranking {
  std::vector<RankedFood> foods;  // richest first, ties by number
  int withoutValue = 0;           // foods that give no value for the nutrient
  int withoutEnergy = 0;          // per 100 kcal: foods that give no energy
  int byTheGramLeftOut = 0;       // foods eaten by the gram, when they are left out
};

// Every loaded food ranked by its amount of the nutrient, the foods eaten by the gram left
// out when `withoutByTheGram`. Foods must be loaded.
Ranking RankFoods(data::ReportLine line, RankBasis basis, bool withoutByTheGram = false);
// The ranking as the terminal shows it: the first `top` foods.
std::vector<std::string> RankingLines(const Ranking& ranking, data::ReportLine line,
                                      RankBasis basis, std::size_t top);

}  // namespace nutrotab

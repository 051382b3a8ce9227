// Plausibility rules for BLS values: what a food of its kind cannot hold, beyond the plain
// upper limits per slot. A source row can carry a value that was copied from another food or
// measured in a fortified product; the rules catch the kinds of such errors we have met.
#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue.h"

namespace nutrotab {

struct BlsFood;

// The group a food is judged in: the BLS main group (the code's letter), except that E and
// K each hold two unlike kinds of food under one letter: eggs (E1) and pasta and dumplings
// (E4 for E2 to E9), mushrooms (K7) and potatoes (K1 for the rest of K).
std::string PlausibilityGroup(std::string_view code);

// Grams of dry matter in 100 g (100 less the water, at least 1 g; without a water value
// 100 g), so that drinks, cooked and dried foods of one group compare.
double DryMatter(const BlsFood& food);

// The typical amounts of each group, from every food of the extract that gives the value.
struct GroupMedians {
  // Per group and slot: the median amount per gram of dry matter (0: no food gives one).
  std::map<std::string, std::array<double, data::kSlotCount + 1>, std::less<>> perDryGram;
  // Per group: the median of vitamin B12 per gram of dry matter over its foods of animal
  // origin (cholesterol of at least 5 mg), whose B12 comes with the animal part.
  std::map<std::string, double, std::less<>> b12OfAnimalFoods;
};

GroupMedians MediansOf(std::span<const BlsFood> foods);

// One value a rule doubts: the slot and the rule's German reason.
struct Doubt {
  int slot = 0;
  std::string_view reason;
};

// One rule: the slot it judges, its reason, and the test that finds the value implausible
// (given the slot, so that one test serves several slots, and the group medians).
struct PlausibilityRule {
  int slot = 0;
  std::string_view reason;
  bool (*implausible)(const BlsFood& food, int slot, const GroupMedians& medians) = nullptr;
};

// The rules, in the order they are applied.
const std::vector<PlausibilityRule>& PlausibilityRules();

// Every value of `food` that a rule finds implausible (at most one doubt per slot, the
// first rule's), judged against the medians of the extract it comes from.
std::vector<Doubt> DoubtfulValues(const BlsFood& food, const GroupMedians& medians);

}  // namespace nutrotab

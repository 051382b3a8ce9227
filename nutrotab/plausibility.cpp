// The plausibility rules. Each rule looks at one value of a BLS food together with what the
// food is (its main group, its name, its other values) and says whether that value can be
// believed. The thresholds are wide: a rule refuses only what no food of its kind holds.
#include "nutrotab/plausibility.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "nutrotab/shipped_files.h"

namespace nutrotab {

namespace {

// The slots the rules judge.
constexpr int kEnergy = 2, kProtein = 3, kFat = 4, kCarbohydrate = 5, kFibre = 6, kSodium = 7,
              kPotassium = 8, kMagnesium = 11, kIron = 12, kIodine = 13, kZinc = 17, kVitaminA = 18,
              kB1 = 19, kB2 = 20, kB6 = 21, kB12 = 22, kVitaminD = 24, kNiacin = 27, kFolate = 28,
              kPantothenicAcid = 29, kBiotin = 30;

double Value(const BlsFood& food, int slot) {
  return food.slots[static_cast<std::size_t>(slot)].value_or(0.0);
}

// ASCII letters compared without case ("Vollmilch" holds "Milch"); umlauts are written the
// same in every BLS name.
bool Contains(std::string_view name, std::string_view word) {
  const auto it =
      std::search(name.begin(), name.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
      });
  return it != name.end();
}

bool ContainsAny(std::string_view name, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view w) { return Contains(name, w); });
}

char Group(const BlsFood& food) {
  return food.code.empty() ? ' ' : food.code[0];
}

// The code's second character: the BLS subgroup within the main group.
char Subgroup(const BlsFood& food) {
  return food.code.size() < 2 ? ' ' : food.code[1];
}

bool OneOf(char c, std::string_view set) {
  return c != ' ' && set.find(c) != std::string_view::npos;
}

// Bread, cereals, fruit, vegetables, legumes and nuts, potatoes and mushrooms (the BLS main
// groups B, C, F, G, H, K), and cocoa and dark chocolate, which hold no milk.
bool PlantFood(const BlsFood& food) {
  constexpr std::string_view kPlantGroups = "BCFGHK";
  if (kPlantGroups.find(Group(food)) != std::string_view::npos) return true;
  const std::string_view name = food.name;
  return name.starts_with("Kakao") || name.starts_with("Zartbitter") ||
         name.starts_with("Bitterschokolade");
}

// Vitamin B12 is made only by bacteria: it reaches food through animals, fermentation or
// fortification. A plant food that names none of these and holds (almost) no cholesterol,
// the mark of an animal ingredient, cannot hold it; such values come from recipes that
// counted milk or from analogues that the body cannot use.
bool B12InPlantFood(const BlsFood& food, int, const GroupMedians&) {
  if (Value(food, kB12) <= 0.0 || !PlantFood(food)) return false;
  if (food.cholesterol && *food.cholesterol >= 5.0) return false;
  return !ContainsAny(
      food.name, {"angereichert", "Sauerkraut", "milchsauer", "vergoren", "fermentiert", "Milch",
                  "Quark", "Käse", "Joghurt", "Sahne", "Butter", " Ei,", " Ei ", "Eier", "Hühnerei",
                  "Schinken", "Speck"});
}

// Liver is the richest source of biotin (about 30 to 130 ug per 100 g in every kind of
// liver); a few ug is the value of muscle meat, not of liver.
bool LiverWithoutBiotin(const BlsFood& food, int, const GroupMedians&) {
  if (Group(food) != 'V' || food.name.find(" Leber") == std::string::npos) return false;
  return food.slots[kBiotin] && *food.slots[kBiotin] < 20.0;
}

// Even cocoa, the richest sweet, holds about 10 to 15 mg of iron per 100 g; more than 25 mg
// is found only in blood, spleen, liver and dried herbs.
bool IronInASweet(const BlsFood& food, int, const GroupMedians&) {
  return Group(food) == 'S' && Value(food, kIron) > 25.0;
}

// Partly fermented grape must (Federweißer, Sturm) still holds much of the grape's sugar; a
// value below 3 g is that of a finished dry wine.
bool MustWithoutSugar(const BlsFood& food, int, const GroupMedians&) {
  return Contains(food.name, "teilweise vergoren") && food.slots[kCarbohydrate] &&
         Value(food, kCarbohydrate) < 3.0;
}

// A drink's energy comes from its alcohol, sugar and the little protein and fat it holds
// (the factors of the food labelling rules); a value far from their sum was copied from
// another drink. Acid-rich juices are not in the drink groups (N, P).
bool DrinkEnergyFarFromItsContents(const BlsFood& food, int, const GroupMedians&) {
  if ((Group(food) != 'N' && Group(food) != 'P') || !food.slots[kEnergy]) return false;
  const double expected = 17 * Value(food, kProtein) + 37 * Value(food, kFat) +
                          17 * Value(food, kCarbohydrate) + 8 * Value(food, kFibre) +
                          29 * food.alcohol.value_or(0.0);
  return std::abs(Value(food, kEnergy) - expected) > std::max(60.0, 0.15 * expected);
}

// --- Rules against the group medians ---------------------------------------------------
//
// Potassium, magnesium, iron, zinc and the B vitamins are in every cell, so a food holds
// them roughly as its kind does: per gram of dry matter, a value below a tenth or above ten
// times the median of its group (among bread, cereals, cakes, eggs and pasta, fruit,
// vegetables, nuts, potatoes, milk, fish, meat and sausage) is a copying or measuring
// error. Minerals and vitamins that vary by soil, feed or recipe (calcium, sodium, iodine,
// vitamins A, C, D, E, K ...) spread too widely for such a band.

constexpr std::string_view kBandGroups = "BCDEFGHKMTUVW";

// The amount per gram of dry matter as a multiple of the group's median; none when the
// food is not in a band group or its group gives no median.
std::optional<double> TimesGroupMedian(const BlsFood& food, int slot, const GroupMedians& medians) {
  if (!OneOf(Group(food), kBandGroups)) return std::nullopt;
  const auto group = medians.perDryGram.find(PlausibilityGroup(food.code));
  if (group == medians.perDryGram.end()) return std::nullopt;
  const double median = group->second[static_cast<std::size_t>(slot)];
  if (median <= 0.0) return std::nullopt;
  return Value(food, slot) / DryMatter(food) / median;
}

// Pure fat, sugar or starch (protein below 2 % of the dry matter) holds no cells and so
// few of their nutrients: oil, sugar, starch and what is made of them may lie far below.
bool BelowTheGroupBand(const BlsFood& food, int slot, const GroupMedians& medians) {
  const auto times = TimesGroupMedian(food, slot, medians);
  return times && *times < 0.1 && Value(food, kProtein) / DryMatter(food) >= 0.02;
}

// Fortified foods and liver (the store of iron, vitamin A and the B vitamins) may lie far
// above.
bool AboveTheGroupBand(const BlsFood& food, int slot, const GroupMedians& medians) {
  const auto times = TimesGroupMedian(food, slot, medians);
  return times && *times > 10.0 && !ContainsAny(food.name, {"angereichert", "Leber"});
}

bool OfAnimalOrigin(const BlsFood& food) {
  return food.cholesterol && *food.cholesterol >= 5.0;
}

// Vitamin B12 comes with the animal part of a food; a food of animal origin with less than
// a tenth of what its group's animal foods hold per gram of dry matter lost it in the source.
bool B12BelowItsAnimalGroup(const BlsFood& food, int, const GroupMedians& medians) {
  if (!OneOf(Group(food), kBandGroups) || !OfAnimalOrigin(food)) return false;
  const auto group = medians.b12OfAnimalFoods.find(PlausibilityGroup(food.code));
  if (group == medians.b12OfAnimalFoods.end() || group->second <= 0.0) return false;
  return Value(food, kB12) / DryMatter(food) / group->second < 0.1;
}

// --- Zeros that the food cannot have ---------------------------------------------------

// Every cell needs the B vitamins: a food with protein (at least 2 g, so made of cells)
// holds some of each. A zero stands for a value nobody measured.
bool BVitaminZeroWithProtein(const BlsFood& food, int slot, const GroupMedians&) {
  return Value(food, slot) == 0.0 && Value(food, kProtein) >= 2.0;
}

// Animal fat carries vitamin D, about 0.005 ug per mg of cholesterol (milk 0.0043, yolk
// 0.005, pork 0.005, butter 0.0056), and fish holds it in its flesh. Molluscs and
// crustaceans (T0, T7) hold cholesterol without fat.
bool VitaminDZeroWithAnimalFat(const BlsFood& food, int, const GroupMedians&) {
  const bool fish = Group(food) == 'T' && OneOf(Subgroup(food), "123456");
  if (Group(food) == 'T' && !fish) return false;
  return food.cholesterol && *food.cholesterol >= 8.0 && Value(food, kVitaminD) == 0.0 &&
         (Value(food, kFat) >= 1.0 || fish);
}

// An animal ingredient with protein brings vitamin B12 with it.
bool B12ZeroWithAnimalProtein(const BlsFood& food, int, const GroupMedians&) {
  return OfAnimalOrigin(food) && Value(food, kB12) == 0.0 && Value(food, kProtein) >= 2.0;
}

// --- Milk and staples ------------------------------------------------------------------

// The vitamin A of milk sits in its fat: about 10 ug per g of milk fat, and a little
// carotene; more than 30 + 15 ug per g of fat comes only from fortification.
bool DairyVitaminAAboveItsFat(const BlsFood& food, int, const GroupMedians&) {
  return Group(food) == 'M' && !Contains(food.name, "angereichert") &&
         Value(food, kVitaminA) > 30.0 + 15.0 * Value(food, kFat);
}

// German cow's milk holds 10 to 15 ug of iodine per 100 g (mineral feed); yoghurt, kefir
// and ayran are made of it. Goat's and sheep's milk, condensed milk and cream (15 g fat and
// more) are other foods.
bool CowsMilkWithoutIodine(const BlsFood& food, int, const GroupMedians&) {
  return Group(food) == 'M' && ContainsAny(food.name, {"milch", "joghurt", "kefir", "ayran"}) &&
         !ContainsAny(food.name, {"ziege", "schaf", "kondens"}) && Value(food, kIodine) < 5.0 &&
         Value(food, kFat) < 15.0;
}

// Nuts and seeds (H1 to H4), grains and flours (C1 to C3) and raw pasta (E4, E5) hold a
// few mg of sodium unless they are salted.
bool SodiumInAnUnsaltedStaple(const BlsFood& food, int, const GroupMedians&) {
  const bool staple =
      (Group(food) == 'H' && OneOf(Subgroup(food), "1234")) ||
      (Group(food) == 'C' && OneOf(Subgroup(food), "123")) ||
      (Group(food) == 'E' && OneOf(Subgroup(food), "45") && Contains(food.name, "roh"));
  return staple && !ContainsAny(food.name, {"gesalzen", "Salz"}) && Value(food, kSodium) > 100.0;
}

constexpr std::string_view kBelowBand =
    "weniger als ein Zehntel des Medians seiner BLS-Gruppe, je Gramm Trockenmasse";
constexpr std::string_view kAboveBand =
    "mehr als das Zehnfache des Medians seiner BLS-Gruppe, je Gramm Trockenmasse";
constexpr std::string_view kBZero =
    "kein B-Vitamin in einem Lebensmittel mit Eiweiß, also aus Zellen, die es alle brauchen";

}  // namespace

const std::vector<PlausibilityRule>& PlausibilityRules() {
  static const std::vector<PlausibilityRule> rules = {
      {kB12,
       "Vitamin B12 in einem pflanzlichen Lebensmittel, das weder angereichert noch "
       "vergoren ist",
       B12InPlantFood},
      {kBiotin, "Leber mit weniger Biotin als Muskelfleisch", LiverWithoutBiotin},
      {kIron, "mehr Eisen als in einer Süßware möglich", IronInASweet},
      {kCarbohydrate, "teilweise vergorener Most mit dem Zucker eines trockenen Weins",
       MustWithoutSugar},
      {kEnergy, "Energie eines Getränks weit weg von Alkohol, Zucker, Eiweiß und Fett",
       DrinkEnergyFarFromItsContents},
      {kPotassium, kBelowBand, BelowTheGroupBand},
      {kMagnesium, kBelowBand, BelowTheGroupBand},
      {kIron, kBelowBand, BelowTheGroupBand},
      {kZinc, kBelowBand, BelowTheGroupBand},
      {kB1, kBelowBand, BelowTheGroupBand},
      {kB2, kBelowBand, BelowTheGroupBand},
      {kB6, kBelowBand, BelowTheGroupBand},
      {kNiacin, kBelowBand, BelowTheGroupBand},
      {kFolate, kBelowBand, BelowTheGroupBand},
      {kPantothenicAcid, kBelowBand, BelowTheGroupBand},
      {kBiotin, kBelowBand, BelowTheGroupBand},
      {kPotassium, kAboveBand, AboveTheGroupBand},
      {kMagnesium, kAboveBand, AboveTheGroupBand},
      {kIron, kAboveBand, AboveTheGroupBand},
      {kZinc, kAboveBand, AboveTheGroupBand},
      {kB1, kAboveBand, AboveTheGroupBand},
      {kB2, kAboveBand, AboveTheGroupBand},
      {kB6, kAboveBand, AboveTheGroupBand},
      {kNiacin, kAboveBand, AboveTheGroupBand},
      {kFolate, kAboveBand, AboveTheGroupBand},
      {kPantothenicAcid, kAboveBand, AboveTheGroupBand},
      {kBiotin, kAboveBand, AboveTheGroupBand},
      {kB12,
       "weniger Vitamin B12 als ein Zehntel des Medians der tierischen Lebensmittel seiner "
       "BLS-Gruppe, je Gramm Trockenmasse",
       B12BelowItsAnimalGroup},
      {kB1, kBZero, BVitaminZeroWithProtein},
      {kB2, kBZero, BVitaminZeroWithProtein},
      {kB6, kBZero, BVitaminZeroWithProtein},
      {kNiacin, kBZero, BVitaminZeroWithProtein},
      {kFolate, kBZero, BVitaminZeroWithProtein},
      {kPantothenicAcid, kBZero, BVitaminZeroWithProtein},
      {kBiotin, kBZero, BVitaminZeroWithProtein},
      {kVitaminD, "kein Vitamin D in einem Lebensmittel mit tierischem Fett oder in Fisch",
       VitaminDZeroWithAnimalFat},
      {kB12, "kein Vitamin B12 in einem Lebensmittel mit tierischem Eiweiß",
       B12ZeroWithAnimalProtein},
      {kVitaminA, "Vitamin A einer Milch oder eines Milchprodukts weit über dem ihres Fetts",
       DairyVitaminAAboveItsFat},
      {kIodine, "weniger als 5 µg Jod in Kuhmilch, Joghurt oder Kefir", CowsMilkWithoutIodine},
      {kSodium, "mehr als 100 mg Natrium in ungesalzenen Nüssen, Samen, Getreide oder Nudeln",
       SodiumInAnUnsaltedStaple},
  };
  return rules;
}

std::string PlausibilityGroup(std::string_view code) {
  if (code.empty()) return {};
  if (code[0] == 'E') return code.size() > 1 && code[1] == '1' ? "E1" : "E4";
  if (code[0] == 'K') return code.size() > 1 && code[1] == '7' ? "K7" : "K1";
  return std::string(1, code[0]);
}

double DryMatter(const BlsFood& food) {
  return std::max(100.0 - food.water.value_or(0.0), 1.0);
}

namespace {

// The middle value, or the mean of the two middle ones; 0 for none.
double Median(std::vector<double>& values) {
  if (values.empty()) return 0.0;
  const std::size_t half = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half),
                   values.end());
  const double upper = values[half];
  if (values.size() % 2 == 1) return upper;
  const double lower =
      *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half));
  return (lower + upper) / 2.0;
}

}  // namespace

GroupMedians MediansOf(std::span<const BlsFood> foods) {
  std::map<std::string, std::array<std::vector<double>, data::kSlotCount + 1>> perSlot;
  std::map<std::string, std::vector<double>> b12;
  for (const BlsFood& food : foods) {
    const std::string group = PlausibilityGroup(food.code);
    auto& slots = perSlot[group];
    for (int s = 1; s <= data::kSlotCount; ++s)
      if (const auto& v = food.slots[static_cast<std::size_t>(s)])
        slots[static_cast<std::size_t>(s)].push_back(*v / DryMatter(food));
    if (OfAnimalOrigin(food) && food.slots[kB12])
      b12[group].push_back(*food.slots[kB12] / DryMatter(food));
    else
      b12.try_emplace(group);
  }
  GroupMedians medians;
  for (auto& [group, slots] : perSlot) {
    auto& out = medians.perDryGram[group];
    for (std::size_t s = 0; s < slots.size(); ++s) out[s] = Median(slots[s]);
  }
  for (auto& [group, values] : b12) medians.b12OfAnimalFoods[group] = Median(values);
  return medians;
}

std::vector<Doubt> DoubtfulValues(const BlsFood& food, const GroupMedians& medians) {
  std::vector<Doubt> doubts;
  for (const auto& rule : PlausibilityRules()) {
    const bool seen = std::any_of(doubts.begin(), doubts.end(),
                                  [&](const Doubt& d) { return d.slot == rule.slot; });
    if (!seen && food.slots[static_cast<std::size_t>(rule.slot)] &&
        rule.implausible(food, rule.slot, medians))
      doubts.push_back({rule.slot, rule.reason});
  }
  return doubts;
}

}  // namespace nutrotab

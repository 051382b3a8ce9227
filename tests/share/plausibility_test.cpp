// The plausibility rules of the table tool, as a table of foods they must refuse or accept,
// and their effect on the build of the shipped foods.
#include "nutrotab/plausibility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "nutrotab/shipped_files.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
const fs::path kShare = NUTROBIX_SHARE_DIR;

struct Amount {
  int slot;
  double value;
};

struct RuleCase {
  const char* what;
  const char* code;
  const char* name;
  std::vector<Amount> amounts;
  double alcohol;
  std::optional<double> cholesterol;
  int doubtedSlot;  // 0: nothing doubted
};

nutrotab::BlsFood Food(const RuleCase& c) {
  nutrotab::BlsFood food;
  food.code = c.code;
  food.name = c.name;
  food.slots[1] = 100.0;
  for (const Amount& a : c.amounts) food.slots[static_cast<std::size_t>(a.slot)] = a.value;
  food.alcohol = c.alcohol;
  food.cholesterol = c.cholesterol;
  return food;
}

constexpr int kEnergy = 2, kCarbohydrate = 5, kIron = 12, kB12 = 22, kBiotin = 30;
constexpr double kJ = 4.184;  // per kcal

// Foods judged by the rules on what a food of its kind can hold (no group medians).
std::vector<RuleCase> ContentCases() {
  return {
      {"cocoa with B12", "S711000", "Kakaopulver schwach entölt", {{kB12, 1.2}}, 0, {}, kB12},
      {"dark chocolate with B12",
       "S560000",
       "Zartbitter-/Halbbitterschokolade",
       {{kB12, 0.52}},
       0,
       3.3,
       kB12},
      {"rye bread with B12", "B122000", "Roggenvollkornschrotbrot", {{kB12, 0.038}}, 0, 0.0, kB12},
      {"fortified oat drink",
       "C660200",
       "Haferdrink ungesüßt, angereichert mit Vitaminen",
       {{kB12, 0.85}},
       0,
       0.0,
       0},
      {"oat drink without B12", "C660000", "Haferdrink ungesüßt", {{kB12, 0.0}}, 0, 0.0, 0},
      {"fermented cabbage", "G345100", "Sauerkraut abgetropft, roh", {{kB12, 0.26}}, 0, 0.0, 0},
      {"dumplings made with egg",
       "K241232",
       "Kartoffelkloß halb und halb",
       {{kB12, 0.2}},
       0,
       32.0,
       0},
      {"bread named with its cheese",
       "B723500",
       "Laugengebäck mit Käse",
       {{kB12, 0.017}},
       0,
       0.98,
       0},
      {"milk chocolate", "S539900", "Vollmilchschokolade", {{kB12, 0.79}}, 0, 12.0, 0},
      {"a porridge is not named with egg",
       "C000000",
       "Hirsebrei, ungesüßt",
       {{kB12, 0.3}},
       0,
       0.0,
       kB12},
      {"noodles named with egg", "C000000", "Suppe mit Ei, Nudeln", {{kB12, 0.3}}, 0, 0.0, 0},
      {"pork liver with the biotin of muscle",
       "V533100",
       "Schwein Leber, roh",
       {{kBiotin, 4.3}},
       0,
       300.0,
       kBiotin},
      {"beef liver", "V531100", "Rind Leber, roh", {{kBiotin, 100}}, 0, 260.0, 0},
      {"liver sausage is no liver", "W310000", "Leberwurst fein", {{kBiotin, 4}}, 0, 80.0, 0},
      {"cocoa with the iron of blood", "S711000", "Kakaopulver", {{kIron, 46.8}}, 0, {}, kIron},
      {"dark chocolate iron", "S560000", "Zartbitterschokolade", {{kIron, 10.1}}, 0, 3.3, 0},
      {"spleen iron", "V561100", "Rind Milz, roh", {{kIron, 44.6}}, 0, 250.0, 0},
      {"partly fermented must like a dry wine",
       "P289000",
       "Federweißer (Traubenmost teilweise vergoren)",
       {{kEnergy, 73 * kJ}, {kCarbohydrate, 1.288}},
       9.45,
       0.0,
       kCarbohydrate},
      {"partly fermented must with its sugar",
       "P289000",
       "Federweißer (Traubenmost teilweise vergoren)",
       {{kEnergy, 60 * kJ}, {kCarbohydrate, 9}},
       4.0,
       0.0,
       0},
      {"dry wine",
       "P210000",
       "Weißwein trocken",
       {{kEnergy, 64 * kJ}, {kCarbohydrate, 0.33}},
       8.68,
       {},
       0},
      {"beer whose energy fits",
       "P163000",
       "Pilsner Bier",
       {{kEnergy, 38 * kJ}, {3, 0.42}, {kCarbohydrate, 2.2}},
       3.88,
       {},
       0},
      {"wine with the energy of a liqueur",
       "P210000",
       "Weißwein trocken",
       {{kEnergy, 300 * kJ}, {kCarbohydrate, 0.33}},
       8.68,
       {},
       kEnergy},
      {"cola without its sugar's energy",
       "N330000",
       "Cola-Getränk",
       {{kEnergy, 2 * kJ}, {kCarbohydrate, 10.6}},
       0,
       {},
       kEnergy},
  };
}

TEST(PlausibilityRules, RefuseWhatTheFoodCannotHoldAndAcceptTheRest) {
  for (const RuleCase& c : ContentCases()) {
    const auto doubts = nutrotab::DoubtfulValues(Food(c), {});
    if (c.doubtedSlot == 0) {
      EXPECT_TRUE(doubts.empty()) << c.what << ": " << doubts.front().reason;
    } else {
      ASSERT_EQ(doubts.size(), 1u) << c.what;
      EXPECT_EQ(doubts[0].slot, c.doubtedSlot) << c.what;
      EXPECT_FALSE(doubts[0].reason.empty()) << c.what;
    }
  }
}

TEST(PlausibilityRules, ADoubtedValueIsLeftOutOfTheRecordAndReported) {
  const auto food =
      Food({"", "S711000", "Kakaopulver", {{kB12, 1.2}, {kIron, 46.8}, {9, 154}}, 0, {}, 0});
  std::vector<int> implausible;
  const data::ValueRecord record = nutrotab::BlsValueRecord(food, {}, {}, &implausible);
  EXPECT_EQ(implausible, (std::vector<int>{kIron, kB12}));
  EXPECT_EQ(data::SlotWord(record, kB12) & 0x8000, 0);
  EXPECT_EQ(data::SlotWord(record, kIron) & 0x8000, 0);
  EXPECT_NE(data::SlotWord(record, 9) & 0x8000, 0) << "calcium is believable";
}

// --- Rules against the medians of the food's group, and zeros a food cannot have -------

constexpr int kProtein = 3, kFat = 4, kSodium = 7, kPotassium = 8, kMagnesium = 11, kIodine = 13,
              kZinc = 17, kVitaminA = 18, kB1 = 19, kB2 = 20, kB6 = 21, kVitaminD = 24,
              kNiacin = 27, kFolate = 28, kPantothenicAcid = 29;
constexpr int kBandSlots[] = {kPotassium, kMagnesium,       kIron,  kZinc, kB1, kB2, kB6, kNiacin,
                              kFolate,    kPantothenicAcid, kBiotin};
constexpr int kBSlots[] = {kB1, kB2, kB6, kNiacin, kFolate, kPantothenicAcid, kBiotin};

// Parts of the reasons that tell the rules of one slot apart.
constexpr std::string_view kBelow = "weniger als ein Zehntel des Medians seiner";
constexpr std::string_view kAbove = "mehr als das Zehnfache";
constexpr std::string_view kB12Below = "tierischen Lebensmittel";
constexpr std::string_view kBZero = "kein B-Vitamin";

// Groups whose every median is 1 per gram of dry matter, and 0.1 ug of B12 in their animal
// foods: with 90 g of water (10 g dry matter) a vegetable's band is 1 to 100 per 100 g.
nutrotab::GroupMedians Medians() {
  nutrotab::GroupMedians m;
  for (const char* group : {"G", "T", "M", "V", "U"}) {
    m.perDryGram[group].fill(1.0);
    m.b12OfAnimalFoods[group] = 0.1;
  }
  return m;
}

nutrotab::BlsFood Made(const char* code, const char* name, std::vector<Amount> amounts,
                       std::optional<double> water = {}, std::optional<double> cholesterol = {}) {
  nutrotab::BlsFood food = Food({"", code, name, std::move(amounts), 0, cholesterol, 0});
  food.water = water;
  return food;
}

// One food judged by one rule (its slot and a part of its reason): caught or let pass.
struct Judged {
  std::string what;
  int slot;
  std::string_view rule;
  nutrotab::BlsFood food;
  bool caught;
};

std::vector<Judged> JudgedCases() {
  std::vector<Judged> cases;
  for (int slot : kBandSlots) {
    const std::string n = " (slot " + std::to_string(slot) + ")";
    cases.push_back({"a vegetable with a twentieth of its group" + n, slot, kBelow,
                     Made("G000000", "Gemüse roh", {{slot, 0.5}, {kProtein, 2}}, 90.0), true});
    cases.push_back({"a vegetable with a fifth of its group" + n, slot, kBelow,
                     Made("G000000", "Gemüse roh", {{slot, 2}, {kProtein, 2}}, 90.0), false});
    cases.push_back({"a syrup (no cells) with a twentieth" + n, slot, kBelow,
                     Made("G000000", "Gemüsesirup", {{slot, 0.5}, {kProtein, 0.1}}, 90.0), false});
    cases.push_back({"a dish outside the band groups" + n, slot, kBelow,
                     Made("X000000", "Eintopf", {{slot, 0.5}, {kProtein, 2}}, 90.0), false});
    cases.push_back({"a vegetable with 15 times its group" + n, slot, kAbove,
                     Made("G000000", "Gemüse roh", {{slot, 150}}, 90.0), true});
    cases.push_back({"dried, so within its group" + n, slot, kAbove,
                     Made("G000000", "Gemüse getrocknet", {{slot, 150}}, 10.0), false});
    cases.push_back({"a fortified juice" + n, slot, kAbove,
                     Made("G000000", "Gemüsesaft, angereichert", {{slot, 150}}, 90.0), false});
    cases.push_back({"liver stores it" + n, slot, kAbove,
                     Made("V000000", "Kalb Leber, roh", {{slot, 150}}, 90.0, 300.0), false});
  }
  for (int slot : kBSlots) {
    const std::string n = " (slot " + std::to_string(slot) + ")";
    cases.push_back({"mustard with protein and none" + n, slot, kBZero,
                     Made("R132000", "Senf mittelscharf", {{slot, 0}, {kProtein, 5}}), true});
    cases.push_back({"a drink without protein and none" + n, slot, kBZero,
                     Made("N000000", "Limonade", {{slot, 0}, {kProtein, 0}}), false});
    cases.push_back({"mustard with a little" + n, slot, kBZero,
                     Made("R132000", "Senf mittelscharf", {{slot, 0.01}, {kProtein, 5}}), false});
  }
  const std::vector<Judged> single = {
      {"herring in oil with a tenth of the B12 of fish", kB12, kB12Below,
       Made("T105702", "Sardine in Öl, Konserve", {{kB12, 0.2}}, 70.0, 60.0), true},
      {"herring with the B12 of fish", kB12, kB12Below,
       Made("T102100", "Hering roh", {{kB12, 10}}, 70.0, 60.0), false},
      {"an animal dish outside the band groups", kB12, kB12Below,
       Made("X000000", "Eintopf mit Rindfleisch", {{kB12, 0.01}}, 80.0, 20.0), false},
      {"pork without vitamin D", kVitaminD, "Vitamin D",
       Made("U611100", "Schwein Filet/Lende, roh", {{kVitaminD, 0}, {kFat, 2}}, 75.0, 60.0), true},
      {"lean cod without vitamin D", kVitaminD, "Vitamin D",
       Made("T204100", "Dorsch/Kabeljau, roh", {{kVitaminD, 0}, {kFat, 0.5}}, 80.0, 40.0), true},
      {"mussels: cholesterol without fat", kVitaminD, "Vitamin D",
       Made("T790000", "Miesmuschel roh", {{kVitaminD, 0}, {kFat, 2}}, 80.0, 40.0), false},
      {"lean meat", kVitaminD, "Vitamin D",
       Made("U000000", "Schwein Schnitzel, roh", {{kVitaminD, 0}, {kFat, 0.5}}, 75.0, 60.0), false},
      {"a pastry with a trace of egg", kVitaminD, "Vitamin D",
       Made("D000000", "Mürbeteig", {{kVitaminD, 0}, {kFat, 20}}, 10.0, 5.0), false},
      {"pesto with cheese and no B12", kB12, "kein Vitamin B12",
       Made("X372012", "Pesto verde", {{kB12, 0}, {kProtein, 5}}, 40.0, 10.0), true},
      {"butter: no protein to bring B12", kB12, "kein Vitamin B12",
       Made("Q610000", "Butter", {{kB12, 0}, {kProtein, 0.7}}, 15.0, 240.0), false},
      {"a plant dish with no B12", kB12, "kein Vitamin B12",
       Made("X000000", "Linseneintopf", {{kB12, 0}, {kProtein, 5}}, 80.0, 0.0), false},
      {"skimmed milk with the vitamin A of cream", kVitaminA, "Vitamin A",
       Made("M111100", "Milch entrahmt, frisch", {{kVitaminA, 415}, {kFat, 0.1}}, 91.0), true},
      {"whole milk", kVitaminA, "Vitamin A",
       Made("M111300", "Vollmilch frisch", {{kVitaminA, 31}, {kFat, 3.5}}, 87.0), false},
      {"fortified skimmed milk", kVitaminA, "Vitamin A",
       Made("M111100", "Milch entrahmt, angereichert mit Vitamin A", {{kVitaminA, 415}}, 91.0),
       false},
      {"low-fat milk with little iodine", kIodine, "Jod",
       Made("M111200", "Milch fettarm, frisch", {{kIodine, 2.8}, {kFat, 1.5}}, 89.0), true},
      {"yoghurt with the iodine of milk", kIodine, "Jod",
       Made("M141300", "Joghurt 3,5 % Fett", {{kIodine, 12}, {kFat, 3.5}}, 87.0), false},
      {"goat's milk", kIodine, "Jod",
       Made("M180000", "Ziegenmilch", {{kIodine, 2}, {kFat, 3.8}}, 87.0), false},
      {"a cream yoghurt, mostly cream", kIodine, "Jod",
       Made("M147000", "Sahnejoghurt 15 % Fett", {{kIodine, 2}, {kFat, 15}}, 70.0), false},
      {"pistachios with sodium", kSodium, "Natrium",
       Made("H250100", "Pistazie", {{kSodium, 291}}, 4.0), true},
      {"raw egg pasta with sodium", kSodium, "Natrium",
       Made("E432000", "Eierteigwaren roh", {{kSodium, 500}}, 11.0), true},
      {"salted pistachios", kSodium, "Natrium",
       Made("H250800", "Pistazie geröstet, gesalzen", {{kSodium, 500}}, 2.0), false},
      {"cooked egg pasta", kSodium, "Natrium",
       Made("E432032", "Eierteigwaren gekocht", {{kSodium, 200}}, 60.0), false},
      {"olives in brine", kSodium, "Natrium",
       Made("H510802", "Oliven grün", {{kSodium, 1500}}, 75.0), false},
      // The first rules, each with a neighbour it lets pass.
      {"a soy drink fortified with B12", kB12, "pflanzlichen",
       Made("H730000", "Sojadrink, angereichert mit Calcium und Vitaminen", {{kB12, 0.38}}), false},
      {"calf liver", kBiotin, "Leber",
       Made("V541100", "Kalb Leber, roh", {{kBiotin, 40}}, 70.0, 360.0), false},
      {"milk chocolate with its iron", kIron, "Eisen",
       Made("S539900", "Vollmilchschokolade", {{kIron, 2.3}}, 1.0, 12.0), false},
      {"cider is no must", kCarbohydrate, "Most",
       Made("P270000", "Apfelwein", {{kCarbohydrate, 2.6}}, 90.0), false},
      {"juice whose energy fits its sugar", kEnergy, "Energie",
       Made("N121000", "Orangensaft", {{kEnergy, 45 * kJ}, {kCarbohydrate, 9}}, 88.0), false},
  };
  cases.insert(cases.end(), single.begin(), single.end());
  return cases;
}

TEST(PlausibilityRules, EachRuleCatchesWhatItIsForAndLetsItsNeighboursPass) {
  const auto medians = Medians();
  for (const Judged& c : JudgedCases()) {
    SCOPED_TRACE(c.what);
    const auto doubts = nutrotab::DoubtfulValues(c.food, medians);
    const auto onSlot = std::find_if(doubts.begin(), doubts.end(),
                                     [&](const nutrotab::Doubt& d) { return d.slot == c.slot; });
    if (c.caught) {
      ASSERT_NE(onSlot, doubts.end());
      EXPECT_NE(onSlot->reason.find(c.rule), std::string_view::npos) << onSlot->reason;
    } else {
      EXPECT_EQ(onSlot, doubts.end()) << onSlot->reason;
    }
  }
}

// Every row of the rule table has a case of the two tables above that it catches and one
// it lets pass, and no two rows of one slot share their reason.
TEST(PlausibilityRules, EveryRuleHasACaseItCatchesAndOneItLetsPass) {
  const auto cases = JudgedCases();
  const auto& rules = nutrotab::PlausibilityRules();
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const auto& rule = rules[i];
    SCOPED_TRACE(std::to_string(rule.slot) + " " + std::string(rule.reason));
    const auto about = [&](const Judged& c) {
      return c.slot == rule.slot && rule.reason.find(c.rule) != std::string_view::npos;
    };
    bool caught = false, passed = false;
    for (const auto& c : cases) {
      if (!about(c)) continue;
      (c.caught ? caught : passed) = true;
    }
    for (const RuleCase& c : ContentCases())
      for (const auto& d : nutrotab::DoubtfulValues(Food(c), {}))
        caught = caught || (d.slot == rule.slot && d.reason == rule.reason);
    EXPECT_TRUE(caught);
    EXPECT_TRUE(passed);
    for (std::size_t j = i + 1; j < rules.size(); ++j)
      EXPECT_FALSE(rules[j].slot == rule.slot && rules[j].reason == rule.reason);
  }
}

TEST(PlausibilityRules, MediansArePerGramOfDryMatterInTheFoodsGroup) {
  const std::vector<nutrotab::BlsFood> foods = {
      Made("G100000", "a", {{kPotassium, 300}}, 90.0),             // 30 per g
      Made("G200000", "b", {{kPotassium, 100}}, 50.0),             // 2 per g
      Made("G300000", "c", {{kPotassium, 500}}),                   // no water: 5 per g
      Made("G400000", "d", {}),                                    // gives no value
      Made("E111100", "Hühnerei", {{kPotassium, 100}}, 75.0),      // eggs: 4 per g
      Made("E432000", "Eierteigwaren", {{kPotassium, 200}}, 0.0),  // pasta: 2 per g
      Made("E100000", "Wachtelei", {{kPotassium, 200}}, 100.0),    // at least 1 g dry: 200
      Made("K110100", "Kartoffel", {{kPotassium, 400}}, 80.0),     // potatoes: 20 per g
      Made("K710000", "Champignon", {{kPotassium, 400}}, 90.0),    // mushrooms: 40 per g
      Made("U100000", "Rind", {{kB12, 2}}, 75.0, 60.0),            // animal: 0.08 per g
      Made("U200000", "Rind", {{kB12, 4}}, 75.0, 60.0),            // animal: 0.16 per g
      Made("U300000", "Ersatz", {{kB12, 10}}, 75.0, 2.0),          // not animal
  };
  const auto m = nutrotab::MediansOf(foods);
  EXPECT_DOUBLE_EQ(m.perDryGram.at("G")[kPotassium], 5.0);  // of 2, 5, 30
  EXPECT_DOUBLE_EQ(m.perDryGram.at("E1")[kPotassium], (4.0 + 200.0) / 2);
  EXPECT_DOUBLE_EQ(m.perDryGram.at("E4")[kPotassium], 2.0);
  EXPECT_DOUBLE_EQ(m.perDryGram.at("K1")[kPotassium], 20.0);
  EXPECT_DOUBLE_EQ(m.perDryGram.at("K7")[kPotassium], 40.0);
  EXPECT_DOUBLE_EQ(m.perDryGram.at("G")[kIron], 0.0) << "no food gives iron";
  EXPECT_DOUBLE_EQ(m.b12OfAnimalFoods.at("U"), 0.12);
  EXPECT_DOUBLE_EQ(m.perDryGram.at("U")[kB12], 0.16);  // all three
  EXPECT_EQ(nutrotab::PlausibilityGroup("E112100"), "E1");
  EXPECT_EQ(nutrotab::PlausibilityGroup("E711000"), "E4");
  EXPECT_EQ(nutrotab::PlausibilityGroup("K730000"), "K7");
  EXPECT_EQ(nutrotab::PlausibilityGroup("T102100"), "T");
}

// The values the review of the shipped foods found, against the medians of the whole
// extract, and the better rows of the same foods that pass.
TEST(PlausibilityRules, TheExtractsMediansCatchTheValuesTheReviewFound) {
  nutrotab::Extract extract;
  std::string error;
  ASSERT_TRUE(nutrotab::LoadExtract(kShare / "quellen" / "bls4_foods_seda.csv", extract, error))
      << error;
  const struct {
    const char* code;
    const char* column;
    bool doubted;
  } cases[] = {
      {"H250100", "potassium", true},   // pistachios 5.63 mg
      {"H250100", "sodium", true},      // and 291 mg
      {"H250600", "potassium", false},  // the roasted row: about 1000 mg
      {"H250600", "sodium", false},
      {"G680100", "vitamin_b1", true},         // radish 0.458 mg
      {"T305182", "biotin", true},             // plaice 37.7 ug
      {"D7A6200", "vitamin_b1", true},         // doughnut 0.002 mg
      {"G760400", "folate_equivalent", true},  // dried peas 19 ug
      {"M113300", "vitamin_b1", true},         // UHT milk 0
      {"M301700", "niacin_equivalent", true},  // Appenzeller 0.1 mg
      {"T105702", "vitamin_b12", true},        // sardines in oil 0.16 ug
      {"V414172", "vitamin_b12", true},        // chicken 0.06 ug
      {"T102100", "vitamin_b12", false},       // herring 10 ug
      {"X372012", "vitamin_b12", true},        // pesto 0
      {"X850133", "vitamin_b12", true},        // risotto with parmesan 0
      {"M111300", "vitamin_d", true},          // whole milk 0
      {"T204100", "vitamin_d", true},          // cod 0
      {"T102100", "vitamin_d", false},         // herring 16 ug
      {"R132000", "vitamin_b1", true},         // mustard 0
      {"R143000", "folate_equivalent", true},  // soy sauce 0
      {"Y627112", "pantothenic_acid", true},   // sushi 0
      {"M111100", "vitamin_a_re", true},       // skimmed milk 415 ug
      {"M111200", "iodine", true},             // low-fat milk 2.8 ug
      {"M111300", "iodine", false},            // whole milk 14 ug
      {"H320100", "sodium", true},             // pine nuts 178 mg
      {"E432000", "sodium", true},             // egg pasta 500 mg
      {"C133000", "biotin", false},            // oat flakes
      {"C133000", "iron", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.column);
    const nutrotab::BlsFood* food = nutrotab::FindBlsFood(extract, c.code);
    ASSERT_NE(food, nullptr);
    const int slot = nutrotab::SlotOfColumn(c.column).value_or(0);
    ASSERT_NE(slot, 0);
    const auto doubts = nutrotab::DoubtfulValues(*food, extract.medians);
    EXPECT_EQ(std::any_of(doubts.begin(), doubts.end(),
                          [&](const nutrotab::Doubt& d) { return d.slot == slot; }),
              c.doubted);
  }
}

class PlausibilityBuild : public testsupport::InTempDir {};

// The build refuses a doubted value until the selection leaves it out under "Ohne".
TEST_F(PlausibilityBuild, RefusesADoubtedValueThatTheSelectionDoesNotLeaveOut) {
  const fs::path extract = kShare / "quellen" / "bls4_foods_seda.csv";
  testsupport::WriteFile("doubt.csv", "BLS-Code;Name;Ohne\nS711000;KAKAOPULVER;\n");
  const auto refused = nutrotab::BuildBaseFiles("doubt.csv", extract, ".");
  ASSERT_FALSE(refused.ok);
  std::string all;
  for (const auto& l : refused.lines) all += l + "\n";
  EXPECT_NE(all.find("vitamin_b12 ist unglaubwürdig (Vitamin B12 in einem pflanzlichen"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("iron ist unglaubwürdig"), std::string::npos) << all;

  testsupport::WriteFile("ohne.csv", "BLS-Code;Name;Ohne\nS711000;KAKAOPULVER;iron vitamin_b12\n");
  const auto leftOut = nutrotab::BuildBaseFiles("ohne.csv", extract, ".");
  ASSERT_FALSE(leftOut.ok);  // one food instead of 645, and nothing else
  EXPECT_EQ(leftOut.lines.front(), "Die Auswahl hat 1 statt 645 Lebensmittel");
}

// A doubted value that is right is kept under "Behalten", with the reason why it holds; the
// build refuses a keep without a reason, of a value no rule doubts, or of a column it also
// leaves out.
TEST_F(PlausibilityBuild, KeepsADoubtedValueOnlyWithItsReason) {
  const fs::path extract = kShare / "quellen" / "bls4_foods_seda.csv";
  const std::string head = "BLS-Code;Name;Ohne;Behalten\n";
  const struct {
    const char* what;
    std::string rows;
    std::string said;  // the first line
  } cases[] = {
      {"kept with its reason",
       "H520800;OLIVEN SCHWARZ;;\"potassium vitamin_b1 vitamin_b2 niacin_equivalent "
       "folate_equivalent: in Lauge gereift; das wäscht sie aus.\"\n",
       "Die Auswahl hat 1 statt 645 Lebensmittel"},
      {"kept and left out",
       "H520800;OLIVEN SCHWARZ;vitamin_b1 vitamin_b2 niacin_equivalent folate_equivalent;"
       "potassium: in Lauge gereift\n",
       "Die Auswahl hat 1 statt 645 Lebensmittel"},
      {"one doubted value neither kept nor left out",
       "H520800;OLIVEN SCHWARZ;;potassium vitamin_b1 vitamin_b2 niacin_equivalent: Lauge\n",
       "Zeile 2: H520800: folate_equivalent ist unglaubwürdig (weniger als ein Zehntel des "
       "Medians seiner BLS-Gruppe, je Gramm Trockenmasse); in die Spalte Ohne eintragen oder "
       "mit Grund in die Spalte Behalten"},
      {"no reason", "M2S8300;AYRAN;;iodine:\n", "Zeile 2: Behalten braucht „Spalten: Grund“"},
      {"no colon", "M2S8300;AYRAN;;iodine verdünnt\n",
       "Zeile 2: Behalten braucht „Spalten: Grund“"},
      {"a value no rule doubts", "M2S8300;AYRAN;;iodine calcium: verdünnter Joghurt\n",
       "Zeile 2: M2S8300: calcium bezweifelt keine Regel; aus der Spalte Behalten streichen"},
      {"left out and kept", "M2S8300;AYRAN;iodine;iodine: verdünnter Joghurt\n",
       "Zeile 2: M2S8300: iodine steht unter Ohne und unter Behalten"},
      {"an unknown column", "M2S8300;AYRAN;;jod: verdünnter Joghurt\n",
       "Zeile 2: unbekannte Spalte \"jod\" unter Behalten"},
      {"a fifth field", "M2S8300;AYRAN;;iodine: verdünnt;mehr\n",
       "Zeile 2: erwartet BLS-Code;Name;Ohne;Behalten"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::WriteFile("auswahl.csv", head + c.rows);
    const auto o = nutrotab::BuildBaseFiles("auswahl.csv", extract, ".");
    ASSERT_FALSE(o.ok);
    ASSERT_FALSE(o.lines.empty());
    EXPECT_EQ(o.lines.front(), c.said);
    EXPECT_FALSE(fs::exists("PRONAMEN.DAT"));
  }
  // A kept value is in the record; the values left out are not.
  nutrotab::Extract bls;
  std::string error;
  ASSERT_TRUE(nutrotab::LoadExtract(extract, bls, error)) << error;
  const nutrotab::BlsFood* olives = nutrotab::FindBlsFood(bls, "H520800");
  ASSERT_NE(olives, nullptr);
  nutrotab::ValueChoice choice;
  choice.kept = {kPotassium};
  choice.leftOut = {kB1};
  std::vector<int> implausible;
  const auto record = nutrotab::BlsValueRecord(*olives, bls.medians, choice, &implausible);
  EXPECT_NEAR(data::DecodeWord(data::SlotWord(record, kPotassium)), 8.0, 0.01);
  EXPECT_EQ(data::SlotWord(record, kB1) & 0x8000, 0);
  EXPECT_EQ(implausible, (std::vector<int>{kB2, kNiacin, kFolate}));
}

}  // namespace

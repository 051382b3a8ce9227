// rank per portion, the foods eaten by the gram marked or left out, and the German wording
// of the ranking, with the real nutrotab on a small table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "nutrotab/menus.h"
#include "nutrotab/ranking.h"
#include "nutrotab/ranking_words.h"
#include "tests/editor/editor_screen.h"
#include "tests/nutrotab/run_nutrotab.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Nutrotab;
using testsupport::ReadFile;
using testsupport::WriteFile;

constexpr data::ReportLine kSodium = 7, kVitaminC = 23;

// 1 ORANGE (100 g), 2 PAPRIKA (a portion of 50 g), 3 JODSALZ, 4 SAFT (no portion size:
// per gram), 5 BACKPULVER, then foods without vitamin C or sodium; an additional table with
// a smoothie in a bottle of 250 g.
class RankPortions : public testsupport::EditorScreen {
 protected:
  void SetUp() override {
    EditorScreen::SetUp();
    data::CloseBaseValues();
    const double none = std::nan("");
    std::vector<double> orange(30, none), paprika(30, none), salt(30, none), juice(30, none),
        powder(30, none), smoothie(30, none);
    orange[0] = 100, orange[1] = 200, orange[kVitaminC - 1] = 50;
    paprika[0] = 50, paprika[1] = 60, paprika[kVitaminC - 1] = 60;
    salt[0] = 100, salt[1] = 0, salt[kSodium - 1] = 38000, salt[kVitaminC - 1] = 90;
    juice[1] = 1, juice[kVitaminC - 1] = 0.4;
    powder[0] = 100, powder[1] = 400, powder[kSodium - 1] = 11000;
    smoothie[0] = 250, smoothie[1] = 600, smoothie[kVitaminC - 1] = 100;
    std::vector<testsupport::FixtureFood> foods = {{"ORANGE", orange},
                                                   {"PAPRIKA", paprika},
                                                   {"JODSALZ", salt},
                                                   {"SAFT", juice},
                                                   {"BACKPULVER", powder}};
    while (foods.size() < data::kBaseProducts)
      foods.push_back({"FOOD " + std::to_string(foods.size() + 1), {100, 10}});
    WriteFile("PRONAMEN.DAT", testsupport::NamesFileBytes(foods));
    WriteFile("PROWERTE.DAT", testsupport::ValuesFileBytes(foods));
    const std::vector<testsupport::FixtureFood> extra = {{"SMOOTHIE FLASCHE", smoothie}};
    WriteFile("ZUSNAMEN.E#1", testsupport::NamesFileBytes(extra));
    WriteFile("ZUSWERTE.E#1", testsupport::ValuesFileBytes(extra));
    ASSERT_TRUE(
        nutrotab::LoadFoods(std::pair<fs::path, fs::path>{"ZUSNAMEN.E#1", "ZUSWERTE.E#1"}).ok);
  }
  void TearDown() override {
    nutrotab::UnloadFoods();
    EditorScreen::TearDown();
  }
};

TEST_F(RankPortions, PerPortionTakesAFoodsOwnPortionAndElse100Grams) {
  const nutrotab::Ranking r = nutrotab::RankFoods(kVitaminC, nutrotab::RankBasis::kPerPortion);
  const struct {
    const char* name;
    double amount;
    std::optional<double> portion;
  } expected[] = {
      {"SMOOTHIE FLASCHE", 100, 250},                       // 40 mg per 100 g, 100 mg in its bottle
      {"JODSALZ", 90, std::nullopt},  {"PAPRIKA", 60, 50},  // 120 mg per 100 g, 60 mg in its 50 g
      {"ORANGE", 50, std::nullopt},  // its 100 g are the table's reference, no portion
      {"SAFT", 40, std::nullopt},    // no portion size at all
  };
  ASSERT_EQ(r.foods.size(), std::size(expected));
  for (std::size_t i = 0; i < r.foods.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(r.foods[i].name, expected[i].name);
    EXPECT_NEAR(r.foods[i].amount, expected[i].amount, 0.01);
    EXPECT_EQ(r.foods[i].portionGrams, expected[i].portion);
    EXPECT_NEAR(*r.foods[i].coverage, expected[i].amount / 75 * 100, 0.1);
  }
  // Per 100 g the smoothie and the paprika are where their 100 g put them.
  const nutrotab::Ranking per100g = nutrotab::RankFoods(kVitaminC, nutrotab::RankBasis::kPer100g);
  ASSERT_EQ(per100g.foods.size(), 5u);
  EXPECT_EQ(per100g.foods[0].name, "PAPRIKA");
  EXPECT_FALSE(per100g.foods[0].portionGrams);
}

TEST_F(RankPortions, TheCommandMarksFoodsWithoutAPortionAndSaysWhatTheListIgnores) {
  ASSERT_EQ(Nutrotab("rank \"vitamin c\" --per portion --top 3 --table ZUSNAMEN.E#1 ZUSWERTE.E#1"),
            0)
      << ReadFile("tool.err");
  EXPECT_EQ(ReadFile("tool.out"),
            "Die 3 Lebensmittel mit dem meisten Vitamin C je Portion, von 5 Einträgen mit "
            "Angabe:\n"
            "Rang   Nr.  Lebensmittel                                       Portion   Menge     "
            "Deckungsgrad\n"
            "   1.  646  SMOOTHIE FLASCHE                                    250 g   100.00 mg  "
            "      133.33 %\n"
            "   2.    3  JODSALZ                                             100 g*   90.00 mg  "
            "      120.00 %  W\n"
            "   3.    2  PAPRIKA                                              50 g    60.00 mg  "
            "       80.00 %\n"
            "*: ohne eigene Portion in der Tabelle, die Menge gilt für 100 g. Die mitgelieferten "
            "Lebensmittel\n"
            "   haben keine: der BLS gibt keine üblichen Portionen an, seine Werte gelten für "
            "100 g.\n"
            "W: Salz, Gewürz, Kraut, Würzmittel oder Backzutat: davon isst man nur wenige Gramm,\n"
            "   nie 100 g (--ohne-gewuerze lässt sie aus).\n"
            "641 Einträge ohne Angabe für Vitamin C ausgelassen.\n"
            "Hinweis: Die Liste sagt nicht, wie viel man von einem Lebensmittel isst und wie gut\n"
            "der Körper den Nährstoff daraus aufnimmt.\n");
  EXPECT_EQ(ReadFile("tool.err"), "");
}

TEST_F(RankPortions, FoodsEatenByTheGramAreMarkedOrLeftOut) {
  // Sodium: only the salt and the baking powder give it.
  ASSERT_EQ(Nutrotab("rank Natrium"), 0) << ReadFile("tool.err");
  std::string out = ReadFile("tool.out");
  EXPECT_NE(out.find("   1.    3  JODSALZ "), std::string::npos) << out;
  EXPECT_NE(out.find("   2.    5  BACKPULVER "), std::string::npos) << out;
  EXPECT_NE(out.find(" %  W\n   2."), std::string::npos) << out;
  EXPECT_NE(out.find("\nW: Salz, Gewürz"), std::string::npos) << out;
  // Left out, they are counted; with nothing left the list says so.
  ASSERT_EQ(Nutrotab("rank Natrium --ohne-gewuerze"), 0) << ReadFile("tool.err");
  out = ReadFile("tool.out");
  EXPECT_TRUE(out.starts_with("Kein Lebensmittel hat eine Angabe für Natrium je 100 g.\n")) << out;
  EXPECT_NE(out.find("\n643 Einträge ohne Angabe für Natrium ausgelassen.\n"
                     "2 Einträge für Salz, Gewürze, Kräuter, Würzmittel und Backzutaten "
                     "ausgelassen.\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("W: Salz"), std::string::npos) << out;
  // One food: the singular.
  ASSERT_EQ(Nutrotab("rank \"vitamin c\" --ohne-gewuerze --top 1"), 0);
  out = ReadFile("tool.out");
  EXPECT_EQ(out.substr(0, out.find('\n')),
            "Das Lebensmittel mit dem meisten Vitamin C je 100 g, von 3 Einträgen mit Angabe:");
  EXPECT_NE(out.find("\n2 Einträge für Salz"), std::string::npos) << out;
}

TEST(RankingWords, SeasoningsByTheirNamesAndTheNutrientsArticle) {
  const struct {
    const char* name;
    bool byTheGram;
  } names[] = {
      {"JODSALZ", true},
      {"SPEISESALZ", true},
      {"PFEFFER SCHWARZ", true},
      {"SENF S\xE1", true},
      {"BACKPULVER", true},
      {"KAKAOPULVER", true},
      {"APFELESSIG", true},
      {"HEFE FRISCH", true},
      {"MEERRETTICH :KREN", true},
      {"BR\x9AHPULVER :BOUILLON", true},
      {"ERDN\x9ASSE GESALZEN", false},
      {"SALZSTANGEN", false},
      {"HEFEZOPF", false},
      {"PFEFFERMINZTEE", false},
      {"CURRYWURST", false},
      {"PAPRIKA ROT", false},
      {"LAUCH :PORREE", false},
      {"ESSIGGURKEN", false},
  };
  for (const auto& n : names) EXPECT_EQ(nutrotab::EatenByTheGram(n.name), n.byTheGram) << n.name;
  EXPECT_EQ(nutrotab::MostOf(13), "dem meisten Jod");
  EXPECT_EQ(nutrotab::MostOf(28), "der meisten Folsäure");
  EXPECT_EQ(nutrotab::MostOf(6), "den meisten Ballaststoffen");
  EXPECT_EQ(nutrotab::MostOf(1), "den meisten Kilokalorien");
  EXPECT_EQ(nutrotab::Entries(1), "1 Eintrag");
  EXPECT_EQ(nutrotab::Entries(2), "2 Einträge");
  EXPECT_EQ(nutrotab::Entries(1, true), "1 Eintrag");
  EXPECT_EQ(nutrotab::Entries(612, true), "612 Einträgen");
}

}  // namespace

// The table tool's commands on single foods, with the real nutrotab on the fixture tables:
// suche lists the matches of the forgiving search best first, zeige shows one food's
// values, and compute takes a food whose name equals the search text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "nutrotab/food_sheet.h"
#include "nutrotab/menus.h"
#include "tests/editor/editor_screen.h"
#include "tests/nutrotab/run_nutrotab.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Nutrotab;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The fixture's base foods (1 APFEL, 2 BROT, 3 MILCH:KUHMILCH, 4..33 cheeses, 34 "käse
// klein") and an additional table: 646 APFELKUCHEN, 647 APFELSAFT, 648 a name holding ";".
class FoodCommands : public testsupport::EditorScreen {
 protected:
  void SetUp() override {
    EditorScreen::SetUp();
    const std::vector<testsupport::FixtureFood> extra = {{"APFELKUCHEN", {100, 1000}},
                                                         {"APFELSAFT", {200, 400}},
                                                         {"SAFT; TR\x9A"
                                                          "B",
                                                          {100, 1}}};
    WriteFile("ZUSNAMEN.E#1", testsupport::NamesFileBytes(extra));
    WriteFile("ZUSWERTE.E#1", testsupport::ValuesFileBytes(extra));
  }
  void TearDown() override {
    nutrotab::UnloadFoods();
    EditorScreen::TearDown();
  }
};

constexpr const char* kTable = " --table ZUSNAMEN.E#1 ZUSWERTE.E#1";

TEST_F(FoodCommands, SucheListsTheMatchesBestFirst) {
  const struct {
    std::string arguments;
    std::string out;
  } cases[] = {
      // The name that equals the text, then names starting with it.
      {std::string("suche apfel") + kTable, "1;APFEL\n646;APFELKUCHEN\n647;APFELSAFT\n"},
      {"suche apfel", "1;APFEL\n"},
      {"suche \"  Äpfel \"", "1;APFEL\n"},
      // Several words in any order; the alternate after " :" is shown as the program shows it.
      {"suche kuh milch", "3;MILCHoder auch KUHMILCH\n"},
      {"suche \"milch-kuh\"", "3;MILCHoder auch KUHMILCH\n"},
      // A name that holds the separator is quoted.
      {std::string("suche trueb") + kTable, "648;\"SAFT; TRÜB\"\n"},
      // A name stored in lower case is found too, and shown folded as the program shows it.
      {"suche kaese klein", "34;KÄSE KLEIN\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    ASSERT_EQ(Nutrotab(c.arguments), 0) << ReadFile("tool.err");
    EXPECT_EQ(ReadFile("tool.out"), c.out);
    EXPECT_EQ(ReadFile("tool.err"), "");
  }
  // Fourteen mild cheeses, in the table's order.
  ASSERT_EQ(Nutrotab("suche mild"), 0);
  std::string mild;
  for (int n = 1; n <= 14; ++n)
    mild += std::to_string(n + 3) + ";KÄSE SORTE " + std::to_string(n) + " MILD\n";
  EXPECT_EQ(ReadFile("tool.out"), mild);
}

TEST_F(FoodCommands, ZeigeShowsEveryValuePer100GramsWithItsUnit) {
  ASSERT_EQ(Nutrotab("zeige 1"), 0) << ReadFile("tool.err");
  const std::string apple = ReadFile("tool.out");
  std::string expected =
      "Nr. 1: APFEL\n"
      "Werte je 100 g:\n"
      "  Kilokalorien            219,89 kcal\n"
      "  Kilojoule                  920 kJ\n"
      "  Eiweiß                       5 g\n"
      "  Fett                        10 g\n";
  EXPECT_EQ(apple.substr(0, expected.size()), expected) << apple;
  EXPECT_NE(apple.find("\n  Vitamin C                   75 mg\n"), std::string::npos) << apple;
  EXPECT_NE(apple.find("\n  Biotin              keine Angabe\n"), std::string::npos) << apple;
  EXPECT_NE(apple.find("\n  Folsäure            keine Angabe\n"), std::string::npos) << apple;
  EXPECT_TRUE(apple.ends_with("\nPortionsgröße in der Tabelle: 100 g\n")) << apple;
  std::size_t lines = 0;
  for (char c : apple) lines += c == '\n';
  EXPECT_EQ(lines, 33u);  // name, heading, 30 lines, portion
  // The same food by its name: the one whose name equals the text.
  ASSERT_EQ(Nutrotab(std::string("zeige apfel") + kTable), 0) << ReadFile("tool.err");
  EXPECT_EQ(ReadFile("tool.out"), apple);
  // Values per 100 g of a food stored per portion of 200 g, and of one without a portion.
  ASSERT_EQ(Nutrotab(std::string("zeige apfelsaft") + kTable), 0) << ReadFile("tool.err");
  EXPECT_NE(ReadFile("tool.out").find("\n  Kilojoule                  200 kJ\n"), std::string::npos)
      << ReadFile("tool.out");
  EXPECT_TRUE(ReadFile("tool.out").ends_with("\nPortionsgröße in der Tabelle: 200 g\n"));
  ASSERT_EQ(Nutrotab("zeige kuhmilch"), 0) << ReadFile("tool.err");
  EXPECT_TRUE(ReadFile("tool.out").ends_with("\nPortionsgröße in der Tabelle: keine Angabe\n"))
      << ReadFile("tool.out");
}

TEST_F(FoodCommands, EveryRefusalSaysWhyAndEndsWithItsCode) {
  const struct {
    std::string arguments;
    int code;
    std::string err;  // its first line
  } cases[] = {
      {"suche gibtsnicht", 1, "Kein Lebensmittel passt auf „gibtsnicht“."},
      {"suche \"% /\"", 1, "Kein Lebensmittel passt auf „% /“."},
      {"suche", 2, "nutrotab: suche braucht einen Suchtext"},
      {"suche apfel --table ZUSNAMEN.E#1", 2, "nutrotab: Option --table braucht zwei Werte"},
      {"suche apfel --farbe rot", 2, "nutrotab: unbekannte Option \"--farbe\""},
      {"suche apfel --table FEHLT.DAT FEHLT2.DAT", 1,
       "Datei FEHLT.DAT existiert nicht, oder ist defekt!"},
      {"zeige", 2, "nutrotab: zeige braucht eine Nummer oder einen Suchtext"},
      {"zeige 646", 1, "Es gibt kein Lebensmittel Nummer 646 (1 bis 645)."},
      {"zeige 0", 1, "Es gibt kein Lebensmittel Nummer 0 (1 bis 645)."},
      {"zeige gibtsnicht", 1, "Kein Lebensmittel passt auf „gibtsnicht“."},
      {"zeige mild", 1, "„mild“ passt auf 14 Lebensmittel; bitte die Nummer angeben:"},
      {"zeige apfelx", 1, "Kein Lebensmittel passt auf „apfelx“."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(Nutrotab(c.arguments), c.code);
    const std::string err = ReadFile("tool.err");
    EXPECT_EQ(err.substr(0, err.find('\n')), c.err);
    EXPECT_EQ(ReadFile("tool.out"), "");
  }
  // The ambiguous text lists every match with its number; a name one letter off is offered.
  Nutrotab("zeige mild");
  EXPECT_NE(ReadFile("tool.err").find("\n   17. KÄSE SORTE 14 MILD\n"), std::string::npos);
  Nutrotab("zeige apfelx");
  EXPECT_EQ(ReadFile("tool.err"),
            "Kein Lebensmittel passt auf „apfelx“.\nÄhnlich geschrieben:\n    1. APFEL\n");
}

// compute takes a food whose name, or one of its " :" names, equals the search text, even
// when other names contain it; texts that fit several foods equally are still refused.
TEST_F(FoodCommands, ComputeTakesTheFoodWhoseNameEqualsTheText) {
  ASSERT_TRUE(
      nutrotab::LoadFoods(std::pair<fs::path, fs::path>{"ZUSNAMEN.E#1", "ZUSWERTE.E#1"}).ok);
  const struct {
    const char* list;
    data::ProductNumber product;
  } taken[] = {
      {"apfel;10\n", 1},                              // APFELKUCHEN and APFELSAFT hold it
      {"Äpfel;10\n", 1},                              // a plural
      {"apfelsaft;10\n", 647}, {"kuhmilch;10\n", 3},  // the alternate of MILCH:KUHMILCH
      {"milch;10\n", 3},       {" brot ;10\n", 2},
  };
  for (const auto& c : taken) {
    std::vector<editor::Ingredient> ingredients;
    const nutrotab::Outcome o = nutrotab::ReadMenuList(c.list, ingredients);
    ASSERT_TRUE(o.ok) << c.list << (o.lines.empty() ? "" : o.lines.front());
    ASSERT_EQ(ingredients.size(), 1u);
    EXPECT_EQ(ingredients[0].Product, c.product) << c.list;
  }
  std::vector<editor::Ingredient> ingredients;
  const nutrotab::Outcome o = nutrotab::ReadMenuList("pfel;10\n", ingredients);
  EXPECT_EQ(o.lines, (std::vector<std::string>{
                         "Zeile 1: „pfel“ passt auf 3 Lebensmittel; bitte die Nummer angeben:",
                         "    1. APFEL", "  646. APFELKUCHEN", "  647. APFELSAFT"}));
  // A name one letter off is offered, never taken: the text may mean a food not in the table.
  const nutrotab::Outcome off = nutrotab::ReadMenuList("apfelsaftx;10\n", ingredients);
  EXPECT_EQ(off.lines, (std::vector<std::string>{"Zeile 1: kein Lebensmittel enthält „apfelsaftx“",
                                                 "  ähnlich geschrieben:", "  647. APFELSAFT"}));
  nutrotab::UnloadFoods();
  // The command says the same.
  WriteFile("liste.txt", "apfel;100\napfelsaft;50\n");
  ASSERT_EQ(Nutrotab(std::string("compute liste.txt -n Probe --format men") + kTable), 0)
      << ReadFile("tool.err");
  EXPECT_NE(ReadFile("tool.out").find("  100 g  APFEL\r\n   50 g  APFELSAFT\r\n"),
            std::string::npos);
}

}  // namespace

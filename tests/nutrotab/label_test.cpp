// The real nutrotab's etikett and herkunft on the shipped foods and BLS extract (found in the
// build tree's share/nutrobix/quellen, as the installed tool finds the installed one): a
// recipe against values worked out by hand from the extract rows, the order of the
// ingredients, what counts as 0, the sources of a menu against compute's totals and the
// selection, and every refusal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/food_names.h"
#include "nutrotab/csv.h"
#include "nutrotab/shipped_files.h"
#include "nutrotab/table_pairs.h"
#include "tests/nutrotab/csv_output.h"
#include "tests/nutrotab/run_nutrotab.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

const fs::path kShare = fs::path(NUTROBIX_SOURCE_DIR) / "share";

using nutrotabtest::Fields;
using nutrotabtest::Lines;
using testsupport::Nutrotab;

// The BLS code of base food n: the n-th food row of the selection, read here on its own.
std::string SelectionCode(int n) {
  int row = 0;
  bool header = true;
  for (const std::string& line : Lines(ReadFile(kShare / "quellen" / "auswahl.csv"))) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    if (++row == n) return line.substr(0, line.find(';'));
  }
  return {};
}

class LabelCommands : public testsupport::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    for (const char* f : {"PRONAMEN.DAT", "PROWERTE.DAT"}) fs::copy_file(kShare / f, f);
  }
};

// The extract rows of the recipe below, per 100 g, as bls4_foods_seda.csv holds them (an
// empty cell is "not given").
struct ExtractRow {
  const char* code;
  std::optional<double> protein, fat, saturatedFat, carbohydrate, sugar, fibre, alcohol, sodiumMg;
};
const ExtractRow kRecipeRows[] = {
    // Hafer Flocken (base food HAFERFLOCKEN)
    {"C133000", 13.22, 6.65, 1.34, 53.3, 0.74, 10.983, 0.0, 1.98},
    // Vollmilch frisch, 3,5 % Fett, pasteurisiert (VOLLMILCH 3,5 %); alcohol not given
    {"M111300", 3.55, 3.49, 2.209, 4.03, 4.03, 0.0, std::nullopt, 34.9},
    // Milchpulver mit hohem Fettgehalt (Sahnepulver, Rahmpulver)
    {"M881000", 21.6, 42.0, 21.9, 28.3, 28.3, 0.0, 0.0, 270.0},
    // Backpulver; saturated fat not given
    {"R421100", 0.09, 0.124, std::nullopt, 21.6, 0.0, 0.0, 0.0, 11800.0},
};

TEST_F(LabelCommands, TheRowsOfTheRecipeAreThoseOfTheShippedExtract) {
  nutrotab::Extract extract;
  std::string error;
  ASSERT_TRUE(nutrotab::LoadExtract(kShare / "quellen" / "bls4_foods_seda.csv", extract, error))
      << error;
  for (const ExtractRow& r : kRecipeRows) {
    SCOPED_TRACE(r.code);
    const nutrotab::BlsFood* f = nutrotab::FindBlsFood(extract, r.code);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->slots[3], r.protein);
    EXPECT_EQ(f->slots[4], r.fat);
    EXPECT_EQ(f->saturatedFat, r.saturatedFat);
    EXPECT_EQ(f->slots[5], r.carbohydrate);
    EXPECT_EQ(f->sugar, r.sugar);
    EXPECT_EQ(f->slots[6], r.fibre);
    EXPECT_EQ(f->alcohol, r.alcohol);
    EXPECT_EQ(f->slots[7], r.sodiumMg);
  }
  // The two base foods are these rows by the selection.
  EXPECT_EQ(SelectionCode(26), "C133000");
  EXPECT_EQ(SelectionCode(315), "M111300");
}

// 200 g Haferflocken, 300 g Vollmilch (base foods, one by number), 50 g M881000 and 10 g
// R421100 (BLS codes, one in lower case): 560 g. The sums over the rows above:
//   fat 13,3 + 10,47 + 21 + 0,0124 = 44,7824 g     saturates 2,68 + 6,627 + 10,95 + 0 = 20,257 g
//   carbohydrate 106,6 + 12,09 + 14,15 + 2,16 = 135 g   sugar 1,48 + 12,09 + 14,15 + 0 = 27,72 g
//   protein 26,44 + 10,65 + 10,8 + 0,009 = 47,899 g   fibre 21,966 g   alcohol 0 g
//   sodium 3,96 + 104,7 + 135 + 1180 = 1423,66 mg, salt x 2,5 = 3,55915 g
// Per 100 g of 560 g: fat 7,99686, saturates 3,61732, carbohydrate 24,10714, sugar 4,95,
// protein 8,55339, fibre 3,9225, salt 0,635563; energy 17 x (8,55339 + 24,10714) +
// 37 x 7,99686 + 8 x 3,9225 = 882,49 kJ and 4 x 32,66053 + 9 x 7,99686 + 2 x 3,9225 =
// 210,46 kcal. Shares of 8400 kJ, 70, 20, 260, 90, 50 and 6 g: 10,5; 11,4; 18,1; 9,3; 5,5;
// 17,1; 10,6 %. Sugar at 4,95 g and its share at 5,5 % round half up.
// Baked to 500 g: the sums / 5; a portion of 40 g: per 100 g x 0,4.
TEST_F(LabelCommands, TheRecipeIsItsExtractRowsWorkedOutByHand) {
  WriteFile("brei.txt", "# Haferbrei\nhaferflocken;200\n315;300\nM881000;50\nr421100;10\n");
  const struct Case {
    const char* options;
    const char* csv;
  } cases[] = {
      {"",
       "Nährwert;je 100 g;je Portion;% der Referenzmenge\n"
       "Energie (kJ);882 kJ;;11 %\n"
       "Energie (kcal);210 kcal;;11 %\n"
       "Fett;8,0 g;;11 %\n"
       "davon gesättigte Fettsäuren;3,6 g;;18 %\n"
       "Kohlenhydrate;24 g;;9 %\n"
       "davon Zucker;5,0 g;;6 %\n"
       "Eiweiß;8,6 g;;17 %\n"
       "Salz;0,64 g;;11 %\n"},
      // 44,7824 / 5 = 8,95648 g fat, 988,39 kJ, 235,71 kcal, salt 0,71183 g.
      {"--endgewicht 500",
       "Nährwert;je 100 g;je Portion;% der Referenzmenge\n"
       "Energie (kJ);988 kJ;;12 %\n"
       "Energie (kcal);236 kcal;;12 %\n"
       "Fett;9,0 g;;13 %\n"
       "davon gesättigte Fettsäuren;4,1 g;;20 %\n"
       "Kohlenhydrate;27 g;;10 %\n"
       "davon Zucker;5,5 g;;6 %\n"
       "Eiweiß;9,6 g;;19 %\n"
       "Salz;0,71 g;;12 %\n"},
      // Per portion: 353,0 kJ, 84,18 kcal, fat 3,19874, saturates 1,44693, carbohydrate
      // 9,64286, sugar 1,98, protein 3,42136, salt 0,254225; the shares are the portion's.
      {"--portion 40",
       "Nährwert;je 100 g;je Portion;% der Referenzmenge\n"
       "Energie (kJ);882 kJ;353 kJ;4 %\n"
       "Energie (kcal);210 kcal;84 kcal;4 %\n"
       "Fett;8,0 g;3,2 g;5 %\n"
       "davon gesättigte Fettsäuren;3,6 g;1,4 g;7 %\n"
       "Kohlenhydrate;24 g;9,6 g;4 %\n"
       "davon Zucker;5,0 g;2,0 g;2 %\n"
       "Eiweiß;8,6 g;3,4 g;7 %\n"
       "Salz;0,64 g;0,25 g;4 %\n"},
      // Per portion of the baked product: 395,36 kJ, 94,28 kcal, fat 3,58259, carbohydrate
      // 10,8, salt 0,28473.
      {"--endgewicht 500 --portion 40",
       "Nährwert;je 100 g;je Portion;% der Referenzmenge\n"
       "Energie (kJ);988 kJ;395 kJ;5 %\n"
       "Energie (kcal);236 kcal;94 kcal;5 %\n"
       "Fett;9,0 g;3,6 g;5 %\n"
       "davon gesättigte Fettsäuren;4,1 g;1,6 g;8 %\n"
       "Kohlenhydrate;27 g;11 g;4 %\n"
       "davon Zucker;5,5 g;2,2 g;2 %\n"
       "Eiweiß;9,6 g;3,8 g;8 %\n"
       "Salz;0,71 g;0,28 g;5 %\n"},
      // A portion and a weight with a decimal comma.
      {"--endgewicht 560,0 --portion 100", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    ASSERT_EQ(Nutrotab(std::string("etikett brei.txt --format csv ") + c.options), 0)
        << ReadFile("tool.err");
    const std::string csv = ReadFile("tool.out");
    const auto lines = Lines(csv);
    ASSERT_EQ(lines.size(), 9u);
    if (!c.csv) {
      // 560 g of 560 g, and a portion of 100 g: the portion's cells are those per 100 g.
      for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(Fields(lines[i])[1], Fields(lines[i])[2]) << lines[i];
      continue;
    }
    EXPECT_EQ(csv, c.csv);
    // The text and the page print the same cells.
    ASSERT_EQ(Nutrotab(std::string("etikett brei.txt ") + c.options), 0);
    const std::string text = ReadFile("tool.out");
    ASSERT_EQ(Nutrotab(std::string("etikett brei.txt --format html ") + c.options), 0);
    const std::string page = ReadFile("tool.out");
    for (std::size_t l = 1; l < lines.size(); ++l) {
      const auto cells = Fields(lines[l]);
      for (std::size_t i = 1; i < cells.size(); ++i) {
        if (cells[i].empty()) continue;
        EXPECT_NE(text.find(cells[i]), std::string::npos) << cells[i];
        EXPECT_NE(page.find(cells[i]), std::string::npos) << cells[i];
      }
    }
  }
}

TEST_F(LabelCommands, SaltIsSodiumTimesTwoAndAHalfNotTheSaltColumn) {
  // X934412 Flammkuchen Elsässer Art: salt 0,8 g, sodium 300 mg (0,75 g of salt).
  WriteFile("flammkuchen.txt", "X934412;100\n");
  ASSERT_EQ(Nutrotab("etikett flammkuchen.txt --format csv"), 0) << ReadFile("tool.err");
  EXPECT_NE(ReadFile("tool.out").find("\nSalz;0,75 g;;13 %\n"), std::string::npos)
      << ReadFile("tool.out");
  ASSERT_EQ(Nutrotab("etikett flammkuchen.txt"), 0);
  EXPECT_NE(ReadFile("tool.out").find("Salz = Natrium × 2,5"), std::string::npos);
}

TEST_F(LabelCommands, IngredientsStandOnceEachInDescendingOrderOfWeight) {
  // Haferflocken twice (once as its BLS code), equal weights in the list's order, 0 g left
  // out of the list but not of the sums.
  WriteFile("liste.txt",
            "r421100;10\nhaferflocken;100\n315;120\nC133000;50\nM881000;0\nS111000;10\n");
  ASSERT_EQ(Nutrotab("etikett liste.txt -n Test"), 0) << ReadFile("tool.err");
  const std::string text = ReadFile("tool.out");
  EXPECT_NE(text.find("Zutaten: Haferflocken, Vollmilch 3,5 %, Backpulver, Zucker "
                      "weiß\n(Raffinadezucker/Weißzucker).\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("(290 g)"), std::string::npos);  // the recipe's weight in the notes
  ASSERT_EQ(Nutrotab("etikett liste.txt -n Test --format html"), 0);
  EXPECT_NE(ReadFile("tool.out")
                .find("<b>Zutaten:</b> Haferflocken, Vollmilch 3,5 %, Backpulver, Zucker weiß "
                      "(Raffinadezucker/Weißzucker).</p>"),
            std::string::npos);
}

TEST_F(LabelCommands, AValueTheExtractDoesNotGiveCountsAsZeroAndTheNotesSaySo) {
  // Backpulver gives no saturated fat: 0, below the smallest declared amount.
  WriteFile("pulver.txt", "R421100;100\n");
  ASSERT_EQ(Nutrotab("etikett pulver.txt --format csv"), 0) << ReadFile("tool.err");
  EXPECT_NE(ReadFile("tool.out").find("\ndavon gesättigte Fettsäuren;<0,1 g;;0 %\n"),
            std::string::npos)
      << ReadFile("tool.out");
  for (const char* form : {"text", "html"}) {
    ASSERT_EQ(Nutrotab(std::string("etikett pulver.txt --format ") + form), 0);
    const std::string out = ReadFile("tool.out");
    EXPECT_NE(out.find("zählt als 0"), std::string::npos) << form;
    EXPECT_NE(out.find("Backpulver (gesättigte Fettsäuren)"), std::string::npos) << form;
    EXPECT_NE(out.find("Allergene"), std::string::npos) << form;
    EXPECT_NE(out.find("10.25826/Data20251217-134202-0"), std::string::npos) << form;
    EXPECT_NE(out.find("CC BY 4.0"), std::string::npos) << form;
    EXPECT_NE(out.find("Referenzmenge für einen durchschnittlichen Erwachsenen (8400 kJ/2000 "
                       "kcal)"),
              std::string::npos)
        << form;
  }
  // Sugar gives every value: nothing is listed as missing.
  WriteFile("zucker.txt", "S111000;100\n");
  ASSERT_EQ(Nutrotab("etikett zucker.txt"), 0);
  EXPECT_NE(ReadFile("tool.out").find("hier fehlt keiner"), std::string::npos);
}

// A small extract: the shipped header and the row of M881000 only; without the columns a
// declaration needs, their names in the header changed.
std::string SmallExtract(bool declarationColumns) {
  const auto lines = Lines(ReadFile(kShare / "quellen" / "bls4_foods_seda.csv"));
  std::string header = lines[0];
  if (!declarationColumns) {
    header.replace(header.find(",saturated_fat,"), 15, ",saturated_fatx,");
    header.replace(header.find(",sugar,"), 7, ",sugarx,");
  }
  std::string out = header + "\n";
  for (const auto& l : lines)
    if (l.starts_with("M881000,")) out += l + "\n";
  return out;
}

TEST_F(LabelCommands, EveryRefusalNamesItsReasonExitsWithItsCodeAndWritesNothing) {
  const std::vector<testsupport::FixtureFood> extra = {{"QUARK", {100, 300, 12}}};
  WriteFile("ZUSNAMEN.E#1", testsupport::NamesFileBytes(extra));
  WriteFile("ZUSWERTE.E#1", testsupport::ValuesFileBytes(extra));
  WriteFile("klein.csv", SmallExtract(true));
  WriteFile("ohne.csv", SmallExtract(false));
  WriteFile("gut.txt", "haferflocken;100\n");
  const struct Case {
    const char* list;  // written to liste.txt when given
    const char* arguments;
    int exitCode;
    const char* message;  // the start of stderr
  } cases[] = {
      {"haferflocken;100\nQ999999;10\nq1;20\n", "liste.txt", 1,
       "Zeile 2: den BLS-Code Q999999 gibt es im BLS-Auszug nicht\n"
       "Zeile 3: kein Lebensmittel enthält „q1“\n"},
      {"haferflocken;100\n646;20\n646;30\n", "liste.txt --table ZUSNAMEN.E#1 ZUSWERTE.E#1", 1,
       "Zeile 2: „QUARK“ ist ein Lebensmittel der Zusatztabelle und hat keinen BLS-Code\n"
       "Zeile 3: „QUARK“ ist ein Lebensmittel der Zusatztabelle und hat keinen BLS-Code\n"},
      {"haferflocken;100\n", "liste.txt --auszug klein.csv", 1,
       "Zeile 1: den BLS-Code C133000 („Haferflocken“) gibt es im BLS-Auszug nicht\n"},
      {"M881000;100\n", "liste.txt --auszug ohne.csv", 1,
       "Dem BLS-Auszug fehlen die Spalten saturated_fat und sugar.\n"},
      {"M881000;100\n", "liste.txt --auszug fehlt.csv", 1,
       "BLS-Auszug fehlt.csv kann nicht gelesen werden: gibt es nicht\n"},
      {"M881000;0\nhaferflocken;0\n", "liste.txt", 1, "Die Zutaten wiegen zusammen 0 g.\n"},
      // 100 g of milk powder hold 92,575 g besides water (fat 42, carbohydrate 28,3, protein
      // 21,6, salt 0,675).
      {"M881000;100\n", "liste.txt --endgewicht 91", 1,
       "Das Endgewicht von 91 g ist kleiner als Fett, Kohlenhydrate, Eiweiß, Ballaststoffe, "
       "Alkohol und Salz der Zutaten zusammen (92,6 g).\n"},
      {"haferflocken;10001\nhaferflockenx;1\n", "liste.txt", 1,
       "Zeile 1: die Menge „10001“ ist keine ganze Zahl von 0 bis 10000 Gramm\n"
       "Zeile 2: kein Lebensmittel enthält „haferflockenx“\n"},
      {"# nur ein Kommentar\n", "liste.txt", 1, "Die Liste enthält keine Zutat.\n"},
      {nullptr, "fehlt.txt", 1, "Datei fehlt.txt kann nicht gelesen werden: gibt es nicht\n"},
      {nullptr, "gut.txt -n \"$(printf 'a\\033[2J')\"", 1,
       "Der Name des Erzeugnisses enthält ein Steuerzeichen.\n"},
      {nullptr, "gut.txt --portion 0", 2, "nutrotab: --portion braucht eine Grammzahl über 0"},
      {nullptr, "gut.txt --portion 1.5", 2, "nutrotab: --portion braucht eine Grammzahl"},
      {nullptr, "gut.txt --endgewicht -3", 2, "nutrotab: --endgewicht braucht eine Grammzahl"},
      {nullptr, "gut.txt --endgewicht 1000001", 2, "nutrotab: --endgewicht braucht eine Grammzahl"},
      {nullptr, "gut.txt --format pdf", 2, "nutrotab: unbekanntes Format pdf\n"},
      {nullptr, "gut.txt gut.txt", 2, "nutrotab: etikett braucht genau eine Liste\n"},
      {nullptr, "", 2, "nutrotab: etikett braucht genau eine Liste\n"},
      {nullptr, "gut.txt --per 100g", 2, "nutrotab: unbekannte Option \"--per\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    if (c.list) WriteFile("liste.txt", c.list);
    EXPECT_EQ(Nutrotab(std::string("etikett ") + c.arguments + " -o out.txt"), c.exitCode);
    EXPECT_TRUE(ReadFile("tool.err").starts_with(c.message)) << ReadFile("tool.err");
    EXPECT_EQ(ReadFile("tool.out"), "");
    EXPECT_FALSE(fs::exists("out.txt"));
  }
}

TEST_F(LabelCommands, ABaseTableThatIsNotTheSelectionsHasNoBlsCodes) {
  // Food 26 renamed: its row of the selection names another food.
  std::vector<data::NameRecord> names;
  std::vector<data::ValueRecord> values;
  nutrotab::Outcome o;
  ASSERT_TRUE(nutrotab::ReadTablePair("PRONAMEN.DAT", "PROWERTE.DAT", names, values, o));
  names[25] = data::MakeNameRecord(platform::Text255("MEIN HAFER"));
  fs::remove("PRONAMEN.DAT");
  WriteFile("PRONAMEN.DAT", nutrotab::NamesBytes(names));
  WriteFile("liste.txt", "26;100\n1;10\n");
  for (const char* command : {"etikett", "herkunft"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Nutrotab(std::string(command) + " liste.txt -o out.txt"), 1);
    const std::string err = ReadFile("tool.err");
    EXPECT_NE(err.find("Lebensmittel 26 („MEIN HAFER“) ist nicht das der Auswahl "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("auswahl.csv; sein BLS-Code ist unbekannt"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists("out.txt"));
  }
}

// The figures of a CSV of compute: each nutrient's amount by its label.
std::map<std::string, std::string> ComputedTotals(const std::string& csv) {
  std::map<std::string, std::string> totals;
  for (const std::string& line : Lines(csv)) {
    const auto f = Fields(line);
    if (f.size() >= 4 && f[0] == "Inhaltsstoff") totals[f[1] + " (" + f[3] + ")"] = f[2];
  }
  return totals;
}

TEST_F(LabelCommands, HerkunftSumsAreComputesTotalsAndItsCodesThoseOfTheSelection) {
  // The first meal of the guide, and 60 foods across the table with grams that leave decimals.
  std::string many;
  for (int n = 1; n <= 60; ++n)
    many += std::to_string(n * 10 + 3) + ";" + std::to_string(7 * n + 1) + "\n";
  for (const std::string& list : {std::string("26;50\nvollmilch 3,5;150\n137;120\n"), many}) {
    SCOPED_TRACE(list.substr(0, 20));
    WriteFile("liste.txt", list);
    ASSERT_EQ(Nutrotab("compute liste.txt --format csv"), 0) << ReadFile("tool.err");
    const auto totals = ComputedTotals(ReadFile("tool.out"));
    ASSERT_EQ(totals.size(), 30u);
    ASSERT_EQ(Nutrotab("herkunft liste.txt"), 0) << ReadFile("tool.err");
    const std::string csv = ReadFile("tool.out");
    const auto lines = Lines(csv);
    const auto head = Fields(lines.front());
    ASSERT_EQ(head.size(), 34u);
    EXPECT_EQ(std::vector<std::string>(head.begin(), head.begin() + 4),
              (std::vector<std::string>{"Zutat", "Gramm", "BLS-Code", "BLS-Bezeichnung"}));
    EXPECT_EQ(head[4], "Kilokalorien (kcal)");
    EXPECT_EQ(head[26], "Vitamin C (mg)");
    const auto sum = Fields(lines.back());
    ASSERT_EQ(sum.size(), 34u);
    EXPECT_EQ(sum[0], "Summe");
    // Every nutrient: the Summe row is the menu's total as compute shows it, and the rows
    // add up to it but for their rounding to two places.
    const std::size_t rows = lines.size() - 2;
    for (std::size_t c = 4; c < head.size(); ++c) {
      SCOPED_TRACE(head[c]);
      ASSERT_EQ(totals.count(head[c]), 1u);
      EXPECT_EQ(sum[c], totals.at(head[c]));
      double added = 0.0;
      std::string problem;
      for (std::size_t r = 1; r <= rows; ++r)
        added += nutrotab::ParseGermanNumber(Fields(lines[r])[c], problem).value_or(-1e9);
      EXPECT_NEAR(added, nutrotab::ParseGermanNumber(sum[c], problem).value_or(1e9),
                  0.005 * static_cast<double>(rows) + 1e-6);
    }
    // Each ingredient's code is its row of the selection; the grams are the list's.
    const auto listLines = Lines(list);
    ASSERT_EQ(rows, listLines.size());
    int grams = 0;
    for (std::size_t r = 1; r <= rows; ++r) {
      const auto f = Fields(lines[r]);
      const auto item = Fields(listLines[r - 1]);
      const int number = item[0] == "vollmilch 3,5" ? 315 : std::stoi(item[0]);
      EXPECT_EQ(f[2], SelectionCode(number)) << f[0];
      EXPECT_FALSE(f[3].empty());
      EXPECT_EQ(f[1], item[1]);
      grams += std::stoi(item[1]);
    }
    EXPECT_EQ(sum[1], std::to_string(grams));
    // A saved report of the same menu gives the same table.
    ASSERT_EQ(Nutrotab("compute liste.txt -n Probe -o PROBE.MEN"), 0);
    ASSERT_EQ(Nutrotab("herkunft probe.men"), 0) << ReadFile("tool.err");
    EXPECT_EQ(ReadFile("tool.out"), csv);
    EXPECT_EQ(ReadFile("tool.err"), "");
  }
}

TEST_F(LabelCommands, HerkunftMarksTheLargestContributorOfEachNutrientAndNamesItsSource) {
  const std::vector<testsupport::FixtureFood> extra = {{"QUARK", {100, 300, 12}}};
  WriteFile("ZUSNAMEN.E#1", testsupport::NamesFileBytes(extra));
  WriteFile("ZUSWERTE.E#1", testsupport::ValuesFileBytes(extra));
  WriteFile("liste.txt", "26;50\n315;150\n137;120\n646;100\n");
  ASSERT_EQ(Nutrotab("herkunft liste.txt --format html --table ZUSNAMEN.E#1 ZUSWERTE.E#1"), 0)
      << ReadFile("tool.err");
  const std::string page = ReadFile("tool.out");
  // Rows of the matrix: <tr><td class="zahl">N</td><td>NAME</td> then one cell per nutrient.
  std::map<std::string, std::vector<std::string>> marked;  // nutrient -> marked foods
  std::vector<std::string> heads;
  for (std::size_t pos = page.find("<table class=\"matrix\">"); pos != std::string::npos;
       pos = page.find("<table class=\"matrix\">", pos + 1)) {
    const std::size_t end = page.find("</table>", pos);
    const std::string table = page.substr(pos, end - pos);
    std::vector<std::string> tableHeads;
    for (std::size_t h = table.find("<th class=\"zahl\">", table.find("<th>Zutat</th>"));
         h != std::string::npos; h = table.find("<th class=\"zahl\">", h + 1)) {
      const std::size_t from = h + 17;
      tableHeads.push_back(table.substr(from, table.find("</th>", from) - from));
    }
    heads.insert(heads.end(), tableHeads.begin(), tableHeads.end());
    for (std::size_t r = table.find("<tr><td class=\"zahl\">"); r != std::string::npos;
         r = table.find("<tr><td class=\"zahl\">", r + 1)) {
      const std::string row = table.substr(r, table.find("</tr>", r) - r);
      const std::size_t nameAt = row.find("<td>") + 4;
      const std::string food = row.substr(nameAt, row.find("</td>", nameAt) - nameAt);
      std::size_t cell = row.find("</td>", nameAt);
      for (const auto& h : tableHeads) {
        cell = row.find("<td class=\"zahl", cell);
        if (row.compare(cell, 27, "<td class=\"zahl groesster\">") == 0) marked[h].push_back(food);
        ++cell;
      }
    }
  }
  ASSERT_EQ(heads.size(), 30u);
  EXPECT_EQ(marked["Vitamin C (mg)"], std::vector<std::string>{"BANANEN"});
  EXPECT_EQ(marked["Calcium (mg)"], std::vector<std::string>{"VOLLMILCH 3,5 %"});
  EXPECT_EQ(marked["Mangan (µg)"], std::vector<std::string>{"HAFERFLOCKEN"});
  EXPECT_EQ(marked["Eiweiß (g)"], std::vector<std::string>{"QUARK"});  // 12 g
  EXPECT_EQ(marked.count("Vitamin D (µg)"), 0u);  // nothing holds it: nothing marked
  for (const auto& [nutrient, foods] : marked) EXPECT_EQ(foods.size(), 1u) << nutrient;
  EXPECT_NE(page.find("<td>kein BLS-Code (Zusatztabelle)</td>"), std::string::npos);
  EXPECT_NE(page.find("<td>C133000</td><td>Hafer Flocken</td>"), std::string::npos);
  EXPECT_NE(page.find("DOI: 10.25826/Data20251217-134202-0"), std::string::npos);
  EXPECT_NE(page.find("Lizenz: CC BY 4.0"), std::string::npos);
  // The CSV and the text say the same of the food without a code.
  ASSERT_EQ(Nutrotab("herkunft liste.txt --table ZUSNAMEN.E#1 ZUSWERTE.E#1"), 0);
  EXPECT_NE(ReadFile("tool.out").find("\nQUARK;100;kein BLS-Code (Zusatztabelle);;"),
            std::string::npos);
  ASSERT_EQ(Nutrotab("herkunft liste.txt --format text --table ZUSNAMEN.E#1 ZUSWERTE.E#1"), 0);
  EXPECT_NE(ReadFile("tool.out").find("kein BLS-Code (Zusatztabelle)"), std::string::npos);
  // Its blocks of contributions fit a terminal of 80 columns.
  const std::string text = ReadFile("tool.out");
  const std::size_t blocks = text.find("\nInhaltsstoff");
  ASSERT_NE(blocks, std::string::npos);
  for (const std::string& line : Lines(text.substr(blocks, text.find("\n\n", blocks + 1) - blocks)))
    EXPECT_LE(nutrotab::TextWidth(line), 80u) << line;
}

TEST_F(LabelCommands, HerkunftRefusesWhatIsNoSavedMenuAndSaysWhenTheValuesChanged) {
  WriteFile("liste.txt", "26;50\n315;150\n");
  ASSERT_EQ(Nutrotab("compute liste.txt -n Frühstück -o FRÜHSTÜC.MEN"), 0);
  const std::string saved = ReadFile("FRÜHSTÜC.MEN");
  std::string unknown = saved;
  unknown.replace(unknown.find("HAFERFLOCKEN"), 12, "HAFERFLOCKEX");
  WriteFile("UNBEKANNT.MEN", unknown);
  std::string changed = saved;  // the first digit of the kilocalories' total
  const std::size_t point = changed.find('.', changed.find("Kilokalorien") + 23);
  changed[point - 1] = changed[point - 1] == '9' ? '8' : '9';
  WriteFile("ALT.MEN", changed);
  fs::copy_file(fs::path(NUTROBIX_SOURCE_DIR) / "tests/nutrotab/report_seed.pro", "BROT.PRO");
  WriteFile("KAPUTT.MEN", "Das Menü/Produkt heißt X\r\nund so weiter\r\n");
  const struct Case {
    const char* arguments;
    int exitCode;
    const char* message;
  } cases[] = {
      {"UNBEKANNT.MEN", 1,
       "UNBEKANNT.MEN: die Zutat „HAFERFLOCKEX“ gibt es in den geladenen Tabellen nicht\n"},
      {"BROT.PRO", 1, "BROT.PRO ist kein Menü, sondern ein Produkt\n"},
      {"KAPUTT.MEN", 1, "KAPUTT.MEN ist kein gespeicherter Bericht von Nutrobix (Zeile 1"},
      {"fehlt.men", 1, "Datei fehlt.men kann nicht gelesen werden: gibt es nicht\n"},
      {"FRÜHSTÜC.MEN --format pdf", 2, "nutrotab: unbekanntes Format pdf\n"},
      {"FRÜHSTÜC.MEN ALT.MEN", 2,
       "nutrotab: herkunft braucht genau eine Liste oder einen gespeicherten Bericht\n"},
      {"FRÜHSTÜC.MEN -n X", 2, "nutrotab: unbekannte Option \"-n\""},
      {"FRÜHSTÜC.MEN --auszug fehlt.csv", 1,
       "BLS-Auszug fehlt.csv kann nicht gelesen werden: gibt es nicht\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(Nutrotab(std::string("herkunft ") + c.arguments + " -o out.csv"), c.exitCode);
    EXPECT_TRUE(ReadFile("tool.err").starts_with(c.message)) << ReadFile("tool.err");
    EXPECT_EQ(ReadFile("tool.out"), "");
    EXPECT_FALSE(fs::exists("out.csv"));
  }
  // A menu saved with other figures: today's, and a note.
  ASSERT_EQ(Nutrotab("herkunft ALT.MEN"), 0) << ReadFile("tool.err");
  EXPECT_NE(ReadFile("tool.out").find("\nHAFERFLOCKEN;50;C133000;Hafer Flocken;174,47;"),
            std::string::npos);
  EXPECT_EQ(ReadFile("tool.err"),
            "Hinweis: ALT.MEN wurde mit anderen Werten gespeichert, als die Tabellen heute geben; "
            "gezeigt werden die heutigen.\n");
}

}  // namespace

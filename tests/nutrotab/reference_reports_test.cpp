// Reports against a reference profile: the window program started with --referenz saves the
// file `nutrotab compute --referenz` writes, saved reports name the profile they were saved
// with, the CSV's Bezug column and salt row, the page's red bars past a maximum or an upper
// level, days and rankings against a profile, and the table `nutrotab referenz` prints.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/command_line.h"
#include "data/reference_profiles.h"
#include "editor/menu_composition.h"
#include "nutrotab/menus.h"
#include "nutrotab/report_forms.h"
#include "nutrotab/report_reading.h"
#include "tests/editor/editor_screen.h"
#include "tests/editor/expected_reports.h"
#include "tests/support/menu_items.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

// Runs the real nutrotab in the current directory; its stdout and stderr land in files.
int Nutrotab(const std::string& arguments) {
  const int status = std::system(
      (std::string(NUTROTAB_BINARY) + " " + arguments + " >tool.out 2>tool.err").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The profile the window program takes from its command line.
void StartWindowWith(const std::vector<std::string>& args) {
  const app::CommandLine line = app::ParseCommandLine(args);
  ASSERT_EQ(line.error, "");
  ASSERT_TRUE(line.refused.empty()) << line.refused.front();
  ASSERT_TRUE(line.reference.has_value());
  data::ChooseReference(*line.reference);
}

std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += " " + a;
  return s;
}

// The line of the saved report for a nutrient, as UTF-8.
std::string SavedLine(const std::string& bytes, const std::string& label) {
  const std::string utf8 = platform::Cp437ToUtf8(bytes);
  const auto at = utf8.find("\r\n" + label);
  if (at == std::string::npos) return {};
  return utf8.substr(at + 2, utf8.find("\r\n", at + 2) - at - 2);
}

class ReferenceReports : public testsupport::EditorScreen {
 protected:
  void TearDown() override {
    nutrotab::UnloadFoods();
    data::ResetDataState();
    EditorScreen::TearDown();
  }
  // The window program's menu FRÜHSTÜCK, composed and saved through the "Edit" menu.
  static std::string SavedFromTheWindow() {
    Type("1\r200\r2\r50\r3\r100\r0\rFrühstück\r");
    EXPECT_TRUE(Finishes([] { testsupport::ChooseItem("Edit", "Editiere Menü"); }));
    EXPECT_TRUE(Finishes([] { testsupport::ChooseItem("Edit", "Edit abspeichern"); }));
    return ReadFile("FRÜHSTÜC.MEN");
  }
  static nutrotab::Report Parsed(const std::string& bytes) {
    std::string problem;
    const auto r = nutrotab::ParseReport(bytes, problem);
    EXPECT_TRUE(r.has_value()) << problem;
    return r.value_or(nutrotab::Report{});
  }
};

const char* kMeinProfil =
    "# Referenzprofil: Praxis Berg, Frau M.\n"
    "Nährstoff;Menge;Einheit;Bezug\n"
    "Kilokalorien;1900;kcal;Zufuhr\n"
    "Vitamin C;100;mg;Zufuhr\n"
    "Vitamin C;140;mg;Höchstmenge\n"
    "Salz;5;g;Höchstmenge\n";

TEST_F(ReferenceReports, ComputeWritesTheFileTheWindowSavesWithTheSameProfile) {
  WriteFile("mein.csv", kMeinProfil);
  WriteFile("frühstück.txt", "apfel;200\n2;50\nkuhmilch;100\n");
  const struct {
    std::vector<std::string> args;
    std::string vitaminC;  // the saved line of vitamin C: 150 mg of it
  } cases[] = {
      {{"--referenz", "lmiv"}, "Vitamin C         80 mg        150.00 mg        187.50 %"},
      {{"--referenz", "dge", "--geschlecht", "w", "--alter", "30"},
       "Vitamin C         95 mg        150.00 mg        157.89 %"},
      {{"--referenz", "dge", "--stillend"},
       "Vitamin C        125 mg        150.00 mg        120.00 %"},
      {{"--referenz", "mein.csv"}, "Vitamin C        100 mg        150.00 mg        150.00 %"},
  };
  std::string lmiv;
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    editor::ResetEditorState();
    fs::remove("FRÜHSTÜC.MEN");
    StartWindowWith(c.args);
    const std::string saved = SavedFromTheWindow();
    EXPECT_EQ(SavedLine(saved, "Vitamin C"), c.vitaminC);
    EXPECT_NE(saved, testsupport::ExpectedMenuReport());
    ASSERT_EQ(Nutrotab("compute frühstück.txt -n Frühstück -o NEU.MEN" + Joined(c.args)), 0)
        << ReadFile("tool.err");
    EXPECT_EQ(ReadFile("NEU.MEN"), saved);
    if (c.args[1] == "lmiv") lmiv = saved;
  }
  // Every line against the regulation: sodium as a maximum, fat with its reference intake,
  // and a line without an amount in the form without a coverage.
  EXPECT_EQ(SavedLine(lmiv, "Natrium"), "Natrium        ≤2400 mg          0.00 mg          0.00 %");
  EXPECT_EQ(SavedLine(lmiv, "Fett"), "Fett               70 g         20.00  g         28.57 %");
  EXPECT_EQ(SavedLine(lmiv, "Ballaststoffe"), "Ballaststoffe         -          0.00  g");
  // The program's own profile named on the command line is the one without the option.
  ASSERT_EQ(Nutrotab("compute frühstück.txt -n Frühstück --referenz programm --format men"), 0);
  EXPECT_EQ(ReadFile("tool.out"), testsupport::ExpectedMenuReport());
}

TEST_F(ReferenceReports, ASavedReportIsReadWithItsProfileOrComparedAnew) {
  WriteFile("frühstück.txt", "1;200\n2;50\n3;100\n");
  ASSERT_EQ(Nutrotab("compute frühstück.txt -n Frühstück --referenz lmiv -o LMIV.MEN"), 0);
  const nutrotab::Report read = Parsed(ReadFile("LMIV.MEN"));
  EXPECT_EQ(read.reference.title, "LMIV, Referenzmengen für Erwachsene");
  EXPECT_EQ(read.nutrients[23].coverage, 187.5);
  EXPECT_EQ(read.nutrients[7].dailyText, "≤2400 mg");
  // Without --referenz the report keeps its own profile; its CSV names it.
  ASSERT_EQ(Nutrotab("report LMIV.MEN --format csv"), 0) << ReadFile("tool.err");
  const std::string csv = ReadFile("tool.out");
  EXPECT_TRUE(
      csv.starts_with("Art;Bezeichnung;Menge;Einheit;Tagesdosis;Deckungsgrad in %;Bezug\n"
                      "Menü;FRÜHSTÜCK;;;;;\n"
                      "Referenz;LMIV, Referenzmengen für Erwachsene;;;;;\n"))
      << csv;
  EXPECT_EQ(ReadFile("tool.err"), "");
  // With another profile the coverage comes anew from the saved amounts, and says so: the
  // same as computing the menu against that profile.
  const std::string dge = " --referenz dge --geschlecht m --alter 70";
  for (const std::string form : {"text", "csv", "html"}) {
    SCOPED_TRACE(form);
    ASSERT_EQ(Nutrotab("compute frühstück.txt -n Frühstück --format " + form + " -o c" + dge), 0);
    ASSERT_EQ(Nutrotab("report LMIV.MEN --format " + form + " -o r" + dge), 0);
    EXPECT_EQ(ReadFile("r"), ReadFile("c"));
    EXPECT_EQ(ReadFile("tool.err"),
              "Hinweis: LMIV.MEN wurde mit „LMIV, Referenzmengen für Erwachsene“ gespeichert; "
              "der Deckungsgrad ist aus den gespeicherten Mengen neu berechnet.\n");
  }
  // A report saved with a profile file is read with that file.
  WriteFile("mein.csv", kMeinProfil);
  ASSERT_EQ(Nutrotab("compute frühstück.txt -n Frühstück --referenz mein.csv -o MEIN.MEN"), 0);
  EXPECT_EQ(Nutrotab("report MEIN.MEN"), 1);
  EXPECT_EQ(Nutrotab("report MEIN.MEN --referenz mein.csv --format csv"), 0);
  EXPECT_NE(ReadFile("tool.out").find("Referenz;Praxis Berg, Frau M.;;;;;\n"), std::string::npos);
}

TEST_F(ReferenceReports, TheCsvSaysWhatEachAmountIsAndGivesTheSalt) {
  const std::vector<testsupport::FixtureFood> salty = {
      {"SALZSTANGEN", {100, 1600, 10, 1, 75, 3, 3000}}};
  WriteFile("ZUSNAMEN.E#1", testsupport::NamesFileBytes(salty));
  WriteFile("ZUSWERTE.E#1", testsupport::ValuesFileBytes(salty));
  WriteFile("snack.txt", "salzstangen;100\n");
  ASSERT_EQ(Nutrotab("compute snack.txt --table ZUSNAMEN.E#1 ZUSWERTE.E#1 --format csv "
                     "--referenz dge --geschlecht w"),
            0)
      << ReadFile("tool.err");
  const std::string csv = ReadFile("tool.out");
  for (const char* row : {
           "Inhaltsstoff;Eiweiß;10,00;g;48;20,83;Zufuhr\n",
           "Inhaltsstoff;Fett;1,00;g;;;\n",
           "Inhaltsstoff;Natrium;3000,00;mg;2400;125,00;Höchstmenge\n"
           "Inhaltsstoff;Salz (Natrium × 2,5);7,50;g;6;125,00;Höchstmenge\n"
           "Inhaltsstoff;Kalium;0,00;mg;4000;0,00;Zufuhr\n",
           "Inhaltsstoff;Kupfer;0,00;µg;1000;0,00;Zufuhr\n",
           "Inhaltsstoff;Vitamin A;0,00;µg;;;\n",
       })
    EXPECT_NE(csv.find(row), std::string::npos) << row;
  // Every row has seven fields.
  for (std::size_t at = 0, end; (end = csv.find('\n', at)) != std::string::npos; at = end + 1)
    EXPECT_EQ(
        std::count(csv.begin() + static_cast<long>(at), csv.begin() + static_cast<long>(end), ';'),
        6)
        << csv.substr(at, end - at);
  // Without the option the same menu has its six columns and no salt.
  ASSERT_EQ(Nutrotab("compute snack.txt --table ZUSNAMEN.E#1 ZUSWERTE.E#1 --format csv"), 0);
  EXPECT_NE(ReadFile("tool.out").find("Inhaltsstoff;Natrium;3000,00;mg;5000;60,00\n"),
            std::string::npos);
  EXPECT_EQ(ReadFile("tool.out").find("Salz"), std::string::npos);
}

// The bar of a row on the page under a named profile: a maximum's is full ("voll") up to
// 100 % and red ("zuviel") past it; a target's is red past the upper level the profile
// names, else full from 100 %; a target without an upper level never turns red.
TEST_F(ReferenceReports, APagesBarTurnsRedPastAMaximumOrAnUpperLevel) {
  WriteFile("frühstück.txt", "1;200\n");
  ASSERT_EQ(Nutrotab("compute frühstück.txt -n x --referenz dge --geschlecht w -o DGE.MEN"), 0);
  nutrotab::Report r = Parsed(ReadFile("DGE.MEN"));
  const struct {
    data::ReportLine line;
    double amount, coverage;
    std::string fill;
  } cases[] = {
      {7, 1200, 50, "fuellung voll"},   // sodium at half its maximum
      {7, 2400, 100, "fuellung voll"},  // at it
      {7, 2401, 100.04, "fuellung zuviel"},
      {24, 10, 50, "fuellung"},           // vitamin D: below the target
      {24, 100, 500, "fuellung voll"},    // at EFSA's upper level of 100 ug
      {24, 101, 505, "fuellung zuviel"},  // past it
      {23, 950, 1000, "fuellung voll"},   // vitamin C has none
      {11, 900, 300, "fuellung voll"},    // magnesium: the UL holds for supplements only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(data::NutrientName(c.line) + " " + std::to_string(c.amount));
    r.nutrients[static_cast<std::size_t>(c.line)].amount = c.amount;
    r.nutrients[static_cast<std::size_t>(c.line)].coverage = c.coverage;
    const std::string page = nutrotab::ReportHtml(r);
    const std::string row =
        page.substr(page.find("<tr><td>" + data::NutrientName(c.line) + "</td>"));
    const std::size_t bar = row.find("<div class=\"fuellung");
    EXPECT_EQ(row.substr(bar + 12, row.find('"', bar + 12) - bar - 12), c.fill);
  }
  // Salt follows sodium, against 6 g; the heading and the footnote name the profile and the
  // upper levels; the marks of estimates and guide values are there.
  r.nutrients[7].amount = 3000;
  r.nutrients[7].coverage = 125;
  const std::string page = nutrotab::ReportHtml(r);
  EXPECT_NE(page.find("<tr><td>Salz (Natrium × 2,5)</td><td class=\"zahl\">≤6 g</td><td "
                      "class=\"zahl\">7,50 g</td><td class=\"zahl\">125,00 %</td><td "
                      "class=\"balken\"><div class=\"spur\"><div class=\"fuellung zuviel\""),
            std::string::npos);
  EXPECT_NE(page.find("<p class=\"sub\">Referenzwerte: DGE 2025, Frau, 25 bis unter 51 Jahre</p>"),
            std::string::npos);
  EXPECT_NE(page.find("tolerierbaren Gesamtzufuhren (UL) der EFSA"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"zahl\">4 µg<sup>S</sup></td>"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"zahl\">1000-1500 µg<sup>SB</sup></td>"), std::string::npos);
  EXPECT_NE(page.find(".fuellung.zuviel { background: #aa0000; }"), std::string::npos);
  // The program's own page has none of it.
  const std::string own = nutrotab::ReportHtml(Parsed(testsupport::ExpectedMenuReport()));
  for (const char* absent : {"zuviel", "Referenzwerte:", "Salz", "<sup>", "EFSA"})
    EXPECT_EQ(own.find(absent), std::string::npos) << absent;
}

TEST_F(ReferenceReports, DaysAndRankingsAreComparedWithTheChosenProfile) {
  WriteFile("früh.txt", "1;200\n2;50\n");
  WriteFile("abend.txt", "3;100\n1;100\n");
  ASSERT_EQ(Nutrotab("compute früh.txt -o FRÜH.MEN"), 0);
  ASSERT_EQ(Nutrotab("compute abend.txt -o ABEND.MEN --referenz lmiv"), 0);
  WriteFile("beide.txt", "1;200\n2;50\n3;100\n1;100\n");
  // Menus saved with different profiles sum without a note; the day is against the chosen
  // one, as the joined list computed against it.
  const std::string dge = " --referenz dge --geschlecht m";
  ASSERT_EQ(Nutrotab("day FRÜH.MEN ABEND.MEN --format csv -o tag.csv" + dge), 0)
      << ReadFile("tool.err");
  EXPECT_EQ(ReadFile("tool.err"), "");
  ASSERT_EQ(Nutrotab("compute beide.txt --format csv -o beide.csv" + dge), 0);
  const std::string day = ReadFile("tag.csv"), joined = ReadFile("beide.csv");
  EXPECT_EQ(day.substr(day.find("Inhaltsstoff;")), joined.substr(joined.find("Inhaltsstoff;")));
  EXPECT_NE(day.find("Inhaltsstoff;Vitamin C;225,00;mg;110;204,55;Zufuhr\n"), std::string::npos);
  // Rankings: the coverage per 100 g against the profile, named above the list.
  ASSERT_EQ(Nutrotab("rank \"Vitamin C\" --top 1 --referenz lmiv"), 0) << ReadFile("tool.err");
  const std::string out = ReadFile("tool.out");
  EXPECT_NE(out.find("\nDeckungsgrad: 80 mg nach LMIV, Referenzmengen für Erwachsene\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("APFEL"), std::string::npos);
  EXPECT_NE(out.find("75.00 mg         93.75 %"), std::string::npos) << out;
  ASSERT_EQ(Nutrotab("rank Natrium --top 1 --referenz lmiv"), 0);
  EXPECT_NE(ReadFile("tool.out").find("Deckungsgrad: ≤2400 mg (Höchstmenge) nach LMIV"),
            std::string::npos);
  ASSERT_EQ(Nutrotab("rank \"Vitamin A\" --top 1 --referenz dge --geschlecht w"), 0);
  EXPECT_NE(ReadFile("tool.out").find("Deckungsgrad: keine Angabe nach DGE 2025"),
            std::string::npos);
  // Without the option the ranking is as it always was.
  ASSERT_EQ(Nutrotab("rank \"Vitamin C\" --top 1"), 0);
  EXPECT_EQ(ReadFile("tool.out").find("Deckungsgrad:"), std::string::npos);
}

TEST_F(ReferenceReports, TheReferenzCommandPrintsAProfileThatReadsBackAsAFile) {
  ASSERT_EQ(Nutrotab("referenz dge --geschlecht w --alter 30"), 0) << ReadFile("tool.err");
  const std::string text = ReadFile("tool.out");
  EXPECT_TRUE(
      text.starts_with("Referenzprofil: DGE 2025, Frau, 25 bis unter 51 Jahre\n"
                       "Quelle: DGE/ÖGE: Referenzwerte für die Nährstoffzufuhr, 3. "
                       "Auflage"))
      << text;
  EXPECT_NE(text.find("\nVitamin A                   –"), std::string::npos) << text;
  EXPECT_NE(text.find("\nSalz                     ≤6 g  Höchstmenge"), std::string::npos) << text;
  ASSERT_EQ(Nutrotab("referenz"), 0);
  EXPECT_TRUE(ReadFile("tool.out").starts_with("Referenzprofil: Tagesdosen des Programms\n"));
  ASSERT_EQ(Nutrotab("referenz --liste"), 0);
  EXPECT_TRUE(ReadFile("tool.out").starts_with("programm   "));
  EXPECT_NE(ReadFile("tool.out").find("\nlmiv       "), std::string::npos);
  // The CSV is a profile file: computed with it, a menu is the menu computed with the profile.
  WriteFile("liste.txt", "1;200\n2;50\n3;100\n");
  for (const std::string profile : {"lmiv", "dge --geschlecht w --alter 70",
                                    "dge --schwanger --trimester 2", "dge --stillend"}) {
    SCOPED_TRACE(profile);
    ASSERT_EQ(Nutrotab("referenz " + profile + " --format csv -o profil.csv"), 0);
    ASSERT_EQ(Nutrotab("compute liste.txt -n x --referenz " + profile), 0);
    const std::string direct = ReadFile("tool.out");
    ASSERT_EQ(Nutrotab("compute liste.txt -n x --referenz profil.csv"), 0) << ReadFile("tool.err");
    EXPECT_EQ(ReadFile("tool.out"), direct);
  }
}

TEST_F(ReferenceReports, AWrongProfileEndsWithTwoAndABadProfileFileWithOne) {
  WriteFile("liste.txt", "1;200\n");
  WriteFile("kaputt.csv", "Eisen;10;mg;Zufuhr\nEisen;zehn;mg;Zufuhr\n");
  const struct {
    const char* arguments;
    int code;
    const char* firstLine;
  } cases[] = {
      {"compute liste.txt --referenz dge", 2,
       "nutrotab: das Profil dge braucht --geschlecht w oder m"},
      {"compute liste.txt --referenz dge --geschlecht w --alter 17", 2,
       "nutrotab: die DGE-Werte für Erwachsene gelten ab 19 Jahren (--alter 17)"},
      {"rank Jod --geschlecht w", 2, "nutrotab: --geschlecht gilt nur mit --referenz dge"},
      {"day A.MEN --referenz", 2,
       "nutrotab: Bei --referenz fehlt der Name des Profils oder der Datei."},
      {"referenz lmiv --format html", 2, "nutrotab: unbekanntes Format html"},
      {"referenz --liste lmiv", 2, "nutrotab: referenz --liste nimmt nichts weiter"},
      {"compute liste.txt --referenz kaputt.csv", 1,
       "Das Referenzprofil kaputt.csv ist nicht zu gebrauchen:"},
      {"report A.MEN --referenz fehlt.csv", 1,
       "Das Referenzprofil „fehlt.csv“ gibt es nicht (programm, lmiv, dge), und als Datei:"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Nutrotab(c.arguments), c.code) << c.arguments;
    const std::string err = ReadFile("tool.err");
    EXPECT_EQ(err.substr(0, err.find('\n')), c.firstLine) << c.arguments;
    EXPECT_EQ(ReadFile("tool.out"), "") << c.arguments;
  }
  EXPECT_EQ(Nutrotab("compute liste.txt --referenz kaputt.csv"), 1);
  EXPECT_EQ(ReadFile("tool.err"),
            "Das Referenzprofil kaputt.csv ist nicht zu gebrauchen:\n"
            "Zeile 2: die Menge „zehn“ ist keine Zahl über 0 bis 99999 mit Dezimalkomma und "
            "höchstens zwei Nachkommastellen\n");
}

}  // namespace

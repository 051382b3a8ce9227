// The table tool's report commands: saved reports read back and converted, menus computed
// from lists (against the window program's own composition and save), days summed, foods
// ranked, and every refusal.
#include "nutrotab/menus.h"
#include "nutrotab/ranking.h"
#include "nutrotab/report_forms.h"
#include "nutrotab/report_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/report_commands.h"
#include "editor/menu_composition.h"
#include "tests/editor/editor_screen.h"
#include "tests/editor/expected_reports.h"
#include "tests/nutrotab/run_nutrotab.h"

namespace {

using editor::Editor;
using testsupport::Nutrotab;
using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

std::string SourceFile(const std::string& relative) {
  return ReadFile(fs::path(NUTROBIX_SOURCE_DIR) / relative);
}

class ReportCommands : public testsupport::EditorScreen {
 protected:
  void TearDown() override {
    nutrotab::UnloadFoods();
    EditorScreen::TearDown();
  }
  // The food tables of the fixture, loaded as the tool loads them.
  static void LoadAsTheTool() {
    data::CloseBaseValues();
    const nutrotab::Outcome o = nutrotab::LoadFoods(std::nullopt);
    ASSERT_TRUE(o.ok) << (o.lines.empty() ? "" : o.lines.front());
  }
  static std::string Computed(const std::string& list, const std::string& name) {
    std::vector<editor::Ingredient> ingredients;
    const nutrotab::Outcome read = nutrotab::ReadMenuList(list, ingredients);
    EXPECT_TRUE(read.ok) << (read.lines.empty() ? "" : read.lines.front());
    nutrotab::ComputedMenu menu;
    EXPECT_TRUE(nutrotab::ComputeMenu(ingredients, name, menu).ok);
    return menu.fileBytes;
  }
  static nutrotab::Report Parsed(const std::string& bytes) {
    std::string problem;
    const auto r = nutrotab::ParseReport(bytes, problem);
    EXPECT_TRUE(r.has_value()) << problem;
    return r.value_or(nutrotab::Report{});
  }
};

TEST_F(ReportCommands, ComputeWritesTheFileTheWindowProgramSavesByteForByte) {
  // The window program: "Editiere Menü" typed with numbers and a search, then saved.
  Type("1\r200\r");
  Type("milch\r ");  // one match listed, its closing key
  Type("2\r50\r3\r100\r0\r");
  Type("Frühstück\r");
  ASSERT_TRUE(Finishes([] { editor::ComposeMenu(); }));
  ASSERT_TRUE(Finishes([] { app::SaveReport(); }));
  const std::string saved = ReadFile("FRÜHSTÜC.MEN");
  ASSERT_EQ(saved, testsupport::ExpectedMenuReport());
  // The command, on the same foods and grams, found by search texts and numbers.
  WriteFile("frühstück.txt", "# Frühstück\napfel;200\n2; 50\r\nkuhmilch;100\n");
  // An existing file of the name in another case is replaced, as the program replaces it.
  WriteFile("neu.men", "alt\r\n");
  ASSERT_EQ(Nutrotab("compute frühstück.txt -n Frühstück -o NEU.MEN"), 0) << ReadFile("tool.err");
  EXPECT_EQ(ReadFile("neu.men"), saved);
  EXPECT_FALSE(std::filesystem::exists("NEU.MEN"));
  // Without -n the menu is named after the list. Without -o stdout gets the report as text
  // (UTF-8, LF), the form `report` shows; --format men gives it the saved file's bytes.
  WriteFile("FRÜHSTÜCK", "1;200\n2;50\n3;100\n");
  ASSERT_EQ(Nutrotab("compute FRÜHSTÜCK"), 0) << ReadFile("tool.err");
  const std::string text = ReadFile("tool.out");
  EXPECT_EQ(text, nutrotab::ReportUtf8Text(Parsed(saved)));
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(text.find("FRÜHSTÜCK"), std::string::npos);  // UTF-8, not CP437
  ASSERT_EQ(Nutrotab("compute FRÜHSTÜCK --format men"), 0) << ReadFile("tool.err");
  EXPECT_EQ(ReadFile("tool.out"), saved);
}

// Every field of two reports, the figures to the last bit.
void ExpectSameReport(const nutrotab::Report& a, const nutrotab::Report& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.name, b.name);
  ASSERT_EQ(a.ingredients.size(), b.ingredients.size());
  for (std::size_t i = 0; i < a.ingredients.size(); ++i) {
    EXPECT_EQ(a.ingredients[i].grams, b.ingredients[i].grams) << i;
    EXPECT_EQ(a.ingredients[i].name, b.ingredients[i].name) << i;
  }
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l) {
    const auto& x = a.nutrients[static_cast<std::size_t>(l)];
    const auto& y = b.nutrients[static_cast<std::size_t>(l)];
    EXPECT_EQ(x.name, y.name) << l;
    EXPECT_EQ(x.dailyText, y.dailyText) << l;
    EXPECT_EQ(x.amount, y.amount) << l;
    EXPECT_EQ(x.coverage, y.coverage) << l;
  }
  EXPECT_EQ(a.sources, b.sources);
  EXPECT_EQ(a.days, b.days);
  EXPECT_EQ(a.lines, b.lines);
}

TEST_F(ReportCommands, AComputedMenuIsTheReportOfItsSavedFile) {
  // Grams that leave many decimals, so that every figure is rounded as the file shows it.
  LoadAsTheTool();
  std::string sixty;
  for (int n = 1; n <= 60; ++n) sixty += std::to_string(n) + ";" + std::to_string(7 * n + 3) + "\n";
  for (const std::string& list :
       {std::string("1;200\n2;50\n3;100\n"), std::string("1;7\n2;13\n3;333\n1;9999\n"), sixty}) {
    SCOPED_TRACE(list.substr(0, 20));
    std::vector<editor::Ingredient> ingredients;
    ASSERT_TRUE(nutrotab::ReadMenuList(list, ingredients).ok);
    nutrotab::ComputedMenu menu;
    ASSERT_TRUE(nutrotab::ComputeMenu(ingredients, "Probe", menu).ok);
    const nutrotab::Report saved = Parsed(menu.fileBytes);
    ExpectSameReport(menu.report, saved);
    EXPECT_EQ(nutrotab::ReportHtml(menu.report), nutrotab::ReportHtml(saved));
    EXPECT_EQ(nutrotab::ReportCsv(menu.report), nutrotab::ReportCsv(saved));
    EXPECT_EQ(nutrotab::ReportUtf8Text(menu.report), nutrotab::ReportUtf8Text(saved));
    // The command: each form of a computed list is that form of the file it saves.
    WriteFile("liste.txt", list);
    ASSERT_EQ(Nutrotab("compute liste.txt -n Probe -o PROBE.MEN"), 0) << ReadFile("tool.err");
    EXPECT_EQ(ReadFile("PROBE.MEN"), menu.fileBytes);
    for (const std::string form : {"text", "csv", "html"}) {
      ASSERT_EQ(Nutrotab("compute liste.txt -n Probe --format " + form + " -o computed"), 0)
          << form;
      ASSERT_EQ(Nutrotab("report PROBE.MEN --format " + form + " -o read"), 0) << form;
      EXPECT_EQ(ReadFile("computed"), ReadFile("read")) << form;
    }
  }
}

TEST_F(ReportCommands, ReportTextAndCsvOfSavedFilesAreTheExpectedOnes) {
  const struct {
    std::string saved, text, csv;
  } cases[] = {
      {testsupport::ExpectedMenuReport(), "tests/nutrotab/expected/fruehstueck.txt",
       "tests/nutrotab/expected/fruehstueck.csv"},
      {testsupport::ExpectedProductReport(), "tests/nutrotab/expected/kaesebrot.txt",
       "tests/nutrotab/expected/kaesebrot.csv"},
  };
  for (const auto& c : cases) {
    const nutrotab::Report r = Parsed(c.saved);
    EXPECT_EQ(nutrotab::ReportUtf8Text(r), SourceFile(c.text)) << c.text;
    EXPECT_EQ(nutrotab::ReportCsv(r), SourceFile(c.csv)) << c.csv;
  }
}

// A day in each form and the page of a report, made without the options of a consultation,
// are the files beside them, byte for byte: the page for a consultation changes none of them.
TEST_F(ReportCommands, DaysAndPagesAreTheExpectedFiles) {
  WriteFile("FRÜHSTÜC.MEN", testsupport::ExpectedMenuReport());
  WriteFile("abend.txt", "3;100\n1;100\n");
  ASSERT_EQ(Nutrotab("compute abend.txt -n Abend -o ABEND.MEN"), 0) << ReadFile("tool.err");
  const struct {
    const char* arguments;
    const char* expected;
  } cases[] = {
      {"report FRÜHSTÜC.MEN --format html", "fruehstueck.html"},
      {"day FRÜHSTÜC.MEN ABEND.MEN", "tag.txt"},
      {"day FRÜHSTÜC.MEN ABEND.MEN --format csv", "tag.csv"},
      {"day FRÜHSTÜC.MEN ABEND.MEN --format html --per-day 2", "tag.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    ASSERT_EQ(Nutrotab(c.arguments), 0) << ReadFile("tool.err");
    EXPECT_EQ(ReadFile("tool.out"),
              SourceFile(std::string("tests/nutrotab/expected/") + c.expected));
  }
}

TEST_F(ReportCommands, TheReportCommandFindsTheFileAsTheProgramsDoAndConverts) {
  WriteFile("FRÜHSTÜC.MEN", testsupport::ExpectedMenuReport());
  ASSERT_EQ(Nutrotab("report frühstüc.men"), 0) << ReadFile("tool.err");
  EXPECT_EQ(ReadFile("tool.out"), SourceFile("tests/nutrotab/expected/fruehstueck.txt"));
  ASSERT_EQ(Nutrotab("report FRÜHSTÜC.MEN --format csv -o out.csv"), 0);
  EXPECT_EQ(ReadFile("out.csv"), SourceFile("tests/nutrotab/expected/fruehstueck.csv"));
  EXPECT_EQ(ReadFile("tool.out"), "");
}

TEST_F(ReportCommands, AnOutputThatIsALinkIsRefusedAndItsTargetKept) {
  WriteFile("FRÜHSTÜC.MEN", testsupport::ExpectedMenuReport());
  WriteFile("ziel.txt", "bleibt");
  fs::create_symlink("ziel.txt", "link.txt");
  EXPECT_EQ(Nutrotab("report FRÜHSTÜC.MEN -o link.txt"), 1);
  EXPECT_EQ(ReadFile("tool.err"),
            "Datei link.txt ist schreibgeschützt, ein Link oder keine gewöhnliche Datei; nichts "
            "geschrieben.\n");
  EXPECT_EQ(ReadFile("ziel.txt"), "bleibt");
  EXPECT_TRUE(fs::is_symlink("link.txt"));
}

TEST_F(ReportCommands, ThePageHoldsEveryNutrientABarPerDailyAmountAndNothingFromOutside) {
  for (const std::string& saved :
       {testsupport::ExpectedMenuReport(), testsupport::ExpectedProductReport()}) {
    const nutrotab::Report r = Parsed(saved);
    const std::string page = nutrotab::ReportHtml(r);
    int daily = 0;
    for (data::ReportLine l = 1; l <= data::kSlotCount; ++l) {
      EXPECT_NE(page.find("<tr><td>" + r.nutrients[static_cast<std::size_t>(l)].name + "</td>"),
                std::string::npos)
          << l;
      daily += r.nutrients[static_cast<std::size_t>(l)].coverage ? 1 : 0;
    }
    // Menus: every line but fat and carbohydrate; products also not the portion size.
    EXPECT_EQ(daily, r.kind == nutrotab::ReportKind::kMenu ? 28 : 27);
    std::size_t bars = 0;
    for (auto p = page.find("class=\"marke\""); p != std::string::npos;
         p = page.find("class=\"marke\"", p + 1))
      ++bars;
    EXPECT_EQ(bars, static_cast<std::size_t>(daily));
    for (const char* outside : {"<script", "http:", "https:", "@import", "@font-face", "url("})
      EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    EXPECT_NE(page.find("NUTROBIX 2.2"), std::string::npos);
  }
  // Vitamin C at 200 % fills the bar, whose middle mark is 100 %.
  const std::string page = nutrotab::ReportHtml(Parsed(testsupport::ExpectedMenuReport()));
  EXPECT_NE(page.find("<tr><td>Vitamin C</td><td class=\"zahl\">75 mg</td><td "
                      "class=\"zahl\">150,00 mg</td><td class=\"zahl\">200,00 %</td><td "
                      "class=\"balken\"><div class=\"spur\"><div class=\"fuellung voll\" "
                      "style=\"width:100.00%\">"),
            std::string::npos);
}

// The bar of a nutrient on the page: its fill is half the coverage (the track spans 0 to
// 200 %), it turns full ("voll") from exactly 100 % on, and past 200 % an arrow says so.
TEST_F(ReportCommands, TheBarIsFullFromExactly100PercentAndMarkedPast200) {
  const struct {
    double coverage;
    std::string bar;
  } cases[] = {
      {0.0,
       "<div class=\"fuellung\" style=\"width:0.00%\"></div><div class=\"marke\"></div></div>"},
      {99.98,
       "<div class=\"fuellung\" style=\"width:49.99%\"></div><div class=\"marke\"></div></div>"},
      {100.0,
       "<div class=\"fuellung voll\" style=\"width:50.00%\"></div><div "
       "class=\"marke\"></div></div>"},
      {150.0,
       "<div class=\"fuellung voll\" style=\"width:75.00%\"></div><div "
       "class=\"marke\"></div></div>"},
      {200.0,
       "<div class=\"fuellung voll\" style=\"width:100.00%\"></div><div "
       "class=\"marke\"></div></div>"},
      {200.01,
       "<div class=\"fuellung voll\" style=\"width:100.00%\"></div><div "
       "class=\"marke\"></div><span "
       "class=\"ueber\">▸</span></div>"},
  };
  nutrotab::Report r = Parsed(testsupport::ExpectedMenuReport());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coverage);
    r.nutrients[23].coverage = c.coverage;
    const std::string page = nutrotab::ReportHtml(r);
    const std::string row = page.substr(page.find("<tr><td>Vitamin C</td>"));
    const std::size_t bar = row.find("<div class=\"fuellung");
    EXPECT_EQ(row.substr(bar, row.find("</td></tr>") - bar), c.bar);
  }
  // A computed menu at exactly the daily amount: 100 g APFEL hold the 75 mg of vitamin C.
  LoadAsTheTool();
  const std::string page = nutrotab::ReportHtml(Parsed(Computed("1;100\n", "apfel")));
  EXPECT_NE(page.find("<tr><td>Vitamin C</td><td class=\"zahl\">75 mg</td><td "
                      "class=\"zahl\">75,00 mg</td><td class=\"zahl\">100,00 %</td><td "
                      "class=\"balken\"><div class=\"spur\"><div class=\"fuellung voll\" "
                      "style=\"width:50.00%\">"),
            std::string::npos);
}

TEST_F(ReportCommands, WhatIsNoReportIsRefusedWithTheLineThatIsWrong) {
  const std::string menu = testsupport::ExpectedMenuReport();
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = menu;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  std::string tooMany =
      testsupport::ReportBytes({"Das Menü/Produkt heißt X", "und es besteht aus", ""});
  for (int i = 0; i < 101; ++i) tooMany += "   10 g  APFEL\r\n";
  const struct {
    const char* what;
    std::string bytes;
    std::string problem;
  } cases[] = {
      {"empty", "", "Zeile 1 ist nicht, was ein Bericht dort hat"},
      {"LF only", platform::Utf8ToCp437("Das Menü/Produkt heißt X\n"),
       "Zeile 1 endet nicht mit CR LF"},
      {"other text", "Liebe Oma,\r\n", "Zeile 1 ist nicht, was ein Bericht dort hat"},
      {"cut off", menu.substr(0, menu.size() - 40), "Zeile 41 endet nicht mit CR LF"},
      {"a line more", menu + "\r\n", "Zeile 42 ist nicht, was ein Bericht dort hat"},
      {"no ingredient",
       testsupport::ReportBytes({"Das Menü/Produkt heißt X", "und es besteht aus", "", ""}),
       "Zeile 4 ist nicht, was ein Bericht dort hat"},
      {"101 ingredients", tooMany, "Zeile 104 ist nicht, was ein Bericht dort hat"},
      {"grams above 10000", replaced("  200 g  APFEL", "10001 g  APFEL"),
       "Zeile 4 ist nicht, was ein Bericht dort hat"},
      {"a changed label", replaced("Eisen             18 mg", "Eisen             19 mg"),
       "Zeile 23 ist nicht, was ein Bericht dort hat"},
      {"a number not as written", replaced("        597.51", "        597.5 "),
       "Zeile 12 ist nicht, was ein Bericht dort hat"},
      {"a lost coverage", replaced("          27.16 %", ""),
       "Zeile 12 ist nicht, was ein Bericht dort hat"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_FALSE(nutrotab::ParseReport(c.bytes, problem)) << c.what;
    EXPECT_EQ(problem, c.problem) << c.what;
  }
  // The command says so in German and ends with 1, writing nothing.
  WriteFile("BRIEF.MEN", "Liebe Oma,\r\n");
  EXPECT_EQ(Nutrotab("report BRIEF.MEN --format html -o brief.html"), 1);
  EXPECT_EQ(ReadFile("tool.err"),
            "Datei BRIEF.MEN ist kein gespeicherter Bericht von Nutrobix (Zeile 1 ist nicht, "
            "was ein Bericht dort hat).\n");
  EXPECT_FALSE(std::filesystem::exists("brief.html"));
  EXPECT_EQ(Nutrotab("day BRIEF.MEN -o TAG.txt"), 1);
  EXPECT_EQ(ReadFile("tool.err"),
            "BRIEF.MEN ist kein gespeicherter Bericht von Nutrobix (Zeile 1 ist nicht, was ein "
            "Bericht dort hat)\n");
  EXPECT_FALSE(std::filesystem::exists("TAG.txt"));
  EXPECT_EQ(Nutrotab("report FEHLT.MEN"), 1);
  EXPECT_EQ(ReadFile("tool.err"), "Datei FEHLT.MEN kann nicht gelesen werden: gibt es nicht\n");
}

TEST_F(ReportCommands, EveryRefusalOfAListNamesItsLineAndNothingIsComputed) {
  LoadAsTheTool();
  std::string hundredOne;
  for (int i = 0; i < 101; ++i) hundredOne += "1;10\n";
  const struct {
    const char* what;
    std::string list;
    std::vector<std::string> lines;
  } cases[] = {
      {"unknown number",
       "1;10\n646;10\n",
       {"Zeile 2: es gibt kein Lebensmittel Nummer 646 (1 bis 645)"}},
      {"number 0", "0;10\n", {"Zeile 1: es gibt kein Lebensmittel Nummer 0 (1 bis 645)"}},
      {"no match", "\n\nbanane;10\n", {"Zeile 3: kein Lebensmittel enthält „banane“"}},
      {"too long a search",
       std::string(40, 'x') + ";1\n",
       {"Zeile 1: der Suchtext „" + std::string(40, 'x') + "“ muss 1 bis 39 Zeichen haben"}},
      {"grams above 10000",
       "1;10001\n",
       {"Zeile 1: die Menge „10001“ ist keine ganze Zahl von 0 bis 10000 Gramm"}},
      {"negative grams",
       "1;-1\n",
       {"Zeile 1: die Menge „-1“ ist keine ganze Zahl von 0 bis 10000 Gramm"}},
      {"grams with a comma",
       "1;12,5\n",
       {"Zeile 1: die Menge „12,5“ ist keine ganze Zahl von 0 bis 10000 Gramm"}},
      {"no semicolon", "1 200\n", {"Zeile 1: erwartet wird „Lebensmittel;Gramm“: 1 200"}},
      {"101 lines", hundredOne, {"Zeile 101: mehr als 100 Zutaten; ein Menü hat höchstens 100"}},
      {"nothing", "# leer\n", {"Die Liste enthält keine Zutat."}},
      {"ambiguous", "mild;10\n",
       [] {
         std::vector<std::string> l = {
             "Zeile 1: „mild“ passt auf 14 Lebensmittel; bitte die Nummer angeben:"};
         for (int n = 1; n <= 14; ++n)
           l.push_back(std::string(n + 3 < 10 ? 4 : 3, ' ') + std::to_string(n + 3) +
                       ". KÄSE SORTE " + std::to_string(n) + " MILD");
         return l;
       }()},
  };
  for (const auto& c : cases) {
    std::vector<editor::Ingredient> ingredients;
    const nutrotab::Outcome o = nutrotab::ReadMenuList(c.list, ingredients);
    EXPECT_FALSE(o.ok) << c.what;
    EXPECT_EQ(o.lines, c.lines) << c.what;
    EXPECT_TRUE(ingredients.empty()) << c.what;
    // The command says the same on stderr, ends with 1 and writes nothing.
    WriteFile("liste.txt", c.list);
    EXPECT_EQ(Nutrotab("compute liste.txt -o LISTE.MEN"), 1) << c.what;
    std::string said;
    for (const auto& line : c.lines) said += line + "\n";
    EXPECT_EQ(ReadFile("tool.err"), said) << c.what;
    EXPECT_EQ(ReadFile("tool.out"), "") << c.what;
    EXPECT_FALSE(std::filesystem::exists("LISTE.MEN")) << c.what;
  }
  // Exactly 100 lines and the limits of the grams are taken.
  std::vector<editor::Ingredient> ingredients;
  EXPECT_TRUE(nutrotab::ReadMenuList(hundredOne.substr(5), ingredients).ok);
  EXPECT_EQ(ingredients.size(), 100u);
  EXPECT_TRUE(nutrotab::ReadMenuList("1;0\n2;10000\n", ingredients).ok);
  // Several faults are all named; the command writes nothing and ends with 1.
  WriteFile("liste.txt", "banane;10\n1;99999\n");
  EXPECT_EQ(Nutrotab("compute liste.txt -o LISTE.MEN"), 1);
  EXPECT_EQ(ReadFile("tool.err"),
            "Zeile 1: kein Lebensmittel enthält „banane“\n"
            "Zeile 2: die Menge „99999“ ist keine ganze Zahl von 0 bis 10000 Gramm\n");
  EXPECT_FALSE(std::filesystem::exists("LISTE.MEN"));
}

TEST_F(ReportCommands, TheMenuNameIsFoldedCutAndMustHoldSomething) {
  LoadAsTheTool();
  const std::vector<editor::Ingredient> one = {{1, 100, 0}};
  nutrotab::ComputedMenu menu;
  EXPECT_TRUE(
      nutrotab::ComputeMenu(one, "Apfelkuchen: ganz groß mit sehr viel Sahne und Zimt", menu).ok);
  EXPECT_EQ(Parsed(menu.fileBytes).name,
            platform::Utf8ToCp437("APFELKUCHENoder auch  GANZ GROß MIT SEH"));
  EXPECT_EQ(menu.report.name, Parsed(menu.fileBytes).name);
  for (const char* bad : {"", "\x1b[2J"}) {
    const nutrotab::Outcome o = nutrotab::ComputeMenu(one, bad, menu);
    EXPECT_FALSE(o.ok) << bad;
  }
}

TEST_F(ReportCommands, ATableNamedOnTheCommandLineTakesPartInSearchesAndTotals) {
  const std::vector<testsupport::FixtureFood> extra = {{"QUARK", {100, 300, 12}},
                                                       {"QUARKSPEISE", {200, 400}}};
  WriteFile("ZUSNAMEN.E#1", testsupport::NamesFileBytes(extra));
  WriteFile("ZUSWERTE.E#1", testsupport::ValuesFileBytes(extra));
  WriteFile("quark.txt", "647;100\n1;100\n");
  ASSERT_EQ(Nutrotab("compute quark.txt -n Quark --table ZUSNAMEN.E#1 ZUSWERTE.E#1 --format men"),
            0)
      << ReadFile("tool.err");
  const nutrotab::Report r = Parsed(ReadFile("tool.out"));
  ASSERT_EQ(r.ingredients.size(), 2u);
  EXPECT_EQ(r.ingredients[0].name, "QUARKSPEISE");
  EXPECT_DOUBLE_EQ(r.nutrients[2].amount, 200.0 + 920.0);
  // A search finding both is ambiguous, unless a name equals it; without the table the
  // number is unknown.
  WriteFile("quark.txt", "quar;100\n");
  EXPECT_EQ(Nutrotab("compute quark.txt --table ZUSNAMEN.E#1 ZUSWERTE.E#1"), 1);
  EXPECT_NE(ReadFile("tool.err").find("  647. QUARKSPEISE"), std::string::npos);
  WriteFile("quark.txt", "quark;100\n");
  ASSERT_EQ(Nutrotab("compute quark.txt --table ZUSNAMEN.E#1 ZUSWERTE.E#1 --format men"), 0)
      << ReadFile("tool.err");
  EXPECT_EQ(Parsed(ReadFile("tool.out")).ingredients.at(0).name, "QUARK");
  WriteFile("quark.txt", "647;100\n");
  EXPECT_EQ(Nutrotab("compute quark.txt"), 1);
}

// A raw control byte other than the line end LF, in text meant for a terminal or a
// spreadsheet.
bool HasRawControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 32 && c != '\n') || b == 127;
  });
}

TEST_F(ReportCommands, ControlBytesInNamesAreShownEscapedInEveryTextAndCsv) {
  // A saved report from elsewhere whose name holds ESC and BEL, and a table whose food does.
  std::string report = testsupport::ExpectedMenuReport();
  report.replace(report.find("FR"), 2, "F\x1b]0;X\aR");
  WriteFile("FREMD.MEN", report);
  const std::vector<testsupport::FixtureFood> extra = {{"QU\x1b[2JARK\a", {100, 300, 12}}};
  WriteFile("ZN", testsupport::NamesFileBytes(extra));
  WriteFile("ZW", testsupport::ValuesFileBytes(extra));
  WriteFile("quark.txt", "646;100\n");
  const struct {
    std::string call, shown;
  } cases[] = {
      {"report FREMD.MEN", "Das Menü/Produkt heißt F\\x1B]0;X\\x07RÜHSTÜCK\n"},
      {"report FREMD.MEN --format csv", "Menü;\"F\\x1B]0;X\\x07RÜHSTÜCK\";;;;\n"},
      {"compute quark.txt --table ZN ZW --format text", "  100 g  QU\\x1B[2JARK\\x07\n"},
      {"compute quark.txt --table ZN ZW --format csv", "Zutat;QU\\x1B[2JARK\\x07;100;g;;\n"},
      {"day FREMD.MEN", "FREMD.MEN: F\\x1B]0;X\\x07RÜHSTÜCK (3 Zutaten)\n"},
      {"day FREMD.MEN --format csv",
       "Quelle;\"FREMD.MEN: F\\x1B]0;X\\x07RÜHSTÜCK (3 Zutaten)\";;;;\n"},
      {"rank Eiweiß --top 1 --table ZN ZW", "  646  QU\\x1B[2JARK\\x07 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    ASSERT_EQ(Nutrotab(c.call), 0) << ReadFile("tool.err");
    const std::string out = ReadFile("tool.out");
    EXPECT_NE(out.find(c.shown), std::string::npos) << out;
    EXPECT_FALSE(HasRawControl(out)) << out;
    EXPECT_FALSE(HasRawControl(ReadFile("tool.err"))) << ReadFile("tool.err");
  }
}

TEST_F(ReportCommands, FormulaNamesAreGuardedInEveryCsvAndNumbersAreLeftAsTheyAre) {
  const std::vector<testsupport::FixtureFood> extra = {{"-ZUCKER", {100, 300, 12}},
                                                       {"@SUMME(A1)", {100, 200}}};
  WriteFile("ZN", testsupport::NamesFileBytes(extra));
  WriteFile("ZW", testsupport::ValuesFileBytes(extra));
  WriteFile("liste.txt", "646;100\n647;50\n1;200\n");
  ASSERT_EQ(Nutrotab("compute liste.txt -n =1+1 --table ZN ZW -o +49.MEN"), 0)
      << ReadFile("tool.err");
  const struct {
    std::string call;
    std::vector<std::string> rows;
  } cases[] = {
      {"compute liste.txt -n =1+1 --table ZN ZW --format csv",
       {"Menü;'=1+1;;;;\n", "Zutat;'-ZUCKER;100;g;;\n", "Zutat;'@SUMME(A1);50;g;;\n",
        "Zutat;APFEL;200;g;;\n", "Inhaltsstoff;Kilojoule;2240,00;kJ;9200;24,35\n"}},
      {"report +49.MEN --format csv", {"Menü;'=1+1;;;;\n", "Zutat;'-ZUCKER;100;g;;\n"}},
      {"day +49.MEN --table ZN ZW --format csv",
       {"Quelle;'+49.MEN: =1+1 (3 Zutaten);;;;\n",
        "Inhaltsstoff;Kilojoule;2240,00;kJ;9200;24,35\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    ASSERT_EQ(Nutrotab(c.call), 0) << ReadFile("tool.err");
    const std::string out = ReadFile("tool.out");
    for (const auto& row : c.rows) EXPECT_NE(out.find(row), std::string::npos) << row << out;
  }
}

TEST_F(ReportCommands, DayOfTwoMenusEqualsTheirJoinedListInEveryTotal) {
  LoadAsTheTool();
  const std::string first = "1;200\n2;50\n3;100\n", second = "1;100\n4;30\n34;5\n";
  const std::vector<std::pair<std::string, std::string>> files = {
      {"FRÜH.MEN", Computed(first, "früh")}, {"ABEND.MEN", Computed(second, "abend")}};
  const nutrotab::Report joined = Parsed(Computed(first + second, "beide"));
  nutrotab::Report day;
  const nutrotab::Outcome o = nutrotab::SumMenus(files, 1, day);
  ASSERT_TRUE(o.ok) << (o.lines.empty() ? "" : o.lines.front());
  EXPECT_TRUE(o.notes.empty());
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l) {
    const auto& a = day.nutrients[static_cast<std::size_t>(l)];
    const auto& b = joined.nutrients[static_cast<std::size_t>(l)];
    EXPECT_EQ(a.amount, b.amount) << l;
    EXPECT_EQ(a.coverage, b.coverage) << l;
  }
  EXPECT_GT(day.nutrients[23].amount, 0.0);
  EXPECT_EQ(day.sources, (std::vector<std::string>{"FRÜH.MEN: FRÜH (3 Zutaten)",
                                                   "ABEND.MEN: ABEND (3 Zutaten)"}));
  // Divided by the days, each total is the daily share.
  nutrotab::Report perDay;
  ASSERT_TRUE(nutrotab::SumMenus(files, 2, perDay).ok);
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l)
    EXPECT_NEAR(perDay.nutrients[static_cast<std::size_t>(l)].amount,
                joined.nutrients[static_cast<std::size_t>(l)].amount / 2, 0.0051)
        << l;
}

TEST_F(ReportCommands, ADayOfMoreThanAHundredIngredientsIsSummedInFull) {
  LoadAsTheTool();
  std::string list;
  for (int n = 1; n <= 60; ++n) list += std::to_string(n) + ";" + std::to_string(n) + "\n";
  const std::string menu = Computed(list, "groß");
  nutrotab::Report week;
  ASSERT_TRUE(nutrotab::SumMenus({{"A.MEN", menu}, {"B.MEN", menu}, {"C.MEN", menu}}, 3, week).ok);
  const nutrotab::Report one = Parsed(menu);
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l)
    EXPECT_NEAR(week.nutrients[static_cast<std::size_t>(l)].amount,
                one.nutrients[static_cast<std::size_t>(l)].amount, 0.0051)
        << l;
  EXPECT_GT(one.nutrients[2].amount, 0.0);
}

TEST_F(ReportCommands, DayRefusesProductsUnknownFoodsAndSaysWhenValuesChanged) {
  LoadAsTheTool();
  const std::string menu = Computed("1;200\n", "alt");
  std::string other = menu;
  const std::string kcal = "Kilokalorien       2200        ";
  other.replace(other.find(kcal) + kcal.size(), 6, "999.99");
  nutrotab::Report day;
  nutrotab::Outcome o = nutrotab::SumMenus({{"ALT.MEN", other}}, 1, day);
  EXPECT_TRUE(o.ok);
  ASSERT_EQ(o.notes.size(), 1u);
  EXPECT_EQ(o.notes[0],
            "Hinweis: ALT.MEN wurde mit anderen Werten gespeichert, als die Tabellen heute geben; "
            "summiert werden die heutigen.");
  EXPECT_EQ(day.nutrients[1].amount, Parsed(menu).nutrients[1].amount);
  std::string unknown = menu;
  unknown.replace(unknown.find("APFEL"), 5, "BIRNE");
  o = nutrotab::SumMenus({{"P.PRO", testsupport::ExpectedProductReport()},
                          {"U.MEN", unknown},
                          {"X.MEN", "kein Bericht"}},
                         1, day);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(
      o.lines,
      (std::vector<std::string>{
          "P.PRO ist kein Menü, sondern ein Produkt",
          "U.MEN: die Zutat „BIRNE“ gibt es in den geladenen Tabellen nicht",
          "X.MEN ist kein gespeicherter Bericht von Nutrobix (Zeile 1 endet nicht mit CR LF)"}));
  // A name that two loaded foods share cannot say which one the menu holds.
  const std::vector<testsupport::FixtureFood> twin = {{"APFEL", {100, 1}}};
  WriteFile("ZUSNAMEN.E#2", testsupport::NamesFileBytes(twin));
  WriteFile("ZUSWERTE.E#2", testsupport::ValuesFileBytes(twin));
  nutrotab::UnloadFoods();
  ASSERT_TRUE(
      nutrotab::LoadFoods(std::pair<fs::path, fs::path>{"ZUSNAMEN.E#2", "ZUSWERTE.E#2"}).ok);
  o = nutrotab::SumMenus({{"ALT.MEN", menu}}, 1, day);
  EXPECT_EQ(o.lines, std::vector<std::string>{
                         "ALT.MEN: die Zutat „APFEL“ steht mehrmals in den geladenen Tabellen"});
}

TEST_F(ReportCommands, NutrientsAreFoundByTheirLabelsAndShortGermanNames) {
  const struct {
    const char* name;
    std::optional<data::ReportLine> line;
  } cases[] = {
      {"Jod", 13},
      {"jod", 13},
      {"Iod", 13},
      {"Vitamin D", 24},
      {"vitamind", 24},
      {"VITAMIN B12", 22},
      {"Eisen", 12},
      {"Folsäure", 28},
      {"Folsaeure", 28},
      {"Eiweiss", 3},
      {"Protein", 3},
      {"Energie", 1},
      {"Kilojoule", 2},
      {"Pantothensäure", 29},
      {"Vitamin", std::nullopt},
      {"", std::nullopt},
      {"Eisenhut", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(nutrotab::NutrientByName(c.name), c.line) << c.name;
}

class Ranking : public testsupport::EditorScreen {
 protected:
  void SetUp() override {
    EditorScreen::SetUp();
    data::CloseBaseValues();
    const double none = std::nan("");
    std::vector<double> orange(30, none), paprika(30, none), brot(30, none), saft(30, none),
        tee(30, none);
    orange[0] = 100, orange[1] = 200, orange[22] = 50;
    paprika[0] = 50, paprika[1] = 60, paprika[22] = 60;
    brot[0] = 100, brot[1] = 1000, brot[22] = 0;
    saft[1] = 1, saft[22] = 0.4;  // no portion size: per gram
    tee[0] = 100, tee[22] = 10;   // no energy
    std::vector<testsupport::FixtureFood> foods = {
        {"ORANGE", orange}, {"PAPRIKA", paprika}, {"BROT", brot}, {"SAFT", saft}, {"TEE", tee}};
    while (foods.size() < data::kBaseProducts)
      foods.push_back({"FOOD " + std::to_string(foods.size() + 1), {100, 10}});
    WriteFile("PRONAMEN.DAT", testsupport::NamesFileBytes(foods));
    WriteFile("PROWERTE.DAT", testsupport::ValuesFileBytes(foods));
    ASSERT_TRUE(nutrotab::LoadFoods(std::nullopt).ok);
  }
  void TearDown() override {
    nutrotab::UnloadFoods();
    EditorScreen::TearDown();
  }
};

TEST_F(Ranking, FoodsAreRankedPer100GramsAndPer100Kilocalories) {
  // Vitamin C per 100 g, and per 100 kcal from the kilojoules of 100 g.
  const struct {
    nutrotab::RankBasis basis;
    std::vector<std::pair<std::string, double>> order;
    int withoutEnergy;
  } cases[] = {
      {nutrotab::RankBasis::kPer100g,
       {{"PAPRIKA", 120}, {"ORANGE", 50}, {"SAFT", 40}, {"TEE", 10}, {"BROT", 0}},
       0},
      {nutrotab::RankBasis::kPer100kcal,
       {{"PAPRIKA", 60 / (60 / 4.184) * 100},
        {"SAFT", 40 / (100 / 4.184) * 100},
        {"ORANGE", 50 / (200 / 4.184) * 100},
        {"BROT", 0}},
       1},
  };
  for (const auto& c : cases) {
    const nutrotab::Ranking r = nutrotab::RankFoods(23, c.basis);
    ASSERT_EQ(r.foods.size(), c.order.size());
    for (std::size_t i = 0; i < c.order.size(); ++i) {
      EXPECT_EQ(r.foods[i].name, c.order[i].first) << i;
      EXPECT_NEAR(r.foods[i].amount, c.order[i].second, 0.05) << c.order[i].first;
      EXPECT_NEAR(*r.foods[i].coverage, c.order[i].second / 75 * 100, 0.1) << c.order[i].first;
    }
    EXPECT_EQ(r.withoutValue, 640);
    EXPECT_EQ(r.withoutEnergy, c.withoutEnergy);
  }
  // The command: the top foods, and what was left out, counted.
  ASSERT_EQ(Nutrotab("rank \"vitamin c\" --top 2 --per 100kcal"), 0) << ReadFile("tool.err");
  const std::string out = ReadFile("tool.out");
  EXPECT_EQ(out.substr(0, out.find('\n')),
            "Die 2 Lebensmittel mit dem meisten Vitamin C je 100 kcal, von 4 Einträgen mit "
            "Angabe:");
  EXPECT_NE(out.find("   1.    2  PAPRIKA "), std::string::npos) << out;
  EXPECT_NE(out.find("   2.    4  SAFT "), std::string::npos) << out;
  EXPECT_EQ(out.find("ORANGE"), std::string::npos) << out;
  EXPECT_NE(out.find("\n640 Einträge ohne Angabe für Vitamin C ausgelassen.\n"
                     "1 Eintrag ohne Angabe der Energie ausgelassen.\n"),
            std::string::npos)
      << out;
}

TEST_F(Ranking, WrongCallsEndWithTwoAndUnknownNutrientsWithOne) {
  const struct {
    const char* arguments;
    int code;
    const char* firstLine;
  } cases[] = {
      {"rank Bor", 1, "Den Nährstoff „Bor“ kenne ich nicht. Bekannt sind:"},
      {"rank Jod --per 1kg", 2, "nutrotab: --per nimmt 100g, 100kcal oder portion"},
      {"rank Jod --ohne-gewuerze=ja", 2, "nutrotab: unbekannte Option \"--ohne-gewuerze=ja\""},
      {"rank Jod --top 0", 2, "nutrotab: --top braucht eine ganze Zahl von 1 bis 999"},
      {"rank Jod --top", 2, "nutrotab: Option --top braucht einen Wert"},
      {"rank Jod --farbe rot", 2, "nutrotab: unbekannte Option \"--farbe\""},
      {"report A.MEN --format pdf", 2, "nutrotab: unbekanntes Format pdf"},
      {"compute", 2, "nutrotab: compute braucht genau eine Liste"},
      {"day --per-day 0 A.MEN", 2, "nutrotab: --per-day braucht eine ganze Zahl von 1 bis 3660"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Nutrotab(c.arguments), c.code) << c.arguments;
    const std::string err = ReadFile("tool.err");
    EXPECT_EQ(err.substr(0, err.find('\n')), c.firstLine) << c.arguments;
  }
}

}  // namespace

// The page for a consultation (day and report with --person and --datum), with the real
// nutrotab on the shipped foods and BLS extract: the meals with their foods, the energy
// shares, the extra values against the extract rows worked out by hand, the count of
// ingredients without a value per nutrient against the value files, foods of an additional
// table, a product, the heading of the page, every refusal, and the rows of a page without
// the options kept as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "nutrotab/consultation.h"
#include "nutrotab/csv.h"
#include "nutrotab/shipped_files.h"
#include "platform/text.h"
#include "tests/editor/expected_reports.h"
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

// The rows of a CSV whose first cell is `kind`, each as its cells.
std::vector<std::vector<std::string>> Rows(const std::string& csv, const std::string& kind) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& line : Lines(csv))
    if (auto f = Fields(line); !f.empty() && f[0] == kind) rows.push_back(std::move(f));
  return rows;
}

// The amount cell of the row `kind;name`, as a number; empty when the row or its amount is
// missing.
std::optional<double> Amount(const std::string& csv, const std::string& kind,
                             const std::string& name) {
  for (const auto& row : Rows(csv, kind))
    if (row.size() > 2 && row[1] == name && !row[2].empty()) {
      std::string problem;
      return nutrotab::ParseGermanNumber(row[2], problem);
    }
  return std::nullopt;
}

// The lines of `csv` without those of the given kinds.
std::string Without(const std::string& csv, const std::vector<std::string>& kinds) {
  std::string out;
  for (const auto& line : Lines(csv)) {
    const auto f = Fields(line);
    if (!f.empty() && std::find(kinds.begin(), kinds.end(), f[0]) != kinds.end()) continue;
    out += line + "\n";
  }
  return out;
}

// The rows of the page for a consultation that a report without it does not have.
const std::vector<std::string> kConsultationRows = {"Person",     "Datum",          "Energieanteil",
                                                    "Zusatzwert", "Ohne BLS-Werte", "Ohne Angabe"};

// The food of the additional table: a quark typed in with energy, protein, fat and
// carbohydrate only (food 646 beside the base table).
const std::vector<testsupport::FixtureFood> kQuark = {
    {platform::Utf8ToCp437("KRÄUTERQUARK DER PRAXIS"), {100, 400, 12, 5, 3}}};

// The extract rows of the test's base foods, per 100 g, as bls4_foods_seda.csv holds them (an
// empty cell is "not given").
struct ExtractRow {
  int food;  // its number in the base table
  const char* code;
  std::optional<double> sodiumMg, saturatedFat, sugar, cholesterolMg, alcohol, carbohydrate;
};
const ExtractRow kRows[] = {
    // Hafer Flocken (HAFERFLOCKEN)
    {26, "C133000", 1.98, 1.34, 0.74, 0.0, 0.0, 53.3},
    // Vollmilch frisch, 3,5 % Fett, pasteurisiert (VOLLMILCH 3,5 %); no alcohol
    {315, "M111300", 34.9, 2.209, 4.03, 13.9, std::nullopt, 4.03},
    // Pilsner Bier (PILSNER BIER)
    {382, "P163000", 1.5, 0.0, 0.108, 0.0, 3.8796, 2.218},
    // Eierteigwaren gekocht (EIERNUDELN GEKOCHT): the selection leaves its sodium out
    {101, "E432032", 98.0, 0.318, 0.613, 1.0, 0.0, 24.72},
    // Gouda 48 % Fett i. Tr. (GOUDA); no alcohol
    {349, "M402600", 868.0, 22.53, 0.0, 50.35, std::nullopt, 0.0},
};

// FRÜHSTÜCK: 60 g Haferflocken, 200 g Vollmilch. ABEND: 500 g Pils, 250 g Eiernudeln, 40 g
// Gouda, 100 g of the quark. From the rows above, grams / 100 x the value per 100 g:
//   sodium  1,188 + 69,8 + 7,5 + (left out) + 347,2 = 425,688 mg; salt x 2,5 = 1,06422 g
//   saturates 0,804 + 4,418 + 0 + 0,795 + 9,012 = 15,029 g
//   sugar 0,444 + 8,06 + 0,54 + 1,5325 + 0 = 10,5765 g
//   cholesterol 0 + 27,8 + 0 + 2,5 + 20,14 = 50,44 mg
//   alcohol 0 + (none) + 19,398 + 0 + (none) = 19,398 g
//   carbohydrate 31,98 + 8,06 + 11,09 + 61,8 + 0 = 112,93 g: 9,41083 BE (/ 12), 11,293 KE (/ 10)
// Without a value: the quark everywhere, the Eiernudeln for salt, milk and Gouda for alcohol.
constexpr const char* kMeals = "FRÜH.MEN ABEND.MEN --table ZUSNAMEN.E#1 ZUSWERTE.E#1";

class ConsultationPage : public testsupport::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    for (const char* f : {"PRONAMEN.DAT", "PROWERTE.DAT"}) fs::copy_file(kShare / f, f);
    WriteFile("ZUSNAMEN.E#1", testsupport::NamesFileBytes(kQuark));
    WriteFile("ZUSWERTE.E#1", testsupport::ValuesFileBytes(kQuark));
    WriteFile("früh.txt", "26;60\n315;200\n");
    WriteFile("abend.txt", "382;500\n101;250\n349;40\n646;100\n");
    ASSERT_EQ(Nutrotab("compute früh.txt -n Frühstück -o FRÜH.MEN"), 0) << ReadFile("tool.err");
    ASSERT_EQ(Nutrotab("compute abend.txt -n Abend -o ABEND.MEN --table ZUSNAMEN.E#1 "
                       "ZUSWERTE.E#1"),
              0)
        << ReadFile("tool.err");
  }
  // The day's CSV with a person and a date; extra options after them.
  static std::string DayCsv(const std::string& more = "") {
    EXPECT_EQ(Nutrotab(std::string("day ") + kMeals +
                       " --format csv --person \"Anna Berger\" --datum 2026-03-14" + more),
              0)
        << ReadFile("tool.err");
    return ReadFile("tool.out");
  }
};

TEST_F(ConsultationPage, TheRowsWrittenInTheTestAreThoseOfTheShippedExtract) {
  nutrotab::Extract extract;
  std::string error;
  ASSERT_TRUE(nutrotab::LoadExtract(kShare / "quellen" / "bls4_foods_seda.csv", extract, error))
      << error;
  // The n-th food row of the selection is base food n.
  std::vector<std::string> codes;
  bool header = true;
  for (const auto& line : Lines(ReadFile(kShare / "quellen" / "auswahl.csv"))) {
    if (line.empty() || line[0] == '#') continue;
    if (!header) codes.push_back(line.substr(0, line.find(';')));
    header = false;
  }
  for (const ExtractRow& r : kRows) {
    SCOPED_TRACE(r.code);
    ASSERT_GE(codes.size(), static_cast<std::size_t>(r.food));
    EXPECT_EQ(codes[static_cast<std::size_t>(r.food - 1)], r.code);
    const nutrotab::BlsFood* f = nutrotab::FindBlsFood(extract, r.code);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->slots[7], r.sodiumMg);
    EXPECT_EQ(f->saturatedFat, r.saturatedFat);
    EXPECT_EQ(f->sugar, r.sugar);
    EXPECT_EQ(f->cholesterol, r.cholesterolMg);
    EXPECT_EQ(f->alcohol, r.alcohol);
    EXPECT_EQ(f->slots[5], r.carbohydrate);
  }
}

TEST_F(ConsultationPage, TheDayListsEachMenuAsAMealWithItsFoodsAndGrams) {
  const std::string csv = DayCsv(" --referenz dge --geschlecht w --alter 34");
  const auto lines = Lines(csv);
  ASSERT_GT(lines.size(), 16u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 16),
            (std::vector<std::string>{
                "Art;Bezeichnung;Menge;Einheit;Tagesdosis;Deckungsgrad in %;Bezug",
                "Summe;Summe von 2 Menüs;;;;;",
                "Person;Anna Berger;;;;;",
                "Datum;2026-03-14;;;;;",
                "Referenz;DGE 2025, Frau, 25 bis unter 51 Jahre;;;;;",
                "Quelle;FRÜH.MEN: FRÜHSTÜCK (2 Zutaten);;;;;",
                "Quelle;ABEND.MEN: ABEND (4 Zutaten);;;;;",
                "Mahlzeit;FRÜHSTÜCK;;;;;",
                "Zutat;HAFERFLOCKEN;60;g;;;",
                "Zutat;VOLLMILCH 3,5 %;200;g;;;",
                "Mahlzeit;ABEND;;;;;",
                "Zutat;PILSNER BIER oder auch PILS oder auch KÖLSCH;500;g;;;",
                "Zutat;EIERNUDELN GEKOCHT oder auch EIERTEIGWAREN;250;g;;;",
                "Zutat;GOUDA oder auch SCHNITTKÄSE;40;g;;;",
                "Zutat;KRÄUTERQUARK DER PRAXIS;100;g;;;",
                "Inhaltsstoff;Kilokalorien" + lines[15].substr(25),
            }));
  // Every row has the seven cells of a profile's CSV; against the program's own, six.
  for (const auto& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 6) << line;
  for (const auto& line : Lines(DayCsv()))
    EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 5) << line;
  EXPECT_EQ(Rows(DayCsv(), "Referenz"),
            (std::vector<std::vector<std::string>>{
                {"Referenz", "Tagesdosen des Programms", "", "", "", ""}}));
}

TEST_F(ConsultationPage, TheExtraValuesAreTheExtractRowsSummedOverTheDay) {
  const struct Case {
    const char* options;
    std::vector<std::string> rows;
  } cases[] = {
      {"",
       {"Zusatzwert;Salz;1,06;g;;", "Zusatzwert;gesättigte Fettsäuren;15,03;g;;",
        "Zusatzwert;Zucker;10,58;g;;", "Zusatzwert;Cholesterin;50,44;mg;;",
        "Zusatzwert;Alkohol;19,40;g;;", "Zusatzwert;Broteinheiten;9,41;BE;;",
        "Zusatzwert;Kohlenhydrateinheiten;11,29;KE;;"}},
      // The average of two days: each sum halved (0,53211 g salt, 4,70542 BE, 5,6465 KE).
      {" --per-day 2",
       {"Zusatzwert;Salz;0,53;g;;", "Zusatzwert;gesättigte Fettsäuren;7,51;g;;",
        "Zusatzwert;Zucker;5,29;g;;", "Zusatzwert;Cholesterin;25,22;mg;;",
        "Zusatzwert;Alkohol;9,70;g;;", "Zusatzwert;Broteinheiten;4,71;BE;;",
        "Zusatzwert;Kohlenhydrateinheiten;5,65;KE;;"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    std::vector<std::string> extras;
    for (const auto& line : Lines(DayCsv(c.options)))
      if (line.starts_with("Zusatzwert;")) extras.push_back(line);
    EXPECT_EQ(extras, c.rows);
  }
  // Who has no value for which, and the food without a BLS row by name.
  const std::string csv = DayCsv();
  const auto withoutValue = [&](const std::string& name) {
    return Amount(csv, "Ohne Angabe", name).value_or(0);
  };
  EXPECT_EQ(withoutValue("Salz"), 2);
  EXPECT_EQ(withoutValue("Alkohol"), 3);
  for (const char* name :
       {"gesättigte Fettsäuren", "Zucker", "Cholesterin", "Broteinheiten", "Kohlenhydrateinheiten"})
    EXPECT_EQ(withoutValue(name), 1) << name;
  EXPECT_EQ(Rows(csv, "Ohne BLS-Werte"),
            (std::vector<std::vector<std::string>>{
                {"Ohne BLS-Werte", "KRÄUTERQUARK DER PRAXIS", "100", "g", "", ""}}));
}

TEST_F(ConsultationPage, TheEnergySharesFollowTheFactorsAndAddUpTo100) {
  const std::string csv = DayCsv();
  const double protein = *Amount(csv, "Inhaltsstoff", "Eiweiß"),
               fat = *Amount(csv, "Inhaltsstoff", "Fett"),
               carbohydrate = *Amount(csv, "Inhaltsstoff", "Kohlenhydrate"), alcohol = 19.398;
  const double kcal[] = {4 * protein, 9 * fat, 4 * carbohydrate, 7 * alcohol};
  const double total = kcal[0] + kcal[1] + kcal[2] + kcal[3];
  double sum = 0;
  int i = 0;
  for (const char* name : {"Eiweiß", "Fett", "Kohlenhydrate", "Alkohol"}) {
    SCOPED_TRACE(name);
    const auto share = Amount(csv, "Energieanteil", name);
    ASSERT_TRUE(share.has_value());
    EXPECT_NEAR(*share, kcal[i++] / total * 100, 0.1);
    sum += *share;
  }
  EXPECT_NEAR(sum, 100.0, 1e-9);
  EXPECT_GT(*Amount(csv, "Energieanteil", "Alkohol"), 5.0);  // the beer counts
}

// The shares in tenths: the largest remainders get what plain rounding leaves short of 100.
TEST(EnergyShares, AreRoundedToAddUpTo100) {
  const struct Case {
    double protein, fat, carbohydrate, alcohol;
    std::optional<std::array<double, 4>> shares;
  } cases[] = {
      {10, 5, 20, 5, std::array<double, 4>{20, 22.5, 40, 17.5}},  // 40, 45, 80, 35 kcal
      {25, 0, 0, 0, std::array<double, 4>{100, 0, 0, 0}},
      // 36 kcal each: 33,33 % three times, whose plain rounding makes 99,9.
      {9, 4, 9, 0, std::array<double, 4>{33.4, 33.3, 33.3, 0}},
      // 4 and 9 kcal: 30,77 and 69,23 %.
      {1, 1, 0, 0, std::array<double, 4>{30.8, 69.2, 0, 0}},
      {0, 0, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.protein) + " " + std::to_string(c.fat));
    EXPECT_EQ(nutrotab::EnergyShares(c.protein, c.fat, c.carbohydrate, c.alcohol), c.shares);
  }
  // 4, 9, 4 and 7 kcal: 16,67, 37,5, 16,67 and 29,17 %, plainly rounded 100,1.
  const auto odd = nutrotab::EnergyShares(1, 1, 1, 1);
  ASSERT_TRUE(odd.has_value());
  EXPECT_NEAR((*odd)[0] + (*odd)[1] + (*odd)[2] + (*odd)[3], 100.0, 1e-9);
  EXPECT_EQ((*odd)[1], 37.5);
}

// Per nutrient, the ingredients whose table has no value: read here from the value files
// themselves (a slot's present flag is bit 15 of its little-endian word).
TEST_F(ConsultationPage, EveryNutrientCountsTheIngredientsWithoutAValue) {
  const std::string base = ReadFile("PROWERTE.DAT"), added = ReadFile("ZUSWERTE.E#1");
  const auto present = [&](int food, int slot) {
    const std::string& file = food > 645 ? added : base;
    const std::size_t at =
        static_cast<std::size_t>((food > 645 ? food - 646 : food - 1) * 60 + (slot - 1) * 2 + 1);
    return (static_cast<unsigned char>(file.at(at)) & 0x80) != 0;
  };
  const std::string csv = DayCsv();
  const auto lines = Lines(csv);
  int nutrients = 0, counted = 0;
  for (const auto& row : Rows(csv, "Inhaltsstoff")) {
    if (row[1].starts_with("Salz")) continue;
    const int line = ++nutrients, slot = line == 1 ? 2 : line;
    int without = 0;
    for (int food : {26, 315, 382, 101, 349, 646}) without += present(food, slot) ? 0 : 1;
    SCOPED_TRACE(row[1]);
    EXPECT_EQ(Amount(csv, "Ohne Angabe", row[1]).value_or(0), without);
    counted += without;
  }
  EXPECT_EQ(nutrients, 30);
  EXPECT_GT(counted, 25);  // the quark alone has no value for 25 of them
  // The page counts them in its own column; the sodium of the Eiernudeln and the quark.
  ASSERT_EQ(Nutrotab(std::string("day ") + kMeals + " --format html --datum 2026-03-14"), 0);
  const std::string page = ReadFile("tool.out");
  EXPECT_NE(page.find("<th class=\"zahl\">ohne Angabe</th>"), std::string::npos);
  EXPECT_NE(page.find("<tr><td>Natrium</td><td class=\"zahl\">5000 mg</td><td "
                      "class=\"zahl\">425,69 mg</td><td class=\"zahl\">2</td>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("wie viele Zutaten (von 6 Zutaten) für den Inhaltsstoff keinen Wert"),
            std::string::npos);
}

TEST_F(ConsultationPage, AFoodOfAnAdditionalTableIsCountedAndNamed) {
  ASSERT_EQ(Nutrotab(std::string("day ") + kMeals + " --format html --person Anna"), 0)
      << ReadFile("tool.err");
  const std::string page = ReadFile("tool.out");
  EXPECT_NE(page.find("Ohne Angabe: 1 Zutat (100 g KRÄUTERQUARK DER PRAXIS), ohne Zeile im BLS: "
                      "Lebensmittel einer Zusatztabelle und eingegebene Produkte haben keine."),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<tr><td>Alkohol</td><td class=\"zahl\">19,40 g</td><td "
                      "class=\"zahl\">3</td></tr>"),
            std::string::npos);
  // A menu of such foods alone has no extra value at all.
  WriteFile("quark.txt", "646;250\n");
  ASSERT_EQ(Nutrotab("compute quark.txt -o QUARK.MEN --table ZUSNAMEN.E#1 ZUSWERTE.E#1"), 0);
  ASSERT_EQ(Nutrotab("day QUARK.MEN --table ZUSNAMEN.E#1 ZUSWERTE.E#1 --format csv --person A"), 0);
  const std::string csv = ReadFile("tool.out");
  for (const auto& row : Rows(csv, "Zusatzwert")) EXPECT_EQ(row[2], "") << row[1];
  EXPECT_EQ(Rows(csv, "Ohne BLS-Werte").size(), 1u);
  EXPECT_EQ(Amount(csv, "Ohne Angabe", "Salz"), 1);
  // Its energy comes from protein, fat and carbohydrate: 30 x 4, 12,5 x 9 and 7,5 x 4 kcal
  // of 262,5 kcal are 45,71, 42,86 and 11,43 %.
  EXPECT_EQ(Amount(csv, "Energieanteil", "Eiweiß"), 45.7);
  EXPECT_EQ(Amount(csv, "Energieanteil", "Fett"), 42.9);
  EXPECT_EQ(Amount(csv, "Energieanteil", "Kohlenhydrate"), 11.4);
  EXPECT_EQ(Amount(csv, "Energieanteil", "Alkohol"), 0);
}

TEST_F(ConsultationPage, ASavedMenusReportHasTheAdditionsOfItsDay) {
  const std::string options = " --table ZUSNAMEN.E#1 ZUSWERTE.E#1 --format csv --datum 2026-03-14";
  ASSERT_EQ(Nutrotab("report ABEND.MEN" + options), 0) << ReadFile("tool.err");
  const std::string report = ReadFile("tool.out");
  ASSERT_EQ(Nutrotab("day ABEND.MEN" + options), 0);
  const std::string day = ReadFile("tool.out");
  for (const std::string kind : {"Energieanteil", "Zusatzwert", "Ohne BLS-Werte", "Ohne Angabe"}) {
    SCOPED_TRACE(kind);
    EXPECT_FALSE(Rows(report, kind).empty());
    EXPECT_EQ(Rows(report, kind), Rows(day, kind));
  }
  // The report's ingredients stay its own rows, without a meal.
  EXPECT_EQ(Rows(report, "Mahlzeit").size(), 0u);
  EXPECT_EQ(Rows(report, "Zutat").size(), 4u);
  // Without the table its quark cannot be found: refused, as day refuses it.
  EXPECT_EQ(Nutrotab("report ABEND.MEN --format csv --person A"), 1);
  EXPECT_EQ(ReadFile("tool.err"),
            "ABEND.MEN: die Zutat „KRÄUTERQUARK DER PRAXIS“ gibt es in den geladenen Tabellen "
            "nicht\n");
  EXPECT_EQ(ReadFile("tool.out"), "");
}

TEST_F(ConsultationPage, AProductHasItsEnergySharesButNoBlsRow) {
  WriteFile("KÄSEBROT.PRO", testsupport::ExpectedProductReport());
  ASSERT_EQ(Nutrotab("report KÄSEBROT.PRO --format csv --person Anna"), 0) << ReadFile("tool.err");
  const std::string csv = ReadFile("tool.out");
  EXPECT_EQ(
      Rows(csv, "Ohne BLS-Werte"),
      (std::vector<std::vector<std::string>>{{"Ohne BLS-Werte", "KÄSEBROT", "250", "g", "", ""}}));
  for (const auto& row : Rows(csv, "Zusatzwert")) EXPECT_EQ(row[2], "") << row[1];
  // Its protein, fat and carbohydrate are 0: no shares.
  for (const auto& row : Rows(csv, "Energieanteil")) EXPECT_EQ(row[2], "") << row[1];
  EXPECT_EQ(Rows(csv, "Energieanteil").size(), 4u);
  // Its page counts no ingredients without a value: it has none.
  ASSERT_EQ(Nutrotab("report KÄSEBROT.PRO --format html --person Anna"), 0);
  const std::string page = ReadFile("tool.out");
  EXPECT_EQ(page.find("ohne Angabe</th><th class=\"zahl\">Deckungsgrad"), std::string::npos);
  EXPECT_EQ(page.find("von 0 Zutaten"), std::string::npos);
  EXPECT_NE(page.find("Ohne Angabe: 1 Zutat (250 g KÄSEBROT)"), std::string::npos);
}

TEST_F(ConsultationPage, TheHeadingNamesThePersonTheDateAndTheProfile) {
  ASSERT_EQ(Nutrotab(std::string("day ") + kMeals +
                     " --format html --person \"Anna Berger & Söhne <1>\" --datum 2026-03-14 "
                     "--referenz dge --geschlecht w --alter 34"),
            0)
      << ReadFile("tool.err");
  const std::string page = ReadFile("tool.out");
  EXPECT_NE(page.find("<table class=\"kopf\">\n"
                      "<tr><th>Person</th><td class=\"person\">Anna Berger &amp; Söhne "
                      "&lt;1&gt;</td></tr>\n"
                      "<tr><th>Datum</th><td>14.03.2026</td></tr>\n"
                      "<tr><th>Referenzwerte</th><td>DGE 2025, Frau, 25 bis unter 51 "
                      "Jahre</td></tr>\n"
                      "</table>\n"
                      "<h2>Mahlzeiten</h2>\n<h3>FRÜHSTÜCK</h3>\n<ul class=\"zutaten\">\n"
                      "<li><span class=\"g\">60 g</span>HAFERFLOCKEN</li>\n"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("<h2>Summiert</h2>"), std::string::npos);
  EXPECT_NE(page.find("<h2>Energieanteile</h2>"), std::string::npos);
  EXPECT_NE(page.find("<h2>Zusatzwerte aus dem BLS</h2>"), std::string::npos);
  // Without --datum, the day it was made; without --person, no person.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char today[16];
  std::strftime(today, sizeof today, "%d.%m.%Y", &local);
  ASSERT_EQ(Nutrotab("report FRÜH.MEN --format html --referenz lmiv --datum=" + nutrotab::Today()),
            0);
  const std::string dated = ReadFile("tool.out");
  ASSERT_EQ(Nutrotab("report FRÜH.MEN --format html --referenz lmiv --person x"), 0);
  EXPECT_NE(ReadFile("tool.out").find(std::string("<tr><th>Datum</th><td>") + today),
            std::string::npos);
  EXPECT_EQ(dated.find("<th>Person</th>"), std::string::npos);
  EXPECT_NE(dated.find("<tr><th>Referenzwerte</th><td>LMIV, Referenzmengen für Erwachsene"),
            std::string::npos);
}

// The rows of a report and a day stay as they were, with the same profile: the page for a
// consultation only adds rows (and for a day, its meals).
TEST_F(ConsultationPage, ItAddsRowsAndKeepsEveryOtherRowAsItWas) {
  for (const std::string profile : {"", " --referenz dge --geschlecht m --alter 70"}) {
    SCOPED_TRACE(profile);
    std::vector<std::string> added = kConsultationRows;
    if (profile.empty()) added.push_back("Referenz");
    const std::string options = " --format csv" + profile;
    ASSERT_EQ(Nutrotab("report ABEND.MEN" + options), 0) << ReadFile("tool.err");
    const std::string plain = ReadFile("tool.out");
    ASSERT_EQ(
        Nutrotab("report ABEND.MEN --table ZUSNAMEN.E#1 ZUSWERTE.E#1 --person Anna" + options), 0)
        << ReadFile("tool.err");
    EXPECT_EQ(Without(ReadFile("tool.out"), added), plain);
    ASSERT_EQ(Nutrotab(std::string("day ") + kMeals + options), 0);
    const std::string day = ReadFile("tool.out");
    ASSERT_EQ(Nutrotab(std::string("day ") + kMeals + " --person Anna" + options), 0);
    added.insert(added.end(), {"Mahlzeit", "Zutat"});
    EXPECT_EQ(Without(ReadFile("tool.out"), added), day);
  }
}

TEST_F(ConsultationPage, AWrongDateOrPersonIsRefused) {
  const struct {
    std::string arguments;
    int code;
    std::string error;  // its first line
  } cases[] = {
      {"day FRÜH.MEN --person Anna", 2,
       "nutrotab: --person und --datum gelten nur mit --format csv oder html"},
      {"report FRÜH.MEN --datum 2026-03-14 --format text", 2,
       "nutrotab: --person und --datum gelten nur mit --format csv oder html"},
      {"day FRÜH.MEN --format csv --datum 2026-02-29", 2,
       "nutrotab: --datum braucht ein Datum JJJJ-MM-TT (1900 bis 2999), nicht „2026-02-29“"},
      {"day FRÜH.MEN --format csv --datum 14.03.2026", 2,
       "nutrotab: --datum braucht ein Datum JJJJ-MM-TT (1900 bis 2999), nicht „14.03.2026“"},
      {"day FRÜH.MEN --format csv --datum 2026-3-14", 2,
       "nutrotab: --datum braucht ein Datum JJJJ-MM-TT (1900 bis 2999), nicht „2026-3-14“"},
      {"report FRÜH.MEN --format html --datum ''", 2,
       "nutrotab: --datum braucht ein Datum JJJJ-MM-TT (1900 bis 2999), nicht „“"},
      {"day FRÜH.MEN --format csv --person '  '", 2, "nutrotab: --person braucht einen Namen"},
      {"day FRÜH.MEN --format csv --person \"$(printf 'An\\033na')\"", 1,
       "Der Name der Person enthält ein Steuerzeichen."},
      {"report FRÜH.MEN --format csv --table ZUSNAMEN.E#1 ZUSWERTE.E#1", 2,
       "nutrotab: report nimmt --table nur mit --person oder --datum"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(Nutrotab(c.arguments), c.code);
    const std::string err = ReadFile("tool.err");
    EXPECT_EQ(err.substr(0, err.find('\n')), c.error);
    EXPECT_EQ(ReadFile("tool.out"), "");
  }
  // A leap day is a day.
  EXPECT_EQ(Nutrotab("day FRÜH.MEN --format csv --datum 2024-02-29"), 0);
  EXPECT_EQ(Rows(ReadFile("tool.out"), "Datum")[0][1], "2024-02-29");
}

// A day of the calendar, leap years and the range of years included.
TEST(CalendarDate, TakesOnlyRealDaysWrittenAsJjjjMmTt) {
  const struct {
    const char* text;
    bool day;
  } cases[] = {
      {"2026-03-14", true},  {"2024-02-29", true},  {"2000-02-29", true},  {"2100-02-29", false},
      {"2026-02-29", false}, {"2026-04-31", false}, {"2026-13-01", false}, {"2026-00-10", false},
      {"2026-01-00", false}, {"1900-01-01", true},  {"1899-12-31", false}, {"2999-12-31", true},
      {"3000-01-01", false}, {"2026-3-14", false},  {"+026-03-14", false}, {"2026-03-14 ", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nutrotab::CalendarDate(c.text).has_value(), c.day) << c.text;
  EXPECT_EQ(nutrotab::GermanDate("2026-03-14"), "14.03.2026");
}

}  // namespace

// The reference profiles: every amount of `lmiv` against the regulation, `dge` for women and
// men of several age groups, pregnant and lactating women against the DGE's tables, the
// labels they give the report, profile files and every refusal, and the options.
#include "data/reference_profiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/reset.h"

namespace {

using data::Bezug;
using data::ReferenceProfile;

constexpr double kNone = -1;  // the profile gives no amount for the line

// The 30 amounts of a profile by report line (index 0 unused), in the program's units.
using Amounts = std::array<double, data::kSlotCount + 1>;

void ExpectAmounts(const ReferenceProfile& p, const Amounts& expected) {
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l) {
    const auto& a = p.amounts[static_cast<std::size_t>(l)];
    SCOPED_TRACE(data::NutrientName(l));
    if (expected[static_cast<std::size_t>(l)] == kNone) {
      EXPECT_FALSE(a.amount.has_value());
      EXPECT_EQ(p.labels[static_cast<std::size_t>(l)].view().back(), '-');
    } else {
      ASSERT_TRUE(a.amount.has_value());
      EXPECT_DOUBLE_EQ(*a.amount, expected[static_cast<std::size_t>(l)]);
    }
  }
}

std::string Utf8Label(const ReferenceProfile& p, data::ReportLine line) {
  return platform::Cp437ToUtf8(p.labels[static_cast<std::size_t>(line)].view());
}

// Regulation (EU) No 1169/2011, OJ L 304 of 22.11.2011, Annex XIII (p. L 304/61): Part A
// point 1 (vitamins and minerals, NRV for adults) and Part B (energy 8400 kJ / 2000 kcal,
// fat 70 g, carbohydrate 260 g, protein 50 g, salt 6 g); copper 1 mg, manganese 2 mg and
// fluoride 3.5 mg in ug. No fibre in Part B; sodium from the 6 g of salt as 2400 mg.
TEST(ReferenceProfiles, LmivHoldsEveryReferenceIntakeOfAnnexXiii) {
  const ReferenceProfile p = data::LmivProfile();
  ExpectAmounts(
      p, {0,    2000, 8400, 50,  70,  260, kNone, 2400, 2000, 800, 700, 375, 14,  150, 3500, 2000,
          1000, 10,   800,  1.1, 1.4, 1.4, 2.5,   80,   5,    12,  75,  16,  200, 6,   50});
  EXPECT_EQ(p.amounts[7].bezug, Bezug::kHoechstmenge);
  EXPECT_EQ(data::SaltMaximum(p), 6.0);
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l)
    EXPECT_EQ(p.amounts[static_cast<std::size_t>(l)].bezug,
              l == 7 ? Bezug::kHoechstmenge : Bezug::kZufuhr)
        << l;
  EXPECT_EQ(Utf8Label(p, 1), "Kilokalorien       2000");
  EXPECT_EQ(Utf8Label(p, 7), "Natrium        ≤2400 mg");
  EXPECT_EQ(Utf8Label(p, 19), "Vitamin B1       1.1 mg");
  EXPECT_EQ(Utf8Label(p, 6), "Ballaststoffe         -");
  EXPECT_NE(p.source.find("1169/2011"), std::string::npos);
}

// The program's own table is the catalogue's, byte for byte; sodium stays an amount to
// reach, and no upper level is named.
TEST(ReferenceProfiles, ProgrammIsTheCataloguesOwnTable) {
  const ReferenceProfile p = data::ProgramProfile();
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l) {
    const auto i = static_cast<std::size_t>(l);
    EXPECT_EQ(p.labels[i], data::NutrientCatalogue[i].reportLabel) << l;
    EXPECT_EQ(p.amounts[i].bezug, Bezug::kZufuhr) << l;
    EXPECT_FALSE(p.amounts[i].upperLevel) << l;
    EXPECT_EQ(p.amounts[i].amount.has_value(), l != 4 && l != 5) << l;
    // The label the profile's amount would get is the one the catalogue prints.
    EXPECT_EQ(data::ReferenceLabel(l, p.amounts[i]), p.labels[i]) << l;
  }
  EXPECT_FALSE(data::SaltMaximum(p));
  EXPECT_TRUE(p.screenTitle.empty());
  EXPECT_TRUE(p.upperLevels.empty());
}

// The DGE/ÖGE reference values (Referenzwerte für die Nährstoffzufuhr, 3. Auflage 2025, and
// the tables on www.dge.de/wissenschaft/referenzwerte/), written out per person: energy at
// PAL 1.4 (energie, 2015) with kJ = kcal x 4.184; protein g/Tag (2017); fibre 30 g (2021);
// sodium as the maximum of 6 g salt / 2.5; potassium 4000, lactation 4400 (2016); calcium
// 1000 (2013); phosphorus 550 (2023); magnesium 350/300 (2021); iron 11/16, from 65 14,
// pregnancy 27, lactation 16 (2023); iodine 150, 220, 230 (2025); fluoride 3500/3000 ug
// (2022); manganese 2000-5000 and copper 1000-1500 ug, none in pregnancy and lactation;
// zinc at medium phytate 14/8, pregnancy 9 then 11, lactation 13 (2019); no vitamin A (RAE
// against the food's RE); B1, B2 (2015), B6 (2019), B12 4 / 4.5 / 5.5 (2018), C 110/95,
// pregnancy 105 from the 4th month, lactation 125 (2015); D 20 (2012); E 8, lactation 13
// (2024); K (2000); niacin (2015); folate 300 / 550 / 450 (2013); pantothenic acid 5 / 7
// (2021); biotin 40 / 45 (2020).
TEST(ReferenceProfiles, DgeForWomenMenAndPregnantAndLactatingWomen) {
  using data::LifeStage;
  using data::Sex;
  const struct {
    data::Person person;
    std::string title;
    Amounts amounts;
  } cases[] = {
      {{Sex::kFrau, 30},
       "DGE 2025, Frau, 25 bis unter 51 Jahre",
       {0,    1800, 7531,  48,  kNone, kNone, 30, 2400, 4000, 1000, 550, 300, 16,  150, 3000, 2000,
        1000, 8,    kNone, 1.0, 1.1,   1.4,   4,  95,   20,   8,    60,  12,  300, 5,   40}},
      {{Sex::kFrau, 70},
       "DGE 2025, Frau, 65 Jahre und älter",
       {0,    1700, 7113,  57,  kNone, kNone, 30, 2400, 4000, 1000, 550, 300, 14,  150, 3000, 2000,
        1000, 8,    kNone, 1.0, 1.0,   1.4,   4,  95,   20,   8,    65,  11,  300, 5,   40}},
      {{Sex::kMann, 22},
       "DGE 2025, Mann, 19 bis unter 25 Jahre",
       {0,    2400, 10042, 57,  kNone, kNone, 30, 2400, 4000, 1000, 550, 350, 11,  150, 3500, 2000,
        1000, 14,   kNone, 1.3, 1.4,   1.6,   4,  110,  20,   8,    70,  16,  300, 5,   40}},
      {{Sex::kMann, 55},
       "DGE 2025, Mann, 51 bis unter 65 Jahre",
       {0,    2200, 9205,  55,  kNone, kNone, 30, 2400, 4000, 1000, 550, 350, 11,  150, 3500, 2000,
        1000, 14,   kNone, 1.2, 1.3,   1.6,   4,  110,  20,   8,    80,  15,  300, 5,   40}},
      {{Sex::kFrau, 30, LifeStage::kSchwanger, 1},
       "DGE 2025, Schwangere im 1. Trimester, 25 bis unter 51 Jahre",
       {0,   1800, 7531, 48,   kNone, kNone, 30,  2400,  4000, 1000, 550,
        300, 27,   220,  3000, kNone, kNone, 9,   kNone, 1.0,  1.1,  1.5,
        4.5, 95,   20,   8,    60,    12,    550, 5,     40}},
      {{Sex::kFrau, 30, LifeStage::kSchwanger, 2},
       "DGE 2025, Schwangere im 2. Trimester, 25 bis unter 51 Jahre",
       {0,   2050, 8577, 55,   kNone, kNone, 30,  2400,  4000, 1000, 550,
        300, 27,   220,  3000, kNone, kNone, 11,  kNone, 1.2,  1.3,  1.8,
        4.5, 105,  20,   8,    60,    14,    550, 5,     40}},
      {{Sex::kFrau, 30, LifeStage::kSchwanger, 3},
       "DGE 2025, Schwangere im 3. Trimester, 25 bis unter 51 Jahre",
       {0,   2300, 9623, 69,   kNone, kNone, 30,  2400,  4000, 1000, 550,
        300, 27,   220,  3000, kNone, kNone, 11,  kNone, 1.3,  1.4,  1.8,
        4.5, 105,  20,   8,    60,    16,    550, 5,     40}},
      {{Sex::kFrau, 30, LifeStage::kStillend},
       "DGE 2025, Stillende, 25 bis unter 51 Jahre",
       {0,   2300, 9623, 71,   kNone, kNone, 30,  2400,  4400, 1000, 550,
        300, 16,   230,  3000, kNone, kNone, 13,  kNone, 1.3,  1.4,  1.6,
        5.5, 125,  20,   13,   60,    16,    450, 7,     45}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const ReferenceProfile p = data::DgeProfile(c.person);
    EXPECT_EQ(p.title, c.title);
    ExpectAmounts(p, c.amounts);
    EXPECT_EQ(p.amounts[7].bezug, Bezug::kHoechstmenge);
    EXPECT_EQ(data::SaltMaximum(p), 6.0);
    EXPECT_LE(p.screenTitle.size(), 20u);
    const bool pregnancyOrLactation = c.person.stage != LifeStage::kNone;
    // Ranges and estimates are marked; copper and manganese are ranges where they are given.
    if (!pregnancyOrLactation) {
      EXPECT_EQ(p.amounts[15].rangeTop, 5000.0);
      EXPECT_EQ(p.amounts[16].rangeTop, 1500.0);
      EXPECT_EQ(Utf8Label(p, 16), "Kupfer     1000-1500 ug");
      EXPECT_EQ(data::KindText(p.amounts[15]), "Schätzwert, Bereich");
    }
    EXPECT_EQ(data::KindText(p.amounts[22]), "Schätzwert");  // B12
    EXPECT_EQ(data::KindText(p.amounts[6]), "Richtwert");    // fibre
    EXPECT_EQ(data::KindText(p.amounts[2]), "abgeleitet");   // kJ
    EXPECT_EQ(data::KindText(p.amounts[18]), "keine Angabe");
    // EFSA's upper levels on the targets they hold for; none on what holds for supplements.
    for (const auto& [line, upper] : std::initializer_list<std::pair<int, double>>{
             {9, 2500}, {12, 40}, {13, 600}, {21, 12}, {24, 100}, {25, 300}})
      EXPECT_EQ(p.amounts[static_cast<std::size_t>(line)].upperLevel, upper) << line;
    for (int line : {11, 27, 28, 23, 19})
      EXPECT_FALSE(p.amounts[static_cast<std::size_t>(line)].upperLevel) << line;
    EXPECT_EQ(p.amounts[17].upperLevel.has_value(), !pregnancyOrLactation);  // zinc
    EXPECT_EQ(p.amounts[14].upperLevel.has_value(), !pregnancyOrLactation);  // fluoride
    EXPECT_FALSE(p.upperLevels.empty());
  }
  // From 65 the protein value is an estimate.
  EXPECT_EQ(data::KindText(data::DgeProfile({Sex::kMann, 65}).amounts[3]), "Schätzwert");
  EXPECT_EQ(data::KindText(data::DgeProfile({Sex::kMann, 64}).amounts[3]), "Empfehlung");
}

TEST(ReferenceProfiles, TheAgeGroupsBeginAt19_25_51And65) {
  const struct {
    int age;
    const char* group;
  } cases[] = {{19, "19 bis unter 25"},    {24, "19 bis unter 25"},    {25, "25 bis unter 51"},
               {50, "25 bis unter 51"},    {51, "51 bis unter 65"},    {64, "51 bis unter 65"},
               {65, "65 Jahre und älter"}, {120, "65 Jahre und älter"}};
  for (const auto& c : cases) {
    const std::string title = data::DgeProfile({data::Sex::kMann, c.age}).title;
    EXPECT_NE(title.find(c.group), std::string::npos) << c.age << ": " << title;
  }
}

// Every label fits the report line, and no two built-in profiles write the same labels: a
// saved report names the profile it was made with.
TEST(ReferenceProfiles, EveryBuiltInProfileHasItsOwnLabelsThatFitTheLine) {
  const std::vector<ReferenceProfile> all = data::BuiltInProfiles();
  EXPECT_EQ(all.size(), 26u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(all[i].title);
    for (data::ReportLine l = 1; l <= data::kSlotCount; ++l) {
      const std::string_view label = all[i].labels[static_cast<std::size_t>(l)].view();
      EXPECT_EQ(label.size(), 23u) << l;
      EXPECT_NE(label.find("  "), std::string_view::npos) << l;
      EXPECT_TRUE(label.starts_with(platform::Utf8ToCp437(data::NutrientName(l)))) << l;
    }
    for (std::size_t j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE(data::SameReference(all[i], all[j])) << all[j].title;
  }
}

std::optional<ReferenceProfile> FromCsv(const std::string& text,
                                        std::vector<std::string>& refusals) {
  return data::ProfileFromCsv(text, "meine.csv", refusals);
}

TEST(ReferenceProfiles, AProfileFileGivesItsAmountsInTheProgramsUnits) {
  const std::string file =
      "\xEF\xBB\xBF# Referenzprofil: Frau M., Praxis Berg\r\n"
      "# Quelle: eigene Werte, Stand 2026\r\n"
      "Nährstoff;Menge;Einheit;Bezug;Anmerkung\r\n"
      "Kilokalorien;1900;kcal;Zufuhr;weil sie viel läuft\r\n"
      "\r\n"
      "\"Eiweiß\";60;g;Zufuhr\r\n"
      "Kupfer;1,25;mg;Zufuhr;in mg geschrieben\r\n"
      "Mangan;2–5;mg;Zufuhr\r\n"
      "Vitamin B1;1100;µg;Zufuhr\r\n"
      "Vitamin D;20;ug;Zufuhr\r\n"
      "Vitamin D;100;µg;Höchstmenge\r\n"
      "Salz;5;g;Höchstmenge\r\n"
      "Fett;–;g;;keine Angabe\r\n";
  std::vector<std::string> refusals;
  const auto p = FromCsv(file, refusals);
  ASSERT_TRUE(p) << (refusals.empty() ? "" : refusals.front());
  EXPECT_EQ(p->title, "Frau M., Praxis Berg");
  EXPECT_EQ(p->source, "eigene Werte, Stand 2026");
  ExpectAmounts(*p, {0,     1900,  kNone, 60,    kNone, kNone, kNone, 2000,  kNone, kNone, kNone,
                     kNone, kNone, kNone, kNone, 2000,  1250,  kNone, kNone, 1.1,   kNone, kNone,
                     kNone, kNone, 20,    kNone, kNone, kNone, kNone, kNone, kNone});
  EXPECT_EQ(p->amounts[15].rangeTop, 5000.0);
  EXPECT_EQ(p->amounts[24].upperLevel, 100.0);
  EXPECT_EQ(p->amounts[24].bezug, Bezug::kZufuhr);
  EXPECT_EQ(p->amounts[7].bezug, Bezug::kHoechstmenge);
  EXPECT_EQ(data::SaltMaximum(*p), 5.0);
  EXPECT_EQ(Utf8Label(*p, 16), "Kupfer          1250 ug");
  EXPECT_EQ(Utf8Label(*p, 7), "Natrium        ≤2000 mg");
  EXPECT_EQ(Utf8Label(*p, 15), "Mangan     2000-5000 ug");
  EXPECT_EQ(data::KindText(p->amounts[1]), "Angabe der Datei");
  EXPECT_FALSE(p->screenTitle.empty());
  EXPECT_LE(p->screenTitle.size(), 20u);
}

TEST(ReferenceProfiles, EveryWrongLineOfAProfileFileIsRefusedWithItsNumber) {
  const struct {
    const char* what;
    std::string file;
    std::string refusal;
  } cases[] = {
      {"unknown nutrient", "Eisen;10;mg;Zufuhr\nSelen;55;µg;Zufuhr\n",
       "Zeile 2: den Nährstoff „Selen“ gibt es nicht; die Namen stehen so da wie im Bericht "
       "(Eiweiß, Vitamin B12, Folsäure, ...) oder Salz"},
      {"unit of another kind", "Vitamin D;800;IE;Zufuhr\n",
       "Zeile 1: die Einheit „IE“ passt nicht zu Vitamin D (g, mg oder µg)"},
      {"energy in another unit", "Kilokalorien;8400;kJ;Zufuhr\n",
       "Zeile 1: die Einheit „kJ“ passt nicht zu Kilokalorien (kcal)"},
      {"a decimal point", "Vitamin B1;1.1;mg;Zufuhr\n",
       "Zeile 1: die Menge „1.1“ ist keine Zahl über 0 bis 99999 mit Dezimalkomma und höchstens "
       "zwei Nachkommastellen"},
      {"three decimals", "Vitamin B1;1,125;mg;Zufuhr\n",
       "Zeile 1: die Menge „1,125“ ist keine Zahl über 0 bis 99999 mit Dezimalkomma und "
       "höchstens zwei Nachkommastellen"},
      {"zero", "Eisen;0;mg;Zufuhr\n",
       "Zeile 1: die Menge „0“ ist keine Zahl über 0 bis 99999 mit Dezimalkomma und höchstens "
       "zwei Nachkommastellen"},
      {"text", "Eisen;viel;mg;Zufuhr\n",
       "Zeile 1: die Menge „viel“ ist keine Zahl über 0 bis 99999 mit Dezimalkomma und höchstens "
       "zwei Nachkommastellen"},
      {"too fine in the line's unit", "Vitamin B1;1111;µg;Zufuhr\n",
       "Zeile 1: die Menge „1111 µg“ hat in mg mehr als zwei Nachkommastellen"},
      {"unknown Bezug", "Eisen;10;mg;Ziel\n",
       "Zeile 1: der Bezug „Ziel“ ist weder Zufuhr noch Höchstmenge"},
      {"too few fields", "Eisen;10;mg\n", "Zeile 1: erwartet wird „Nährstoff;Menge;Einheit;Bezug“"},
      {"twice", "# Kommentar\nEisen;10;mg;Zufuhr\nEisen;12;mg;Zufuhr\n",
       "Zeile 3: Eisen als Zufuhr steht schon in Zeile 2"},
      {"maximum below the intake", "Zink;10;mg;Zufuhr\nZink;8;mg;Höchstmenge\n",
       "Zeile 2: die Höchstmenge für Zink liegt nicht über der Zufuhr aus Zeile 1"},
      {"salt against sodium", "Natrium;2000;mg;Höchstmenge\nSalz;6;g;Höchstmenge\n",
       "Zeile 2: Salz 6 g ist nicht die Höchstmenge für Natrium aus Zeile 1 (× 2,5)"},
      {"salt as an intake", "Salz;6;g;Zufuhr\n", "Zeile 1: Salz geht nur als Höchstmenge"},
      {"a range as a maximum", "Kupfer;1–2;mg;Höchstmenge\n",
       "Zeile 1: ein Bereich „1–2“ geht nur für eine Zufuhr, von der kleineren zur größeren "
       "Menge"},
      {"too long for the label", "Pantothensäure;12345;mg;Zufuhr\n",
       "Zeile 1: die Menge für Pantothensäure ist zu lang für die Zeile des Berichts"},
      {"a control character", "Eisen;10;mg;Zufuhr\x1B\n", "Zeile 1: enthält ein Steuerzeichen"},
      {"nothing in it", "# nur ein Kommentar\n\nNährstoff;Menge;Einheit;Bezug\n",
       "Die Datei meine.csv nennt keinen Nährstoff."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> refusals;
    EXPECT_FALSE(FromCsv(c.file, refusals));
    ASSERT_EQ(refusals.size(), 1u) << (refusals.empty() ? "" : refusals.back());
    EXPECT_EQ(refusals[0], c.refusal);
  }
  // Every wrong line is named, not only the first.
  std::vector<std::string> refusals;
  EXPECT_FALSE(FromCsv("Eisen;10;mg;Zufuhr\nBor;1;mg;Zufuhr\nJod;x;µg;Zufuhr\n", refusals));
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_TRUE(refusals[0].starts_with("Zeile 2: ")) << refusals[0];
  EXPECT_TRUE(refusals[1].starts_with("Zeile 3: ")) << refusals[1];
}

// The options as both programs read them.
data::ProfileChoice Choose(std::vector<std::string> args,
                           const data::FileReader& read = data::FileReader()) {
  std::vector<platform::cli::Option> options(std::begin(data::kReferenceOptions),
                                             std::end(data::kReferenceOptions));
  const auto line = platform::cli::Parse(args, options);
  EXPECT_EQ(line.wrong, "");
  return data::ProfileFromOptions(line, read);
}

TEST(ReferenceProfiles, TheOptionsChooseAProfileOrSayWhyNot) {
  EXPECT_FALSE(Choose({}).profile);
  EXPECT_EQ(Choose({"--referenz", "lmiv"}).profile->name, "lmiv");
  EXPECT_EQ(Choose({"--referenz", "programm"}).profile->name, "programm");
  EXPECT_EQ(Choose({"--referenz", "dge", "--geschlecht", "m"}).profile->title,
            "DGE 2025, Mann, 25 bis unter 51 Jahre");  // 30 years unless said
  EXPECT_EQ(Choose({"--referenz=dge", "--geschlecht=w", "--alter", "19"}).profile->title,
            "DGE 2025, Frau, 19 bis unter 25 Jahre");
  EXPECT_EQ(Choose({"--referenz", "dge", "--stillend", "--alter", "40"}).profile->title,
            "DGE 2025, Stillende, 25 bis unter 51 Jahre");
  EXPECT_EQ(Choose({"--referenz", "dge", "--schwanger", "--trimester", "3", "--geschlecht", "w"})
                .profile->title,
            "DGE 2025, Schwangere im 3. Trimester, 25 bis unter 51 Jahre");
  const struct {
    std::vector<std::string> args;
    std::string wrong;
  } cases[] = {
      {{"--referenz", "dge"}, "das Profil dge braucht --geschlecht w oder m"},
      {{"--referenz", "dge", "--geschlecht", "x"}, "--geschlecht nimmt w oder m"},
      {{"--referenz", "dge", "--geschlecht", "w", "--alter", "18"},
       "die DGE-Werte für Erwachsene gelten ab 19 Jahren (--alter 18)"},
      {{"--referenz", "dge", "--geschlecht", "w", "--alter", "dreißig"},
       "--alter braucht eine ganze Zahl von 19 bis 120"},
      {{"--referenz", "dge", "--geschlecht", "w", "--alter", "121"},
       "--alter braucht eine ganze Zahl von 19 bis 120"},
      {{"--referenz", "dge", "--schwanger"}, "--schwanger braucht --trimester 1, 2 oder 3"},
      {{"--referenz", "dge", "--schwanger", "--trimester", "4"}, "--trimester nimmt 1, 2 oder 3"},
      {{"--referenz", "dge", "--geschlecht", "w", "--trimester", "2"},
       "--trimester gilt nur mit --schwanger"},
      {{"--referenz", "dge", "--stillend", "--geschlecht", "m"},
       "--schwanger und --stillend gehen nur mit --geschlecht w"},
      {{"--referenz", "dge", "--stillend", "--schwanger", "--trimester", "1"},
       "--schwanger und --stillend schließen einander aus"},
      {{"--referenz", "lmiv", "--geschlecht", "w"},
       "--geschlecht, --alter, --schwanger, --trimester und --stillend gelten nur für das "
       "Profil dge"},
      {{"--geschlecht", "w"}, "--geschlecht gilt nur mit --referenz dge"},
  };
  for (const auto& c : cases) {
    const data::ProfileChoice choice = Choose(c.args);
    EXPECT_EQ(choice.wrong, c.wrong) << c.args.back();
    EXPECT_FALSE(choice.profile) << c.args.back();
  }
  // Any other name is a profile file, read by the caller's reader.
  const auto file = [](const std::string& name, std::string& bytes, std::string& error) {
    if (name != "da.csv") {
      error = "Datei " + name + " kann nicht gelesen werden: gibt es nicht";
      return false;
    }
    bytes = "Jod;200;µg;Zufuhr\n";
    return true;
  };
  EXPECT_EQ(Choose({"--referenz", "da.csv"}, file).profile->amounts[13].amount, 200.0);
  const data::ProfileChoice missing = Choose({"--referenz", "dgee"}, file);
  EXPECT_FALSE(missing.profile);
  EXPECT_EQ(missing.refused,
            (std::vector<std::string>{
                "Das Referenzprofil „dgee“ gibt es nicht (programm, lmiv, dge), und als Datei:",
                "Datei dgee kann nicht gelesen werden: gibt es nicht"}));
}

// The chosen profile fills the daily amounts, labels and lines with amounts; the reset puts
// the program's own back.
TEST(ReferenceProfiles, TheChosenProfileIsWhatTheCatalogueAnswers) {
  data::ResetDataState();
  data::FillDailyDoseTable();
  EXPECT_EQ(data::DailyDoseTable[7], 5000.0);
  EXPECT_FALSE(data::HasDailyAmount(4));
  data::ChooseReference(data::DgeProfile({data::Sex::kFrau, 30}));
  EXPECT_EQ(data::DailyDoseTable[1], 1800.0);
  EXPECT_EQ(data::DailyDoseTable[7], 2400.0);
  EXPECT_EQ(data::DailyDoseTable[18], 1.0);  // none: never divided by
  EXPECT_FALSE(data::HasDailyAmount(18));
  EXPECT_TRUE(data::HasDailyAmount(6));
  EXPECT_EQ(platform::Cp437ToUtf8(data::ReportLabel(13).view()), "Jod              150 ug");
  data::ResetDataState();
  EXPECT_EQ(data::ReportLabel(13), data::NutrientCatalogue[13].reportLabel);
  EXPECT_TRUE(data::HasDailyAmount(7));
}

}  // namespace

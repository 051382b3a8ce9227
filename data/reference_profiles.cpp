// The reference profiles, their labels, the profile files and the options that choose one.
#include "data/reference_profiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace data {

namespace {

using platform::Cp437ToUtf8;
using platform::Utf8ToCp437;

// CP437's "≤", which marks a maximum in a report label.
constexpr char kAtMost = static_cast<char>(0xF3);

constexpr ProfileName kProfileNames[] = {
    {"programm", "die festen Tagesdosen des Programms (Voreinstellung)"},
    {"lmiv", "Referenzmengen für Erwachsene, Verordnung (EU) Nr. 1169/2011, Anhang XIII"},
    {"dge",
     "Referenzwerte der DGE/ÖGE 2025 für gesunde Erwachsene: --geschlecht w|m, --alter JAHRE, "
     "--schwanger --trimester 1|2|3, --stillend"},
};

// A number as the program's labels write it: a point and at most two decimals, no
// trailing zeros ("1.4", "2200", "0.45").
std::string PointNumber(double v) {
  std::string s = platform::FixedDecimals(v, 2);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

// The same with a decimal comma, as German readers and spreadsheets write it.
std::string CommaNumber(double v) {
  std::string s = PointNumber(v);
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// The unit of a line's amount as a reader writes it: "kcal", "kJ", "g", "mg", "µg".
std::string UnitOf(ReportLine line) {
  if (line == 1) return "kcal";
  if (line == 2) return "kJ";
  std::string_view u = MenuTotalUnit(line);
  u.remove_prefix(u.find_first_not_of(' '));
  return u == "ug" ? "µg" : std::string(u);
}

// Every line's label from the profile's amounts; false when one does not fit.
bool FillLabels(ReferenceProfile& p) {
  for (ReportLine l = 1; l <= kSlotCount; ++l) {
    const auto label = ReferenceLabel(l, p.amounts[static_cast<std::size_t>(l)]);
    if (!label) return false;
    p.labels[static_cast<std::size_t>(l)] = *label;
  }
  return true;
}

ReferenceAmount Target(double amount, AmountKind kind, std::string note = {}) {
  ReferenceAmount a;
  a.amount = amount;
  a.kind = kind;
  a.note = std::move(note);
  return a;
}

ReferenceAmount None(std::string note) {
  ReferenceAmount a;
  a.note = std::move(note);
  return a;
}

// Sodium as a maximum: 6 g of salt divided by 2.5 is 2400 mg.
ReferenceAmount SodiumFromSalt(std::string note) {
  ReferenceAmount a = Target(6.0 / kSaltPerSodium * 1000.0, AmountKind::kAbgeleitet);
  a.bezug = Bezug::kHoechstmenge;
  a.note = std::move(note);
  return a;
}

// ---------------------------------------------------------------- upper levels

// The tolerable upper intake levels (UL) of EFSA and the SCF for adults, from the "Summary
// of Tolerable Upper Intake Levels - version 4 (September 2018)" and the NDA Panel's newer
// opinions. Left out on purpose, since the program's values are totals of food:
// vitamin A (the UL of 3000 ug holds for preformed retinol only, the slot holds retinol
// equivalents with the carotenoids), magnesium, niacin and folic acid (their ULs hold for
// supplements and fortified foods only). Iron and manganese have no UL; EFSA gives a safe
// level of intake, used here as the upper end as well. `inPregnancy`: EFSA says the level
// holds in pregnancy and lactation too; for zinc, copper ("insufficient data") and fluoride
// no such statement is taken.
struct UpperLevelRow {
  ReportLine line;
  double amount;  // in the line's unit
  bool inPregnancy;
  const char* note;
};
constexpr UpperLevelRow kUpperLevels[] = {
    {9, 2500, true, "UL der EFSA 2012 (Übersicht der UL, Fassung 4, 2018)"},
    {12, 40, true, "sichere Zufuhrmenge der EFSA 2024 (kein UL)"},
    {13, 600, true, "UL des SCF 2002 (Übersicht der UL, Fassung 4, 2018)"},
    {14, 7000, false, "UL der EFSA 2005 (Übersicht der UL, Fassung 4, 2018)"},
    {15, 8000, true, "sichere Zufuhrmenge der EFSA 2023, EFSA Journal 21(12):e8413 (kein UL)"},
    {16, 5000, false, "UL des SCF 2003 (Übersicht der UL, Fassung 4, 2018)"},
    {17, 25, false, "UL des SCF 2003 (Übersicht der UL, Fassung 4, 2018)"},
    {21, 12, true, "UL der EFSA 2023, EFSA Journal 21(5):8006"},
    {24, 100, true, "UL der EFSA 2023, EFSA Journal 21(8):8145"},
    {25, 300, true, "UL der EFSA 2024, EFSA Journal 22(8):8953"},
};

void AddUpperLevels(ReferenceProfile& p, bool pregnantOrLactating) {
  for (const UpperLevelRow& u : kUpperLevels) {
    if (pregnantOrLactating && !u.inPregnancy) continue;
    ReferenceAmount& a = p.amounts[static_cast<std::size_t>(u.line)];
    if (!a.amount || a.bezug != Bezug::kZufuhr) continue;
    a.upperLevel = u.amount;
    a.upperNote = u.note;
  }
  p.upperLevels =
      "Höchstmengen: die tolerierbaren Gesamtzufuhren (UL) der EFSA für Erwachsene, für Eisen "
      "und Mangan ihre sicheren Zufuhrmengen; nicht angewandt auf Vitamin A (der UL gilt nur "
      "für Retinol), Magnesium, Niacin und Folsäure (ihre UL gelten nur für Präparate und "
      "angereicherte Lebensmittel)";
  p.upperLevels += pregnantOrLactating
                       ? "; in Schwangerschaft und Stillzeit ohne Zink, Kupfer und Fluor, für "
                         "die die EFSA dort keinen Wert nennt."
                       : ".";
}

// ---------------------------------------------------------------- DGE

// The age groups of every DGE table for adults.
constexpr int kAgeGroupStarts[] = {19, 25, 51, 65};
constexpr const char* kAgeGroupTexts[] = {"19 bis unter 25 Jahre", "25 bis unter 51 Jahre",
                                          "51 bis unter 65 Jahre", "65 Jahre und älter"};
constexpr const char* kAgeGroupShort[] = {"19-<25", "25-<51", "51-<65", "ab 65"};

int AgeGroup(int age) {
  int group = 0;
  for (int g = 0; g < 4; ++g)
    if (age >= kAgeGroupStarts[g]) group = g;
  return group;
}

constexpr double kNo = -1.0;    // the DGE gives no value
constexpr double kSame = -2.0;  // in pregnancy: the woman's value of her age group holds

// One nutrient of the DGE tables, in the program's unit: the value by age group for men and
// women, in pregnancy by trimester and in lactation. For energy and protein the pregnancy
// and lactation entries are the DGE's additions to the woman's value. Where the DGE gives a
// value only "ab dem 4. Monat" or for the 2nd and 3rd trimester, the 1st trimester keeps
// the woman's value (kSame).
struct DgeRow {
  ReportLine line;
  AmountKind kind;
  std::array<double, 4> man, woman;
  std::array<double, 3> pregnant;
  double lactating;
  bool additions;
  double rangeTop;  // for a range: its upper end; else 0
  const char* note;
};

// Deutsche Gesellschaft für Ernährung, Österreichische Gesellschaft für Ernährung (Hrsg.):
// Referenzwerte für die Nährstoffzufuhr. Bonn, 3. Auflage, 1. Ausgabe (2025), September
// 2025. Each row cites the DGE's online table (https://www.dge.de/wissenschaft/referenzwerte/
// followed by the nutrient) with its "Stand der Ableitung".
// clang-format off
constexpr DgeRow kDgeRows[] = {
    // energie, Stand 2015: Richtwerte at PAL 1.4; pregnancy +250 kcal (2nd), +500 (3rd),
    // lactation +500 kcal (exclusive breastfeeding, first 4 to 6 months).
    {1, AmountKind::kRichtwert, {2400, 2300, 2200, 2100}, {1900, 1800, 1700, 1700},
     {0, 250, 500}, 500, true, 0, "Richtwert bei PAL 1,4; dge.de/wissenschaft/referenzwerte/energie, Stand 2015"},
    // protein, Stand 2017 (DGE table as printed in DAZ 1/2018, Tab. 1): g/Tag at normal
    // weight, 0.8 g/kg, from 65 a Schätzwert of 1.0 g/kg; pregnancy +7 g (2nd), +21 g (3rd),
    // lactation +23 g.
    {3, AmountKind::kEmpfehlung, {57, 57, 55, 67}, {48, 48, 47, 57}, {0, 7, 21}, 23, true, 0,
     "g/Tag bei Normalgewicht; dge.de/wissenschaft/referenzwerte/protein, Stand 2017"},
    // ballaststoffe, überarbeitet 2021: at least 30 g/Tag for everyone.
    {6, AmountKind::kRichtwert, {30, 30, 30, 30}, {30, 30, 30, 30}, {30, 30, 30}, 30, false, 0,
     "mindestens 30 g; dge.de/wissenschaft/referenzwerte/ballaststoffe, überarbeitet 2021"},
    // natrium-chlorid-kalium, Stand 2016 (Ernährungs Umschau 2/2017, M114-M115).
    {8, AmountKind::kSchaetzwert, {4000, 4000, 4000, 4000}, {4000, 4000, 4000, 4000},
     {4000, 4000, 4000}, 4400, false, 0, "dge.de/wissenschaft/referenzwerte/natrium-chlorid-kalium, Stand 2016"},
    // calcium, Stand 2013.
    {9, AmountKind::kEmpfehlung, {1000, 1000, 1000, 1000}, {1000, 1000, 1000, 1000},
     {1000, 1000, 1000}, 1000, false, 0, "dge.de/wissenschaft/referenzwerte/calcium, Stand 2013"},
    // phosphor, überarbeitet 2023, veröffentlicht 2024 (DGE FAQ Phosphor): 550 mg for adults,
    // pregnant and lactating women.
    {10, AmountKind::kSchaetzwert, {550, 550, 550, 550}, {550, 550, 550, 550}, {550, 550, 550},
     550, false, 0, "dge.de/wissenschaft/referenzwerte/phosphor, überarbeitet 2023"},
    // magnesium, überarbeitet 2021 (Ernährungs Umschau 12/2021, M730-M732).
    {11, AmountKind::kSchaetzwert, {350, 350, 350, 350}, {300, 300, 300, 300}, {300, 300, 300},
     300, false, 0, "dge.de/wissenschaft/referenzwerte/magnesium, überarbeitet 2021"},
    // eisen, Stand 2023: women 16 mg while they menstruate (11 mg without, 14 mg after the
    // menopause and from 65); pregnancy 27, lactation 16.
    {12, AmountKind::kEmpfehlung, {11, 11, 11, 11}, {16, 16, 16, 14}, {27, 27, 27}, 16, false, 0,
     "dge.de/wissenschaft/referenzwerte/eisen, Stand 2023"},
    // jod, 3. Auflage 2025 (Ernährungs Umschau 9/2025, M570-M571): 150 ug; pregnancy 220,
    // lactation 230.
    {13, AmountKind::kEmpfehlung, {150, 150, 150, 150}, {150, 150, 150, 150}, {220, 220, 220},
     230, false, 0, "dge.de/wissenschaft/referenzwerte/jod, 3. Auflage 2025"},
    // fluorid, Stand 2022: total intake, fluoridated salt, water and toothpaste included.
    {14, AmountKind::kRichtwert, {3500, 3500, 3500, 3500}, {3000, 3000, 3000, 3000},
     {3000, 3000, 3000}, 3000, false, 0,
     "Gesamtzufuhr mit Salz, Wasser und Zahnpasta; dge.de/wissenschaft/referenzwerte/fluorid, Stand 2022"},
    // mangan, kupfer: Schätzwerte as ranges for adolescents and adults (2.0-5.0 mg and
    // 1.0-1.5 mg); no value of their own for pregnant or lactating women.
    {15, AmountKind::kSchaetzwert, {2000, 2000, 2000, 2000}, {2000, 2000, 2000, 2000},
     {kNo, kNo, kNo}, kNo, false, 5000, "Bereich 2,0 bis 5,0 mg; dge.de/wissenschaft/referenzwerte/mangan"},
    {16, AmountKind::kSchaetzwert, {1000, 1000, 1000, 1000}, {1000, 1000, 1000, 1000},
     {kNo, kNo, kNo}, kNo, false, 1500, "Bereich 1,0 bis 1,5 mg; dge.de/wissenschaft/referenzwerte/kupfer"},
    // zink, Stand 2019, at a medium phytate intake (a wholegrain mixed diet): men 14 (low 11,
    // high 16), women 8 (7, 10); pregnancy 9 in the 1st trimester, 11 later; lactation 13.
    {17, AmountKind::kEmpfehlung, {14, 14, 14, 14}, {8, 8, 8, 8}, {9, 11, 11}, 13, false, 0,
     "bei mittlerer Phytatzufuhr; dge.de/wissenschaft/referenzwerte/zink, Stand 2019"},
    // thiamin, Stand 2015: pregnancy 1.2 (2nd), 1.3 (3rd); lactation 1.3.
    {19, AmountKind::kEmpfehlung, {1.3, 1.2, 1.2, 1.1}, {1.0, 1.0, 1.0, 1.0}, {kSame, 1.2, 1.3},
     1.3, false, 0, "dge.de/wissenschaft/referenzwerte/thiamin, Stand 2015"},
    // riboflavin, Stand 2015: pregnancy 1.3 (2nd), 1.4 (3rd); lactation 1.4.
    {20, AmountKind::kEmpfehlung, {1.4, 1.4, 1.3, 1.3}, {1.1, 1.1, 1.0, 1.0}, {kSame, 1.3, 1.4},
     1.4, false, 0, "dge.de/wissenschaft/referenzwerte/riboflavin, Stand 2015"},
    // vitamin-b6, Stand 2019: pregnancy 1.5 (1st), 1.8 (2nd and 3rd); lactation 1.6.
    {21, AmountKind::kEmpfehlung, {1.6, 1.6, 1.6, 1.6}, {1.4, 1.4, 1.4, 1.4}, {1.5, 1.8, 1.8},
     1.6, false, 0, "dge.de/wissenschaft/referenzwerte/vitamin-b6, Stand 2019"},
    // vitamin-b12, Stand 2018 (published February 2019).
    {22, AmountKind::kSchaetzwert, {4, 4, 4, 4}, {4, 4, 4, 4}, {4.5, 4.5, 4.5}, 5.5, false, 0,
     "dge.de/wissenschaft/referenzwerte/vitamin-b12, Stand 2018"},
    // vitamin-c, Stand 2015: pregnancy 105 from the 4th month; lactation 125 (smokers more).
    {23, AmountKind::kEmpfehlung, {110, 110, 110, 110}, {95, 95, 95, 95}, {kSame, 105, 105}, 125,
     false, 0, "dge.de/wissenschaft/referenzwerte/vitamin-c, Stand 2015"},
    // vitamin-d, Stand 2012: without the body's own synthesis.
    {24, AmountKind::kSchaetzwert, {20, 20, 20, 20}, {20, 20, 20, 20}, {20, 20, 20}, 20, false, 0,
     "ohne körpereigene Bildung; dge.de/wissenschaft/referenzwerte/vitamin-d, Stand 2012"},
    // vitamin-e, Stand 2024 (3. Auflage 2025): RRR-alpha-tocopherol, which is what the food
    // values hold (the extract's vitamin_e equals its alpha_tocopherol column for every food).
    {25, AmountKind::kSchaetzwert, {8, 8, 8, 8}, {8, 8, 8, 8}, {8, 8, 8}, 13, false, 0,
     "alpha-Tocopherol; dge.de/wissenschaft/referenzwerte/vitamin-e, Stand 2024"},
    // vitamin-k, Stand 2000.
    {26, AmountKind::kSchaetzwert, {70, 70, 80, 80}, {60, 60, 65, 65}, {60, 60, 60}, 60, false, 0,
     "dge.de/wissenschaft/referenzwerte/vitamin-k, Stand 2000"},
    // niacin, Stand 2015, in niacin equivalents as the food values: pregnancy 14 (2nd),
    // 16 (3rd); lactation 16.
    {27, AmountKind::kEmpfehlung, {16, 15, 15, 14}, {13, 12, 11, 11}, {kSame, 14, 16}, 16, false, 0,
     "Niacin-Äquivalente; dge.de/wissenschaft/referenzwerte/niacin, Stand 2015"},
    // folat, Stand 2013 (checked 2019), in folate equivalents as the food values.
    {28, AmountKind::kEmpfehlung, {300, 300, 300, 300}, {300, 300, 300, 300}, {550, 550, 550},
     450, false, 0, "Folat-Äquivalente; dge.de/wissenschaft/referenzwerte/folat, Stand 2013"},
    // pantothensaeure, überarbeitet 2021: 5 mg, lactation 7.
    {29, AmountKind::kSchaetzwert, {5, 5, 5, 5}, {5, 5, 5, 5}, {5, 5, 5}, 7, false, 0,
     "dge.de/wissenschaft/referenzwerte/pantothensaeure, überarbeitet 2021"},
    // biotin, überarbeitet 2020 (DGE FAQ Biotin): 40 ug, pregnancy no more, lactation 45.
    {30, AmountKind::kSchaetzwert, {40, 40, 40, 40}, {40, 40, 40, 40}, {40, 40, 40}, 45, false, 0,
     "dge.de/wissenschaft/referenzwerte/biotin, überarbeitet 2020"},
};
// clang-format on

// The DGE's vitamin A values in retinol activity equivalents (vitamin-a, Stand 2020), named
// in the profile's notes only: see DgeProfile.
double DgeVitaminA(const Person& p, int group) {
  if (p.stage == LifeStage::kStillend) return 1300;
  if (p.stage == LifeStage::kSchwanger && p.trimester >= 2) return 800;
  if (p.sex == Sex::kMann) return group == 3 ? 800 : 850;
  return 700;
}

std::string DgeTitle(const Person& p, bool forScreen) {
  const int group = AgeGroup(p.age);
  if (forScreen) {
    switch (p.stage) {
      case LifeStage::kSchwanger:
        return "DGE Schwanger " + std::to_string(p.trimester) + ".Tr.";
      case LifeStage::kStillend:
        return std::string("DGE Stillend ") + kAgeGroupShort[group];
      case LifeStage::kNone:
        break;
    }
    return std::string(p.sex == Sex::kFrau ? "DGE Frau " : "DGE Mann ") + kAgeGroupShort[group] +
           " J.";
  }
  std::string who = p.sex == Sex::kFrau ? "Frau" : "Mann";
  if (p.stage == LifeStage::kSchwanger)
    who = "Schwangere im " + std::to_string(p.trimester) + ". Trimester";
  if (p.stage == LifeStage::kStillend) who = "Stillende";
  return "DGE 2025, " + who + ", " + kAgeGroupTexts[group];
}

// ---------------------------------------------------------------- profile files

std::string Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

// The fields of one line separated by ';'; a field in double quotes may hold ';' and
// doubled quotes, as spreadsheets write them.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"' && Trimmed(fields.back()).empty()) {
      fields.back().clear();
      quoted = true;
    } else if (c == ';') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  for (auto& f : fields) f = Trimmed(f);
  return fields;
}

// A German decimal number of at most two decimals ("1,4", "2400"), or empty.
std::optional<double> GermanAmount(const std::string& text) {
  std::size_t comma = std::string::npos, digits = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ',' && comma == std::string::npos)
      comma = i;
    else if (text[i] >= '0' && text[i] <= '9')
      ++digits;
    else
      return std::nullopt;
  }
  if (digits == 0 || comma == 0 || comma + 1 == text.size()) return std::nullopt;
  if (comma != std::string::npos && text.size() - comma - 1 > 2) return std::nullopt;
  if (digits > 9) return std::nullopt;
  std::string c = text;
  if (comma != std::string::npos) c[comma] = '.';
  return std::strtod(c.c_str(), nullptr);
}

// The factor from a file's unit to the line's unit, or empty for a unit that does not fit.
std::optional<double> UnitFactor(ReportLine line, const std::string& unit) {
  if (line == 1) return unit == "kcal" ? std::optional(1.0) : std::nullopt;
  if (line == 2) return unit == "kJ" ? std::optional(1.0) : std::nullopt;
  auto micrograms = [](const std::string& u) -> std::optional<double> {
    if (u == "g") return 1e6;
    if (u == "mg") return 1e3;
    if (u == "µg" || u == "ug") return 1.0;
    return std::nullopt;
  };
  const auto from = micrograms(unit);
  if (!from) return std::nullopt;
  return *from / *micrograms(UnitOf(line));
}

// An amount in the line's unit with at most two decimals, as a label can show it.
std::optional<double> InLineUnit(double amount, double factor) {
  const double v = amount * factor;
  const double hundredths = std::round(v * 100.0);
  if (std::fabs(hundredths - v * 100.0) > 1e-6 * std::max(1.0, v)) return std::nullopt;
  return hundredths / 100.0;
}

// The report line of a nutrient named as the program labels it; "Salz" is line 7 as salt.
std::optional<ReportLine> LineNamed(const std::string& name) {
  for (ReportLine l = 1; l <= kSlotCount; ++l)
    if (NutrientName(l) == name) return l;
  return std::nullopt;
}

std::string AtLine(int line) {
  return "Zeile " + std::to_string(line) + ": ";
}

}  // namespace

std::span<const ProfileName> ProfileNames() {
  return kProfileNames;
}

std::string NutrientName(ReportLine line) {
  const std::string_view label =
      NutrientCatalogue[static_cast<std::size_t>(line)].reportLabel.view();
  return Cp437ToUtf8(label.substr(0, label.find("  ")));
}

std::optional<Text255> ReferenceLabel(ReportLine line, const ReferenceAmount& amount) {
  std::string text;
  if (!amount.amount) {
    text = "-";
  } else {
    if (amount.bezug == Bezug::kHoechstmenge) text += kAtMost;
    text += PointNumber(*amount.amount);
    if (amount.rangeTop) text += "-" + PointNumber(*amount.rangeTop);
    if (line > 2) {
      std::string_view unit = MenuTotalUnit(line);
      text += " ";
      text += unit.substr(unit.find_first_not_of(' '));
    }
  }
  const std::string name = Utf8ToCp437(NutrientName(line));
  if (name.size() + 2 + text.size() > 23) return std::nullopt;
  return Text255(name + std::string(23 - name.size() - text.size(), ' ') + text);
}

ReferenceProfile ProgramProfile() {
  ReferenceProfile p;
  p.name = "programm";
  p.title = "Tagesdosen des Programms";
  p.source = "die festen Tagesdosen von Nutrobix, eine Tabelle für Erwachsene";
  const auto& daily = ProgramDailyAmounts();
  for (ReportLine l = 1; l <= kSlotCount; ++l) {
    const auto i = static_cast<std::size_t>(l);
    // Fat and carbohydrate have none; sodium is an amount to reach, as the program always
    // treated it.
    if (l != 4 && l != 5) p.amounts[i] = Target(daily[i], AmountKind::kTagesdosis);
    p.labels[i] = NutrientCatalogue[i].reportLabel;
  }
  return p;
}

// Regulation (EU) No 1169/2011 of 25 October 2011, OJ L 304, 22.11.2011, p. 18-63, Annex
// XIII (p. L 304/61), unchanged by the amendments up to 2015/2283: Part A point 1, the
// nutrient reference values for vitamins and minerals of adults; Part B, the reference
// intakes of energy and macronutrients. Copper, manganese and fluoride are given in mg there
// and in ug here. Part B has no value for fibre and Part A none for sodium, which comes from
// the salt of Part B as a maximum (the regulation calls all of them reference intakes; salt
// as a maximum is this program's reading).
ReferenceProfile LmivProfile() {
  ReferenceProfile p;
  p.name = "lmiv";
  p.title = "LMIV, Referenzmengen für Erwachsene";
  p.screenTitle = "LMIV-Referenzmengen";
  p.source =
      "Verordnung (EU) Nr. 1169/2011 (LMIV), Anhang XIII, Teil A und B, ABl. L 304 vom "
      "22.11.2011, S. 61; Natrium als Höchstmenge aus 6 g Salz ÷ 2,5 (Anhang I Nr. 11)";
  constexpr std::pair<ReportLine, double> kAmounts[] = {
      {1, 2000}, {2, 8400}, {3, 50},   {4, 70},   {5, 260},   {8, 2000},  {9, 800},
      {10, 700}, {11, 375}, {12, 14},  {13, 150}, {14, 3500}, {15, 2000}, {16, 1000},
      {17, 10},  {18, 800}, {19, 1.1}, {20, 1.4}, {21, 1.4},  {22, 2.5},  {23, 80},
      {24, 5},   {25, 12},  {26, 75},  {27, 16},  {28, 200},  {29, 6},    {30, 50},
  };
  for (const auto& [line, amount] : kAmounts)
    p.amounts[static_cast<std::size_t>(line)] = Target(amount, AmountKind::kReferenzmenge);
  p.amounts[6] = None("der Anhang XIII nennt keine Referenzmenge für Ballaststoffe");
  p.amounts[7] = SodiumFromSalt("6 g Salz ÷ 2,5");
  p.notes = {
      "Fett, Kohlenhydrate und Energie sind Referenzmengen, keine Mindest- oder Höchstmengen.",
      "Ballaststoffe: der Anhang XIII nennt keine Referenzmenge.",
  };
  AddUpperLevels(p, false);
  FillLabels(p);
  return p;
}

ReferenceProfile DgeProfile(const Person& person) {
  ReferenceProfile p;
  p.name = "dge";
  p.title = DgeTitle(person, false);
  p.screenTitle = DgeTitle(person, true);
  p.source =
      "DGE/ÖGE: Referenzwerte für die Nährstoffzufuhr, 3. Auflage, 1. Ausgabe, Bonn 2025; "
      "die Tabellen unter www.dge.de/wissenschaft/referenzwerte/ (Stand je Nährstoff)";
  const int group = AgeGroup(person.age);
  const auto g = static_cast<std::size_t>(group);
  const bool woman = person.sex == Sex::kFrau;
  for (const DgeRow& row : kDgeRows) {
    const double own = woman ? row.woman[g] : row.man[g];
    double value = own;
    if (person.stage != LifeStage::kNone) {
      const double stage = person.stage == LifeStage::kStillend
                               ? row.lactating
                               : row.pregnant[static_cast<std::size_t>(person.trimester - 1)];
      value = row.additions ? row.woman[g] + stage : stage == kSame ? row.woman[g] : stage;
    }
    ReferenceAmount& a = p.amounts[static_cast<std::size_t>(row.line)];
    if (value == kNo) {
      a = None(std::string("für Schwangere und Stillende kein eigener Wert; ") + row.note);
      continue;
    }
    AmountKind kind = row.kind;
    if (row.line == 3 && group == 3) kind = AmountKind::kSchaetzwert;  // 1.0 g/kg from 65
    a = Target(value, kind, row.note);
    if (row.rangeTop > 0) a.rangeTop = row.rangeTop;
  }
  // kJ as the DGE converts (1 kcal = 4.184 kJ), rounded to whole kJ.
  const double kcal = *p.amounts[1].amount;
  p.amounts[2] = Target(std::round(kcal * kKilojoulesPerKilocalorie), AmountKind::kAbgeleitet,
                        CommaNumber(kcal) + " kcal × 4,184");
  // Fat (30 % of the energy, 30-35 % from the 4th month of pregnancy) and carbohydrate (more
  // than 50 %) are shares of the energy: grams would rest on an assumed energy intake, so
  // the profile gives none and the shares are for the energy split of a page.
  p.amounts[4] = None("die DGE nennt 30 % der Energie, keine Gramm");
  p.amounts[5] = None("die DGE nennt mehr als 50 % der Energie, keine Gramm");
  // Sodium: the DGE's Schätzwert (1500 mg) is an adequate intake; the maximum is its
  // Orientierungswert of up to 6 g of salt a day (DGE-Stellungnahme, Ernährungs Umschau
  // 3/2016), with the regulation's factor 2.5 (the DGE's own 2.54 would give 2362 mg).
  p.amounts[7] = SodiumFromSalt(
      "6 g Speisesalz (Orientierungswert) ÷ 2,5; dge.de/wissenschaft/referenzwerte/"
      "natrium-chlorid-kalium, Stand 2016");
  // Vitamin A: the DGE counts retinol activity equivalents (1 ug RAE = 12 ug beta-carotene),
  // the food values are retinol equivalents (1 ug RE = 6 ug beta-carotene). Compared with
  // each other, a vegetable's coverage would come out up to twice too high, so the profile
  // gives no amount and names the DGE's.
  const std::string vitaminA = CommaNumber(DgeVitaminA(person, group));
  p.amounts[18] = None("die DGE nennt " + vitaminA +
                       " µg Retinolaktivitätsäquivalente, die Lebensmittel geben "
                       "Retinoläquivalente an; dge.de/wissenschaft/referenzwerte/vitamin-a, "
                       "Stand 2020");
  p.notes = {
      "Energie: Richtwert bei geringer körperlicher Aktivität (PAL 1,4); Kilojoule = kcal × "
      "4,184.",
      "Fett und Kohlenhydrate: die DGE nennt Anteile an der Energie (Fett 30 %, Kohlenhydrate "
      "mehr als 50 %), keine Gramm; daher ohne Menge.",
      "Natrium als Höchstmenge: bis zu 6 g Speisesalz ÷ 2,5 = 2400 mg (mit dem Faktor 2,54 der "
      "DGE wären es 2362 mg); der Schätzwert für eine angemessene Zufuhr ist 1500 mg.",
      "Vitamin A: die DGE nennt " + vitaminA +
          " µg Retinolaktivitätsäquivalente; die Lebensmittelwerte sind Retinoläquivalente, "
          "die Deckung wäre bei Gemüse bis zu doppelt zu hoch; daher ohne Menge.",
  };
  if (person.stage == LifeStage::kNone) {
    p.notes.push_back(
        "Mangan und Kupfer: Schätzwerte als Bereich; der Deckungsgrad rechnet mit dem unteren "
        "Ende.");
  } else {
    p.notes.push_back(
        "Mangan und Kupfer: für Schwangere und Stillende nennt die DGE keinen eigenen Wert; "
        "daher ohne Menge.");
  }
  if (woman && person.stage == LifeStage::kNone && group < 3)
    p.notes.push_back(
        "Eisen: 16 mg für Frauen mit Regelblutung; ohne Regelblutung 11 mg, nach der "
        "Menopause 14 mg (dafür eine eigene Profildatei).");
  p.notes.push_back(std::string("Zink bei mittlerer Phytatzufuhr (vollwertige Mischkost); ") +
                    (person.stage == LifeStage::kSchwanger
                         ? (person.trimester == 1 ? "bei niedriger 7 mg, bei hoher 11 mg."
                                                  : "bei niedriger 9 mg, bei hoher 13 mg.")
                     : person.stage == LifeStage::kStillend
                         ? "bei niedriger 11 mg, bei hoher 14 mg."
                     : woman ? "bei niedriger 7 mg, bei hoher 10 mg."
                             : "bei niedriger 11 mg, bei hoher 16 mg."));
  if (person.stage == LifeStage::kSchwanger)
    p.notes.push_back(
        "Schwangerschaft: wo die DGE erst ab dem 2. Trimester (4. Monat) mehr nennt, gilt im "
        "1. Trimester der Wert der nicht schwangeren Frau.");
  AddUpperLevels(p, person.stage != LifeStage::kNone);
  FillLabels(p);
  return p;
}

std::vector<ReferenceProfile> BuiltInProfiles() {
  std::vector<ReferenceProfile> profiles = {ProgramProfile(), LmivProfile()};
  for (int age : kAgeGroupStarts) {
    for (Sex sex : {Sex::kFrau, Sex::kMann}) profiles.push_back(DgeProfile({sex, age}));
    for (int t = 1; t <= 3; ++t)
      profiles.push_back(DgeProfile({Sex::kFrau, age, LifeStage::kSchwanger, t}));
    profiles.push_back(DgeProfile({Sex::kFrau, age, LifeStage::kStillend}));
  }
  return profiles;
}

std::optional<ReferenceProfile> ProfileFromCsv(std::string_view utf8, const std::string& shown,
                                               std::vector<std::string>& refusals) {
  refusals.clear();
  ReferenceProfile p;
  p.name = shown;
  p.title = "Eigene Referenzwerte (" + shown + ")";
  p.source = "Datei " + shown;
  const std::string stem = shown.substr(shown.find_last_of('/') + 1);
  p.screenTitle = ("Datei " + stem).substr(0, 20);
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);  // a spreadsheet's BOM
  std::array<std::optional<double>, kSlotCount + 1> targets{}, maxima{}, rangeTops{};
  std::array<int, kSlotCount + 1> targetLine{}, maximumLine{};
  std::optional<double> salt;
  int saltLine = 0;
  bool any = false, headerAllowed = true;
  int lineNo = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    auto end = utf8.find('\n', pos);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view raw = utf8.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string line = Trimmed(raw);
    if (line.empty()) continue;
    if (line[0] == '#') {
      const std::string comment = Trimmed(std::string_view(line).substr(1));
      if (comment.starts_with("Referenzprofil:"))
        p.title = Trimmed(std::string_view(comment).substr(15));
      else if (comment.starts_with("Quelle:"))
        p.source = Trimmed(std::string_view(comment).substr(7));
      continue;
    }
    const std::string at = AtLine(lineNo);
    if (std::any_of(line.begin(), line.end(), [](unsigned char c) { return c < 32 || c == 127; })) {
      refusals.push_back(at + "enthält ein Steuerzeichen");
      continue;
    }
    const std::vector<std::string> f = Fields(line);
    if (headerAllowed && f[0] == "Nährstoff") {
      headerAllowed = false;
      continue;
    }
    headerAllowed = false;
    if (f.size() < 4) {
      refusals.push_back(at + "erwartet wird „Nährstoff;Menge;Einheit;Bezug“");
      continue;
    }
    const std::string& name = f[0];
    const std::string& amountText = f[1];
    const std::string& unit = f[2];
    const std::string& bezugText = f[3];
    const bool isSalt = name == "Salz";
    const auto line_ = isSalt ? std::optional<ReportLine>(7) : LineNamed(name);
    if (!line_) {
      refusals.push_back(at + "den Nährstoff „" + name +
                         "“ gibt es nicht; die Namen stehen so da wie im Bericht (Eiweiß, "
                         "Vitamin B12, Folsäure, ...) oder Salz");
      continue;
    }
    const ReportLine l = *line_;
    // No amount: as if the line were not there (a table of the profile writes such lines).
    if (amountText.empty() || amountText == "-" || amountText == "–") continue;
    if (bezugText != "Zufuhr" && bezugText != "Höchstmenge") {
      refusals.push_back(at + "der Bezug „" + bezugText + "“ ist weder Zufuhr noch Höchstmenge");
      continue;
    }
    const bool maximum = bezugText == "Höchstmenge";
    const std::string lineUnit = isSalt ? "g" : UnitOf(l);
    const auto factor =
        isSalt ? (unit == "g" ? std::optional(1.0) : std::nullopt) : UnitFactor(l, unit);
    if (!factor) {
      refusals.push_back(at + "die Einheit „" + unit + "“ passt nicht zu " + name + " (" +
                         (l <= 2 || isSalt ? lineUnit : std::string("g, mg oder µg")) + ")");
      continue;
    }
    // A range "2000-5000" (or with an en dash) of an intake: its lower end counts.
    std::string lowText = amountText, topText;
    for (std::string_view dash : {"–", "-"}) {
      const auto d = amountText.find(dash);
      if (d != std::string::npos && topText.empty() && d > 0) {
        lowText = Trimmed(std::string_view(amountText).substr(0, d));
        topText = Trimmed(std::string_view(amountText).substr(d + dash.size()));
      }
    }
    const auto low = GermanAmount(lowText);
    const bool ranged = !topText.empty();
    const double topValue = ranged ? GermanAmount(topText).value_or(-1.0) : 0.0;
    if (!low || *low <= 0.0 || *low > 99999.0 || topValue < 0.0 || topValue > 99999.0) {
      refusals.push_back(at + "die Menge „" + amountText +
                         "“ ist keine Zahl über 0 bis 99999 mit Dezimalkomma und höchstens zwei "
                         "Nachkommastellen");
      continue;
    }
    if (ranged && (maximum || isSalt || topValue <= *low)) {
      refusals.push_back(at + "ein Bereich „" + amountText +
                         "“ geht nur für eine Zufuhr, von der kleineren zur größeren Menge");
      continue;
    }
    if (isSalt) {
      if (!maximum) {
        refusals.push_back(at + "Salz geht nur als Höchstmenge");
        continue;
      }
      if (salt) {
        refusals.push_back(at + "Salz steht schon in Zeile " + std::to_string(saltLine));
        continue;
      }
      salt = *low;
      saltLine = lineNo;
      any = true;
      continue;
    }
    const auto inUnit = InLineUnit(*low, *factor);
    const auto topInUnit = InLineUnit(topValue, *factor);
    if (!inUnit || !topInUnit) {
      refusals.push_back(at + "die Menge „" + amountText + " " + unit + "“ hat in " + lineUnit +
                         " mehr als zwei Nachkommastellen");
      continue;
    }
    auto& slot =
        maximum ? maxima[static_cast<std::size_t>(l)] : targets[static_cast<std::size_t>(l)];
    auto& slotLine = maximum ? maximumLine[static_cast<std::size_t>(l)]
                             : targetLine[static_cast<std::size_t>(l)];
    if (slot) {
      refusals.push_back(at + name + " als " + bezugText + " steht schon in Zeile " +
                         std::to_string(slotLine));
      continue;
    }
    slot = *inUnit;
    slotLine = lineNo;
    if (ranged) rangeTops[static_cast<std::size_t>(l)] = *topInUnit;
    any = true;
  }
  // Salt is sodium x 2.5: as sodium's maximum, or the same as the one given for sodium.
  if (salt) {
    const double sodium = *salt / kSaltPerSodium * 1000.0;
    if (maxima[7] && std::fabs(*maxima[7] - sodium) > 0.5) {
      refusals.push_back(AtLine(saltLine) + "Salz " + CommaNumber(*salt) +
                         " g ist nicht die Höchstmenge für Natrium aus Zeile " +
                         std::to_string(maximumLine[7]) + " (× 2,5)");
    } else if (!maxima[7]) {
      maxima[7] = std::round(sodium * 100.0) / 100.0;
      maximumLine[7] = saltLine;
    }
  }
  for (ReportLine l = 1; l <= kSlotCount; ++l) {
    const auto i = static_cast<std::size_t>(l);
    ReferenceAmount& a = p.amounts[i];
    if (targets[i]) {
      a = Target(*targets[i], AmountKind::kDatei);
      a.rangeTop = rangeTops[i];
      if (maxima[i]) {
        if (*maxima[i] <= *targets[i]) {
          refusals.push_back(AtLine(maximumLine[i]) + "die Höchstmenge für " + NutrientName(l) +
                             " liegt nicht über der Zufuhr aus Zeile " +
                             std::to_string(targetLine[i]));
          continue;
        }
        a.upperLevel = maxima[i];
        a.upperNote = "Höchstmenge der Datei";
      }
    } else if (maxima[i]) {
      a = Target(*maxima[i], AmountKind::kDatei);
      a.bezug = Bezug::kHoechstmenge;
    }
    const auto label = ReferenceLabel(l, a);
    if (!label) {
      refusals.push_back(AtLine(targets[i] ? targetLine[i] : maximumLine[i]) + "die Menge für " +
                         NutrientName(l) + " ist zu lang für die Zeile des Berichts");
      continue;
    }
    p.labels[i] = *label;
    if (a.upperLevel) p.upperLevels = "Höchstmengen: wie in der Datei angegeben.";
  }
  if (!any && refusals.empty())
    refusals.push_back("Die Datei " + shown + " nennt keinen Nährstoff.");
  if (!refusals.empty()) return std::nullopt;
  return p;
}

ProfileChoice ProfileNamed(const std::string& name, const platform::cli::CommandLine& options,
                           const FileReader& read) {
  ProfileChoice choice;
  const bool dgeOptions = options.Has("--geschlecht") || options.Has("--alter") ||
                          options.Has("--schwanger") || options.Has("--trimester") ||
                          options.Has("--stillend");
  if (name != "dge" && dgeOptions) {
    choice.wrong =
        "--geschlecht, --alter, --schwanger, --trimester und --stillend gelten nur "
        "für das Profil dge";
    return choice;
  }
  if (name == "programm") {
    choice.profile = ProgramProfile();
    return choice;
  }
  if (name == "lmiv") {
    choice.profile = LmivProfile();
    return choice;
  }
  if (name == "dge") {
    Person person;
    const bool pregnant = options.Has("--schwanger"), lactating = options.Has("--stillend");
    if (pregnant && lactating) {
      choice.wrong = "--schwanger und --stillend schließen einander aus";
      return choice;
    }
    const auto sex = options.Value("--geschlecht");
    if (sex && *sex != "w" && *sex != "m") {
      choice.wrong = "--geschlecht nimmt w oder m";
      return choice;
    }
    if (!sex && !pregnant && !lactating) {
      choice.wrong = "das Profil dge braucht --geschlecht w oder m";
      return choice;
    }
    if ((pregnant || lactating) && sex == "m") {
      choice.wrong = "--schwanger und --stillend gehen nur mit --geschlecht w";
      return choice;
    }
    person.sex = sex == "m" ? Sex::kMann : Sex::kFrau;
    if (const auto age = options.Value("--alter")) {
      const bool digits = !age->empty() && age->size() <= 3 &&
                          age->find_first_not_of("0123456789") == std::string::npos;
      const int years = digits ? std::stoi(*age) : -1;
      if (digits && years < 19) {
        choice.wrong = "die DGE-Werte für Erwachsene gelten ab 19 Jahren (--alter " + *age + ")";
        return choice;
      }
      if (!digits || years > 120) {
        choice.wrong = "--alter braucht eine ganze Zahl von 19 bis 120";
        return choice;
      }
      person.age = years;
    }
    if (options.Has("--trimester") && !pregnant) {
      choice.wrong = "--trimester gilt nur mit --schwanger";
      return choice;
    }
    if (pregnant) {
      // The values differ between the trimesters (energy, protein, B vitamins, zinc); none
      // is taken for granted.
      const auto t = options.Value("--trimester");
      if (!t) {
        choice.wrong = "--schwanger braucht --trimester 1, 2 oder 3";
        return choice;
      }
      if (*t != "1" && *t != "2" && *t != "3") {
        choice.wrong = "--trimester nimmt 1, 2 oder 3";
        return choice;
      }
      person.stage = LifeStage::kSchwanger;
      person.trimester = std::stoi(*t);
    }
    if (lactating) person.stage = LifeStage::kStillend;
    choice.profile = DgeProfile(person);
    return choice;
  }
  std::string bytes, error;
  if (!read(name, bytes, error)) {
    choice.refused = {
        "Das Referenzprofil „" + name + "“ gibt es nicht (programm, lmiv, dge), und als Datei:",
        error};
    return choice;
  }
  std::vector<std::string> refusals;
  choice.profile = ProfileFromCsv(bytes, name, refusals);
  if (!choice.profile) {
    choice.refused.push_back("Das Referenzprofil " + name + " ist nicht zu gebrauchen:");
    choice.refused.insert(choice.refused.end(), refusals.begin(), refusals.end());
  }
  return choice;
}

ProfileChoice ProfileFromOptions(const platform::cli::CommandLine& options,
                                 const FileReader& read) {
  const auto name = options.Value("--referenz");
  if (name) return ProfileNamed(*name, options, read);
  ProfileChoice choice;
  for (const char* o : {"--geschlecht", "--alter", "--schwanger", "--trimester", "--stillend"})
    if (options.Has(o)) {
      choice.wrong = std::string(o) + " gilt nur mit --referenz dge";
      break;
    }
  return choice;
}

ReferenceProfile ChosenReference;

const ReferenceProfile& ActiveReference() {
  if (ChosenReference.name.empty()) ChosenReference = ProgramProfile();
  return ChosenReference;
}

void ChooseReference(const ReferenceProfile& profile) {
  ChosenReference = profile;
  FillDailyDoseTable();
}

bool SameReference(const ReferenceProfile& a, const ReferenceProfile& b) {
  for (std::size_t i = 1; i <= kSlotCount; ++i) {
    const ReferenceAmount &x = a.amounts[i], &y = b.amounts[i];
    if (!(a.labels[i] == b.labels[i]) || x.amount != y.amount || x.bezug != y.bezug ||
        x.rangeTop != y.rangeTop || x.upperLevel != y.upperLevel)
      return false;
  }
  return true;
}

bool IsProgramProfile(const ReferenceProfile& profile) {
  return SameReference(profile, ProgramProfile());
}

std::optional<double> SaltMaximum(const ReferenceProfile& profile) {
  const ReferenceAmount& sodium = profile.amounts[7];
  if (!sodium.amount || sodium.bezug != Bezug::kHoechstmenge) return std::nullopt;
  return *sodium.amount * kSaltPerSodium / 1000.0;
}

std::string KindText(const ReferenceAmount& amount) {
  std::string text;
  switch (amount.kind) {
    case AmountKind::kNone:
      return "keine Angabe";
    case AmountKind::kTagesdosis:
      text = "Tagesdosis";
      break;
    case AmountKind::kReferenzmenge:
      text = "Referenzmenge";
      break;
    case AmountKind::kEmpfehlung:
      text = "Empfehlung";
      break;
    case AmountKind::kSchaetzwert:
      text = "Schätzwert";
      break;
    case AmountKind::kRichtwert:
      text = "Richtwert";
      break;
    case AmountKind::kAbgeleitet:
      text = "abgeleitet";
      break;
    case AmountKind::kDatei:
      text = "Angabe der Datei";
      break;
  }
  if (amount.rangeTop) text += ", Bereich";
  return text;
}

}  // namespace data

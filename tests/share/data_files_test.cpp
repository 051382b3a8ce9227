// The shipped data files: record counts, names, values, energy, information texts, and that
// the committed files are exactly what the table tool builds from their sources.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/food_files.h"
#include "data/food_names.h"
#include "data/reference_profiles.h"
#include "info/panel_texts.h"
#include "nutrotab/csv.h"
#include "nutrotab/shipped_files.h"
#include "nutrotab/table_pairs.h"
#include "nutrotab/table_tool.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
const fs::path kShare = NUTROBIX_SHARE_DIR;

std::string Bytes(const fs::path& p) {
  std::string b;
  EXPECT_TRUE(nutrotab::ReadBytes(p, b)) << p;
  return b;
}

struct BaseTable {
  std::vector<data::NameRecord> names;
  std::vector<data::ValueRecord> values;
};

const BaseTable& Base() {
  static const BaseTable table = [] {
    BaseTable t;
    nutrotab::Outcome o;
    EXPECT_TRUE(nutrotab::ReadTablePair(kShare / "PRONAMEN.DAT", kShare / "PROWERTE.DAT", t.names,
                                        t.values, o));
    return t;
  }();
  return table;
}

// One row of the selection: the BLS code and the slots it leaves out ("Ohne").
struct SelectionRow {
  std::string code;
  std::set<int> leftOut;
};

// The rows of the selection, in product order.
std::vector<SelectionRow> Selection() {
  std::vector<SelectionRow> rows;
  bool header = true;
  for (const auto& record : nutrotab::ParseCsv(Bytes(kShare / "quellen" / "auswahl.csv"), ';')) {
    if (record.fields.empty() || record.fields[0].starts_with("#")) continue;
    if (header) {
      header = false;
      continue;
    }
    SelectionRow row;
    row.code = record.fields[0];
    std::istringstream columns(record.fields.size() > 2 ? record.fields[2] : "");
    for (std::string column; columns >> column;) {
      const auto slot = nutrotab::SlotOfColumn(column);
      EXPECT_TRUE(slot) << row.code << " " << column;
      if (slot) row.leftOut.insert(*slot);
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> SelectionCodes() {
  std::vector<std::string> codes;
  for (const auto& row : Selection()) codes.push_back(row.code);
  return codes;
}

const nutrotab::Extract& Bls() {
  static const nutrotab::Extract extract = [] {
    nutrotab::Extract e;
    std::string error;
    EXPECT_TRUE(nutrotab::LoadExtract(kShare / "quellen" / "bls4_foods_seda.csv", e, error))
        << error;
    return e;
  }();
  return extract;
}

double Slot(const data::ValueRecord& r, int slot) {
  return data::DecodeWord(data::SlotWord(r, slot));
}

TEST(ShippedFoods, HoldExactly645RecordsEach) {
  EXPECT_EQ(fs::file_size(kShare / "PRONAMEN.DAT"), 645u * 40u);
  EXPECT_EQ(fs::file_size(kShare / "PROWERTE.DAT"), 645u * 60u);
}

TEST(ShippedFoods, NamesAreUniqueUpperCaseAndFitTheWindow) {
  std::set<std::string> seen;
  for (std::size_t i = 0; i < Base().names.size(); ++i) {
    const auto& n = Base().names[i];
    const std::string text(data::NameText(n).view());
    SCOPED_TRACE("product " + std::to_string(i + 1) + " " + platform::Cp437ToUtf8(text));
    EXPECT_GE(n.length, 1);
    EXPECT_LE(n.length, 39);
    EXPECT_TRUE(seen.insert(text).second) << "duplicate";
    for (char c : text) {
      const auto b = static_cast<unsigned char>(c);
      EXPECT_FALSE(b >= 'a' && b <= 'z') << "lower case letter";
      EXPECT_TRUE(b != 129 && b != 132 && b != 148) << "lower case umlaut";
    }
    // An ingredient line puts nine characters before the folded name in a 74-column row.
    EXPECT_LE(data::FoldName(text).size() + 9, 74u);
  }
}

TEST(ShippedFoods, EveryValueDecodesAndThePortionIs100Grams) {
  for (std::size_t i = 0; i < Base().values.size(); ++i) {
    SCOPED_TRACE("product " + std::to_string(i + 1));
    const auto& r = Base().values[i];
    ASSERT_TRUE(data::SlotWord(r, 1) & 0x8000);
    EXPECT_EQ(Slot(r, 1), 100.0);
    for (int s = 1; s <= data::kSlotCount; ++s) {
      const data::PackedValue w = data::SlotWord(r, s);
      if (w & 0x8000) {
        EXPECT_EQ(w & 0x6000, 0) << "slot " << s << " spills into reserved bits";
      }
      EXPECT_LT(data::DecodeWord(w), data::kEncodeLimit);
    }
    EXPECT_LE(Slot(r, 21), 10.0) << "vitamin B6 above 10 mg: unconverted ug?";
  }
}

// The shipped values are the source values: absent exactly where the extract gives none or
// the selection leaves the value out, otherwise equal within the three significant digits
// of the packed format.
TEST(ShippedFoods, ValuesAreTheSourceValues) {
  const auto rows = Selection();
  ASSERT_EQ(rows.size(), Base().values.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const nutrotab::BlsFood* food = nutrotab::FindBlsFood(Bls(), rows[i].code);
    ASSERT_NE(food, nullptr) << rows[i].code;
    for (int s = 1; s <= data::kSlotCount; ++s) {
      SCOPED_TRACE(rows[i].code + " slot " + std::to_string(s));
      const data::PackedValue w = data::SlotWord(Base().values[i], s);
      if (!food->slots[s] || rows[i].leftOut.count(s)) {
        EXPECT_EQ(w & 0x8000, 0);
        continue;
      }
      ASSERT_TRUE(w & 0x8000);
      EXPECT_NEAR(data::DecodeWord(w), *food->slots[s], *food->slots[s] * 0.005 + 0.000005);
    }
  }
}

// Two foods with the same 29 values are one food in two slots (a copied source row); such a
// pair is one food with both names.
TEST(ShippedFoods, NoTwoFoodsShareAllTheirValues) {
  std::map<std::string, std::size_t> seen;
  for (std::size_t i = 0; i < Base().values.size(); ++i) {
    const auto& bytes = Base().values[i].bytes;
    const std::string nutrients(reinterpret_cast<const char*>(bytes.data()) + 2, 58);
    const auto [it, fresh] = seen.emplace(nutrients, i);
    EXPECT_TRUE(fresh) << platform::Cp437ToUtf8(data::NameText(Base().names[i]).view())
                       << " has the values of "
                       << platform::Cp437ToUtf8(data::NameText(Base().names[it->second]).view());
  }
}

// Energy against the factors of the food labelling rules: 17 kJ/g protein and available
// carbohydrate, 37 kJ/g fat, 8 kJ/g fibre, 29 kJ/g alcohol (from the source, since the
// records do not hold it). The BLS also counts organic acids, which the records lack; the
// foods rich in them are the reviewed exceptions.
TEST(ShippedFoods, EnergyMatchesTheMacronutrients) {
  const std::set<std::string> organicAcids = {"ZITRONEN", "LIMETTEN", "ZITRONENSAFT", "APFELESSIG",
                                              "MARACUJA :PASSIONSFRUCHT"};
  const auto codes = SelectionCodes();
  ASSERT_EQ(codes.size(), Base().values.size());
  std::vector<std::string> off;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto& r = Base().values[i];
    const nutrotab::BlsFood* food = nutrotab::FindBlsFood(Bls(), codes[i]);
    ASSERT_NE(food, nullptr);
    const double expected = 17 * Slot(r, 3) + 37 * Slot(r, 4) + 17 * Slot(r, 5) + 8 * Slot(r, 6) +
                            29 * food->alcohol.value_or(0.0);
    const double kj = Slot(r, 2);
    const std::string name = platform::Cp437ToUtf8(data::NameText(Base().names[i]).view());
    if (std::abs(kj - expected) > std::max(60.0, 0.15 * expected) && !organicAcids.count(name))
      off.push_back(name + " (" + std::to_string(kj) + " kJ, expected about " +
                    std::to_string(expected) + ")");
  }
  EXPECT_TRUE(off.empty()) << [&] {
    std::string s;
    for (const auto& o : off) s += o + "\n";
    return s;
  }();
}

TEST(ShippedInfoTexts, LayoutFitsTheMainWindowAndTheBlock) {
  const std::string file = Bytes(kShare / "VITAINFO.DAT");
  ASSERT_GE(file.size(), data::kInfoTextSize);
  const std::string block = file.substr(0, data::kInfoTextSize);
  const std::vector<std::string> headings = {
      "VITAMIN A", "VITAMIN B1", "VITAMIN B2", "VITAMIN B6",    "VITAMIN B12",   "VITAMIN C",
      "VITAMIN D", "VITAMIN E",  "VITAMIN K",  "NIACIN",        "FOLSÄURE",      "PANTOTHENSÄURE",
      "BIOTIN",    "EIWEIßE",    "FETTE",      "KOHLENHYDRATE", "BALLASTSTOFFE", "NATRIUM",
      "KALIUM",    "CALCIUM",    "PHOSPHOR",   "MAGNESIUM",     "EISEN",         "JOD",
      "FLUOR",     "MANGAN",     "KUPFER",     "ZINK"};
  std::size_t pos = 0;
  for (int section = 0; section < 28; ++section) {
    SCOPED_TRACE("section " + std::to_string(section));
    int lines = 0;
    bool first = true;
    for (;;) {
      const std::size_t cr = block.find("\r\n", pos);
      ASSERT_NE(cr, std::string::npos) << "section not closed inside the block";
      const std::string line = block.substr(pos, cr - pos);
      pos = cr + 2;
      ASSERT_EQ(line.find('\n'), std::string::npos) << "lone LF";
      if (line == "$") break;
      EXPECT_EQ(line.find('$'), std::string::npos) << line;
      EXPECT_LE(line.size(), 74u) << platform::Cp437ToUtf8(line);
      if (first) {
        EXPECT_TRUE(platform::Cp437ToUtf8(line).starts_with(headings[section]));
      }
      first = false;
      ++lines;
    }
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 16);
  }
  // "$" nowhere else in the block, so the section search finds the same starts.
  EXPECT_EQ(block.find('$', pos), std::string::npos);
  EXPECT_EQ(std::count(file.begin(), file.end(), '$'), 28);
}

// The sections of the information texts' source, each its lines joined by blanks.
std::vector<std::string> InfoSections() {
  std::string text;
  EXPECT_TRUE(nutrotab::ReadBytes(kShare / "quellen" / "vitainfo.txt", text));
  std::vector<std::string> sections(1);
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line == "$")
      sections.emplace_back();
    else
      sections.back() += line + " ";
  }
  return sections;
}

// The advice a user must not miss: what a vegan, a woman before pregnancy, someone on
// potassium-holding drugs or on vitamin-K antagonists and everyone salting needs to know.
TEST(ShippedInfoTexts, KeepTheSafetyAdvice) {
  const std::vector<std::string> sections = InfoSections();
  ASSERT_GE(sections.size(), 28u);
  const std::vector<std::pair<int, const char*>> advice = {
      {4, "vegan isst, braucht ein B12-Präparat"},
      {10, "400 ug Folsäure"},
      {8, "Vitamin-K-Antagonisten"},
      {18, "ACE-Hemmer"},
      {18, "Salzersatz"},
      {17, "höchstens 6 g Salz"},
      {13, "seit der ersten Fassung des Programms"},
      {0, "Retinol- Äquivalente"},
  };
  for (const auto& [section, words] : advice)
    EXPECT_NE(sections[static_cast<std::size_t>(section)].find(words), std::string::npos)
        << "section " << section << ": " << words;
}

// The report line each section explains: the 13 vitamins (lines 18 to 30), then protein,
// fat, carbohydrate, fibre and the eleven minerals (lines 3 to 17).
data::ReportLine LineOfSection(int section) {
  return section < 13 ? 18 + section : section - 10;
}

// How far the program's amount lies from a reference amount, as a share of it; 0 inside a
// range.
double Distance(double program, const data::ReferenceAmount& a) {
  if (a.rangeTop && program >= *a.amount && program <= *a.rangeTop) return 0.0;
  const double nearest = a.rangeTop && program > *a.rangeTop ? *a.rangeTop : *a.amount;
  return std::abs(program - nearest) / nearest;
}

// Each text whose amount differs by more than a fifth from the DGE's value for a woman or a
// man of 30 (the profile `dge`) names the DGE's value; no text names the values of an older
// edition ("D-A-CH").
TEST(ShippedInfoTexts, NameTheDgeValueWhereTheProgramsAmountDiffersByMoreThanAFifth) {
  const std::vector<std::string> sections = InfoSections();
  ASSERT_GE(sections.size(), 28u);
  const data::ReferenceProfile program = data::ProgramProfile();
  const data::ReferenceProfile woman = data::DgeProfile({data::Sex::kFrau, 30});
  const data::ReferenceProfile man = data::DgeProfile({data::Sex::kMann, 30});
  int named = 0;
  for (int section = 0; section < 28; ++section) {
    const auto line = static_cast<std::size_t>(LineOfSection(section));
    const std::string& text = sections[static_cast<std::size_t>(section)];
    SCOPED_TRACE(text.substr(0, text.find(' ')));
    EXPECT_EQ(text.find("D-A-CH"), std::string::npos);
    const auto& own = program.amounts[line];
    if (!own.amount) continue;
    bool differs = false;
    for (const data::ReferenceProfile* dge : {&woman, &man})
      if (dge->amounts[line].amount && Distance(*own.amount, dge->amounts[line]) > 0.2)
        differs = true;
    if (!differs) continue;
    ++named;
    EXPECT_NE(text.find("DGE"), std::string::npos);
  }
  // Sodium, phosphorus, iron, iodine, fluoride, copper, zinc and most vitamins.
  EXPECT_GE(named, 17);
  // The two the 2025 edition changed, with their values.
  EXPECT_NE(sections[23].find("DGE seit 2025: 150 ug"), std::string::npos) << sections[23];
  EXPECT_NE(sections[7].find("DGE: 8 mg"), std::string::npos) << sections[7];
}

// What the texts say beside the amounts: liver (vitamin A) is to be avoided in pregnancy
// where folate and iron name it as a source, food brings little vitamin D, and none of the
// outdated claims is left (B6 rising with protein, vitamin E with unsaturated fats,
// magnesium lost to stress).
TEST(ShippedInfoTexts, SayWhatIsKnownToday) {
  const std::vector<std::string> sections = InfoSections();
  ASSERT_GE(sections.size(), 28u);
  for (const int section : {10, 22}) {  // folate, iron
    const std::string& text = sections[static_cast<std::size_t>(section)];
    for (const char* words : {"Schwangere meide", "Leber", "Vitamin A"})
      EXPECT_NE(text.find(words), std::string::npos) << text << ": " << words;
  }
  EXPECT_NE(sections[6].find("Lebensmittel liefern nur wenig davon"), std::string::npos);
  const std::vector<std::pair<int, const char*>> outdated = {
      {3, "viel Eiweiß isst"}, {7, "ungesättigte Fette"}, {21, "Stress"}, {21, "Sport"}};
  for (const auto& [section, words] : outdated)
    EXPECT_EQ(sections[static_cast<std::size_t>(section)].find(words), std::string::npos) << words;
  // The protein text says for whom the amounts hold and where the others are.
  EXPECT_NE(sections[13].find("gesunde Erwachsene (2200 kcal)"), std::string::npos);
  EXPECT_NE(sections[13].find("--referenz dge"), std::string::npos);
}

TEST(ShippedAdditionalTable, IsAnEmptyPair) {
  EXPECT_EQ(fs::file_size(kShare / "ZUSNAMEN.DAT"), 0u);
  EXPECT_EQ(fs::file_size(kShare / "ZUSWERTE.DAT"), 0u);
}

TEST(ShippedAttribution, NamesTheSourceLicenceAndTheChanges) {
  const std::string text = Bytes(kShare / "QUELLEN.md");
  for (const char* part : {"Max Rubner-Institut", "CC BY 4.0", "10.25826/Data20251217-134202-0",
                           "Geändert", "https://creativecommons.org/licenses/by/4.0/"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
}

// The credits panel has room for the source's name only; it points to the shipped notice.
TEST(ShippedAttribution, TheCreditsPanelPointsToTheNotice) {
  std::string panel;
  for (const auto& line : info::CreditsPanelTexts()) panel += std::string(line.view()) + " ";
  EXPECT_NE(panel.find("QUELLEN.md"), std::string::npos) << panel;
  EXPECT_TRUE(fs::exists(kShare / "QUELLEN.md"));
}

// The notice describes the extract's columns and units and names where it came from.
TEST(ShippedAttribution, DescribesTheExtractAndItsOrigin) {
  const std::string text = Bytes(kShare / "QUELLEN.md");
  for (const char* part : {"Vaeterchen-Host/seda", "data/bls_foods.sqlite", "`vitamin_b6` (µg)",
                           "`fluoride`", "je 100 g", "leeres Feld"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
}

class ShippedBuild : public testsupport::InTempDir {};

TEST_F(ShippedBuild, RebuildsTheCommittedFilesByteForByte) {
  const fs::path src = kShare / "quellen";
  const auto base = nutrotab::BuildBaseFiles(src / "auswahl.csv", src / "bls4_foods_seda.csv", ".");
  ASSERT_TRUE(base.ok) << base.lines.front();
  const auto info = nutrotab::BuildInfoTexts(src / "vitainfo.txt", "VITAINFO.DAT");
  ASSERT_TRUE(info.ok) << info.lines.front();
  for (const char* f : {"PRONAMEN.DAT", "PROWERTE.DAT", "VITAINFO.DAT"})
    EXPECT_TRUE(Bytes(f) == Bytes(kShare / f)) << f << " differs from its source";
}

}  // namespace

// The table tool's forgiving food search: the rules of its matching on made-up names, and
// the table of typed texts (suchwoerter_nutrotab.csv) against the shipped names.
#include "nutrotab/food_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "nutrotab/csv.h"
#include "nutrotab/table_pairs.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;
const fs::path kShare = NUTROBIX_SHARE_DIR;
using nutrotab::MatchRank;

std::vector<std::string> Cp437(const std::vector<std::string>& utf8) {
  std::vector<std::string> names;
  for (const auto& n : utf8) names.push_back(platform::Utf8ToCp437(n));
  return names;
}

std::vector<int> Found(const std::vector<std::string>& names, const std::string& typed) {
  std::vector<int> found;
  for (const auto& m : nutrotab::MatchNames(names, typed)) found.push_back(m.index);
  return found;
}

TEST(FoodSearch, MatchesForgivinglyAndPutsTheBetterMatchesFirst) {
  const auto names = Cp437({
      "ÄPFEL :APFEL",                       // 0
      "APFELSAFT",                          // 1
      "APFELSCHORLE :APFELSAFT GESPRITZT",  // 2
      "HÜHNEREIER ROH",                     // 3
      "EIGELB",                             // 4
      "REIS ROH",                           // 5
      "GRIEßBREI",                          // 6
      "SPIEGELEI",                          // 7
      "WEIßWURST",                          // 8
      "KÄSE SORTE 1 MILD",                  // 9
      "KÄSE SORTE 2 MILD",                  // 10
      "VOLLMILCH 3,5 %",                    // 11
      "MILCH 1,5 %",                        // 12
      "JOGHURT",                            // 13
      "NUSS-NOUGAT-CREME",                  // 14
      "käse klein",                         // 15: stored in lower case
      "GOUDA :SCHNITTKÄSE",                 // 16
  });
  const struct {
    const char* typed;
    std::vector<int> found;
  } cases[] = {
      // The name that equals the text first, then a whole word, a word's start.
      {"apfelsaft", {1, 2}},
      {"apfel", {0, 1, 2}},
      {"Äpfel", {0, 1, 2}},
      {"aepfel", {0, 1, 2}},
      // The head of a compound, a word's start, a word's end, then inside a word.
      {"ei", {3, 4, 6, 7, 5, 8, 15}},
      {"eier", {3}},
      {"brei", {6}},
      // Plural endings, but a stem keeps three letters (four before an "s").
      {"apfelsäfte", {1, 2}},
      {"reis", {5}},
      {"käsesorten", {9, 10}},  // blanks are left out: "KÄSESORTE1MILD"
      // ß and ss, doubled consonants, umlauts typed as two letters.
      {"weisswurst", {8}},
      {"weiswurst", {8}},
      {"griessbrei", {6}},
      {"huehnereier", {3}},
      // Case, blanks, hyphens, words in any order; digits joined across a comma.
      {"WEIßWURST", {8}},
      {"  weißwurst ", {8}},
      {"nuss nougat-creme", {14}},
      {"creme nuss", {14}},
      {"milch 1,5", {12}},
      {"1,5 milch", {12}},
      {"milch", {12, 11}},
      {"käse mild", {9, 10}},
      {"mild käse sorte", {9, 10}},
      {"kase klein", {15}},
      {"schnittkäse gouda", {16}},
      // A word found nowhere is looked for one letter off.
      {"jogurt", {13}},
      {"johgurt", {}},  // two letters off
      {"Nutella", {14}},
      // Nothing to look for.
      {"", {}},
      {"   ", {}},
      {"- %", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Found(names, c.typed), c.found) << c.typed;
}

TEST(FoodSearch, SaysHowEachNameMatched) {
  const auto names = Cp437({"HÜHNEREIER ROH", "EIGELB", "GRIEßBREI", "REIS ROH", "SPIEGELEI"});
  const struct {
    const char* typed;
    int index;
    MatchRank rank;
  } cases[] = {
      {"eigelb", 1, MatchRank::kEqual},
      {"reis roh", 3, MatchRank::kEqual},
      {"roh", 0, MatchRank::kWholeWord},
      {"eier", 0, MatchRank::kCompoundHead},
      {"ei", 1, MatchRank::kWordStart},
      {"ei", 4, MatchRank::kWordEnd},
      {"ei", 3, MatchRank::kInsideWord},
      {"gelb", 1, MatchRank::kCompoundHead},
      {"spiegeleil", 4, MatchRank::kOneLetterOff},
  };
  for (const auto& c : cases) {
    const auto matches = nutrotab::MatchNames(names, c.typed);
    const auto it = std::find_if(matches.begin(), matches.end(),
                                 [&](const nutrotab::FoodMatch& m) { return m.index == c.index; });
    ASSERT_NE(it, matches.end()) << c.typed;
    EXPECT_EQ(it->rank, c.rank) << c.typed;
  }
}

// A word that some name holds is not also looked for one letter off in the others.
TEST(FoodSearch, OneLetterOffOnlyForAWordNoNameHolds) {
  const auto names = Cp437({"JOGHURT", "JOGURT-BONBON"});
  EXPECT_EQ(Found(names, "jogurt"), std::vector<int>{1});
  EXPECT_EQ(Found(names, "joghurt"), std::vector<int>{0});
  EXPECT_EQ(Found(names, "jogourt"), (std::vector<int>{0, 1}));
}

TEST(FoodSearch, TheFoodMeantIsTheOnlyMatchOrTheOnlyEqualName) {
  using nutrotab::FoundFood;
  const struct {
    std::vector<FoundFood> found;
    std::optional<data::ProductNumber> meant;
  } cases[] = {
      {{}, std::nullopt},
      {{{7, MatchRank::kInsideWord}}, 7},
      {{{7, MatchRank::kEqual}, {3, MatchRank::kWholeWord}, {9, MatchRank::kWordStart}}, 7},
      {{{7, MatchRank::kWholeWord}, {3, MatchRank::kWholeWord}}, std::nullopt},
      {{{7, MatchRank::kEqual}, {3, MatchRank::kEqual}}, std::nullopt},
      {{{7, MatchRank::kOneLetterOff}}, std::nullopt},  // offered, not taken
  };
  for (const auto& c : cases) EXPECT_EQ(nutrotab::TheFoodMeant(c.found), c.meant);
}

// --- The table of typed texts against the shipped names -------------------------------

struct Expectation {
  int line = 0;
  std::string typed, kind;
  std::vector<std::string> foods;  // UTF-8, as stored
};

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= list.size() && !list.empty()) {
    const std::size_t bar = std::min(list.find(" | ", pos), list.size());
    parts.push_back(nutrotab::Trim(std::string_view(list).substr(pos, bar - pos)));
    pos = bar + 3;
  }
  return parts;
}

std::vector<Expectation> Expectations() {
  std::string text;
  EXPECT_TRUE(nutrotab::ReadBytes(fs::path(NUTROBIX_TEST_DIR) / "suchwoerter_nutrotab.csv", text));
  std::vector<Expectation> rows;
  bool header = true;
  for (const auto& r : nutrotab::ParseCsv(text, ';')) {
    if (r.fields.empty() || r.fields[0].starts_with("#")) continue;
    if (std::exchange(header, false)) continue;
    EXPECT_EQ(r.fields.size(), 3u) << "line " << r.line;
    if (r.fields.size() != 3) continue;
    rows.push_back({r.line, r.fields[0], r.fields[1], Split(r.fields[2])});
  }
  return rows;
}

std::vector<std::string> ShippedNames() {
  std::string bytes;
  EXPECT_TRUE(nutrotab::ReadBytes(kShare / "PRONAMEN.DAT", bytes));
  std::vector<std::string> names;
  for (std::size_t at = 0; at + 40 <= bytes.size(); at += 40)
    names.push_back(bytes.substr(at + 1, static_cast<unsigned char>(bytes[at])));
  return names;
}

TEST(ShippedFoodSearch, EveryTypedTextFindsWhatTheTableSays) {
  const auto names = ShippedNames();
  ASSERT_EQ(names.size(), 645u);
  const auto rows = Expectations();
  for (const auto& row : rows) {
    SCOPED_TRACE("line " + std::to_string(row.line) + ": \"" + row.typed + "\" " + row.kind);
    const auto matches = nutrotab::MatchNames(names, row.typed);
    std::vector<std::string> found;
    for (const auto& m : matches) found.push_back(platform::Cp437ToUtf8(names[m.index]));
    const std::string shown = [&] {
      std::string s;
      for (std::size_t i = 0; i < found.size() && i < 8; ++i) s += "\n  " + found[i];
      return s;
    }();
    for (const auto& food : row.foods)
      ASSERT_NE(std::find(names.begin(), names.end(), platform::Utf8ToCp437(food)), names.end())
          << "no shipped food " << food;
    if (row.kind == "keins") {
      EXPECT_TRUE(found.empty()) << shown;
    } else if (row.kind == "dabei") {
      ASSERT_EQ(row.foods.size(), 1u);
      EXPECT_NE(std::find(found.begin(), found.end(), row.foods[0]), found.end()) << shown;
    } else if (row.kind == "erstes" || row.kind == "zuerst") {
      ASSERT_GE(found.size(), row.foods.size()) << shown;
      std::vector<std::string> first(found.begin(),
                                     found.begin() + static_cast<std::ptrdiff_t>(row.foods.size()));
      std::vector<std::string> expected = row.foods;
      std::sort(first.begin(), first.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(first, expected) << shown;
    } else {
      ASSERT_EQ(row.kind, "gemeint");
      ASSERT_EQ(row.foods.size(), 1u);
      std::vector<nutrotab::FoundFood> asFound;
      for (const auto& m : matches)
        asFound.push_back({static_cast<data::ProductNumber>(m.index + 1), m.rank});
      const auto meant = nutrotab::TheFoodMeant(asFound);
      ASSERT_TRUE(meant.has_value()) << shown;
      EXPECT_EQ(platform::Cp437ToUtf8(names[static_cast<std::size_t>(*meant - 1)]), row.foods[0]);
    }
  }
}

// The table holds the spellings that found nothing before, and several of each kind.
TEST(ShippedFoodSearch, TheTableHoldsTheSpellingsThatFoundNothing) {
  const auto rows = Expectations();
  for (const char* typed :
       {"kaese", "Vollkornbroetchen", "Apfelsäfte", "Gouda-Käse", "jogurt", "muesli", "brokkoli",
        "broccoli", "spagetti", "weisswurst", " apfel", "kloß", "ei", "Nutella"})
    EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                           [&](const Expectation& e) { return e.typed == typed; }),
              rows.end())
        << typed;
  EXPECT_GE(rows.size(), 60u);
}

}  // namespace

// The help table: every line fits the help window, the frame of the nutrient menus.
#include "info/help_texts.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::text_literals;

TEST(HelpTexts, EveryEntryFitsTheWindow) {
  for (int menu = 1; menu <= 6; ++menu)
    for (int item = 1; item <= 16; ++item) {
      const auto lines = info::HelpLines(menu, item);
      EXPECT_LE(lines.size(), 9u) << menu << "/" << item;
      for (const auto& l : lines) EXPECT_LE(l.size(), 40u) << menu << "/" << item << " " << l;
    }
}

TEST(HelpTexts, SeparatorsHaveNoEntry) {
  for (auto [menu, item] : {std::pair{1, 3}, {1, 12}, {1, 15}, {2, 3}, {2, 5}, {2, 8}, {1, 17}})
    EXPECT_TRUE(info::HelpLines(menu, item).empty()) << menu << "/" << item;
}

TEST(HelpTexts, FixedEntries) {
  const auto e1 = info::HelpLines(1, 7);
  ASSERT_EQ(e1.size(), 9u);
  EXPECT_EQ(e1[2], "Tabelle mit der Nummer #3.           "_cp);
  EXPECT_EQ(e1[1], "Einlesen der Daten der Extra-Zusatz- "_cp);
  const auto quit = info::HelpLines(1, 16);
  EXPECT_EQ(quit[0], "Zum entgültigen Verlassen von Nutrobix"_cp);
  EXPECT_EQ(quit[2], ""_cp);
  const auto dos = info::HelpLines(1, 13);
  EXPECT_EQ(dos[4], "wechseln oder \"renamen\" um z.B. weitere"_cp);
  EXPECT_EQ(info::HelpLines(2, 6)[8], "schlossen und \"ONLINE\" sein."_cp);
  EXPECT_EQ(info::HelpLines(1, 1).size(), 3u);
}

TEST(HelpTexts, NutrientFrame) {
  const auto protein = info::HelpLines(5, 1);
  ASSERT_EQ(protein.size(), 9u);
  EXPECT_EQ(protein[0], "Dieses Hauptmenü gehört zu denen, die"_cp);
  EXPECT_EQ(protein[5], "verschiedene Nährstoffe."_cp);
  EXPECT_EQ(protein[8], "Eiweiß"_cp);  // singular, while the item reads "Eiweiße"
  EXPECT_EQ(info::HelpLines(4, 2)[8], "Folsäure"_cp);
  EXPECT_EQ(info::HelpLines(6, 11)[5], "verschiedene Mineralstoffe."_cp);
  EXPECT_EQ(info::HelpLines(6, 11)[8], "Zink"_cp);
  EXPECT_EQ(info::HelpLines(3, 10).size(), 8u);  // beyond the list: no nutrient line
}

}  // namespace

// The help table: every line fits the help window, the frame of the nutrient menus.
#include "info/help_texts.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::text_literals;
using info::Help;

TEST(HelpTexts, EveryEntryFitsTheWindow) {
  for (int h = static_cast<int>(Help::kNone); h <= static_cast<int>(Help::kZinc); ++h) {
    const auto lines = info::HelpLines(static_cast<Help>(h));
    EXPECT_LE(lines.size(), 9u) << h;
    for (const auto& l : lines) EXPECT_LE(l.size(), 40u) << h << " " << l;
  }
}

TEST(HelpTexts, SeparatorsHaveNoEntry) {
  // The separators' rows name no entry (checked with the menu table); it has no lines.
  EXPECT_TRUE(info::HelpLines(Help::kNone).empty());
}

TEST(HelpTexts, FixedEntries) {
  const auto e1 = info::HelpLines(Help::kLoadTableE3);
  ASSERT_EQ(e1.size(), 9u);
  EXPECT_EQ(e1[2], "Tabelle mit der Nummer #3.           "_cp);
  EXPECT_EQ(e1[1], "Einlesen der Daten der Extra-Zusatz- "_cp);
  const auto quit = info::HelpLines(Help::kQuit);
  EXPECT_EQ(quit[0], "Zum entgültigen Verlassen von Nutrobix"_cp);
  EXPECT_EQ(quit[2], ""_cp);
  const auto dos = info::HelpLines(Help::kDosShell);
  EXPECT_EQ(dos[4], "wechseln oder \"renamen\" um z.B. weitere"_cp);
  EXPECT_EQ(info::HelpLines(Help::kPrintReport)[8], "schlossen und \"ONLINE\" sein."_cp);
  EXPECT_EQ(info::HelpLines(Help::kAbout).size(), 3u);
}

TEST(HelpTexts, NutrientFrame) {
  const auto protein = info::HelpLines(Help::kProtein);
  ASSERT_EQ(protein.size(), 9u);
  EXPECT_EQ(protein[0], "Dieses Hauptmenü gehört zu denen, die"_cp);
  EXPECT_EQ(protein[5], "verschiedene Nährstoffe."_cp);
  EXPECT_EQ(protein[8], "Eiweiß"_cp);  // singular, while the item reads "Eiweiße"
  EXPECT_EQ(info::HelpLines(Help::kFolicAcid)[8], "Folsäure"_cp);
  EXPECT_EQ(info::HelpLines(Help::kZinc)[5], "verschiedene Mineralstoffe."_cp);
  EXPECT_EQ(info::HelpLines(Help::kZinc)[8], "Zink"_cp);
  EXPECT_EQ(info::HelpLines(Help::kBiotin)[5], "verschiedene Vitamine."_cp);
  EXPECT_EQ(info::HelpLines(Help::kVitaminA)[8], "Vitamin A"_cp);
}

}  // namespace

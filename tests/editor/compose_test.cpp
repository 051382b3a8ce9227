// "Editiere Menü" typed as a user would: ingredients by number and search, grams, the end
// of the input, the totals and the name.
#include "editor/menu_composition.h"

#include <gtest/gtest.h>

#include "platform/dos_keys.h"
#include "tests/editor/editor_screen.h"

namespace {

using namespace platform::text_literals;
using editor::Editor;

class Compose : public testsupport::EditorScreen {
 protected:
  bool Compose_() {
    bool result = false;
    finished_ = Finishes([&] { result = editor::ComposeMenu(); });
    return result;
  }
  bool finished_ = false;
};

TEST_F(Compose, ThreeIngredientsWithASearchInBetween) {
  Type("1\r200\r");
  Type("käse\r");  // 30 matches: two page prompts and the closing key
  Type("   ");
  Type("2\r50\r3\r100\r0\r");
  Type("frühstück\r");
  EXPECT_TRUE(Compose_());
  ASSERT_TRUE(finished_);
  ASSERT_EQ(Editor.IngredientCount, 3);
  EXPECT_EQ(Editor.Ingredients[0].Product, 1);
  EXPECT_EQ(Editor.Ingredients[0].Grams, 200);
  EXPECT_EQ(Editor.Ingredients[1].Product, 2);
  EXPECT_EQ(Editor.Ingredients[1].Grams, 50);
  EXPECT_EQ(Editor.Ingredients[2].Product, 3);
  EXPECT_EQ(Editor.Ingredients[2].Grams, 100);
  EXPECT_EQ(Editor.Name, "FRÜHSTÜCK"_cp);
  // The totals pass ran: weight 350 g; kJ 200*920/100 + 50*460/50 + 100*2/1 (no portion).
  EXPECT_DOUBLE_EQ(Editor.Values[1], 350.0);
  EXPECT_DOUBLE_EQ(Editor.Values[2], 2500.0);
  EXPECT_DOUBLE_EQ(Editor.Values[testsupport::kVitaminC], 150.0);
  EXPECT_EQ(Message(), "Menüeingabe ok.");
}

TEST_F(Compose, AfterASearchTheSameOrdinalIsAskedAgain) {
  Type("1\r200\r");
  Type("MILCH\r x");  // one match, its closing key, then nothing more
  Compose_();
  EXPECT_FALSE(finished_);
  EXPECT_EQ(Row(0), "  3. MILCHoder auch KUHMILCH");
  EXPECT_EQ(Row(1), "Das waren alle Produkte - bitte eine Taste drücken.");
  EXPECT_EQ(Row(2), "Bitte geben Sie nun für das 2. Produkt folgendes ein:");
  EXPECT_EQ(Editor.IngredientCount, 1);
  EXPECT_EQ(Message(), "Eingabe eines neuen Menüs.");
}

TEST_F(Compose, EscAtAPagePromptAsksForTheSameIngredient) {
  Type("käse\r\x1b");
  Compose_();
  EXPECT_FALSE(finished_);
  EXPECT_EQ(Row(0), "Bitte geben Sie nun für das 1. Produkt folgendes ein:");
  EXPECT_EQ(Editor.IngredientCount, 0);
}

TEST_F(Compose, TheEndMarkAtTheFirstIngredientGivesUp) {
  for (const char* typed : {"\r", "\x1b", "0\r"}) {
    ui::ClearMainWindow();
    Type(typed);
    EXPECT_FALSE(Compose_()) << typed;
    EXPECT_TRUE(finished_);
    EXPECT_EQ(Row(3), "Menüeingabe abgebrochen.");
    EXPECT_TRUE(editor::EditorIsEmpty());
  }
}

TEST_F(Compose, ZeroAtTheSecondIngredientEndsWithOne) {
  Type("5\r0\r0\rEIN\r");
  EXPECT_TRUE(Compose_());
  EXPECT_EQ(Editor.IngredientCount, 1);
  EXPECT_EQ(Editor.Ingredients[0].Grams, 0);
  EXPECT_DOUBLE_EQ(Editor.Values[1], 0.0);  // a 0 g menu weighs nothing
  EXPECT_EQ(Row(8), "Menüeingabe abgeschlossen.");
}

TEST_F(Compose, GramAmounts) {
  struct Case {
    const char* typed;
    int grams;  // -1: refused, then 7 is typed
  } cases[] = {{"10000", 10000}, {"0", 0}, {"  25", 25}, {"$10", 16}, {"10001", -1},
               {"-1", -1},       {"", -1}, {"2.5", -1},  {"25 ", -1}, {"\x1b", -1}};
  for (const Case& c : cases) {
    Editor = editor::EditorContents{};
    ui::ClearMainWindow();
    Type(std::string("1\r") + c.typed + (c.typed[0] == platform::keys::kEsc ? "" : "\r"));
    if (c.grams < 0) Type("7\r");
    Type("0\rX\r");
    EXPECT_TRUE(Compose_()) << c.typed;
    EXPECT_EQ(Row(5) == "Das war leider keine korrekte Eingabe!", c.grams < 0) << c.typed;
    EXPECT_EQ(Editor.Ingredients[0].Grams, c.grams < 0 ? 7 : c.grams) << c.typed;
  }
}

TEST_F(Compose, AGramQuestionOnTheLastRowStillReadsATypedAnswer) {
  // One refused product answer and one refused amount for the first ingredient put the
  // second amount question on the last row; its answer must still be typed, on a fresh window.
  Type("-5\r1\r-3\r8\r");
  Type("2\r9\r");
  Compose_();
  EXPECT_FALSE(finished_);
  ASSERT_EQ(Editor.IngredientCount, 2);
  EXPECT_EQ(Editor.Ingredients[1].Grams, 9);
  EXPECT_EQ(Row(0), "Bitte geben Sie die Menge dieses Produktes in Gramm ein:");
  EXPECT_EQ(Row(1), "9");
  EXPECT_EQ(Row(2), "Bitte geben Sie nun für das 3. Produkt folgendes ein:");
}

TEST_F(Compose, TheHundredthIngredientEndsTheInput) {
  for (int i = 0; i < 100; ++i) Type("645\r1\r");
  Compose_();  // waits for the name
  EXPECT_FALSE(finished_);
  EXPECT_EQ(Editor.IngredientCount, 100);
  EXPECT_EQ(Rows(5, 9),
            (std::vector<std::string>{
                "Sie haben die Maximalzahl von 100 Produkten eingegeben.",
                "Damit wird die Menüeingabe automatisch beendet!", "Menüeingabe abgeschlossen.",
                "Jedes Menü braucht einen Namen, unter dem es gespeichert werden kann.",
                "Wie soll dieses Menü heißen ?"}));
  EXPECT_DOUBLE_EQ(Editor.Values[1], 100.0);
  EXPECT_NEAR(Editor.Values[2], 100 * 1 * 10 / 100.0, 1e-9);  // 1 g each of 10 kJ per 100 g
}

TEST_F(Compose, EscAtTheNamingQuestionAsksAgain) {
  Type("1\r100\r0\r\x1b");
  Type("Name\r");
  EXPECT_TRUE(Compose_());
  EXPECT_EQ(Editor.Name, "NAME"_cp);
  EXPECT_EQ(Row(10), "Wie soll dieses Menü heißen ?");
  EXPECT_EQ(Row(13), "Wie soll dieses Menü heißen ?");
}

TEST_F(Compose, ALongNameIsCutTo39AfterFolding) {
  const std::string name = "apfel:birne " + std::string(48, 'k');  // 60 characters
  Type("1\r100\r0\r" + name + "\r");
  EXPECT_TRUE(Compose_());
  EXPECT_EQ(Editor.Name, platform::Text255("APFELoder auch BIRNE " + std::string(18, 'K')));
  EXPECT_EQ(Editor.Name.size(), 39u);
}

TEST_F(Compose, KeysTypedDuringThePauseReachTheNamingQuestion) {
  Type("1\r100\r0\r");
  platform::headless::Wait(200);  // the pause after "Menüeingabe ok." lasts 500 ms
  Type("SPÄT\r");
  EXPECT_TRUE(Compose_());
  EXPECT_EQ(Editor.Name, "SPÄT"_cp);
}

TEST_F(Compose, RefusedWhileAProductOrMenuIsHeld) {
  for (int state = 0; state < 2; ++state) {
    Editor = editor::EditorContents{};
    if (state == 0) Editor.IsProduct = 1;
    if (state == 1) Editor.IngredientCount = 2;
    Editor.Name = "ALT"_cp;
    Type("1\r100\r0\rNEU\r");
    EXPECT_FALSE(Compose_());
    EXPECT_EQ(Row(0), "Sie müssen erst das letzte Menü/Produkt löschen!");
    EXPECT_EQ(Editor.Name, "ALT"_cp);
    platform::headless::Install();  // drop the unread script
  }
}

}  // namespace

// The main screen: menus with their texts, separators and colours, the backdrop and name box,
// the two windows, the ready message, the chime; golden pictures in colour and monochrome.
//
// The golden PNGs in tests/app/golden/ are regenerated on purpose with
//   NUTROBIX_REGENERATE_GOLDEN=1 build/bin/app_main_screen_test --gtest_filter='*Golden*'
// review the new pictures before committing them.
#include "app/main_screen.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

#include "app/menu_table.h"
#include "data/reference_profiles.h"
#include "tests/app/app_fixture.h"
#include "tests/support/menu_items.h"

namespace {

using namespace platform::text_literals;
namespace gfx = platform::graphics;
namespace hl = platform::headless;
using testsupport::OnMainScreen;

TEST_F(OnMainScreen, TheReadyScreen) {
  EXPECT_EQ(hl::ReadCells(22, 3, 26), "Nutrobix ist jetzt bereit.");
  EXPECT_TRUE(ui::Menus.MenuBarVisible);
  EXPECT_EQ(ui::Menus.OpenMenu, 0);
  EXPECT_TRUE(ui::Windows.SaveBackground);
  EXPECT_EQ(ui::Dialogue.MainWindow, 0);
  EXPECT_EQ(ui::Dialogue.MessageWindow, 1);
  EXPECT_TRUE(platform::mouse::PointerVisible());
  // The permanent windows keep no background.
  EXPECT_FALSE(ui::Windows.Slots[0].Background);
  EXPECT_FALSE(ui::Windows.Slots[1].Background);
  EXPECT_EQ(ui::Dialogue.MainWindowLine, 0);
}

TEST_F(OnMainScreen, TheMenuTable) {
  // Items found by their titles and texts: the toolkit holds each text, padding and all,
  // at the place the menu table gives it, and each title in its menu's slot.
  struct Case {
    const char* title;
    const char* text;
    platform::Text255 held;
    platform::Text255 heldTitle;
  };
  const Case cases[] = {
      {"Programm", "DOS aufrufen", "DOS aufrufen    "_cp, "Programm"_cp},
      {"Programm", "Programm beenden", "Programm beenden"_cp, "Programm"_cp},
      {"Edit", "Editiere Menü", "Editiere Menü"_cp, "  Edit"_cp},
      {"Vitamine", "Vitamin A", "Vitamin A"_cp, "Vitamine"_cp},
      {"Vitamine", "Pantothensäure", "Pantothensäure"_cp, "Vitamine"_cp},  // the second one
      {"Mineral", "Zink", "Zink"_cp, "Mineral"_cp},
  };
  const auto& t = ui::Menus.MenuTable;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " / " + c.text);
    const testsupport::MenuItemRef ref = testsupport::FindItem(c.title, c.text);
    ASSERT_GT(ref.menu, 0);
    EXPECT_EQ(t[static_cast<std::size_t>(ref.menu)][static_cast<std::size_t>(ref.item)].Text,
              c.held);
    EXPECT_EQ(t[static_cast<std::size_t>(ref.menu)][0].Text, c.heldTitle);
  }
  EXPECT_NE(testsupport::FindItem("Vitamine", "Vitamin A").menu,
            testsupport::FindItem("Vitamine", "Pantothensäure").menu);
  // Zink is the last item of its menu; the slot after the table's menus stays empty.
  const testsupport::MenuItemRef zinc = testsupport::FindItem("Mineral", "Zink");
  EXPECT_EQ(ui::LastPresentEntry(zinc.menu), zinc.item);
  EXPECT_EQ(ui::LastPresentEntry(static_cast<int>(app::MenuTable().size()) + 1), -1);
  // The separators, by the item above each: drawn as a line, and the only disabled rows.
  const std::pair<const char*, const char*> separators_after[] = {
      {"Programm", "Dank an"},   {"Programm", "Zusatz entfernen"}, {"Programm", "Blattlux starten"},
      {"Edit", "Editiere Menü"}, {"Edit", "Edit darstellen"},      {"Edit", "Edit abspeichern"},
  };
  int disabled = 0;
  for (int m = 1; m <= 7; ++m)
    for (int i = 1; i <= 16; ++i) disabled += t[m][i].State == ui::kItemDisabled;
  EXPECT_EQ(disabled, static_cast<int>(std::size(separators_after)));
  for (const auto& [title, above] : separators_after) {
    SCOPED_TRACE(std::string(title) + " / below " + above);
    const testsupport::MenuItemRef ref = testsupport::FindItem(title, above);
    const ui::MenuEntry& entry =
        t[static_cast<std::size_t>(ref.menu)][static_cast<std::size_t>(ref.item + 1)];
    EXPECT_EQ(entry.Text, "----------------"_cp);
    EXPECT_EQ(entry.State, ui::kItemDisabled);
  }
  EXPECT_EQ(ui::Menus.MenuColors[1].Fill, 1);
  EXPECT_EQ(ui::Menus.MenuColors[3].Fill, 2);
  EXPECT_EQ(ui::Menus.MenuColors[3].Text, 15);
  EXPECT_EQ(ui::Menus.MenuColors[5].Fill, 4);
  EXPECT_EQ(ui::Menus.MenuColors[6].Text, 11);
  EXPECT_EQ(ui::Menus.MenuColors[7].Fill, 6);
}

TEST_F(OnMainScreen, TheBackdropAndTheNameBox) {
  EXPECT_EQ(gfx::getpixel(0, 340), 2);  // row 0xCC: bit 7 set
  EXPECT_EQ(gfx::getpixel(2, 340), 0);
  EXPECT_EQ(gfx::getpixel(0, 341), 0);  // row 0x33
  EXPECT_EQ(gfx::getpixel(2, 341), 2);
  EXPECT_EQ(gfx::getpixel(590, 312), 7);  // the box
  EXPECT_EQ(gfx::getpixel(500, 310), 15);
  EXPECT_EQ(gfx::getpixel(603, 333), 0);  // its shadow
}

TEST_F(OnMainScreen, TheChimeRisesInFiveTones) {
  const auto& tones = hl::Tones();
  ASSERT_EQ(tones.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const auto n = static_cast<int>(i + 1);
    EXPECT_EQ(tones[i].frequency, 100 * n + 100);
    EXPECT_EQ(tones[i].durationMs, static_cast<std::uint64_t>(20 * n));
    // Each tone and its pause take 100 ms.
    EXPECT_EQ(tones[i].startMs - tones[0].startMs, 100 * i);
  }
}

TEST(MainScreen, KeysTypedDuringTheChimeStayInTheBuffer) {
  testsupport::ResetApplication(gfx::VGA, true);
  hl::Wait(150);  // in the middle of the chime
  hl::Type("ab");
  ASSERT_TRUE(app::StartGraphicsPhase());
  EXPECT_EQ(platform::keyboard::Keyboard.Pending.size(), 2u);
  ui::Menus = ui::MenuState{};
  ui::Windows = ui::WindowState{};
}

TEST(MainScreen, AMonochromeScreenHasNoBackdrop) {
  testsupport::StartApplication(gfx::HERCMONO);
  EXPECT_EQ(gfx::getpixel(0, 340), 0);
  EXPECT_EQ(gfx::getpixel(590, 312), 0);
  EXPECT_EQ(hl::ReadCells(22, 3, 26), "Nutrobix ist jetzt bereit.");
  testsupport::ExpectGoldenScreen("main_screen_hercules.png");
  ui::Menus = ui::MenuState{};
  ui::Windows = ui::WindowState{};
}

// A profile other than the program's own is named below the name box, on colour and
// monochrome screens alike; the program's own is not named (the pictures above).
TEST(MainScreen, GoldenAChosenProfileIsNamedBelowTheNameBox) {
  for (const int adapter : {gfx::VGA, gfx::HERCMONO}) {
    SCOPED_TRACE(adapter);
    testsupport::ResetApplication(adapter, true);
    data::ChooseReference(data::LmivProfile());
    ASSERT_TRUE(app::StartGraphicsPhase());
    // The reminder in the last row of the character grid, in the bottom right corner.
    const int lastRow = (gfx::getmaxy() + 1) / ui::CellHeight() - 1;
    EXPECT_EQ(hl::ReadCells(lastRow, ui::ScreenColumns() - 21, 21), " LMIV-Referenzmengen ");
    if (adapter == gfx::VGA) testsupport::ExpectGoldenScreen("main_screen_reference_colour.png");
    ui::Menus = ui::MenuState{};
    ui::Windows = ui::WindowState{};
  }
  testsupport::ResetApplication(gfx::VGA, true);
}

TEST_F(OnMainScreen, GoldenColourMainScreen) {
  testsupport::ExpectGoldenScreen("main_screen_colour.png");
}

TEST_F(OnMainScreen, GoldenPullDownWithHighlight) {
  ui::OpenPullDown(1);
  ui::HighlightMenuItem(4, 1);
  testsupport::ExpectGoldenScreen("pulldown_program_colour.png");
  ui::ClosePullDown();
  ui::OpenPullDown(5);
  ui::HighlightMenuItem(2, 1);
  testsupport::ExpectGoldenScreen("pulldown_nutrients_colour.png");
}

}  // namespace

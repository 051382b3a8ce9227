// The menu bar and pull-downs: table limits, drawing, saved areas, the highlight, marks,
// error codes; and the menu events from pointer and keyboard.
#include "ui/menus.h"

#include <gtest/gtest.h>

#include "platform/dos_keys.h"
#include "platform/font.h"
#include "platform/keyboard.h"
#include "tests/ui/screen_fixture.h"
#include "ui/menu_events.h"

namespace {

using namespace platform::text_literals;
namespace gfx = platform::graphics;
namespace hl = platform::headless;

// Every set pixel of the glyphs of `text`, drawn from (x, y), has colour `color`.
bool TextAt(int x, int y, std::string_view text, int color) {
  // Only the set pixels of each glyph are compared, bit 7 being the leftmost; the background is
  // not looked at, so an area filled with the colour would pass too. The unsigned cast is needed
  // for the marks above code 127, which would otherwise index the font with a negative number.
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto& glyph = platform::kFont8x8[static_cast<unsigned char>(text[k])];
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if ((glyph[static_cast<std::size_t>(r)] & (0x80 >> c)) &&
            gfx::getpixel(x + 8 * static_cast<int>(k) + c, y + r) != color)
          return false;
  }
  return true;
}

class Menus : public testsupport::OnScreen {
 protected:
  // Item 0 of a menu is its title. Menu 1 has a disabled separator between two items, menu 2 two
  // plain items, menu 3 a title only, and the menus after it stay empty; the tests below rely on
  // each of these.
  void SetUp() override {
    OnScreen::SetUp();  // every toolkit and platform record reset
    ui::InitMenus();
    ui::SetMenuItem(1, 0, "Programm"_cp);
    ui::SetMenuItem(1, 1, "Eins"_cp);
    ui::SetMenuItem(1, 2, "----------------"_cp);
    ui::SetMenuItemState(1, 2, 1);
    ui::SetMenuItem(1, 3, "Drei"_cp);
    ui::SetMenuItem(2, 0, "Zwei"_cp);
    ui::SetMenuItem(2, 1, "A"_cp);
    ui::SetMenuItem(2, 2, "B"_cp);
    ui::SetMenuItem(3, 0, "Leer"_cp);  // a title without items
    // The patterned background is drawn before the bar, so that a saved area put back in the wrong
    // place or not at all shows up when the pixels are compared.
    gfx::setfillstyle(gfx::INTERLEAVE_FILL, 2);
    gfx::bar(0, 0, gfx::getmaxx(), gfx::getmaxy());
    ui::DrawMenuBar();
  }
  void TearDown() override {
    ui::Menus = ui::MenuState{};
    OnScreen::TearDown();
  }
  // One pass of the menu events with the pointer at (x, y) and these buttons.
  static void Poll(int x, int y, int buttons, std::uint8_t key, std::int16_t& menu,
                   std::int16_t& item, std::int16_t& action) {
    // The position and buttons must be set before the poll, which reads them. PollMenuEvent may
    // change the key, so what it leaves is kept in last_key: kNoKey when the key was used up, else
    // the key itself.
    platform::mouse::RealMouseMoved(x, y);
    platform::mouse::RealButtons(buttons);
    ui::PollMenuEvent(menu, item, action, key);
    last_key = key;
  }
  static inline std::uint8_t last_key = 0;
};

// Menus run from 1 to 7 and items from 0 to 16. The cases step just over each limit: 17 characters
// for an item, 9 for a title, menus 0 and 8, items -1 and 17.
TEST_F(Menus, TextsAreLimitedTo16AndTitlesTo8) {
  struct Case {
    int menu, item;
    std::string text;
    int error;
  };
  const Case cases[] = {
      {1, 4, std::string(16, 'x'), 0},
      {1, 4, std::string(17, 'x'), -9},
      {1, 0, std::string(8, 'x'), 0},
      {1, 0, std::string(9, 'x'), -9},
      {0, 1, "a", -8},
      {8, 1, "a", -8},
      {1, 17, "a", -8},
      {1, -1, "a", -8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ui::SetMenuItem(static_cast<std::int16_t>(c.menu), static_cast<std::int16_t>(c.item),
                    platform::Text255(c.text));
    EXPECT_EQ(ui::Menus.MenuError, c.error);
  }
  // An empty text removes the item that the first case put there.
  ui::SetMenuItem(1, 4, {});
  EXPECT_FALSE(ui::Menus.MenuTable[1][4].Present);
  ui::SetMenuItemState(1, 1, 3);
  EXPECT_EQ(ui::Menus.MenuError, ui::kMenuBadState);
  // A title has no state, so item 0 is out of range here although SetMenuItem accepts it.
  ui::SetMenuItemState(1, 0, 1);
  EXPECT_EQ(ui::Menus.MenuError, ui::kMenuOutOfRange);
}

// Each title slot is 80 pixels wide and its text starts 16 pixels in, so menu 2 begins at 80 + 16
// = 96. The 8-pixel font is centred in the 14-pixel row, which gives y = 3.
TEST_F(Menus, TheBarShowsTheTitlesInTheirSlots) {
  EXPECT_TRUE(TextAt(16, 3, "Programm", 14));
  EXPECT_TRUE(TextAt(96, 3, "Zwei", 14));
  EXPECT_EQ(gfx::getpixel(300, 5), 1);  // bar fill
  EXPECT_EQ(gfx::getpixel(0, 12), 11);  // bar frame, bottom line at ch - t + 1 = 12
  EXPECT_TRUE(ui::Menus.MenuBarVisible);
}

// The area under the pull-down is kept in a heap buffer while it is open. The memory figure must
// drop by exactly that buffer and come back in full, which shows that closing releases it.
TEST_F(Menus, APullDownRestoresTheScreenWhenItCloses) {
  const auto before = gfx::Screen.Pixels;
  const std::size_t free_before = platform::heap::MemAvail();
  ui::OpenPullDown(1);
  EXPECT_EQ(ui::Menus.MenuError, ui::kMenuOk);
  EXPECT_EQ(ui::Menus.OpenMenu, 1);
  EXPECT_EQ(platform::heap::MemAvail(), free_before - ui::kPullDownBufferBytes);
  EXPECT_EQ(hl::ReadCells(1, 2, 4), "Eins");
  EXPECT_TRUE(TextAt(3, 2 * 14 + 3, "\xED", 12));  // the disabled mark in the mark colour
  EXPECT_TRUE(TextAt(16, 2 * 14 + 3, "----------------", 14));
  EXPECT_EQ(gfx::getpixel(153, 30), 11);  // the right edge of the frame, px2 = 19 * 8 + 1
  EXPECT_EQ(gfx::getpixel(156, 30), 0);   // the shadow
  // The highlight is set on purpose before the change of menu: it must go with menu 1, and no
  // inverted row may remain in the final comparison.
  ui::HighlightMenuItem(3, 1);
  ui::OpenPullDown(2);  // closes menu 1 first
  EXPECT_EQ(ui::Menus.OpenMenu, 2);
  EXPECT_EQ(ui::Menus.HighlightedItem, 0);
  ui::ClosePullDown();
  EXPECT_TRUE(gfx::Screen.Pixels == before);
  EXPECT_EQ(platform::heap::MemAvail(), free_before);
  EXPECT_EQ(ui::Menus.OpenMenu, 0);
}

// Each refusal has its own code and leaves the screen as it was. Menus 0 and 8 lie just outside
// the range, menu 3 has only a title, and a highlight needs an open pull-down.
TEST_F(Menus, OpeningIsRefusedWithItsCodes) {
  const auto before = gfx::Screen.Pixels;
  ui::OpenPullDown(3);
  EXPECT_EQ(ui::Menus.MenuError, ui::kMenuNoItems);
  ui::OpenPullDown(0);
  EXPECT_EQ(ui::Menus.MenuError, ui::kMenuOutOfRange);
  ui::OpenPullDown(8);
  EXPECT_EQ(ui::Menus.MenuError, ui::kMenuOutOfRange);
  ui::HighlightMenuItem(1, 1);
  EXPECT_EQ(ui::Menus.MenuError, ui::kMenuNotOpen);
  platform::heap::Heap.FreeBytes = ui::kPullDownBufferBytes;  // not above 50 000
  ui::OpenPullDown(1);
  EXPECT_EQ(ui::Menus.MenuError, ui::kMenuNoMemory);
  EXPECT_EQ(ui::Menus.OpenMenu, 0);
  EXPECT_TRUE(gfx::Screen.Pixels == before);
  // With the memory back, the hidden bar is the only reason left to refuse menu 1.
  platform::heap::Heap.FreeBytes = platform::heap::kHeapBytes - ui::kHighlightBufferBytes;
  ui::RemoveMenuBar();
  ui::OpenPullDown(1);
  EXPECT_EQ(ui::Menus.MenuError, ui::kMenuBarHidden);
}

TEST_F(Menus, TheHighlightInvertsOneRowAndMovesBack) {
  ui::OpenPullDown(1);
  const auto plain = gfx::Screen.Pixels;
  ui::HighlightMenuItem(1, 1);
  EXPECT_EQ(ui::Menus.HighlightedItem, 1);
  // Inverting maps colour c to 15 - c, so the fill colour 1 becomes 14.
  EXPECT_EQ(gfx::getpixel(100, 14 + 1), 15 - 1);  // fill 1 inverted
  const auto once = gfx::Screen.Pixels;
  // Inverting the row a second time would undo the highlight, so a repeated call must leave the
  // picture alone.
  ui::HighlightMenuItem(1, 1);  // the same item again changes nothing
  EXPECT_TRUE(gfx::Screen.Pixels == once);
  ui::HighlightMenuItem(3, 1);
  EXPECT_EQ(gfx::getpixel(100, 14 + 1), 1);
  ui::HighlightMenuItem(1, 0);  // removes it whatever the item
  EXPECT_TRUE(gfx::Screen.Pixels == plain);
  // Menu 1 has items 1 to 3 only, so 4 is out of range although the table has room for it.
  ui::HighlightMenuItem(4, 1);
  EXPECT_EQ(ui::Menus.MenuError, ui::kMenuOutOfRange);
  ui::HighlightMenuItem(1, 2);
  EXPECT_EQ(ui::Menus.MenuError, ui::kMenuBadSwitch);
}

// A change to another menu leaves the open pull-down and its highlight in place. A change to the
// open one has to be seen at once, and the redraw must keep item 2 highlighted. Menu 2 starts at x
// = 80, so the mark of its first item is at 83.
TEST_F(Menus, ChangingAStateRedrawsTheOpenPullDownWithItsHighlight) {
  ui::OpenPullDown(2);
  ui::HighlightMenuItem(2, 1);
  ui::SetMenuItemState(1, 3, 2);  // an item of another menu
  EXPECT_EQ(ui::Menus.OpenMenu, 2);
  EXPECT_EQ(ui::Menus.HighlightedItem, 2);
  ui::SetMenuItemState(2, 1, 2);
  EXPECT_TRUE(TextAt(80 + 3, 14 + 3, "\xFB", 12));  // the check mark
  EXPECT_EQ(ui::Menus.HighlightedItem, 2);
}

TEST_F(Menus, PointingOnATitleAsksForItsMenu) {
  // The 9s make sure that the poll writes all three results itself.
  std::int16_t menu = 9, item = 9, action = 9;
  // Slots are 80 pixels wide: x = 100 falls in slot 2, 250 in slot 4 and 600 in slot 8, one more
  // than there are menus.
  Poll(100, 5, 0, ui::kNoKey, menu, item, action);
  EXPECT_EQ(menu, 2);
  EXPECT_EQ(item, 0);
  EXPECT_EQ(action, 0);
  Poll(250, 5, 0, ui::kNoKey, menu, item, action);  // menu 4 has no title
  EXPECT_EQ(menu, 0);
  Poll(600, 5, 0, ui::kNoKey, menu, item, action);  // slot 8
  EXPECT_EQ(menu, 0);
  Poll(100, 200, 0, ui::kNoKey, menu, item, action);  // below the bar
  EXPECT_EQ(menu, 0);
  EXPECT_TRUE(ui::Menus.PointerLeftMenu);
}

// Item n covers the 14 pixel lines from n * 14, so y = 46 is in item 3 and y = 32 in the
// separator. The disabled separator reports no menu and no item, yet the pointer still counts as
// inside; only another title or a place outside the pull-down sets PointerLeftMenu. The action is
// the button value passed in.
TEST_F(Menus, InsideAnOpenPullDown) {
  ui::OpenPullDown(1);
  std::int16_t menu = 0, item = 0, action = 0;
  Poll(40, 3 * 14 + 4, 1, ui::kNoKey, menu, item, action);
  EXPECT_EQ(menu, 1);
  EXPECT_EQ(item, 3);
  EXPECT_EQ(action, 1);
  EXPECT_FALSE(ui::Menus.PointerLeftMenu);
  Poll(40, 2 * 14 + 4, 0, ui::kNoKey, menu, item, action);  // the separator
  EXPECT_EQ(menu, 0);
  EXPECT_EQ(item, 0);
  EXPECT_FALSE(ui::Menus.PointerLeftMenu);
  Poll(40, 5, 0, ui::kNoKey, menu, item, action);  // its own title
  EXPECT_EQ(menu, 1);
  EXPECT_FALSE(ui::Menus.PointerLeftMenu);
  Poll(100, 5, 0, ui::kNoKey, menu, item, action);  // the next title
  EXPECT_EQ(menu, 2);
  EXPECT_TRUE(ui::Menus.PointerLeftMenu);
  Poll(40, 300, 2, ui::kNoKey, menu, item, action);  // below the items
  EXPECT_EQ(menu, 0);
  EXPECT_EQ(action, 2);
  EXPECT_TRUE(ui::Menus.PointerLeftMenu);
}

// Away from the bar, Alt+F2 asks for menu 2 at its first item, turns keyboard mode on and uses up
// the key. On the bar the pointer wins: its title is reported, the key is handed back and keyboard
// mode ends.
TEST_F(Menus, AltKeysOpenFromTheKeyboardUnlessThePointerIsOnTheBar) {
  std::int16_t menu = 0, item = 0, action = 0;
  Poll(600, 300, 0, 105, menu, item, action);  // Alt+F2
  EXPECT_EQ(menu, 2);
  EXPECT_EQ(item, 1);
  EXPECT_EQ(last_key, ui::kNoKey);
  EXPECT_TRUE(ui::Menus.MenuKeyboardMode);
  Poll(20, 5, 0, 106, menu, item, action);  // Alt+F3 with the pointer on menu 1's title
  EXPECT_EQ(menu, 1);
  EXPECT_EQ(item, 0);
  EXPECT_EQ(last_key, 106);
  EXPECT_FALSE(ui::Menus.MenuKeyboardMode);
  ui::OpenPullDown(1);
  // Alt+F8 closes the open pull-down and is used up without asking for a menu.
  Poll(600, 300, 0, platform::keys::kAltF8, menu, item, action);
  EXPECT_EQ(ui::Menus.OpenMenu, 0);
  EXPECT_EQ(last_key, ui::kNoKey);
  EXPECT_EQ(menu, 0);
}

// Pointer, button and key would each cause an event if the bar were visible; with it hidden the
// three results keep their old values and only the error code is set.
TEST_F(Menus, WithoutAVisibleBarNothingChanges) {
  ui::RemoveMenuBar();
  std::int16_t menu = 5, item = 6, action = 7;
  Poll(20, 5, 1, platform::keys::kAltF1, menu, item, action);
  EXPECT_EQ(ui::Menus.MenuError, ui::kMenuBarHidden);
  EXPECT_EQ(menu, 5);
  EXPECT_EQ(item, 6);
  EXPECT_EQ(action, 7);
}

TEST_F(Menus, ADriverWithoutButtonsCountsAsParked) {
  // The remembered count of 0 makes the poll ask the driver again, which then reports 0xFFFF. No
  // fresh position comes from such a driver, so the poll must not read the old values of menu and
  // item as a place on the bar.
  platform::mouse::Driver.ReportedButtons = 0xFFFF;
  ui::Graphics.MouseButtons = 0;
  std::int16_t menu = 1, item = 1, action = 0;  // a position the last pass left behind
  std::uint8_t key = ui::kNoKey;
  ui::PollMenuEvent(menu, item, action, key);
  EXPECT_EQ(menu, 0);
  EXPECT_EQ(action, 0);
}

}  // namespace

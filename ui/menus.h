// The menu bar along the top of the screen with up to seven titles, and for each title a
// pull-down of up to 16 items that saves the screen under it and restores it on closing.
//
// MenuError: set by the operations of this module and by PollMenuEvent (ui/menu_events.h)
// to one of the kMenu... codes below, or to a negative MouseStatus (kMouseNoGraphics,
// kMouseNoDriver) in DrawMenuBar and RemoveMenuBar. A rejected call leaves the screen and
// the table unchanged. The application never reads it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/heap.h"
#include "platform/text.h"

namespace ui {

// The values of MenuError.
inline constexpr std::int16_t kMenuOk = 0;
inline constexpr std::int16_t kMenuAreaOffScreen = -3;  // ClearMenuArea's rectangle
inline constexpr std::int16_t kMenuOutOfRange = -8;     // menu or item number
inline constexpr std::int16_t kMenuTextTooLong = -9;    // items above 16, titles above 8
inline constexpr std::int16_t kMenuBarHidden = -10;     // the menu bar is not visible
inline constexpr std::int16_t kMenuNoItems = -11;       // the menu has no items
inline constexpr std::int16_t kMenuBadState = -12;      // state outside 0..2
inline constexpr std::int16_t kMenuNotOpen = -13;       // no pull-down open
inline constexpr std::int16_t kMenuBadSwitch = -14;     // on/off value outside 0..1
inline constexpr std::int16_t kMenuNoMemory = -15;      // free heap not above 50 000 bytes

inline constexpr int kMenus = 7;       // menus 1..7
inline constexpr int kMenuItems = 16;  // items 1..16; entry 0 is the title
inline constexpr std::size_t kPullDownBufferBytes = 50000;
inline constexpr std::size_t kHighlightBufferBytes = 4096;

// ItemState values.
enum : std::int16_t { kItemNormal = 0, kItemDisabled = 1, kItemChecked = 2 };

struct MenuEntry {
  bool Present = false;              // the entry has a non-empty text
  platform::Text255 Text;            // up to 16 characters (titles up to 8)
  std::int16_t State = kItemNormal;  // ItemState; titles always 0
};

// Fill, frame, item text and mark colour of the bar (index 0) or of pull-down 1..7.
struct MenuColorSet {
  std::uint8_t Fill = 1, Frame = 11, Text = 14, Mark = 12;
};

// The menu module's state, one record.
struct MenuState {
  std::array<std::array<MenuEntry, kMenuItems + 1>, kMenus + 1>
      MenuTable{};                                    // [menu][entry], menu 0 unused
  std::array<MenuColorSet, kMenus + 1> MenuColors{};  // [0] the bar, [1..7] the pull-downs
  std::int16_t MenuError = 0;            // status of the last menu operation (codes above)
  bool MenuBarVisible = false;           // the bar is drawn
  std::int16_t OpenMenu = 0;             // menu whose pull-down is open, 0 = none
  std::int16_t HighlightedItem = 0;      // item under the highlight of the open pull-down, 0 = none
  bool MenuKeyboardMode = false;         // the open pull-down was opened from the keyboard
  bool PointerLeftMenu = true;           // set by PollMenuEvent: pointer away from the open menu
  std::int16_t MenuTextOffset = 3;       // vertical offset of menu texts: 1 on CGA, else 3
  platform::heap::Block PullDownBuffer;  // screen area under the open pull-down, or none
  int PullDownX = 0, PullDownY = 0;      // where that area came from
  platform::heap::Block HighlightBuffer;  // one row while it is inverted; kept for the run
};
extern MenuState Menus;

// The menus' character grid: always 80 columns, 25 rows.
int MenuCellWidth();
int MenuCellHeight();

// Module initialisation, before graphics starts: the table empty, default colours, the
// highlight buffer taken, MenuTextOffset from the detected adapter.
void InitMenus();
// Sets a title (item 0) or an item; an empty text removes the entry. Does not redraw.
void SetMenuItem(std::int16_t menu, std::int16_t item, const platform::Text255& text);
// Sets an ItemState; redraws the open pull-down (whichever menu it belongs to).
void SetMenuItemState(std::int16_t menu, std::int16_t item, std::int16_t state);
void DrawMenuBar();
// Closes any pull-down and clears the bar area.
void RemoveMenuBar();
// Opens the pull-down of a menu, closing another one first.
void OpenPullDown(std::int16_t menu);
// Closes the open pull-down, if any, restoring the screen under it.
void ClosePullDown();
// Moves (on = 1) or removes (on = 0) the highlight bar in the open pull-down.
void HighlightMenuItem(std::int16_t item, std::int16_t on);

// Internal steps, public for the tests.
void ClearMenuArea(int x1, int y1, int x2, int y2);
void InvertMenuRow(std::int16_t item);
// The highest present entry 0..16 of a menu.
int LastPresentEntry(int menu);

}  // namespace ui

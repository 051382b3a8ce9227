// Menu events: pointing, clicking, Alt+F1..Alt+F8, the arrows, Enter.
#include "ui/menu_events.h"

#include "platform/dos_keys.h"
#include "platform/graphics.h"
#include "ui/graphics_start.h"
#include "ui/menus.h"

namespace ui {

namespace keys = platform::keys;

namespace {

bool TitlePresent(int m) {
  return m >= 1 && m <= kMenus && Menus.MenuTable[static_cast<std::size_t>(m)][0].Present;
}

// The menu whose bar slot holds column `col`, 0 for slot 8 and for slots without a title.
std::int16_t MenuOfColumn(int col) {
  const int m = col / 10 + 1;
  return static_cast<std::int16_t>(TitlePresent(m) ? m : 0);
}

const MenuEntry& Entry(int m, int i) {
  return Menus.MenuTable[static_cast<std::size_t>(m)][static_cast<std::size_t>(i)];
}

std::int16_t LowestPresentItem(int m) {
  for (int i = 1; i <= kMenuItems; ++i)
    if (Entry(m, i).Present) return static_cast<std::int16_t>(i);
  return 0;
}

bool Selectable(int m, int i) {
  return Entry(m, i).Present && Entry(m, i).State != kItemDisabled;
}

// Below the items (or on a row that chooses nothing): the keyboard acts when the pull-down
// was opened from it, the pointer closes it otherwise.
void AwayFromItems(std::int16_t& menu, std::int16_t& item, std::int16_t& action,
                   std::uint8_t& key) {
  if (!Menus.MenuKeyboardMode) {
    menu = 0;
    item = 0;
    return;
  }
  NavigatePullDown(menu, item, key);
  if (key == keys::kEnter) {
    action = 1;
    key = kNoKey;
  }
}

}  // namespace

void PollMenuEvent(std::int16_t& menu, std::int16_t& item, std::int16_t& action,
                   std::uint8_t& key) {
  Menus.PointerLeftMenu = true;
  if (!Menus.MenuBarVisible) {
    Menus.MenuError = kMenuBarHidden;
    return;
  }
  const std::uint8_t k = key;
  const bool alt_fn = k >= keys::kAltF1 && k <= keys::kAltF8;
  if (alt_fn) {
    ClosePullDown();
    Menus.MenuKeyboardMode = false;
    if (k == keys::kAltF8) key = kNoKey;
  }
  // A driver that reports no usable buttons leaves the position untouched and gives a
  // negative button value: the pointer then counts as parked in the bottom right corner,
  // as without a mouse, and no button as pressed.
  std::int16_t x = static_cast<std::int16_t>(platform::graphics::getmaxx());
  std::int16_t y = static_cast<std::int16_t>(platform::graphics::getmaxy());
  std::int16_t buttons = 0;
  ReadMouse(x, y, buttons);
  if (buttons < 0) {
    buttons = 0;
    x = static_cast<std::int16_t>(platform::graphics::getmaxx());
    y = static_cast<std::int16_t>(platform::graphics::getmaxy());
  }
  action = buttons;
  const int cw = MenuCellWidth(), ch = MenuCellHeight();
  const bool on_bar = y <= ch - Menus.MenuTextOffset;

  if (Menus.OpenMenu <= 0) {
    const bool opens_menu = k >= keys::kAltF1 && k <= keys::kAltF7;
    if (!on_bar && !opens_menu) {
      menu = 0;
      item = 0;
    } else {
      if (on_bar) {
        // The pointer wins over an Alt key, which then stays unused.
        menu = static_cast<std::int16_t>((x / cw) / 10 + 1);
      } else {
        menu = static_cast<std::int16_t>(k - (keys::kAltF1 - 1));
        Menus.MenuKeyboardMode = true;
        key = kNoKey;
      }
      if (!TitlePresent(menu)) {
        menu = 0;
        Menus.MenuKeyboardMode = false;
      }
      item = 0;
      if (Menus.MenuKeyboardMode && menu > 0) item = LowestPresentItem(menu);
    }
  } else {
    const int open = Menus.OpenMenu;
    const int last = LastPresentEntry(open);
    const int row = y / ch, col = x / cw;
    if (row > last) {
      AwayFromItems(menu, item, action, key);
    } else if (row == 0) {
      Menus.MenuKeyboardMode = false;
      menu = MenuOfColumn(col);
      item = 0;
      if (menu == open) Menus.PointerLeftMenu = false;
    } else {
      const int c0 = (open - 1) * 10;
      const bool inside = col >= c0 && col <= c0 + 18;
      if (inside) {
        Menus.PointerLeftMenu = false;
        Menus.MenuKeyboardMode = false;
      }
      if (inside && Selectable(open, row)) {
        menu = static_cast<std::int16_t>(open);
        item = static_cast<std::int16_t>(row);
      } else {
        AwayFromItems(menu, item, action, key);
      }
    }
  }
  Menus.MenuError = kMenuOk;
}

void NavigatePullDown(std::int16_t& menu, std::int16_t& item, std::uint8_t& key) {
  const int open = Menus.OpenMenu;
  menu = Menus.OpenMenu;
  item = Menus.HighlightedItem;
  switch (key) {
    case keys::kDown:
      for (int i = Menus.HighlightedItem + 1; i <= kMenuItems; ++i)
        if (Selectable(open, i)) {
          item = static_cast<std::int16_t>(i);
          break;
        }
      key = kNoKey;
      break;
    case keys::kUp:
      for (int i = Menus.HighlightedItem - 1; i >= 1; --i)
        if (Selectable(open, i)) {
          item = static_cast<std::int16_t>(i);
          break;
        }
      key = kNoKey;
      break;
    case keys::kRight:
    case keys::kLeft: {
      // No wrap-around: nothing right of menu 7, nothing left of menu 1.
      const int next = key == keys::kRight ? open + 1 : open - 1;
      if (next >= 1 && next <= kMenus && TitlePresent(next)) {
        menu = static_cast<std::int16_t>(next);
        item = LowestPresentItem(next);
      }
      key = kNoKey;
      break;
    }
    default:
      break;
  }
}

}  // namespace ui

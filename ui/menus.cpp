// The menu bar and pull-down menus: the table, drawing the bar, opening and closing a
// pull-down over a saved screen area, and the highlight bar made by inverting one row.
#include "ui/menus.h"

#include <string>

#include "platform/graphics.h"
#include "ui/graphics_start.h"
#include "ui/windows.h"

namespace ui {

namespace gfx = platform::graphics;

MenuState Menus;

namespace {

bool ValidMenu(int m) {
  return m >= 1 && m <= kMenus;
}

MenuEntry& Entry(int m, int i) {
  return Menus.MenuTable[static_cast<std::size_t>(m)][static_cast<std::size_t>(i)];
}

// The bar's bottom line: (getmaxy + 1) div 25 - t + 1.
int BarBottom() {
  return MenuCellHeight() - Menus.MenuTextOffset + 1;
}

struct PullDownRect {
  int x1, y1, x2, y2;
};

PullDownRect PullDownOf(int m, int last) {
  const int cw = MenuCellWidth(), ch = MenuCellHeight();
  return {(m - 1) * 10 * cw, BarBottom(), ((m - 1) * 10 + 19) * cw + 1, (last + 1) * ch};
}

}  // namespace

int MenuCellWidth() {
  return (gfx::getmaxx() + 1) / 80;
}

int MenuCellHeight() {
  return (gfx::getmaxy() + 1) / 25;
}

int LastPresentEntry(int menu) {
  int last = -1;
  for (int i = 0; i <= kMenuItems; ++i)
    if (Entry(menu, i).Present) last = i;
  return last;
}

void InitMenus() {
  Menus.PullDownBuffer.Release();
  for (auto& menu : Menus.MenuTable) menu.fill(MenuEntry{});
  Menus.MenuColors.fill(MenuColorSet{});
  Menus.MenuError = kMenuOk;
  Menus.HighlightBuffer = platform::heap::GetMem(kHighlightBufferBytes);
  int driver = 0, mode = 0;
  gfx::detectgraph(driver, mode);
  gfx::graphresult();  // a failed detection is StartGraphics' business
  Menus.MenuTextOffset = driver == gfx::CGA ? 1 : 3;
  Menus.MenuKeyboardMode = false;
  Menus.MenuBarVisible = false;
  Menus.OpenMenu = 0;
  Menus.PointerLeftMenu = true;
  Menus.HighlightedItem = 0;
}

void SetMenuItem(std::int16_t menu, std::int16_t item, const platform::Text255& text) {
  if (!ValidMenu(menu) || item < 0 || item > kMenuItems) {
    Menus.MenuError = kMenuOutOfRange;
    return;
  }
  if (text.size() > 16 || (item == 0 && text.size() > 8)) {
    Menus.MenuError = kMenuTextTooLong;
    return;
  }
  MenuEntry& e = Entry(menu, item);
  e.Present = !text.empty();
  e.Text = text;
  e.State = kItemNormal;
  Menus.MenuError = kMenuOk;
}

void SetMenuItemState(std::int16_t menu, std::int16_t item, std::int16_t state) {
  if (!ValidMenu(menu) || item < 1 || item > kMenuItems) {
    Menus.MenuError = kMenuOutOfRange;
    return;
  }
  if (state < 0 || state > 2) {
    Menus.MenuError = kMenuBadState;
    return;
  }
  if (Menus.OpenMenu == 0) {
    Entry(menu, item).State = state;
  } else {
    // The open pull-down is drawn again whichever menu the item belongs to.
    const std::int16_t open = Menus.OpenMenu, highlighted = Menus.HighlightedItem;
    ClosePullDown();
    Entry(menu, item).State = state;
    OpenPullDown(open);
    if (highlighted > 0) HighlightMenuItem(highlighted, 1);
  }
  Menus.MenuError = kMenuOk;
}

void ClearMenuArea(int x1, int y1, int x2, int y2) {
  if (x1 < 0 || y1 < 0 || x2 > gfx::getmaxx() || y2 > gfx::getmaxy() || x1 > x2 || y1 > y2) {
    Menus.MenuError = kMenuAreaOffScreen;
    return;
  }
  ClearPixelArea(x1, y1, x2, y2);
}

void DrawMenuBar() {
  Menus.MenuKeyboardMode = false;
  std::int16_t buttons = 0;
  CheckMouse(buttons);
  if (Graphics.MouseStatus < 0) {
    Menus.MenuError = Graphics.MouseStatus;
    return;
  }
  const int cw = MenuCellWidth(), t = Menus.MenuTextOffset;
  ClearMenuArea(0, 0, gfx::getmaxx(), BarBottom());
  HideMouse();
  const int saved_color = gfx::getcolor();
  const MenuColorSet& bar = Menus.MenuColors[0];
  if (Graphics.ColorMode) {
    gfx::setcolor(bar.Frame);
    gfx::setfillstyle(gfx::SOLID_FILL, bar.Fill);
  }
  gfx::rectangle(0, 0, gfx::getmaxx(), BarBottom());
  if (Graphics.ColorMode) {
    gfx::floodfill(1, 1, bar.Frame);
    gfx::setcolor(bar.Text);
  }
  for (int m = 1; m <= kMenus; ++m)
    if (Entry(m, 0).Present) gfx::outtextxy((10 * m - 8) * cw, t, Entry(m, 0).Text.view());
  gfx::setcolor(saved_color);
  ShowMouse();
  Menus.MenuBarVisible = true;
  Menus.MenuError = kMenuOk;
}

void RemoveMenuBar() {
  std::int16_t buttons = 0;
  CheckMouse(buttons);
  if (Graphics.MouseStatus < 0) {
    Menus.MenuError = Graphics.MouseStatus;
    return;
  }
  ClosePullDown();
  ClearMenuArea(0, 0, gfx::getmaxx(), BarBottom());
  Menus.MenuBarVisible = false;
  Menus.MenuError = kMenuOk;
  Menus.MenuKeyboardMode = false;
}

void OpenPullDown(std::int16_t menu) {
  if (!Menus.MenuBarVisible) {
    Menus.MenuError = kMenuBarHidden;
    return;
  }
  if (!ValidMenu(menu)) {
    Menus.MenuError = kMenuOutOfRange;
    return;
  }
  if (Menus.OpenMenu > 0) ClosePullDown();
  const int last = LastPresentEntry(menu);
  if (last < 1) {
    Menus.MenuError = kMenuNoItems;
    return;
  }
  HideMouse();
  const int cw = MenuCellWidth(), ch = MenuCellHeight(), t = Menus.MenuTextOffset;
  const PullDownRect r = PullDownOf(menu, last);
  // The buffer is always the same size, whatever the pull-down needs; a block the heap
  // cannot give counts as too little free heap.
  const int save_x2 = Graphics.ColorMode ? r.x2 + 6 : r.x2;
  const int save_y2 = Graphics.ColorMode ? r.y2 + 5 : r.y2;
  platform::heap::Block buffer;
  if (platform::heap::MemAvail() <= kPullDownBufferBytes ||
      gfx::imagesize(r.x1, r.y1, save_x2, save_y2) > kPullDownBufferBytes ||
      !(buffer = platform::heap::GetMem(kPullDownBufferBytes))) {
    Menus.MenuError = kMenuNoMemory;
    ShowMouse();
    return;
  }
  gfx::getimage(r.x1, r.y1, save_x2, save_y2, buffer.data());
  Menus.PullDownBuffer = std::move(buffer);
  Menus.PullDownX = r.x1;
  Menus.PullDownY = r.y1;

  const int saved_color = gfx::getcolor();
  const MenuColorSet& colors = Menus.MenuColors[static_cast<std::size_t>(menu)];
  if (Graphics.ColorMode) {
    gfx::setcolor(colors.Frame);
    gfx::setfillstyle(gfx::SOLID_FILL, colors.Fill);
    gfx::rectangle(r.x1, r.y1, r.x2, r.y2);
    gfx::bar(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1);
    gfx::setfillstyle(gfx::SOLID_FILL, 0);
    gfx::bar(r.x2 + 1, r.y1 + 5, r.x2 + 6, r.y2 + 5);
    gfx::bar(r.x1 + 5, r.y2 + 1, r.x2 + 6, r.y2 + 5);
  } else {
    ClearMenuArea(r.x1, r.y1, r.x2, r.y2);
    gfx::rectangle(r.x1, r.y1, r.x2, r.y2);
  }
  for (int i = 1; i <= last; ++i) {
    const MenuEntry& e = Entry(menu, i);
    if (!e.Present) continue;
    if (Graphics.ColorMode) gfx::setcolor(colors.Text);
    gfx::outtextxy((10 * menu - 8) * cw, i * ch + t, e.Text.view());
    if (e.State > 0) {
      // 237 for a disabled item, 251 for a checked one, then a blank.
      const std::string mark{static_cast<char>(223 + 14 * e.State), ' '};
      if (Graphics.ColorMode) gfx::setcolor(colors.Mark);
      gfx::outtextxy(r.x1 + t, i * ch + t, mark);
    }
  }
  gfx::setcolor(saved_color);
  Menus.OpenMenu = menu;
  Menus.MenuError = kMenuOk;
  ShowMouse();
}

void ClosePullDown() {
  if (Menus.OpenMenu <= 0 || !Menus.PullDownBuffer) return;
  HideMouse();
  gfx::putimage(Menus.PullDownX, Menus.PullDownY, Menus.PullDownBuffer.data(), gfx::COPY_PUT);
  ShowMouse();
  Menus.OpenMenu = 0;
  Menus.MenuError = kMenuOk;
  Menus.HighlightedItem = 0;
  Menus.PullDownBuffer.Release();
}

void HighlightMenuItem(std::int16_t item, std::int16_t on) {
  if (Menus.OpenMenu <= 0) {
    Menus.MenuError = kMenuNotOpen;
    return;
  }
  if (on < 0 || on > 1) {
    Menus.MenuError = kMenuBadSwitch;
    return;
  }
  if (item < 1 || item > LastPresentEntry(Menus.OpenMenu)) {
    Menus.MenuError = kMenuOutOfRange;
    return;
  }
  if (on == 0) {
    if (Menus.HighlightedItem > 0) {
      InvertMenuRow(Menus.HighlightedItem);
      Menus.HighlightedItem = 0;
    }
  } else if (item != Menus.HighlightedItem) {
    if (Menus.HighlightedItem > 0) {
      InvertMenuRow(Menus.HighlightedItem);
      Menus.HighlightedItem = 0;
    }
    InvertMenuRow(item);
    Menus.HighlightedItem = item;
  }
  Menus.MenuError = kMenuOk;
}

void InvertMenuRow(std::int16_t item) {
  const int cw = MenuCellWidth(), ch = MenuCellHeight();
  const int c0 = (Menus.OpenMenu - 1) * 10;
  const int x1 = c0 * cw + 1, y1 = item * ch, x2 = (c0 + 19) * cw, y2 = (item + 1) * ch - 1;
  // The buffer was taken at initialisation; a row always fits into its 4096 bytes.
  if (!Menus.HighlightBuffer || gfx::imagesize(x1, y1, x2, y2) > Menus.HighlightBuffer.size) return;
  HideMouse();
  gfx::getimage(x1, y1, x2, y2, Menus.HighlightBuffer.data());
  gfx::putimage(x1, y1, Menus.HighlightBuffer.data(), gfx::NOT_PUT);
  ShowMouse();
}

}  // namespace ui

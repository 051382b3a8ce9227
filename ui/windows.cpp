// Framed windows: opening with a saved background, closing, clearing and text output.
#include "ui/windows.h"

#include <algorithm>

#include "platform/graphics.h"
#include "ui/graphics_start.h"

namespace ui {

namespace gfx = platform::graphics;

WindowState Windows;

namespace {

// The heap that must stay free after a background block is taken.
constexpr long kHeapReserve = 16384;

// Checks a handle for the operations on open windows; false (WindowError set) when bad.
bool OpenSlot(WindowHandle handle) {
  if (handle < 0 || handle >= kWindowSlots) {
    Windows.WindowError = kWindowBadHandle;
    return false;
  }
  if (Windows.Slots[static_cast<std::size_t>(handle)].Left == -1) {
    Windows.WindowError = kWindowNotOpen;
    return false;
  }
  return true;
}

void FillSolid(int color, int x1, int y1, int x2, int y2) {
  gfx::setcolor(color);
  gfx::rectangle(x1, y1, x2, y2);
  gfx::setfillstyle(gfx::SOLID_FILL, color);
  gfx::bar(x1, y1, x2, y2);
}

// The two black strips below and right of a window: outlined in dark grey, flood-filled
// black inside, then covered with black bars, so only black remains.
void DrawShadow(int X1, int Y1, int X2, int Y2) {
  struct Strip {
    int x1, y1, x2, y2;
  };
  const Strip strips[2] = {{X1 + 5, Y2 + 1, X2 + 6, Y2 + 5}, {X2 + 1, Y1 + 6, X2 + 6, Y2 + 1}};
  gfx::setfillstyle(gfx::SOLID_FILL, 0);
  for (const Strip& s : strips) {
    gfx::setcolor(8);
    gfx::rectangle(s.x1, s.y1, s.x2, s.y2);
    gfx::floodfill(s.x1 + 1, s.y1 + 2, 8);
  }
  for (const Strip& s : strips) gfx::bar(s.x1, s.y1, s.x2, s.y2);
}

}  // namespace

int ScreenColumns() {
  return (gfx::getmaxx() + 1) / gfx::textwidth("A");
}

int CellWidth() {
  return (gfx::getmaxx() + 1) / ScreenColumns();
}

int CellHeight() {
  return (gfx::getmaxy() + 1) / 25;
}

void InitWindows() {
  for (WindowSlot& slot : Windows.Slots) slot = WindowSlot{};
  Windows.WindowError = kWindowOk;
  Windows.TitleBarColor = 7;
  Windows.TitleShadowColor = 0;
  Windows.TitleTextColor = 14;
  Windows.SaveBackground = true;
}

void OpenWindow(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                std::int16_t frameColor, std::int16_t fillColor, WindowHandle& handle,
                const platform::Text255& title) {
  Windows.WindowError = kWindowOk;
  if (!Graphics.ColorMode) {
    frameColor = 1;
    fillColor = 0;
  }
  const int columns = ScreenColumns();
  if (!(1 <= left && left <= right && right <= columns - 2 && 1 <= top && top <= bottom &&
        bottom <= 23)) {
    Windows.WindowError = kWindowOutside;
    return;
  }
  if (frameColor < 0 || frameColor > 15 || fillColor < 0 || fillColor > 15) {
    Windows.WindowError = kWindowBadColor;
    return;
  }
  auto free_slot = std::find_if(Windows.Slots.begin(), Windows.Slots.end(),
                                [](const WindowSlot& s) { return s.Left == -1; });
  if (free_slot == Windows.Slots.end()) {
    Windows.WindowError = kWindowSlotsFull;
    return;
  }
  WindowSlot& slot = *free_slot;
  if (!Graphics.ColorMode) {
    Windows.TitleBarColor = 1;
    Windows.TitleTextColor = 0;
  }
  const int cw = CellWidth(), ch = CellHeight();
  const int X1 = (left - 1) * cw, Y1 = (top - 1) * ch;
  const int X2 = (right + 2) * cw - 1, Y2 = (bottom + 2) * ch - 1;

  platform::heap::Block background;
  if (Windows.SaveBackground) {
    const int sx2 = std::min(X2 + 6, gfx::getmaxx()), sy2 = std::min(Y2 + 6, gfx::getmaxy());
    const std::uint32_t size = gfx::imagesize(X1, Y1, sx2, sy2);
    // A saved area must fit one heap block (its size is a 16-bit quantity) and leave the
    // reserve free; otherwise the window is not opened at all.
    if (static_cast<long>(size) > static_cast<long>(platform::heap::MemAvail()) - kHeapReserve ||
        size > platform::heap::kLargestBlock || !(background = platform::heap::GetMem(size))) {
      Windows.WindowError = kWindowNoMemory;
      return;
    }
    slot.BackgroundSize = static_cast<std::uint16_t>(size);
  } else {
    slot.BackgroundSize = 0;
  }
  slot.Left = left, slot.Top = top, slot.Right = right, slot.Bottom = bottom;
  slot.X1 = static_cast<std::int16_t>(X1), slot.Y1 = static_cast<std::int16_t>(Y1);
  slot.X2 = static_cast<std::int16_t>(X2), slot.Y2 = static_cast<std::int16_t>(Y2);
  slot.FillColor = static_cast<std::uint8_t>(fillColor);

  HideMouse();
  if (background)
    gfx::getimage(X1, Y1, std::min(X2 + 6, gfx::getmaxx()), std::min(Y2 + 6, gfx::getmaxy()),
                  background.data());
  slot.Background = std::move(background);

  const int saved_color = gfx::getcolor();
  gfx::setcolor(frameColor);
  gfx::rectangle(X1, Y1, X2, Y2);
  if (fillColor != 0) {
    gfx::setfillstyle(gfx::SOLID_FILL, fillColor);
    gfx::bar(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1);
  } else {
    ClearPixelArea(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1);
  }
  // The inner frame's vertical insets use the cell width too, not the cell height.
  gfx::rectangle(X1 + cw - 2, Y1 + cw - 1, X2 - cw + 2, Y2 - cw + 1);
  if (Graphics.ColorMode) DrawShadow(X1, Y1, X2, Y2);

  gfx::setfillstyle(frameColor == fillColor ? gfx::SOLID_FILL : gfx::INTERLEAVE_FILL, frameColor);
  gfx::bar(X1 + 1, Y1 + 1, X1 + cw - 3, Y2 - 1);
  gfx::bar(X1 + 1, Y1 + 1, X2 - 1, Y1 + cw - 2);
  gfx::bar(X2 - cw + 3, Y1 + cw - 1, X2 - 1, Y2 - 1);
  gfx::bar(X1 + 1, Y2 - cw + 2, X2 - 1, Y2 - 1);

  const int L = static_cast<int>(title.size()), W = right - left + 1;
  if (L >= 1 && L <= W) {
    const int bar_length = L + 1 < W ? L + 2 : L;
    const std::string bar(static_cast<std::size_t>(bar_length), static_cast<char>(219));
    gfx::setcolor(Windows.TitleBarColor);
    gfx::outtextxy(X1 + cw + ((W - bar_length) * cw) / 2, Y1, bar);
    if (Graphics.ColorMode) {
      gfx::setcolor(Windows.TitleShadowColor);
      gfx::outtextxy(X1 + cw + 1 + ((W - L) * cw) / 2, Y1 + 1, title.view());
    }
    gfx::setcolor(Windows.TitleTextColor);
    gfx::outtextxy(X1 + cw + ((W - L) * cw) / 2, Y1, title.view());
  }
  gfx::setcolor(saved_color);
  ShowMouse();
  handle = static_cast<WindowHandle>(free_slot - Windows.Slots.begin());
}

void CloseWindow(WindowHandle handle) {
  Windows.WindowError = kWindowOk;
  if (!OpenSlot(handle)) return;
  WindowSlot& slot = Windows.Slots[static_cast<std::size_t>(handle)];
  if (slot.Background) {
    HideMouse();
    gfx::putimage(slot.X1, slot.Y1, slot.Background.data(), gfx::COPY_PUT);
    ShowMouse();
    slot.Background.Release();
  }
  slot.BackgroundSize = 0;
  slot.Left = -1;
}

void ClearWindow(WindowHandle handle) {
  Windows.WindowError = kWindowOk;
  if (!OpenSlot(handle)) return;
  const WindowSlot& slot = Windows.Slots[static_cast<std::size_t>(handle)];
  const int cw = CellWidth(), ch = CellHeight();
  const int x1 = slot.X1 + cw, y1 = slot.Y1 + ch, x2 = slot.X2 - cw, y2 = slot.Y2 - ch;
  HideMouse();
  if (slot.FillColor != 0) {
    const int saved_color = gfx::getcolor();
    FillSolid(slot.FillColor, x1, y1, x2, y2);
    gfx::setcolor(saved_color);
  } else {
    ClearPixelArea(x1, y1, x2, y2);
  }
  ShowMouse();
}

void WriteWindowText(WindowHandle handle, std::int16_t column, std::int16_t row, std::int16_t color,
                     const platform::Text255& text) {
  Windows.WindowError = kWindowOk;
  if (!Graphics.ColorMode) color = 1;
  if (!OpenSlot(handle)) return;
  if (column < 0 || row < 0) {
    Windows.WindowError = kWindowOutside;
    return;
  }
  const WindowSlot& slot = Windows.Slots[static_cast<std::size_t>(handle)];
  const int length = static_cast<int>(text.size());
  const int AC = slot.Left + column, AR = slot.Top + row;
  if (AC + length > slot.Right + 1 || AR > slot.Bottom) {
    Windows.WindowError = kWindowOutside;
    return;
  }
  if (color < 0 || color > 15) {
    Windows.WindowError = kWindowBadColor;
    return;
  }
  if (length == 0) return;
  const int cw = CellWidth(), ch = CellHeight();
  const int x1 = AC * cw, y1 = AR * ch, x2 = (AC + length) * cw - 1, y2 = (AR + 1) * ch - 1;
  HideMouse();
  const int saved_color = gfx::getcolor();
  if (slot.FillColor != 0)
    FillSolid(slot.FillColor, x1, y1, x2, y2);
  else
    ClearPixelArea(x1, y1, x2, y2);
  gfx::setcolor(color);
  gfx::outtextxy(AC * cw, AR * ch + (Graphics.GraphDriver == gfx::CGA ? 1 : 2), text.view());
  gfx::setcolor(saved_color);
  ShowMouse();
}

void ClearPixelArea(int x1, int y1, int x2, int y2) {
  // Kept on the screen: a viewport off the screen would be refused and the old one cleared.
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, gfx::getmaxx()), y2 = std::min(y2, gfx::getmaxy());
  if (x1 > x2 || y1 > y2) return;
  gfx::viewporttype saved;
  gfx::getviewsettings(saved);
  gfx::setviewport(x1, y1, x2, y2, true);
  HideMouse();
  gfx::clearviewport();
  ShowMouse();
  gfx::setviewport(saved.left, saved.top, saved.right, saved.bottom, saved.clip);
}

}  // namespace ui

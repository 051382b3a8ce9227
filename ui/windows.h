// Framed, titled windows on the 25-row character grid, each keeping the screen area under
// it and putting it back when it closes.
//
// WindowError: set by every operation of this module (and by ReadWindowLine) to one of the
// kWindow... codes below. A rejected call draws nothing and leaves every slot as it was.
#pragma once

#include <array>
#include <cstdint>

#include "platform/heap.h"
#include "platform/text.h"

namespace ui {

// The values of WindowError.
inline constexpr std::int16_t kWindowOk = 0;
inline constexpr std::int16_t kWindowOutside = -1;    // position outside the screen or window,
                                                      // or text that does not fit
inline constexpr std::int16_t kWindowSlotsFull = -2;  // all 10 slots in use
inline constexpr std::int16_t kWindowNoMemory = -3;   // not enough heap to save the background
inline constexpr std::int16_t kWindowBadColor = -4;   // colour outside 0..15
inline constexpr std::int16_t kWindowBadHandle = -5;  // handle outside 0..9
inline constexpr std::int16_t kWindowNotOpen = -6;    // the slot is not open

using WindowHandle = std::int16_t;  // 0..9

inline constexpr int kWindowSlots = 10;

struct WindowSlot {
  std::int16_t Left = -1, Top = 0, Right = 0, Bottom = 0;  // text area in cells; Left -1: free
  std::int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;             // pixel corners of the outer frame
  std::uint8_t FillColor = 0;                              // 0: cleared to the background
  platform::heap::Block Background;                        // saved screen area, or none
  std::uint16_t BackgroundSize = 0;                        // its size in bytes
};

// The window module's state, one record.
struct WindowState {
  std::array<WindowSlot, kWindowSlots> Slots;
  std::int16_t WindowError = 0;       // status of the last window operation (codes above)
  bool SaveBackground = true;         // OpenWindow saves the screen under the new window
  std::uint8_t TitleBarColor = 7;     // block-character bar behind the title
  std::uint8_t TitleShadowColor = 0;  // title shadow (colour screens only)
  std::uint8_t TitleTextColor = 14;   // title text
};
extern WindowState Windows;

// Module initialisation: every slot free, title colours 7, 0, 14, SaveBackground on.
void InitWindows();
void OpenWindow(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                std::int16_t frameColor, std::int16_t fillColor, WindowHandle& handle,
                const platform::Text255& title);
void CloseWindow(WindowHandle handle);
void ClearWindow(WindowHandle handle);
void WriteWindowText(WindowHandle handle, std::int16_t column, std::int16_t row, std::int16_t color,
                     const platform::Text255& text);
// Clears a pixel rectangle to the background colour through a viewport.
void ClearPixelArea(int x1, int y1, int x2, int y2);

// The character grid of the current screen.
int ScreenColumns();
int CellWidth();
int CellHeight();

}  // namespace ui

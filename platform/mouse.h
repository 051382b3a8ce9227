// The DOS mouse driver (int 33h functions 0, 1, 2, 3 and 9) over the back-end's mouse.
//
// The position is in framebuffer pixels. A reset puts the pointer in the middle of the
// screen and hides it; it follows the real mouse only once that moves over the window.
// The driver counts hides and shows: the pointer is visible only at level 0. It is drawn
// from the shape when the picture is presented, never into the framebuffer.
#pragma once

#include <array>
#include <cstdint>

namespace platform::mouse {

// The driver's state, one record; tests choose Installed and ReportedButtons.
struct DriverState {
  bool Installed = true;                  // a driver is present (function 0 answers)
  bool WasReset = false;                  // function 0 has run (the shape is then known)
  int ReportedButtons = 3;                // button count function 0 reports (0xFFFF happens)
  int X = 0, Y = 0;                       // pointer position in framebuffer pixels
  int Buttons = 0;                        // bit 0 left, bit 1 right, bit 2 middle
  bool UnreadButtonChange = false;        // a button change no GetPosition has reported yet
  int CursorLevel = -1;                   // visible at 0; show raises up to 0, hide lowers
  int HotX = 0, HotY = 0;                 // hot spot of the shape
  std::array<std::uint16_t, 32> Shape{};  // 16 screen-mask rows, then 16 cursor-mask rows
  std::array<int, 10> Calls{};            // how often each function number was called
};
extern DriverState Driver;

// Function 0: returns AX (0xFFFF with a driver, 0 without); buttons gets BX.
int Reset(int& buttons);
// Functions 1 and 2.
void ShowCursor();
void HideCursor();
// Function 3: polls the device first, so a loop of reads waits instead of spinning.
void GetPosition(int& x, int& y, int& buttons);
// Function 9: the graphics cursor.
void SetGraphicsCursor(int hot_x, int hot_y, const std::array<std::uint16_t, 32>& shape);

// What the back-ends report: the real mouse moved over the window, its buttons changed.
void RealMouseMoved(int x, int y);
void RealButtons(int mask);

// True while a driver is reset and the pointer is at level 0.
bool PointerVisible();

}  // namespace platform::mouse

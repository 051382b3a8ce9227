// The mouse driver's functions over the position and buttons the back-end reports.
#include "platform/mouse.h"

#include <algorithm>

#include "platform/device.h"
#include "platform/graphics.h"

namespace platform::mouse {

DriverState Driver;

namespace {
int MaxX() {
  return graphics::Screen.Active ? graphics::getmaxx() : 639;
}
int MaxY() {
  return graphics::Screen.Active ? graphics::getmaxy() : 199;
}
}  // namespace

int Reset(int& buttons) {
  ++Driver.Calls[0];
  if (!Driver.Installed) {
    buttons = 0;
    return 0;
  }
  Driver.WasReset = true;
  Driver.X = (MaxX() + 1) / 2;
  Driver.Y = (MaxY() + 1) / 2;
  Driver.CursorLevel = -1;
  Driver.HotX = Driver.HotY = 0;
  buttons = Driver.ReportedButtons;
  return 0xFFFF;
}

void ShowCursor() {
  ++Driver.Calls[1];
  if (Driver.CursorLevel < 0) ++Driver.CursorLevel;
}

void HideCursor() {
  ++Driver.Calls[2];
  --Driver.CursorLevel;
}

void GetPosition(int& x, int& y, int& buttons) {
  ++Driver.Calls[3];
  // A button change that an earlier poll (a key test, say) collected is reported before the
  // device is polled again, or a quick click's release could hide its press.
  if (!Driver.UnreadButtonChange) PollDevice();
  Driver.UnreadButtonChange = false;
  x = Driver.X;
  y = Driver.Y;
  buttons = Driver.Buttons;
}

void SetGraphicsCursor(int hot_x, int hot_y, const std::array<std::uint16_t, 32>& shape) {
  ++Driver.Calls[9];
  Driver.HotX = hot_x;
  Driver.HotY = hot_y;
  Driver.Shape = shape;
}

void RealMouseMoved(int x, int y) {
  Driver.X = std::clamp(x, 0, MaxX());
  Driver.Y = std::clamp(y, 0, MaxY());
}

void RealButtons(int mask) {
  if ((mask & 7) != Driver.Buttons) Driver.UnreadButtonChange = true;
  Driver.Buttons = mask & 7;
}

bool PointerVisible() {
  return Driver.Installed && Driver.WasReset && Driver.CursorLevel == 0;
}

}  // namespace platform::mouse

// A small program for the real-window test: it opens the SDL window with one drawn window,
// then reports every key code and every mouse press on stdout until it is told to end.
#include <cstdio>

#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl.h"
#include "platform/text.h"
#include "ui/graphics_start.h"
#include "ui/windows.h"

int main() {
  using namespace platform::text_literals;
  platform::sdl::Install();
  ui::RegisterDrivers();
  ui::ResetMouseState();
  ui::InitWindows();
  if (!ui::StartGraphics()) return 1;
  ui::WindowHandle h = -1;
  ui::OpenWindow(5, 3, 60, 12, 1, 3, h, "Fenster"_cp);
  ui::WriteWindowText(h, 1, 1, 15, "Bitte tippen und klicken."_cp);
  ui::ShowMouse();
  platform::PresentIfChanged(false);
  std::printf("ready %d\n", h);
  std::fflush(stdout);
  int last_buttons = 0;
  try {
    for (;;) {
      if (platform::keyboard::KeyPressed()) {
        std::printf("key %d\n", platform::keyboard::ReadKey());
        std::fflush(stdout);
      }
      std::int16_t x = 0, y = 0, buttons = 0;
      ui::ReadMouse(x, y, buttons);
      if (buttons != last_buttons && buttons != 0) {
        std::printf("click %d %d %d\n", x, y, buttons);
        std::fflush(stdout);
      }
      last_buttons = buttons;
    }
  } catch (const platform::InputEnded&) {
  }
  ui::HideMouse();
  platform::graphics::closegraph();
  std::printf("end presented=%llu\n", static_cast<unsigned long long>(platform::PresentCount()));
  return 0;
}

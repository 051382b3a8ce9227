// Waits for input in the SDL window for 5 s as the main loop does (key test and mouse read
// without pause) and prints the CPU time it used.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "platform/device.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl.h"
#include "platform/text.h"
#include "ui/graphics_start.h"
#include "ui/windows.h"

namespace {
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main() {
  using namespace platform::text_literals;
  platform::sdl::Install();
  ui::RegisterDrivers();
  ui::ResetMouseState();
  ui::InitWindows();
  if (!ui::StartGraphics()) return 1;
  ui::WindowHandle h = -1;
  ui::OpenWindow(5, 3, 60, 12, 1, 3, h, "Leerlauf"_cp);
  ui::ShowMouse();
  platform::PresentIfChanged(false);  // the first picture is drawing, not waiting
  const double cpu_before = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  long passes = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    if (platform::keyboard::KeyPressed()) platform::keyboard::ReadKey();
    std::int16_t x = 0, y = 0, buttons = 0;
    ui::ReadMouse(x, y, buttons);
    ++passes;
  }
  const double cpu = CpuSeconds() - cpu_before;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("idle CPU: %.1f ms in %.1f s of waiting = %.2f %% of one core (%ld passes)\n",
              cpu * 1000, wall, 100 * cpu / wall, passes);
  return 0;
}

// The time from an Alt+F1 sent to the window with xdotool to the presented picture of the
// opened pull-down, in the SDL window of the main screen worked by the main loop. The
// figure includes the run of the xdotool program itself, so it is an upper bound. Run by
// mainloop_bench.sh under Xvfb.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/main_loop.h"
#include "app/main_screen.h"
#include "app/startup.h"
#include "platform/device.h"
#include "platform/dos_keys.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sdl/sdl.h"
#include "ui/menu_events.h"
#include "ui/menus.h"

namespace {

using Clock = std::chrono::steady_clock;

// Passes of the main loop until `done` holds and a picture was presented after it. The
// pull-down opens after the pass's mouse read has polled the device, so the next present
// is the first that shows it.
template <typename Done>
void PassesUntilPresented(Done done) {
  while (!done()) app::MainLoopPass();
  const std::uint64_t presented = platform::PresentCount();
  while (platform::PresentCount() == presented) app::MainLoopPass();
}

}  // namespace

int main() {
  platform::sdl::Install();
  app::InitToolkit();
  if (!app::StartGraphicsPhase()) return 1;
  // The window takes the keys; the pointer rests in its bottom right corner, away from the
  // bar and the pull-downs, so the keyboard works the menus.
  for (int i = 0; i < 20; ++i) app::MainLoopPass();
  if (std::system("xdotool search --sync --name '^Nutrobix$' windowfocus --sync "
                  "mousemove --window %1 630 470 >/dev/null") != 0)
    return 1;
  platform::mouse::RealMouseMoved(639, 349);
  std::vector<double> ms;
  for (int round = 0; round < 30; ++round) {
    const auto start = Clock::now();
    if (std::system("xdotool key alt+F1") != 0) return 1;
    PassesUntilPresented([] { return ui::Menus.OpenMenu == 1; });
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    platform::keyboard::PushKey(platform::keys::kEsc);
    while (ui::Menus.OpenMenu != 0) app::MainLoopPass();
    // A pause of a tenth of a second between presses, as a person would make.
    const auto idle = Clock::now();
    while (Clock::now() - idle < std::chrono::milliseconds(100)) app::MainLoopPass();
  }
  // The cost of one present of a changed picture on its own, for comparison.
  std::vector<double> present_ms;
  for (int round = 0; round < 10; ++round) {
    ui::OpenPullDown(static_cast<std::int16_t>(1 + round % 2));
    const auto start = Clock::now();
    platform::PresentIfChanged(false);
    present_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  ui::ClosePullDown();
  std::sort(present_ms.begin(), present_ms.end());
  std::sort(ms.begin(), ms.end());
  std::printf(
      "Alt+F1 (xdotool) to presented pull-down: median %.1f ms, worst %.1f ms (%zu presses)\n",
      ms[ms.size() / 2], ms.back(), ms.size());
  std::printf("one present of a changed picture on its own: median %.1f ms\n",
              present_ms[present_ms.size() / 2]);
  app::ShutDown();
  return 0;
}

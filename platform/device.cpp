// The device seam, the null device and the presenting step shared by the back-ends.
#include "platform/device.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/graphics.h"
#include "platform/mouse.h"

namespace platform {

namespace {

std::uint64_t RealNowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// No picture and no sound; time is real. Used until a back-end is installed.
const Device kNullDevice = {
    [](int, int) { return true; },
    [] {},
    [](const std::vector<std::uint8_t>&, int, int, int) {},
    [] { return false; },
    [](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); },
    [](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); },
    [](int) {},
    [] {},
    RealNowMs,
};

// How long a poll that found nothing waits for the next input: input ends the wait at
// once, so the wait is long when the program has been idle for a while. Right after input
// or drawing the program is usually still at work (a pull-down opens, then its highlight is
// drawn a pass later), so the polls then wait only briefly and the picture follows at once.
constexpr std::uint32_t kIdleWaitMs = 50;
constexpr std::uint32_t kBusyWaitMs = 5;
constexpr std::uint64_t kBusySpellMs = 250;
// Pictures are presented at most once per display refresh.
constexpr std::uint64_t kRefreshMs = 16;

struct PresentState {
  Device device = kNullDevice;
  std::uint64_t version = ~std::uint64_t{0};  // graphics version last presented
  bool pointerShown = false;
  int pointerX = -1, pointerY = -1;
  std::uint64_t lastMs = 0;
  std::uint64_t count = 0;
  std::vector<std::uint8_t> frame;
  std::uint64_t versionPolled = ~std::uint64_t{0};  // graphics version at the last poll
  std::uint64_t lastActivityMs = 0;                 // last poll that saw input or drawing
};
PresentState Presenting;

std::atomic<bool> Quit{false};

}  // namespace

void InstallDevice(const Device& device) {
  Presenting = PresentState{};
  Presenting.device = device;
}

const Device& CurrentDevice() {
  return Presenting.device;
}

void SignalQuit() {
  Quit.store(true);
}
bool QuitSignalled() {
  return Quit.load();
}
void ClearQuit() {
  Quit.store(false);
}

void ComposeFrame(std::vector<std::uint8_t>& out) {
  const auto& s = graphics::Screen;
  out = s.Pixels;
  if (!s.Active || !mouse::PointerVisible()) return;
  const auto& d = mouse::Driver;
  const int invert = s.Colors - 1;
  for (int row = 0; row < 16; ++row) {
    const int y = d.Y - d.HotY + row;
    if (y < 0 || y >= s.Height) continue;
    const std::uint16_t and_mask = d.Shape[static_cast<std::size_t>(row)];
    const std::uint16_t xor_mask = d.Shape[static_cast<std::size_t>(16 + row)];
    for (int col = 0; col < 16; ++col) {
      const int x = d.X - d.HotX + col;
      if (x < 0 || x >= s.Width) continue;
      const unsigned bit = 0x8000u >> col;
      auto& px = out[static_cast<std::size_t>(y * s.Width + x)];
      int v = px;
      if (!(and_mask & bit)) v = 0;
      if (xor_mask & bit) v ^= invert;
      px = static_cast<std::uint8_t>(v);
    }
  }
}

void PresentIfChanged(bool rate_limited) {
  const auto& s = graphics::Screen;
  if (!s.Active) return;
  const bool shown = mouse::PointerVisible();
  const bool changed =
      s.Version != Presenting.version || shown != Presenting.pointerShown ||
      (shown && (mouse::Driver.X != Presenting.pointerX || mouse::Driver.Y != Presenting.pointerY));
  if (!changed) return;
  const std::uint64_t now = Presenting.device.NowMs();
  if (rate_limited && Presenting.count > 0 && now - Presenting.lastMs < kRefreshMs) return;
  ComposeFrame(Presenting.frame);
  Presenting.device.Present(Presenting.frame, s.Width, s.Height, s.Colors);
  Presenting.version = s.Version;
  Presenting.pointerShown = shown;
  Presenting.pointerX = mouse::Driver.X;
  Presenting.pointerY = mouse::Driver.Y;
  Presenting.lastMs = now;
  ++Presenting.count;
}

std::uint64_t PresentCount() {
  return Presenting.count;
}

void PollDevice() {
  if (QuitSignalled()) throw InputEnded{};
  PresentIfChanged(true);
  const auto& g = graphics::Screen;
  const bool input = Presenting.device.Pump();
  const std::uint64_t now = Presenting.device.NowMs();
  if (input || g.Version != Presenting.versionPolled) Presenting.lastActivityMs = now;
  Presenting.versionPolled = g.Version;
  if (!input) {
    const bool pending = g.Active && g.Version != Presenting.version;
    const bool busy = now - Presenting.lastActivityMs < kBusySpellMs;
    Presenting.device.Wait(pending || busy ? kBusyWaitMs : kIdleWaitMs);
  }
  if (QuitSignalled()) throw InputEnded{};
}

}  // namespace platform

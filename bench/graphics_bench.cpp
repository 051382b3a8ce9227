// The cost of drawing a full screen of windows and presenting it, on the headless
// back-end (presenting composes the picture with the pointer, as the SDL back-end does
// before it uploads it).
#include <benchmark/benchmark.h>

#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/heap.h"
#include "platform/mouse.h"
#include "platform/text.h"
#include "ui/graphics_start.h"
#include "ui/windows.h"

namespace {

using namespace platform::text_literals;

void StartOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  platform::headless::Install();
  ui::RegisterDrivers();
  ui::ResetMouseState();
  ui::InitWindows();
  if (!ui::StartGraphics()) std::abort();
  ui::ShowMouse();
}

// Ten windows covering the screen, each with a title and a full column of text, then
// presented and closed again in reverse order.
void BM_FullScreenOfWindows(benchmark::State& state) {
  StartOnce();
  const platform::Text255 line = "Eiweiß      12.50 g    Deckungsgrad  18.38 %"_cp;
  for (auto _ : state) {
    ui::WindowHandle handles[10];
    for (int i = 0; i < 10; ++i) {
      const auto left = static_cast<std::int16_t>(1 + (i % 2) * 39);
      const auto top = static_cast<std::int16_t>(1 + (i / 2) * 5);
      ui::OpenWindow(left, top, static_cast<std::int16_t>(left + 37),
                     static_cast<std::int16_t>(top + 2), 1, 3, handles[i], "Fenster"_cp);
      for (std::int16_t r = 0; r < 3; ++r) ui::WriteWindowText(handles[i], 0, r, 15, line);
    }
    platform::PresentIfChanged(false);
    for (int i = 9; i >= 0; --i) ui::CloseWindow(handles[i]);
    platform::PresentIfChanged(false);
  }
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_FullScreenOfWindows)->Unit(benchmark::kMicrosecond);

void BM_PresentFullScreen(benchmark::State& state) {
  StartOnce();
  std::vector<std::uint8_t> frame;
  for (auto _ : state) {
    platform::ComposeFrame(frame);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_PresentFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

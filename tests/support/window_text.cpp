// The text a real Nutrobix window shows, for the scripts that work it under Xvfb, as
// `tmux capture-pane` gives a terminal's:
//
//   xwd -id WINDOW -silent | window_text
//
// prints the 25 rows of the character grid (UTF-8, without trailing blanks). The window's
// picture is the 640 x 350 screen scaled to 4:3 (platform/scale.h); the program's own taps
// lead back to the screen's palette indexes, and the headless back-end's read-back of the
// grid reads them as it reads the screen in the in-process tests. Exit code 1 when the
// dump is not a picture of such a window.
#include <array>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/scale.h"
#include "platform/text.h"
#include "tests/support/xwd_dump.h"
#include "ui/graphics_start.h"

namespace {

namespace gfx = platform::graphics;
namespace scale = platform::scale;
using testsupport::Dump;
using testsupport::ReadXwd;

int Channel(std::uint32_t rgb, int i) {
  return static_cast<int>((rgb >> (16 - 8 * i)) & 0xFFu);
}

// The palette index whose colour, weighed `weight`/256 against `other` (none: alone), lies
// nearest the seen colour; and how far off it is (squared, summed over the channels).
std::pair<std::uint8_t, long> Nearest(const std::array<std::uint32_t, 16>& palette,
                                      std::uint32_t seen, std::optional<std::uint32_t> other,
                                      int weight) {
  std::pair<std::uint8_t, long> best{0, std::numeric_limits<long>::max()};
  for (std::size_t c = 0; c < palette.size(); ++c) {
    long distance = 0;
    for (int i = 0; i < 3; ++i) {
      const int want =
          other ? (Channel(*other, i) * (256 - weight) + Channel(palette[c], i) * weight) / 256
                : Channel(palette[c], i);
      const long d = want - Channel(seen, i);
      distance += d * d;
    }
    if (distance < best.second) best = {static_cast<std::uint8_t>(c), distance};
  }
  return best;
}

// The screen's palette indexes behind a window picture scaled with `filter`, and how far
// the picture is from what they give; nothing when the taps cannot lead back.
std::optional<std::pair<std::vector<std::uint8_t>, long>> Unscale(
    const Dump& dump, int width, int height, const std::array<std::uint32_t, 16>& palette,
    scale::Filter filter) {
  const scale::Rect dest = scale::FitFourThree(dump.width, dump.height);
  const std::vector<scale::Tap> columns = scale::AxisTaps(width, dest.w, filter);
  const std::vector<scale::Tap> rows = scale::AxisTaps(height, dest.h, filter);
  // A column of the screen at a whole factor lands unblended on some window column.
  std::vector<int> column_at(static_cast<std::size_t>(width), -1);
  for (std::size_t o = 0; o < columns.size(); ++o) {
    const scale::Tap& t = columns[o];
    if (t.first == t.second || t.weight == 0)
      column_at[static_cast<std::size_t>(t.first)] = static_cast<int>(o);
    else if (t.weight == 256)
      column_at[static_cast<std::size_t>(t.second)] = static_cast<int>(o);
  }
  for (int c : column_at)
    if (c < 0) return std::nullopt;
  // A row of the screen is read where it lands alone, or else where it is blended with the
  // row above it, which is known by then, with the largest weight.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  long off = 0;
  for (int y = 0; y < height; ++y) {
    int at = -1, weight = 0;
    for (std::size_t o = 0; o < rows.size(); ++o) {
      const scale::Tap& t = rows[o];
      const bool alone = (t.first == y && (t.first == t.second || t.weight == 0)) ||
                         (t.second == y && t.weight == 256);
      if (alone) {
        at = static_cast<int>(o);
        weight = 256;
        break;
      }
      if (t.second == y && t.first == y - 1 && t.weight > weight) {
        at = static_cast<int>(o);
        weight = t.weight;
      }
    }
    if (at < 0) return std::nullopt;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t seen =
          dump.rgb[static_cast<std::size_t>(dest.y + at) * static_cast<std::size_t>(dump.width) +
                   static_cast<std::size_t>(dest.x + column_at[static_cast<std::size_t>(x)])];
      std::optional<std::uint32_t> above;
      if (weight < 256) above = palette[pixels[static_cast<std::size_t>((y - 1) * width + x)]];
      const auto [index, distance] = Nearest(palette, seen, above, weight);
      pixels[static_cast<std::size_t>(y * width + x)] = index;
      off += distance;
    }
  }
  return std::make_pair(std::move(pixels), off);
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  const std::string data{std::istreambuf_iterator<char>(std::cin), {}};
  const std::optional<Dump> dump = ReadXwd(data);
  if (!dump) {
    std::fprintf(stderr, "window_text: not an xwd dump of a 32-bit window\n");
    return 1;
  }
  // The screen the program starts, on the headless back-end.
  platform::headless::Install();
  ui::RegisterDrivers();
  if (!ui::StartGraphics()) return 1;
  const int width = gfx::getmaxx() + 1, height = gfx::getmaxy() + 1;
  std::array<std::uint32_t, 16> palette{};
  for (int i = 0; i < 16; ++i)
    palette[static_cast<std::size_t>(i)] = gfx::PaletteRgb(i, gfx::Screen.Colors);
  // The filter is the one whose taps explain the picture best (--pixels or not).
  std::optional<std::pair<std::vector<std::uint8_t>, long>> best;
  for (const scale::Filter filter : {scale::Filter::kSharp, scale::Filter::kPixels}) {
    auto screen = Unscale(*dump, width, height, palette, filter);
    if (screen && (!best || screen->second < best->second)) best = std::move(screen);
  }
  if (!best) {
    std::fprintf(stderr, "window_text: a %d x %d window does not show the screen unblended\n",
                 dump->width, dump->height);
    return 1;
  }
  gfx::Screen.Pixels = std::move(best->first);
  for (int row = 0; row < 25; ++row) {
    std::string text = platform::Cp437ToUtf8(platform::headless::ReadRow(row));
    text.erase(text.find_last_not_of(' ') + 1);
    std::printf("%s\n", text.c_str());
  }
  return 0;
}

// Scaling of the screen picture: the sharp filter and nearest-neighbour pixels.
#include "platform/scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::scale {

Rect FitFourThree(int output_w, int output_h) {
  int w = output_w, h = output_w * 3 / 4;
  if (h > output_h) h = output_h, w = output_h * 4 / 3;
  w = std::max(w, 1);
  h = std::max(h, 1);
  return {(output_w - w) / 2, (output_h - h) / 2, w, h};
}

std::vector<Tap> AxisTaps(int source, int target, Filter filter) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(target, 0)));
  if (source <= 0 || target <= 0) return taps;
  if (filter == Filter::kPixels) {
    for (int o = 0; o < target; ++o) {
      const int s = static_cast<int>((2LL * o + 1) * source / (2LL * target));
      taps[static_cast<std::size_t>(o)] = {s, s, 0};
    }
    return taps;
  }
  // Enlarged by a whole factor, a source pixel is a flat block; the linear filter between
  // two blocks then only matters on the one output pixel where they meet, and there it
  // weighs each by the share of the pixel it covers. Taken to the limit of a large factor
  // that is an exact area share, so every row and column gets the same total weight.
  const double scale = static_cast<double>(target) / source;
  const double ramp = std::max(scale, 1.0);  // shrinking: a plain linear filter
  for (int o = 0; o < target; ++o) {
    const double u = std::clamp((o + 0.5) / scale - 0.5, 0.0, source - 1.0);
    const int i0 = static_cast<int>(std::floor(u));
    const int i1 = std::min(i0 + 1, source - 1);
    const double f = std::clamp((u - i0 - 0.5) * ramp + 0.5, 0.0, 1.0);
    taps[static_cast<std::size_t>(o)] = {i0, i1,
                                         i0 == i1 ? 0 : static_cast<int>(std::lround(f * 256.0))};
  }
  return taps;
}

namespace {

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight) {
  if (weight == 0 || a == b) return a;
  const auto w = static_cast<std::uint32_t>(weight), v = 256u - w;
  const std::uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t g = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return 0xFF000000u | rb | g;
}

}  // namespace

std::vector<std::uint32_t> ScalePicture(const std::vector<std::uint32_t>& source, int source_w,
                                        int source_h, int target_w, int target_h, Filter filter) {
  if (source_w <= 0 || source_h <= 0 || target_w <= 0 || target_h <= 0 ||
      source.size() < static_cast<std::size_t>(source_w) * static_cast<std::size_t>(source_h))
    return {};
  const std::vector<Tap> columns = AxisTaps(source_w, target_w, filter);
  const std::vector<Tap> rows = AxisTaps(source_h, target_h, filter);
  const auto tw = static_cast<std::size_t>(target_w);
  // Every source row once across, then the rows blended downwards.
  std::vector<std::uint32_t> across(tw * static_cast<std::size_t>(source_h));
  for (int y = 0; y < source_h; ++y) {
    const std::uint32_t* in = source.data() + static_cast<std::size_t>(y) * source_w;
    std::uint32_t* out = across.data() + static_cast<std::size_t>(y) * tw;
    for (std::size_t x = 0; x < tw; ++x)
      out[x] = Blend(in[columns[x].first], in[columns[x].second], columns[x].weight);
  }
  std::vector<std::uint32_t> picture(tw * static_cast<std::size_t>(target_h));
  for (std::size_t y = 0; y < static_cast<std::size_t>(target_h); ++y) {
    const std::uint32_t* a = across.data() + static_cast<std::size_t>(rows[y].first) * tw;
    const std::uint32_t* b = across.data() + static_cast<std::size_t>(rows[y].second) * tw;
    std::uint32_t* out = picture.data() + y * tw;
    if (rows[y].weight == 0) {
      std::memcpy(out, a, tw * sizeof(std::uint32_t));
      continue;
    }
    for (std::size_t x = 0; x < tw; ++x) out[x] = Blend(a[x], b[x], rows[y].weight);
  }
  return picture;
}

}  // namespace platform::scale

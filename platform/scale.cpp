// Scaling of the screen picture: the sharp filter and nearest-neighbour pixels.
#include "platform/scale.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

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

// The changes of a picture are kept in cells of this many pixels of a row, a bit each, so
// that they take little memory (a few words a row) and are found by whole words.
constexpr int kCellPixels = 4;

// The 64-bit words of the cells of a row of `width` pixels.
std::size_t CellWords(int width) {
  return static_cast<std::size_t>((width + kCellPixels * 64 - 1) / (kCellPixels * 64));
}

// Without a branch: at weight 0, or of two equal pixels, it gives `a` exactly (an opaque
// one; the picture's pixels are).
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight) {
  const auto w = static_cast<std::uint32_t>(weight), v = 256u - w;
  const std::uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t g = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return 0xFF000000u | rb | g;
}

// The one source pixel a tap copies, or -1 when it blends two. A weight of 256 takes the
// second pixel whole (the pixels are opaque), as a blend at that weight gives it.
int Copied(const Tap& t) {
  if (t.weight == 0 || t.first == t.second) return t.first;
  return t.weight == 256 ? t.second : -1;
}

// The output coordinates [first, last) whose taps read a source pixel of [from, to).
std::pair<int, int> Span(const std::vector<Tap>& taps, int from, int to) {
  const auto begin =
      std::partition_point(taps.begin(), taps.end(), [&](const Tap& t) { return t.second < from; });
  const auto end =
      std::partition_point(begin, taps.end(), [&](const Tap& t) { return t.first < to; });
  return {static_cast<int>(begin - taps.begin()), static_cast<int>(end - taps.begin())};
}

// Output pixels closer than this are written as one span: a cache line of the window's
// memory costs the same whether one pixel of it is written or all.
constexpr int kJoinedPixels = 16;

// The spans [begin, end) of the area's columns, counted from x1 and at most w, that read a
// cell of source columns [s1, s2) in the rows `upper` and `lower` that changed since the
// last scaling, in order and joined where close.
void ChangedSpans(const WindowPicture& p, int upper, int lower, int s1, int s2, int x1, int w,
                  std::vector<std::pair<int, int>>& spans) {
  spans.clear();
  const std::size_t stride = CellWords(p.width);
  const std::uint64_t* a = p.changedCells.data() + static_cast<std::size_t>(upper) * stride;
  const std::uint64_t* b = p.changedCells.data() + static_cast<std::size_t>(lower) * stride;
  const auto emit = [&](int first_cell, int end_cell) {
    const int from = first_cell * kCellPixels;
    const int to = std::min(end_cell * kCellPixels, p.width);
    const int begin = std::max(p.columnReach[static_cast<std::size_t>(from)].first - x1, 0);
    const int end = std::min(p.columnReach[static_cast<std::size_t>(to - 1)].second - x1, w);
    if (begin >= end) return;
    if (!spans.empty() && begin - spans.back().second < kJoinedPixels)
      spans.back().second = std::max(spans.back().second, end);
    else
      spans.emplace_back(begin, end);
  };
  const int last = (s2 + kCellPixels - 1) / kCellPixels;
  int start = -1;  // the first cell of the run of changed cells being read
  for (int cell = s1 / kCellPixels; cell < last;) {
    const auto word = static_cast<std::size_t>(cell / 64);
    const int bit = cell % 64;
    const std::uint64_t bits = (a[word] | b[word]) >> bit;
    if (start < 0) {
      if (bits == 0) {
        cell += 64 - bit;
        continue;
      }
      cell += std::countr_zero(bits);
      start = cell;
      continue;
    }
    const int ones = std::countr_one(bits);
    cell += ones;
    if (ones < 64 - bit) {
      emit(start, cell);
      start = -1;
    }
  }
  if (start >= 0) emit(start, std::min(last, (p.width + kCellPixels - 1) / kCellPixels));
}

// The pixels of a block write: a run of an enlarged column is mostly shorter than this, and
// one store of a block for each run costs less than a store for each pixel or a loop of a
// length that varies from run to run (each block may run into the next run, which is
// written after it).
constexpr int kBlockPixels = 8;
using Block = std::uint32_t __attribute__((vector_size(kBlockPixels * sizeof(std::uint32_t))));

// Blends `n` pixels of `a` and `b` into `to`, byte by byte, which gives what Blend gives
// (its channels never carry into each other) in a loop the compiler makes wide.
void BlendPixels(std::uint32_t* __restrict to, const std::uint32_t* __restrict a,
                 const std::uint32_t* __restrict b, int n, int weight) {
  const auto* x = reinterpret_cast<const std::uint8_t*>(a);
  const auto* y = reinterpret_cast<const std::uint8_t*>(b);
  auto* z = reinterpret_cast<std::uint8_t*>(to);
  const auto w = static_cast<std::uint16_t>(weight), v = static_cast<std::uint16_t>(256 - weight);
  for (std::size_t i = 0; i < static_cast<std::size_t>(n) * 4; ++i)
    z[i] = static_cast<std::uint8_t>((x[i] * v + y[i] * w) >> 8);
}

// How the area's columns read a source row: runs of columns that copy one source pixel (a
// column that blends two counts as its first) and the columns that blend.
struct Columns {
  std::vector<int>& runs;    // first column and source pixel of each run, then the end
  std::vector<int>& blends;  // the columns that blend
  std::size_t count = 0;     // runs
  int own = -1;  // the first source column where the columns are the source's own, else -1
};

Columns ColumnsOf(WindowPicture& p, const std::vector<Tap>& columns, int x1, std::size_t w) {
  Columns c{p.columnRuns, p.blendColumns};
  c.runs.clear();
  c.blends.clear();
  for (std::size_t x = 0; x < w; ++x) {
    const Tap& t = columns[static_cast<std::size_t>(x1) + x];
    const int one = Copied(t);
    const int from = one >= 0 ? one : t.first;
    if (c.runs.empty() || c.runs.back() != from) {
      c.runs.push_back(static_cast<int>(x));
      c.runs.push_back(from);
    }
    if (one < 0) c.blends.push_back(static_cast<int>(x));
  }
  c.runs.push_back(static_cast<int>(w));
  c.count = c.runs.size() / 2;
  // Not enlarged across (a window as wide as the picture): the source row is the row made.
  bool own = c.blends.empty() && c.count == w;
  for (std::size_t r = 1; own && r < c.count; ++r)
    own = c.runs[2 * r + 1] == c.runs[1] + static_cast<int>(r);
  c.own = own ? c.runs[1] : -1;
  return c;
}

// The picture scaled: its pixels, row after row.
struct Source {
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
};

// Source rows made across (to the area's columns), two kept: an output row copies one or
// blends two neighbours, and the rows next to it read the same.
struct MadeRows {
  std::array<int, 2> row{-1, -1};
  int older = 0;  // the slot to make again
};

// Source row `row` of `source` made across: each run as blocks of its pixel, then the
// columns that blend. p.madeRows holds two rows of the area's width and a block.
const std::uint32_t* RowAcross(WindowPicture& p, MadeRows& made, const Columns& c,
                               const std::vector<Tap>& columns, int x1, const Source& source,
                               int row) {
  const std::uint32_t* pixels =
      source.pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(source.width);
  if (c.own >= 0) return pixels + c.own;
  const std::size_t size = p.madeRows.size() / 2;
  int slot = made.row[0] == row ? 0 : made.row[1] == row ? 1 : -1;
  const bool make = slot < 0;
  if (make) slot = made.older;
  made.older = 1 - slot;
  std::uint32_t* o = p.madeRows.data() + static_cast<std::size_t>(slot) * size;
  if (!make) return o;
  made.row[static_cast<std::size_t>(slot)] = row;
  // The next source row is made soon after this one, when the rows written since the
  // picture was taken have pushed it out of the cache: ask for it now.
  if (row + 1 < source.height)
    for (int x = c.runs[1]; x <= c.runs[2 * c.count - 1]; x += 16)
      __builtin_prefetch(pixels + source.width + x);
  const int* runs = c.runs.data();  // not read again through the vector: o might be it
  for (std::size_t r = 0; r < c.count; ++r, runs += 2) {
    const std::uint32_t v = pixels[runs[1]];
    const Block block = {v, v, v, v, v, v, v, v};
    for (int x = runs[0]; x < runs[2]; x += kBlockPixels) std::memcpy(o + x, &block, sizeof block);
  }
  for (const int x : c.blends) {
    const Tap& t = columns[static_cast<std::size_t>(x1 + x)];
    o[x] = Blend(pixels[t.first], pixels[t.second], t.weight);
  }
  return o;
}

// Scales the output pixels `area` (in the taps' coordinates) into `out`, the output pixel
// of the area's top left, `pitch` pixels a row. A source row is made across once into a
// scratch row; an output row copies it, or blends two of them (blending across and down
// commute). Enlarged, most output rows copy the same source row as the row above. With
// `only_changed` only the output pixels that read a pixel changed since `out` was scaled are
// written (ChangedSpans): the others hold their colour already. The scratch rows of `p` are
// used.
void ScaleArea(WindowPicture& p, const Source& source, const std::vector<Tap>& columns,
               const std::vector<Tap>& rows, const Rect& area, std::uint32_t* out, int pitch,
               bool only_changed = false) {
  if (area.w <= 0 || area.h <= 0) return;
  const int x1 = area.x;
  const auto w = static_cast<std::size_t>(area.w);
  const Columns c = ColumnsOf(p, columns, x1, w);
  // The source columns the area reads.
  const int s1 = columns[static_cast<std::size_t>(x1)].first;
  const int s2 = columns[static_cast<std::size_t>(x1) + w - 1].second + 1;
  std::vector<std::pair<int, int>>& spans = p.copiedSpans;
  spans.assign(1, {0, area.w});
  p.madeRows.resize(2 * (w + kBlockPixels));
  MadeRows made;
  Tap last{-1, -1, 0};  // the source row (or rows and weight) of the output row above
  // The made rows that row reads (the lower one only where it blends), once one is needed.
  const std::uint32_t *upper = nullptr, *lower = nullptr;
  for (int y = area.y; y < area.y + area.h; ++y) {
    const Tap& t = rows[static_cast<std::size_t>(y)];
    const int one = Copied(t);
    const Tap key = one >= 0 ? Tap{one, one, 0} : t;
    if (key.first != last.first || key.second != last.second || key.weight != last.weight) {
      last = key;
      upper = lower = nullptr;
      if (only_changed) ChangedSpans(p, key.first, key.second, s1, s2, x1, area.w, spans);
    }
    if (spans.empty()) continue;
    std::uint32_t* const target = out + static_cast<std::ptrdiff_t>(y - area.y) * pitch;
    if (!upper) upper = RowAcross(p, made, c, columns, x1, source, key.first);
    if (one >= 0) {
      for (const auto& [begin, end] : spans)
        std::memcpy(target + begin, upper + begin,
                    static_cast<std::size_t>(end - begin) * sizeof(std::uint32_t));
      continue;
    }
    if (!lower) lower = RowAcross(p, made, c, columns, x1, source, key.second);
    for (const auto& [begin, end] : spans)
      BlendPixels(target + begin, upper + begin, lower + begin, end - begin, key.weight);
  }
}

}  // namespace

std::vector<std::uint32_t> ScalePicture(const std::vector<std::uint32_t>& source, int source_w,
                                        int source_h, int target_w, int target_h, Filter filter) {
  if (source_w <= 0 || source_h <= 0 || target_w <= 0 || target_h <= 0 ||
      source.size() < static_cast<std::size_t>(source_w) * static_cast<std::size_t>(source_h))
    return {};
  WindowPicture p;
  p.columns = AxisTaps(source_w, target_w, filter);
  p.rows = AxisTaps(source_h, target_h, filter);
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(target_w) *
                                     static_cast<std::size_t>(target_h));
  ScaleArea(p, {source.data(), source_w, source_h}, p.columns, p.rows, {0, 0, target_w, target_h},
            picture.data(), target_w);
  return picture;
}

bool TakePicture(WindowPicture& picture, const std::vector<std::uint8_t>& pixels, int width,
                 int height, int colors, const std::vector<Rect>& damage,
                 std::vector<Rect>& changed) {
  changed.clear();
  const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (width <= 0 || height <= 0 || pixels.size() < size) return false;
  std::array<std::uint32_t, 16> palette{};
  for (int i = 0; i < 16; ++i)
    palette[static_cast<std::size_t>(i)] = 0xFF000000u | graphics::PaletteRgb(i, colors);
  const bool whole = picture.width != width || picture.height != height ||
                     picture.colors != colors || picture.rgb.size() != size;
  if (whole) {
    picture.width = width, picture.height = height, picture.colors = colors;
    picture.rgb.resize(size);
    for (std::size_t i = 0; i < size; ++i) picture.rgb[i] = palette[pixels[i] & 15u];
    picture.changedCells.assign(CellWords(width) * static_cast<std::size_t>(height), 0);
    picture.outputW = picture.outputH = 0;  // the next scaling repaints
    changed.push_back({0, 0, width, height});
    return true;
  }
  // A rectangle is redrawn often with much of it as it was (a pull-down whose highlight
  // moves): the rows in which a colour changed, each run of them as one rectangle of the
  // columns that changed.
  for (const Rect& r : damage) {
    const int x1 = std::max(r.x, 0), x2 = std::min(r.x + r.w, width);
    Rect band{0, 0, 0, 0};
    int bandRight = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, height); ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      int first = -1, last = -1;
      for (int x = x1; x < x2; ++x) {
        const std::uint32_t c = palette[pixels[row + static_cast<std::size_t>(x)] & 15u];
        std::uint32_t& old = picture.rgb[row + static_cast<std::size_t>(x)];
        if (c == old) continue;
        old = c;
        picture.changedCells[static_cast<std::size_t>(y) * CellWords(width) +
                             static_cast<std::size_t>(x / kCellPixels / 64)] |=
            std::uint64_t{1} << (x / kCellPixels % 64);
        if (first < 0) first = x;
        last = x;
      }
      if (first < 0) {
        if (band.h > 0) changed.push_back({band.x, band.y, bandRight - band.x, band.h});
        band.h = 0;
        continue;
      }
      if (band.h == 0) {
        band = {first, y, 0, 1};
        bandRight = last + 1;
      } else {
        band.x = std::min(band.x, first);
        bandRight = std::max(bandRight, last + 1);
        ++band.h;
      }
    }
    if (band.h > 0) changed.push_back({band.x, band.y, bandRight - band.x, band.h});
  }
  return false;
}

void Repaint(WindowPicture& picture, const Output& out) {
  picture.outputW = out.width, picture.outputH = out.height;
  std::fill(picture.changedCells.begin(), picture.changedCells.end(), 0);
  if (out.width <= 0 || out.height <= 0 || picture.rgb.empty()) return;
  const Rect d = FitFourThree(out.width, out.height);
  picture.dest = d;
  picture.columns = AxisTaps(picture.width, d.w, picture.filter);
  picture.rows = AxisTaps(picture.height, d.h, picture.filter);
  // As Span gives them (an empty span where no output column reads a source column), so
  // that the output of source columns [a, b) is [reach[a].first, reach[b - 1].second).
  picture.columnReach.resize(static_cast<std::size_t>(picture.width));
  for (int c = 0; c < picture.width; ++c)
    picture.columnReach[static_cast<std::size_t>(c)] = Span(picture.columns, c, c + 1);
  auto black = [&](int x, int y, int w, int h) {
    for (int row = y; row < y + h; ++row)
      std::fill_n(out.pixels + static_cast<std::ptrdiff_t>(row) * out.pitch + x, w, 0xFF000000u);
  };
  black(0, 0, out.width, d.y);
  black(0, d.y + d.h, out.width, out.height - d.y - d.h);
  black(0, d.y, d.x, d.h);
  black(d.x + d.w, d.y, out.width - d.x - d.w, d.h);
  ScaleArea(picture, {picture.rgb.data(), picture.width, picture.height}, picture.columns,
            picture.rows, {0, 0, d.w, d.h},
            out.pixels + static_cast<std::ptrdiff_t>(d.y) * out.pitch + d.x, out.pitch);
}

std::vector<Rect> ScaleDamage(WindowPicture& picture, const std::vector<Rect>& damage,
                              const Output& out) {
  if (picture.rgb.empty() || out.width <= 0 || out.height <= 0) return {};
  if (out.width != picture.outputW || out.height != picture.outputH) {
    Repaint(picture, out);
    return {{0, 0, out.width, out.height}};
  }
  std::vector<Rect> drawn;
  const Rect& d = picture.dest;
  for (const Rect& r : damage) {
    const auto [x1, x2] = Span(picture.columns, r.x, r.x + r.w);
    const auto [y1, y2] = Span(picture.rows, r.y, r.y + r.h);
    if (x2 <= x1 || y2 <= y1) continue;
    ScaleArea(picture, {picture.rgb.data(), picture.width, picture.height}, picture.columns,
              picture.rows, {x1, y1, x2 - x1, y2 - y1},
              out.pixels + static_cast<std::ptrdiff_t>(d.y + y1) * out.pitch + d.x + x1, out.pitch,
              true);
    drawn.push_back({d.x + x1, d.y + y1, x2 - x1, y2 - y1});
  }
  // The output holds the changes now.
  std::fill(picture.changedCells.begin(), picture.changedCells.end(), 0);
  return drawn;
}

}  // namespace platform::scale

// The BGI-style graphics library over the in-memory framebuffer.
#include "platform/graphics.h"

#include <algorithm>

#include "platform/device.h"
#include "platform/font.h"

namespace platform::graphics {

// Draws into Screen.Pixels, an in-memory picture with one colour index per byte, and records which
// rectangles changed until TakeDamage collects them. initgraph has to succeed first, because it
// sizes the pixel buffer and sets the viewport, colours and patterns that the drawing functions
// read. Drawing coordinates are relative to the viewport: its left and top are added, the result
// is limited to the current clip, and Changed then raises the version and adds the damage. The
// device is only opened and closed here. Errors are not thrown but kept in Screen.Error, which
// graphresult returns and resets.
AdapterEmulation Adapter;
GraphicsState Screen;

namespace {

// Indexed by fill style, so the order of the rows matters. Each byte is one pixel row of an 8 x 8
// tile with its leftmost pixel in bit 0x80. USER_FILL has no entry; FillBits handles it.
constexpr std::array<std::array<std::uint8_t, 8>, 12> kFillPatterns = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // line
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slash
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // slash
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // backslash
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslash
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
}};

// Indexed by line style; bit 0x8000 belongs to the first pixel of a line. For USERBIT_LINE,
// setlinestyle takes the caller's pattern instead of an entry here.
constexpr std::array<int, 5> kLinePatterns = {0xFFFF, 0xCCCC, 0xF8FF, 0xF8F8, 0xFFFF};

struct ModeInfo {
  // colors is 2, 4 or 16 for a mode that exists. Being a power of two, colors - 1 serves as a bit
  // mask.
  int width, height, colors;
};

// The screen of a driver and mode; width 0 when the driver has no such mode.
ModeInfo LookUpMode(int driver, int mode) {
  switch (driver) {
    case CGA:
      if (mode >= 0 && mode <= 3) return {320, 200, 4};
      if (mode == 4) return {640, 200, 2};
      break;
    case MCGA:
      if (mode >= 0 && mode <= 3) return {320, 200, 4};
      if (mode == 4) return {640, 200, 2};
      if (mode == 5) return {640, 480, 2};
      break;
    case EGA:
      if (mode == 0) return {640, 200, 16};
      if (mode == 1) return {640, 350, 16};
      break;
    case EGA64:
      if (mode == 0) return {640, 200, 16};
      if (mode == 1) return {640, 350, 4};
      break;
    case EGAMONO:
      // The monochrome adapter has one 640 x 350 mode; it answers to 1 and 3.
      if (mode == 1 || mode == 3) return {640, 350, 2};
      break;
    case HERCMONO:
      if (mode == 0) return {720, 348, 2};
      break;
    case VGA:
      if (mode == 0) return {640, 200, 16};
      if (mode == 1) return {640, 350, 16};
      if (mode == 2) return {640, 480, 16};
      break;
    default:
      break;
  }
  return {0, 0, 0};
}

// Every driver not named falls to EgaVga, so initgraph rejects unsupported drivers before it asks.
DriverImage ImageOf(int driver) {
  if (driver == CGA || driver == MCGA) return DriverImage::CgaMcga;
  if (driver == HERCMONO) return DriverImage::Herc;
  return DriverImage::EgaVga;
}

// Bits per pixel, which is also the number of bit planes in a saved image: 16 colours need 4, 4
// need 2, 2 need 1.
int Planes(int colors) {
  return colors == 16 ? 4 : colors == 4 ? 2 : 1;
}

int Mask() {
  return Screen.Colors - 1;
}

// Clipping rectangle in screen coordinates.
struct Clip {
  int x1, y1, x2, y2;
};

// All four edges are inclusive. With clipping off the screen itself is still the limit, which is
// what keeps Plot inside the pixel buffer.
Clip CurrentClip() {
  const viewporttype& v = Screen.View;
  if (!v.clip) return {0, 0, Screen.Width - 1, Screen.Height - 1};
  return {std::max(v.left, 0), std::max(v.top, 0), std::min(v.right, Screen.Width - 1),
          std::min(v.bottom, Screen.Height - 1)};
}

// Sets a pixel given in screen coordinates, inside the clip.
void Plot(const Clip& c, int x, int y, int color) {
  // This test also guards memory: with a width of 320, x = 325 in row 2 would otherwise land at x
  // = 5 of row 3.
  if (x < c.x1 || x > c.x2 || y < c.y1 || y > c.y2) return;
  Screen.Pixels[static_cast<std::size_t>(y * Screen.Width + x)] =
      static_cast<std::uint8_t>(color & Mask());
}

// No bounds check: callers must have tested the point against the screen or the clip.
std::uint8_t At(int x, int y) {
  return Screen.Pixels[static_cast<std::size_t>(y * Screen.Width + x)];
}

// The table index relies on setfillstyle having refused styles out of range.
const std::array<std::uint8_t, 8>& FillBits() {
  if (Screen.FillStyle == USER_FILL) return Screen.UserPattern;
  return kFillPatterns[static_cast<std::size_t>(Screen.FillStyle)];
}

// The fill colour of a screen pixel: the pattern is anchored at the screen's top left.
int FillColorAt(const std::array<std::uint8_t, 8>& bits, int x, int y) {
  // Clear pattern bits paint colour 0 rather than leaving the pixel alone. For x = 10 the bit
  // tested is 0x80 >> 2 = 0x20.
  return (bits[static_cast<std::size_t>(y & 7)] & (0x80 >> (x & 7))) ? Screen.FillColor : 0;
}

// Damage beyond this many rectangles is merged into the one it grows least.
constexpr std::size_t kDamageRects = 8;

long Area(const Rect& r) {
  return static_cast<long>(r.w) * r.h;
}

// The smallest rectangle around both, including any gap between them.
Rect Union(const Rect& a, const Rect& b) {
  const int x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y);
  const int x2 = std::max(a.x + a.w, b.x + b.w), y2 = std::max(a.y + a.h, b.y + b.h);
  return {x1, y1, x2 - x1, y2 - y1};
}

// Adds r while keeping the list at no more than kDamageRects entries. Each merge removes one entry
// and enlarges r, which may then meet others, so the scan starts again; it ends because the list
// shrinks every time.
void AddDamage(Rect r) {
  auto& list = Screen.Damage;
  for (bool merged = true; merged;) {
    merged = false;
    // Overlapping or touching rectangles cost no more as one.
    for (auto it = list.begin(); it != list.end(); ++it) {
      const Rect u = Union(*it, r);
      // Two 10 x 10 squares side by side have a union of 200, equal to their sum, and are merged.
      // Two that touch only at a corner have a union of 400 against 200 and stay apart.
      if (Area(u) <= Area(*it) + Area(r)) {
        r = u;
        list.erase(it);
        merged = true;
        // erase invalidated the iterator, so the loop must be left here.
        break;
      }
    }
    if (!merged && list.size() >= kDamageRects) {
      auto best = list.begin();
      for (auto it = list.begin(); it != list.end(); ++it)
        if (Area(Union(*it, r)) - Area(*it) < Area(Union(*best, r)) - Area(*best)) best = it;
      r = Union(*best, r);
      list.erase(best);
      merged = true;
    }
  }
  list.push_back(r);
}

// Every change of the picture: the version grows, and the area drawn (screen pixels x1..x2,
// y1..y2, within the clip `c`) joins the damage.
void Changed(const Clip& c, int x1, int y1, int x2, int y2) {
  // The version grows even when clipping leaves nothing to add as damage.
  ++Screen.Version;
  x1 = std::max({x1, c.x1, 0}), y1 = std::max({y1, c.y1, 0});
  x2 = std::min({x2, c.x2, Screen.Width - 1}), y2 = std::min({y2, c.y2, Screen.Height - 1});
  // Corners are inclusive but Rect holds a size, hence the + 1; a single pixel becomes 1 x 1.
  if (x1 <= x2 && y1 <= y2) AddDamage({x1, y1, x2 - x1 + 1, y2 - y1 + 1});
}

void ChangedAll() {
  ++Screen.Version;
  // The full-screen rectangle covers all earlier ones, which may also date from a screen of
  // another size.
  Screen.Damage.clear();
  if (Screen.Width > 0 && Screen.Height > 0)
    Screen.Damage.push_back({0, 0, Screen.Width, Screen.Height});
}

// One line of the current style; thick lines are three pixels across.
void DrawLine(int x1, int y1, int x2, int y2) {
  const Clip c = CurrentClip();
  const int ox = Screen.View.left, oy = Screen.View.top;
  x1 += ox, x2 += ox, y1 += oy, y2 += oy;
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool mostly_horizontal = dx >= -dy;
  int err = dx + dy, x = x1, y = y1, step = 0;
  for (;;) {
    // step also counts the pixels left out, so the pattern repeats every 16 positions. It starts
    // afresh with each line.
    if (Screen.LinePattern & (0x8000 >> (step & 15))) {
      Plot(c, x, y, Screen.Color);
      if (Screen.Thickness == THICK_WIDTH) {
        // The extra pixels lie across the main direction: above and below a flat line, left and
        // right of a steep one.
        if (mostly_horizontal) {
          Plot(c, x, y - 1, Screen.Color), Plot(c, x, y + 1, Screen.Color);
        } else {
          Plot(c, x - 1, y, Screen.Color), Plot(c, x + 1, y, Screen.Color);
        }
      }
    }
    ++step;
    // Tested after plotting, so both end points are drawn and a line of length zero gives one
    // pixel.
    if (x == x2 && y == y2) break;
    // Both tests use this one value although err changes between them; when both hold, the step is
    // diagonal.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
  // The damage is widened on all four sides, whichever way the thick line runs.
  const int thick = Screen.Thickness == THICK_WIDTH ? 1 : 0;
  Changed(c, std::min(x1, x2) - thick, std::min(y1, y2) - thick, std::max(x1, x2) + thick,
          std::max(y1, y2) + thick);
}

}  // namespace

// Marks the image as present, which initgraph requires before it starts a driver that uses it.
int registerbgidriver(DriverImage image) {
  Screen.Registered[static_cast<std::size_t>(image)] = true;
  return static_cast<int>(image) + 1;
}

void detectgraph(int& driver, int& mode) {
  if (Adapter.DetectionFails) {
    driver = grNotDetected;
    mode = 0;
    Screen.Error = grNotDetected;
    return;
  }
  driver = Adapter.DetectedDriver;
  // The highest mode of the adapter, as the library reports it.
  switch (driver) {
    case CGA:
      mode = 4;
      break;
    case MCGA:
      mode = 5;
      break;
    case EGA:
    case EGA64:
      mode = 1;
      break;
    case EGAMONO:
      mode = 3;
      break;
    case VGA:
      mode = 2;
      break;
    default:
      mode = 0;
      break;
  }
}

void initgraph(int& driver, int& mode, std::string_view /*path: no driver files exist*/) {
  if (driver == DETECT) detectgraph(driver, mode);
  // A failed detection leaves a negative code in driver and ends here. With DETECT, the driver and
  // mode found are also handed back to the caller.
  if (driver < 0) {
    Screen.Error = grNotDetected;
    return;
  }
  const ModeInfo info = LookUpMode(driver, mode);
  // These drivers have no modes in LookUpMode, so this test must precede the width test to report
  // a bad driver rather than a bad mode.
  if (driver == IBM8514 || driver == ATT400 || driver == PC3270 || driver > PC3270) {
    Screen.Error = grInvalidDriver;
    return;
  }
  if (info.width == 0) {
    Screen.Error = grInvalidMode;
    return;
  }
  // A driver that was not registered would be looked for as a file; there are none.
  if (Adapter.StartFails || !Screen.Registered[static_cast<std::size_t>(ImageOf(driver))]) {
    Screen.Error = grFileNotFound;
    return;
  }
  // The device is opened before the screen state is touched, so a failure up to here changes
  // nothing in Screen but the error.
  if (!CurrentDevice().OpenScreen(info.width, info.height)) {
    Screen.Error = grNotDetected;
    return;
  }
  Screen.Active = true;
  Screen.Driver = driver;
  Screen.Mode = mode;
  Screen.Width = info.width;
  Screen.Height = info.height;
  Screen.Colors = info.colors;
  // assign both resizes and clears, so starting again never shows the previous picture.
  Screen.Pixels.assign(static_cast<std::size_t>(info.width * info.height), 0);
  Screen.View = {0, 0, info.width - 1, info.height - 1, true};
  Screen.Color = info.colors - 1;
  Screen.FillStyle = SOLID_FILL;
  Screen.FillColor = info.colors - 1;
  Screen.UserPattern.fill(0xFF);
  Screen.LineStyle = SOLID_LINE;
  Screen.LinePattern = 0xFFFF;
  Screen.Thickness = NORM_WIDTH;
  Screen.Error = grOk;
  ChangedAll();
}

int graphresult() {
  // Reading resets the error, so a second call returns grOk; a caller that needs the code twice
  // must keep it.
  const int e = Screen.Error;
  Screen.Error = grOk;
  return e;
}

int getgraphmode() {
  if (!Screen.Active) {
    Screen.Error = grNoInitGraph;
    return grNoInitGraph;
  }
  return Screen.Mode;
}

void closegraph() {
  // Closing twice does nothing. The pixels and sizes stay as they were.
  if (!Screen.Active) return;
  Screen.Active = false;
  CurrentDevice().CloseScreen();
  ChangedAll();
}

void cleardevice() {
  // Clears the whole screen regardless of the viewport, and leaves viewport, colours and styles
  // unchanged.
  std::fill(Screen.Pixels.begin(), Screen.Pixels.end(), std::uint8_t{0});
  ChangedAll();
}

int getmaxx() {
  return Screen.Width - 1;
}
int getmaxy() {
  return Screen.Height - 1;
}
int getmaxcolor() {
  return Screen.Colors - 1;
}

void setviewport(int left, int top, int right, int bottom, bool clip) {
  // Edges are inclusive, and a refused viewport leaves the old one in force. clearviewport writes
  // without clipping and depends on this check.
  if (left < 0 || top < 0 || right >= Screen.Width || bottom >= Screen.Height || left > right ||
      top > bottom) {
    Screen.Error = grError;
    return;
  }
  Screen.View = {left, top, right, bottom, clip};
}

void getviewsettings(viewporttype& view) {
  view = Screen.View;
}

void clearviewport() {
  const viewporttype& v = Screen.View;
  for (int y = v.top; y <= v.bottom; ++y)
    std::fill_n(Screen.Pixels.begin() + y * Screen.Width + v.left, v.right - v.left + 1,
                std::uint8_t{0});
  Changed({0, 0, Screen.Width - 1, Screen.Height - 1}, v.left, v.top, v.right, v.bottom);
}

void setcolor(int color) {
  // Stored as given, so getcolor returns the same number; Plot masks it to the screen's colours
  // when drawing.
  Screen.Color = color;
}
int getcolor() {
  return Screen.Color;
}

void setfillstyle(int pattern, int color) {
  // Choosing USER_FILL here reuses the last pattern from setfillpattern, or the solid one set by
  // initgraph.
  if (pattern < EMPTY_FILL || pattern > USER_FILL) {
    Screen.Error = grError;
    return;
  }
  Screen.FillStyle = pattern;
  Screen.FillColor = color;
}

void setfillpattern(const std::array<std::uint8_t, 8>& pattern, int color) {
  Screen.UserPattern = pattern;
  Screen.FillStyle = USER_FILL;
  Screen.FillColor = color;
}

void setlinestyle(int style, int pattern, int thickness) {
  if (style < SOLID_LINE || style > USERBIT_LINE) {
    Screen.Error = grError;
    return;
  }
  Screen.LineStyle = style;
  Screen.LinePattern =
      style == USERBIT_LINE ? (pattern & 0xFFFF) : kLinePatterns[static_cast<std::size_t>(style)];
  // Any thickness other than THICK_WIDTH counts as normal.
  Screen.Thickness = thickness == THICK_WIDTH ? THICK_WIDTH : NORM_WIDTH;
}

void putpixel(int x, int y, int color) {
  const Clip c = CurrentClip();
  x += Screen.View.left, y += Screen.View.top;
  Plot(c, x, y, color);
  Changed(c, x, y, x, y);
}

int getpixel(int x, int y) {
  x += Screen.View.left, y += Screen.View.top;
  // Only the screen edge matters here, not the clip: a pixel outside the viewport can still be
  // read, one off the screen reads as 0.
  if (x < 0 || y < 0 || x >= Screen.Width || y >= Screen.Height) return 0;
  return At(x, y);
}

void line(int x1, int y1, int x2, int y2) {
  DrawLine(x1, y1, x2, y2);
}

void rectangle(int left, int top, int right, int bottom) {
  // The sides follow one another around the frame; each is a line of its own, so a dashed pattern
  // restarts at every corner.
  DrawLine(left, top, right, top);
  DrawLine(right, top, right, bottom);
  DrawLine(right, bottom, left, bottom);
  DrawLine(left, bottom, left, top);
}

void bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const Clip c = CurrentClip();
  const auto& bits = FillBits();
  // Clipping the corners up front lets the loop write straight into the rows without Plot.
  const int x1 = std::max(left + Screen.View.left, c.x1);
  const int x2 = std::min(right + Screen.View.left, c.x2);
  const int y1 = std::max(top + Screen.View.top, c.y1);
  const int y2 = std::min(bottom + Screen.View.top, c.y2);
  // Row by row: a row of the pattern that is all set or all clear is one fill.
  const auto color = static_cast<std::uint8_t>(Screen.FillColor & Mask());
  // The test on x keeps a bar that lies wholly beside the clip from passing std::fill a reversed
  // range.
  for (int y = y1; y <= y2 && x1 <= x2; ++y) {
    std::uint8_t* row = Screen.Pixels.data() + static_cast<std::ptrdiff_t>(y) * Screen.Width;
    const std::uint8_t pattern = bits[static_cast<std::size_t>(y & 7)];
    if (pattern == 0xFF || pattern == 0) {
      std::fill(row + x1, row + x2 + 1, pattern != 0 ? color : std::uint8_t{0});
      continue;
    }
    for (int x = x1; x <= x2; ++x) row[x] = (pattern & (0x80 >> (x & 7))) != 0 ? color : 0;
  }
  Changed(c, x1, y1, x2, y2);
}

// Fills the area around the start point up to the border colour or the clip edge. Neighbours are
// taken in four directions only, so a diagonal border one pixel wide holds the fill.
void floodfill(int x, int y, int border) {
  const Clip c = CurrentClip();
  x += Screen.View.left, y += Screen.View.top;
  // Stored pixels are already masked, so the border must be too or it might never match.
  border &= Mask();
  if (x < c.x1 || x > c.x2 || y < c.y1 || y > c.y2 || At(x, y) == border) return;
  const auto& bits = FillBits();
  // The region is found first and painted afterwards, so a pattern that contains the
  // border colour cannot stop or extend the fill.
  const int w = c.x2 - c.x1 + 1, h = c.y2 - c.y1 + 1;
  // One flag per clip pixel, not per screen pixel. With the clip starting at x = 10 and w = 10, x
  // = 12 in its fourth row has index 3 * 10 + 2 = 32.
  std::vector<bool> inside(static_cast<std::size_t>(w * h), false);
  auto index = [&](int px, int py) {
    return static_cast<std::size_t>((py - c.y1) * w + px - c.x1);
  };
  // An explicit stack, since recursion could go as deep as the region has pixels.
  std::vector<std::pair<int, int>> todo{{x, y}};
  inside[index(x, y)] = true;
  std::vector<std::pair<int, int>> region;
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    region.emplace_back(px, py);
    const std::pair<int, int> next[4] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (auto [nx, ny] : next) {
      if (nx < c.x1 || nx > c.x2 || ny < c.y1 || ny > c.y2) continue;
      if (inside[index(nx, ny)] || At(nx, ny) == border) continue;
      // Marked when pushed, not when popped, so that no pixel is queued twice.
      inside[index(nx, ny)] = true;
      todo.emplace_back(nx, ny);
    }
  }
  int left = x, top = y, right = x, bottom = y;
  for (auto [px, py] : region) {
    Plot(c, px, py, FillColorAt(bits, px, py));
    left = std::min(left, px), right = std::max(right, px);
    top = std::min(top, py), bottom = std::max(bottom, py);
  }
  Changed(c, left, top, right, bottom);
}

void outtextxy(int x, int y, std::string_view cp437) {
  const Clip c = CurrentClip();
  x += Screen.View.left, y += Screen.View.top;
  const int left = x;
  for (char ch : cp437) {
    // Without the cast, codes above 127 would give a negative index where char is signed.
    const Glyph& g = kFont8x8[static_cast<unsigned char>(ch)];
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (g[static_cast<std::size_t>(row)] & (0x80 >> col))
          Plot(c, x + col, y + row, Screen.Color);
    x += 8;
  }
  // For empty text x - 1 lies left of the start, so no damage is added.
  Changed(c, left, y, x - 1, y + 7);
}

int textwidth(std::string_view cp437) {
  return static_cast<int>(cp437.size()) * 8;
}

int textheight(std::string_view /*cp437*/) {
  return 8;
}

std::uint32_t imagesize(int left, int top, int right, int bottom) {
  const int w = std::abs(right - left) + 1, h = std::abs(bottom - top) + 1;
  // Must agree with what getimage writes. A 10 x 5 image in 16 colours takes 4 planes * 2 bytes *
  // 5 rows + 6 = 46 bytes.
  return static_cast<std::uint32_t>(Planes(Screen.Colors) * ((w + 7) / 8) * h + 6);
}

// The buffer must hold at least imagesize bytes for the same corners and colour count.
void getimage(int left, int top, int right, int bottom, std::uint8_t* image) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int w = right - left + 1, h = bottom - top + 1;
  const int planes = Planes(Screen.Colors), row_bytes = (w + 7) / 8;
  // Header: width - 1 and height - 1 as little-endian words, then two spare bytes.
  image[0] = static_cast<std::uint8_t>((w - 1) & 0xFF);
  image[1] = static_cast<std::uint8_t>((w - 1) >> 8);
  image[2] = static_cast<std::uint8_t>((h - 1) & 0xFF);
  image[3] = static_cast<std::uint8_t>((h - 1) >> 8);
  image[4] = image[5] = 0;
  std::uint8_t* out = image + 6;
  // Bits are only set below, never cleared, so the buffer must start at zero; this also makes
  // off-screen pixels colour 0.
  std::fill_n(out, planes * row_bytes * h, std::uint8_t{0});
  for (int r = 0; r < h; ++r) {
    const int sy = top + r + Screen.View.top;
    for (int col = 0; col < w; ++col) {
      const int sx = left + col + Screen.View.left;
      if (sx < 0 || sy < 0 || sx >= Screen.Width || sy >= Screen.Height) continue;
      const int v = At(sx, sy);
      for (int p = 0; p < planes; ++p)
        if (v & (1 << p))
          out[(r * planes + p) * row_bytes + col / 8] |= std::uint8_t(0x80 >> (col & 7));
    }
  }
}

// Size comes from the header but the plane count from the current screen, so the image must have
// been saved with the same number of colours.
void putimage(int left, int top, const std::uint8_t* image, int op) {
  const int w = (image[0] | (image[1] << 8)) + 1, h = (image[2] | (image[3] << 8)) + 1;
  const int planes = Planes(Screen.Colors), row_bytes = (w + 7) / 8;
  const std::uint8_t* in = image + 6;
  const Clip c = CurrentClip();
  for (int r = 0; r < h; ++r) {
    const int sy = top + r + Screen.View.top;
    if (sy < c.y1 || sy > c.y2) continue;
    for (int col = 0; col < w; ++col) {
      const int sx = left + col + Screen.View.left;
      // Must come before At, which does not check its coordinates.
      if (sx < c.x1 || sx > c.x2) continue;
      int v = 0;
      for (int p = 0; p < planes; ++p)
        if (in[(r * planes + p) * row_bytes + col / 8] & (0x80 >> (col & 7))) v |= 1 << p;
      const int s = At(sx, sy);
      switch (op) {
        case XOR_PUT:
          v ^= s;
          break;
        case OR_PUT:
          v |= s;
          break;
        case AND_PUT:
          v &= s;
          break;
        case NOT_PUT:
          // The complement also sets the high bits; Plot masks them off, so 5 becomes 10 in 16
          // colours.
          v = ~v;
          break;
        // Any other op, plain copying included, writes the image's pixel unchanged.
        default:
          break;
      }
      Plot(c, sx, sy, v);
    }
  }
  const int x1 = left + Screen.View.left, y1 = top + Screen.View.top;
  Changed(c, x1, y1, x1 + w - 1, y1 + h - 1);
}

std::vector<Rect> TakeDamage() {
  std::vector<Rect> damage;
  // Hands the list over and leaves an empty one, so each damage rectangle is delivered once.
  damage.swap(Screen.Damage);
  return damage;
}

std::uint32_t PaletteRgb(int index, int colors) {
  static constexpr std::array<std::uint32_t, 16> kPalette = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // Only two-colour screens are special; a four-colour screen uses the first four palette entries.
  // Values are 0xRRGGBB.
  if (colors == 2) return (index & 1) ? 0xFFFFFF : 0x000000;
  return kPalette[static_cast<std::size_t>(index & 15)];
}

}  // namespace platform::graphics

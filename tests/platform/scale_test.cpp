// The window picture's scaling: the 4:3 rectangle, the sharp filter's even rows and crisp
// edges, nearest-neighbour pixels, golden pictures of the main screen at two sizes, and
// presents of only the damage that add up to the picture of a whole repaint.
#include "platform/scale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/mouse.h"
#include "platform/reset.h"
#include "tests/support/rgb_png.h"

namespace {

using platform::scale::AxisTaps;
using platform::scale::Filter;
using platform::scale::FitFourThree;
using platform::scale::Rect;
using platform::scale::ScalePicture;

TEST(FitFourThree, LargestCentredRectangle) {
  struct Case {
    int w, h;
    Rect expected;
  };
  // Whichever side is too long gets the bars: 800x480 keeps height 480, takes 480 * 4 / 3 = 640
  // columns and centres them at (800 - 640) / 2 = 80, while 640x700 keeps its width and starts at
  // row (700 - 480) / 2 = 110. In a 1x1 window three quarters of the width is less than a pixel,
  // yet the height stays 1.
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},   {800, 480, {80, 0, 640, 480}},
      {640, 700, {0, 110, 640, 480}}, {1920, 1080, {240, 0, 1440, 1080}},
      {1024, 768, {0, 0, 1024, 768}}, {1, 1, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitFourThree(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

// How much of the output each source pixel gets, in output pixels.
std::vector<double> Coverage(int source, int target, Filter filter) {
  std::vector<double> share(static_cast<std::size_t>(source));
  // There is one tap for each output pixel: weight is the part of 256 taken from second, the rest
  // comes from first. Each tap hands out exactly 1.0, so the shares add up to the number of taps.
  for (const auto& t : AxisTaps(source, target, filter)) {
    share[static_cast<std::size_t>(t.first)] += (256 - t.weight) / 256.0;
    share[static_cast<std::size_t>(t.second)] += t.weight / 256.0;
  }
  return share;
}

struct AxisCase {
  int source, target;
};
// Rows (350) and columns (640) of the screen at several picture sizes, from 640 -> 640, which
// needs no scaling, to 350 -> 2160, about 6.17 output pixels for each row.
constexpr AxisCase kAxes[] = {{350, 480},  {350, 768},  {350, 1080}, {640, 640},
                              {640, 1024}, {640, 1440}, {350, 2160}};

TEST(SharpScaling, EverySourceRowEquallyThick) {
  for (const AxisCase& a : kAxes) {
    const double scale = static_cast<double>(a.target) / a.source;
    const std::vector<double> share = Coverage(a.source, a.target, Filter::kSharp);
    // Weights come in steps of 1/256, so a share such as 480 / 350 = 1.3714 cannot be met exactly;
    // the tolerance of 0.01 is about two and a half such steps.
    for (std::size_t i = 0; i < share.size(); ++i)
      ASSERT_NEAR(share[i], scale, 0.01) << a.source << "->" << a.target << " pixel " << i;
  }
}

TEST(SharpScaling, EachEdgeBlendsAtMostOnePixel) {
  for (const AxisCase& a : kAxes) {
    const auto taps = AxisTaps(a.source, a.target, Filter::kSharp);
    // Starts at 1 because each tap is compared with the one before it.
    for (std::size_t o = 1; o < taps.size(); ++o) {
      // A weight of 0 is purely first and 256 purely second; what lies between is a mix of two
      // source pixels.
      const bool blended = taps[o].weight > 0 && taps[o].weight < 256;
      // Two blended neighbours count against the filter only if they share first, which means they
      // lie on the same edge. At small enlargements such as 1.37 neighbouring output pixels may
      // blend across different edges, and that is allowed.
      const bool before =
          taps[o - 1].weight > 0 && taps[o - 1].weight < 256 && taps[o - 1].first == taps[o].first;
      EXPECT_FALSE(blended && before) << a.source << "->" << a.target << " at " << o;
    }
  }
}

TEST(PixelScaling, RowsOfOneOrTwoPixelsWithoutBlends) {
  const std::vector<double> share = Coverage(350, 480, Filter::kPixels);
  // Comparing doubles with == works here because an unblended tap adds a whole 1.0 to one source
  // pixel. A row with a fractional share, or one that was dropped, would be counted in neither
  // total and the sum would miss 350.
  int ones = 0, twos = 0;
  for (const double s : share) {
    ones += s == 1.0;
    twos += s == 2.0;
  }
  EXPECT_EQ(ones + twos, 350);  // uneven rows: the reason for the sharp filter
  // With the line above this fixes the split: 480 - 350 = 130 rows are doubled and 220 stay
  // single.
  EXPECT_EQ(ones + 2 * twos, 480);
}

TEST(SharpScaling, NoColumnIsDropped) {
  // A single lit column in each place survives at the narrowest window.
  for (int column = 0; column < 640; column += 37) {
    // Both source rows are lit in the column, so the blending of rows from 2 to 3 cannot darken
    // it; only the handling of columns is tested.
    std::vector<std::uint32_t> source(640 * 2, 0xFF000000u);
    source[static_cast<std::size_t>(column)] = source[static_cast<std::size_t>(640 + column)] =
        0xFFFFFFFFu;
    const auto out = ScalePicture(source, 640, 2, 640, 3, Filter::kSharp);
    int lit = 0;
    // Reads the first output row alone, and takes any colour but the black ground as lit, so a
    // dimmed column would still count.
    for (int x = 0; x < 640; ++x) lit += out[static_cast<std::size_t>(x)] != 0xFF000000u;
    EXPECT_GE(lit, 1) << column;
  }
}

TEST(SharpScaling, FlatPictureStaysFlat) {
  // Mixing a colour with itself must give back the same value in each channel. Weights that did
  // not add up to the whole, or a rounding loss, would show as a slight shift; 1440x1080 blends
  // along both axes (2.25 across, about 3.09 down).
  const std::vector<std::uint32_t> source(640 * 350, 0xFF5555FFu);
  for (const auto& out : {ScalePicture(source, 640, 350, 640, 480, Filter::kSharp),
                          ScalePicture(source, 640, 350, 1440, 1080, Filter::kSharp)})
    for (const std::uint32_t p : out) ASSERT_EQ(p, 0xFF5555FFu);
}

TEST(ScalePicture, RefusesWhatItCannotScale) {
  const std::vector<std::uint32_t> small(10);
  // Ten pixels are far fewer than the 640 * 350 the sizes promise, so scaling them would read past
  // the end.
  EXPECT_TRUE(ScalePicture(small, 640, 350, 640, 480, Filter::kSharp).empty());
  // Here 5 * 2 matches the ten pixels, which leaves the target width of 0 as the reason for the
  // empty result.
  EXPECT_TRUE(ScalePicture(small, 5, 2, 0, 480, Filter::kSharp).empty());
}

// The main screen's golden picture in colour, scaled as the window shows it.
std::vector<std::uint32_t> MainScreen(int& w, int& h) {
  std::vector<std::uint8_t> indexes;
  const std::string path =
      std::string(NUTROBIX_SOURCE_DIR) + "/tests/app/golden/main_screen_colour.png";
  // An empty result stands for a picture that did not load; the caller has to test for it before
  // it uses w and h.
  if (!platform::headless::LoadPng(path, w, h, indexes)) return {};
  std::vector<std::uint32_t> rgb(indexes.size());
  for (std::size_t i = 0; i < indexes.size(); ++i)
    rgb[i] = 0xFF000000u | platform::graphics::PaletteRgb(indexes[i] & 15, 16);
  return rgb;
}

// Returns void because the fatal ASSERT macros need it. They leave only this function, so it is
// the last thing each of the tests below calls.
void ExpectGoldenScaled(int target_w, int target_h, Filter filter, const std::string& name) {
  int w = 0, h = 0;
  const std::vector<std::uint32_t> source = MainScreen(w, h);
  ASSERT_FALSE(source.empty());
  const auto scaled = ScalePicture(source, w, h, target_w, target_h, filter);
  const std::string path = std::string(NUTROBIX_SOURCE_DIR) + "/tests/platform/golden/" + name;
  // With this variable set the golden file is written anew and nothing is compared, so such a run
  // passes whatever the scaling gives.
  if (std::getenv("NUTROBIX_REGENERATE_GOLDEN")) {
    ASSERT_TRUE(testsupport::SaveRgbPng(path, target_w, target_h, scaled));
    return;
  }
  int gw = 0, gh = 0;
  std::vector<std::uint32_t> golden;
  ASSERT_TRUE(testsupport::LoadRgbPng(path, gw, gh, golden)) << path;
  // The sizes are checked before the loop below, which walks scaled by the length of golden.
  ASSERT_EQ(gw, target_w);
  ASSERT_EQ(gh, target_h);
  // Differences are counted and reported once, as a failure for each pixel could run to over a
  // million messages at 1440x1080.
  std::size_t differing = 0;
  for (std::size_t i = 0; i < golden.size(); ++i) differing += golden[i] != scaled[i];
  EXPECT_EQ(differing, 0u) << name << " differs; the picture is in " << name << ".actual.png";
  // The name has no directory, so the picture lands in the working directory and not beside the
  // golden files.
  if (differing) testsupport::SaveRgbPng(name + ".actual.png", target_w, target_h, scaled);
}

TEST(ScaledGolden, SharpAtTheSmallestWindow) {
  // Columns map one to one at this size, so the blending is all between rows (350 -> 480).
  ExpectGoldenScaled(640, 480, Filter::kSharp, "main_screen_sharp_640x480.png");
}

TEST(ScaledGolden, SharpAtFullHdHeight) {
  // This is the 4:3 picture inside a 1920x1080 window, without the bars at its sides.
  ExpectGoldenScaled(1440, 1080, Filter::kSharp, "main_screen_sharp_1440x1080.png");
}

TEST(ScaledGolden, PixelsAtTheSmallestWindow) {
  ExpectGoldenScaled(640, 480, Filter::kPixels, "main_screen_pixels_640x480.png");
}

// A present scales only where a colour changed: each run of rows with a change as one
// rectangle of the columns that changed, however large the rectangle drawn.
TEST(TakePicture, NarrowsTheDamageToTheChangedRows) {
  using platform::graphics::Rect;
  constexpr int kW = 64, kH = 32;
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pixels;  // (x, y) set to colour 4
    std::vector<Rect> damage;
    std::vector<Rect> changed;
  };
  // In the case of neighbouring rows, columns 3, 40 and 20 in rows 2 to 4 become one rectangle
  // from column 3 to 40, hence 38 wide and 3 high. Rows 2 and 9 have unchanged rows between them
  // and stay apart.
  const Case cases[] = {
      {"nothing changed", {}, {{0, 0, kW, kH}}, {}},
      {"one pixel", {{10, 5}}, {{0, 0, kW, kH}}, {{10, 5, 1, 1}}},
      {"two rows apart", {{3, 2}, {40, 9}}, {{0, 0, kW, kH}}, {{3, 2, 1, 1}, {40, 9, 1, 1}}},
      {"neighbouring rows as one", {{3, 2}, {40, 3}, {20, 4}}, {{0, 0, kW, kH}}, {{3, 2, 38, 3}}},
      {"a change outside the damage waits", {{50, 20}, {5, 5}}, {{0, 0, 10, 10}}, {{5, 5, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> pixels(kW * kH, 1);
    platform::scale::WindowPicture picture;
    // Used for both calls on purpose: the second must replace what the first left, or the case
    // without a change would still hold the full rectangle.
    std::vector<Rect> changed;
    // A WindowPicture that has taken nothing yet reports true and the full area even though the
    // damage list is empty.
    ASSERT_TRUE(platform::scale::TakePicture(picture, pixels, kW, kH, 16, {}, changed));
    EXPECT_EQ(changed, (std::vector<Rect>{{0, 0, kW, kH}}));  // a new picture: all of it
    for (const auto& [x, y] : c.pixels) pixels[static_cast<std::size_t>(y * kW + x)] = 4;
    // False means that the window can be brought up to date from changed alone.
    EXPECT_FALSE(platform::scale::TakePicture(picture, pixels, kW, kH, 16, c.damage, changed));
    EXPECT_EQ(changed, c.changed);
  }
}

// A present writes only the output pixels that read a changed pixel: after each change the
// window holds exactly what a scaling of the whole picture gives, at enlargements by whole
// and uneven factors, reductions and both filters, for changes that are sparse (a pull-down
// on the ground of its own colour), single pixels at the edges and runs across the words
// in which the changes are kept.
TEST(ScaleDamage, WritesOnlyWhatChangedAndEqualsTheWholeScaling) {
  using platform::graphics::Rect;
  std::vector<std::uint8_t> main_screen, pull_down;
  int w = 0, h = 0;
  ASSERT_TRUE(platform::headless::LoadPng(
      std::string(NUTROBIX_SOURCE_DIR) + "/tests/app/golden/main_screen_colour.png", w, h,
      main_screen));
  ASSERT_TRUE(platform::headless::LoadPng(
      std::string(NUTROBIX_SOURCE_DIR) + "/tests/app/golden/pulldown_program_colour.png", w, h,
      pull_down));
  // The second load overwrites w and h, and the changes below copy either picture into the same
  // buffer, so the two must have the same number of pixels.
  ASSERT_EQ(main_screen.size(), pull_down.size());
  struct Change {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> draw;
    Rect damage;
  };
  // Writes a palette index, not a colour value; the changes to RGB happen in TakePicture.
  const auto set = [&](std::vector<std::uint8_t>& p, int x, int y, int colour) {
    p[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(colour);
  };
  // The changes run in this order on one buffer and build on each other, so each starts from what
  // the last one left in the pixels and in the window. The damage may be larger than what is
  // drawn, as TakePicture narrows it.
  const Change changes[] = {
      {"the pull-down opened", [&](auto& p) { p = pull_down; }, {0, 0, w, h}},
      {"the pull-down closed", [&](auto& p) { p = main_screen; }, {0, 10, 170, 240}},
      {"pixels at the corners",
       [&](auto& p) {
         set(p, 0, 0, 14), set(p, w - 1, 0, 14), set(p, 0, h - 1, 14), set(p, w - 1, h - 1, 14);
       },
       {0, 0, w, h}},
      {"a run across the words of the changes",
       [&](auto& p) {
         // Columns 250 to 261 cross column 256, a multiple of both 32 and 64.
         for (int x = 250; x < 262; ++x) set(p, x, 100, 12);
       },
       {240, 100, 30, 1}},
      {"scattered pixels",
       [&](auto& p) {
         // 97 and 640 share no factor, so the 400 pixels fall in 400 different columns, while the
         // rows begin to repeat after 350. A pixel that already has the colour i % 16 is no change
         // at all.
         for (int i = 0; i < 400; ++i) set(p, (i * 97) % w, (i * 53) % h, i % 16);
       },
       {0, 0, w, h}},
      {"one pixel in a large damage", [&](auto& p) { set(p, 321, 175, 9); }, {0, 0, w, h}},
      {"nothing changed in the damage", [](auto&) {}, {100, 100, 200, 100}},
  };
  struct Size {
    int w, h;
    Filter filter;
  };
  // 1000x730 gives a picture about 973 wide with bars at the sides; 2560x1920 enlarges columns by
  // exactly 4 but rows by about 5.49; the last two sizes shrink the picture, so one output pixel
  // can stand for several source pixels.
  const Size sizes[] = {{640, 480, Filter::kSharp},   {1000, 730, Filter::kSharp},
                        {1000, 730, Filter::kPixels}, {1920, 1080, Filter::kSharp},
                        {3840, 2160, Filter::kSharp}, {2560, 1920, Filter::kPixels},
                        {333, 250, Filter::kSharp},   {320, 240, Filter::kPixels}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) +
                 (size.filter == Filter::kSharp ? " sharp" : " pixels"));
    platform::scale::WindowPicture picture;
    picture.filter = size.filter;
    // The filler is neither black nor a palette colour with full alpha, so a pixel that the first
    // repaint leaves out, bars included, shows up as a difference.
    std::vector<std::uint32_t> window(
        static_cast<std::size_t>(size.w) * static_cast<std::size_t>(size.h), 0x12345678u);
    const platform::scale::Output out{window.data(), size.w, size.h, size.w};
    std::vector<std::uint8_t> pixels = main_screen;
    std::vector<Rect> changed;
    ASSERT_TRUE(platform::scale::TakePicture(picture, pixels, w, h, 16, {}, changed));
    // The full repaint has to come first: ScaleDamage leaves the rest of the window as it was, and
    // so relies on a complete picture being there.
    platform::scale::Repaint(picture, out);
    for (const Change& change : changes) {
      SCOPED_TRACE(change.what);
      change.draw(pixels);
      ASSERT_FALSE(
          platform::scale::TakePicture(picture, pixels, w, h, 16, {change.damage}, changed));
      platform::scale::ScaleDamage(picture, changed, out);
      const Rect d = FitFourThree(size.w, size.h);
      // The reference is scaled from picture.rgb, which TakePicture has just updated. This
      // compares the partial scaling with the full one on the same source, and does not test
      // whether TakePicture found all the changes.
      const auto whole = ScalePicture(picture.rgb, w, h, d.w, d.h, size.filter);
      std::size_t differing = 0;
      for (int y = 0; y < size.h; ++y)
        for (int x = 0; x < size.w; ++x) {
          // Outside the 4:3 rectangle the window must hold opaque black, which also catches damage
          // written into the bars.
          const bool inside = x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h;
          const std::uint32_t expected =
              inside ? whole[static_cast<std::size_t>((y - d.y) * d.w + x - d.x)] : 0xFF000000u;
          differing += window[static_cast<std::size_t>(y * size.w + x)] != expected;
        }
      // Fatal, because the following changes build on this window and would only repeat the
      // failure.
      ASSERT_EQ(differing, 0u);
    }
  }
}

// Windows of the sizes users have: one whose 4:3 picture is enlarged by uneven fractions
// (1.52 across, 2.09 down), and full screens at 1080p (2.25, 3.09) and 4K (4.5, 6.17).
struct Window {
  // Each window keeps its own last picture, since the changes are found by comparing with what
  // that window has taken before. The counters tell full repaints from partial presents.
  int w, h;
  Filter filter;
  platform::scale::WindowPicture picture;
  std::vector<std::uint32_t> pixels;
  int presents = 0, repaints = 0;
};
// Kept at namespace scope because PresentToWindows is handed only the picture and its damage and
// has no other way to reach the windows.
std::vector<Window> Windows;

platform::scale::Output OutputOf(Window& w) {
  // The pointer is taken afresh for each present, so it stays valid although the windows were
  // moved into the vector after their pixels were allocated.
  return {w.pixels.data(), w.w, w.h, w.w};
}

// The back-end's present as the SDL window does it, into each window's pixels.
void PresentToWindows(const std::vector<std::uint8_t>& pixels, int width, int height, int colors,
                      const std::vector<platform::graphics::Rect>& damage) {
  for (Window& w : Windows) {
    ++w.presents;
    std::vector<platform::graphics::Rect> changed;
    const bool whole =
        platform::scale::TakePicture(w.picture, pixels, width, height, colors, damage, changed);
    // True on a window's first present; from then on the test expects the other branch.
    if (whole) {
      ++w.repaints;
      platform::scale::Repaint(w.picture, OutputOf(w));
    } else {
      platform::scale::ScaleDamage(w.picture, changed, OutputOf(w));
    }
  }
}

// The whole picture with the pointer, scaled at once: what a repaint of the window shows.
std::vector<std::uint32_t> WholeRepaint(const Window& w) {
  // Built from the screen and the pointer alone, without w.picture or w.pixels, so a change lost
  // on the damage path cannot be missing here as well.
  std::vector<std::uint8_t> frame;
  platform::ComposeFrame(frame);
  const auto& s = platform::graphics::Screen;
  std::vector<std::uint32_t> rgb(frame.size());
  for (std::size_t i = 0; i < frame.size(); ++i)
    rgb[i] = 0xFF000000u | platform::graphics::PaletteRgb(frame[i] & 15, s.Colors);
  const Rect d = FitFourThree(w.w, w.h);
  const auto scaled = ScalePicture(rgb, s.Width, s.Height, d.w, d.h, w.filter);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w.w) * static_cast<std::size_t>(w.h),
                                 0xFF000000u);
  // Rows are copied one by one because the window is wider than the picture where there are bars:
  // at 1000x730 each row of 973 pixels starts at column 13.
  for (int y = 0; y < d.h; ++y)
    std::copy_n(scaled.begin() + static_cast<std::ptrdiff_t>(y) * d.w, d.w,
                out.begin() + static_cast<std::ptrdiff_t>(d.y + y) * w.w + d.x);
  return out;
}

TEST(DamagePresents, AddUpToTheWholeRepaint) {
  namespace gfx = platform::graphics;
  platform::ResetPlatformState();
  platform::headless::Install();
  // Taken after Install, so that all calls but Present remain those of the headless back-end.
  platform::Device device = platform::CurrentDevice();
  device.Present = PresentToWindows;
  platform::InstallDevice(device);
  Windows.clear();
  for (const auto& [w, h, filter] :
       {std::tuple{1000, 730, Filter::kSharp}, std::tuple{1000, 730, Filter::kPixels},
        std::tuple{1920, 1080, Filter::kSharp}, std::tuple{3840, 2160, Filter::kSharp}}) {
    Window window{w, h, filter, {}, {}, 0, 0};
    // The filter is needed twice: the picture's copy steers Repaint and ScaleDamage, the window's
    // own steers WholeRepaint. If they differed, the comparison would fail for no fault of the
    // damage.
    window.picture.filter = filter;
    window.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0x12345678u);
    Windows.push_back(std::move(window));
  }
  gfx::registerbgidriver(gfx::DriverImage::EgaVga);
  int driver = gfx::VGA, mode = 1;
  gfx::initgraph(driver, mode, "");
  int buttons = 0;
  platform::mouse::Reset(buttons);
  // Outlives the steps, because the pull-down step saves the ground here and a later step puts it
  // back.
  std::vector<std::uint8_t> image;
  struct Step {
    const char* what;
    std::function<void()> draw;
  };
  const Step steps[] = {
      {"the main screen",
       [] {
         gfx::setfillstyle(gfx::SOLID_FILL, 1);
         gfx::bar(0, 0, 639, 349);
         gfx::setfillstyle(gfx::SOLID_FILL, 7);
         gfx::bar(0, 0, 639, 13);
         gfx::setcolor(0);
         gfx::outtextxy(8, 3, "Programm  Edit  Info");
       }},
      {"a pull-down",
       [&] {
         // The ground must be saved before the bar covers it; the area is 144 by 107 pixels, the
         // same as the bar's.
         image.assign(gfx::imagesize(8, 14, 151, 120), 0);
         gfx::getimage(8, 14, 151, 120, image.data());
         gfx::setfillstyle(gfx::SOLID_FILL, 3);
         gfx::bar(8, 14, 151, 120);
         gfx::setcolor(15);
         gfx::rectangle(9, 15, 150, 119);
         for (int i = 0; i < 8; ++i) gfx::outtextxy(16, 20 + 12 * i, "Eintrag");
       }},
      {"the pull-down drawn again, its highlight on the second item",
       [] {
         // The whole box is drawn again though little but the highlight ends up different, so the
         // damage is much larger than the change.
         gfx::setfillstyle(gfx::SOLID_FILL, 3);
         gfx::bar(8, 14, 151, 120);
         gfx::setcolor(15);
         gfx::rectangle(9, 15, 150, 119);
         gfx::setfillstyle(gfx::SOLID_FILL, 1);
         gfx::bar(12, 31, 147, 42);
         for (int i = 0; i < 8; ++i) gfx::outtextxy(16, 20 + 12 * i, "Eintrag");
       }},
      {"the pointer shown", [] { platform::mouse::ShowCursor(); }},
      {"the pointer a pixel along", [] { platform::mouse::RealMouseMoved(321, 176); }},
      {"a highlight under the pointer",
       [] {
         // The area spans columns 300 to 360 and rows 170 to 181 and so includes the pointer at
         // (321, 176). The inverted ground must appear beneath the pointer without wiping it from
         // the window.
         std::vector<std::uint8_t> row(gfx::imagesize(300, 170, 360, 181));
         gfx::getimage(300, 170, 360, 181, row.data());
         gfx::putimage(300, 170, row.data(), gfx::NOT_PUT);
       }},
      {"the pull-down closed", [&] { gfx::putimage(8, 14, image.data(), gfx::COPY_PUT); }},
      {"the pointer at the corner", [] { platform::mouse::RealMouseMoved(636, 347); }},
      {"a cleared viewport",
       [] {
         gfx::setviewport(201, 101, 402, 253, true);
         gfx::clearviewport();
         // Back to the full screen, as the coordinates of the later steps are counted from the
         // viewport's corner.
         gfx::setviewport(0, 0, 639, 349, true);
       }},
      {"a flood fill",
       [] {
         gfx::setcolor(14);
         gfx::rectangle(220, 120, 380, 240);
         gfx::setfillstyle(gfx::INTERLEAVE_FILL, 12);
         // The last argument is the border colour and must be the 14 of the rectangle, or the fill
         // would run out past it.
         gfx::floodfill(300, 180, 14);
       }},
      {"a thick diagonal",
       [] {
         gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::THICK_WIDTH);
         gfx::setcolor(10);
         // The line's bounding box is about 151 by 301 pixels, of which few change: a large damage
         // with sparse rows.
         gfx::line(450, 30, 600, 330);
         gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
       }},
      {"scattered pixels and words",
       [] {
         for (int i = 0; i < 30; ++i) {
           gfx::putpixel((i * 97) % 640, (i * 53) % 350, i % 16);
           // The limits of 600 and 340 keep the 8 by 8 letters inside the 640x350 screen.
           gfx::outtextxy((i * 131) % 600, (i * 71) % 340, "x");
         }
       }},
      {"the pointer hidden", [] { platform::mouse::HideCursor(); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.draw();
    // Presents only if the picture changed, so the count below also proves that each step altered
    // something visible.
    platform::PresentIfChanged(false);
    for (Window& w : Windows) {
      SCOPED_TRACE(std::to_string(w.w) + "x" + std::to_string(w.h));
      const std::vector<std::uint32_t> whole = WholeRepaint(w);
      std::size_t differing = 0;
      for (std::size_t i = 0; i < whole.size(); ++i) differing += whole[i] != w.pixels[i];
      // Stops at the first step that goes wrong, since the windows carry their contents on into
      // the next.
      ASSERT_EQ(differing, 0u);
    }
  }
  // After the first, every present was of the damage only.
  for (const Window& w : Windows) {
    // One present for each step also means that neither the set-up nor the drawing calls presented
    // by themselves.
    EXPECT_EQ(w.presents, static_cast<int>(std::size(steps)));
    EXPECT_EQ(w.repaints, 1);
  }
  // The platform state is global, so it is reset again for tests that run later in the same
  // process.
  platform::ResetPlatformState();
}

}  // namespace

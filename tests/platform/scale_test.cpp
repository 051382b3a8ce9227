// The window picture's scaling: the 4:3 rectangle, the sharp filter's even rows and crisp
// edges, nearest-neighbour pixels, and golden pictures of the main screen at two sizes.
#include "platform/scale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless.h"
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
  for (const auto& t : AxisTaps(source, target, filter)) {
    share[static_cast<std::size_t>(t.first)] += (256 - t.weight) / 256.0;
    share[static_cast<std::size_t>(t.second)] += t.weight / 256.0;
  }
  return share;
}

struct AxisCase {
  int source, target;
};
constexpr AxisCase kAxes[] = {{350, 480},  {350, 768},  {350, 1080}, {640, 640},
                              {640, 1024}, {640, 1440}, {350, 2160}};

TEST(SharpScaling, EverySourceRowEquallyThick) {
  for (const AxisCase& a : kAxes) {
    const double scale = static_cast<double>(a.target) / a.source;
    const std::vector<double> share = Coverage(a.source, a.target, Filter::kSharp);
    for (std::size_t i = 0; i < share.size(); ++i)
      ASSERT_NEAR(share[i], scale, 0.01) << a.source << "->" << a.target << " pixel " << i;
  }
}

TEST(SharpScaling, EachEdgeBlendsAtMostOnePixel) {
  for (const AxisCase& a : kAxes) {
    const auto taps = AxisTaps(a.source, a.target, Filter::kSharp);
    for (std::size_t o = 1; o < taps.size(); ++o) {
      const bool blended = taps[o].weight > 0 && taps[o].weight < 256;
      const bool before =
          taps[o - 1].weight > 0 && taps[o - 1].weight < 256 && taps[o - 1].first == taps[o].first;
      EXPECT_FALSE(blended && before) << a.source << "->" << a.target << " at " << o;
    }
  }
}

TEST(PixelScaling, RowsOfOneOrTwoPixelsWithoutBlends) {
  const std::vector<double> share = Coverage(350, 480, Filter::kPixels);
  int ones = 0, twos = 0;
  for (const double s : share) {
    ones += s == 1.0;
    twos += s == 2.0;
  }
  EXPECT_EQ(ones + twos, 350);  // uneven rows: the reason for the sharp filter
  EXPECT_EQ(ones + 2 * twos, 480);
}

TEST(SharpScaling, NoColumnIsDropped) {
  // A single lit column in each place survives at the narrowest window.
  for (int column = 0; column < 640; column += 37) {
    std::vector<std::uint32_t> source(640 * 2, 0xFF000000u);
    source[static_cast<std::size_t>(column)] = source[static_cast<std::size_t>(640 + column)] =
        0xFFFFFFFFu;
    const auto out = ScalePicture(source, 640, 2, 640, 3, Filter::kSharp);
    int lit = 0;
    for (int x = 0; x < 640; ++x) lit += out[static_cast<std::size_t>(x)] != 0xFF000000u;
    EXPECT_GE(lit, 1) << column;
  }
}

TEST(SharpScaling, FlatPictureStaysFlat) {
  const std::vector<std::uint32_t> source(640 * 350, 0xFF5555FFu);
  for (const auto& out : {ScalePicture(source, 640, 350, 640, 480, Filter::kSharp),
                          ScalePicture(source, 640, 350, 1440, 1080, Filter::kSharp)})
    for (const std::uint32_t p : out) ASSERT_EQ(p, 0xFF5555FFu);
}

TEST(ScalePicture, RefusesWhatItCannotScale) {
  const std::vector<std::uint32_t> small(10);
  EXPECT_TRUE(ScalePicture(small, 640, 350, 640, 480, Filter::kSharp).empty());
  EXPECT_TRUE(ScalePicture(small, 5, 2, 0, 480, Filter::kSharp).empty());
}

// The main screen's golden picture in colour, scaled as the window shows it.
std::vector<std::uint32_t> MainScreen(int& w, int& h) {
  std::vector<std::uint8_t> indexes;
  const std::string path =
      std::string(NUTROBIX_SOURCE_DIR) + "/tests/app/golden/main_screen_colour.png";
  if (!platform::headless::LoadPng(path, w, h, indexes)) return {};
  std::vector<std::uint32_t> rgb(indexes.size());
  for (std::size_t i = 0; i < indexes.size(); ++i)
    rgb[i] = 0xFF000000u | platform::graphics::PaletteRgb(indexes[i] & 15, 16);
  return rgb;
}

void ExpectGoldenScaled(int target_w, int target_h, Filter filter, const std::string& name) {
  int w = 0, h = 0;
  const std::vector<std::uint32_t> source = MainScreen(w, h);
  ASSERT_FALSE(source.empty());
  const auto scaled = ScalePicture(source, w, h, target_w, target_h, filter);
  const std::string path = std::string(NUTROBIX_SOURCE_DIR) + "/tests/platform/golden/" + name;
  if (std::getenv("NUTROBIX_REGENERATE_GOLDEN")) {
    ASSERT_TRUE(testsupport::SaveRgbPng(path, target_w, target_h, scaled));
    return;
  }
  int gw = 0, gh = 0;
  std::vector<std::uint32_t> golden;
  ASSERT_TRUE(testsupport::LoadRgbPng(path, gw, gh, golden)) << path;
  ASSERT_EQ(gw, target_w);
  ASSERT_EQ(gh, target_h);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < golden.size(); ++i) differing += golden[i] != scaled[i];
  EXPECT_EQ(differing, 0u) << name << " differs; the picture is in " << name << ".actual.png";
  if (differing) testsupport::SaveRgbPng(name + ".actual.png", target_w, target_h, scaled);
}

TEST(ScaledGolden, SharpAtTheSmallestWindow) {
  ExpectGoldenScaled(640, 480, Filter::kSharp, "main_screen_sharp_640x480.png");
}

TEST(ScaledGolden, SharpAtFullHdHeight) {
  ExpectGoldenScaled(1440, 1080, Filter::kSharp, "main_screen_sharp_1440x1080.png");
}

TEST(ScaledGolden, PixelsAtTheSmallestWindow) {
  ExpectGoldenScaled(640, 480, Filter::kPixels, "main_screen_pixels_640x480.png");
}

}  // namespace

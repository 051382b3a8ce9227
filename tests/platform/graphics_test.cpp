// The graphics library's operations with their BGI meanings: viewports and clipping, fill
// patterns, flood fill, text, saving and restoring areas, and the start-up errors.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/reset.h"

namespace {

namespace gfx = platform::graphics;

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override { Start(gfx::VGA, 1); }
  static void Start(int driver, int mode) {
    platform::ResetPlatformState();
    platform::headless::Install();
    gfx::registerbgidriver(gfx::DriverImage::CgaMcga);
    gfx::registerbgidriver(gfx::DriverImage::Herc);
    gfx::registerbgidriver(gfx::DriverImage::EgaVga);
    gfx::initgraph(driver, mode, "");
    ASSERT_EQ(gfx::graphresult(), gfx::grOk);
  }
  static int Count(int color) {
    return static_cast<int>(
        std::count(gfx::Screen.Pixels.begin(), gfx::Screen.Pixels.end(), color));
  }
};

TEST_F(Graphics, InitgraphRefusesWhatTheAdapterCannotDo) {
  struct Case {
    int driver, mode, error;
  };
  const Case cases[] = {
      {gfx::VGA, 7, gfx::grInvalidMode},
      {gfx::HERCMONO, 1, gfx::grInvalidMode},
      {gfx::IBM8514, 0, gfx::grInvalidDriver},
      {gfx::PC3270, 0, gfx::grInvalidDriver},
      {gfx::VGA, 2, gfx::grOk},
      {gfx::CGA, 0, gfx::grOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    int d = c.driver, m = c.mode;
    gfx::initgraph(d, m, "");
    EXPECT_EQ(gfx::graphresult(), c.error);
    EXPECT_EQ(gfx::graphresult(), gfx::grOk);  // reading clears it
  }
  gfx::closegraph();
  EXPECT_EQ(gfx::getgraphmode(), gfx::grNoInitGraph);
  EXPECT_EQ(gfx::graphresult(), gfx::grNoInitGraph);
}

TEST_F(Graphics, BarsAndRectanglesAreClippedToTheViewport) {
  gfx::setviewport(100, 50, 199, 99, true);
  gfx::setfillstyle(gfx::SOLID_FILL, 4);
  gfx::bar(-10, -10, 500, 500);
  EXPECT_EQ(Count(4), 100 * 50);
  gfx::setcolor(14);
  gfx::rectangle(0, 0, 9, 9);  // viewport coordinates
  EXPECT_EQ(gfx::getpixel(0, 0), 14);
  gfx::viewporttype v;
  gfx::getviewsettings(v);
  EXPECT_EQ(v.left, 100);
  EXPECT_EQ(gfx::Screen.Pixels[50 * 640 + 100], 14);
  EXPECT_EQ(gfx::Screen.Pixels[59 * 640 + 109], 14);
  EXPECT_EQ(gfx::Screen.Pixels[55 * 640 + 105], 4);
  gfx::clearviewport();
  EXPECT_EQ(Count(0), 640 * 350);
  // Without clipping only the screen limits a drawing.
  gfx::setviewport(600, 300, 639, 349, false);
  gfx::bar(0, 0, 100, 100);
  EXPECT_EQ(Count(4), 40 * 50);
}

TEST_F(Graphics, TheInterleavePatternAlternatesByRow) {
  gfx::setfillstyle(gfx::INTERLEAVE_FILL, 2);
  gfx::bar(0, 0, 15, 3);
  const std::string expected[4] = {"2200220022002200", "0022002200220022", "2200220022002200",
                                   "0022002200220022"};
  for (int y = 0; y < 4; ++y) {
    std::string row;
    for (int x = 0; x < 16; ++x) row += static_cast<char>('0' + gfx::getpixel(x, y));
    EXPECT_EQ(row, expected[y]);
  }
}

TEST_F(Graphics, FloodFillStopsAtTheBorderColour) {
  gfx::setcolor(15);
  gfx::rectangle(10, 10, 30, 20);
  gfx::setfillpattern({0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}, 2);
  gfx::floodfill(15, 15, 15);
  EXPECT_EQ(gfx::getpixel(9, 15), 0);
  EXPECT_EQ(gfx::getpixel(31, 15), 0);
  EXPECT_EQ(gfx::getpixel(10, 15), 15);
  int expected = 0;  // the inside pixels whose pattern bit is set
  for (int y = 11; y <= 19; ++y)
    for (int x = 11; x <= 29; ++x) expected += ((y % 2 ? 0x33 : 0xCC) >> (7 - x % 8)) & 1;
  EXPECT_EQ(Count(2), expected);
  // The whole blank screen from (0, 0), around the box.
  gfx::setfillstyle(gfx::SOLID_FILL, 1);
  gfx::floodfill(0, 0, 15);
  EXPECT_EQ(Count(1), 640 * 350 - 21 * 11);
  // A seed on the border does nothing.
  const auto before = gfx::Screen.Pixels;
  gfx::floodfill(10, 10, 15);
  EXPECT_EQ(gfx::Screen.Pixels, before);
}

TEST_F(Graphics, TextDrawsOnlyItsPixels) {
  gfx::setfillstyle(gfx::SOLID_FILL, 1);
  gfx::bar(0, 0, 639, 349);
  gfx::setcolor(14);
  gfx::outtextxy(8, 14, "\xDB");  // full block
  EXPECT_EQ(Count(14), 64);
  gfx::outtextxy(16, 14, " ");
  EXPECT_EQ(Count(14), 64);
  EXPECT_EQ(gfx::textwidth("Hallo"), 40);
  EXPECT_EQ(gfx::textheight("H"), 8);
}

TEST_F(Graphics, ImagesComeBackCopiedOrInverted) {
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 7; ++y) gfx::putpixel(x + 3, y + 5, (x + y) % 16);
  const std::uint32_t size = gfx::imagesize(3, 5, 22, 11);
  EXPECT_EQ(size, 4u * 3 * 7 + 6);
  std::vector<std::uint8_t> image(size);
  gfx::getimage(3, 5, 22, 11, image.data());
  const auto original = gfx::Screen.Pixels;
  gfx::putimage(3, 5, image.data(), gfx::NOT_PUT);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(gfx::getpixel(x + 3, 6), 15 - (x + 1) % 16);
  gfx::getimage(3, 5, 22, 11, image.data());
  gfx::putimage(3, 5, image.data(), gfx::NOT_PUT);  // inverting twice restores
  EXPECT_EQ(gfx::Screen.Pixels, original);
  gfx::putimage(100, 100, image.data(), gfx::COPY_PUT);  // the image holds the inverted copy
  EXPECT_EQ(gfx::getpixel(100 + 4, 100 + 2), 15 - (4 + 2) % 16);
  gfx::putimage(100, 100, image.data(), gfx::XOR_PUT);
  EXPECT_EQ(gfx::getpixel(100 + 4, 100 + 2), 0);
}

TEST_F(Graphics, ImageSizeFollowsThePlanes) {
  EXPECT_EQ(gfx::imagesize(0, 0, 7, 0), 4u + 6);
  EXPECT_EQ(gfx::imagesize(0, 0, 8, 0), 8u + 6);
  Start(gfx::HERCMONO, 0);
  EXPECT_EQ(gfx::imagesize(0, 0, 8, 9), 2u * 10 + 6);
  // Two colours: every index keeps its low bit only.
  gfx::putpixel(0, 0, 14);
  gfx::putpixel(1, 0, 15);
  EXPECT_EQ(gfx::getpixel(0, 0), 0);
  EXPECT_EQ(gfx::getpixel(1, 0), 1);
  EXPECT_EQ(gfx::getmaxcolor(), 1);
}

}  // namespace

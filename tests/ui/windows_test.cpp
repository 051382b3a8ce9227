// Windows: the geometry and error-code tables, saved backgrounds, the monochrome look,
// text output, and golden pictures of a titled window.
//
// The golden PNGs in tests/ui/golden/ are regenerated on purpose with
//   NUTROBIX_REGENERATE_GOLDEN=1 build/bin/ui_windows_test --gtest_filter='*Golden*'
// (run from the repository root); review the new pictures before committing them.
#include "ui/windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/ui/screen_fixture.h"

namespace {

namespace gfx = platform::graphics;
using namespace platform::text_literals;
using testsupport::OnScreen;

std::vector<std::uint8_t> Pixels() {
  return gfx::Screen.Pixels;
}

// Something to restore: a few colours under where windows go.
void PaintBackdrop() {
  gfx::setfillstyle(gfx::INTERLEAVE_FILL, 2);
  gfx::bar(0, 0, gfx::getmaxx(), gfx::getmaxy());
  gfx::setcolor(12);
  gfx::outtextxy(100, 100, "Hintergrund");
}

int OpenCount() {
  return static_cast<int>(std::count_if(ui::Windows.Slots.begin(), ui::Windows.Slots.end(),
                                        [](const ui::WindowSlot& s) { return s.Left != -1; }));
}

struct OpenCase {
  int left, top, right, bottom, frame, fill;
  int error;
};

TEST_F(OnScreen, OpenWindowChecksPositionAndColours) {
  ui::Windows.SaveBackground = false;  // the largest window's saved area is over 64 KB
  const OpenCase cases[] = {
      {1, 1, 78, 23, 1, 3, 0},   // the largest window
      {1, 1, 79, 23, 1, 3, -1},  // right = ScreenColumns - 1
      {1, 1, 78, 24, 1, 3, -1},  // bottom = 24
      {0, 1, 10, 5, 1, 3, -1},  {1, 0, 10, 5, 1, 3, -1},  {10, 5, 9, 5, 1, 3, -1},
      {10, 5, 10, 4, 1, 3, -1}, {10, 5, 10, 5, 1, 3, 0},  // one cell of text
      {2, 2, 10, 5, 16, 3, -4}, {2, 2, 10, 5, 1, 16, -4}, {2, 2, 10, 5, -1, 3, -4},
      {2, 2, 10, 5, 1, -1, -4}, {2, 2, 10, 5, 15, 15, 0}, {2, 2, 10, 5, 0, 0, 0},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "," << c.right << "," << c.bottom
                                    << " colours " << c.frame << "," << c.fill);
    const auto before = Pixels();
    ui::WindowHandle handle = 42;
    ui::OpenWindow(static_cast<std::int16_t>(c.left), static_cast<std::int16_t>(c.top),
                   static_cast<std::int16_t>(c.right), static_cast<std::int16_t>(c.bottom),
                   static_cast<std::int16_t>(c.frame), static_cast<std::int16_t>(c.fill), handle,
                   "Titel"_cp);
    EXPECT_EQ(ui::Windows.WindowError, c.error);
    if (c.error != 0) {
      EXPECT_EQ(handle, 42);
      EXPECT_EQ(OpenCount(), 0);
      EXPECT_EQ(Pixels(), before);
      continue;
    }
    ASSERT_EQ(handle, 0);
    const ui::WindowSlot& s = ui::Windows.Slots[0];
    EXPECT_EQ(s.X1, (c.left - 1) * 8);
    EXPECT_EQ(s.Y1, (c.top - 1) * 14);
    EXPECT_EQ(s.X2, (c.right + 2) * 8 - 1);
    EXPECT_EQ(s.Y2, (c.bottom + 2) * 14 - 1);
    EXPECT_EQ(gfx::getpixel(s.X1, s.Y1), c.frame);
    ui::CloseWindow(handle);
    gfx::cleardevice();
  }
}

TEST_F(OnScreen, TheLargestWindowFillsTheGrid) {
  ui::Windows.SaveBackground = false;
  ui::WindowHandle h = -1;
  ui::OpenWindow(1, 1, 78, 23, 4, 1, h, ""_cp);
  ASSERT_EQ(ui::Windows.WindowError, ui::kWindowOk);
  EXPECT_EQ(ui::Windows.Slots[0].X1, 0);
  EXPECT_EQ(ui::Windows.Slots[0].Y1, 0);
  EXPECT_EQ(ui::Windows.Slots[0].X2, 639);
  EXPECT_EQ(ui::Windows.Slots[0].Y2, 349);
  EXPECT_EQ(gfx::getpixel(639, 349), 4);
  EXPECT_EQ(gfx::getpixel(0, 0), 4);
}

TEST_F(OnScreen, AWindowWhoseSavedAreaDoesNotFitIsRefused) {
  const auto before = Pixels();
  const std::size_t heap = platform::heap::MemAvail();
  ui::WindowHandle h = -1;
  ui::OpenWindow(1, 1, 78, 23, 4, 1, h, "Groß"_cp);  // 640 x 350 x 4 planes: over one block
  EXPECT_EQ(ui::Windows.WindowError, ui::kWindowNoMemory);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(OpenCount(), 0);
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(platform::heap::MemAvail(), heap);

  // The heap rule: the block must leave 16 384 bytes free.
  const std::uint32_t size = gfx::imagesize(8, 14, 8 * 22 - 1 + 6, 14 * 7 - 1 + 6);
  platform::heap::Heap.FreeBytes = size + 16384 - 1;
  ui::OpenWindow(2, 2, 20, 5, 1, 3, h, ""_cp);
  EXPECT_EQ(ui::Windows.WindowError, ui::kWindowNoMemory);
  EXPECT_EQ(Pixels(), before);
  platform::heap::Heap.FreeBytes = size + 16384;
  ui::OpenWindow(2, 2, 20, 5, 1, 3, h, ""_cp);
  EXPECT_EQ(ui::Windows.WindowError, ui::kWindowOk);
  EXPECT_EQ(ui::Windows.Slots[0].BackgroundSize, size);
  EXPECT_EQ(platform::heap::MemAvail(), 16384u);
  ui::CloseWindow(h);
  EXPECT_EQ(platform::heap::MemAvail(), size + 16384);
}

TEST_F(OnScreen, TheHelpWindowSavesThirtyThreeThousandBytes) {
  // Cells 20,5 to 60,15: the saved area is 350 x 188 pixels, 4 planes x 44 bytes x 188 + 6.
  const std::size_t heap = platform::heap::MemAvail();
  ui::WindowHandle h = -1;
  ui::OpenWindow(20, 5, 60, 15, 11, 1, h, "Online-Hilfe"_cp);
  ASSERT_EQ(ui::Windows.WindowError, ui::kWindowOk);
  EXPECT_EQ(ui::Windows.Slots[0].BackgroundSize, 33094);
  EXPECT_EQ(platform::heap::MemAvail(), heap - 33094);
}

TEST_F(OnScreen, TheEleventhWindowIsRefused) {
  std::vector<ui::WindowHandle> handles;
  for (int i = 0; i < 10; ++i) {
    ui::WindowHandle h = -1;
    ui::OpenWindow(static_cast<std::int16_t>(2 + 2 * i), 2, static_cast<std::int16_t>(8 + 2 * i), 4,
                   1, 3, h, ""_cp);
    ASSERT_EQ(ui::Windows.WindowError, ui::kWindowOk);
    EXPECT_EQ(h, i);
    handles.push_back(h);
  }
  const auto before = Pixels();
  const std::size_t heap = platform::heap::MemAvail();
  ui::WindowHandle h = -1;
  ui::OpenWindow(40, 10, 50, 12, 1, 3, h, "Elf"_cp);
  EXPECT_EQ(ui::Windows.WindowError, ui::kWindowSlotsFull);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(platform::heap::MemAvail(), heap);
  // The lowest free slot is taken next.
  ui::CloseWindow(9);
  ui::CloseWindow(8);
  ui::CloseWindow(3);
  ui::OpenWindow(40, 10, 50, 12, 1, 3, h, "Elf"_cp);
  EXPECT_EQ(h, 3);
}

TEST_F(OnScreen, OperationsOnBadHandlesAreRefused) {
  PaintBackdrop();
  const auto before = Pixels();
  struct Case {
    ui::WindowHandle handle;
    int error;
  };
  for (const Case c : {Case{-1, -5}, Case{10, -5}, Case{0, -6}, Case{9, -6}}) {
    SCOPED_TRACE(c.handle);
    ui::CloseWindow(c.handle);
    EXPECT_EQ(ui::Windows.WindowError, c.error);
    ui::ClearWindow(c.handle);
    EXPECT_EQ(ui::Windows.WindowError, c.error);
    ui::WriteWindowText(c.handle, 0, 0, 15, "x"_cp);
    EXPECT_EQ(ui::Windows.WindowError, c.error);
  }
  EXPECT_EQ(Pixels(), before);
  // Closing twice: the second close finds the slot free.
  ui::WindowHandle h = -1;
  ui::OpenWindow(2, 2, 10, 5, 1, 3, h, ""_cp);
  ui::CloseWindow(h);
  ui::CloseWindow(h);
  EXPECT_EQ(ui::Windows.WindowError, ui::kWindowNotOpen);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(OnScreen, WindowsRestoreWhatWasUnderThem) {
  PaintBackdrop();
  const auto before = Pixels();
  const std::size_t heap = platform::heap::MemAvail();
  ui::WindowHandle a = -1, b = -1, c = -1;
  ui::OpenWindow(5, 3, 40, 12, 1, 3, a, "Erstes"_cp);
  const auto with_a = Pixels();
  ui::OpenWindow(20, 8, 60, 18, 4, 7, b, "Zweites"_cp);
  ui::WriteWindowText(b, 1, 1, 15, "Text im Fenster"_cp);
  const auto with_b = Pixels();
  ui::OpenWindow(70, 20, 78, 23, 14, 0, c, "Rand"_cp);  // at the screen edge, shadow clipped
  ui::CloseWindow(c);
  EXPECT_EQ(Pixels(), with_b);
  ui::CloseWindow(b);
  EXPECT_EQ(Pixels(), with_a);
  ui::CloseWindow(a);
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(platform::heap::MemAvail(), heap);
}

TEST_F(OnScreen, WindowsWithoutSavedBackgroundStayOnTheScreen) {
  ui::Windows.SaveBackground = false;
  ui::WindowHandle h = -1;
  ui::OpenWindow(5, 3, 40, 12, 1, 3, h, "Bleibt"_cp);
  const auto drawn = Pixels();
  EXPECT_EQ(platform::heap::MemAvail(), platform::heap::kHeapBytes);
  EXPECT_FALSE(ui::Windows.Slots[0].Background);
  ui::CloseWindow(h);
  EXPECT_EQ(ui::Windows.WindowError, ui::kWindowOk);
  EXPECT_EQ(ui::Windows.Slots[0].Left, -1);
  EXPECT_EQ(Pixels(), drawn);
}

TEST_F(OnScreen, TitlesAreCentredWithABarWhenTheyFit) {
  // Text width 10: a title of 11 is not drawn, 9 gets a bar of 9, 8 a bar of 10.
  struct Case {
    const char* title;
    int bar_cells;  // 0: no title
  };
  for (const Case c : {Case{"ABCDEFGHIJK", 0}, Case{"ABCDEFGHI", 9}, Case{"ABCDEFGH", 10},
                       Case{"ABCDEFGHIJ", 10}, Case{"", 0}}) {
    SCOPED_TRACE(c.title);
    gfx::cleardevice();
    ui::WindowHandle h = -1;
    ui::OpenWindow(10, 5, 19, 8, 1, 3, h, platform::Text255(c.title));
    ASSERT_EQ(ui::Windows.WindowError, ui::kWindowOk);
    // The bar and the title cover the frame line on the top row; count what they cover.
    const ui::WindowSlot& s = ui::Windows.Slots[0];
    int bar_pixels = 0;
    for (int x = s.X1; x <= s.X2; ++x) bar_pixels += gfx::getpixel(x, s.Y1) != 1;
    EXPECT_EQ(bar_pixels, c.bar_cells * 8);
    ui::CloseWindow(h);
  }
}

TEST_F(OnScreen, WriteWindowTextFitsTextIntoTheWindow) {
  ui::WindowHandle h = -1;
  ui::OpenWindow(3, 4, 77, 10, 1, 3, h, ""_cp);  // 75 text columns, 7 rows
  const std::string s74(74, 'x'), s75(75, 'x');
  struct Case {
    int column, row, color;
    std::string text;
    int error;
  };
  const Case cases[] = {
      {1, 0, 15, s74, 0},   {1, 0, 15, s75, -1}, {0, 0, 15, s75, 0}, {-1, 0, 15, "a", -1},
      {0, -1, 15, "a", -1}, {0, 7, 15, "a", -1}, {0, 6, 15, "a", 0}, {0, 0, 16, "a", -4},
      {0, 0, -1, "a", -4},  {0, 0, 15, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << "," << c.row << " len " << c.text.size());
    const auto before = Pixels();
    ui::WriteWindowText(h, static_cast<std::int16_t>(c.column), static_cast<std::int16_t>(c.row),
                        static_cast<std::int16_t>(c.color), platform::Text255(c.text));
    EXPECT_EQ(ui::Windows.WindowError, c.error);
    if (c.error != 0 || c.text.empty()) {
      EXPECT_EQ(Pixels(), before);
    }
  }
  ui::ClearWindow(h);
  ui::WriteWindowText(h, 2, 3, 14, "Grüße: ä ö ü ß"_cp);
  EXPECT_EQ(platform::headless::ReadCells(4 + 3, 3 + 2, 14),
            std::string("Grüße: ä ö ü ß"_cp.view()));
  ui::ClearWindow(h);
  EXPECT_EQ(platform::headless::ReadCells(7, 3, 75), std::string(75, ' '));
  EXPECT_EQ(gfx::getpixel(3 * 8, 7 * 14), 3);
}

TEST_F(OnScreen, TextOnAWindowWithoutFillColourIsClearedToBlack) {
  PaintBackdrop();
  ui::WindowHandle h = -1;
  ui::OpenWindow(3, 4, 30, 10, 1, 0, h, ""_cp);
  EXPECT_EQ(gfx::getpixel(3 * 8, 4 * 14), 0);
  ui::WriteWindowText(h, 0, 0, 11, "Antwort"_cp);
  EXPECT_EQ(platform::headless::ReadCells(4, 3, 7), "Antwort");
  EXPECT_EQ(gfx::getpixel(3 * 8 + 1, 4 * 14 + 2 + 1), 11);  // inside the "A"
}

TEST_F(OnScreen, MonochromeScreensForceTheirColoursAndDrawNoShadow) {
  struct Case {
    int adapter;
    int cellHeight;
  };
  for (const Case c : {Case{gfx::CGA, 8}, Case{gfx::MCGA, 19}, Case{gfx::HERCMONO, 13}}) {
    SCOPED_TRACE(c.adapter);
    testsupport::StartScreen(c.adapter);
    const auto before = Pixels();
    ui::WindowHandle h = -1;
    ui::OpenWindow(5, 3, 20, 6, 4, 14, h, "Mono"_cp);
    ASSERT_EQ(ui::Windows.WindowError, ui::kWindowOk);
    EXPECT_EQ(ui::Windows.TitleBarColor, 1);
    EXPECT_EQ(ui::Windows.TitleTextColor, 0);
    const ui::WindowSlot& s = ui::Windows.Slots[0];
    EXPECT_EQ(s.FillColor, 0);
    EXPECT_EQ(s.Y2, 6 * c.cellHeight + 2 * c.cellHeight - 1);
    EXPECT_EQ(gfx::getpixel(s.X1, s.Y1 + 3), 1);       // frame in colour 1
    EXPECT_EQ(gfx::getpixel(s.X2 + 3, s.Y1 + 10), 0);  // no shadow
    EXPECT_EQ(gfx::getpixel(s.X1 + 20, s.Y2 + 3), 0);
    ui::WriteWindowText(h, 0, 0, 14, "Hallo"_cp);
    const int dy = c.adapter == gfx::CGA ? 1 : 2;
    EXPECT_EQ(platform::headless::ReadCells(3, 5, 5), "Hallo");
    EXPECT_EQ(gfx::getpixel(5 * 8, 3 * c.cellHeight + dy), 1);  // text in colour 1
    ui::CloseWindow(h);
    EXPECT_EQ(Pixels(), before);
  }
  testsupport::StartScreen(gfx::HERCMONO);
  EXPECT_EQ(ui::ScreenColumns(), 90);
  ui::Windows.SaveBackground = false;
  ui::WindowHandle h = -1;
  ui::OpenWindow(1, 1, 88, 23, 1, 0, h, ""_cp);
  EXPECT_EQ(ui::Windows.WindowError, ui::kWindowOk);
  EXPECT_EQ(ui::Windows.Slots[0].X2, 719);
  ui::OpenWindow(1, 1, 89, 23, 1, 0, h, ""_cp);
  EXPECT_EQ(ui::Windows.WindowError, ui::kWindowOutside);
}

TEST_F(OnScreen, ColourWindowsCastABlackShadow) {
  PaintBackdrop();
  const auto before = Pixels();
  ui::WindowHandle h = -1;
  ui::OpenWindow(5, 3, 20, 6, 1, 3, h, ""_cp);
  const ui::WindowSlot& s = ui::Windows.Slots[0];
  for (int x = s.X1 + 5; x <= s.X2 + 6; ++x)
    for (int y = s.Y2 + 1; y <= s.Y2 + 5; ++y) ASSERT_EQ(gfx::getpixel(x, y), 0) << x << "," << y;
  for (int x = s.X2 + 1; x <= s.X2 + 6; ++x)
    for (int y = s.Y1 + 6; y <= s.Y2 + 1; ++y) ASSERT_EQ(gfx::getpixel(x, y), 0) << x << "," << y;
  for (int y = s.Y1; y < s.Y1 + 6; ++y)  // above the right strip: the backdrop
    EXPECT_EQ(gfx::getpixel(s.X2 + 3, y), before[static_cast<std::size_t>(y * 640 + s.X2 + 3)]);
}

void ExpectGolden(const std::string& name) {
  testsupport::ExpectGoldenPicture("tests/ui/golden", name);
}

void DrawGoldenScene() {
  PaintBackdrop();
  ui::WindowHandle a = -1, b = -1;
  ui::OpenWindow(4, 3, 40, 10, 1, 3, a, "Mitteilungen"_cp);
  ui::WriteWindowText(a, 1, 1, 15, "Nutrobix ist jetzt bereit."_cp);
  ui::OpenWindow(30, 8, 70, 16, 4, 7, b, "Hilfe"_cp);
  ui::WriteWindowText(b, 0, 0, 0, "Ä Ö Ü ä ö ü ß █ ▒"_cp);
}

TEST_F(OnScreen, GoldenColourWindow) {
  DrawGoldenScene();
  ExpectGolden("window_colour.png");
}

TEST_F(OnScreen, GoldenMonochromeWindow) {
  testsupport::StartScreen(gfx::HERCMONO);
  DrawGoldenScene();
  ExpectGolden("window_hercules.png");
}

}  // namespace

// Graphics start-up on every adapter code, its failure lines, and the mouse wrappers with
// and without a driver.
#include "ui/graphics_start.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/ui/screen_fixture.h"

namespace {

namespace gfx = platform::graphics;
using testsupport::OnScreen;

// One adapter code with the mode, screen size, colour count and character cell that StartGraphics
// must arrive at for it.
struct AdapterCase {
  int driver;
  int mode;
  int width, height, colors;
  bool colorMode;
  int cellHeight;
  int columns;
};

// The expected cell heights fit 25 text rows into the screen height, rounded down: 350 gives 14,
// 480 gives 19 and 348 gives 13. The columns are the width over 8 pixels, so 720 gives 90.
TEST_F(OnScreen, EveryAdapterCodeGetsItsModeAndScreen) {
  const AdapterCase cases[] = {
      {gfx::CGA, 4, 640, 200, 2, false, 8, 80},     {gfx::MCGA, 5, 640, 480, 2, false, 19, 80},
      {gfx::EGA, 1, 640, 350, 16, true, 14, 80},    {gfx::EGA64, 1, 640, 350, 4, true, 14, 80},
      {gfx::EGAMONO, 1, 640, 350, 2, true, 14, 80}, {gfx::HERCMONO, 0, 720, 348, 2, false, 13, 90},
      {gfx::VGA, 1, 640, 350, 16, true, 14, 80},
  };
  for (const AdapterCase& c : cases) {
    SCOPED_TRACE(c.driver);
    testsupport::StartScreen(c.driver);
    EXPECT_EQ(ui::Graphics.GraphDriver, c.driver);
    EXPECT_EQ(ui::Graphics.GraphMode, c.mode);
    EXPECT_EQ(ui::Graphics.ColorMode, c.colorMode);
    EXPECT_EQ(gfx::getmaxx() + 1, c.width);
    EXPECT_EQ(gfx::getmaxy() + 1, c.height);
    EXPECT_EQ(gfx::Screen.Colors, c.colors);
    EXPECT_EQ(ui::CellHeight(), c.cellHeight);
    EXPECT_EQ(ui::ScreenColumns(), c.columns);
    EXPECT_EQ(ui::CellWidth(), 8);
    // The library's defaults: highest colour, solid fill, a blank screen, pointer hidden.
    EXPECT_EQ(gfx::getcolor(), c.colors - 1);
    EXPECT_EQ(gfx::Screen.FillStyle, gfx::SOLID_FILL);
    // Counting the zero pixels checks the buffer's extent as well as that it is blank.
    EXPECT_EQ(std::count(gfx::Screen.Pixels.begin(), gfx::Screen.Pixels.end(), 0),
              c.width * c.height);
    EXPECT_FALSE(platform::mouse::PointerVisible());
    EXPECT_EQ(platform::Bios.VideoMode, c.driver == gfx::HERCMONO ? 6 : 3);
  }
  // None of the starts above may have written a failure line.
  EXPECT_EQ(console_, "");
}

TEST_F(OnScreen, UnsupportedOrMissingAdaptersStopWithOneLine) {
  const std::string line = "Sie benötigen einen HERC/CGA/MCGA/EGA oder VGA Grafiktreiber!\n";
  for (int driver : {int{gfx::IBM8514}, int{gfx::ATT400}, int{gfx::PC3270}, 0}) {
    SCOPED_TRACE(driver);
    // Output and screen are cleared on each pass, so that an earlier failure or the fixture's own
    // running screen cannot decide the checks.
    console_.clear();
    gfx::Screen = {};
    gfx::Adapter.DetectedDriver = driver;
    EXPECT_FALSE(ui::StartGraphics());
    // The console holds code page 437 bytes; they are converted because the expected line has its
    // umlauts in UTF-8.
    EXPECT_EQ(platform::Cp437ToUtf8(console_), line);
    EXPECT_FALSE(gfx::Screen.Active);
  }
  console_.clear();
  gfx::Adapter = {};
  // Here the detection itself fails instead of naming an adapter, and the user sees the same line.
  gfx::Adapter.DetectionFails = true;
  EXPECT_FALSE(ui::StartGraphics());
  EXPECT_EQ(platform::Cp437ToUtf8(console_), line);
}

TEST_F(OnScreen, AFailedStartWritesTheTwoDriverLines) {
  const std::string lines =
      "Die BGI-Grafik-Treiber sind nicht im Hauptverzeichnis!\n"
      "Der günstigste Grafikmodus kann nicht angewählt werden.\n";
  gfx::Screen = {};
  gfx::Adapter.StartFails = true;
  EXPECT_FALSE(ui::StartGraphics());
  EXPECT_EQ(platform::Cp437ToUtf8(console_), lines);
  EXPECT_FALSE(gfx::Screen.Active);
  // Without registered drivers the library looks for driver files, and there are none.
  console_.clear();
  gfx::Screen = {};
  // Resetting the whole record clears StartFails too, so this failure comes from the missing
  // drivers alone.
  gfx::Adapter = {};
  EXPECT_FALSE(ui::StartGraphics());
  EXPECT_EQ(platform::Cp437ToUtf8(console_), lines);
}

TEST_F(OnScreen, WithADriverTheMouseIsResetAndGivenThePointerShape) {
  // A reference, so the checks below see the live counters. Calls is indexed by the mouse driver's
  // function number: 0 resets, 1 shows the pointer, 3 reads position and buttons, 9 sets the
  // shape.
  const auto& d = platform::mouse::Driver;
  EXPECT_EQ(ui::Graphics.MouseButtons, 3);
  EXPECT_EQ(ui::Graphics.MouseStatus, ui::kMouseOk);
  EXPECT_EQ(d.Calls[0], 1);
  EXPECT_EQ(d.Calls[9], 1);
  EXPECT_EQ(d.Shape, ui::PointerShape);
  EXPECT_EQ(d.X, 320);  // the middle of the screen
  EXPECT_EQ(d.Y, 175);

  // The driver counts: visible only when every hide has been matched by a show.
  ui::ShowMouse();
  EXPECT_TRUE(platform::mouse::PointerVisible());
  // Two hides need two shows: after the first show the pointer is still hidden, after the second
  // it is back.
  ui::HideMouse();
  ui::HideMouse();
  ui::ShowMouse();
  EXPECT_FALSE(platform::mouse::PointerVisible());
  ui::ShowMouse();
  EXPECT_TRUE(platform::mouse::PointerVisible());
  ui::ShowMouse();  // a show too many does not need an extra hide
  ui::HideMouse();
  EXPECT_FALSE(platform::mouse::PointerVisible());

  // A known mouse is never reset again by CheckMouse.
  std::int16_t result = 0;
  ui::CheckMouse(result);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(d.Calls[0], 1);

  // A second start resets the driver, installs the shape again and leaves it hidden.
  ui::ShowMouse();
  ASSERT_TRUE(ui::StartGraphics());
  EXPECT_EQ(d.Calls[0], 2);
  EXPECT_EQ(d.Calls[9], 2);
  EXPECT_FALSE(platform::mouse::PointerVisible());
}

// The buttons come through as the driver's bit mask: 1 and 4 pressed together read as 5.
TEST_F(OnScreen, ReadMouseGivesThePositionAndButtons) {
  platform::headless::MoveMouse(100, 50);
  platform::headless::PressButtons(1 | 4);
  std::int16_t x = 0, y = 0, buttons = 0;
  ui::ReadMouse(x, y, buttons);
  ui::ReadMouse(x, y, buttons);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(buttons, 5);
  EXPECT_EQ(ui::Graphics.MouseStatus, ui::kMouseOk);
}

TEST_F(OnScreen, WithoutADriverEveryMouseOperationDoesNothing) {
  testsupport::StartScreen(gfx::VGA, /*mouse=*/false);
  // A copy, not a reference: the comparison at the end needs the counters as they stood after the
  // single reset attempt at start-up.
  const auto calls = platform::mouse::Driver.Calls;
  EXPECT_EQ(calls[0], 1);
  EXPECT_EQ(ui::Graphics.MouseButtons, 99);
  ui::ShowMouse();
  ui::HideMouse();
  platform::headless::MoveMouse(10, 10);
  platform::headless::PressButtons(1);
  for (int i = 0; i < 3; ++i) {
    // The start values differ from the expected ones, so all three must be written. Without a
    // mouse the position reads as the bottom right corner of the 640 x 350 screen.
    std::int16_t x = 0, y = 0, buttons = 7;
    ui::ReadMouse(x, y, buttons);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 349);
  }
  // This is the same 3 that a real three-button mouse gives, so the result of CheckMouse alone
  // does not tell that there is no driver.
  std::int16_t result = 0;
  ui::CheckMouse(result);
  EXPECT_EQ(result, 3);  // 99 with its two low bits
  EXPECT_EQ(platform::mouse::Driver.Calls, calls);
  EXPECT_FALSE(platform::mouse::PointerVisible());
}

// A count of 0 or 0xFFFF, which is -1 in 16 bits, is not remembered as a mouse. ShowMouse and
// ReadMouse therefore each reset the driver again, hence two more resets, and neither goes on to
// its own driver function, so counters 1 and 3 stay at 0 and the coordinates keep their values.
TEST_F(OnScreen, ADriverReportingNoButtonsIsResetOnEveryUse) {
  for (int reported : {0, 0xFFFF}) {
    SCOPED_TRACE(reported);
    testsupport::StartScreen();
    platform::mouse::Driver.ReportedButtons = reported;
    // Started again so that start-up itself meets the changed button count; the resets are counted
    // only from here.
    ASSERT_TRUE(ui::StartGraphics());
    const int resets = platform::mouse::Driver.Calls[0];
    ui::ShowMouse();
    std::int16_t x = 5, y = 6, buttons = 0;
    ui::ReadMouse(x, y, buttons);
    EXPECT_LT(buttons, 1);
    EXPECT_EQ(x, 5);  // unchanged
    EXPECT_EQ(y, 6);
    EXPECT_EQ(platform::mouse::Driver.Calls[0], resets + 2);
    EXPECT_EQ(platform::mouse::Driver.Calls[1], 0);
    EXPECT_EQ(platform::mouse::Driver.Calls[3], 0);
  }
}

TEST_F(OnScreen, CheckMouseWithoutGraphicsReportsTheLibraryError) {
  gfx::closegraph();
  // The remembered mouse has to go as well, since CheckMouse answers from a known one without
  // resetting it.
  ui::ResetMouseState();
  std::int16_t result = 0;
  ui::CheckMouse(result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(ui::Graphics.MouseStatus, ui::kMouseNoGraphics);
}

}  // namespace

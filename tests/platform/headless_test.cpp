// The headless back-end and the devices over it: the script on the virtual clock, the
// key queue, the mouse driver and its pointer, tones, the heap, screen read-back and PNGs.
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/device.h"
#include "platform/dos_keys.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/reset.h"
#include "platform/sound.h"
#include "tests/support/temp_dir.h"

namespace {

namespace gfx = platform::graphics;
namespace hl = platform::headless;
namespace kb = platform::keyboard;

class Headless : public testsupport::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    platform::ResetPlatformState();
    hl::Install();
    gfx::registerbgidriver(gfx::DriverImage::EgaVga);
    int d = gfx::VGA, m = 1;
    gfx::initgraph(d, m, "");
  }
};

std::vector<int> DrainKeys() {
  std::vector<int> keys;
  while (!kb::Keyboard.Pending.empty()) keys.push_back(kb::ReadKey());
  return keys;
}

TEST_F(Headless, KeysArriveInOrderAsDosCodes) {
  hl::Type("Aü€ß");  // the euro sign has no CP437 form and is dropped
  hl::ExtendedKey(platform::keys::kF1);
  hl::Key(platform::keys::kEsc);
  EXPECT_EQ(kb::ReadKey(), 'A');
  EXPECT_EQ(kb::ReadKey(), 129);
  EXPECT_EQ(kb::ReadKey(), 225);
  EXPECT_EQ(kb::ReadKey(), 0);
  EXPECT_EQ(kb::ReadKey(), 59);
  EXPECT_EQ(kb::ReadKey(), 27);
  EXPECT_TRUE(hl::ScriptUsedUp());
}

TEST_F(Headless, WaitsCostVirtualTimeOnly) {
  hl::Wait(5000);
  hl::Key('x');
  EXPECT_EQ(kb::ReadKey(), 'x');
  EXPECT_EQ(hl::NowMs(), 5000u);
  platform::sound::Delay(2000);
  EXPECT_EQ(hl::NowMs(), 7000u);
}

TEST_F(Headless, KeysTypedDuringADelayWaitInTheQueue) {
  hl::Wait(100);
  hl::Type("ab");
  platform::sound::Delay(500);
  EXPECT_EQ(DrainKeys(), (std::vector<int>{'a', 'b'}));
}

TEST_F(Headless, AUsedUpScriptEndsTheWait) {
  hl::Key('q');
  EXPECT_TRUE(hl::RunUntilInputEnds([] {
    for (;;) kb::ReadKey();
  }));
  EXPECT_LE(hl::NowMs(), 1100u);
  // A delay never ends the run, even with nothing left to come.
  EXPECT_FALSE(hl::RunUntilInputEnds([] { platform::sound::Delay(10000); }));
}

TEST_F(Headless, AQuitSignalEndsThePolls) {
  hl::Wait(1000);
  hl::Key('x');
  platform::SignalQuit();
  EXPECT_THROW(kb::KeyPressed(), platform::InputEnded);
  platform::ClearQuit();
}

TEST_F(Headless, EveryPressAndReleaseIsSeenByAPoll) {
  int x = 0, y = 0, buttons = 0;
  platform::mouse::Reset(buttons);
  platform::mouse::GetPosition(x, y, buttons);
  EXPECT_EQ(x, 320);  // the middle, until the real mouse moves
  EXPECT_EQ(y, 175);
  hl::PressButtons(1);
  hl::ReleaseButtons(1);  // at the same moment
  hl::Click(600, 20, 2);
  std::vector<int> seen;
  while (!hl::ScriptUsedUp()) {
    platform::mouse::GetPosition(x, y, buttons);
    if (seen.empty() || seen.back() != buttons) seen.push_back(buttons);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 2, 0}));
  EXPECT_EQ(x, 600);
  EXPECT_EQ(y, 20);
  hl::MoveMouse(5000, -3);  // kept on the screen, 50 ms after the click
  while (!hl::ScriptUsedUp()) platform::mouse::GetPosition(x, y, buttons);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 0);
}

TEST_F(Headless, AClickCollectedByAKeyTestIsStillSeenByTheNextMouseRead) {
  // The main loop tests for a key (which polls the device) before it reads the mouse: a
  // press and release that arrive together must not pass unseen between the two.
  int x = 0, y = 0, buttons = 0;
  platform::mouse::Reset(buttons);
  hl::PressButtons(1);
  hl::ReleaseButtons(1);
  std::vector<int> seen;
  while (!hl::ScriptUsedUp()) {
    EXPECT_FALSE(platform::keyboard::KeyPressed());
    platform::mouse::GetPosition(x, y, buttons);
    if (seen.empty() || seen.back() != buttons) seen.push_back(buttons);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 0}));
}

TEST_F(Headless, ThePointerIsDrawnOnlyIntoThePresentedPicture) {
  int buttons = 0;
  platform::mouse::Reset(buttons);
  std::array<std::uint16_t, 32> shape{};
  std::fill_n(shape.begin(), 16, 0xFFFF);  // the screen mask keeps everything...
  shape[1] = 0x7FFF;                       // ...but the first pixel of row 1
  shape[16] = 0x8000;                      // the cursor mask inverts the hot spot
  platform::mouse::SetGraphicsCursor(0, 0, shape);
  gfx::setfillstyle(gfx::SOLID_FILL, 5);
  gfx::bar(0, 0, 639, 349);
  hl::MoveMouse(10, 10);
  platform::mouse::ShowCursor();
  platform::mouse::GetPosition(buttons, buttons, buttons);
  const auto picture = hl::Picture(true);
  EXPECT_EQ(picture[10 * 640 + 10], 5 ^ 15);
  EXPECT_EQ(picture[10 * 640 + 11], 5);
  EXPECT_EQ(picture[11 * 640 + 10], 0);
  EXPECT_EQ(gfx::Screen.Pixels[10 * 640 + 10], 5);  // the framebuffer stays as drawn
  std::vector<std::uint8_t> image(gfx::imagesize(0, 0, 20, 20));
  gfx::getimage(0, 0, 20, 20, image.data());
  gfx::putimage(0, 0, image.data(), gfx::COPY_PUT);
  EXPECT_EQ(gfx::Screen.Pixels[10 * 640 + 10], 5);  // getimage never captures the pointer
  platform::mouse::HideCursor();
  EXPECT_EQ(hl::Picture(true), gfx::Screen.Pixels);
}

TEST_F(Headless, PicturesArePresentedOnlyWhenTheyChange) {
  platform::PresentIfChanged(false);
  const auto presented = platform::PresentCount();
  platform::PresentIfChanged(false);
  EXPECT_EQ(platform::PresentCount(), presented);
  gfx::putpixel(1, 1, 3);
  platform::PresentIfChanged(false);
  EXPECT_EQ(platform::PresentCount(), presented + 1);
}

TEST_F(Headless, TonesAreRecordedOnTheVirtualClock) {
  platform::sound::Sound(200);
  platform::sound::Delay(20);
  platform::sound::NoSound();
  platform::sound::Delay(80);
  platform::sound::Bell();
  EXPECT_EQ(hl::Tones(), (std::vector<hl::ToneRecord>{{200, 0, 20}, {800, 100, 150}}));
}

TEST_F(Headless, TheHeapAccountsForEveryBlock) {
  platform::heap::Heap = {};
  {
    auto a = platform::heap::GetMem(50000);
    ASSERT_TRUE(a);
    EXPECT_EQ(platform::heap::MemAvail(), 151552u - 50000);
    auto b = platform::heap::GetMem(65520);
    EXPECT_TRUE(b);
    EXPECT_FALSE(platform::heap::GetMem(65521));  // larger than one block
    EXPECT_FALSE(platform::heap::GetMem(40000));  // more than is left
    auto moved = std::move(a);
    EXPECT_EQ(platform::heap::MemAvail(), 151552u - 50000 - 65520);
    b.Release();
    EXPECT_EQ(platform::heap::MemAvail(), 151552u - 50000);
  }
  EXPECT_EQ(platform::heap::MemAvail(), 151552u);
}

TEST_F(Headless, TheGridIsReadBackInAnyColours) {
  gfx::setfillstyle(gfx::SOLID_FILL, 1);
  gfx::bar(0, 14, 639, 27);  // row 1 blue
  gfx::setcolor(15);
  gfx::outtextxy(8, 16, "Men\x81 ");
  gfx::setcolor(14);
  gfx::outtextxy(48, 16, "\xDB\xB1");
  gfx::setcolor(4);
  gfx::outtextxy(72, 15, "x");  // one pixel higher: still read
  gfx::putpixel(100, 20, 2);    // a stray pixel of a third colour
  EXPECT_EQ(hl::ReadCells(1, 0, 13), std::string(" Men\x81 \xDB\xB1 x  ?", 13));
  EXPECT_EQ(hl::ReadRow(0), std::string(80, ' '));
  EXPECT_EQ(hl::ReadRow(1).size(), 80u);
}

TEST_F(Headless, PngPicturesRoundTrip) {
  gfx::setfillstyle(gfx::SOLID_FILL, 12);
  gfx::bar(10, 10, 100, 50);
  ASSERT_TRUE(hl::SavePng("screen.png"));
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels;
  ASSERT_TRUE(hl::LoadPng("screen.png", w, h, pixels));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 350);
  EXPECT_EQ(pixels, gfx::Screen.Pixels);
  EXPECT_FALSE(hl::LoadPng("missing.png", w, h, pixels));
  testsupport::WriteFile("broken.png", "not a picture");
  EXPECT_FALSE(hl::LoadPng("broken.png", w, h, pixels));
  EXPECT_FALSE(hl::SavePng("no/such/dir/x.png"));
}

}  // namespace

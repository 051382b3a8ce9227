// The waiting step of every polling loop (platform::PollDevice): when a poll waits, for how
// long, and when the picture is presented, on a device that records its calls.
#include <gtest/gtest.h>

#include <vector>

#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/reset.h"

namespace {

namespace gfx = platform::graphics;
namespace kb = platform::keyboard;

// What the device was asked to do.
struct Record {
  std::vector<std::uint32_t> waits;            // the time of each wait
  std::vector<std::uint64_t> presentedAtWait;  // pictures presented when each began
  std::size_t keyInWait = 0;                   // the wait (1-based) in which a key comes
  std::uint64_t nowMs = 1000;
};
Record Calls;

bool NoInput() {
  return false;
}

bool RecordWait(std::uint32_t ms) {
  Calls.waits.push_back(ms);
  Calls.presentedAtWait.push_back(platform::PresentCount());
  if (Calls.waits.size() == Calls.keyInWait) {
    kb::PushKey('x');
    return true;
  }
  Calls.nowMs += ms == platform::kWaitForInput ? 1000 : ms;
  return false;
}

std::uint64_t Now() {
  return Calls.nowMs;
}

class Polling : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetPlatformState();
    platform::headless::Install();
    gfx::registerbgidriver(gfx::DriverImage::EgaVga);
    int d = gfx::VGA, m = 1;
    gfx::initgraph(d, m, "");
    Calls = Record{};
    platform::Device device = platform::CurrentDevice();
    device.Pump = NoInput;
    device.Wait = RecordWait;
    device.NowMs = Now;
    platform::InstallDevice(device);
  }
  // Polls until the device has waited `count` times (at most 100 polls).
  static void PollUntilWaits(std::size_t count) {
    for (int i = 0; i < 100 && Calls.waits.size() < count; ++i) platform::PollDevice();
  }
};

TEST_F(Polling, AnIdleProgramWaitsForInputWithoutATimeout) {
  PollUntilWaits(3);
  ASSERT_EQ(Calls.waits.size(), 3u);
  for (const std::uint32_t ms : Calls.waits) EXPECT_EQ(ms, platform::kWaitForInput);
  EXPECT_EQ(platform::PresentCount(), 1u) << "the first picture, once";
}

TEST_F(Polling, InputThatCameInAWaitKeepsTheNextPollsFromWaiting) {
  Calls.keyInWait = 1;
  PollUntilWaits(1);
  ASSERT_TRUE(kb::KeyPressed());
  EXPECT_EQ(kb::ReadKey(), 'x');
  // The program polls again (its mouse read) before it draws what the key asked for.
  platform::PollDevice();
  platform::PollDevice();
  EXPECT_EQ(Calls.waits.size(), 1u);
}

TEST_F(Polling, ThePictureDrawnForInputIsPresentedBeforeTheNextWait) {
  Calls.keyInWait = 1;
  PollUntilWaits(1);
  kb::ReadKey();
  platform::PollDevice();
  gfx::bar(10, 10, 20, 20);  // the answer, drawn a poll later
  const std::uint64_t before = platform::PresentCount();
  PollUntilWaits(2);
  ASSERT_EQ(Calls.waits.size(), 2u);
  EXPECT_EQ(Calls.presentedAtWait[1], before + 1);
  EXPECT_EQ(Calls.waits[1], platform::kWaitForInput);
}

TEST_F(Polling, AProgramThatDrawsAtEveryPollGetsShortWaits) {
  for (int i = 0; i < 40; ++i) {
    gfx::putpixel(i, 0, 15);
    platform::PollDevice();
  }
  ASSERT_FALSE(Calls.waits.empty()) << "it would burn a core";
  for (const std::uint32_t ms : Calls.waits) EXPECT_LT(ms, platform::kWaitForInput);
}

}  // namespace

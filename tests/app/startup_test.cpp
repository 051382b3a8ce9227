// The text phase of the start-up: the loading line, the files in order, the first failure.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <csignal>

#include <cstdio>

#include "data/additional_tables.h"
#include "data/catalogue.h"
#include "data/food_files.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "tests/support/fixtures.h"
#include "tests/support/stepped_child.h"
#include "tests/support/temp_dir.h"
#include "ui/graphics_start.h"

namespace {

class TextPhase : public testsupport::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    platform::console::SetCapture(&console_);
    data::Foods = data::FoodTables{};
    platform::headless::Install();
  }
  void TearDown() override {
    platform::console::SetCapture(nullptr);
    data::Foods = data::FoodTables{};
    InTempDir::TearDown();
  }
  std::string console_;
};

const char kLoading[] = "Ich lade Daten nach, bitte warten.\n";

TEST_F(TextPhase, OnlyTheFirstFailingFileIsReported) {
  struct Case {
    bool info, names, values;
    std::string expected;
  };
  const Case cases[] = {
      {false, false, false, "Die Datei VITAINFO.DAT existiert nicht, oder ist defekt!\n"},
      {false, true, true, "Die Datei VITAINFO.DAT existiert nicht, oder ist defekt!\n"},
      {true, false, false, "Die Datei PRONAMEN.DAT existiert nicht, oder ist defekt!\n"},
      {true, true, false, "Die Datei PROWERTE.DAT existiert nicht, oder ist defekt!\n"},
      {true, true, true, ""},
  };
  for (const Case& c : cases) {
    testsupport::WriteBaseFiles();
    if (!c.info) std::remove("VITAINFO.DAT");
    if (!c.names) std::remove("PRONAMEN.DAT");
    if (!c.values) std::remove("PROWERTE.DAT");
    console_.clear();
    EXPECT_EQ(app::RunTextPhase(), c.expected.empty());
    EXPECT_EQ(console_, kLoading + c.expected);
    app::ShutDown();
  }
}

TEST_F(TextPhase, AShortNamesFileStopsTheStart) {
  testsupport::WriteBaseFiles(644);
  EXPECT_FALSE(app::RunTextPhase());
  EXPECT_EQ(console_,
            std::string(kLoading) + "Die Datei PRONAMEN.DAT existiert nicht, oder ist defekt!\n");
}

TEST_F(TextPhase, AWritePastTheFileSizeLimitIsAFaultNotTheEnd) {
  // The default ends the program without a word when a write passes the size limit.
  std::signal(SIGXFSZ, SIG_DFL);
  testsupport::WriteBaseFiles();
  ASSERT_TRUE(app::RunTextPhase());
  struct sigaction now {};
  ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  app::ShutDown();
}

TEST_F(TextPhase, ASuccessfulLoadSetsTheStartState) {
  testsupport::WriteBaseFiles();
  data::Additional.AdditionalLoaded = true;
  ASSERT_TRUE(app::RunTextPhase());
  EXPECT_FALSE(app::Program.QuitRequested);
  EXPECT_FALSE(data::Additional.AdditionalLoaded);
  EXPECT_EQ(data::Foods.BaseProductCount, 645);
  EXPECT_EQ(data::Foods.ProductCount, 645);
  EXPECT_EQ(data::DailyDoseTable[1], 2200);
  EXPECT_TRUE(data::Foods.BaseValuesFile.IsOpen());
  app::ShutDown();
  EXPECT_FALSE(data::Foods.BaseValuesFile.IsOpen());
}

// A failed start is no success: exit code 1 after the lines that say why; a run that
// ends in order (here: the empty script, as a closed window) is 0.
TEST_F(TextPhase, RunExitCodes) {
  EXPECT_EQ(app::Run(), app::kExitStartFailed);  // nothing there
  EXPECT_EQ(platform::headless::ScreensOpened(), 0);
  testsupport::WriteBaseFiles();
  EXPECT_EQ(app::Run(), 0);
}

// With valid files the graphics phase starts; the empty script ends the wait, and the
// shut-down closes the screen and the value file.
TEST_F(TextPhase, AValidLoadStartsGraphicsAndShutsDownInOrder) {
  testsupport::WriteBaseFiles();
  EXPECT_EQ(app::Run(), 0);
  EXPECT_EQ(platform::headless::ScreensOpened(), 1);
  EXPECT_EQ(platform::headless::ScreensClosed(), 1);
  EXPECT_FALSE(platform::graphics::Screen.Active);
  EXPECT_TRUE(ui::Graphics.ColorMode);
  EXPECT_FALSE(data::Foods.BaseValuesFile.IsOpen());
  EXPECT_EQ(console_, kLoading);
}

TEST_F(TextPhase, AFailedGraphicsStartWritesItsLinesAndEndsInOrder) {
  testsupport::WriteBaseFiles();
  platform::graphics::Adapter.DetectionFails = true;
  EXPECT_EQ(app::Run(), app::kExitStartFailed);
  platform::graphics::Adapter = {};
  EXPECT_EQ(
      platform::Cp437ToUtf8(console_),
      std::string(kLoading) + "Sie benötigen einen HERC/CGA/MCGA/EGA oder VGA Grafiktreiber!\n");
  EXPECT_EQ(platform::headless::ScreensOpened(), 0);
  EXPECT_FALSE(data::Foods.BaseValuesFile.IsOpen());
}

// Started while another program writes the base pair, the program waits for it; when that
// takes too long it says so and ends rather than read new names beside old values.
TEST_F(TextPhase, AStartWhileTheBasePairIsWrittenEndsWithItsReason) {
  testsupport::WriteBaseFiles();
  auto writer = testsupport::StartStepped(0, [] {
    platform::TableLock lock;
    if (platform::LockTables(lock, {"PRONAMEN.DAT", "PROWERTE.DAT"}, platform::LockMode::kExclusive)
            .rc != platform::kIoOk)
      return 1;
    testsupport::HoldHere();
    return 0;
  });
  ASSERT_TRUE(testsupport::WaitUntilHeld(writer));
  EXPECT_FALSE(app::RunTextPhase());
  EXPECT_EQ(console_,
            std::string(kLoading) +
                "Die Datei PRONAMEN.DAT wird gerade von einem anderen Programm benutzt!\n");
  app::ShutDown();
  testsupport::LetGoOn(writer);
  EXPECT_EQ(testsupport::WaitForEnd(writer), 0);
  console_.clear();
  EXPECT_TRUE(app::RunTextPhase());
  EXPECT_EQ(console_, kLoading);
  app::ShutDown();
}

}  // namespace

// The application on the headless back-end: every record reset, the toolkit initialised and
// the graphics phase run, as the program does after loading its data.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/main_loop.h"
#include "app/main_screen.h"
#include "app/reset.h"
#include "app/startup.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "tests/ui/screen_fixture.h"
#include "ui/dialogue.h"
#include "ui/graphics_start.h"
#include "ui/menus.h"
#include "ui/windows.h"

namespace testsupport {

// Back to the state before the program's start.
inline void ResetApplication(int adapter, bool mouse) {
  app::ResetProgramState();
  ChooseDevices(adapter, mouse);
  app::InitToolkit();
}

inline void StartApplication(int adapter = platform::graphics::VGA, bool mouse = true) {
  ResetApplication(adapter, mouse);
  ASSERT_TRUE(app::StartGraphicsPhase());
}

class OnMainScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::console::SetCapture(&console_);
    StartApplication();
  }
  void TearDown() override {
    ui::Menus = ui::MenuState{};
    ui::Windows = ui::WindowState{};
    platform::console::SetCapture(nullptr);
  }
  std::string console_;
};

// Compares the screen with a golden picture in tests/app/golden (see ExpectGoldenPicture).
inline void ExpectGoldenScreen(const std::string& name) {
  ExpectGoldenPicture("tests/app/golden", name);
}

}  // namespace testsupport

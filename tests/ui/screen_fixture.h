// A fresh graphics screen on the headless back-end for each test of the toolkit.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/bios.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/heap.h"
#include "platform/mouse.h"
#include "ui/graphics_start.h"
#include "ui/windows.h"

namespace testsupport {

// Resets every platform and toolkit record, then starts graphics on `adapter`.
inline void StartScreen(int adapter = platform::graphics::VGA, bool mouse = true) {
  ui::Windows = ui::WindowState{};  // returns the old backgrounds first
  platform::heap::Heap = {};
  platform::graphics::Adapter = {};
  platform::graphics::Adapter.DetectedDriver = adapter;
  platform::graphics::Screen = {};
  platform::mouse::Driver = {};
  platform::mouse::Driver.Installed = mouse;
  platform::Bios = {};
  platform::headless::Install();
  ui::Graphics = {};
  ui::RegisterDrivers();
  ui::ResetMouseState();
  ui::InitWindows();
  ASSERT_TRUE(ui::StartGraphics());
}

class OnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::console::SetCapture(&console_);
    StartScreen();
  }
  void TearDown() override {
    ui::Windows = ui::WindowState{};
    platform::console::SetCapture(nullptr);
  }
  std::string console_;
};

}  // namespace testsupport

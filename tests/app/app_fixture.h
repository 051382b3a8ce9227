// The application on the headless back-end: every record reset, the toolkit initialised and
// the graphics phase run, as the program does after loading its data.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/main_loop.h"
#include "app/main_screen.h"
#include "app/startup.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "ui/graphics_start.h"
#include "ui/menus.h"
#include "ui/message_window.h"
#include "ui/windows.h"

namespace testsupport {

// Back to the state before the program's start; blocks go back before the heap is reset.
inline void ResetApplication(int adapter, bool mouse) {
  ui::Menus = ui::MenuState{};
  ui::Windows = ui::WindowState{};
  ui::Dialogue = ui::DialogueState{};
  app::Shell = app::ShellState{};
  app::Loop = app::LoopState{};
  platform::heap::Heap = {};
  platform::graphics::Adapter = {};
  platform::graphics::Adapter.DetectedDriver = adapter;
  platform::graphics::Screen = {};
  platform::mouse::Driver = {};
  platform::mouse::Driver.Installed = mouse;
  platform::Bios = {};
  platform::headless::Install();
  ui::Graphics = {};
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

// Compares the screen with a golden picture in tests/app/golden, or writes it when
// NUTROBIX_REGENERATE_GOLDEN is set.
inline void ExpectGoldenScreen(const std::string& name) {
  const std::string path = std::string(NUTROBIX_SOURCE_DIR) + "/tests/app/golden/" + name;
  if (std::getenv("NUTROBIX_REGENERATE_GOLDEN")) {
    ASSERT_TRUE(platform::headless::SavePng(path));
    return;
  }
  int w = 0, h = 0;
  std::vector<std::uint8_t> golden;
  ASSERT_TRUE(platform::headless::LoadPng(path, w, h, golden)) << path;
  ASSERT_EQ(w, platform::graphics::Screen.Width);
  ASSERT_EQ(h, platform::graphics::Screen.Height);
  const auto& actual = platform::graphics::Screen.Pixels;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < golden.size(); ++i) differing += golden[i] != actual[i];
  EXPECT_EQ(differing, 0u) << name << " differs; the picture is in " << name << ".actual.png";
  if (differing) platform::headless::SavePng(name + ".actual.png");
}

}  // namespace testsupport

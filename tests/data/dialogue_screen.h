// A headless screen with the two permanent windows, the base food files and the dialogue,
// for scripted runs of the commands: the test types, calls the command, and reads the
// message window and the main window back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/food_files.h"
#include "data/reset.h"
#include "platform/text.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/screen_fixture.h"
#include "ui/dialogue.h"

namespace testsupport {

// The text of `count` cells from `column` of `row` of an open window, as UTF-8 without
// trailing blanks.
inline std::string WindowText(ui::WindowHandle handle, int row, int column = 1, int count = -1) {
  const ui::WindowSlot& slot = ui::Windows.Slots[static_cast<std::size_t>(handle)];
  if (count < 0) count = slot.Right - (slot.Left + column) + 1;
  std::string cells = platform::headless::ReadCells(slot.Top + row, slot.Left + column, count);
  while (!cells.empty() && cells.back() == ' ') cells.pop_back();
  return platform::Cp437ToUtf8(cells);
}
inline std::string MessageText() {
  return WindowText(ui::Dialogue.MessageWindow, 0);
}
inline std::string MainRow(int row) {
  return WindowText(ui::Dialogue.MainWindow, row);
}

// Each test: a fresh directory with 645 base foods ("FOOD n", 100 g, kJ 10 n) loaded, and
// the permanent windows open on a fresh headless screen.
class DialogueTest : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    platform::console::SetCapture(&console_);
    WriteBaseFiles();
    data::ResetDataState();
    ASSERT_TRUE(data::LoadInfoTexts());
    ASSERT_TRUE(data::LoadBaseNames());
    ASSERT_TRUE(data::OpenBaseValues());
    StartScreen();
    OpenDialogueWindows();
  }
  void TearDown() override {
    data::CloseBaseValues();
    platform::CloseRecordFile(data::Foods.AdditionalValuesHandle);
    ui::Windows = ui::WindowState{};
    platform::console::SetCapture(nullptr);
    InTempDir::TearDown();
  }
  std::string console_;
};

}  // namespace testsupport

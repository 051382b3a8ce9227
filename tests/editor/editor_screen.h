// A headless main screen with a small food table of our own, for scripted runs of the
// editor's commands: the test types as a user would, runs the command, and reads the main
// window, the message window and the files back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data/food_files.h"
#include "data/reset.h"
#include "editor/editor_contents.h"
#include "editor/reset.h"
#include "platform/dos_keys.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/screen_fixture.h"
#include "ui/dialogue.h"

namespace testsupport {

// Value slots of the fixture foods that the tests read back.
inline constexpr std::size_t kVitaminC = 23;

// The table: 1 APFEL, 2 BROT, 3 MILCH:KUHMILCH (no portion size), 4..33 thirty cheeses
// (the first 14 of them "MILD"), 34 a name stored in lower case, then "FOOD n" up to 645.
inline std::vector<FixtureFood> EditorFoods() {
  const double none = std::nan("");
  std::vector<double> apple(30, none);
  apple[0] = 100, apple[1] = 920, apple[2] = 5, apple[3] = 10, apple[kVitaminC - 1] = 75;
  std::vector<FixtureFood> foods = {
      {"APFEL", apple}, {"BROT", {50, 460, none, none, 20}}, {"MILCH:KUHMILCH", {none, 2}}};
  for (int n = 1; n <= 30; ++n)
    foods.push_back({"K\x8ESE SORTE " + std::to_string(n) + (n <= 14 ? " MILD" : ""), {100, 100}});
  foods.push_back({"k\x84se klein", {100, 1}});
  while (foods.size() < data::kBaseProducts)
    foods.push_back({"FOOD " + std::to_string(foods.size() + 1), {100, 10}});
  return foods;
}

// A window row as UTF-8 without trailing blanks.
inline std::string EditorWindowRow(ui::WindowHandle handle, int row) {
  const ui::WindowSlot& slot = ui::Windows.Slots[static_cast<std::size_t>(handle)];
  std::string cells =
      platform::headless::ReadCells(slot.Top + row, slot.Left + 1, slot.Right - slot.Left);
  while (!cells.empty() && cells.back() == ' ') cells.pop_back();
  return platform::Cp437ToUtf8(cells);
}

class EditorScreen : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    platform::console::SetCapture(&console_);
    const auto foods = EditorFoods();
    WriteFile("PRONAMEN.DAT", NamesFileBytes(foods));
    WriteFile("PROWERTE.DAT", ValuesFileBytes(foods));
    editor::ResetEditorState();
    data::ResetDataState();
    data::FillDailyDoseTable();
    ASSERT_TRUE(data::LoadBaseNames());
    ASSERT_TRUE(data::OpenBaseValues());
    StartScreen();
    OpenDialogueWindows();
  }
  void TearDown() override {
    data::CloseBaseValues();
    data::Foods = data::FoodTables{};
    ui::Windows = ui::WindowState{};
    platform::console::SetCapture(nullptr);
    InTempDir::TearDown();
  }

  // Runs a command over the typed script; true when it finished, false when it was still
  // waiting for input when the script ran out.
  static bool Finishes(const std::function<void()>& command) {
    return !platform::headless::RunUntilInputEnds(command);
  }
  static void Type(std::string_view utf8) { platform::headless::Type(utf8); }
  static void Esc() { platform::headless::Key(platform::keys::kEsc); }
  // The guide's first meal, composed: 200 g APFEL, 50 g BROT, 100 g MILCH:KUHMILCH.
  static void HoldFruehstueck() {
    editor::Editor.Ingredients[0] = {1, 200};
    editor::Editor.Ingredients[1] = {2, 50};
    editor::Editor.Ingredients[2] = {3, 100};
    editor::Editor.IngredientCount = 3;
    using namespace platform::text_literals;
    editor::Editor.Name = "FRÜHSTÜCK"_cp;
  }

  static std::string Row(int row) { return EditorWindowRow(ui::Dialogue.MainWindow, row); }
  static std::string Message() { return EditorWindowRow(ui::Dialogue.MessageWindow, 0); }
  // Rows first..last of MainWindow.
  static std::vector<std::string> Rows(int first, int last) {
    std::vector<std::string> rows;
    for (int r = first; r <= last; ++r) rows.push_back(Row(r));
    return rows;
  }

  std::string console_;
};

}  // namespace testsupport

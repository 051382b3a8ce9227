// The dispatch of the "  Edit" menu's items to the editor's commands.
#include "editor/edit_menu.h"

#include "editor/menu_composition.h"
#include "editor/product_entry.h"
#include "editor/report_output.h"
#include "ui/menus.h"
#include "ui/message_window.h"

namespace editor {

namespace {

// Each command returns true on its normal path, false after a refusal or failure message.
using EditCommand = bool (*)();

struct EditMenuEntry {
  std::int16_t item;
  EditCommand command;
};

constexpr EditMenuEntry kEditMenu[] = {
    {1, EnterProduct}, {2, ComposeMenu}, {4, ShowReport},
    {6, PrintReport},  {7, SaveReport},  {9, ClearEditor},
};

}  // namespace

void HandleEditMenu(std::int16_t item) {
  if (item <= 0) {
    ui::WaitMouseRelease();
    return;
  }
  ui::ClosePullDown();
  bool normal = true;  // the separators and unknown items end normally, doing nothing
  for (const EditMenuEntry& entry : kEditMenu)
    if (entry.item == item) normal = entry.command();
  if (normal) ui::WaitMouseRelease();
}

}  // namespace editor

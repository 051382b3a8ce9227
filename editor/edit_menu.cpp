// The handler of menu 2 "  Edit": filled in with its command.
#include "editor/edit_menu.h"

#include "ui/menus.h"
#include "ui/message_window.h"

namespace editor {

void HandleEditMenu(std::int16_t /*item*/) {
  ui::ClosePullDown();
  ui::WaitMouseRelease();
}

}  // namespace editor

// The menu table: for each menu of the bar its title and its items, each item one row with
// its text, state, command and help entry. The bar (FillMenus), the dispatch of a chosen
// item (DispatchMenu) and F1 help read it; nothing else knows an item's number.
//
// Adding an item is one row here plus its command; the rows' order is the items' order.
#pragma once

#include <cstdint>
#include <vector>

#include "info/help_texts.h"
#include "platform/text.h"
#include "ui/menus.h"

namespace app {

// A menu item's command. True when the mouse buttons are awaited up afterwards; false when
// it ended with a refusal or failure message, or when it waits for them itself.
using MenuCommand = bool (*)();

struct MenuItem {
  platform::Text255 text;                // empty: a separator line
  std::int16_t state = ui::kItemNormal;  // ItemState; separators are unselectable
  MenuCommand command = nullptr;         // none for separators
  info::Help help = info::Help::kNone;   // the text F1 shows; none for separators
};

struct Menu {
  platform::Text255 title;
  std::vector<MenuItem> items;  // item 1 first
  // A choice without an item (item 0) closes the pull-down before the release wait, as a
  // choice of a separator does; the editor's menu only waits then.
  bool closesWithoutItem = true;
};

// Menus 1..6 of the bar, menu 1 first; menu 7 has no table and no commands.
const std::vector<Menu>& MenuTable();

// The menu 1..6, or null for any other number.
const Menu* FindMenu(int menu);
// Item 1.. of menu 1..6, or null when the menu has no such row.
const MenuItem* FindMenuItem(int menu, int item);

}  // namespace app

// Menu items for the tests by their menu title and text, as a person reads them on the bar:
// the numbers come from the menu table, so no test repeats them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_loop.h"
#include "app/menu_table.h"
#include "platform/text.h"

namespace testsupport {

struct MenuItemRef {
  std::int16_t menu = 0;  // 0 when not found
  std::int16_t item = 0;
};

// A table text as UTF-8 without its padding: "  Edit" reads "Edit".
inline std::string ShownText(const platform::Text255& text) {
  std::string s = platform::Cp437ToUtf8(text.view());
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The item with `text` in a menu titled `title` (the two "Vitamine" menus are searched in
// bar order); a failure of the calling test when there is none.
inline MenuItemRef FindItem(std::string_view title, std::string_view text) {
  const std::vector<app::Menu>& menus = app::MenuTable();
  for (std::size_t m = 0; m < menus.size(); ++m) {
    if (ShownText(menus[m].title) != title) continue;
    for (std::size_t i = 0; i < menus[m].items.size(); ++i)
      if (!text.empty() && ShownText(menus[m].items[i].text) == text)
        return {static_cast<std::int16_t>(m + 1), static_cast<std::int16_t>(i + 1)};
  }
  ADD_FAILURE() << "no item \"" << text << "\" in the menu \"" << title << "\"";
  return {};
}

// The number of an item within its menu.
inline std::int16_t ItemNumber(std::string_view title, std::string_view text) {
  return FindItem(title, text).item;
}

// The number of the first menu titled `title`; a failure of the calling test when none is.
inline std::int16_t MenuNumber(std::string_view title) {
  const std::vector<app::Menu>& menus = app::MenuTable();
  for (std::size_t m = 0; m < menus.size(); ++m)
    if (ShownText(menus[m].title) == title) return static_cast<std::int16_t>(m + 1);
  ADD_FAILURE() << "no menu \"" << title << "\"";
  return 0;
}

// The separators of a menu, by their numbers.
inline std::vector<std::int16_t> SeparatorItems(std::string_view title) {
  std::vector<std::int16_t> items;
  for (const app::Menu& menu : app::MenuTable()) {
    if (ShownText(menu.title) != title) continue;
    for (std::size_t i = 0; i < menu.items.size(); ++i)
      if (menu.items[i].text.empty()) items.push_back(static_cast<std::int16_t>(i + 1));
    break;
  }
  return items;
}

// The help entry F1 shows on an item.
inline info::Help HelpOf(std::string_view title, std::string_view text) {
  const MenuItemRef ref = FindItem(title, text);
  return app::HelpOfItem(ref.menu, ref.item);
}

// Runs an item as the main loop does once it was chosen.
inline void ChooseItem(std::string_view title, std::string_view text) {
  const MenuItemRef ref = FindItem(title, text);
  app::DispatchMenu(ref.menu, ref.item);
}

}  // namespace testsupport

// Menu events: the key of one pass of the main loop and the mouse state turned into the
// triple (menu, item, action) from which the main loop opens, closes and highlights the
// pull-downs and runs commands.
#pragma once

#include <cstdint>

namespace ui {

// The key of a pass that has none, or whose key the menus used; the keys themselves are
// the DOS key codes of platform/dos_keys.h.
inline constexpr std::uint8_t kNoKey = 255;

// menu, item: the menu whose pull-down should be open and the item to highlight (0 = none).
// action: the mouse buttons of this pass (bit 0 left, 1 right, 2 middle), or 1 when Enter
// chose the highlighted item; only exactly 1 chooses. key: 255 when the menus used it.
// Sets PointerLeftMenu. Opens and highlights nothing; closes the open pull-down only on
// Alt+F1..Alt+F8. Without a visible bar: MenuError -10 and the outputs stay as they were.
void PollMenuEvent(std::int16_t& menu, std::int16_t& item, std::int16_t& action, std::uint8_t& key);

// Keyboard navigation inside the open pull-down (arrows); acts on PollMenuEvent's outputs.
void NavigatePullDown(std::int16_t& menu, std::int16_t& item, std::uint8_t& key);

}  // namespace ui

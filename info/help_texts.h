// The online help texts on every menu item.
#pragma once

#include <vector>

#include "platform/text.h"

namespace info {

using platform::Text255;

// The lines shown for (menu, item) before the blank line and the closing line: the fixed
// entry of menus 1 and 2, or for the nutrient menus 3 to 6 the common frame with the
// nutrient's name. A pair without an entry (the separators) has no lines.
std::vector<Text255> HelpLines(int menu, int item);

}  // namespace info

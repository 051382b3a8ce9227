// The online help on F1: a small window explaining the highlighted menu item.
#pragma once

#include "info/help_texts.h"

namespace info {

// Opens HelpWindow over the screen with the text of a help entry and keeps it until ESC or
// a mouse click, then restores the screen and returns once the buttons are up. When the
// window cannot be opened it returns at once, touching no other window.
void ShowHelp(Help help);

}  // namespace info

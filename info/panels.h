// The "PRG-Info" and "Dank an" panels, shown as the pull-down of the seventh menu slot.
#pragma once

namespace info {

// Each shows its panel under its title in the menu bar until the pointer moves more than
// 5 pixels or a key is pressed (the key is read and dropped), then removes both again.
void ShowAboutPanel();
void ShowCreditsPanel();

}  // namespace info

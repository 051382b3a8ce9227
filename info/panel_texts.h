// The texts of the "PRG-Info" and "Dank an" panels, shown as the pull-down of menu 7.
#pragma once

#include <array>

#include "platform/text.h"

namespace info {

using platform::Text255;

// Entry 0 is the title, entries 1..12 the items; empty entries are not shown.
using PanelTexts = std::array<Text255, 13>;

const PanelTexts& AboutPanelTexts();    // items of 15 characters
const PanelTexts& CreditsPanelTexts();  // ten items of at most 16 characters

}  // namespace info

// The display of one information text, the command of each nutrient menu item.
#pragma once

#include <cstdint>

namespace info {

// Writes section 0..27 of InfoTextBlock into MainWindow, with the message
// "Nutrobix: Information über Stoffe."; a section the block does not hold shows empty.
void ShowInfoSection(std::int16_t section);

}  // namespace info

// The command handlers of the four nutrient menus, and the display of one information text.
#pragma once

#include <cstdint>

namespace info {

// Writes section 0..27 of InfoTextBlock into MainWindow, with the message
// "Nutrobix: Information über Stoffe."; a section the block does not hold shows empty.
void ShowInfoSection(std::int16_t section);

// Handlers of menus 3 ("Vitamine"), 4 ("Vitamine"), 5 ("N-Stoffe") and 6 ("Mineral"), called
// by the main loop with its chosen item: close the pull-down, show the item's section, wait
// for the mouse buttons to be released.
void HandleVitaminMenu(std::int16_t item);
void HandleVitaminMenu2(std::int16_t item);
void HandleNutrientMenu(std::int16_t item);
void HandleMineralMenu(std::int16_t item);

}  // namespace info

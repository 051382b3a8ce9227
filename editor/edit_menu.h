// The handler of the "  Edit" menu, which runs the composition editor's commands.
#pragma once

#include <cstdint>

namespace editor {

// Called by the main loop with the item chosen in menu 2: 1 "Editiere Produkt", 2 "Editiere
// Menü", 4 "Edit darstellen", 6 "Edit ausdrucken", 7 "Edit abspeichern", 9 "Edit löschen";
// the separators 3, 5 and 8 and any other item do nothing. Closes the pull-down first, and
// waits for the mouse buttons to be released after every command that did not end with a
// refusal or failure message.
void HandleEditMenu(std::int16_t item);

}  // namespace editor

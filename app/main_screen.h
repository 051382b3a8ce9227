// The screen the user works with: the menu bar contents and colours, the backdrop with the
// name box, the two permanent windows, the ready message and the start chime.
#pragma once

#include "platform/text.h"

namespace app {

// The graphics phase of the start-up: starts graphics, clears the screen, empties the editor,
// fills the six menus and their colours and shows the main screen. False when graphics could
// not be started (its lines are on the text screen and the program ends).
[[nodiscard]] bool StartGraphicsPhase();

// Fills menus 1..6 from the menu table (app/menu_table.h) with their titles, items and
// separators and sets the colours of menus 3..7; menu 7 stays empty.
void FillMenus();

// Builds the main screen on a freshly started, cleared screen with MainWindowLine 0 and the
// menu table filled; also used after an external program with "Nutrobix ist wieder bereit.".
void ShowMainScreen(const platform::Text255& readyText);

// The colour-screen background pattern and the name box.
void DrawBackdrop();

// Five rising tones, 200 to 600 Hz, half a second in all.
void StartChime();

}  // namespace app

// The main loop: one key and the mouse per pass, the pull-downs kept open, closed and
// highlighted, help on F1, and the dispatch of chosen items to the menus' handlers.
#pragma once

#include <cstdint>

#include "info/help_texts.h"
#include "platform/text.h"

namespace app {

// State of the loop, program-wide because it is the pass's event and choice.
struct LoopState {
  std::uint8_t key = 255;       // 13 Enter, 27 ESC, an extended key's scan code, 255 none
  std::int16_t menu = 0;        // menu reported by PollMenuEvent, 0 = none
  std::int16_t item = 0;        // item reported by PollMenuEvent, 0 = none; the chosen item
  std::int16_t action = 0;      // mouse buttons of the pass, or 1 when Enter chose; 1 chooses
  bool HelpKeyPressed = false;  // the key of this pass was F1
};
extern LoopState Loop;

// Non-blocking: sets key to Enter, ESC or an extended key's scan code, otherwise 255.
void ReadEvent(std::uint8_t& key);
// Reads and drops every pending keystroke.
void DrainKeyboard();
// One pass of the main loop.
void MainLoopPass();
// Runs passes until QuitRequested.
void RunMainLoop();
// Runs the user's shell or the viewer (shell::RunExternal) and brings the main screen back
// with "Nutrobix ist wieder bereit."; a failed start then shows the "Fehler-Box".
void RunExternalProgram(const platform::Text255& programPath, const platform::Text255& notice);
// Runs the command of the chosen item of menu 1..6 (app/menu_table.h); any other menu runs
// nothing. The pull-down is closed first, except when the editor's menu reports no item;
// the mouse buttons are awaited up afterwards unless the command ends otherwise.
void DispatchMenu(std::int16_t menu, std::int16_t item);
// The help entry of an item: its row's, or none for an item the table does not have.
info::Help HelpOfItem(std::int16_t menu, std::int16_t item);

}  // namespace app

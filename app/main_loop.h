// The main loop: one key and the mouse per pass, the pull-downs kept open, closed and
// highlighted, help on F1, and the dispatch of chosen items to the menus' handlers.
#pragma once

#include <cstdint>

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
// Handler of menu 1 "Programm" for the chosen item.
void HandleProgramMenu(std::int16_t item);
// Runs the handler of menu 1..6 for the chosen item; any other menu runs nothing.
void DispatchMenu(std::int16_t menu, std::int16_t item);

}  // namespace app

// The SDL2 back-end: the real window, keyboard, mouse and speaker of the shipped program.
#pragma once

#include <string>

namespace platform::sdl {

struct Settings {
  bool pixels = false;             // plain nearest-neighbour pixels instead of the sharp filter
  std::string title = "Nutrobix";  // the window's title, UTF-8
};

// Installs the back-end and the SIGTERM/SIGINT handlers. The window itself opens with
// initgraph; without a usable display initgraph then fails as on a machine without one.
void Install(const Settings& settings = {});

// A desktop dialogue with the lines (UTF-8) a failed start wrote, and the reason the screen
// could not be shown, for a program started without a terminal. Returns once it is closed;
// does nothing without a display.
void ShowStartFailure(const std::string& lines);

}  // namespace platform::sdl

// The SDL2 back-end: the real window, keyboard, mouse and speaker of the shipped program.
#pragma once

namespace platform::sdl {

// Installs the back-end and the SIGTERM/SIGINT handlers. The window itself opens with
// initgraph; without a usable display initgraph then fails as on a machine without one.
void Install();

}  // namespace platform::sdl

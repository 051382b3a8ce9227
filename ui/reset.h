// Back to the start of the program for the toolkit and everything below it: the menu,
// window, dialogue and graphics-start records, then the platform layer's. Windows go first,
// so that the backgrounds they saved are returned to the heap before it is reset.
#pragma once

namespace ui {

void ResetToolkitState();

}  // namespace ui

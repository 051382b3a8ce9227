// The handler of menu 2 "  Edit".
#pragma once

#include <cstdint>

namespace editor {

// Called by the main loop with the chosen item of menu 2; closes the pull-down first.
void HandleEditMenu(std::int16_t item);

}  // namespace editor

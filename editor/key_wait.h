// Waiting for one key press in the editor's listings and report pages.
#pragma once

#include <cstdint>

namespace editor {

// Blocks for one key press and returns its code. A key without a character sends two codes
// (0, then its scan code); both are read, so it counts as one press, and 0 is returned for
// it: only ESC (27) has a meaning of its own to the callers.
std::uint8_t WaitForKey();

}  // namespace editor

// One key press read from the keyboard queue.
#include "editor/key_wait.h"

#include "platform/keyboard.h"

namespace editor {

std::uint8_t WaitForKey() {
  const std::uint8_t code = platform::keyboard::ReadKey();
  if (code == 0) platform::keyboard::ReadKey();  // the scan code belongs to the same press
  return code;
}

}  // namespace editor

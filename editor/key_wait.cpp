// One key press read from the keyboard queue.
#include "editor/key_wait.h"

#include "platform/dos_keys.h"
#include "platform/keyboard.h"

namespace editor {

std::uint8_t WaitForKey() {
  const std::uint8_t code = platform::keyboard::ReadKey();
  if (code == platform::keys::kExtended)
    platform::keyboard::ReadKey();  // the scan code belongs to the same press
  return code;
}

}  // namespace editor

// The queue of DOS key codes.
#include "platform/keyboard.h"

#include "platform/device.h"
#include "platform/text.h"

namespace platform::keyboard {

KeyboardState Keyboard;

bool KeyPressed() {
  if (Keyboard.Pending.empty()) PollDevice();
  return !Keyboard.Pending.empty();
}

std::uint8_t ReadKey() {
  while (Keyboard.Pending.empty()) PollDevice();
  const std::uint8_t code = Keyboard.Pending.front();
  Keyboard.Pending.pop_front();
  return code;
}

void PushKey(std::uint8_t code) {
  Keyboard.Pending.push_back(code);
}

void PushExtendedKey(std::uint8_t scan_code) {
  Keyboard.Pending.push_back(0);
  Keyboard.Pending.push_back(scan_code);
}

void PushText(std::string_view utf8) {
  for (char c : Utf8ToCp437(utf8)) PushKey(static_cast<std::uint8_t>(c));
}

}  // namespace platform::keyboard

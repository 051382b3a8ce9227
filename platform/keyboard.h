// The BIOS keyboard service: a queue of DOS key codes that never drops a keystroke.
//
// A character arrives as its CP437 byte; a key without a character as 0 followed by its
// PC scan code (F1 = 0, 59), named in platform/dos_keys.h. The back-ends push; the program
// tests and reads.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

namespace platform::keyboard {

struct KeyboardState {
  std::deque<std::uint8_t> Pending;  // codes not yet read, oldest first
};
extern KeyboardState Keyboard;

// Is a key waiting? Polls the device (platform/device.h) when the queue is empty.
bool KeyPressed();
// The next code, waiting for one (may throw platform::InputEnded while waiting).
std::uint8_t ReadKey();

void PushKey(std::uint8_t code);
void PushExtendedKey(std::uint8_t scan_code);
// Each character of a UTF-8 text as its CP437 byte; characters CP437 lacks are dropped.
void PushText(std::string_view utf8);

}  // namespace platform::keyboard

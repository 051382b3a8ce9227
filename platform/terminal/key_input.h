// The terminal's input bytes turned into DOS key codes: key sequences, ALT combinations,
// a lone ESC and characters, read in the order they came. No terminal access here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_screen.h"

namespace platform::terminal {

using textscreen::DosKey;

// The bytes one key sends, from the terminal's description or one of the usual forms.
struct KeyString {
  std::string bytes;
  DosKey key;
};

// The usual sequences of the cursor and editing keys (both cursor key modes), taken
// besides the terminal description's own.
std::vector<KeyString> CommonKeyStrings();

// Bytes read from the terminal and not yet taken, each with the number of the read that
// brought it: ALT needs its two parts from one read, and a read of ESC alone is the key.
struct KeyInput {
  std::string bytes;
  std::vector<std::uint32_t> readOf;
  std::uint32_t reads = 0;
  std::uint32_t loneEscapeRead = 0;  // the last read that brought nothing but ESC (0: none)
};

// Appends the bytes of one read.
void TakeRead(KeyInput& input, std::string_view bytes);

enum class KeyStep {
  kTaken,        // bytes were taken; `key` is what they meant (perhaps nothing)
  kWaitForMore,  // the bytes may be the start of a longer key: read again before deciding
  kEmpty,        // no bytes
};

// Takes the key at the front of the input. With `moreMayCome` false (nothing came in the
// wait after kWaitForMore) the bytes there are decided as they are.
KeyStep NextKey(KeyInput& input, const std::vector<KeyString>& keys, bool moreMayCome, DosKey& key);

}  // namespace platform::terminal

// The viewer's keys from terminal input bytes: sequences, ALT, a lone ESC, characters.
#include "platform/terminal/key_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_keys.h"

namespace {

namespace keys = platform::keys;
using platform::terminal::DosKey;
using platform::terminal::KeyInput;
using platform::terminal::KeyStep;
using platform::terminal::KeyString;

// The DOS codes the reads give, read by read as the terminal delivers them: a read comes
// only when the bytes so far are used up or wait for more; after the last one the wait for
// more brings nothing.
std::vector<int> Codes(const std::vector<std::string>& reads) {
  std::vector<KeyString> keys = platform::terminal::CommonKeyStrings();
  keys.push_back({"\x1b[11~", DosKey{2, {0, keys::kF1}}});   // F1 as a description may give it
  keys.push_back({"\x1bOM", DosKey{1, {keys::kEnter, 0}}});  // the keypad's Enter
  KeyInput input;
  std::vector<int> codes;
  std::size_t next = 0;
  for (;;) {
    DosKey key;
    KeyStep step = platform::terminal::NextKey(input, keys, true, key);
    if (step != KeyStep::kTaken) {
      if (next < reads.size()) {
        platform::terminal::TakeRead(input, reads[next++]);
        continue;
      }
      if (step == KeyStep::kEmpty) break;
      step = platform::terminal::NextKey(input, keys, false, key);
      EXPECT_EQ(step, KeyStep::kTaken);
    }
    for (int i = 0; i < key.count; ++i) codes.push_back(key.codes[static_cast<std::size_t>(i)]);
  }
  return codes;
}

std::string Show(const std::vector<std::string>& reads) {
  std::string out;
  for (const std::string& read : reads) {
    out += "[";
    for (const char c : read) {
      const auto b = static_cast<unsigned char>(c);
      out += b == 0x1b               ? std::string("ESC")
             : b < 0x20 || b >= 0x7f ? "\\x" + std::to_string(b)
                                     : std::string(1, c);
      out += " ";
    }
    out += "]";
  }
  return out;
}

TEST(KeyInput, EscapeAltAndKeysComeApartInTheirOrder) {
  struct Case {
    std::vector<std::string> reads;
    std::vector<int> codes;
  };
  const Case cases[] = {
      // ALT: ESC and a printable character in one read.
      {{"\x1bp"}, {0, keys::kAltP}},
      {{"\x1bP"}, {0, keys::kAltP}},
      {{"\x1bx"}, {0, 0}},               // an ALT combination without an action
      {{"\x1b\xc3\xa4"}, {0, 0}},        // ALT+ä
      {{"\x1bO"}, {0, 0}},               // ALT+O, once no SS3 final byte follows
      {{"\xc3\xb0"}, {0, keys::kAltP}},  // ð: ALT+P from a terminal that sets the eighth bit
      {{"\xc3\x90"}, {0, keys::kAltP}},  // Ð, with shift
      // A lone ESC: alone, last of its read, or followed by no printable character.
      {{"\x1b"}, {keys::kEsc}},
      {{"\x1b", "p"}, {keys::kEsc, 'p'}},              // two reads: a person's ESC, then P
      {{"\x1b\x1b[B"}, {keys::kEsc, 0, keys::kDown}},  // ESC, then Down
      {{"\x1b\x1bOB"}, {keys::kEsc, 0, keys::kDown}},  // the same in the keypad mode
      {{"\x1b\x1bp"}, {keys::kEsc, 0, keys::kAltP}},   // ESC, then ALT+P
      {{"\x1b\r"}, {keys::kEsc, keys::kEnter}},
      {{"\x1b\x7f"}, {keys::kEsc, keys::kBackspace}},
      {{"\x1b\x1b"}, {keys::kEsc, keys::kEsc}},
      // Keys queued during a page move, or sent as one burst, in their order.
      {{"\x1b[6~\x1b\x1b[B"}, {0, keys::kPageDown, keys::kEsc, 0, keys::kDown}},
      {{"\x1b[6~\x1b[B\x1b"}, {0, keys::kPageDown, 0, keys::kDown, keys::kEsc}},
      {{"\x1b[6~", "\x1bOB", "\x1b"}, {0, keys::kPageDown, 0, keys::kDown, keys::kEsc}},
      {{"\x1b[5~\x1b[H\x1b[F\x1b[A"},
       {0, keys::kPageUp, 0, keys::kHome, 0, keys::kEnd, 0, keys::kUp}},
      // Sequences: split over two reads, from the description, unknown.
      {{"\x1b[", "B"}, {0, keys::kDown}},
      {{"x\x1b", "[6~"}, {'x', 0, keys::kPageDown}},  // an ESC that ended a longer read
      // A read of ESC alone is the key at once: no sequence begins so.
      {{"\x1b", "[6~"}, {keys::kEsc, '[', '6', '~'}},
      {{"\x1b[11~"}, {0, keys::kF1}},
      {{"\x1bOM"}, {keys::kEnter}},
      {{"\x1b[1;5A", "x"}, {'x'}},  // CTRL+Up: no key of the viewer, nothing typed
      {{"\x1bOQx"}, {'x'}},         // F2 in an unknown form
      // Characters.
      {{"a\r\n\x7f\x08\t"},
       {'a', keys::kEnter, keys::kEnter, keys::kBackspace, keys::kBackspace, keys::kTab}},
      {{"\xc3\xa4\xc3\x9f"}, {0x84, 0xE1}},  // äß as CP437
      {{"\xc3", "\xa4"}, {0x84}},            // a character split over two reads
      {{"\xe2\x82\xac"}, {}},                // € has no CP437 form
      {{std::string(1, '\0')}, {}},          // NUL would start an extended key
      {{"\xff"
        "b"},
       {'b'}},  // a malformed byte is dropped alone
  };
  for (const Case& c : cases) EXPECT_EQ(Codes(c.reads), c.codes) << Show(c.reads);
}

TEST(KeyInput, TheLongestKeyStringWins) {
  const std::vector<KeyString> keys = {{"\x1b[1", DosKey{2, {0, keys::kHome}}},
                                       {"\x1b[1~", DosKey{2, {0, keys::kEnd}}}};
  KeyInput input;
  DosKey key;
  platform::terminal::TakeRead(input, "\x1b[1");
  EXPECT_EQ(platform::terminal::NextKey(input, keys, true, key), KeyStep::kWaitForMore);
  platform::terminal::TakeRead(input, "~");
  ASSERT_EQ(platform::terminal::NextKey(input, keys, true, key), KeyStep::kTaken);
  EXPECT_EQ(key.codes[1], keys::kEnd);
  EXPECT_EQ(platform::terminal::NextKey(input, keys, true, key), KeyStep::kEmpty);
  platform::terminal::TakeRead(input, "\x1b[1");
  ASSERT_EQ(platform::terminal::NextKey(input, keys, false, key),
            KeyStep::kTaken);  // nothing more came
  EXPECT_EQ(key.codes[1], keys::kHome);
}

}  // namespace

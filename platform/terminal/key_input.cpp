// Reading DOS key codes from terminal input bytes.
//
// At the front of the input, in this order:
// 1. A key string (the terminal description's or a usual form): the longest the bytes
//    begin with. Bytes that are only the beginning of a key string wait for the next read,
//    as a terminal's write may reach us in two reads.
// 2. Any other CSI (ESC [ ... final byte) or SS3 (ESC O x) sequence is taken whole as a key
//    without an action, so that a key the viewer does not know (CTRL+Up, F12) does not come
//    out as ESC and characters.
// 3. ESC followed, in the same read, by a printable character (no control character, no
//    ESC, no DEL) is ALT with that character: ALT+P in either case is 0, 25, any other
//    ALT combination 0, 0 (a key without an action).
// 4. Any other ESC is ESC (27) by itself, and what follows is a key of its own. A read that
//    brought ESC and nothing else is ESC at once: a terminal sends each key's bytes in one
//    write, so a key sequence does not begin with a read of ESC alone (only an ESC at the
//    end of a longer read waits for the rest, which may be in the next).
// 5. Otherwise one UTF-8 character: CR and LF are Enter (13), DEL and BS Backspace (8),
//    "ð" and "Ð" ALT+P from a terminal that sends ALT as the eighth bit, NUL nothing (a 0
//    would start an extended key), the rest its CP437 byte or nothing when CP437 has none.
//
// Why this tells ALT from ESC: a terminal sends ALT+key as ESC and the key's bytes in one
// write, so the two come in one read. A person's ESC and next key come in two reads, unless
// both were queued (typed while a page moves, or sent as one burst); then the second key is
// a sequence of its own that starts with ESC (a cursor key: ESC ESC [ B is ESC then Down),
// or a control character, which ALT does not take either. Only ESC queued together with a
// plain character reads as ALT with it: those bytes are exactly what the terminal sends
// for ALT and that character.
#include "platform/terminal/key_input.h"

#include "platform/dos_keys.h"
#include "platform/text.h"

namespace platform::terminal {

namespace {

namespace keys = platform::keys;

// ESC as the terminal sends it: the byte that starts its key sequences and ALT.
constexpr char kEsc = static_cast<char>(keys::kEsc);

DosKey Character(int code) {
  return {1, {code, 0}};
}

DosKey Extended(int scanCode) {
  return {2, {0, scanCode}};
}

void Drop(KeyInput& input, std::size_t count) {
  input.bytes.erase(0, count);
  input.readOf.erase(input.readOf.begin(),
                     input.readOf.begin() + static_cast<std::ptrdiff_t>(count));
}

bool Printable(char32_t cp) {
  return cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0);
}

DosKey AltWith(char32_t cp) {
  return Extended(cp == U'p' || cp == U'P' ? keys::kAltP : 0);
}

DosKey CharacterKey(char32_t cp) {
  if (cp == U'\r' || cp == U'\n') return Character(keys::kEnter);
  if (cp == 0x7F || cp == 0x08) return Character(keys::kBackspace);
  if (cp == U'ð' || cp == U'Ð') return Extended(keys::kAltP);  // neither has a CP437 form
  if (cp == 0) return {};
  const int code = platform::Cp437FromCodePoint(cp);
  return code < 0 ? DosKey{} : Character(code);
}

// The length of the CSI or SS3 sequence at the front; 0 when there is none, and `open`
// when the bytes end inside one.
std::size_t ControlSequence(std::string_view bytes, bool& open) {
  open = false;
  if (bytes.size() < 2 || bytes[0] != kEsc || (bytes[1] != '[' && bytes[1] != 'O')) return 0;
  std::size_t i = 2;
  if (bytes[1] == '[') {
    while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;  // parameters
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;  // intermediates
  }
  if (i == bytes.size()) {
    open = true;
    return 0;
  }
  return bytes[i] >= 0x40 && bytes[i] <= 0x7E ? i + 1 : 0;
}

}  // namespace

std::vector<KeyString> CommonKeyStrings() {
  struct Form {
    const char* bytes;
    int scanCode;
  };
  static constexpr Form kForms[] = {
      {"\x1b[A", keys::kUp},      {"\x1bOA", keys::kUp},      {"\x1b[B", keys::kDown},
      {"\x1bOB", keys::kDown},    {"\x1b[C", keys::kRight},   {"\x1bOC", keys::kRight},
      {"\x1b[D", keys::kLeft},    {"\x1bOD", keys::kLeft},    {"\x1b[H", keys::kHome},
      {"\x1bOH", keys::kHome},    {"\x1b[1~", keys::kHome},   {"\x1b[7~", keys::kHome},
      {"\x1b[F", keys::kEnd},     {"\x1bOF", keys::kEnd},     {"\x1b[4~", keys::kEnd},
      {"\x1b[8~", keys::kEnd},    {"\x1b[5~", keys::kPageUp}, {"\x1b[6~", keys::kPageDown},
      {"\x1b[2~", keys::kInsert}, {"\x1b[3~", keys::kDelete},
  };
  std::vector<KeyString> keys;
  for (const Form& form : kForms) keys.push_back({form.bytes, Extended(form.scanCode)});
  return keys;
}

void TakeRead(KeyInput& input, std::string_view bytes) {
  if (bytes.empty()) return;
  ++input.reads;
  if (bytes.size() == 1 && bytes[0] == kEsc) input.loneEscapeRead = input.reads;
  input.bytes.append(bytes);
  input.readOf.insert(input.readOf.end(), bytes.size(), input.reads);
}

KeyStep NextKey(KeyInput& input, const std::vector<KeyString>& keys, bool moreMayCome,
                DosKey& key) {
  key = {};
  const std::string_view bytes = input.bytes;
  if (bytes.empty()) return KeyStep::kEmpty;
  if (bytes.size() == 1 && bytes[0] == kEsc && input.readOf[0] == input.loneEscapeRead)
    moreMayCome = false;  // the ESC key, not the start of a sequence

  const KeyString* match = nullptr;
  bool beginsLonger = false;  // all the bytes are the beginning of a longer key string
  for (const KeyString& k : keys) {
    if (k.bytes.empty()) continue;
    if (bytes.starts_with(k.bytes)) {
      if (match == nullptr || k.bytes.size() > match->bytes.size()) match = &k;
    } else if (std::string_view(k.bytes).starts_with(bytes)) {
      beginsLonger = true;
    }
  }
  if (beginsLonger && moreMayCome) return KeyStep::kWaitForMore;
  if (match != nullptr) {
    key = match->key;
    Drop(input, match->bytes.size());
    return KeyStep::kTaken;
  }

  if (bytes[0] == kEsc) {
    bool open = false;
    if (const std::size_t length = ControlSequence(bytes, open); length > 0) {
      Drop(input, length);
      return KeyStep::kTaken;
    }
    if (open && moreMayCome) return KeyStep::kWaitForMore;
    if (bytes.size() == 1 && moreMayCome) return KeyStep::kWaitForMore;
    if (bytes.size() > 1 && input.readOf[1] == input.readOf[0]) {
      const platform::detail::Utf8Char next = platform::detail::DecodeUtf8(bytes.substr(1));
      if (next.size == 0 && moreMayCome) return KeyStep::kWaitForMore;
      if (next.ok && Printable(next.cp) &&
          input.readOf[next.size] == input.readOf[0]) {  // the whole character in that read
        key = AltWith(next.cp);
        Drop(input, 1 + next.size);
        return KeyStep::kTaken;
      }
    }
    key = Character(keys::kEsc);
    Drop(input, 1);
    return KeyStep::kTaken;
  }

  const platform::detail::Utf8Char ch = platform::detail::DecodeUtf8(bytes);
  if (ch.size == 0) {  // the bytes end inside a character
    if (moreMayCome) return KeyStep::kWaitForMore;
    Drop(input, bytes.size());
    return KeyStep::kTaken;
  }
  Drop(input, ch.size);
  if (ch.ok) key = CharacterKey(ch.cp);
  return KeyStep::kTaken;
}

}  // namespace platform::terminal

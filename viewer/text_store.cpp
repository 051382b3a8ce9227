// Loading the report into the store and walking it line by line.
#include "viewer/text_store.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace viewer {

TextStoreRecord TextStore;

void ClearStore(TextStoreRecord& store) {
  store.bytes[0] = 1;
  store.bytes[1] = 0;
  store.EndPosition = 0;
}

std::uint16_t StoreLine(TextStoreRecord& store, std::uint16_t stored, std::string_view line) {
  const std::string_view kept = line.substr(0, kStoredLineLength);
  // Characters that would land at the limit or beyond would overwrite the limit cell, which
  // the line's 0 byte then takes: the last line is cut where the store ends.
  const std::size_t room = stored < kStoreLimit ? kStoreLimit - stored : 0;
  const std::size_t taken = std::min(kept.size(), room);
  if (taken > 0) std::memcpy(store.bytes.data() + stored, kept.data(), taken);
  stored = static_cast<std::uint16_t>(stored + taken);
  store.bytes[stored] = 0;
  return static_cast<std::uint16_t>(stored + 1);
}

std::uint16_t LoadTextStore(TextStoreRecord& store, platform::TextReader& reader,
                            std::int64_t fileSize, ProgressFunction progress) {
  std::uint16_t stored = 0;
  std::string line;
  while (!platform::AtEnd(reader) && stored < kStoreLimit) {
    platform::ReadTextLine(reader, line, kReadLineLength);
    stored = StoreLine(store, stored, line);
    if (progress != nullptr) progress(stored, fileSize);
  }
  store.bytes[stored] = 1;
  store.bytes[stored + 1u] = 0;
  store.EndPosition = stored;
  return stored;
}

// The end of the report is EndPosition itself, not a 1 byte found in the store: a line
// holding only the byte 1 would otherwise hide every line after it.
void FetchLine(const TextStoreRecord& store, std::uint16_t& position, platform::Text255& text) {
  text = platform::Text255();
  if (position >= store.EndPosition) return;
  std::size_t p = position;
  while (p < store.EndPosition && store.bytes[p] != 0)
    text.push_back(static_cast<char>(store.bytes[p++]));
  position = static_cast<std::uint16_t>(p + 1);
}

bool StepLine(const TextStoreRecord& store, int direction, std::uint16_t& position) {
  if (direction == 1) {
    if (position >= store.EndPosition) return false;
    const std::uint8_t* const begin = store.bytes.data() + position;
    const auto* found =
        static_cast<const std::uint8_t*>(std::memchr(begin, 0, store.EndPosition - position));
    const std::size_t p =
        found != nullptr ? static_cast<std::size_t>(found - store.bytes.data()) : store.EndPosition;
    position = static_cast<std::uint16_t>(p + 1);
    return true;
  }
  if (position == 0) return false;
  // The line before ends with the 0 byte at position - 1; it starts after the 0 below it.
  std::size_t p = position - 1u;
  while (p > 0 && store.bytes[p - 1] != 0) --p;
  position = static_cast<std::uint16_t>(p);
  return true;
}

int ProgressLength(std::uint16_t stored, std::int64_t fileSize) {
  if (fileSize <= 0) return 0;
  const std::int64_t length = static_cast<std::int64_t>(stored) * 30 / fileSize;
  return static_cast<int>(length < 30 ? length : 30);
}

}  // namespace viewer

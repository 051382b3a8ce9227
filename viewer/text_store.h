// The viewer's report store: the whole report as 0-ended lines in one static array, and
// the pure functions that load it and walk through it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/files.h"
#include "platform/text.h"

namespace viewer {

// Lines are stored while fewer than this many bytes are used.
inline constexpr std::size_t kStoreLimit = 60000;
// Characters kept of each line.
inline constexpr std::size_t kStoredLineLength = 80;
// Characters read of each line; the rest of a longer line is skipped.
inline constexpr std::size_t kReadLineLength = 255;

// The loaded report.
struct TextStoreRecord {
  // Each line as its CP437 characters and one 0 byte, then the EndMarker (1, 0). The line
  // being stored when index kStoreLimit is reached ends there, so the marker fits after it.
  std::array<std::uint8_t, kStoreLimit + 3> bytes{};
  std::uint16_t EndPosition = 0;  // index of the EndMarker = bytes used by the lines
};

// The one report of a run (static: the viewer uses no dynamic memory for it).
extern TextStoreRecord TextStore;

// Called after every stored line with the bytes stored so far.
using ProgressFunction = void (*)(std::uint16_t stored, std::int64_t fileSize);

// Empties the store: no line, the EndMarker at 0.
void ClearStore(TextStoreRecord& store);
// Appends one line (CP437, without its line end): its first 80 characters, cut further at
// the store's limit, then its 0 byte. Returns the bytes stored so far.
std::uint16_t StoreLine(TextStoreRecord& store, std::uint16_t stored, std::string_view line);
// Reads lines from `reader` while it is not at its end and fewer than kStoreLimit bytes
// are used, calling `progress` after each, then puts the EndMarker. Returns EndPosition
// (0 when the file holds no line).
std::uint16_t LoadTextStore(TextStoreRecord& store, platform::TextReader& reader,
                            std::int64_t fileSize, ProgressFunction progress = nullptr);

// The line at `position` (up to its 0 byte); `position` moves to the next line. At
// EndPosition the text is empty and the position stays.
void FetchLine(const TextStoreRecord& store, std::uint16_t& position, platform::Text255& text);
// One line forward (direction 1) or back (any other value); false when it cannot move
// (forward at EndPosition, back at 0), and then the position stays.
bool StepLine(const TextStoreRecord& store, int direction, std::uint16_t& position);

// The number of progress bar characters for `stored` bytes of a file of `fileSize`
// bytes: stored * 30 div fileSize, at most 30; 0 for an empty file.
int ProgressLength(std::uint16_t stored, std::int64_t fileSize);

}  // namespace viewer

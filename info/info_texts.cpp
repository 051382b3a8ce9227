// Finding and reading the sections of the information text block.
#include "info/info_texts.h"

#include "data/food_files.h"

namespace info {

namespace {
constexpr std::size_t kBlock = data::kInfoTextSize;
// Byte at the 1-based position p of the block.
char At(std::size_t p) {
  return data::Foods.InfoTextBlock[p - 1];
}
}  // namespace

std::size_t SectionStart(int n) {
  std::size_t p = 0;
  int c = n;
  while (c > 0) {
    ++p;
    if (p > kBlock) return kBlock + 1;  // fewer than n separators: nothing to show
    if (At(p) == '$') {
      --c;
      if (c == 0) p += 2;  // past the CR and the LF of the separator
    }
  }
  return p + 1;
}

std::vector<Text255> SectionLines(int n) {
  std::vector<Text255> lines;
  std::size_t p = SectionStart(n);
  while (p <= kBlock) {
    Text255 line;
    while (p <= kBlock && At(p) != '\r') {
      line.push_back(At(p));  // cut at 255 by Text255 itself
      ++p;
    }
    p += 2;  // past the CR and the LF
    if (line == std::string_view("$")) break;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace info

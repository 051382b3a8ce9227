// libFuzzer target for the information texts: any block of 12 615 bytes yields sections
// whose lines come from inside the block, for every section number.
#include <cstdint>

#include "data/food_files.h"
#include "info/info_texts.h"
#include "tests/support/fuzz_support.h"

namespace {

using fuzzsupport::Check;

// The block the loader would read from a file holding these bytes; a short input is
// repeated so that small inputs still fill every position.
void FillBlock(const std::uint8_t* data, std::size_t size) {
  auto& block = data::Foods.InfoTextBlock;
  if (size == 0) {
    block.fill(0);
    return;
  }
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(data[i % size]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FillBlock(data, size);
  const std::string_view block(data::Foods.InfoTextBlock.data(), data::kInfoTextSize);

  // The block lives inside the Foods record, where ASan sees no border: every access goes
  // through std::array's checked subscript (_GLIBCXX_ASSERTIONS) and the bounds below.
  std::size_t previous = 1;
  for (int n = -1; n <= 30; ++n) {
    const std::size_t start = info::SectionStart(n);
    Check(start >= 1);
    // Sections follow each other; past the block only "beyond it" counts, since a last "$"
    // at the end places its successor a byte or two further than a missing section.
    if (n >= 0) Check(start >= previous || previous > data::kInfoTextSize);
    if (n >= 0) previous = start;

    const auto lines = info::SectionLines(n);
    if (start > data::kInfoTextSize) Check(lines.empty());
    std::size_t shown = 0;
    for (const auto& line : lines) {
      Check(line.size() <= 255);
      Check(line.view().find('\r') == std::string_view::npos);
      Check(line.view() != "$");
      shown += line.size();
    }
    // Each line takes at least its own bytes (or 255 of them) and its line end.
    if (!lines.empty()) {
      Check(shown <= data::kInfoTextSize - (start - 1));
      const std::string_view first = lines.front().view();
      Check(block.substr(start - 1, first.size()) == first);
    }
  }

  return 0;
}

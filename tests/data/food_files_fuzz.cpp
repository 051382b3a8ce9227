// libFuzzer target for the food files: any bytes as PRONAMEN.DAT and PROWERTE.DAT load
// through the start-up loaders, and every name and value read from them is whole.
//
// The input is split 2:3, as 40-byte names and 60-byte values of the same count are: the
// shipped files one after the other make a well-formed input.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/food_files.h"
#include "data/food_names.h"
#include "platform/console.h"
#include "tests/support/fuzz_support.h"

namespace {

using fuzzsupport::Check;
using fuzzsupport::EnterWorkDir;
using fuzzsupport::WriteFile;

// Loads the names for `count` base foods and checks every record and value read after.
void LoadAndWalk(std::int16_t count, std::size_t namesSize, std::size_t valuesSize) {
  data::Foods = data::FoodTables{};
  data::Foods.BaseProductCount = count;
  const bool loaded = data::LoadBaseNames();
  Check(loaded == (namesSize >= 40u * static_cast<std::size_t>(count)));
  Check(data::Foods.ProductCount == count);
  if (!loaded) return;

  for (int n = 1; n <= count; ++n) {
    const data::NameRecord& record = data::Foods.NameTable[static_cast<std::size_t>(n)];
    const platform::Text255 name = data::NameText(record);
    Check(name.size() <= 39 && name.size() <= record.length);
    Check(name.view() == std::string_view(record.text.data(), name.size()));
    const platform::Text255 folded = data::FoldName(name.view());
    Check(folded.size() >= name.size() && folded.size() <= 255);
  }

  Check(data::OpenBaseValues());
  for (int n = -1; n <= count + 2; ++n) {
    const auto number = static_cast<data::ProductNumber>(n);
    const bool read = data::ReadValueRecord(number);
    const bool whole = n >= 1 && n <= count && valuesSize >= 60u * static_cast<std::size_t>(n);
    Check(read == whole);
    if (!read) Check(data::Foods.ValueBuffer.bytes == data::ValueRecord{}.bytes);
    for (int s = 1; s <= data::kSlotCount; ++s) {
      const data::PackedValue word = data::SlotWord(data::Foods.ValueBuffer, s);
      const double amount = data::DecodeValue(s);
      Check(amount == data::DecodeWord(word));
      Check(std::isfinite(amount) && amount >= 0.0 && amount < data::kEncodeLimit);
      if ((word & 0x8000) == 0) Check(amount == 0.0);
      Check(data::EncodeValue(amount).has_value());
    }
  }
  Check(!data::ReadValueRecord(data::kMaxProducts));  // no additional table is open
  data::CloseBaseValues();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterWorkDir();
  static std::string failures;  // the loaders' start-up lines, kept off the terminal
  platform::console::SetCapture(&failures);
  failures.clear();

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t namesSize = size * 2 / 5;
  WriteFile("PRONAMEN.DAT", bytes.substr(0, namesSize));
  WriteFile("PROWERTE.DAT", bytes.substr(namesSize));
  const std::size_t valuesSize = size - namesSize;

  // As the program loads them, and with as many base foods as the names file holds, so
  // that short inputs reach the values as well.
  LoadAndWalk(data::kBaseProducts, namesSize, valuesSize);
  const std::size_t held = std::min<std::size_t>(namesSize / 40, data::kBaseProducts);
  LoadAndWalk(static_cast<std::int16_t>(std::max<std::size_t>(held, 1)), namesSize, valuesSize);
  return 0;
}

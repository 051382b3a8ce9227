// Decoding and encoding of packed values.
#include "data/packed_value.h"

#include <cmath>

#include "data/food_files.h"

namespace data {

Text255 NameText(const NameRecord& record) {
  const std::size_t n = record.length < 39 ? record.length : 39;
  return Text255(std::string_view(record.text.data(), n));
}

NameRecord MakeNameRecord(const Text255& name) {
  NameRecord r;
  const std::size_t n = name.size() < 39 ? name.size() : 39;
  r.length = static_cast<std::uint8_t>(n);
  for (std::size_t i = 0; i < n; ++i) r.text[i] = name.bytes[i];
  return r;
}

PackedValue SlotWord(const ValueRecord& record, ValueSlot slot) {
  const auto i = static_cast<std::size_t>(2 * (slot - 1));
  return static_cast<PackedValue>(record.bytes[i] | (record.bytes[i + 1] << 8));
}

void SetSlotWord(ValueRecord& record, ValueSlot slot, PackedValue word) {
  const auto i = static_cast<std::size_t>(2 * (slot - 1));
  record.bytes[i] = static_cast<std::uint8_t>(word & 0xFF);
  record.bytes[i + 1] = static_cast<std::uint8_t>(word >> 8);
}

double DecodeWord(PackedValue word) {
  if ((word & 0x8000) == 0) return 0.0;
  const int e = (word >> 10) & 7;
  const double m = word & 0x3FF;
  switch (e) {
    case 0:
      return m / 100000.0;
    case 1:
      return m / 10000.0;
    case 2:
      return m / 1000.0;
    case 3:
      return m / 100.0;
    case 4:
      return m / 10.0;
    case 5:
      return m;
    case 6:
      return m * 10.0;
    default:
      return m * 100.0;
  }
}

double DecodeValue(ValueSlot slot) {
  return DecodeWord(SlotWord(Foods.ValueBuffer, slot));
}

std::optional<PackedValue> EncodeValue(double x) {
  if (!(x >= 0.0) || x >= kEncodeLimit) return std::nullopt;
  // Bands from the top down, each a greater-or-equal test against its lower bound. The
  // upper two bands divide rather than multiply by an inexact 0.1 or 0.01.
  struct Band {
    double lower;
    double factor;
    bool divide;
    PackedValue base;
  };
  static constexpr Band kBands[] = {
      {10000.0, 100.0, true, 0x9C00}, {1000.0, 10.0, true, 0x9800},   {100.0, 1.0, false, 0x9400},
      {10.0, 10.0, false, 0x9000},    {1.0, 100.0, false, 0x8C00},    {0.1, 1000.0, false, 0x8800},
      {0.01, 10000.0, false, 0x8400}, {0.0, 100000.0, false, 0x8000},
  };
  for (const Band& b : kBands) {
    if (x >= b.lower) {
      // std::round rounds halves away from zero.
      const double scaled = b.divide ? x / b.factor : x * b.factor;
      const auto m = static_cast<unsigned>(std::round(scaled));
      return static_cast<PackedValue>(b.base + m);
    }
  }
  return std::nullopt;  // not reached: x >= 0 meets the last band
}

}  // namespace data

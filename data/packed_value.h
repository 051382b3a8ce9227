// The 16-bit packed number format of the food files and the shared record types.
//
// Bit 15 is the present flag, bits 12..10 the exponent code e, bits 9..0 the mantissa m;
// the amount is m x 10^(e - 5). Stored little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "data/catalogue.h"

namespace data {

using PackedValue = std::uint16_t;
using ProductNumber = std::int16_t;  // 1..645 base foods, 646..999 the additional table

// 60 bytes: the 30 packed values in slot order, low byte first.
struct ValueRecord {
  std::array<std::uint8_t, 60> bytes{};
};
static_assert(sizeof(ValueRecord) == 60);

// 40 bytes: a length byte (0..39) and 39 bytes of CP437 text.
struct NameRecord {
  std::uint8_t length = 0;
  std::array<char, 39> text{};
};
static_assert(sizeof(NameRecord) == 40);

// The significant text of a name record; a damaged length byte above 39 reads as 39.
Text255 NameText(const NameRecord& record);
// A name record holding the first 39 characters of `name`, the unused bytes zero.
NameRecord MakeNameRecord(const Text255& name);

// The amount a packed value stands for; 0.0 when its present flag is clear.
double DecodeWord(PackedValue word);
// The amount at `slot` of the shared ValueBuffer, which ReadValueRecord filled just before.
double DecodeValue(ValueSlot slot);

// The largest amount stored: mantissa 1023 at the highest exponent.
inline constexpr double kLargestStoredValue = 1023 * 100.0;
// The largest amount that has an encoding lies below this bound (it rounds to
// kLargestStoredValue).
inline constexpr double kEncodeLimit = 102350.0;
// Packs a non-negative amount with three significant digits. Amounts of kEncodeLimit or
// more, negative ones and NaN have no encoding: the result is empty.
std::optional<PackedValue> EncodeValue(double x);

PackedValue SlotWord(const ValueRecord& record, ValueSlot slot);
void SetSlotWord(ValueRecord& record, ValueSlot slot, PackedValue word);

}  // namespace data

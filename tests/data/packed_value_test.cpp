// Encoding and decoding of packed values.
#include "data/packed_value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(EncodeValue, KnownVectors) {
  struct Case {
    double x;
    data::PackedValue word;
    double decoded;
  };
  const Case cases[] = {
      {0.0, 0x8000, 0.0},
      {2200.0, 0x98DC, 2200.0},
      {1.4, 0x8C8C, 1.4},
      {0.005, 0x81F4, 0.005},
      {12345.6, 0x9C7B, 12300.0},
      {0.09999, 0x8400 + 1000, 0.1},
      {0.0999, 0x8400 + 999, 0.0999},
      {9.9996, 0x8C00 + 1000, 10.0},
      {102349.0, 0x9FFF, 102300.0},
      {30000.0, 0x9D2C, 30000.0},
      {2.5, 0x8C00 + 250, 2.5},
      {0.000025, 0x8003, 0.00003},  // halves round away from zero
      {100.0, 0x9464, 100.0},
      {99.99, 0x9000 + 1000, 100.0},
  };
  for (const Case& c : cases) {
    const auto w = data::EncodeValue(c.x);
    ASSERT_TRUE(w.has_value()) << c.x;
    EXPECT_EQ(*w, c.word) << c.x;
    EXPECT_NEAR(data::DecodeWord(*w), c.decoded, c.decoded * 1e-12) << c.x;
  }
}

TEST(EncodeValue, AmountsWithoutEncodingAreRefused) {
  for (double x : {102350.0, 102400.0, 1e9, -0.001, -1.0, std::nan("")})
    EXPECT_FALSE(data::EncodeValue(x).has_value()) << x;
}

TEST(EncodeValue, EveryEncodedValueIsPresent) {
  for (double x = 0.0; x < 102350.0; x = x * 1.37 + 0.00031) {
    const auto w = data::EncodeValue(x);
    ASSERT_TRUE(w.has_value()) << x;
    EXPECT_NE(*w & 0x8000, 0) << x;
    EXPECT_EQ(*w & 0x6000, 0) << x;  // the unread bits stay 0
    const double back = data::DecodeWord(*w);
    EXPECT_NEAR(back, x, std::max(x * 0.0051, 0.000005)) << x;  // three significant digits
  }
}

TEST(DecodeWord, AbsentValuesAreZeroWhateverTheirBits) {
  const data::PackedValue words[] = {0x0000, 0x7FFF, 0x1C01, 0x0400};
  for (data::PackedValue w : words) EXPECT_EQ(data::DecodeWord(w), 0.0);
}

TEST(DecodeWord, EveryExponent) {
  // m = 123 with e = 0..7
  const double expected[] = {0.00123, 0.0123, 0.123, 1.23, 12.3, 123, 1230, 12300};
  for (int e = 0; e < 8; ++e) {
    const auto w = static_cast<data::PackedValue>(0x8000 | (e << 10) | 123);
    EXPECT_DOUBLE_EQ(data::DecodeWord(w), expected[e]) << e;
  }
}

TEST(SlotWord, LittleEndianAtTwiceTheSlot) {
  data::ValueRecord r;
  data::SetSlotWord(r, 1, 0x98DC);
  data::SetSlotWord(r, 30, 0x8C8C);
  EXPECT_EQ(r.bytes[0], 0xDC);
  EXPECT_EQ(r.bytes[1], 0x98);
  EXPECT_EQ(r.bytes[58], 0x8C);
  EXPECT_EQ(r.bytes[59], 0x8C);
  EXPECT_EQ(data::SlotWord(r, 1), 0x98DC);
}

TEST(NameRecord, OnlyTheSignificantBytesAreRead) {
  data::NameRecord r;
  r.length = 3;
  std::copy_n("ABCDEF", 6, r.text.begin());
  EXPECT_EQ(data::NameText(r).view(), "ABC");
  r.length = 200;  // damaged: never read past the record
  EXPECT_EQ(data::NameText(r).size(), 39u);
  const data::NameRecord made = data::MakeNameRecord(platform::Text255(std::string(50, 'Q')));
  EXPECT_EQ(made.length, 39);
}

}  // namespace

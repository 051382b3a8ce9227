// The 8 x 8 font: every glyph is there, and the block, mark and umlaut characters the
// program draws look as they should.
#include "platform/font.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::kFont8x8;

std::string Picture(int c) {
  std::string rows;
  for (std::uint8_t row : kFont8x8[static_cast<std::size_t>(c)]) {
    for (int bit = 7; bit >= 0; --bit) rows += (row >> bit) & 1 ? '#' : '.';
    rows += '\n';
  }
  return rows;
}

TEST(Font, EveryCharacterButTheBlanksHasPixels) {
  for (int c = 0; c < 256; ++c) {
    const bool blank = c == 0 || c == 32 || c == 255;
    std::uint8_t any = 0;
    for (std::uint8_t row : kFont8x8[static_cast<std::size_t>(c)]) any |= row;
    EXPECT_EQ(any == 0, blank) << "character " << c << "\n" << Picture(c);
  }
}

TEST(Font, BlocksAreSolidAndShaded) {
  for (std::uint8_t row : kFont8x8[219]) EXPECT_EQ(row, 0xFF);  // full block
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(kFont8x8[220][static_cast<std::size_t>(r)], r < 4 ? 0x00 : 0xFF);  // lower half
    EXPECT_EQ(kFont8x8[223][static_cast<std::size_t>(r)], r < 4 ? 0xFF : 0x00);  // upper half
  }
  // The shades grow darker from 176 to 178.
  auto ink = [](int c) {
    int n = 0;
    for (std::uint8_t row : kFont8x8[static_cast<std::size_t>(c)]) n += __builtin_popcount(row);
    return n;
  };
  EXPECT_LT(ink(176), ink(177));
  EXPECT_LT(ink(177), ink(178));
  EXPECT_LT(ink(178), 64);
}

TEST(Font, UmlautsAreTheirLettersWithTwoDots) {
  struct Case {
    int umlaut, letter;
  };
  // ä ö ü and Ä Ö Ü against a o u and A O U: the dots sit in the top row(s), the letter
  // body below them matches the plain letter's lower rows.
  for (const Case c : {Case{132, 'a'}, Case{148, 'o'}, Case{129, 'u'}}) {
    SCOPED_TRACE(c.umlaut);
    const auto& u = kFont8x8[static_cast<std::size_t>(c.umlaut)];
    const auto& l = kFont8x8[static_cast<std::size_t>(c.letter)];
    EXPECT_NE(u[0], 0);  // the dots
    EXPECT_EQ(u[1], 0);
    for (int r = 3; r < 8; ++r)
      EXPECT_EQ(u[static_cast<std::size_t>(r)], l[static_cast<std::size_t>(r)]);
    EXPECT_EQ(__builtin_popcount(u[0]), 4);  // two dots of two pixels
  }
  for (int c : {142, 153, 154}) {
    SCOPED_TRACE(c);
    const auto& u = kFont8x8[static_cast<std::size_t>(c)];
    EXPECT_NE(u[0], 0);
    EXPECT_GE(__builtin_popcount(u[0]), 2);
  }
  EXPECT_EQ(Picture(129),
            "##..##..\n"
            "........\n"
            "##..##..\n"
            "##..##..\n"
            "##..##..\n"
            "##..##..\n"
            ".###.##.\n"
            "........\n");
}

TEST(Font, MarksArrowsAndTheHandDrawnGlyphs) {
  // The check mark of checked menu items (251) and the small arrows (24, 25, 26, 27).
  EXPECT_NE(kFont8x8[251][0] | kFont8x8[251][1], 0);
  EXPECT_EQ(Picture(16),
            "#.......\n"
            "###.....\n"
            "#####...\n"
            "#######.\n"
            "#####...\n"
            "###.....\n"
            "#.......\n"
            "........\n");
  for (int c : {24, 25, 26, 27, 158, 169, 236, 239, 240}) {
    SCOPED_TRACE(c);
    int ink = 0;
    for (std::uint8_t row : kFont8x8[static_cast<std::size_t>(c)]) ink += __builtin_popcount(row);
    EXPECT_GE(ink, 6);
  }
  // The two pointers are mirror images.
  for (int r = 0; r < 8; ++r) {
    std::uint8_t mirrored = 0;
    for (int b = 0; b < 8; ++b)
      if (kFont8x8[16][static_cast<std::size_t>(r)] & (1 << b)) mirrored |= std::uint8_t(0x80 >> b);
    EXPECT_EQ(kFont8x8[17][static_cast<std::size_t>(r)], static_cast<std::uint8_t>(mirrored << 1));
  }
}

TEST(Font, GreekLettersAndTheirNeighboursHaveGlyphsOfTheirOwn) {
  // 224..240: the Greek letters (237, phi, marks disabled menu items), sharp s, micro,
  // infinity, intersection and identity. None may borrow the picture of any other byte:
  // phi would read as the division sign, alpha as sharp s, capital gamma as a box piece.
  for (int c = 224; c <= 240; ++c)
    for (int other = 0; other < 256; ++other) {
      if (other == c) continue;
      SCOPED_TRACE(testing::Message() << c << " and " << other);
      EXPECT_NE(kFont8x8[static_cast<std::size_t>(c)], kFont8x8[static_cast<std::size_t>(other)]);
    }
  EXPECT_EQ(Picture(237),
            "...##...\n"
            "...##...\n"
            ".######.\n"
            "##.##.##\n"
            "##.##.##\n"
            ".######.\n"
            "...##...\n"
            "...##...\n");
}

}  // namespace

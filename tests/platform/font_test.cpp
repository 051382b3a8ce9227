// The 8 x 8 font: every glyph is there, the block, mark and umlaut characters the program
// draws look as they should, and the single and double box pieces join up.
#include "platform/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

// The box pieces 179..218 by their arms (0 none, 1 single, 2 double) and the number of
// separate lines the piece is made of (╔ is an outer and an inner corner, ╬ four corners).
struct Box {
  int c, up, down, left, right, lines;
};
constexpr Box kBoxes[] = {
    {179, 1, 1, 0, 0, 1}, {180, 1, 1, 1, 0, 1}, {181, 1, 1, 2, 0, 1}, {182, 2, 2, 1, 0, 2},
    {183, 0, 2, 1, 0, 1}, {184, 0, 1, 2, 0, 1}, {185, 2, 2, 2, 0, 3}, {186, 2, 2, 0, 0, 2},
    {187, 0, 2, 2, 0, 2}, {188, 2, 0, 2, 0, 2}, {189, 2, 0, 1, 0, 1}, {190, 1, 0, 2, 0, 1},
    {191, 0, 1, 1, 0, 1}, {192, 1, 0, 0, 1, 1}, {193, 1, 0, 1, 1, 1}, {194, 0, 1, 1, 1, 1},
    {195, 1, 1, 0, 1, 1}, {196, 0, 0, 1, 1, 1}, {197, 1, 1, 1, 1, 1}, {198, 1, 1, 0, 2, 1},
    {199, 2, 2, 0, 1, 2}, {200, 2, 0, 0, 2, 2}, {201, 0, 2, 0, 2, 2}, {202, 2, 0, 2, 2, 3},
    {203, 0, 2, 2, 2, 3}, {204, 2, 2, 0, 2, 3}, {205, 0, 0, 2, 2, 2}, {206, 2, 2, 2, 2, 4},
    {207, 1, 0, 2, 2, 2}, {208, 2, 0, 1, 1, 1}, {209, 0, 1, 2, 2, 2}, {210, 0, 2, 1, 1, 1},
    {211, 2, 0, 0, 1, 1}, {212, 1, 0, 0, 2, 1}, {213, 0, 1, 0, 2, 1}, {214, 0, 2, 0, 1, 1},
    {215, 2, 2, 1, 1, 1}, {216, 1, 1, 2, 2, 1}, {217, 1, 0, 1, 0, 1}, {218, 0, 1, 0, 1, 1},
};

// Where a line of each weight crosses a cell edge: the pixels of a top or bottom row
// (bit 7 is column 0) for vertical lines, and of a left or right column (bit 7 is row 0)
// for horizontal ones. A single vertical line is two pixels wide like the letter stems.
constexpr std::uint8_t kVerticalAt[] = {0x00, 0x18, 0x66};    // columns 3-4; 1-2 and 5-6
constexpr std::uint8_t kHorizontalAt[] = {0x00, 0x08, 0x14};  // row 4; rows 3 and 5

bool Ink(int c, int row, int col) {
  return (kFont8x8[static_cast<std::size_t>(c)][static_cast<std::size_t>(row)] >> (7 - col)) & 1;
}

std::uint8_t Column(int c, int col) {
  std::uint8_t bits = 0;
  for (int row = 0; row < 8; ++row)
    if (Ink(c, row, col)) bits |= static_cast<std::uint8_t>(0x80 >> row);
  return bits;
}

// A picture of several cells side by side and row under row, and the number of separate
// (edge-connected) lines in it.
using Sheet = std::vector<std::vector<bool>>;

Sheet Compose(const std::vector<std::vector<int>>& cells) {
  Sheet sheet(cells.size() * 8, std::vector<bool>(cells[0].size() * 8));
  for (std::size_t y = 0; y < sheet.size(); ++y)
    for (std::size_t x = 0; x < sheet[y].size(); ++x)
      sheet[y][x] = Ink(cells[y / 8][x / 8], static_cast<int>(y % 8), static_cast<int>(x % 8));
  return sheet;
}

int Lines(Sheet sheet) {
  int lines = 0;
  for (std::size_t y = 0; y < sheet.size(); ++y)
    for (std::size_t x = 0; x < sheet[y].size(); ++x) {
      if (!sheet[y][x]) continue;
      ++lines;
      std::vector<std::pair<std::size_t, std::size_t>> todo{{y, x}};
      sheet[y][x] = false;
      while (!todo.empty()) {
        auto [py, px] = todo.back();
        todo.pop_back();
        const std::pair<std::size_t, std::size_t> next[] = {
            {py - 1, px}, {py + 1, px}, {py, px - 1}, {py, px + 1}};  // wraps to huge on 0
        for (auto [ny, nx] : next)
          if (ny < sheet.size() && nx < sheet[ny].size() && sheet[ny][nx]) {
            sheet[ny][nx] = false;
            todo.emplace_back(ny, nx);
          }
      }
    }
  return lines;
}

TEST(Font, BoxPiecesMeetTheCellEdgesWithTheirLines) {
  for (const Box& b : kBoxes) {
    SCOPED_TRACE(testing::Message() << b.c << "\n" << Picture(b.c));
    EXPECT_EQ(kFont8x8[static_cast<std::size_t>(b.c)][0], kVerticalAt[b.up]);
    EXPECT_EQ(kFont8x8[static_cast<std::size_t>(b.c)][7], kVerticalAt[b.down]);
    EXPECT_EQ(Column(b.c, 0), kHorizontalAt[b.left]);
    EXPECT_EQ(Column(b.c, 7), kHorizontalAt[b.right]);
  }
}

TEST(Font, BoxPiecesHaveOnlyTheirLinesAndEachLineIsWhole) {
  for (const Box& b : kBoxes) {
    SCOPED_TRACE(testing::Message() << b.c << "\n" << Picture(b.c));
    // Every pixel lies on one of the piece's lines: ═ has nothing outside rows 3 and 5, ║
    // nothing outside its four columns.
    const std::uint8_t columns = kVerticalAt[std::max(b.up, b.down)];
    const std::uint8_t rows = kHorizontalAt[std::max(b.left, b.right)];
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (Ink(b.c, row, col)) {
          EXPECT_TRUE(((columns >> (7 - col)) & 1) || ((rows >> (7 - row)) & 1))
              << "stray pixel at row " << row << ", column " << col;
        }
    // The lines are joined where they meet and separate where a double line's strokes
    // pass each other: a gap or a wrong crossing changes the count.
    EXPECT_EQ(Lines(Compose({{b.c}})), b.lines);
  }
}

TEST(Font, NeighbouringBoxPiecesLineUp) {
  // Side by side and one above the other, two pieces share their edge pixels exactly when
  // the lines that meet there have the same weight.
  for (const Box& a : kBoxes)
    for (const Box& b : kBoxes) {
      SCOPED_TRACE(testing::Message() << a.c << " next to / above " << b.c);
      EXPECT_EQ(Column(a.c, 7) == Column(b.c, 0), a.right == b.left);
      const auto& upper = kFont8x8[static_cast<std::size_t>(a.c)];
      const auto& lower = kFont8x8[static_cast<std::size_t>(b.c)];
      EXPECT_EQ(upper[7] == lower[0], a.down == b.up);
    }
}

TEST(Font, BoxesDrawnOfPiecesAreClosedFrames) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> cells;
    int lines;
  };
  const Case cases[] = {
      // ╔═╗ / ║ ║ / ╚═╝: an outer and an inner ring.
      {"double frame", {{201, 205, 187}, {186, 32, 186}, {200, 205, 188}}, 2},
      // A double grid of four panes: the outer ring and one ring in each pane.
      {"double grid",
       {{201, 205, 203, 205, 187},
        {186, 32, 186, 32, 186},
        {204, 205, 206, 205, 185},
        {186, 32, 186, 32, 186},
        {200, 205, 202, 205, 188}},
       5},
      {"single grid",
       {{218, 196, 194, 196, 191},
        {179, 32, 179, 32, 179},
        {195, 196, 197, 196, 180},
        {179, 32, 179, 32, 179},
        {192, 196, 193, 196, 217}},
       1},
      // Double lines across, single ones down, and the reverse: all of a piece.
      {"double across",
       {{213, 205, 209, 205, 184},
        {179, 32, 179, 32, 179},
        {198, 205, 216, 205, 181},
        {179, 32, 179, 32, 179},
        {212, 205, 207, 205, 190}},
       1},
      {"double down",
       {{214, 196, 210, 196, 183},
        {186, 32, 186, 32, 186},
        {199, 196, 215, 196, 182},
        {186, 32, 186, 32, 186},
        {211, 196, 208, 196, 189}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lines(Compose(c.cells)), c.lines);
  }
}

TEST(Font, DoubleCornersAndCrossings) {
  EXPECT_EQ(Picture(201),  // ╔
            "........\n"
            "........\n"
            "........\n"
            ".#######\n"
            ".##.....\n"
            ".##..###\n"
            ".##..##.\n"
            ".##..##.\n");
  EXPECT_EQ(Picture(206),  // ╬
            ".##..##.\n"
            ".##..##.\n"
            ".##..##.\n"
            "###..###\n"
            "........\n"
            "###..###\n"
            ".##..##.\n"
            ".##..##.\n");
  EXPECT_EQ(Picture(207),  // ╧: the single line ends on the upper stroke
            "...##...\n"
            "...##...\n"
            "...##...\n"
            "########\n"
            "........\n"
            "########\n"
            "........\n"
            "........\n");
  EXPECT_EQ(Picture(183),  // ╖: the single line reaches the far stroke
            "........\n"
            "........\n"
            "........\n"
            "........\n"
            "#######.\n"
            ".##..##.\n"
            ".##..##.\n"
            ".##..##.\n");
}

}  // namespace

// Sections of the information text block, from sound and from damaged files.
#include "info/info_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/food_files.h"
#include "tests/support/fixtures.h"

namespace {

using namespace platform::text_literals;

void UseBlock(std::string bytes) {
  bytes.resize(data::kInfoTextSize, ' ');
  std::memcpy(data::Foods.InfoTextBlock.data(), bytes.data(), data::kInfoTextSize);
}

std::vector<std::string> Lines(int n) {
  std::vector<std::string> out;
  for (const auto& l : info::SectionLines(n)) out.emplace_back(l.view());
  return out;
}

TEST(InfoTexts, FirstAndLastSections) {
  UseBlock(testsupport::InfoTextBytes());
  EXPECT_EQ(info::SectionStart(0), 1u);
  EXPECT_EQ(Lines(0), std::vector<std::string>{"Abschnitt 0"});
  EXPECT_EQ(Lines(27), std::vector<std::string>{"Abschnitt 27"});
}

TEST(InfoTexts, EmptySectionsAndInnerLines) {
  UseBlock("A\r\nB\r\n\r\n$\r\n$\r\nC\r\n$ \r\nD\r\n$\r\n");
  EXPECT_EQ(Lines(0), (std::vector<std::string>{"A", "B", ""}));
  EXPECT_TRUE(Lines(1).empty());  // a separator right after the previous one
  // "$ " does not end the section on screen, but its "$" moves every later section start.
  EXPECT_EQ(Lines(2), (std::vector<std::string>{"C", "$ ", "D"}));
  // The next section starts three bytes after that "$", inside the line's own line end.
  EXPECT_EQ(Lines(3), (std::vector<std::string>{"\nD"}));
}

TEST(InfoTexts, SeventeenLinesAndLongLines) {
  std::string block;
  for (int i = 1; i <= 17; ++i) block += "Zeile " + std::to_string(i) + "\r\n";
  block += std::string(300, 'x') + "\r\n$\r\n";
  UseBlock(block);
  const auto lines = Lines(0);
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[16], "Zeile 17");
  EXPECT_EQ(lines[17].size(), 255u);
}

TEST(InfoTexts, ADamagedBlockIsNeverReadPastItsEnd) {
  UseBlock("nur ein Abschnitt\r\n$\r\n");  // the rest is blanks without any "$"
  EXPECT_EQ(Lines(0), std::vector<std::string>{"nur ein Abschnitt"});
  EXPECT_GT(info::SectionStart(5), data::kInfoTextSize);
  EXPECT_TRUE(Lines(5).empty());
  EXPECT_TRUE(Lines(27).empty());
  // A section without its closing line ends at the end of the block.
  const auto unclosed = Lines(1);
  ASSERT_EQ(unclosed.size(), 1u);
  EXPECT_EQ(unclosed[0].size(), 255u);
  // A "$" in the very last byte.
  std::string last(data::kInfoTextSize, 'y');
  last.back() = '$';
  UseBlock(last);
  EXPECT_EQ(info::SectionStart(1), data::kInfoTextSize + 3);
  EXPECT_TRUE(Lines(1).empty());
}

}  // namespace

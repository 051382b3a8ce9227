// The viewer's report store: loading with its limits, and walking it line by line.
#include "viewer/text_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using testsupport::WriteFile;
using viewer::kStoreLimit;
using viewer::TextStoreRecord;

std::string Crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

class TextStoreTest : public testsupport::InTempDir {
 protected:
  // Writes the bytes to a file and loads it the way the viewer does.
  std::uint16_t Load(const std::string& bytes) {
    WriteFile("R.MEN", bytes);
    platform::TextReader reader;
    EXPECT_EQ(platform::OpenTextReader(reader, "R.MEN"), platform::kIoOk);
    progress_.clear();
    current_ = this;
    return viewer::LoadTextStore(
        *store_, reader, static_cast<std::int64_t>(bytes.size()),
        [](std::uint16_t stored, std::int64_t) { current_->progress_.push_back(stored); });
  }

  // Every line from the start, by FetchLine until EndPosition.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::uint16_t p = 0;
    platform::Text255 text;
    while (p < store_->EndPosition) {
      viewer::FetchLine(*store_, p, text);
      lines.emplace_back(text.view());
    }
    return lines;
  }

  std::unique_ptr<TextStoreRecord> store_ = std::make_unique<TextStoreRecord>();
  std::vector<std::uint16_t> progress_;
  static inline TextStoreTest* current_ = nullptr;
};

TEST_F(TextStoreTest, LinesAreStoredWithTheirZeroBytesAndTheEndMarker) {
  struct Case {
    std::string file;
    std::vector<std::string> lines;
    std::uint16_t end;
  };
  const Case cases[] = {
      {"", {}, 0},
      {"ABCDEFGHIJ\r\n", {"ABCDEFGHIJ"}, 11},
      {"\r\n\r\nX\r\n", {"", "", "X"}, 4},    // empty lines at the start
      {"A\r\n\r\nB\r\n", {"A", "", "B"}, 5},  // and in the middle
      {"A\r\nB", {"A", "B"}, 4},              // no line end after the last line
      {"\r\n", {""}, 1},
      {std::string(300, 'x') + "\r\nnext\r\n", {std::string(80, 'x'), "next"}, 86},
      {std::string(80, 'y') + "\r\n", {std::string(80, 'y')}, 81},
      {"\x84\x94\x81\xE1\r\n", {"\x84\x94\x81\xE1"}, 5},  // CP437 bytes stay as they are
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.file), c.end) << c.file;
    EXPECT_EQ(store_->EndPosition, c.end);
    EXPECT_EQ(store_->bytes[c.end], 1);
    EXPECT_EQ(store_->bytes[c.end + 1u], 0);
    EXPECT_EQ(Lines(), c.lines) << c.file;
  }
}

TEST_F(TextStoreTest, ProgressIsReportedAfterEveryLine) {
  Load(Crlf({"ABC", "", "DE"}));
  EXPECT_EQ(progress_, (std::vector<std::uint16_t>{4, 5, 8}));
}

TEST_F(TextStoreTest, LoadingStopsAtTheLimitWithTheLastLineCutThere) {
  // 50 characters, then lines of 80: the line that crosses index 60000 starts at
  // 51 + 81 * 740 = 59991, keeps 9 characters and has its 0 byte at 60000.
  std::vector<std::string> file = {std::string(50, 'a')};
  for (int i = 0; i < 800; ++i)
    file.push_back(std::string(79, 'b') + static_cast<char>('0' + i % 10));
  EXPECT_EQ(Load(Crlf(file)), kStoreLimit + 1);
  EXPECT_EQ(store_->bytes[kStoreLimit], 0);
  EXPECT_EQ(store_->bytes[kStoreLimit + 1], 1);
  EXPECT_EQ(store_->bytes[kStoreLimit + 2], 0);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 742u);
  EXPECT_EQ(lines.back(), std::string(9, 'b'));
  EXPECT_EQ(lines[740], file[740]);
}

TEST_F(TextStoreTest, AFileThatFillsTheStoreExactlyEndsAtTheLimit) {
  // 750 lines of 79 characters take 80 bytes each: 60000 bytes, and no further line.
  std::vector<std::string> file(751, std::string(79, 'c'));
  file.back() = "never stored";
  EXPECT_EQ(Load(Crlf(file)), kStoreLimit);
  EXPECT_EQ(Lines().size(), 750u);
  EXPECT_EQ(Lines().back(), std::string(79, 'c'));
}

TEST_F(TextStoreTest, FetchLineAtTheEndGivesNothingAndStays) {
  Load(Crlf({"eins", "zwei"}));
  std::uint16_t p = store_->EndPosition;
  platform::Text255 text = platform::Text255("alt");
  viewer::FetchLine(*store_, p, text);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(p, store_->EndPosition);
}

TEST_F(TextStoreTest, StepLineStopsAtBothEnds) {
  Load(Crlf({"eins", "", "drei"}));  // lines at 0, 5, 6; EndPosition 11
  struct Case {
    int direction;
    std::uint16_t from;
    bool moved;
    std::uint16_t to;
  };
  const Case cases[] =
      {
          {-1, 0, false, 0}, {1, 0, true, 5},    {1, 5, true, 6},
          {1, 6, true, 11},  {1, 11, false, 11}, {-1, 11, true, 6},
          {-1, 6, true, 5},  {-1, 5, true, 0},   {7, 5, true, 0},  // any direction but 1 is back
      };
  for (const Case& c : cases) {
    std::uint16_t p = c.from;
    EXPECT_EQ(viewer::StepLine(*store_, c.direction, p), c.moved) << c.direction << " " << c.from;
    EXPECT_EQ(p, c.to) << c.direction << " " << c.from;
  }
}

TEST_F(TextStoreTest, EmptyFirstLineIsALineOfItsOwnGoingBack) {
  Load(Crlf({"", "zwei", "drei"}));
  std::uint16_t p = 0;
  viewer::StepLine(*store_, 1, p);
  viewer::StepLine(*store_, 1, p);  // line 3
  ASSERT_TRUE(viewer::StepLine(*store_, -1, p));
  platform::Text255 text;
  std::uint16_t q = p;
  viewer::FetchLine(*store_, q, text);
  EXPECT_EQ(text, platform::Text255("zwei"));
  ASSERT_TRUE(viewer::StepLine(*store_, -1, p));
  EXPECT_EQ(p, 0);
  EXPECT_FALSE(viewer::StepLine(*store_, -1, p));
}

TEST_F(TextStoreTest, EndThenPageUpShowsTheLast23Lines) {
  std::vector<std::string> file;
  for (int i = 1; i <= 30; ++i) file.push_back("Zeile " + std::to_string(i));
  Load(Crlf(file));
  std::uint16_t top = store_->EndPosition;
  for (int i = 0; i < 23; ++i) ASSERT_TRUE(viewer::StepLine(*store_, -1, top));
  platform::Text255 text;
  for (int row = 1; row <= 23; ++row) {
    viewer::FetchLine(*store_, top, text);
    EXPECT_EQ(text.view(), file[static_cast<std::size_t>(row + 6)]) << row;
  }
  EXPECT_EQ(top, store_->EndPosition);
}

TEST_F(TextStoreTest, ALineOfTheByteOneDoesNotEndTheReport) {
  Load(Crlf({"A", "\x01", "B"}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A", "\x01", "B"}));
  std::uint16_t p = 0;
  int steps = 0;
  while (viewer::StepLine(*store_, 1, p)) ++steps;
  EXPECT_EQ(steps, 3);
}

TEST(ProgressLength, IsStoredTimes30DivSizeAtMost30) {
  struct Case {
    std::uint16_t stored;
    std::int64_t size;
    int length;
  };
  const Case cases[] = {{11, 12, 27}, {0, 0, 0},     {5, 0, 0},         {5, 100, 1},
                        {3, 100, 0},  {100, 50, 30}, {60000, 72000, 25}};
  for (const Case& c : cases)
    EXPECT_EQ(viewer::ProgressLength(c.stored, c.size), c.length) << c.stored << "/" << c.size;
}

}  // namespace

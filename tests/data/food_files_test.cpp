// Loading the food files at start-up and reading value records.
#include "data/food_files.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::WriteFile;

// Each test starts from empty food tables in its own directory. The tables are global, so they are
// reset on both sides of a test and no count, open handle or buffer carries over to the next one.
class FoodFiles : public testsupport::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    platform::console::SetCapture(&console_);
    data::Foods = data::FoodTables{};
  }
  void TearDown() override {
    // The capture points at a member of this fixture, so it has to end before the fixture is
    // destroyed.
    platform::console::SetCapture(nullptr);
    data::Foods = data::FoodTables{};
    InTempDir::TearDown();
  }
  std::string console_;
};

// Builds foods whose second slot holds their own position in the list. Decoding slot 2 after a
// read therefore tells which record was fetched: the 645th food gives 645.
std::vector<testsupport::FixtureFood> Foods(int count) {
  std::vector<testsupport::FixtureFood> foods;
  for (int n = 1; n <= count; ++n) foods.push_back({"NAME " + std::to_string(n), {100, 1.0 * n}});
  return foods;
}

TEST_F(FoodFiles, InfoTextsNeedTheWholeBlock) {
  struct Case {
    std::size_t size;
    bool loads;
  };
  // The block is 12615 bytes: one byte less fails, and a longer file loads with its tail ignored.
  for (const Case c : {Case{12615, true}, Case{12614, false}, Case{20000, true}, Case{0, false}}) {
    std::string bytes = testsupport::InfoTextBytes(c.size);
    // Offset 12615 is the first byte past the block, so the X marks where the loader has to stop.
    if (c.size > 12615) bytes[12615] = 'X';
    WriteFile("VITAINFO.DAT", bytes);
    console_.clear();
    EXPECT_EQ(data::LoadInfoTexts(), c.loads) << c.size;
    // The console stays empty exactly when the load succeeds.
    EXPECT_EQ(console_.empty(), c.loads) << c.size;
    if (c.loads) {
      EXPECT_EQ(std::string(data::Foods.InfoTextBlock.data(), 12615), bytes.substr(0, 12615));
    }
  }
  // A missing file is reported with the message that also covers a defective one.
  std::remove("VITAINFO.DAT");
  console_.clear();
  EXPECT_FALSE(data::LoadInfoTexts());
  EXPECT_EQ(console_, "Die Datei VITAINFO.DAT existiert nicht, oder ist defekt!\n");
}

TEST_F(FoodFiles, BaseNamesNeed645Records) {
  struct Case {
    int records;
    bool loads;
  };
  for (const Case c : {Case{645, true}, Case{644, false}, Case{700, true}, Case{0, false}}) {
    WriteFile("PRONAMEN.DAT", testsupport::NamesFileBytes(Foods(c.records)));
    console_.clear();
    EXPECT_EQ(data::LoadBaseNames(), c.loads) << c.records;
    // The count is 645 after a failed load too, and the 55 surplus records of the 700-record file
    // do not raise it.
    EXPECT_EQ(data::Foods.ProductCount, 645);
    if (c.loads) {
      EXPECT_EQ(data::NameText(data::Foods.NameTable[1]).view(), "NAME 1");
      EXPECT_EQ(data::NameText(data::Foods.NameTable[645]).view(), "NAME 645");
      EXPECT_EQ(console_, "");
    } else {
      EXPECT_EQ(console_, "Die Datei PRONAMEN.DAT existiert nicht, oder ist defekt!\n");
    }
  }
}

TEST_F(FoodFiles, BaseValuesOpenEvenWhenEmpty) {
  // Opening checks only that the file is there. Its length matters later, when a record is read.
  EXPECT_FALSE(data::OpenBaseValues());
  EXPECT_EQ(console_, "Die Datei PROWERTE.DAT existiert nicht, oder ist defekt!\n");
  WriteFile("PROWERTE.DAT", "");
  console_.clear();
  EXPECT_TRUE(data::OpenBaseValues());
  EXPECT_EQ(console_, "");
  // An empty values file has no record to read: the buffer is cleared, never stale.
  data::Foods.ValueBuffer.bytes.fill(0xAA);
  EXPECT_FALSE(data::ReadValueRecord(1));
  EXPECT_EQ(data::SlotWord(data::Foods.ValueBuffer, 1), 0);
}

TEST_F(FoodFiles, ValueRecordsAreFoundByProductNumber) {
  WriteFile("PROWERTE.DAT", testsupport::ValuesFileBytes(Foods(645)));
  WriteFile("ZUSWERTE.DAT", testsupport::ValuesFileBytes(Foods(2)));
  ASSERT_TRUE(data::OpenBaseValues());
  struct Case {
    data::ProductNumber n;
    bool reads;
    double kj;
  };
  // Without an additional table nothing above 645 can be read.
  for (const Case c : {Case{1, true, 1}, Case{645, true, 645}, Case{646, false, 0},
                       Case{0, false, 0}, Case{-3, false, 0}}) {
    data::Foods.ValueBuffer.bytes.fill(0x55);
    EXPECT_EQ(data::ReadValueRecord(c.n), c.reads) << c.n;
    // A refused read leaves slot 2 decoding to 0, so the expected value is 0 wherever the read
    // fails.
    EXPECT_DOUBLE_EQ(data::DecodeValue(2), c.kj) << c.n;
  }
  ASSERT_EQ(platform::OpenRecordFile(data::Foods.AdditionalValuesHandle, "ZUSWERTE.DAT", 60,
                                     platform::OpenMode::kReadWrite),
            platform::kIoOk);
  data::Foods.ProductCount = 648;  // one name more than the values file holds
  // Additional foods are numbered on from the base foods, so 646 is record 1 of ZUSWERTE.DAT and
  // 647 is record 2. 648 is within the product count but has no record, and 649 is beyond the
  // count.
  for (const Case c :
       {Case{646, true, 1}, Case{647, true, 2}, Case{648, false, 0}, Case{649, false, 0}}) {
    data::Foods.ValueBuffer.bytes.fill(0x55);
    EXPECT_EQ(data::ReadValueRecord(c.n), c.reads) << c.n;
    EXPECT_DOUBLE_EQ(data::DecodeValue(2), c.kj) << c.n;
  }
}

// An ingredient is remembered by product number and stamp, and its values are read only while the
// stamp still matches the entry under that number.
TEST_F(FoodFiles, IngredientsOfAGoneEntryAreUnreadable) {
  WriteFile("PROWERTE.DAT", testsupport::ValuesFileBytes(Foods(645)));
  WriteFile("ZUSWERTE.DAT", testsupport::ValuesFileBytes(Foods(3)));
  ASSERT_TRUE(data::OpenBaseValues());
  ASSERT_EQ(platform::OpenRecordFile(data::Foods.AdditionalValuesHandle, "ZUSWERTE.DAT", 60,
                                     platform::OpenMode::kReadWrite),
            platform::kIoOk);
  data::Foods.ProductCount = 648;
  // The stamps have to be given before one is taken for 647, since an additional entry is known by
  // its stamp.
  data::StampEntries(646, 648);
  const std::uint32_t stamp647 = data::ProductStamp(647);
  // Base foods carry stamp 0, so an ingredient with number 12 and stamp 0 is readable.
  EXPECT_EQ(data::ProductStamp(12), 0u);
  EXPECT_NE(stamp647, 0u);
  EXPECT_TRUE(data::ReadIngredientValues(12, 0));
  EXPECT_TRUE(data::ReadIngredientValues(647, stamp647));
  // 647 is the second additional record, hence 2.0.
  EXPECT_DOUBLE_EQ(data::DecodeValue(2), 2.0);
  EXPECT_FALSE(data::ReadIngredientValues(647, 0));  // never stamped: not this entry
  // The same number after a reload (or a delete and a new append) is another food.
  data::StampEntries(646, 648);
  // The values file is unchanged and record 2 is still there; the new stamp alone makes the read
  // fail.
  EXPECT_FALSE(data::ReadIngredientValues(647, stamp647));
  // The refused read also clears the buffer, so the 2.0 read earlier cannot be taken for this
  // ingredient's value.
  EXPECT_EQ(data::SlotWord(data::Foods.ValueBuffer, 2), 0);
}

// The loaders ask for upper-case names, so on a case-sensitive file system these files are found
// only by a search that ignores case.
TEST_F(FoodFiles, DataFilesAreFoundInLowerCase) {
  WriteFile("vitainfo.dat", testsupport::InfoTextBytes());
  WriteFile("Pronamen.Dat", testsupport::NamesFileBytes(Foods(645)));
  WriteFile("prowerte.dat", testsupport::ValuesFileBytes(Foods(645)));
  EXPECT_TRUE(data::LoadInfoTexts());
  EXPECT_TRUE(data::LoadBaseNames());
  EXPECT_TRUE(data::OpenBaseValues());
}

}  // namespace

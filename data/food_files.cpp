// Loading the food files at start-up and reading value records.
#include "data/food_files.h"

#include "platform/console.h"

namespace data {

using namespace platform::text_literals;

FoodTables Foods;

namespace {
void StartupFailure(const Text255& line) {
  platform::console::WriteLine(line.view());
}
}  // namespace

bool LoadInfoTexts() {
  platform::RecordFile file;
  bool ok = platform::OpenRecordFile(file, "VITAINFO.DAT", kInfoTextSize,
                                     platform::OpenMode::kRead) == platform::kIoOk;
  // One whole block must be read; a shorter file fails, a longer one is cut.
  if (ok) ok = platform::ReadRecord(file, 0, Foods.InfoTextBlock.data()) == platform::kIoOk;
  if (platform::CloseRecordFile(file) != platform::kIoOk) ok = false;
  if (!ok) StartupFailure("Die Datei VITAINFO.DAT existiert nicht, oder ist defekt!"_cp);
  return ok;
}

bool LoadBaseNames() {
  // A replacement of the pair by the table tool that was interrupted is finished or undone
  // first, so that the names and the values read are of one build.
  for (const char* name : {"PRONAMEN.DAT", "PROWERTE.DAT"})
    platform::RecoverReplacement(platform::FindExisting(name));
  platform::RecordFile file;
  bool ok = platform::OpenRecordFile(file, "PRONAMEN.DAT", sizeof(NameRecord),
                                     platform::OpenMode::kRead) == platform::kIoOk;
  // One read of the file, not one a name.
  if (ok) ok = platform::HoldInMemory(file) == platform::kIoOk;
  for (int i = 1; ok && i <= Foods.BaseProductCount; ++i)
    ok = platform::ReadRecord(file, i - 1, &Foods.NameTable[static_cast<std::size_t>(i)]) ==
         platform::kIoOk;
  Foods.ProductCount = Foods.BaseProductCount;
  if (platform::CloseRecordFile(file) != platform::kIoOk) ok = false;
  if (!ok) StartupFailure("Die Datei PRONAMEN.DAT existiert nicht, oder ist defekt!"_cp);
  return ok;
}

bool OpenBaseValues() {
  // The base values are only ever read; the size is not tested here.
  const bool ok =
      platform::OpenRecordFile(Foods.BaseValuesFile, "PROWERTE.DAT", sizeof(ValueRecord),
                               platform::OpenMode::kRead) == platform::kIoOk;
  if (!ok) StartupFailure("Die Datei PROWERTE.DAT existiert nicht, oder ist defekt!"_cp);
  return ok;
}

void CloseBaseValues() {
  platform::CloseRecordFile(Foods.BaseValuesFile);
}

bool ReadValueRecord(ProductNumber n) {
  int rc = platform::kIoReadFault;
  if (n >= 1 && n <= Foods.BaseProductCount) {
    rc = platform::ReadRecord(Foods.BaseValuesFile, n - 1, &Foods.ValueBuffer);
  } else if (n > Foods.BaseProductCount && n <= Foods.ProductCount &&
             Foods.AdditionalValuesHandle.IsOpen()) {
    rc = platform::ReadRecord(Foods.AdditionalValuesHandle, n - Foods.BaseProductCount - 1,
                              &Foods.ValueBuffer);
  }
  if (rc != platform::kIoOk) {
    Foods.ValueBuffer = ValueRecord{};
    return false;
  }
  return true;
}

std::uint32_t ProductStamp(ProductNumber n) {
  if (n <= Foods.BaseProductCount || n > Foods.ProductCount) return 0;
  return Foods.EntryStamps[static_cast<std::size_t>(n)];
}

void StampEntries(ProductNumber first, ProductNumber last) {
  for (int n = first; n <= last; ++n)
    Foods.EntryStamps[static_cast<std::size_t>(n)] = Foods.NextStamp++;
}

bool ReadIngredientValues(ProductNumber n, std::uint32_t stamp) {
  if (n > Foods.BaseProductCount && n <= kMaxProducts &&
      (stamp == 0 || Foods.EntryStamps[static_cast<std::size_t>(n)] != stamp)) {
    Foods.ValueBuffer = ValueRecord{};
    return false;
  }
  return ReadValueRecord(n);
}

}  // namespace data

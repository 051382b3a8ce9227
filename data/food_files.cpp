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
  platform::RecordFile file;
  bool ok = platform::OpenRecordFile(file, "PRONAMEN.DAT", sizeof(NameRecord),
                                     platform::OpenMode::kRead) == platform::kIoOk;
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
             Foods.AdditionalValuesFile.IsOpen()) {
    rc = platform::ReadRecord(Foods.AdditionalValuesFile, n - Foods.BaseProductCount - 1,
                              &Foods.ValueBuffer);
  }
  if (rc != platform::kIoOk) {
    Foods.ValueBuffer = ValueRecord{};
    return false;
  }
  return true;
}

}  // namespace data

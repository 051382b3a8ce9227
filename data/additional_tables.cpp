// The additional tables' file operations.
//
// Each runs while the caller holds the table's lock (LockAdditionalTable). Appending writes
// the value record first and the name after it (a values file may hold more records than
// its names file, never fewer), forces both to the disk, and cuts both back when a write
// fails. Deleting rewrites the names file beside the old one and renames it over
// (platform::ReplaceFiles), so that a failure leaves the old file whole.
#include "data/additional_tables.h"

#include <string>

#include "data/food_files.h"
#include "platform/files.h"

namespace data {

AdditionalTableState Additional;

namespace {

std::string LoadedNames(ProductNumber last) {
  std::string bytes;
  for (std::size_t n = static_cast<std::size_t>(Foods.BaseProductCount) + 1;
       n <= static_cast<std::size_t>(last); ++n)
    bytes.append(reinterpret_cast<const char*>(&Foods.NameTable[n]), sizeof(NameRecord));
  return bytes;
}

}  // namespace

platform::PairAccess LockAdditionalTable(platform::TableLock& lock, platform::LockMode mode) {
  return platform::LockTables(
      lock, PairFiles(Additional.AdditionalNamesFile, Additional.AdditionalValuesFile), mode);
}

std::optional<std::int16_t> ReadAdditionalNames() {
  platform::RecordFile file;
  bool ok =
      platform::OpenRecordFile(file, Additional.AdditionalNamesFile.view(), sizeof(NameRecord),
                               platform::OpenMode::kRead) == platform::kIoOk;
  int i = Foods.ProductCount;
  if (ok) ok = platform::HoldInMemory(file) == platform::kIoOk;  // one read, not one a name
  if (ok) {
    const std::int64_t records = platform::RecordCount(file);
    ok = records >= 0;
    std::int64_t next = 0;
    while (ok && next < records && i < kMaxProducts) {
      ++i;
      ok = platform::ReadRecord(file, next++, &Foods.NameTable[static_cast<std::size_t>(i)]) ==
           platform::kIoOk;
    }
    if (next < records) ok = false;  // more than 354 names
  }
  if (platform::CloseRecordFile(file) != platform::kIoOk) ok = false;
  if (!ok) return std::nullopt;
  return static_cast<std::int16_t>(i);
}

bool OpenAdditionalValuesFile() {
  return platform::OpenRecordFile(Foods.AdditionalValuesHandle,
                                  Additional.AdditionalValuesFile.view(), sizeof(ValueRecord),
                                  platform::OpenMode::kReadWrite) == platform::kIoOk;
}

bool AdditionalTableUnchanged() {
  const auto namesPath = platform::FindExisting(Additional.AdditionalNamesFile.view());
  const auto valuesPath = platform::FindExisting(Additional.AdditionalValuesFile.view());
  if (platform::ReplacementPending(namesPath) || platform::ReplacementPending(valuesPath))
    return false;
  if (platform::IdentityOf(valuesPath) != platform::IdentityOf(Foods.AdditionalValuesHandle))
    return false;
  std::string onDisk;
  if (platform::ReadWholeFile(Additional.AdditionalNamesFile.view(), onDisk) != platform::kIoOk)
    return true;
  return onDisk == LoadedNames(Foods.ProductCount);
}

AppendOutcome AppendRecords(const NameRecord& name, const ValueRecord& values) {
  const std::int64_t index = Foods.ProductCount - Foods.BaseProductCount;
  const std::int64_t valuesBefore = platform::FileBytes(Foods.AdditionalValuesHandle);
  if (platform::WriteRecord(Foods.AdditionalValuesHandle, index, &values) != platform::kIoOk ||
      platform::FlushRecordFile(Foods.AdditionalValuesHandle) != platform::kIoOk) {
    platform::CutBack(Foods.AdditionalValuesHandle, valuesBefore);
    return AppendOutcome::kValuesNotStored;
  }
  platform::RecordFile names;
  bool ok =
      platform::OpenRecordFile(names, Additional.AdditionalNamesFile.view(), sizeof(NameRecord),
                               platform::OpenMode::kReadWrite) == platform::kIoOk;
  const std::int64_t namesBefore = platform::FileBytes(names);
  ok = ok && platform::WriteRecord(names, index, &name) == platform::kIoOk;
  ok = ok && platform::FlushRecordFile(names) == platform::kIoOk;
  if (!ok && names.IsOpen()) platform::CutBack(names, namesBefore);
  // Once forced to the disk the name is stored: a failing close changes nothing of that.
  platform::CloseRecordFile(names);
  if (!ok) {
    platform::CutBack(Foods.AdditionalValuesHandle, valuesBefore);
    return AppendOutcome::kNameNotStored;
  }
  return AppendOutcome::kStored;
}

bool RewriteNames(ProductNumber last) {
  return platform::ReplaceFileAtomically(Additional.AdditionalNamesFile.view(),
                                         LoadedNames(last)) == platform::kIoOk;
}

void CloseAdditionalValues() {
  if (Additional.AdditionalLoaded) platform::CloseRecordFile(Foods.AdditionalValuesHandle);
  Additional.AdditionalLoaded = false;
}

}  // namespace data

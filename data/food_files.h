// The food files, the in-memory name table and the shared value buffer.
//
// PRONAMEN.DAT holds one 40-byte name record per base food, PROWERTE.DAT one 60-byte value
// record; record i belongs to product i + 1. VITAINFO.DAT holds the information texts.
// The names are kept in memory; values are read from disk one record at a time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/packed_value.h"
#include "platform/files.h"

namespace data {

inline constexpr std::int16_t kBaseProducts = 645;
inline constexpr std::int16_t kMaxProducts = 999;
inline constexpr std::size_t kInfoTextSize = 12615;

// The program-wide food tables. Entries of NameTable above ProductCount are not
// significant.
struct FoodTables {
  std::array<NameRecord, kMaxProducts + 1> NameTable{};  // indexed 1..999 by ProductNumber
  std::int16_t BaseProductCount = kBaseProducts;         // set before the names are read
  std::int16_t ProductCount = kBaseProducts;             // highest valid ProductNumber, 645..999
  ValueRecord ValueBuffer{};  // filled by ReadValueRecord, decoded by DecodeValue
  std::array<char, kInfoTextSize> InfoTextBlock{};
  platform::RecordFile BaseValuesFile;          // PROWERTE.DAT, open for the whole run
  platform::RecordFile AdditionalValuesHandle;  // open while an additional table is loaded
  // Which entry an additional product number stands for: a fresh stamp for every entry
  // loaded or appended, so that an ingredient remembering it notices when its entry is gone.
  std::array<std::uint32_t, kMaxProducts + 1> EntryStamps{};
  std::uint32_t NextStamp = 1;
};

extern FoodTables Foods;

// The start-up loaders. Each writes its one line on the text screen when it fails
// ("Die Datei ... existiert nicht, oder ist defekt!") and returns false; the caller then
// ends the program. The base names and values are read while the caller holds the lock of
// their folder (LockBaseTables), so that they are of one build.
bool LoadInfoTexts();
bool LoadBaseNames();
bool OpenBaseValues();
// Takes the shared lock of the base pair's folder, which settles an interrupted replacement
// of the pair first. When another program holds it for too long, or a journal is left
// alone, the lines that say so (and what to do) go on the text screen and the result is false.
bool LockBaseTables(platform::TableLock& lock);
// The files of a pair as the programs find them: the existing file of the name (in any case),
// else the name itself.
std::vector<std::filesystem::path> PairFiles(const Text255& names, const Text255& values);
// What the user reads when a journal of a pair was left alone (platform::LockTables): which
// file it is, why, and what to do, in lines of at most 72 characters (the main window).
std::vector<Text255> JournalRefusalLines(const platform::PairAccess& access);
void CloseBaseValues();

// Fills ValueBuffer with the record of product n and returns true. Returns false, with
// ValueBuffer cleared, when the record cannot be read: n outside 1..ProductCount, an
// additional product while no additional values file is open, a values file shorter than
// its names, or a disk error. A caller never sees another product's values as n's.
bool ReadValueRecord(ProductNumber n);

// The stamp an ingredient remembers for product n: 0 for a base food.
std::uint32_t ProductStamp(ProductNumber n);
// Gives entries first..last of the additional table fresh stamps (after a load or append).
void StampEntries(ProductNumber first, ProductNumber last);
// ReadValueRecord for an ingredient: also false when n is an additional product whose entry
// is no longer the one stamped (the table was removed or replaced, or the entry deleted).
bool ReadIngredientValues(ProductNumber n, std::uint32_t stamp);

}  // namespace data

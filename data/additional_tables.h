// The user's additional tables on disk: four pairs of names and values files, at most one
// loaded, whose entries take the product numbers 646 upwards. The file operations the
// "Programm" menu's table commands are built from; none of them talks to the user.
#pragma once

#include <cstdint>
#include <optional>

#include "data/packed_value.h"
#include "platform/files.h"
#include "platform/text.h"

namespace data {

using platform::Text255;

// Program-wide state of the additional table. The open values file itself is
// Foods.AdditionalValuesHandle.
struct AdditionalTableState {
  bool AdditionalLoaded = false;  // a table is loaded and its values file is open
  Text255 AdditionalNamesFile;    // names of the loaded (or last tried) table
  Text255 AdditionalValuesFile;
  bool LoadOk = false;  // outcome of the two load steps
};

extern AdditionalTableState Additional;

// At most 999 - 645 entries fit into the name table.
inline constexpr int kAdditionalSlots = 354;

// Takes the lock of the folder of the pair AdditionalNamesFile / AdditionalValuesFile
// (platform::LockTables): shared to load it, exclusive from the check before an append or a
// delete to its last write. Taking it settles an interrupted replacement of the pair.
platform::PairAccess LockAdditionalTable(platform::TableLock& lock, platform::LockMode mode);

// Reads AdditionalNamesFile into NameTable entries ProductCount + 1 upwards; the caller holds
// the table's lock. The highest product number read, or nothing when the file is missing,
// damaged, or holds more names than there are places (NameTable's entries above
// ProductCount are then not significant).
std::optional<std::int16_t> ReadAdditionalNames();
// Opens AdditionalValuesFile for reading and writing as Foods.AdditionalValuesHandle.
bool OpenAdditionalValuesFile();

// The loaded table is still the one on disk: no replacement is under way, the values file
// under its name is the one held open, and the names file holds the loaded names. A names
// file that cannot be read at all is left to the write itself to report. Asked with the
// table's exclusive lock held, the answer holds until the write is done.
bool AdditionalTableUnchanged();

enum class AppendOutcome { kStored, kValuesNotStored, kNameNotStored };
// Writes the entry after the loaded ones: the value record first, then the name, each
// forced to disk; a failure cuts both files back to their old length. Memory is not touched.
AppendOutcome AppendRecords(const NameRecord& name, const ValueRecord& values);
// Replaces the names file by NameTable entries 646..last (a link: at its target).
bool RewriteNames(ProductNumber last);

// Shut-down and removal: closes the values file when a table is loaded.
void CloseAdditionalValues();

}  // namespace data

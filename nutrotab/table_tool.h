// The table tool's shared terms: the Outcome every operation reports through and the limits
// of the files it reads and writes. The operations are in nutrotab/shipped_files.h (the BLS
// extract and the build of the shipped files) and nutrotab/table_pairs.h (the commands on table
// pairs); nutrotab/csv.h holds the text formats they read and write.
//
// Every operation reports through an Outcome: its lines for the user and whether it
// succeeded. An operation that refuses writes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nutrotab {

namespace fs = std::filesystem;

struct Outcome {
  bool ok = true;
  std::vector<std::string> lines;  // UTF-8, one message each
  // Said whatever the outcome, and not a problem of the command: an interrupted
  // replacement of the files that reading them first finished or undid.
  std::vector<std::string> notes;
};

// The entries of an additional table: 999 name slots less the 645 base foods.
inline constexpr std::size_t kAdditionalCapacity = 354;

// The largest file the tool reads: eight times the BLS extract it ships, far above any table
// pair (999 names) or import CSV (354 rows), and small enough to hold in memory.
inline constexpr std::uintmax_t kLargestInputFile = 16u * 1024u * 1024u;

}  // namespace nutrotab

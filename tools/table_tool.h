// The table tool's work: building the shipped food and information files from their
// committed sources, and exporting, importing, creating, checking and extending table pairs.
//
// Every operation reports through an Outcome: its lines for the user and whether it
// succeeded. An operation that refuses writes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue.h"
#include "data/packed_value.h"

namespace tools {

namespace fs = std::filesystem;

struct Outcome {
  bool ok = true;
  std::vector<std::string> lines;  // UTF-8, one message each
  // Said whatever the outcome, and not a problem of the command: an interrupted
  // replacement of the files that reading them first finished or undid.
  std::vector<std::string> notes;
};

// One food of the BLS extract: its values already in the catalogue's units, per 100 g.
struct BlsFood {
  std::string code;                                               // e.g. "C133000"
  std::string name;                                               // BLS German name, UTF-8
  std::array<std::optional<double>, data::kSlotCount + 1> slots;  // 1..30; empty = not given
  double alcohol = 0.0;                                           // g per 100 g, 0 when not given
  std::optional<double> cholesterol;  // mg per 100 g: the mark of an animal ingredient
};

struct Extract {
  std::vector<BlsFood> foods;
};

// Reads the BLS extract (comma-separated, quoted as RFC 4180, header row). Slot 1 is 100 g;
// slot 2 is kcal x 4.184; vitamin B6 is turned from ug into mg.
bool LoadExtract(const fs::path& csv, Extract& extract, std::string& error);
const BlsFood* FindBlsFood(const Extract& extract, std::string_view code);
// Foods whose BLS name contains `text`, compared case-insensitively (umlauts included).
std::vector<const BlsFood*> SearchBls(const Extract& extract, std::string_view text);

// The upper bound of a believable amount per 100 g for each slot; the extract copies a few
// source values far beyond them (manganese 600 000 ug in one berry).
double PlausibleLimit(data::ValueSlot slot);

// The value record of a BLS food: missing values stay absent (present flag clear), and so do
// the slots listed in `leftOut`, every value above its plausible limit and every value a
// plausibility rule (tools/plausibility.h) doubts; the slots left out for implausibility are
// added to `implausible`.
data::ValueRecord BlsValueRecord(const BlsFood& food, const std::vector<int>& leftOut,
                                 std::vector<int>* implausible);

// The slot numbers of the BLS column names used in the "Ohne" column of the selection.
std::optional<int> SlotOfColumn(std::string_view column);

// Builds PRONAMEN.DAT and PROWERTE.DAT from `selection` (BLS-Code;Name;Ohne) and the
// extract, and VITAINFO.DAT from the UTF-8 text source, into `outDir`.
Outcome BuildBaseFiles(const fs::path& selection, const fs::path& extractCsv,
                       const fs::path& outDir);
Outcome BuildInfoTexts(const fs::path& source, const fs::path& outFile);
// The VITAINFO.DAT bytes of a UTF-8 source, or the refusals (with line numbers).
Outcome InfoTextBytes(std::string_view source, std::string& bytes);

// The CSV form of a table pair, and back.
std::string TableCsv(const std::vector<data::NameRecord>& names,
                     const std::vector<data::ValueRecord>& values);
Outcome ExportTable(const fs::path& namesFile, const fs::path& valuesFile, std::string& csv);
Outcome ImportTable(std::string_view csv, const fs::path& namesFile, const fs::path& valuesFile);
Outcome CreateTable(const fs::path& namesFile, const fs::path& valuesFile);
Outcome CheckTable(const fs::path& namesFile, const fs::path& valuesFile);
// Appends the BLS foods named by code or by a name search that finds exactly one food.
Outcome AddBlsFoods(const Extract& extract, const std::vector<std::string>& queries,
                    const fs::path& namesFile, const fs::path& valuesFile);

// The entries of an additional table: 999 name slots less the 645 base foods.
inline constexpr std::size_t kAdditionalCapacity = 354;
// The largest amount the program accepts for a new product.
inline constexpr double kLargestEntryValue = 30000.0;

// A name as the program stores a new product's name: CP437, folded, at most 39 characters.
std::optional<data::NameRecord> StoredName(std::string_view utf8Name);

// UTF-8 text for a terminal: every control byte (below 32, and 127) written as "\x1B".
std::string EscapeControls(std::string_view utf8);

// The largest file the tool reads: eight times the BLS extract it ships, far above any table
// pair (999 names) or import CSV (354 rows), and small enough to hold in memory.
inline constexpr std::uintmax_t kLargestInputFile = 16u * 1024u * 1024u;

// Whole-file helpers on ordinary paths.
// Reads a regular file of at most kLargestInputFile bytes. A directory, a device, a FIFO or a
// socket is refused without waiting on it; `problem`, when given, then says why in German
// ("ist ein Verzeichnis").
bool ReadBytes(const fs::path& path, std::string& bytes, std::string* problem = nullptr);
// Writes every file to a temporary beside it first and renames them only when all were
// written, so that a failure leaves the old files whole.
bool WriteFilesAtomically(const std::vector<std::pair<fs::path, std::string>>& files,
                          std::string& error);
bool ReadTablePair(const fs::path& namesFile, const fs::path& valuesFile,
                   std::vector<data::NameRecord>& names, std::vector<data::ValueRecord>& values,
                   Outcome& outcome);

}  // namespace tools

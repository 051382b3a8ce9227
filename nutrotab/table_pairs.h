// The table tool's commands on table pairs: exporting, importing, creating, checking and
// extending a pair, the names as the program stores them, and the whole-file reading and
// writing that the build of the shipped files shares.
//
// An operation that refuses writes nothing.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/packed_value.h"
#include "nutrotab/csv.h"
#include "nutrotab/shipped_files.h"
#include "nutrotab/table_tool.h"
#include "platform/files.h"

namespace nutrotab {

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

// The longest name a names file holds.
inline constexpr std::size_t kStoredNameLength = 39;
// A name as the tables store it: CP437, upper case, at most 39 characters; an alternate stays
// " :" (the program shows "oder auch ") and a stored "oder auch " stays too, so a stored
// name comes back as it is.
std::optional<data::NameRecord> StoredName(std::string_view utf8Name);
// True when the name, shown as the program shows it (a colon as "oder auch "), fits an
// ingredient line of a report: "  200 g  " and the name in 74 characters.
bool FitsReportLine(std::string_view cp437);
// True when import takes a CSV of `entries` rows: an additional table (at most 354) or the
// base table (645).
bool ImportableSize(std::size_t entries);

// True when the text holds a character a search text can never match after folding. The
// lower-case "oder auch " is what folding makes of a colon, so a search text can hold it.
bool HasLowerCase(std::string_view cp437);

// Every line the tool writes to the terminal goes through here, escaped as EscapeControls does
// (nutrotab/csv.h): names from files or the command line may hold control bytes.
void PrintLine(std::ostream& out, std::string_view utf8);
// A call that cannot be used: its reason on stderr as every program words it; returns the
// exit code for it.
int WrongCall(std::string_view why);

// Whole-file helpers on ordinary paths.
// Reads a regular file of at most kLargestInputFile bytes. A directory, a device, a FIFO or a
// socket is refused without waiting on it; `problem`, when given, then says why in German
// ("ist ein Verzeichnis").
bool ReadBytes(const fs::path& path, std::string& bytes, std::string* problem = nullptr);
// Writes every file to a temporary beside it first and renames them only when all were
// written, so that a failure leaves the old files whole. The replacement itself is
// platform::ReplaceFiles; this wrapper words its refusals.
bool WriteFilesAtomically(const std::vector<std::pair<fs::path, std::string>>& files,
                          std::string& error);
// The German refusal of a replacement that platform::ReplaceFiles failed with `rc`: `shown`
// names the file as the user gave it, `first` is the first file replaced. Tables follow a
// link; a report's output refuses it and says so.
std::string WriteRefusal(const std::string& shown, const fs::path& first, int rc,
                         platform::LinkPolicy links);
// Takes the lock of the folder the files lie in (platform::LockTables) and words what that
// found: an interrupted replacement finished or undone is a note; a lock another program
// holds for too long, or a journal that is left alone, refuses (false; the lines say which
// file, why and what to do).
bool LockPair(platform::TableLock& lock, const std::vector<fs::path>& files,
              platform::LockMode mode, Outcome& outcome);
// Reads a pair under its shared lock (inside the exclusive one when the caller holds it).
bool ReadTablePair(const fs::path& namesFile, const fs::path& valuesFile,
                   std::vector<data::NameRecord>& names, std::vector<data::ValueRecord>& values,
                   Outcome& outcome);

// The file bytes of a names or values table, record after record.
std::string NamesBytes(const std::vector<data::NameRecord>& names);
std::string ValuesBytes(const std::vector<data::ValueRecord>& values);

// A failed outcome of the one line.
Outcome Refused(std::string line);
// A failed outcome: its problems, then the note that no file was touched.
Outcome NothingWritten(Outcome o);
// Writes the files together (WriteFilesAtomically, a pair under its exclusive lock) unless
// the outcome already lists problems. When nothing was written, `o` says why and the result
// is false.
bool WriteUnlessProblems(Outcome& o, const std::vector<std::pair<fs::path, std::string>>& files);

}  // namespace nutrotab

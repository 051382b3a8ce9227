// What the commands on reports, menus and labels share: refusals on stderr, the data
// directory, inputs named as the programs name files, the output to stdout or to a file
// replaced as a report is, and the food tables loaded for the time of a command.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/data_directory.h"
#include "nutrotab/table_tool.h"
#include "platform/command_line.h"

namespace nutrotab {

// The notes, then the refusals, on stderr; returns exit code 1.
int Refuse(const std::vector<std::string>& lines, const std::vector<std::string>& notes = {});
int Refuse(const std::string& line);

// Reads an input named as the programs name files: an exact name, else one that matches it
// case-insensitively. False with a German `error` naming the file when it cannot be read.
// Profile files are read so, from the current directory only, as Nutrobix reads its own.
bool ReadInput(const std::string& name, std::string& bytes, std::string& error);

// --data-dir, which every command on foods, menus and reports takes.
inline constexpr platform::cli::Option kDataDirOption = {
    "--data-dir", 1, {}, "Bei --data-dir fehlt der Name des Ordners."};

// The data directory of a command: the one of --data-dir, else the one Nutrobix chooses
// (data::ChooseDataToRead; nothing is made or filled in). A command says its error only when
// it needs the directory.
data::DataToRead DataDirectoryOf(const platform::cli::CommandLine& o);

// Reads a report, menu or list named on the command line as ReadInput does, in the current
// directory; a relative name found nowhere there is looked for in the data directory. So a
// report saved by Nutrobix is found from any folder, and a file of the folder the user works
// in comes first.
bool ReadDataInput(const std::string& name, const data::DataToRead& data, std::string& bytes,
                   std::string& error);

// The output: stdout, or the named file replaced as a report is replaced (never through a
// link, the old file whole until the new one is on disk). Returns the exit code.
int Deliver(const std::optional<std::string>& output, const std::string& bytes);

// The additional table of --table, when given: the pair of the current directory, or, when
// that holds neither of two relative names, the pair of the data directory.
std::optional<std::pair<fs::path, fs::path>> TableOption(const platform::cli::CommandLine& o,
                                                         const data::DataToRead& data);

// Loads the food tables (LoadFoods), the base tables from the data directory, and unloads
// them whatever way a command leaves.
struct LoadedFoods {
  Outcome outcome;
  LoadedFoods(const std::optional<std::pair<fs::path, fs::path>>& table,
              const data::DataToRead& data);
  LoadedFoods(const LoadedFoods&) = delete;
  LoadedFoods& operator=(const LoadedFoods&) = delete;
  ~LoadedFoods();
};

}  // namespace nutrotab

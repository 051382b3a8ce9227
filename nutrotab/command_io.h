// What the commands on reports, menus and labels share: refusals on stderr, inputs named as
// the programs name files, the output to stdout or to a file replaced as a report is, and
// the food tables loaded for the time of a command.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "nutrotab/table_tool.h"
#include "platform/command_line.h"

namespace nutrotab {

// The notes, then the refusals, on stderr; returns exit code 1.
int Refuse(const std::vector<std::string>& lines, const std::vector<std::string>& notes = {});
int Refuse(const std::string& line);

// Reads an input named as the programs name files: an exact name, else one that matches it
// case-insensitively. False with a German `error` naming the file when it cannot be read.
bool ReadInput(const std::string& name, std::string& bytes, std::string& error);

// The output: stdout, or the named file replaced as a report is replaced (never through a
// link, the old file whole until the new one is on disk). Returns the exit code.
int Deliver(const std::optional<std::string>& output, const std::string& bytes);

// The additional table of --table, when given.
std::optional<std::pair<fs::path, fs::path>> TableOption(const platform::cli::CommandLine& o);

// Loads the food tables (LoadFoods) and unloads them whatever way a command leaves.
struct LoadedFoods {
  Outcome outcome;
  explicit LoadedFoods(const std::optional<std::pair<fs::path, fs::path>>& table);
  LoadedFoods(const LoadedFoods&) = delete;
  LoadedFoods& operator=(const LoadedFoods&) = delete;
  ~LoadedFoods();
};

}  // namespace nutrotab

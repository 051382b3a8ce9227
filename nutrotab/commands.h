// The commands of the table tool, one row each: its name, its lines in the usage text and
// the function that runs it. The usage text, the dispatch and the shell completion (which
// reads the usage text) all follow this table, so a new command is one row plus its
// function.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nutrotab {

struct Command {
  std::string_view name;
  const char* usage;  // its lines of the usage text, each "  nutrotab NAME ..." and a line end
  // Runs the command on its arguments (args[0] is the name) in the current directory: 0
  // done, 1 refused (a German message on stderr, nothing written), 2 a wrong call.
  int (*run)(const std::vector<std::string>& args);
};

std::span<const Command> Commands();

// The usage text: every command's lines in the table's order, then the input limit.
std::string UsageText();

// The exit code of a command called with the wrong number of arguments, after the usage
// text on stderr.
int Usage();

// Ends the standard output after a command: flushes and closes it. When a write to it failed
// (a full disk, a file-size limit, a reader that left, no stdout at all), says so in German
// on stderr and returns 1, whatever the command returned; else returns `rc`.
int EndStandardOutput(int rc);

// The commands on table pairs and the BLS extract (nutrotab/table_commands.cpp).
int RunBuild(const std::vector<std::string>& args);
int RunExport(const std::vector<std::string>& args);
int RunImport(const std::vector<std::string>& args);
int RunCreate(const std::vector<std::string>& args);
int RunCheck(const std::vector<std::string>& args);
int RunBlsSearch(const std::vector<std::string>& args);
int RunBlsAdd(const std::vector<std::string>& args);

// The commands on reports and menus (nutrotab/report_commands.cpp).
int RunReport(const std::vector<std::string>& args);
int RunCompute(const std::vector<std::string>& args);
int RunDay(const std::vector<std::string>& args);
int RunRank(const std::vector<std::string>& args);
int RunReferenz(const std::vector<std::string>& args);

// The commands on single foods (nutrotab/food_commands.cpp).
int RunSuche(const std::vector<std::string>& args);
int RunZeige(const std::vector<std::string>& args);

// The nutrition label of a recipe and the sources of a menu's figures
// (nutrotab/label_commands.cpp).
int RunLabel(const std::vector<std::string>& args);
int RunProvenance(const std::vector<std::string>& args);

}  // namespace nutrotab

// Refusals, inputs, outputs and loaded tables of the commands on reports, menus and labels.
#include "nutrotab/command_io.h"

#include <iostream>

#include "nutrotab/menus.h"
#include "nutrotab/table_pairs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace nutrotab {

int Refuse(const std::vector<std::string>& lines, const std::vector<std::string>& notes) {
  for (const auto& l : notes) PrintLine(std::cerr, l);
  for (const auto& l : lines) PrintLine(std::cerr, l);
  return 1;
}

int Refuse(const std::string& line) {
  return Refuse(std::vector<std::string>{line});
}

bool ReadInput(const std::string& name, std::string& bytes, std::string& error) {
  fs::path path = platform::FindExisting(platform::Utf8ToCp437(name));
  if (path.empty()) path = name;  // not in CP437 or not there: the reader says which
  std::string problem;
  if (!ReadBytes(path, bytes, &problem)) {
    error = "Datei " + name + " kann nicht gelesen werden: " + problem;
    return false;
  }
  return true;
}

int Deliver(const std::optional<std::string>& output, const std::string& bytes) {
  if (!output) {
    std::cout << bytes;  // checked with every command's output when the tool ends
    return 0;
  }
  // A plain name replaces a file of that name in another case, as the programs do.
  fs::path target = platform::PathForCreate(platform::Utf8ToCp437(*output));
  if (target.empty()) target = *output;
  const int rc = platform::ReplaceFiles({{target, bytes}}, platform::LinkPolicy::kRefuse);
  if (rc == platform::kIoOk) return 0;
  return Refuse(WriteRefusal(*output, target, rc, platform::LinkPolicy::kRefuse));
}

std::optional<std::pair<fs::path, fs::path>> TableOption(const platform::cli::CommandLine& o) {
  const auto pair = o.Pair("--table");
  if (!pair) return std::nullopt;
  return std::pair<fs::path, fs::path>{pair->first, pair->second};
}

LoadedFoods::LoadedFoods(const std::optional<std::pair<fs::path, fs::path>>& table)
    : outcome(LoadFoods(table)) {}

LoadedFoods::~LoadedFoods() {
  UnloadFoods();
}

}  // namespace nutrotab

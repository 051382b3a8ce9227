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

namespace {

// `dir` when it is another directory than the current one, else empty: what lies there is
// found by its plain name.
fs::path OtherThanCurrent(const fs::path& dir) {
  std::error_code ec;
  if (dir.empty() || fs::equivalent(dir, ".", ec)) return {};
  return dir;
}

// The file `name` (UTF-8, relative) of `dir`: its exact name, else as the programs find it.
fs::path FoundIn(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  if (fs::exists(dir / name, ec)) return dir / name;
  return platform::FindExistingIn(dir, platform::Utf8ToCp437(name));
}

}  // namespace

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

data::DataToRead DataDirectoryOf(const platform::cli::CommandLine& o) {
  return data::ChooseDataToRead(data::PlacesFromEnvironment(o.Value("--data-dir").value_or("")));
}

bool ReadDataInput(const std::string& name, const data::DataToRead& data, std::string& bytes,
                   std::string& error) {
  const fs::path other = OtherThanCurrent(data.directory);
  if (other.empty() || fs::path(name).is_absolute() || !FoundIn(fs::path(), name).empty())
    return ReadInput(name, bytes, error);
  const fs::path path = FoundIn(other, name);
  if (path.empty()) {
    ReadInput(name, bytes, error);  // says why, as for a file of the current directory
    error += " (weder hier noch im Datenordner " + other.string() + ")";
    return false;
  }
  std::string problem;
  if (!ReadBytes(path, bytes, &problem)) {
    error = "Datei " + path.string() + " kann nicht gelesen werden: " + problem;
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

std::optional<std::pair<fs::path, fs::path>> TableOption(const platform::cli::CommandLine& o,
                                                         const data::DataToRead& data) {
  const auto pair = o.Pair("--table");
  if (!pair) return std::nullopt;
  const fs::path other = OtherThanCurrent(data.directory);
  const auto there = [](const fs::path& dir, const std::string& name) {
    return !FoundIn(dir, name).empty();
  };
  const bool relative = fs::path(pair->first).is_relative() && fs::path(pair->second).is_relative();
  // The two files are one pair: both are taken from the one folder.
  if (!other.empty() && relative && !there({}, pair->first) && !there({}, pair->second) &&
      (there(other, pair->first) || there(other, pair->second)))
    return std::pair<fs::path, fs::path>{other / pair->first, other / pair->second};
  return std::pair<fs::path, fs::path>{pair->first, pair->second};
}

LoadedFoods::LoadedFoods(const std::optional<std::pair<fs::path, fs::path>>& table,
                         const data::DataToRead& data)
    : outcome(data.error.empty() ? LoadFoods(table, OtherThanCurrent(data.baseTables))
                                 : Refused(data.error)) {}

LoadedFoods::~LoadedFoods() {
  UnloadFoods();
}

}  // namespace nutrotab

// The data directory: where Nutrobix reads and writes its files, and where nutrotab finds
// the foods and reports. Nutrobix works in the current directory; before it starts, this
// chooses that directory and fills in the shipped data files a new directory lacks, so that
// a program started from a desktop launcher (in $HOME) finds its data. Both programs choose
// with the same function, so that they find the same files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace data {

// Where the choice looks; main fills it from the command line and the environment, tests
// with their own directories.
struct DataDirectoryPlaces {
  std::string option;               // --data-dir; empty when not given
  std::string variable;             // $NUTROBIX_DATA_DIR; empty when unset
  std::string xdgDataHome;          // $XDG_DATA_HOME; empty when unset
  std::optional<std::string> home;  // $HOME; none when unset
  std::filesystem::path current;    // the directory the program was started in
  std::filesystem::path shipped;    // the installed data files (platform::ShippedDataDirectory)
};

// The places of the running program, from its environment.
DataDirectoryPlaces PlacesFromEnvironment(const std::string& option);

// True when `dir` holds any of the three files the program cannot start without (names
// matched as the program matches them, case-insensitively). Such a directory is the data
// directory: a file missing there is said, not looked for elsewhere.
bool HoldsADataFile(const std::filesystem::path& dir);

// Where a chosen directory comes from.
enum class DirectorySource {
  kOption,    // --data-dir
  kVariable,  // $NUTROBIX_DATA_DIR
  kCurrent,   // the start directory, which holds a data file
  kDefault,   // $XDG_DATA_HOME/nutrobix: the program chose it itself
};

struct ChosenDirectory {
  std::filesystem::path path;
  DirectorySource source = DirectorySource::kDefault;
  bool seed = false;  // a directory of the user's, to be created and filled in
  std::string error;  // German: why none can be chosen or entered (path empty when none is chosen)
};

// The option, else the variable, else the current directory when it holds a data file, else
// $XDG_DATA_HOME/nutrobix (an unset or relative $XDG_DATA_HOME means ~/.local/share).
// Without an absolute $XDG_DATA_HOME and an absolute $HOME (unset, empty or relative)
// nothing is chosen: the error names what is missing.
ChosenDirectory ChooseDataDirectory(const DataDirectoryPlaces& places);

// Creates `dir` when missing and copies in every shipped *.DAT file and QUELLEN.md it lacks.
// An existing file (under any case of its name) is never touched. The two files of a table
// pair (PRONAMEN.DAT and PROWERTE.DAT, ZUSNAMEN.DAT and ZUSWERTE.DAT) come only together:
// beside the user's own half of a pair the other half stays missing, so that the program
// says so instead of reading the shipped values under the user's names; beside a shipped
// half (left by another program seeding the folder at this moment) it is filled in. A copy
// appears under its name only once it is complete, so programs that seed one folder at once
// each find every file whole when this returns true. False with a German message when the
// directory or a file cannot be made.
bool SeedDataDirectory(const std::filesystem::path& dir, const std::filesystem::path& shipped,
                       std::string& error);

// Chooses, seeds and enters the directory; `error` is set when that fails.
ChosenDirectory EnterDataDirectory(const DataDirectoryPlaces& places);

// Where a program that only reads the data files (nutrotab) finds them: the directory
// ChooseDataDirectory chooses, as it stands, never created nor filled in.
struct DataToRead {
  std::filesystem::path directory;   // the data directory (the default one may not exist yet)
  std::filesystem::path baseTables;  // where PRONAMEN.DAT and PROWERTE.DAT are read
  std::string error;                 // German: why there is none (both empty)
};

// The base tables are read where Nutrobix reads them: in the data directory, or, where
// Nutrobix would fill the pair in first (a directory of the user's lacking both files: one
// that no program has made yet, or made without them), from the shipped files it would copy.
// A directory named by the option or the variable that is not there is refused, so that a
// mistyped name never reads other data.
DataToRead ChooseDataToRead(const DataDirectoryPlaces& places);

}  // namespace data

// The directory Nutrobix works in. The program reads and writes its files in the current
// directory; before it starts, this chooses that directory and fills in the shipped data
// files a new directory lacks, so that a program started from a desktop launcher (in $HOME)
// finds its data.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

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

// True when `dir` holds the three files the program cannot start without (names matched as
// the program matches them, case-insensitively).
bool HoldsDataFiles(const std::filesystem::path& dir);

struct ChosenDirectory {
  std::filesystem::path path;
  bool seed = false;  // a directory of the user's, to be created and filled in
  std::string error;  // German: why none can be chosen (path empty)
};

// The option, else the variable, else the current directory when it holds the data files,
// else $XDG_DATA_HOME/nutrobix (an unset or relative $XDG_DATA_HOME means ~/.local/share).
// Without an absolute $XDG_DATA_HOME and an absolute $HOME (unset, empty or relative)
// nothing is chosen: the error names what is missing.
ChosenDirectory ChooseDataDirectory(const DataDirectoryPlaces& places);

// Creates `dir` when missing and copies in every shipped *.DAT file and QUELLEN.md it lacks.
// An existing file (under any case of its name) is never touched; a copy appears under its
// name only once it is complete, so programs that seed one folder at once each find every
// file whole when this returns true. False with a German message when the directory or a
// file cannot be made.
bool SeedDataDirectory(const std::filesystem::path& dir, const std::filesystem::path& shipped,
                       std::string& error);

// Chooses, seeds and enters the directory. False with a German message when it fails.
bool EnterDataDirectory(const DataDirectoryPlaces& places, std::string& error);

}  // namespace app

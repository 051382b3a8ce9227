// Nutrobix's command line: the few options of the installed program (its data directory,
// the kind of scaling, the reference profile, help and version). Everything else stays
// without settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/reference_profiles.h"

namespace app {

struct CommandLine {
  bool help = false;     // --help: the German help text, exit code 0
  bool version = false;  // --version
  bool pixels = false;   // --pixels: plain nearest-neighbour pixels instead of sharp scaling
  std::string dataDir;   // --data-dir DIR; empty when not given
  // --referenz NAME with its options: the profile the totals are compared with; none for
  // the program's own daily amounts.
  std::optional<data::ReferenceProfile> reference;
  std::string error;  // a German message for a command line that cannot be used
  // German lines on a profile file that cannot be read or used (a failed start, exit 1).
  std::vector<std::string> refused;
};

// Reads the arguments after the program name; a profile file named by --referenz is read
// from the current directory. An unknown option, a missing directory name or any other
// argument sets Error.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help and --version, each ending with a line end.
std::string HelpText();
std::string VersionText();

// The window's title: the program's name, and the profile's when it is not the program's
// own, so that nobody takes its amounts for the default ones.
std::string WindowTitle(const data::ReferenceProfile& profile);

// The exit code for a command line that cannot be used (a failed start is app::Run's 1).
constexpr int kExitUsage = 2;

}  // namespace app

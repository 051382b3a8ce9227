// Nutrobix's command line: the few options of the installed program (its data directory,
// the kind of scaling, help and version). Everything else stays without settings.
#pragma once

#include <string>
#include <vector>

namespace app {

struct CommandLine {
  bool help = false;     // --help: the German help text, exit code 0
  bool version = false;  // --version
  bool pixels = false;   // --pixels: plain nearest-neighbour pixels instead of sharp scaling
  std::string dataDir;   // --data-dir DIR; empty when not given
  std::string error;     // a German message for a command line that cannot be used
};

// Reads the arguments after the program name. An unknown option, a missing directory
// name or any other argument sets Error.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help and --version, each ending with a line end.
std::string HelpText();
std::string VersionText();

// The exit code for a command line that cannot be used (a failed start is app::Run's 1).
constexpr int kExitUsage = 2;

}  // namespace app

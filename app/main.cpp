// Entry point of Nutrobix: the command line, the data directory, then the program, which
// reads no settings of its own.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/data_directory.h"
#include "app/startup.h"
#include "data/reference_profiles.h"
#include "platform/console.h"
#include "platform/sdl/sdl.h"

namespace {

// Started from a desktop launcher, nothing the program writes reaches a person.
bool HasTerminal() {
  return isatty(STDIN_FILENO) || isatty(STDOUT_FILENO) || isatty(STDERR_FILENO);
}

}  // namespace

int main(int argc, char** argv) {
  const app::CommandLine line = app::ParseCommandLine({argv + 1, argv + argc});
  if (!line.error.empty()) {
    std::fprintf(stderr, "%s\n", line.error.c_str());
    return app::kExitUsage;
  }
  if (line.help || line.version) {
    std::fputs((line.help ? app::HelpText() : app::VersionText()).c_str(), stdout);
    return 0;
  }
  if (!line.refused.empty()) {
    std::string lines;
    for (const std::string& l : line.refused) lines += l + "\n";
    std::fprintf(stderr, "%s", lines.c_str());
    if (!HasTerminal()) platform::sdl::ShowStartFailure(lines);
    return app::kExitStartFailed;
  }
  // The profile file was read from the directory the program was started in.
  if (line.reference) data::ChooseReference(*line.reference);
  std::string error;
  if (!app::EnterDataDirectory(app::PlacesFromEnvironment(line.dataDir), error)) {
    std::fprintf(stderr, "nutrobix: %s\n", error.c_str());
    if (!HasTerminal()) platform::sdl::ShowStartFailure(error + "\n");
    return app::kExitStartFailed;
  }
  platform::sdl::Install(
      {.pixels = line.pixels, .title = app::WindowTitle(data::ActiveReference())});
  const int code = app::Run();
  if (code != 0 && !HasTerminal()) platform::sdl::ShowStartFailure(platform::console::Transcript());
  return code;
}

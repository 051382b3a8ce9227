// Leaving Nutrobix for a while: the user's shell or the report viewer, and coming back.
#pragma once

#include <string>
#include <vector>

#include "platform/text.h"

namespace shell {

using platform::Text255;

// The command line given to the started program: empty for the shell; for the viewer the
// first 8 characters of the typed name and ".PRO" or ".MEN".
struct ExternalState {
  Text255 ViewerArgument;
};

extern ExternalState External;

// Leaves graphics, runs the program named by `programPath` ("\COMMAND.COM": the user's
// shell; "BLATTLUX.EXE": the viewer) with ViewerArgument split into its arguments, waits for
// it, and starts graphics again; the notice is written on the terminal first. Returns the
// program's result (platform::kExecOk when it ran): the caller brings the main screen back
// and, for a failed start, shows ShowStartError. Without graphics it throws InputEnded.
int RunExternal(const Text255& programPath, const Text255& notice);

// The "Fehler-Box" for 5 000 ms, explaining a failed start.
void ShowStartError(int result);

// Asks for the report to show; true when ViewerArgument was set and the viewer is to be
// started, false when the user gave up ("Blattlux wurde nicht aufgerufen.").
bool AskViewerFile();

// The command tail split at blanks as DOS splits it, each part converted to UTF-8.
std::vector<std::string> SplitCommandTail(const Text255& tail);

// How a program of RunExternal is started: `path` with `args`, or, when `result` is not
// kExecOk, not at all (the error box explains `result`). Without a terminal the program is
// wrapped into "x-terminal-emulator -e"; without one of those it cannot be started.
struct ChildCommand {
  int result = 0;
  std::string path;
  std::vector<std::string> args;
  std::vector<std::string> environment;  // "NAME=value" settings for the child
};
ChildCommand ChildCommandFor(const Text255& programPath, const Text255& tail, bool haveTerminal);

// "blattlux" in the current directory, else beside the running nutrobix; empty when neither
// exists.
std::string FindViewerProgram();

// The user's shell: $SHELL, else /bin/sh.
std::string UserShell();

}  // namespace shell

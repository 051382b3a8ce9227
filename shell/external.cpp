// Leaving graphics for the user's shell or the report viewer, and coming back to the main
// screen.
//
// The child runs in the terminal Nutrobix was started from, so it owns screen and keyboard
// as the DOS program did. Started from a desktop launcher Nutrobix has no terminal; the
// child then runs in a terminal window of its own, which Nutrobix waits for.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/console.h"
#include "platform/device.h"
#include "platform/exec.h"
#include "platform/graphics.h"
#include "platform/sound.h"
#include "shell/external.h"
#include "ui/dialogue.h"
#include "ui/graphics_start.h"
#include "ui/menus.h"
#include "ui/windows.h"

namespace shell {

using namespace platform::text_literals;

ExternalState External;

namespace {

// An executable file of this name in one of the directories of PATH, or empty.
std::string FindInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  std::string_view dirs(path);
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string dir(dirs.substr(0, colon));
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    if (dir.empty()) continue;  // an empty entry would mean the current directory
    const std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate))
      return candidate;
  }
  return {};
}

}  // namespace

void ShowStartError(int result) {
  ui::WindowHandle box = -1;
  ui::OpenWindow(15, 8, 65, 10, 12, 4, box, "Fehler-Box"_cp);
  if (ui::Windows.WindowError != 0) return;
  ui::WriteWindowText(box, 1, 0, 14, "Beim Starten von DOS ist ein Fehler aufgetreten:"_cp);
  ui::WriteWindowText(box, 1, 1, 14,
                      result == platform::kExecNotFound
                          ? "COMMAND.COM ist nicht im Hauptverzeichnis."_cp
                          : "Kein Speicher oder allgemeiner Fehler."_cp);
  ui::WriteWindowText(box, 1, 2, 14, "Diese Box schließt sich automatisch."_cp);
  platform::sound::Delay(5000);
  ui::CloseWindow(box);
}

ChildCommand ChildCommandFor(const Text255& programPath, const Text255& tail, bool haveTerminal) {
  ChildCommand command;
  if (programPath == "\\COMMAND.COM"_cp) {
    command.path = UserShell();
    // The notice asks for "EXIT" in capitals, which bash does not know: an alias, set before
    // the first prompt, lets the word the user is told to type end the shell.
    if (std::filesystem::path(command.path).filename() == "bash")
      command.environment.push_back("PROMPT_COMMAND=alias EXIT=exit");
  } else if (programPath == "BLATTLUX.EXE"_cp) {
    command.path = FindViewerProgram();
  } else {
    command.path = platform::Cp437ToUtf8(programPath.view());
  }
  command.args = SplitCommandTail(tail);
  // The viewer takes what follows "--" as a file name, also a name like -SALAT.MEN.
  if (programPath == "BLATTLUX.EXE"_cp) command.args.insert(command.args.begin(), "--");
  if (command.path.empty() || ::access(command.path.c_str(), F_OK) != 0) {
    command.result = platform::kExecNotFound;
    return command;
  }
  if (!haveTerminal) {
    const std::string terminal = FindInPath("x-terminal-emulator");
    if (terminal.empty()) {
      command.result = platform::kExecFailed;
      return command;
    }
    command.args.insert(command.args.begin(), {"-e", command.path});
    command.path = terminal;
  }
  return command;
}

int RunExternal(const Text255& programPath, const Text255& notice) {
  ui::CloseWindow(ui::Dialogue.MessageWindow);
  ui::CloseWindow(ui::Dialogue.MainWindow);
  ui::HideMouse();
  ui::RemoveMenuBar();
  platform::graphics::closegraph();

  platform::console::WriteLine(notice.view());
  platform::console::WriteLine({});
  const ChildCommand command =
      ChildCommandFor(programPath, External.ViewerArgument, ::isatty(STDIN_FILENO) == 1);
  int result = command.result;
  if (result == platform::kExecOk)
    result = platform::RunProgram(command.path, command.args, command.environment);

  // Without graphics the program cannot go on; the lines of the failed start are on the
  // terminal, and the shut-down runs as after "Programm beenden".
  if (!ui::StartGraphics()) throw platform::InputEnded{};
  platform::graphics::cleardevice();
  ui::Dialogue.MainWindowLine = 0;
  platform::graphics::setlinestyle(platform::graphics::SOLID_LINE, 0, 1);
  return result;
}

}  // namespace shell

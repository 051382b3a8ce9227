// Every record of the program, back to its start value.
#include "app/reset.h"

#include "app/main_loop.h"
#include "app/startup.h"
#include "editor/reset.h"
#include "shell/external.h"

namespace app {

void ResetProgramState() {
  Loop = LoopState{};
  Shell = ShellState{};
  shell::External = shell::ExternalState{};
  editor::ResetEditorState();
}

}  // namespace app

// Blattlux: shows a saved report in an 80 x 25 text screen, scrolls and prints it.
#include <string>

#include "platform/console.h"
#include "platform/text.h"
#include "viewer/report_view.h"
#include "viewer/screen.h"
#include "viewer/terminal.h"

namespace {

using namespace platform::text_literals;

// The end that leaves the last picture standing above the shell prompt.
void EndOfProgram() {
  viewer::SetWindow(1, 1, viewer::kScreenColumns, viewer::kScreenRows);
  viewer::SetTextColor(7);
  viewer::SetBackground(0);
  viewer::MoveCursor(1, viewer::kScreenRows);
  viewer::EndTerminal(true);
}

void ShowUsage() {
  viewer::ShowTextScreen({"Rufen Sie Blattlux mit dem Namen des Menüs oder des Produktes auf,"_cp,
                          "welches Sie sich ansehen wollen."_cp,
                          "Z.B. also   BLATTLUX MEINMENU.MEN"_cp});
  viewer::Delay(2000);
  viewer::EndTerminal(false);
}

void RefuseTerminal(viewer::TerminalStart why, int columns, int rows) {
  platform::console::WriteLine(
      "Blattlux braucht ein Terminal von mindestens 80 x 25 Zeichen."_cp.view());
  if (why == viewer::TerminalStart::kTooSmall)
    platform::console::WriteLine(("Dieses hat nur "_cp + std::to_string(columns) + " x " +
                                  std::to_string(rows) + " Zeichen."_cp)
                                     .view());
}

}  // namespace

int main(int argc, char** argv) {
  int columns = 0;
  int rows = 0;
  if (const viewer::TerminalStart start = viewer::StartTerminal(columns, rows);
      start != viewer::TerminalStart::kStarted) {
    RefuseTerminal(start, columns, rows);
    return 0;
  }
  viewer::InitViewerScreen();
  viewer::DrawFrame();
  viewer::Present();
  if (argc != 2) {
    ShowUsage();
    return 0;
  }
  // The name as the user typed it (UTF-8) in the CP437 the file services take. A name
  // with characters CP437 lacks cannot be found as given, so it is not looked up in a
  // changed form.
  const std::string name = platform::Utf8ToCp437(argv[1]);
  const bool representable = platform::Cp437ToUtf8(name) == argv[1];
  viewer::ClearTextArea();
  viewer::DrawWaitBoxes();
  viewer::Present();
  const viewer::ViewOutcome outcome =
      viewer::ViewReport(representable ? std::string_view(name) : std::string_view("\0", 1));
  if (outcome == viewer::ViewOutcome::kNotFound) {
    viewer::EndTerminal(false);
    return 0;
  }
  EndOfProgram();
  return 0;
}

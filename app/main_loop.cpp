// The main loop and the dispatch of menu commands.
#include "app/main_loop.h"

#include "app/startup.h"
#include "data/additional_tables.h"
#include "editor/edit_menu.h"
#include "info/help.h"
#include "info/info_menus.h"
#include "info/panels.h"
#include "platform/dos_keys.h"
#include "platform/keyboard.h"
#include "shell/external.h"
#include "ui/menu_events.h"
#include "ui/menus.h"
#include "ui/message_window.h"

namespace app {

using namespace platform::text_literals;
namespace kb = platform::keyboard;
namespace keys = platform::keys;

LoopState Loop;

void ReadEvent(std::uint8_t& key) {
  key = ui::kNoKey;
  if (!kb::KeyPressed()) return;
  const std::uint8_t c = kb::ReadKey();
  if (c == keys::kEnter || c == keys::kEsc) {
    key = c;
  } else if (c == keys::kExtended) {
    if (kb::KeyPressed()) key = kb::ReadKey();
  }
  // Letters, digits and other characters have no effect in the main loop.
}

void DrainKeyboard() {
  while (kb::KeyPressed()) kb::ReadKey();
}

void MainLoopPass() {
  ReadEvent(Loop.key);
  if (Loop.key == keys::kEsc && ui::Menus.OpenMenu > 0) {
    ui::ClosePullDown();
    Loop.key = ui::kNoKey;
  }
  Loop.HelpKeyPressed = Loop.key == keys::kF1;
  ui::PollMenuEvent(Loop.menu, Loop.item, Loop.action, Loop.key);
  if (ui::Menus.OpenMenu == 0 && Loop.menu > 0) ui::OpenPullDown(Loop.menu);
  if (ui::Menus.OpenMenu != Loop.menu) {
    if (Loop.menu == 0 && ui::Menus.PointerLeftMenu) ui::ClosePullDown();
    if (Loop.menu != 0) ui::OpenPullDown(Loop.menu);
  }
  if (Loop.menu == 0)
    ui::HighlightMenuItem(1, 0);
  else if (Loop.item > 0)
    ui::HighlightMenuItem(Loop.item, 1);
  if (Loop.HelpKeyPressed && ui::Menus.OpenMenu > 0 && Loop.item > 0)
    info::ShowHelp(Loop.menu, Loop.item);
  if (Loop.action == 1) {
    DrainKeyboard();
    DispatchMenu(Loop.menu, Loop.item);
  }
}

void RunMainLoop() {
  // Each pass polls the device (through the key test and the mouse read), which waits
  // briefly when nothing happened, so the loop never burns a core.
  while (!Shell.QuitRequested) MainLoopPass();
}

void DispatchMenu(std::int16_t menu, std::int16_t item) {
  switch (menu) {
    case 1:
      HandleProgramMenu(item);
      break;
    case 2:
      editor::HandleEditMenu(item);
      break;
    case 3:
      info::HandleVitaminMenu(item);
      break;
    case 4:
      info::HandleVitaminMenu2(item);
      break;
    case 5:
      info::HandleNutrientMenu(item);
      break;
    case 6:
      info::HandleMineralMenu(item);
      break;
    default:
      break;
  }
}

void HandleProgramMenu(std::int16_t item) {
  ui::ClosePullDown();
  switch (item) {
    case 1:
      info::ShowAboutPanel();
      ui::WaitMouseRelease();
      break;
    case 2:
      info::ShowCreditsPanel();
      ui::WaitMouseRelease();
      break;
    // The additional-table commands end with the release wait on their normal paths.
    case 4:
      data::LoadAdditionalTable("ZUSNAMEN.DAT"_cp, "ZUSWERTE.DAT"_cp,
                                "Zusatztabelle erfolgreich geladen."_cp);
      break;
    case 5:
      data::LoadAdditionalTable("ZUSNAMEN.E#1"_cp, "ZUSWERTE.E#1"_cp,
                                "E#1-Zusatztabelle erfolgreich geladen."_cp);
      break;
    case 6:
      data::LoadAdditionalTable("ZUSNAMEN.E#2"_cp, "ZUSWERTE.E#2"_cp,
                                "E#2-Zusatztabelle erfolgreich geladen."_cp);
      break;
    case 7:
      data::LoadAdditionalTable("ZUSNAMEN.E#3"_cp, "ZUSWERTE.E#3"_cp,
                                "E#3-Zusatztabelle erfolgreich geladen."_cp);
      break;
    case 8:
      data::ShowAdditionalInfo();
      break;
    case 9:
      data::AppendEntry();
      break;
    case 10:
      data::DeleteLastEntry();
      break;
    case 11:
      data::UnloadAdditionalTable();
      break;
    case 13:
      shell::External.ViewerArgument = {};
      shell::RunExternal("\\COMMAND.COM"_cp, "\"EXIT\" eingeben => zum Nutrobix zurück."_cp);
      ui::WaitMouseRelease();
      break;
    case 14:
      if (shell::AskViewerFile())
        shell::RunExternal("BLATTLUX.EXE"_cp, "Nutrobix startet Blattlux."_cp);
      ui::WaitMouseRelease();
      break;
    case 16:
      Shell.QuitRequested = true;
      ui::WaitMouseRelease();
      break;
    default:  // the separators 3, 12, 15 and anything else
      ui::WaitMouseRelease();
      break;
  }
}

}  // namespace app

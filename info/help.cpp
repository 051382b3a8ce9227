// The online help window: the item's text, a blank line and the closing line, until ESC or
// a click.
#include "info/help.h"

#include "info/help_texts.h"
#include "platform/dos_keys.h"
#include "platform/keyboard.h"
#include "ui/dialogue.h"
#include "ui/graphics_start.h"
#include "ui/windows.h"

namespace info {

using namespace platform::text_literals;

namespace {

// One pass of the wait: the waiting key or a blank; a pressed mouse button counts as ESC.
// A driver without buttons reports a value not above 0 (0xFFFF reads as -1): no click.
std::uint8_t NextHelpKey() {
  std::uint8_t c = ' ';
  if (platform::keyboard::KeyPressed()) c = platform::keyboard::ReadKey();
  std::int16_t x = 0, y = 0, buttons = 0;
  ui::ReadMouse(x, y, buttons);
  return buttons > 0 ? platform::keys::kEsc : c;
}

}  // namespace

void ShowHelp(Help help) {
  ui::Dialogue.HelpWindowLine = 0;
  ui::WindowHandle handle = -1;
  ui::OpenWindow(20, 5, 60, 15, 11, 1, handle, "Online-Hilfe"_cp);
  // Without its window the help must not write into, or close, whatever window the
  // handle variable named before.
  if (ui::Windows.WindowError != 0) return;
  ui::Dialogue.HelpWindow = handle;
  for (const Text255& line : HelpLines(help)) ui::AppendHelpLine(line);
  ui::AppendHelpLine(" "_cp);
  ui::WriteWindowText(handle, 1, ui::Dialogue.HelpWindowLine, 14,
                      "<ESC> oder Mausklick beendet die Hilfe."_cp);
  while (NextHelpKey() != platform::keys::kEsc) {
  }
  ui::CloseWindow(handle);
  ui::Dialogue.HelpWindow = -1;
  ui::WaitMouseRelease();
}

}  // namespace info

// The main screen: menus, backdrop, permanent windows, ready message and chime.
#include "app/main_screen.h"

#include <array>
#include <cstdint>
#include <vector>

#include "app/menu_table.h"
#include "data/reference_profiles.h"
#include "editor/editor_contents.h"
#include "platform/graphics.h"
#include "platform/sound.h"
#include "ui/dialogue.h"
#include "ui/graphics_start.h"
#include "ui/menus.h"
#include "ui/windows.h"

namespace app {

using namespace platform::text_literals;
using platform::Text255;
namespace gfx = platform::graphics;

namespace {

constexpr Text255 kSeparator = "----------------"_cp;

// Colours of menus 3..7 (fill, frame, text, mark); menus 1, 2 and the bar keep the defaults.
struct MenuColorOverride {
  int menu;
  ui::MenuColorSet colors;
};
constexpr std::array<MenuColorOverride, 5> kMenuColorOverrides = {{
    {3, {2, 11, 15, 12}},
    {4, {2, 11, 15, 12}},
    {5, {4, 11, 14, 12}},
    {6, {5, 11, 11, 12}},
    {7, {6, 11, 14, 12}},
}};

// The third line of the name box.
constexpr Text255 kAuthorLine = "Das Team"_cp;

void SolidBox(int x1, int y1, int x2, int y2, int fill, int outline) {
  gfx::setfillstyle(gfx::SOLID_FILL, fill);
  gfx::bar(x1, y1, x2, y2);
  gfx::setcolor(outline);
  gfx::rectangle(x1, y1, x2, y2);
}

// The chosen reference profile below the name box, so that nobody takes its amounts for the
// program's own (the window's title names it too, but not in full screen).
void DrawReferenceReminder() {
  const std::string& shown = data::ActiveReference().screenTitle;
  if (shown.empty()) return;
  const std::string text = platform::Utf8ToCp437(shown);
  // In the bottom right corner of the character grid, below the name box of a colour
  // screen, with a blank cell on either side.
  const int cw = ui::CellWidth(), ch = ui::CellHeight();
  const int row = (gfx::getmaxy() + 1) / ch - 1;
  const int column = ui::ScreenColumns() - 1 - static_cast<int>(text.size());
  SolidBox((column - 1) * cw, row * ch, gfx::getmaxx(), row * ch + ch - 1, 0, 0);
  gfx::setcolor(ui::Graphics.ColorMode ? 14 : 15);  // yellow; white on a monochrome screen
  gfx::outtextxy(column * cw, row * ch + 2, text);
}

}  // namespace

void FillMenus() {
  const std::vector<Menu>& menus = MenuTable();
  for (std::size_t m = 0; m < menus.size(); ++m) {
    const auto menu = static_cast<std::int16_t>(m + 1);
    ui::SetMenuItem(menu, 0, menus[m].title);
    for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
      const MenuItem& row = menus[m].items[i];
      const auto item = static_cast<std::int16_t>(i + 1);
      ui::SetMenuItem(menu, item, row.text.empty() ? kSeparator : row.text);
      if (row.state != ui::kItemNormal) ui::SetMenuItemState(menu, item, row.state);
    }
  }
  for (const MenuColorOverride& o : kMenuColorOverrides)
    ui::Menus.MenuColors[static_cast<std::size_t>(o.menu)] = o.colors;
}

bool StartGraphicsPhase() {
  if (!ui::StartGraphics()) return false;
  gfx::cleardevice();
  ui::Dialogue.MainWindowLine = 0;
  editor::EmptyEditor();
  gfx::setlinestyle(gfx::SOLID_LINE, 0, gfx::NORM_WIDTH);
  FillMenus();
  ShowMainScreen("Nutrobix ist jetzt bereit."_cp);
  return true;
}

void ShowMainScreen(const Text255& readyText) {
  if (ui::Graphics.ColorMode) DrawBackdrop();
  ui::DrawMenuBar();
  // The two permanent windows keep nothing under them.
  ui::Windows.SaveBackground = false;
  ui::OpenWindow(2, 3, 76, 18, 12, 1, ui::Dialogue.MainWindow, "Nutrobix"_cp);
  ui::OpenWindow(2, 22, 58, 22, 12, 1, ui::Dialogue.MessageWindow, "Mitteilungen"_cp);
  DrawReferenceReminder();  // after the message window, whose shadow reaches into its row
  ui::ShowMessage(readyText);
  ui::ShowMouse();
  StartChime();
  ui::Windows.SaveBackground = true;
}

void DrawBackdrop() {
  gfx::setfillpattern({0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}, 2);
  gfx::floodfill(0, 0, 15);
  SolidBox(500, 290, 600, 330, 7, 15);
  SolidBox(505, 331, 606, 335, 0, 0);
  SolidBox(601, 295, 606, 331, 0, 0);
  gfx::setcolor(0);
  gfx::outtextxy(504, 295, "NUTROBIX 2.2");
  gfx::outtextxy(518, 307, "   by  ");
  gfx::outtextxy(508, 320, kAuthorLine.view());
  gfx::setcolor(11);
  gfx::outtextxy(503, 294, "NUTROBIX 2.2");
  gfx::outtextxy(517, 306, "   by  ");
  gfx::setcolor(10);
  gfx::outtextxy(507, 319, kAuthorLine.view());
}

void StartChime() {
  // Keys typed meanwhile stay in the keyboard buffer for the main loop.
  for (int i = 1; i <= 5; ++i) {
    platform::sound::Sound(100 * i + 100);
    platform::sound::Delay(static_cast<std::uint32_t>(20 * i));
    platform::sound::NoSound();
    platform::sound::Delay(static_cast<std::uint32_t>(100 - 20 * i));
  }
}

}  // namespace app

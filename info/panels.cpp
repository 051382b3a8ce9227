// The about and credits panels: the pull-down of menu 7 under a title that is in the bar
// only while the panel is shown.
#include "info/panels.h"

#include <cstdlib>

#include "info/panel_texts.h"
#include "platform/keyboard.h"
#include "ui/graphics_start.h"
#include "ui/menus.h"

namespace info {

namespace {

constexpr std::int16_t kPanelMenu = 7;
constexpr int kStillPixels = 5;  // a pointer moved this far or less keeps the panel

void ShowPanel(const PanelTexts& texts) {
  for (std::int16_t entry = 0; entry <= 12; ++entry) ui::SetMenuItem(kPanelMenu, entry, {});
  for (std::int16_t entry = 0; entry <= 12; ++entry)
    if (!texts[static_cast<std::size_t>(entry)].empty())
      ui::SetMenuItem(kPanelMenu, entry, texts[static_cast<std::size_t>(entry)]);
  ui::RemoveMenuBar();
  ui::DrawMenuBar();
  ui::OpenPullDown(kPanelMenu);

  std::int16_t x0 = 0, y0 = 0, x = 0, y = 0, buttons = 0;
  ui::ReadMouse(x0, y0, buttons);
  for (;;) {
    ui::ReadMouse(x, y, buttons);  // buttons are not looked at: a click keeps the panel
    if (std::abs(x - x0) > kStillPixels || std::abs(y - y0) > kStillPixels) break;
    if (platform::keyboard::KeyPressed()) break;
  }
  // Only one code of the key is taken: of an extended key its leading 0.
  if (platform::keyboard::KeyPressed()) platform::keyboard::ReadKey();

  ui::ClosePullDown();
  ui::SetMenuItem(kPanelMenu, 0, {});
  ui::RemoveMenuBar();
  ui::DrawMenuBar();
}

}  // namespace

void ShowAboutPanel() {
  ShowPanel(AboutPanelTexts());
}

void ShowCreditsPanel() {
  ShowPanel(CreditsPanelTexts());
}

}  // namespace info

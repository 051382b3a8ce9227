// The nutrient menus: each item shows its section of the information texts.
#include "info/info_menus.h"

#include "info/info_texts.h"
#include "ui/graphics_start.h"
#include "ui/menus.h"
#include "ui/message_window.h"

namespace info {

using namespace platform::text_literals;

namespace {

void HandleInfoItem(int menu, std::int16_t item) {
  ui::ClosePullDown();
  const int section = SectionOfItem(menu, item);
  if (section >= 0) ShowInfoSection(static_cast<std::int16_t>(section));
  ui::WaitMouseRelease();
}

}  // namespace

void ShowInfoSection(std::int16_t section) {
  ui::HideMouse();
  ui::ClearMainWindow();
  ui::ShowMessage("Nutrobix: Information über Stoffe."_cp);
  for (const Text255& line : SectionLines(section)) ui::AppendMainLine(line, false);
  // Empty lines draw nothing; they leave the counter where the next fresh listing clears.
  while (ui::Dialogue.MainWindowLine < 15) ui::AppendMainLine({}, false);
  ui::ShowMouse();
}

void HandleVitaminMenu(std::int16_t item) {
  HandleInfoItem(3, item);
}
void HandleVitaminMenu2(std::int16_t item) {
  HandleInfoItem(4, item);
}
void HandleNutrientMenu(std::int16_t item) {
  HandleInfoItem(5, item);
}
void HandleMineralMenu(std::int16_t item) {
  HandleInfoItem(6, item);
}

}  // namespace info

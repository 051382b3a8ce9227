// The nutrient menus' command: an item shows its section of the information texts.
#include "info/info_menus.h"

#include "info/info_texts.h"
#include "ui/dialogue.h"
#include "ui/graphics_start.h"

namespace info {

using namespace platform::text_literals;

void ShowInfoSection(std::int16_t section) {
  ui::HideMouse();
  ui::ClearMainWindow();
  ui::ShowMessage("Nutrobix: Information über Stoffe."_cp);
  for (const Text255& line : SectionLines(section)) ui::AppendMainLine(line, false);
  // Empty lines draw nothing; they leave the counter where the next fresh listing clears.
  while (ui::Dialogue.MainWindowLine < 15) ui::AppendMainLine({}, false);
  ui::ShowMouse();
}

}  // namespace info

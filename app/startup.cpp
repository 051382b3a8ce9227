// Start-up and shut-down.
#include "app/startup.h"

#include "data/additional_tables.h"
#include "data/catalogue.h"
#include "data/food_files.h"
#include "platform/console.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/graphics_start.h"
#include "ui/windows.h"

namespace app {

using namespace platform::text_literals;

ShellState Shell;

bool RunTextPhase() {
  data::FillDailyDoseTable();
  Shell.QuitRequested = false;
  data::Additional.AdditionalLoaded = false;
  platform::console::WriteLine("Ich lade Daten nach, bitte warten."_cp.view());
  data::Foods.BaseProductCount = data::kBaseProducts;
  // Each loader reports its own failure; only the first failing file is reported.
  return data::LoadInfoTexts() && data::LoadBaseNames() && data::OpenBaseValues();
}

void InitToolkit() {
  ui::RegisterDrivers();
  ui::ResetMouseState();
  ui::InitWindows();
}

void WaitUntilClosed() {
  // Until the main screen exists, keys are read and dropped; the poll ends the wait by
  // throwing InputEnded once the window is closed.
  for (;;)
    if (platform::keyboard::KeyPressed()) platform::keyboard::ReadKey();
}

void ShutDown() {
  if (platform::graphics::Screen.Active) {
    ui::HideMouse();
    platform::graphics::cleardevice();
    platform::graphics::closegraph();
  }
  data::CloseBaseValues();
  data::CloseAdditionalValues();
}

int Run() {
  InitToolkit();
  if (!RunTextPhase()) return 0;
  try {
    if (ui::StartGraphics()) WaitUntilClosed();
  } catch (const platform::InputEnded&) {
    // The window was closed, a signal came, or a test script is used up: end in order.
  }
  ShutDown();
  return 0;
}

}  // namespace app

// Start-up and shut-down.
#include "app/startup.h"

#include "app/main_loop.h"
#include "app/main_screen.h"
#include "data/additional_tables.h"
#include "data/catalogue.h"
#include "data/food_files.h"
#include "platform/console.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "ui/graphics_start.h"
#include "ui/menus.h"
#include "ui/windows.h"

namespace app {

using namespace platform::text_literals;

ProgramState Program;

bool RunTextPhase() {
  platform::TreatFileSizeLimitAsWriteFault();
  data::FillDailyDoseTable();
  Program.QuitRequested = false;
  data::Additional.AdditionalLoaded = false;
  platform::console::WriteLine("Ich lade Daten nach, bitte warten."_cp.view());
  data::Foods.BaseProductCount = data::kBaseProducts;
  // Each loader reports its own failure; only the first failing file is reported. The base
  // pair is read under its folder's lock; the values file stays open, so that a replacement
  // by the table tool later leaves the program with the pair it loaded.
  platform::TableLock lock;
  return data::LoadInfoTexts() && data::LockBaseTables(lock) && data::LoadBaseNames() &&
         data::OpenBaseValues();
}

void InitToolkit() {
  ui::RegisterDrivers();
  ui::ResetMouseState();
  ui::InitMenus();
  ui::InitWindows();
}

void ShutDown() {
  if (platform::graphics::Screen.Active) {
    ui::RemoveMenuBar();
    ui::HideMouse();
    platform::graphics::cleardevice();
    platform::graphics::closegraph();
  }
  data::CloseBaseValues();
  data::CloseAdditionalValues();
}

int Run() {
  InitToolkit();
  if (!RunTextPhase()) return kExitStartFailed;
  bool started = true;
  try {
    started = StartGraphicsPhase();
    if (started) RunMainLoop();
  } catch (const platform::InputEnded&) {
    // The window was closed, a signal came, or a test script is used up: end in order,
    // as after "Programm beenden".
  }
  ShutDown();
  return started ? 0 : kExitStartFailed;
}

}  // namespace app

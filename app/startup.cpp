// Start-up and shut-down.
#include "app/startup.h"

#include "data/additional_tables.h"
#include "data/catalogue.h"
#include "data/food_files.h"
#include "platform/console.h"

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

void ShutDown() {
  data::CloseBaseValues();
  data::CloseAdditionalValues();
}

int Run() {
  if (!RunTextPhase()) return 0;
  ShutDown();
  return 0;
}

}  // namespace app

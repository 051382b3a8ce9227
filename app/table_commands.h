// The additional-table commands of the "Programm" menu: loading, describing, extending,
// shortening and removing the user's table. Each reports through ShowMessage (and the main
// window where it asks); the normal paths end with WaitMouseRelease.
#pragma once

#include "platform/text.h"

namespace app {

using platform::Text255;

void LoadAdditionalTable(const Text255& namesFile, const Text255& valuesFile,
                         const Text255& successMessage);
void LoadAdditionalNames();
void OpenAdditionalValues();
void ShowAdditionalInfo();
void AppendEntry();
void DeleteLastEntry();
void UnloadAdditionalTable();

}  // namespace app

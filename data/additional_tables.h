// The user's additional tables: four pairs of names and values files, at most one loaded,
// whose entries take the product numbers 646 upwards.
#pragma once

#include "platform/text.h"

namespace data {

using platform::Text255;

// Program-wide state of the additional table. The open values file itself is
// Foods.AdditionalValuesHandle.
struct AdditionalTableState {
  bool AdditionalLoaded = false;  // a table is loaded and its values file is open
  Text255 AdditionalNamesFile;    // names of the loaded (or last tried) table
  Text255 AdditionalValuesFile;
  bool LoadOk = false;  // outcome of the two load steps
};

extern AdditionalTableState Additional;

// At most 999 - 645 entries fit into the name table.
inline constexpr int kAdditionalSlots = 354;

// The commands of the "Programm" menu. Each reports through ShowMessage (and the main
// window where it asks); the normal paths end with WaitMouseRelease.
void LoadAdditionalTable(const Text255& namesFile, const Text255& valuesFile,
                         const Text255& successMessage);
void LoadAdditionalNames();
void OpenAdditionalValues();
void ShowAdditionalInfo();
void AppendEntry();
void DeleteLastEntry();
void UnloadAdditionalTable();

// Shut-down: closes the values file when a table is loaded.
void CloseAdditionalValues();

}  // namespace data

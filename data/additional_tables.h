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

// Shut-down: closes the values file when a table is loaded.
void CloseAdditionalValues();

}  // namespace data

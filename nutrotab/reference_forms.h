// A reference profile as a table: text for the terminal and a CSV that is itself a profile
// file (`--referenz DATEI.csv` reads it back to the same amounts).
#pragma once

#include <string>

#include "data/reference_profiles.h"

namespace nutrotab {

std::string ReferenceText(const data::ReferenceProfile& profile);
std::string ReferenceCsv(const data::ReferenceProfile& profile);

// The lines of `nutrotab referenz --liste`: each profile's name and what it is.
std::string ReferenceList();

}  // namespace nutrotab

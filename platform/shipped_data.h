// Where the programs find the data files they ship with: share/nutrobix beside their bin
// directory, installed and in the build tree alike.
#pragma once

#include <filesystem>

namespace platform {

// The installed data files of this program: share/nutrobix beside its bin directory (also
// in the build tree), found from the program's own path so that any install prefix works.
// Empty when the program's path cannot be read.
std::filesystem::path ShippedDataDirectory();

}  // namespace platform

// The one byte of the BIOS data area the program writes: 0040:0049, the video mode.
#pragma once

#include <cstdint>

namespace platform {

struct BiosDataArea {
  std::uint8_t VideoMode = 3;  // 0040:0049; 3 is the colour text mode, 6 is set on Hercules
};
extern BiosDataArea Bios;

}  // namespace platform

// The pixels of an xwd dump of a window, for the helpers that read a real window's picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct Dump {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row after row
};

// An xwd dump of a 24- or 32-bit TrueColor window (what xwd writes for Xvfb's screens);
// nothing when the bytes are no such dump.
std::optional<Dump> ReadXwd(const std::string& data);

}  // namespace testsupport

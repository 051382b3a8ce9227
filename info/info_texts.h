// The nutrient information texts of VITAINFO.DAT: 28 sections, each closed by a "$" line.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/text.h"

namespace info {

using platform::Text255;

// The 1-based position in InfoTextBlock where section n begins: position 1 for section 0,
// else the byte after the CR LF that follows the n-th "$". Every "$" byte counts. Past the
// block (a position above 12 615) when the block holds fewer than n "$" bytes.
std::size_t SectionStart(int n);

// The lines of section n as they are shown: from its start up to the line that equals "$"
// (not shown), each line cut at 255 characters. A damaged block never makes the reader go
// past its 12 615 bytes: a missing section has no lines, an unclosed one ends there.
std::vector<Text255> SectionLines(int n);

}  // namespace info

// Finding a product by number or by a search text, and the one name folding of the editor.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/text.h"

namespace editor {

using platform::Text255;

// a-z and ä, ö, ü to upper case, ":" to "oder auch "; everything else unchanged. The
// result is cut at 255 characters.
Text255 FoldName(std::string_view text);

// A whole number as the user types it: leading blanks, an optional sign, decimal digits or
// "$" and hexadecimal digits, nothing after. Empty when it is not such a number or does
// not fit a 32-bit signed number.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

}  // namespace editor

// The report of what the editor holds: its text for printer and file, and the file name.
#pragma once

#include <optional>
#include <vector>

#include "editor/editor_contents.h"
#include "platform/text.h"

namespace editor {

using platform::Text255;

// The grams right-aligned in 5 characters, " g  ", and the folded stored name.
Text255 IngredientLine(const Ingredient& ingredient);

// The report text, line by line, for the printer and the report file: 38 + n lines for a
// menu of n ingredients (the totals are recomputed), 35 for a product. Empty when the editor
// is empty or a value record of an ingredient cannot be read.
std::optional<std::vector<Text255>> BuildReportText();

// The first 8 characters of the name, then ".PRO" for a product or ".MEN" for a menu.
Text255 ReportFileName();

}  // namespace editor

// Saved reports read back: the bytes of a .MEN or .PRO file that Nutrobix saved.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "nutrotab/report.h"

namespace nutrotab {

// Reads the bytes of a report file. Empty, with `problem` saying which line is wrong (in
// German), when the bytes are not a report Nutrobix saves.
// A menu's nutrient lines name the profile it was saved with: the chosen one
// (data::ActiveReference) or a built-in one, which becomes the report's `reference`.
std::optional<Report> ParseReport(std::string_view bytes, std::string& problem);

// A menu report read back, compared with the chosen profile instead of its own: each
// coverage and nutrient line from the saved amounts, as the report model writes them.
void CompareAnew(Report& report);

}  // namespace nutrotab

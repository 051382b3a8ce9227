// The forms of a report: its text as UTF-8 with LF, a CSV as German spreadsheets read it,
// and a self-contained page for printing on A4.
#pragma once

#include <string>
#include <string_view>

#include "nutrotab/report.h"

namespace nutrotab {

std::string ReportUtf8Text(const Report& report);
std::string ReportCsv(const Report& report);
std::string ReportHtml(const Report& report);

// Text for an HTML page: &, <, > and " as entities.
std::string HtmlEscaped(std::string_view s);

// The start of a self-contained German page up to its <body>: the title (text, escaped here)
// and the style sheet.
std::string HtmlPageStart(std::string_view title, std::string_view style);

}  // namespace nutrotab

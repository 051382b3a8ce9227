// The report of what the editor holds: its text, its screen pages, the printer and the
// report file, and emptying the editor.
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

// The commands of the "  Edit" menu that work on what the editor holds. Each returns true
// on its normal path (the caller then waits for the mouse release) and false after a
// refusal or failure message. A report that needs a value record that cannot be read is
// refused before anything is shown, printed or written.

// "Edit darstellen": the report on MainWindow pages, a key press between pages.
bool ShowReport();
// True when the printer can take output.
bool PrinterReady();
// "Edit ausdrucken": the report text as one printer job.
bool PrintReport();
// Its printing step: opens the device, writes every line with CR LF and closes it, which
// sends the job. False when any of these failed, the sending included.
bool SendToPrinter(const std::vector<Text255>& text);
// "Edit abspeichern": the report text into ReportFileName() in the current directory.
bool SaveReport();
// "Edit löschen": back to Empty, without asking.
bool ClearEditor();

}  // namespace editor

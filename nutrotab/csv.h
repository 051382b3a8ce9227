// The table tool's text formats: RFC 4180 CSV records, CSV fields and German numbers, and the
// small text helpers that every reader of a text source and every writer of text uses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nutrotab {

// One parsed CSV record with the line it starts on.
struct CsvRecord {
  int line = 0;
  std::vector<std::string> fields;
};

// RFC 4180 records: quoted fields may hold the separator, doubled quotes and line ends.
std::vector<CsvRecord> ParseCsv(std::string_view text, char separator);

// A text cell for a CSV separated by ';', as spreadsheets may open it safely: control bytes
// escaped as EscapeControls does, a leading ' before a text that a spreadsheet would take
// as a formula (one beginning with =, +, -, @, TAB or CR) or that begins with ' itself, and
// quoted (quotes doubled) when it holds ';' or '"'. Numbers are written as they are, never
// through here.
std::string CsvField(const std::string& s);
// The text of a cell that CsvField wrote: without the one ' it put before a formula's first
// character or a '.
std::string CsvFieldText(std::string_view cell);

// An amount with a decimal comma and no trailing zeros ("0,005", "12300").
std::string GermanNumber(double v);
// An amount with a decimal comma and exactly `places` decimals ("597,51").
std::string GermanDecimals(double v, int places);

// A German decimal number: digits with at most one decimal comma. The point is refused,
// since German spreadsheets write it as a thousands separator. When the text is refused,
// `problem` says why in German.
std::optional<double> ParseGermanNumber(const std::string& text, std::string& problem);

// True when the text holds a byte a terminal takes as a command (ESC starts a sequence, CR
// overwrites the line) or a reader cannot see (NUL, BEL): below 32, and 127 (DEL).
bool HasControlByte(std::string_view s);
// Text for a terminal or a CSV cell: every control byte written as "\x1B" (two hex digits).
std::string EscapeControls(std::string_view text);

// The text without its leading and trailing blanks and tabs.
std::string Trim(std::string_view s);

// The characters of UTF-8 text as a terminal lays them out, one per code point.
std::size_t TextWidth(std::string_view utf8);
// UTF-8 text filled with blanks to `width` characters: after it, or before it.
std::string PadRight(std::string_view utf8, std::size_t width);
std::string PadLeft(std::string_view utf8, std::size_t width);
// UTF-8 text broken at blanks into lines of at most `width` characters (a longer word stands
// alone), each ending with a line end; the first starts with `first`, the others with `next`.
std::string Wrapped(std::string_view utf8, std::size_t width, std::string_view first,
                    std::string_view next);

// The start of a message about a line of a source: "Zeile 12: ".
std::string RowText(int line);

// UTF-8 to CP437 when every character has a CP437 form.
std::optional<std::string> ExactCp437(std::string_view utf8);

}  // namespace nutrotab

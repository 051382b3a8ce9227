// The table tool's text formats: RFC 4180 CSV records, fields and German numbers, and the
// small text helpers of every reader of a text source.
#include "nutrotab/csv.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/text.h"

namespace nutrotab {

namespace {

// Turns text cells into values and values into text cells, with helpers for column layout beside
// them. On the way in, ParseCsv splits the text into records, CsvFieldText takes the guard off a
// cell and ParseGermanNumber reads a number. On the way out, GermanNumber formats and CsvField
// escapes, guards and quotes. Guard and quotes come off again when read, but control bytes stay in
// their escaped form. The functions share no state, and they tell failure by an empty optional.
bool IsControlByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 32 || b == 127;
}

// What a cell may begin with that a spreadsheet takes as the start of a formula (=, +, -, @),
// or that hides one (TAB, CR); and the guard itself, so that a text beginning with ' also
// comes back whole.
constexpr std::string_view kGuardedStarts = "=+-@\t\r'";

}  // namespace

// Goes through the text byte by byte with one state, inside or outside quotes. With ';' as
// separator, the line a;"b;c" gives the two fields a and b;c.
std::vector<CsvRecord> ParseCsv(std::string_view text, char separator) {
  std::vector<CsvRecord> records;
  CsvRecord current;
  std::string field;
  bool quoted = false;
  // Tells an empty field from no field: it is set by an opening quote or a separator, where
  // `field` itself is still empty.
  bool fieldStarted = false;
  bool atFieldStart = true;  // only a quote that opens a field starts quoting
  int line = 1;
  current.line = 1;
  auto endField = [&] {
    current.fields.push_back(field);
    field.clear();
    fieldStarted = false;
    atFieldStart = true;
  };
  // A blank line leaves no record, while a line holding just "" gives one with a single empty
  // field.
  auto endRecord = [&] {
    if (fieldStarted || !field.empty() || !current.fields.empty()) {
      endField();
      records.push_back(current);
    }
    current = CsvRecord{};
    // `line` must already be advanced here, so that the next record carries the number of the line
    // it begins on.
    current.line = line;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Must be tested before the closing quote: "a""b" yields a"b, and the extra step skips the
      // second quote of the pair.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        // Line breaks inside quotes count too, or the line numbers of later records would fall
        // behind the text.
        if (c == '\n') ++line;
        field += c;
      }
    } else if (c == '"' && atFieldStart) {
      quoted = true;
      fieldStarted = true;
      atFieldStart = false;
    } else if (c == separator) {
      endField();
      // Set again after endField cleared it, so that a; at a line's end gives two fields, the
      // second empty.
      fieldStarted = true;
    } else if (c == '\r') {
      // part of a CR LF line end
    } else if (c == '\n') {
      ++line;
      endRecord();
    } else {
      field += c;
      fieldStarted = true;
      atFieldStart = false;
    }
  }
  // Takes in a last line without a line end; after a final line end it adds nothing.
  endRecord();
  return records;
}

std::string Trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

std::string RowText(int line) {
  return "Zeile " + std::to_string(line) + ": ";
}

// Converts there and back and compares, so a text with a character that does not survive the trip
// is refused instead of stored altered.
std::optional<std::string> ExactCp437(std::string_view utf8) {
  std::string cp = platform::Utf8ToCp437(utf8);
  if (platform::Cp437ToUtf8(cp) != utf8) return std::nullopt;
  return cp;
}

bool HasControlByte(std::string_view s) {
  return std::any_of(s.begin(), s.end(), IsControlByte);
}

std::string EscapeControls(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (IsControlByte(c)) {
      // Room for four characters and the final zero: a TAB becomes \x09.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X",
                    static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

// The order matters. Escaping comes first and removes line breaks, so only ; and " still call for
// quotes; the guard comes before quoting so that it lands inside them. For example, =1;"x" becomes
// "'=1;""x""".
std::string CsvField(const std::string& s) {
  std::string text = EscapeControls(s);
  if (!text.empty() && kGuardedStarts.find(text.front()) != std::string_view::npos)
    text.insert(0, 1, '\'');
  if (text.find_first_of(";\"") == std::string::npos) return text;
  std::string q = "\"";
  for (char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

std::string CsvFieldText(std::string_view cell) {
  // A leading ' goes only if a guarded character follows: '=1 becomes =1 and ''x becomes 'x, but
  // 'abc stays whole.
  if (cell.size() >= 2 && cell[0] == '\'' && kGuardedStarts.find(cell[1]) != std::string_view::npos)
    cell.remove_prefix(1);
  return std::string(cell);
}

std::string GermanDecimals(double v, int places) {
  std::string s = platform::FixedDecimals(v, places);
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// Keeps at most five decimals: 12.5 goes from 12,50000 to 12,5. The comma stops the removal of
// zeros, so 100 stays 100.
std::string GermanNumber(double v) {
  std::string s = GermanDecimals(v, 5);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == ',') s.pop_back();
  return s;
}

std::size_t TextWidth(std::string_view utf8) {
  // Counts the bytes that do not continue a UTF-8 character: Menü has five bytes and width 4.
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A text already wider than `width` comes back uncut.
std::string PadRight(std::string_view utf8, std::size_t width) {
  std::string out(utf8);
  for (std::size_t w = TextWidth(utf8); w < width; ++w) out += ' ';
  return out;
}

std::string PadLeft(std::string_view utf8, std::size_t width) {
  std::string out;
  for (std::size_t w = TextWidth(utf8); w < width; ++w) out += ' ';
  return out + std::string(utf8);
}

// Fills each line with as many words as fit. Runs of spaces shrink to one, and an empty text still
// gives `first` and a line end.
std::string Wrapped(std::string_view utf8, std::size_t width, std::string_view first,
                    std::string_view next) {
  std::string out, line(first);
  std::size_t used = TextWidth(first), words = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t end = std::min(utf8.find(' ', pos), utf8.size());
    const std::string_view word = utf8.substr(pos, end - pos);
    pos = end + 1;
    if (word.empty()) continue;
    // The first word of a line is exempt, so a word longer than `width` stands whole on its own
    // line instead of looping. The 1 is the space before the word: at width 10, abcd efgh takes 9,
    // and ij would make 12.
    if (words > 0 && used + 1 + TextWidth(word) > width) {
      out += line + "\n";
      line = next;
      used = TextWidth(next);
      words = 0;
    }
    if (words > 0) {
      line += ' ';
      ++used;
    }
    line += word;
    used += TextWidth(word);
    ++words;
  }
  return out + line + "\n";
}

// Takes digits with at most one comma between them, so signs, spaces and exponents are refused.
// `problem` is set only on refusal.
std::optional<double> ParseGermanNumber(const std::string& text, std::string& problem) {
  if (text.find('.') != std::string::npos) {
    problem = "Dezimalkomma erwartet (ein Punkt ist mehrdeutig)";
    return std::nullopt;
  }
  std::size_t commas = 0, digits = 0;
  for (char c : text) {
    if (c == ',')
      ++commas;
    else if (c >= '0' && c <= '9')
      ++digits;
    else {
      problem = "keine Zahl";
      return std::nullopt;
    }
  }
  // The digit count is tested first, which keeps front() and back() away from an empty text. Thus
  // ,5 and 5, and 1,2,3 are refused.
  if (digits == 0 || commas > 1 || text.front() == ',' || text.back() == ',') {
    problem = "keine Zahl";
    return std::nullopt;
  }
  std::string c = text;
  std::replace(c.begin(), c.end(), ',', '.');
  // After the checks only digits and at most one dot are left, so no end pointer is needed to find
  // unread text.
  return std::strtod(c.c_str(), nullptr);
}

}  // namespace nutrotab

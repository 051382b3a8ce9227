// Expected rows of the viewer's picture, and the command that starts it.
#include "tests/viewer/blattlux_test_support.h"

namespace viewertest {

namespace {
std::string Repeat(const std::string& s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}
}  // namespace

std::string BlattluxCommand(const std::vector<std::string>& arguments,
                            const std::string& environment) {
  // `environment` goes in unquoted, so the shell splits it into words. It follows the defaults, so
  // a TERM=vt100 in it overrides the first TERM, and "env -u TERM" starts a second env.
  std::string command =
      "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 " +
      environment + " " + testsupport::ShellQuote(BLATTLUX_PATH);
  for (const std::string& a : arguments) command += " " + testsupport::ShellQuote(a);
  return command;
}

// Works on bytes: a full block is skipped whole as one blank, while other multi-byte characters
// are copied byte by byte and stay intact.
std::string Seen(const std::string& picture) {
  std::string row;
  for (std::size_t i = 0; i < picture.size();) {
    if (picture.compare(i, std::string("█").size(), "█") == 0) {
      row += ' ';
      i += std::string("█").size();
    } else {
      row += picture[i++];
    }
  }
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

std::string TitleRow(const std::string& fileNameField) {
  return Seen("█Blattlux I Utility (C) Nutrobix-Projekt   Text: " + fileNameField +
              "   <ALT>+<P> = Drucker█");
}

std::string KeyRow() {
  return Seen(" ↑↓=Zeile auf/ab   PAGE↑↓=Seite auf/ab   POS1/END=Textanfang/Ende   ESC=Ende████");
}

// Always 80 columns: "Zeile 1" gives 1 + 7 + 72. The text may have at most 79 characters, as the
// unsigned subtraction would wrap beyond that.
std::string AreaPicture(const std::string& text) {
  std::size_t characters = 0;  // UTF-8: every byte that does not continue a character
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return "█" + text + Repeat("█", 79 - characters);
}

std::string AreaRow(const std::string& text) {
  return Seen(AreaPicture(text));
}

// An empty text needs its own case, since a lone blank would never match a row whose trailing
// blanks are removed.
std::string ScrolledRow(const std::string& text) {
  return text.empty() ? std::string() : " " + text;
}

// The last line ends with CR LF too; a count below 1 gives an empty string.
std::string NumberedReport(int lines) {
  std::string out;
  for (int i = 1; i <= lines; ++i) out += "Zeile " + std::to_string(i) + "\r\n";
  return out;
}

}  // namespace viewertest

// The viewer's text screen: an 80 x 25 area at the top left of the terminal with an output
// window, cursor, text and background colours with blink, line insertion and deletion,
// and the keyboard as DOS key codes. The only place that talks to the terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace viewer {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// The console state the drawing works against; screen coordinates count from 1.
struct ConsoleRecord {
  int windowLeft = 1;  // output window, screen columns and rows, inclusive
  int windowTop = 1;
  int windowRight = kScreenColumns;
  int windowBottom = kScreenRows;
  int cursorColumn = 1;  // within the window
  int cursorRow = 1;
  int textColor = 7;   // 0..15, + 128 for blink
  int background = 0;  // 0..7
};
extern ConsoleRecord Console;

// Why the terminal could not be taken over; each has its own message.
enum class TerminalStart {
  kStarted,
  kNoTerminal,          // standard input or output is not a terminal
  kNoType,              // TERM is not set
  kUnknownType,         // no terminal description for TERM
  kNoCursorAddressing,  // the terminal cannot put the cursor at a row and column (TERM=dumb)
  kSizeUnknown,         // the terminal does not tell its size
  kTooSmall,            // fewer than 80 columns or 25 rows
};

// What StartTerminal found; everything but kStarted leaves the terminal untouched.
struct TerminalFound {
  TerminalStart start = TerminalStart::kStarted;
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;
  std::string type;  // TERM
  int width = 0;     // the size found in columns and rows (0 when none)
  int height = 0;
};

// The lines (CP437) shown while the terminal is resized smaller than the screen.
using SizeNotice = std::vector<platform::Text255> (*)(int width, int height);

// Takes over the terminal (no alternate screen: what is drawn stays after the end). A
// resize below 80 x 25 shows `notice` until the terminal is large enough again; then the
// picture comes back whole. The program goes on meanwhile.
TerminalFound StartTerminal(SizeNotice notice);
// Gives the terminal back with the cursor where the console's cursor is; with
// `lineEnd` one line end follows there, which scrolls a 25-row terminal up by one row.
void EndTerminal(bool lineEnd);

void SetWindow(int left, int top, int right, int bottom);
void MoveCursor(int column, int row);
void SetTextColor(int color);
void SetBackground(int color);
// Writes CP437 characters at the cursor in the current colours; the cursor moves on.
// Characters past the window's right edge are not written.
void WriteText(std::string_view cp437);
// Writes `count` copies of one CP437 character the same way (in one piece).
void WriteRepeated(char cp437, int count);
// Cursor to column 1 of the next window row (the window scrolls up at its last row).
void WriteLineEnd();
// At the cursor's row: insert an empty line in the current colours (the rows below move
// down, the window's last row is lost), or delete the row (the rows below move up, an
// empty line comes in at the bottom).
void InsertLine();
void DeleteLine();
// Fills the window with blanks in the current colours; cursor to 1, 1.
void ClearScreen();
// Shows what was drawn since the last call (one terminal update).
void Present();
// The same once a display refresh has passed since the last update; otherwise what was
// drawn waits for the next one. For pictures that a fast program replaces before the eye
// could see them (the wait boxes and the progress bar of a report read in milliseconds).
void PresentAtRefresh();
void Delay(int milliseconds);

// The keyboard as the DOS BIOS gave it: characters as CP437 bytes, keys without one as 0
// followed by the PC scan code, in the order they were typed. ESC and "p" in one read (the
// terminal's ALT+P) are 0, 25, and so is "ð" (ALT+P from a terminal that sets the eighth
// bit); any other ESC is 27 (the rule: viewer/key_input.cpp).
bool KeyWaiting();
int ReadKey();  // waits

}  // namespace viewer

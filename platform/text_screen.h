// The DOS text screen Blattlux draws on: 80 x 25 cells, each a CP437 character in a text
// colour on a background, an output window with its cursor, line insertion and deletion,
// the keyboard as DOS key codes, and delays. The drawing changes an image of the cells; a
// back-end behind TextDevice shows it (the terminal, platform/terminal/terminal.h, or the
// headless cell screen of the tests, platform/terminal/cell_screen.h), installed in one
// place.
//
// Size. While the back-end's screen is smaller than 80 x 25 it shows a notice instead of
// the picture; the drawing goes on in the image, which is shown whole once it fits again.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace platform::textscreen {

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

// One cell as the drawing left it, as the DOS text mode held it: the CP437 character (a
// blank for 0) and its attribute byte, the text colour (0..15, + 128 for blink) with the
// background (0..7) times 16.
struct Cell {
  char character = ' ';
  std::uint8_t attribute = 0x07;  // light grey on black
  int Color() const { return attribute & 0x8F; }
  int Background() const { return (attribute >> 4) & 7; }
  bool operator==(const Cell&) const = default;
};
using Row = std::array<Cell, kScreenColumns>;
using Image = std::array<Row, kScreenRows>;

// Moves rows top0..bottom0 of `rows` by one (up: -1, down: +1) as one block of memory; the
// row that comes in (the last or the first) still holds what it held and is the caller's
// to fill.
template <typename Rows>
void MoveRows(Rows& rows, int top0, int bottom0, int direction) {
  const auto first = rows.begin() + top0;
  const auto last = rows.begin() + bottom0 + 1;
  if (direction < 0)
    std::copy(first + 1, last, first);
  else
    std::copy_backward(first, last - 1, last);
}

// A move of screen rows top0..bottom0 (0-based) by one (up: -1, down: +1); the row that
// comes in is `blank`, in the colours of the moment.
struct RowMove {
  int top0 = 0;
  int bottom0 = 0;
  int direction = -1;
  Cell blank;
};

// Why the screen could not be taken over; each has its own message.
enum class TerminalStart {
  kStarted,
  kNoTerminal,          // standard input or output is not a terminal
  kNoType,              // TERM is not set
  kUnknownType,         // no terminal description for TERM
  kNoCursorAddressing,  // the terminal cannot put the cursor at a row and column (TERM=dumb)
  kSizeUnknown,         // the terminal does not tell its size
  kTooSmall,            // fewer than 80 columns or 25 rows
};

// What StartScreen found; everything but kStarted leaves the terminal untouched.
struct TerminalFound {
  TerminalStart start = TerminalStart::kStarted;
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;
  std::string type;  // TERM
  int width = 0;     // the size found in columns and rows (0 when none)
  int height = 0;
};

// The lines (CP437) shown while the screen is smaller than 80 x 25.
using SizeNotice = std::vector<platform::Text255> (*)(int width, int height);

// A key as the DOS BIOS gave it: a character as its CP437 byte, a key without one as 0
// followed by its PC scan code; count 0 for input that is no key.
struct DosKey {
  int count = 0;
  std::array<int, 2> codes{};
};

// The screen as drawn, what changed since the last present, and the keys read.
struct ScreenRecord {
  bool started = false;
  Image cells{};
  std::array<bool, kScreenRows> changed{};  // rows drawn since the last present
  std::vector<RowMove> moves;               // moves of rows since the last present, in order
  bool tooSmall = false;                    // the notice is shown instead of the picture
  SizeNotice notice = nullptr;
  int width = 0;  // the back-end's screen in columns and rows
  int height = 0;
  std::int64_t presentedAtUs = 0;  // the last present
  // DOS key codes read but not yet taken: one key at most (two codes); the keys after it
  // wait in the back-end, so none is lost.
  std::array<int, 16> keys{};
  std::size_t keyHead = 0;
  std::size_t keyCount = 0;
};
extern ScreenRecord Screen;

enum class KeyRead {
  kKey,      // `key` holds the next key
  kNone,     // no key came (only without waiting)
  kResized,  // the screen's size may have changed: TakeResize says
};

// What a back-end does for the text screen, filled in by the back-end in one place. It
// reads the image, the rows changed and the moves of rows from Screen; once it has shown
// them the text screen clears the changes.
struct TextDevice {
  // Takes the screen over (kStarted), or says why it cannot and leaves it untouched.
  TerminalFound (*Start)();
  // Gives the screen back with the cursor where Console's cursor is and, with `lineEnd`,
  // one line end after it; while too small the notice stays instead of the picture.
  void (*End)(bool lineEnd);
  // Shows Screen's image: the moves and the rows changed since the last present, or all
  // of it when the back-end does not know what its screen shows; one update (the terminal
  // sends the updates that follow a key together, before it looks for the next).
  void (*Present)();
  // Shows the notice from the screen's top left corner instead of the picture.
  void (*ShowNotice)(const std::vector<platform::Text255>& lines);
  // The next key: with `wait` until one comes. An end of the input (or a request to end)
  // comes as ESC.
  KeyRead (*ReadKey)(bool wait, DosKey& key);
  // True with the new size when the screen was resized since the last call; the next
  // present then shows the image whole.
  bool (*TakeResize)(int& width, int& height);
  // Lets up to `milliseconds` pass (less when a signal came).
  void (*Sleep)(int milliseconds);
  // Microseconds since some fixed start.
  std::int64_t (*NowUs)();
};

// No screen: the start finds no terminal, a key wait gets ESC, time is real.
extern const TextDevice kNullTextDevice;
// The back-end the text screen works through: kNullTextDevice until one is installed.
extern TextDevice Installed;

// Installs a back-end.
void InstallTextDevice(const TextDevice& device);

// Takes over the screen (on a terminal no alternate screen: what is drawn stays after the
// end). A resize below 80 x 25 shows `notice` until the screen is large enough again; then
// the picture comes back whole. The program goes on meanwhile.
TerminalFound StartScreen(SizeNotice notice);
// Gives the screen back (see TextDevice::End).
void EndScreen(bool lineEnd);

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
// Shows what was drawn since the last call (one update of the screen).
void Present();
// The same once a display refresh has passed since the last update; otherwise what was
// drawn waits for the next one. For pictures that a fast program replaces before the eye
// could see them (the wait boxes and the progress bar of a report read in milliseconds).
void PresentAtRefresh();
void Delay(int milliseconds);

// The keyboard as the DOS BIOS gave it: characters as CP437 bytes, keys without one as 0
// followed by the PC scan code, in the order they were typed.
bool KeyWaiting();
int ReadKey();  // waits

}  // namespace platform::textscreen

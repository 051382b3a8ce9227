// The viewer's text screen on ncursesw: CP437 cells shown as their Unicode forms, the DOS
// colours mapped to curses colour pairs, and the terminal's keys turned into DOS key codes.
#include "viewer/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/text.h"

namespace viewer {

ConsoleRecord Console;

namespace {

// Wait for the byte after an ESC: terminals send ALT+P as ESC "p" in one write, a person
// cannot type two keys this fast, and a lone ESC still ends the viewer without delay to
// the eye (curses first waits kEscDelayMs for a key sequence, then this).
constexpr int kEscDelayMs = 25;
constexpr int kAltWaitMs = 25;

// DOS colour order (black, blue, green, cyan, red, magenta, brown, grey) to curses'.
constexpr std::array<short, 8> kCursesColor = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                               COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                               COLOR_YELLOW, COLOR_WHITE};

struct TerminalRecord {
  bool started = false;
  bool colors = false;
  bool brightColors = false;          // 16 colours: bright ink uses colours 8..15, else bold
  std::array<short, 16 * 8> pairs{};  // colour pair of (ink, background); 0 = not made yet
  short nextPair = 1;
  // DOS key codes read but not yet taken: one terminal key at most (two codes); keys not
  // yet asked for wait in the terminal's own input buffer, so none is lost.
  std::array<int, 16> keys{};
  std::size_t keyHead = 0;
  std::size_t keyCount = 0;
};
TerminalRecord Terminal;

volatile std::sig_atomic_t StopRequested = 0;

extern "C" void OnStopSignal(int) {
  StopRequested = 1;
}

short PairFor(int ink, int background) {
  if (!Terminal.colors) return 0;
  const int key = (ink & 15) * 8 + (background & 7);
  short& pair = Terminal.pairs[static_cast<std::size_t>(key)];
  if (pair == 0 && Terminal.nextPair < COLOR_PAIRS) {
    short fg = kCursesColor[static_cast<std::size_t>(ink & 7)];
    if ((ink & 8) != 0 && Terminal.brightColors) fg = static_cast<short>(fg + 8);
    pair = Terminal.nextPair++;
    init_pair(pair, fg, kCursesColor[static_cast<std::size_t>(background & 7)]);
  }
  return pair;
}

attr_t AttributesFor(int ink, int background) {
  attr_t attrs = A_NORMAL;
  if ((ink & 128) != 0) attrs |= A_BLINK;
  if ((ink & 8) != 0 && !Terminal.brightColors) attrs |= A_BOLD;
  if (!Terminal.colors && (background & 7) != 0) attrs |= A_REVERSE;  // no colours: light ground
  return attrs;
}

cchar_t Cell(unsigned char cp437, int ink, int background) {
  wchar_t text[2] = {static_cast<wchar_t>(platform::kCp437ToUnicode[cp437]), 0};
  if (cp437 == 0) text[0] = L' ';
  cchar_t cell;
  setcchar(&cell, text, AttributesFor(ink, background), PairFor(ink, background), nullptr);
  return cell;
}

cchar_t Blank() {
  return Cell(' ', Console.textColor, Console.background);
}

cchar_t PlainBlank() {
  cchar_t plain;
  wchar_t space[2] = {L' ', 0};
  setcchar(&plain, space, A_NORMAL, 0, nullptr);
  return plain;
}

// Blanks the terminal cells right of the 80 columns in one screen row (0-based): a line
// that scrolls in across the whole width must not colour the rest of a wide terminal.
void ClearBeyondScreen(int row0) {
  if (COLS <= kScreenColumns) return;
  const cchar_t plain = PlainBlank();
  mvhline_set(row0, kScreenColumns, &plain, COLS - kScreenColumns);
}

// Moves screen rows top0..bottom0 (0-based) by one: up (-1 leaves an empty last row) or
// down (+1 leaves an empty first row); the empty row takes the current colours.
void ScrollRows(int top0, int bottom0, int direction) {
  const cchar_t blank = Blank();
  if (bottom0 > top0) {
    wbkgrndset(stdscr, &blank);
    wsetscrreg(stdscr, top0, bottom0);
    scrollok(stdscr, TRUE);
    wscrl(stdscr, direction < 0 ? 1 : -1);
    scrollok(stdscr, FALSE);
    wsetscrreg(stdscr, 0, LINES - 1);
    const cchar_t plain = PlainBlank();
    wbkgrndset(stdscr, &plain);  // written cells must not take the colours of the blank
  } else {
    mvhline_set(top0, 0, &blank, COLS);
  }
  ClearBeyondScreen(direction < 0 ? bottom0 : top0);
}

void PushKey(int code) {
  if (Terminal.keyCount == Terminal.keys.size()) return;
  Terminal.keys[(Terminal.keyHead + Terminal.keyCount++) % Terminal.keys.size()] = code;
}

void PushExtended(int scanCode) {
  PushKey(0);
  PushKey(scanCode);
}

int ScanCodeOf(wint_t key) {
  switch (key) {
    case KEY_UP:
      return 72;
    case KEY_DOWN:
      return 80;
    case KEY_PPAGE:
      return 73;
    case KEY_NPAGE:
      return 81;
    case KEY_HOME:
    case KEY_FIND:
    case KEY_A1:
      return 71;
    case KEY_END:
    case KEY_SELECT:
    case KEY_C1:
      return 79;
    case KEY_LEFT:
      return 75;
    case KEY_RIGHT:
      return 77;
    case KEY_IC:
      return 82;
    case KEY_DC:
      return 83;
    default:
      break;
  }
  if (key >= static_cast<wint_t>(KEY_F(1)) && key <= static_cast<wint_t>(KEY_F(10)))
    return 59 + static_cast<int>(key - static_cast<wint_t>(KEY_F(1)));
  return -1;
}

// Reads one terminal key into the buffer; false when none came (or only a resize).
bool ReadTerminalKey(bool wait) {
  if (StopRequested != 0) {
    PushKey(27);  // a signal to end is taken as ESC: the normal end, picture left
    return true;
  }
  wint_t key = 0;
  timeout(wait ? -1 : 0);
  const int kind = wget_wch(stdscr, &key);
  if (kind == ERR) {
    if (StopRequested != 0) return ReadTerminalKey(false);
    return false;
  }
  if (kind == KEY_CODE_YES) {
    if (key == KEY_RESIZE) {
      clearok(curscr, TRUE);  // the terminal may have lost the picture: send it again
      refresh();
      return false;
    }
    if (key == KEY_BACKSPACE) {
      PushKey(8);
      return true;
    }
    if (key == KEY_ENTER) {
      PushKey(13);
      return true;
    }
    const int scan = ScanCodeOf(key);
    if (scan < 0) return false;
    PushExtended(scan);
    return true;
  }
  if (key == 27) {
    wint_t next = 0;
    timeout(kAltWaitMs);
    const int nextKind = wget_wch(stdscr, &next);
    if (nextKind == ERR) {
      PushKey(27);
    } else if (nextKind == OK && (next == L'p' || next == L'P')) {
      PushExtended(25);
    } else {
      PushExtended(0);  // another ALT combination: a key without an action
    }
    return true;
  }
  if (key == 0xF0 || key == 0xD0) {
    // A terminal that sends ALT as the eighth bit (xterm's default) gives ALT+P as "ð", with
    // shift "Ð"; neither has a CP437 form, so here they can only be ALT+P.
    PushExtended(25);
  } else if (key == L'\n' || key == L'\r') {
    PushKey(13);
  } else if (key == 127 || key == 8) {
    PushKey(8);
  } else {
    const int cp = platform::Cp437FromCodePoint(static_cast<char32_t>(key));
    if (cp < 0) return false;
    PushKey(cp);
  }
  return true;
}

void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a waiting read returns and sees the request
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

int OutputByte(int c) {
  return std::putchar(c);
}

// What the viewer needs before curses takes the terminal: standard input and output a
// terminal, a description for TERM that can put the cursor anywhere (without it curses
// draws only what falls in place by itself), and at least 80 x 25 cells.
TerminalFound CheckTerminal() {
  TerminalFound found;
  found.inputIsTerminal = isatty(STDIN_FILENO) != 0;
  found.outputIsTerminal = isatty(STDOUT_FILENO) != 0;
  if (!found.inputIsTerminal || !found.outputIsTerminal) {
    found.start = TerminalStart::kNoTerminal;
    return found;
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    found.start = TerminalStart::kNoType;
    return found;
  }
  found.type = type;
  int error = 0;
  if (setupterm(type, STDOUT_FILENO, &error) != OK) {  // also for generic types ("unknown")
    found.start = TerminalStart::kUnknownType;
    return found;
  }
  const bool addressing =
      cursor_address != nullptr && cursor_address != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressing) {
    found.start = TerminalStart::kNoCursorAddressing;
    return found;
  }
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    found.start = TerminalStart::kSizeUnknown;
    return found;
  }
  found.width = size.ws_col;
  found.height = size.ws_row;
  if (found.width < kScreenColumns || found.height < kScreenRows)
    found.start = TerminalStart::kTooSmall;
  return found;
}

}  // namespace

TerminalFound StartTerminal() {
  TerminalFound found = CheckTerminal();
  if (found.start != TerminalStart::kStarted) return found;

  // The screen shows Unicode forms: curses needs a UTF-8 character type for them.
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

  InstallStopHandlers();
  set_escdelay(kEscDelayMs);
  if (newterm(found.type.c_str(), stdout, stdin) == nullptr) {
    found.start = TerminalStart::kUnknownType;
    return found;
  }
  // The picture must stay on the terminal after the end, as on the DOS screen. curses
  // always switches to the terminal's alternate screen (and back at its end, which then
  // only restores the cursor): switch back at once, after its own output, and have it
  // paint the normal screen from scratch.
  if (exit_ca_mode != nullptr && exit_ca_mode != reinterpret_cast<char*>(-1)) {
    refresh();
    tputs(exit_ca_mode, 1, OutputByte);
    std::fflush(stdout);
    clearok(curscr, TRUE);
  }

  Terminal = TerminalRecord{};
  Terminal.started = true;
  if (has_colors()) {
    start_color();
    // With the terminal's default colours known, the end does not erase the last row (the
    // KeyLine on a 25-row terminal) to reset its colours.
    use_default_colors();
    Terminal.colors = true;
    Terminal.brightColors = COLORS >= 16;
  }
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  idlok(stdscr, TRUE);  // single-line steps use the terminal's own line insert and delete
  scrollok(stdscr, FALSE);
  typeahead(-1);  // draw every step even while keys wait: they are read after the move
  curs_set(0);
  Console = ConsoleRecord{};
  return found;
}

void EndTerminal(bool lineEnd) {
  if (!Terminal.started) return;
  const int row0 = Console.windowTop + Console.cursorRow - 2;
  const int column0 = Console.windowLeft + Console.cursorColumn - 2;
  refresh();
  endwin();
  Terminal.started = false;
  // endwin leaves the cursor on the terminal's last row; put it where the program left it.
  tputs(tiparm(cursor_address, row0, column0), 1, OutputByte);
  if (lineEnd) std::putchar('\n');
  std::fflush(stdout);
}

void SetWindow(int left, int top, int right, int bottom) {
  Console.windowLeft = left;
  Console.windowTop = top;
  Console.windowRight = right;
  Console.windowBottom = bottom;
  Console.cursorColumn = 1;
  Console.cursorRow = 1;
}

void MoveCursor(int column, int row) {
  Console.cursorColumn = column;
  Console.cursorRow = row;
}

void SetTextColor(int color) {
  Console.textColor = color;
}

void SetBackground(int color) {
  Console.background = color & 7;
}

void WriteText(std::string_view cp437) {
  const int width = Console.windowRight - Console.windowLeft + 1;
  const int row0 = Console.windowTop + Console.cursorRow - 2;
  for (const char c : cp437) {
    if (Console.cursorColumn > width) break;
    const cchar_t cell = Cell(static_cast<unsigned char>(c), Console.textColor, Console.background);
    mvadd_wch(row0, Console.windowLeft + Console.cursorColumn - 2, &cell);
    ++Console.cursorColumn;
  }
}

void WriteLineEnd() {
  Console.cursorColumn = 1;
  const int height = Console.windowBottom - Console.windowTop + 1;
  if (Console.cursorRow < height) {
    ++Console.cursorRow;
  } else {
    ScrollRows(Console.windowTop - 1, Console.windowBottom - 1, -1);
  }
}

void InsertLine() {
  ScrollRows(Console.windowTop + Console.cursorRow - 2, Console.windowBottom - 1, +1);
}

void DeleteLine() {
  ScrollRows(Console.windowTop + Console.cursorRow - 2, Console.windowBottom - 1, -1);
}

void ClearScreen() {
  const cchar_t blank = Blank();
  const int width = Console.windowRight - Console.windowLeft + 1;
  for (int row = Console.windowTop; row <= Console.windowBottom; ++row)
    mvhline_set(row - 1, Console.windowLeft - 1, &blank, width);
  MoveCursor(1, 1);
}

void Present() {
  refresh();
}

void Delay(int milliseconds) {
  napms(milliseconds);
}

bool KeyWaiting() {
  if (Terminal.keyCount > 0) return true;
  while (ReadTerminalKey(false)) {
    if (Terminal.keyCount > 0) return true;
  }
  return Terminal.keyCount > 0;
}

int ReadKey() {
  while (Terminal.keyCount == 0) ReadTerminalKey(true);
  const int code = Terminal.keys[Terminal.keyHead];
  Terminal.keyHead = (Terminal.keyHead + 1) % Terminal.keys.size();
  --Terminal.keyCount;
  return code;
}

}  // namespace viewer

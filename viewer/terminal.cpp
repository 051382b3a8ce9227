// The viewer's text screen on ncursesw: CP437 cells shown as their Unicode forms, the DOS
// colours mapped to curses colour pairs, and the terminal's keys turned into DOS key codes.
#include "viewer/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/dos_keys.h"
#include "platform/text.h"
#include "viewer/key_input.h"

namespace viewer {

namespace keys = platform::keys;

ConsoleRecord Console;

namespace {

// How long bytes that begin a key sequence (a lone ESC among them) wait for the rest: a
// terminal's write that reached us in two reads is whole by then, and a lone ESC still
// ends the viewer without a delay to the eye.
constexpr int kSequenceWaitMs = 25;

// A display refresh: updates closer together than this are not seen one by one.
constexpr std::chrono::milliseconds kRefresh{16};

// DOS colour order (black, blue, green, cyan, red, magenta, brown, grey) to curses'.
constexpr std::array<short, 8> kCursesColor = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                               COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                               COLOR_YELLOW, COLOR_WHITE};

// A string capability the terminal description has.
bool HasString(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1) &&
         *capability != '\0';
}

struct TerminalRecord {
  bool started = false;
  bool colors = false;
  bool brightColors = false;          // 16 colours: bright ink uses colours 8..15, else bold
  std::array<short, 16 * 8> pairs{};  // colour pair of (ink, background); 0 = not made yet
  short nextPair = 1;
  // DOS key codes read but not yet taken: one terminal key at most (two codes); the bytes
  // of later keys wait in `input` or the terminal's own buffer, so none is lost.
  std::array<int, 16> keys{};
  std::size_t keyHead = 0;
  std::size_t keyCount = 0;
  KeyInput input;                  // bytes read, not yet keys
  std::vector<KeyString> strings;  // what the terminal's keys send
  bool inputEnded = false;         // the terminal is gone: taken as ESC
  // While the terminal is smaller than the screen it shows `notice` instead; the drawing
  // goes on in curses' screen, which keeps its size, and is shown whole once it fits.
  bool tooSmall = false;
  SizeNotice notice = nullptr;
  int width = 0;  // the terminal's size in columns and rows
  int height = 0;
  std::chrono::steady_clock::time_point presentedAt{};  // the last update
  bool drawnSincePresent = false;                       // cells changed since the last update
};
TerminalRecord Terminal;

// What the terminal is set to draw with: attributes and colour pair.
struct Look {
  attr_t attrs = A_NORMAL;
  short pair = 0;  // the terminal's own colours
};

// A single-line scroll of a window and the row it brings in, sent without curses' screen
// update: curses would compare the whole screen after the scroll to find it again, which
// was most of a step's time. The terminal is sent the scroll, the row and the cursor back
// where curses left it, in one write; curses' image of the terminal (curscr) is moved the
// same way, so that its next update starts from what the terminal shows. Taken only for a
// scroll that follows a present, with nothing but its own row drawn before the next
// present; anything else goes through curses.
struct ScrollStepRecord {
  bool possible = false;    // colours, back colour erase, scroll region, scrolling, addressing
  bool pending = false;     // a scroll waits for the present
  bool otherDrawn = false;  // cells outside the row were drawn meanwhile
  int row0 = -1;            // the row the scroll brought in
  int cursorRow = 0;        // where curses believes the terminal's cursor is
  int cursorColumn = 0;
  std::string bytes;         // the scroll, to be sent first
  Look look;                 // what the terminal draws with after them
  bool wholeScreen = false;  // the next present paints the cleared screen alone
};
ScrollStepRecord ScrollStep;

// Cells of screen row `row0` changed.
void Drawn(int row0) {
  Terminal.drawnSincePresent = true;
  if (ScrollStep.pending && row0 != ScrollStep.row0) ScrollStep.otherDrawn = true;
}

volatile std::sig_atomic_t StopRequested = 0;
volatile std::sig_atomic_t ResizeSeen = 0;
// Written by the signal handlers so that a wait for input (poll) wakes up.
int WakeRead = -1;
int WakeWrite = -1;

void Wake() {
  const int saved = errno;
  const char byte = 1;
  static_cast<void>(write(WakeWrite, &byte, 1));  // a full pipe wakes the poll already
  errno = saved;
}

extern "C" void OnStopSignal(int) {
  StopRequested = 1;
  Wake();
}

extern "C" void OnResizeSignal(int) {
  ResizeSeen = 1;
  Wake();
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

constexpr unsigned char kFullBlock = 0xDB;

cchar_t Cell(unsigned char cp437, int ink, int background) {
  // What looks the same is sent the same way, in the fewest bytes: a full block in the
  // colour of its ground is a blank on that ground, and a blank shows no ink, so every
  // blank takes black (the ink of the text) and keeps only its blinking (as the blanks
  // between blinking words do): a row of ground and text then needs no change of colours,
  // and the terminal can clear the rest of a row in one sequence. Without colours a block
  // and a blank look different and stay what they are.
  const bool blockOfGround =
      cp437 == kFullBlock && Terminal.colors && (ink & 0x8F) == (background & 7);
  if (cp437 == 0 || cp437 == ' ' || blockOfGround) {
    cp437 = ' ';
    ink &= 0x80;
  }
  wchar_t text[2] = {static_cast<wchar_t>(platform::kCp437ToUnicode[cp437]), 0};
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

void AppendCapability(std::string& out, const char* capability) {
  if (HasString(capability)) out += capability;
}

// A capability with parameters, formatted once: a step uses the same few again and again.
void AppendFormatted(std::string& out, const char* capability, int a, int b = 0) {
  static std::map<std::tuple<const char*, int, int>, std::string> formatted;
  auto found = formatted.find({capability, a, b});
  if (found == formatted.end()) {
    const char* text = tiparm(capability, a, b);
    found = formatted.emplace(std::make_tuple(capability, a, b), HasString(text) ? text : "").first;
  }
  out += found->second;
}

// Sets the terminal from `from` to `to`, with a reset only when an attribute goes.
void AppendLook(std::string& out, const Look& from, const Look& to) {
  constexpr attr_t kShown = A_BLINK | A_BOLD | A_REVERSE;
  const bool reset = (from.attrs & ~to.attrs & kShown) != 0;
  if (reset) AppendCapability(out, exit_attribute_mode);
  const attr_t added = reset ? to.attrs : to.attrs & ~from.attrs;
  if ((added & A_BLINK) != 0) AppendCapability(out, enter_blink_mode);
  if ((added & A_BOLD) != 0) AppendCapability(out, enter_bold_mode);
  if ((added & A_REVERSE) != 0) AppendCapability(out, enter_reverse_mode);
  if (!reset && to.pair == from.pair) return;
  short ink = -1, ground = -1;
  if (to.pair > 0) pair_content(to.pair, &ink, &ground);
  if (ink < 0 || ground < 0) AppendCapability(out, orig_pair);
  if (ink >= 0) AppendFormatted(out, set_a_foreground, ink);
  if (ground >= 0) AppendFormatted(out, set_a_background, ground);
}

Look LookOf(const cchar_t& cell, wchar_t& character) {
  wchar_t text[CCHARW_MAX + 1] = {};
  Look look;
  getcchar(&cell, text, &look.attrs, &look.pair, nullptr);
  look.attrs &= A_ATTRIBUTES & ~A_COLOR;
  character = text[0];
  return look;
}

// A character of the screen (a CP437 character's Unicode form, below U+10000) in UTF-8.
void AppendUtf8(std::string& out, wchar_t character) {
  const auto c = static_cast<std::uint32_t>(character);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += ' ';
  }
}

void AppendCursorTo(std::string& out, int row0, int column0) {
  AppendFormatted(out, cursor_address, row0, column0);
}

// Whether the terminal can take single-line steps without curses (see ScrollStepRecord).
bool CanStepAlone() {
  return Terminal.colors && back_color_erase && HasString(change_scroll_region) &&
         HasString(scroll_forward) && HasString(scroll_reverse) && HasString(cursor_address) &&
         HasString(clr_eol) && HasString(exit_attribute_mode) && HasString(orig_pair) &&
         HasString(set_a_foreground) && HasString(set_a_background);
}

// Moves the rows top0..bottom0 of one of curses' images by one, the empty row in `blank`.
void ScrollImage(WINDOW* image, int top0, int bottom0, int direction, const cchar_t& blank) {
  cchar_t kept;
  wgetbkgrnd(image, &kept);
  wbkgrndset(image, &blank);
  wsetscrreg(image, top0, bottom0);
  scrollok(image, TRUE);
  wscrl(image, direction < 0 ? 1 : -1);
  scrollok(image, FALSE);
  wsetscrreg(image, 0, LINES - 1);
  wbkgrndset(image, &kept);
}

// Starts a step alone when it may be one: the scroll on curses' images and its bytes.
void BeginStepAlone(int top0, int bottom0, int direction, const cchar_t& blank) {
  if (!ScrollStep.possible || ScrollStep.pending || Terminal.drawnSincePresent || Terminal.tooSmall)
    return;
  ScrollStep.pending = true;
  ScrollStep.otherDrawn = false;
  ScrollStep.row0 = direction < 0 ? bottom0 : top0;
  ScrollStep.cursorRow = getcury(curscr);
  ScrollStep.cursorColumn = getcurx(curscr);
  ScrollImage(curscr, top0, bottom0, direction, blank);
  std::string& out = ScrollStep.bytes;
  out.clear();
  wchar_t character = 0;
  ScrollStep.look = LookOf(blank, character);
  // Every update ends with the terminal's own look; the row that comes in takes the ground.
  AppendLook(out, Look{}, ScrollStep.look);
  AppendFormatted(out, change_scroll_region, top0, bottom0);
  AppendCursorTo(out, ScrollStep.row0, 0);
  AppendCapability(out, direction < 0 ? scroll_forward : scroll_reverse);
  AppendFormatted(out, change_scroll_region, 0, LINES - 1);
}

void WriteAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// A pending scroll goes out alone before curses updates the screen its own way.
void SendPendingScroll() {
  if (!ScrollStep.pending) return;
  ScrollStep.pending = false;
  std::string out = ScrollStep.bytes;
  AppendCapability(out, exit_attribute_mode);
  AppendCapability(out, orig_pair);
  AppendCursorTo(out, ScrollStep.cursorRow, ScrollStep.cursorColumn);
  WriteAll(out);
}

// Sends the pending scroll with its row, both as curses' images now hold them; false when
// the step must go through curses.
bool PresentStepAlone() {
  if (!ScrollStep.pending || ScrollStep.otherDrawn) return false;
  ScrollStep.pending = false;
  std::string out = ScrollStep.bytes;
  const int row0 = ScrollStep.row0;
  std::array<cchar_t, kScreenColumns + 1> cells{};
  mvwin_wchnstr(stdscr, row0, 0, cells.data(), kScreenColumns);
  std::array<Look, kScreenColumns> looks;
  std::array<wchar_t, kScreenColumns> characters{};
  // Neighbouring cells mostly share their look: it is read once for each run of them.
  for (std::size_t c = 0; c < looks.size(); ++c) {
    if (c > 0 && cells[c].attr == cells[c - 1].attr &&
        cells[c].ext_color == cells[c - 1].ext_color) {
      looks[c] = looks[c - 1];
      characters[c] = cells[c].chars[0];
    } else {
      looks[c] = LookOf(cells[c], characters[c]);
    }
  }
  // Trailing blanks of one look are cleared in one sequence when the row ends at the
  // screen's edge; on a wider terminal they are written, and the rest is plain.
  int end = kScreenColumns;
  if (COLS == kScreenColumns) {
    const Look& last = looks[kScreenColumns - 1];
    while (end > 0 && characters[static_cast<std::size_t>(end - 1)] == L' ' &&
           looks[static_cast<std::size_t>(end - 1)].attrs == last.attrs &&
           looks[static_cast<std::size_t>(end - 1)].pair == last.pair)
      --end;
  }
  AppendCursorTo(out, row0, 0);
  Look shown = ScrollStep.look;
  for (int column = 0; column < kScreenColumns; ++column) {
    const Look& look = looks[static_cast<std::size_t>(column)];
    if (look.attrs != shown.attrs || look.pair != shown.pair) {
      AppendLook(out, shown, look);
      shown = look;
    }
    if (column == end) {
      AppendCapability(out, clr_eol);
      break;
    }
    AppendUtf8(out, characters[static_cast<std::size_t>(column)]);
  }
  AppendCapability(out, exit_attribute_mode);
  AppendCapability(out, orig_pair);
  if (COLS > kScreenColumns) AppendCapability(out, clr_eol);
  // The cursor stands after the row's text; it goes back where curses believes it is.
  const bool inPlace = ScrollStep.cursorRow == row0 && ScrollStep.cursorColumn == end &&
                       end < kScreenColumns && COLS == kScreenColumns;
  if (!inPlace) AppendCursorTo(out, ScrollStep.cursorRow, ScrollStep.cursorColumn);
  // curses' image of the terminal takes the row as sent. The moved rows stay marked as
  // changed in stdscr: its next update copies them and finds nothing to send.
  mvwadd_wchnstr(curscr, row0, 0, cells.data(), kScreenColumns);
  if (COLS > kScreenColumns) {
    const cchar_t plain = PlainBlank();
    mvwhline_set(curscr, row0, kScreenColumns, &plain, COLS - kScreenColumns);
  }
  wmove(curscr, ScrollStep.cursorRow, ScrollStep.cursorColumn);
  WriteAll(out);
  return true;
}

// Sends the row of cells (the screen's width) from column 0 after a cursor move: the
// looks as they change and the characters; trailing blanks of one look are cleared in one
// sequence, and left out where they are the terminal's own blanks on a cleared row.
// `shown` is what the terminal draws with before and after. False when the row would end
// in the last cell of the last row (which could scroll it).
bool AppendRow(std::string& out, const cchar_t* cells, int row0, bool cleared, Look& shown) {
  std::array<Look, 512> looks;
  std::array<wchar_t, 512> characters{};
  const int width = std::min(COLS, static_cast<int>(looks.size()));
  for (int c = 0; c < width; ++c) {
    const auto i = static_cast<std::size_t>(c);
    if (c > 0 && cells[i].attr == cells[i - 1].attr &&
        cells[i].ext_color == cells[i - 1].ext_color) {
      looks[i] = looks[i - 1];
      characters[i] = cells[i].chars[0];
    } else {
      looks[i] = LookOf(cells[i], characters[i]);
    }
  }
  const Look& last = looks[static_cast<std::size_t>(width - 1)];
  int end = width;
  while (end > 0 && characters[static_cast<std::size_t>(end - 1)] == L' ' &&
         looks[static_cast<std::size_t>(end - 1)].attrs == last.attrs &&
         looks[static_cast<std::size_t>(end - 1)].pair == last.pair)
    --end;
  const bool plainEnd = last.attrs == A_NORMAL && last.pair == 0;
  if (end == 0 && cleared && plainEnd) return true;  // nothing to send
  if (end == width && row0 == LINES - 1) return false;
  if (!move_standout_mode && (shown.attrs != A_NORMAL || shown.pair != 0)) {
    AppendLook(out, shown, Look{});
    shown = Look{};
  }
  AppendCursorTo(out, row0, 0);
  for (int column = 0; column < end; ++column) {
    const Look& look = looks[static_cast<std::size_t>(column)];
    if (look.attrs != shown.attrs || look.pair != shown.pair) {
      AppendLook(out, shown, look);
      shown = look;
    }
    AppendUtf8(out, characters[static_cast<std::size_t>(column)]);
  }
  if (end < width && !(cleared && plainEnd)) {
    if (last.attrs != shown.attrs || last.pair != shown.pair) {
      AppendLook(out, shown, last);
      shown = last;
    }
    AppendCapability(out, clr_eol);
  }
  return true;
}

// The first present after the start paints the cleared screen itself, row by row from
// what the viewer drew: curses would weigh every cursor move of it. curses' image of the
// terminal takes the picture, so that its later updates start from it. False when the
// screen must go through curses.
bool PresentWholeScreen() {
  if (!ScrollStep.wholeScreen) return false;
  ScrollStep.wholeScreen = false;
  if (!ScrollStep.possible || !HasString(clear_screen) || COLS > 512) return false;
  std::string out;
  AppendCapability(out, exit_attribute_mode);
  AppendCapability(out, orig_pair);
  AppendCapability(out, clear_screen);
  // The cursors of the window and of curses' image stay; the terminal's goes back where
  // curses believes it is.
  const int drawRow = getcury(stdscr);
  const int drawColumn = getcurx(stdscr);
  const int cursorRow = getcury(curscr);
  const int cursorColumn = getcurx(curscr);
  std::vector<cchar_t> cells(static_cast<std::size_t>(COLS) + 1);
  bool alone = true;
  Look shown;
  for (int row0 = 0; row0 < LINES && alone; ++row0) {
    mvwin_wchnstr(stdscr, row0, 0, cells.data(), COLS);
    alone = AppendRow(out, cells.data(), row0, true, shown);
  }
  if (alone) {
    // Every update ends with the terminal's own look.
    AppendCapability(out, exit_attribute_mode);
    AppendCapability(out, orig_pair);
    AppendCursorTo(out, cursorRow, cursorColumn);
    for (int row0 = 0; row0 < LINES; ++row0) {
      mvwin_wchnstr(stdscr, row0, 0, cells.data(), COLS);
      mvwadd_wchnstr(curscr, row0, 0, cells.data(), COLS);
    }
    wmove(curscr, cursorRow, cursorColumn);
    clearok(curscr, FALSE);
  }
  wmove(stdscr, drawRow, drawColumn);
  if (!alone) return false;
  WriteAll(out);
  return true;
}

// Moves screen rows top0..bottom0 (0-based) by one: up (-1 leaves an empty last row) or
// down (+1 leaves an empty first row); the empty row takes the current colours.
void ScrollRows(int top0, int bottom0, int direction) {
  const cchar_t blank = Blank();
  if (bottom0 > top0) {
    BeginStepAlone(top0, bottom0, direction, blank);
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
    Drawn(top0);
  }
  ClearBeyondScreen(direction < 0 ? bottom0 : top0);
  Terminal.drawnSincePresent = true;
}

void PushKey(int code) {
  if (Terminal.keyCount == Terminal.keys.size()) return;
  Terminal.keys[(Terminal.keyHead + Terminal.keyCount++) % Terminal.keys.size()] = code;
}

int OutputByte(int c) {
  return std::putchar(c);
}

void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // the handler wakes the wait for input through the pipe
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  // Installed before curses starts, so that curses leaves the resize to the viewer: it
  // would cut its screen to a smaller terminal and lose the picture.
  action.sa_handler = OnResizeSignal;
  sigaction(SIGWINCH, &action, nullptr);
}

// The notice for a terminal too small for the screen, in its default colours from its top
// left corner; the cursor stays after it.
void ShowSizeNotice() {
  if (Terminal.notice == nullptr) return;
  vidattr(A_NORMAL);  // through curses, which then knows the colours it left
  if (HasString(clear_screen)) tputs(clear_screen, 1, OutputByte);
  for (const platform::Text255& line : Terminal.notice(Terminal.width, Terminal.height)) {
    const std::string utf8 = platform::Cp437ToUtf8(line.view()) + "\r\n";
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  }
  std::fflush(stdout);
}

// After a resize: the whole picture again once the terminal holds it, else the notice.
void TakeResize() {
  if (ResizeSeen == 0 || !Terminal.started) return;
  ResizeSeen = 0;
  // Whatever comes next repaints the whole screen: a pending scroll has no more to send.
  ScrollStep.pending = false;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return;
  Terminal.width = size.ws_col;
  Terminal.height = size.ws_row;
  if (Terminal.width >= kScreenColumns && Terminal.height >= kScreenRows) {
    Terminal.tooSmall = false;
    resizeterm(Terminal.height, Terminal.width);  // the 80 x 25 cells fit in both sizes
    clearok(curscr, TRUE);                        // what the terminal shows is unknown
    refresh();
  } else {
    Terminal.tooSmall = true;
    ShowSizeNotice();
  }
}

// Waits up to `milliseconds` for a signal.
void WaitForSignal(int milliseconds) {
  pollfd wait = {WakeRead, POLLIN, 0};
  if (poll(&wait, 1, milliseconds) <= 0) return;
  char drained[64];
  while (read(WakeRead, drained, sizeof drained) > 0) {
  }
}

// The key strings of the terminal description, then the usual forms (a terminal may send
// those whatever its description says, for example before the keypad mode is set).
std::vector<KeyString> TerminalKeyStrings() {
  struct Capability {
    const char* name;
    DosKey key;
  };
  const auto extended = [](int scanCode) { return DosKey{2, {0, scanCode}}; };
  std::vector<Capability> capabilities = {{"kcuu1", extended(keys::kUp)},
                                          {"kcud1", extended(keys::kDown)},
                                          {"kcub1", extended(keys::kLeft)},
                                          {"kcuf1", extended(keys::kRight)},
                                          {"kpp", extended(keys::kPageUp)},
                                          {"knp", extended(keys::kPageDown)},
                                          {"khome", extended(keys::kHome)},
                                          {"kfnd", extended(keys::kHome)},
                                          {"ka1", extended(keys::kHome)},
                                          {"kend", extended(keys::kEnd)},
                                          {"kslt", extended(keys::kEnd)},
                                          {"kc1", extended(keys::kEnd)},
                                          {"kich1", extended(keys::kInsert)},
                                          {"kdch1", extended(keys::kDelete)},
                                          {"kbs", DosKey{1, {keys::kBackspace, 0}}},
                                          {"kent", DosKey{1, {keys::kEnter, 0}}}};
  static constexpr const char* kFunctionKeys[] = {"kf1", "kf2", "kf3", "kf4", "kf5",
                                                  "kf6", "kf7", "kf8", "kf9", "kf10"};
  for (int i = 0; i < 10; ++i) capabilities.push_back({kFunctionKeys[i], extended(keys::kF1 + i)});
  std::vector<KeyString> strings;
  for (const Capability& c : capabilities) {
    const char* bytes = tigetstr(c.name);
    if (HasString(bytes)) strings.push_back({bytes, c.key});
  }
  for (KeyString& common : CommonKeyStrings()) strings.push_back(std::move(common));
  return strings;
}

// Waits up to `waitMs` (-1: as long as it takes) for input or a signal and takes what the
// terminal sent; true when bytes came.
bool ReadInput(int waitMs) {
  pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeRead, POLLIN, 0}};
  if (poll(waits, 2, waitMs) <= 0) return false;
  if (waits[1].revents != 0) {
    char drained[64];
    while (read(WakeRead, drained, sizeof drained) > 0) {
    }
  }
  if (waits[0].revents == 0) return false;
  char bytes[256];
  const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
  if (got > 0) {
    TakeRead(Terminal.input, std::string_view(bytes, static_cast<std::size_t>(got)));
    return true;
  }
  if (got == 0 || (errno != EINTR && errno != EAGAIN)) Terminal.inputEnded = true;
  return false;
}

// Puts the next key into the buffer; with `wait` it waits for one. False when none came.
bool ReadTerminalKey(bool wait) {
  bool readOnce = false;
  for (;;) {
    TakeResize();
    if (StopRequested != 0 || Terminal.inputEnded) {
      PushKey(keys::kEsc);  // a signal to end is taken as ESC: the normal end, picture left
      return true;
    }
    DosKey key;
    KeyStep step = NextKey(Terminal.input, Terminal.strings, true, key);
    if (step == KeyStep::kWaitForMore) {
      if (ReadInput(kSequenceWaitMs)) continue;
      step = NextKey(Terminal.input, Terminal.strings, false, key);  // nothing more came
    }
    if (step == KeyStep::kTaken) {
      for (int i = 0; i < key.count; ++i) PushKey(key.codes[static_cast<std::size_t>(i)]);
      if (key.count > 0) return true;
      continue;
    }
    if (!wait && readOnce) return false;
    ReadInput(wait ? -1 : 0);
    readOnce = true;
  }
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

TerminalFound StartTerminal(SizeNotice notice) {
  TerminalFound found = CheckTerminal();
  if (found.start != TerminalStart::kStarted) return found;

  // The screen shows Unicode forms: curses needs a UTF-8 character type for them.
  // Only the character type: the viewer formats nothing by the locale, and loading every
  // category of it was a tenth of the start.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

  int wake[2];
  if (WakeRead < 0 && pipe2(wake, O_NONBLOCK | O_CLOEXEC) == 0) {
    WakeRead = wake[0];
    WakeWrite = wake[1];
  }
  InstallStopHandlers();
  if (newterm(found.type.c_str(), stdout, stdin) == nullptr) {
    found.start = TerminalStart::kUnknownType;
    return found;
  }
  // The picture must stay on the terminal after the end, as on the DOS screen. curses
  // always switches to the terminal's alternate screen (and back at its end, which then
  // only restores the cursor): switch back at once, after its own output, and have it
  // paint the normal screen from scratch. The keys are read here, not by curses, so the
  // keypad mode in which the cursor keys send what the description says is set here too.
  // curses writes each update from a buffer of its own, but flushes it after every cursor
  // move until it has once come back from endwin: one round trip here, so that each present
  // is one write() instead of one per line. (endwin sends what newterm left in the buffer;
  // an update before it would only clear the alternate screen.)
  endwin();
  refresh();
  if (HasString(exit_ca_mode)) {
    tputs(exit_ca_mode, 1, OutputByte);
    clearok(curscr, TRUE);
  }
  if (HasString(keypad_xmit)) tputs(keypad_xmit, 1, OutputByte);
  std::fflush(stdout);

  Terminal = TerminalRecord{};
  Terminal.started = true;
  Terminal.presentedAt = std::chrono::steady_clock::now();  // the cleared screen above
  Terminal.notice = notice;
  Terminal.width = found.width;
  Terminal.height = found.height;
  if (has_colors()) {
    start_color();
    // With the terminal's default colours known, the end does not erase the last row (the
    // KeyLine on a 25-row terminal) to reset its colours.
    use_default_colors();
    Terminal.colors = true;
    Terminal.brightColors = COLORS >= 16;
  }
  // cbreak() is left out: newterm has set that mode already, and each change of the
  // terminal's modes waits for its output to drain.
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Single-line steps use the terminal's own scrolling: sent alone where the terminal
  // allows it (curses then never has to look for scrolled lines), else found by curses.
  ScrollStep = ScrollStepRecord{};
  ScrollStep.possible = CanStepAlone();
  ScrollStep.wholeScreen = HasString(exit_ca_mode);  // curses would clear the screen anyway
  idlok(stdscr, ScrollStep.possible ? FALSE : TRUE);
  scrollok(stdscr, FALSE);
  typeahead(-1);  // draw every step even while keys wait: they are read after the move
  curs_set(0);
  Terminal.strings = TerminalKeyStrings();
  Console = ConsoleRecord{};
  return found;
}

void EndTerminal(bool lineEnd) {
  if (!Terminal.started) return;
  const int row0 = Console.windowTop + Console.cursorRow - 2;
  const int column0 = Console.windowLeft + Console.cursorColumn - 2;
  if (!Terminal.tooSmall) {
    SendPendingScroll();
    refresh();
  }
  if (HasString(keypad_local)) tputs(keypad_local, 1, OutputByte);
  std::fflush(stdout);
  endwin();
  Terminal.started = false;
  if (Terminal.tooSmall) {  // the picture does not fit: the notice stays, the prompt below
    ShowSizeNotice();
    return;
  }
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
  Drawn(row0);
  const int room = std::max(0, width - Console.cursorColumn + 1);
  const auto count = std::min(cp437.size(), static_cast<std::size_t>(room));
  if (count == 0) return;
  // The cells in one piece. Cell() gives every character other than a blank the same
  // look, and every blank the same cell: each is made once, the characters only differ
  // in their first wide character.
  const int ink = Console.textColor;
  const int ground = Console.background;
  const bool blockIsBlank = Terminal.colors && (ink & 0x8F) == (ground & 7);
  const cchar_t blank = Cell(' ', ink, ground);
  cchar_t text{};
  bool textMade = false;
  std::array<cchar_t, kScreenColumns> cells;
  for (std::size_t i = 0; i < count; ++i) {
    const auto c = static_cast<unsigned char>(cp437[i]);
    if (c == 0 || c == ' ' || (c == kFullBlock && blockIsBlank)) {
      cells[i] = blank;
      continue;
    }
    if (!textMade) {
      text = Cell(c, ink, ground);
      textMade = true;
    }
    cells[i] = text;
    cells[i].chars[0] = static_cast<wchar_t>(platform::kCp437ToUnicode[c]);
  }
  const int column0 = Console.windowLeft + Console.cursorColumn - 2;
  mvadd_wchnstr(row0, column0, cells.data(), static_cast<int>(count));
  Console.cursorColumn += static_cast<int>(count);
  // The cursor of curses' screen goes where writing the cells one by one leaves it: after
  // them, or at the start of the next row after the last column (at the last row, there).
  const int after = column0 + static_cast<int>(count);
  if (after < COLS)
    move(row0, after);
  else if (row0 + 1 < LINES)
    move(row0 + 1, 0);
  else
    move(row0, COLS - 1);
}

void WriteRepeated(char cp437, int count) {
  const int width = Console.windowRight - Console.windowLeft + 1;
  const int row0 = Console.windowTop + Console.cursorRow - 2;
  Drawn(row0);
  const int shown = std::min(count, width - Console.cursorColumn + 1);
  if (shown <= 0) return;
  const cchar_t cell =
      Cell(static_cast<unsigned char>(cp437), Console.textColor, Console.background);
  mvhline_set(row0, Console.windowLeft + Console.cursorColumn - 2, &cell, shown);
  Console.cursorColumn += shown;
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
  for (int row = Console.windowTop; row <= Console.windowBottom; ++row) {
    mvhline_set(row - 1, Console.windowLeft - 1, &blank, width);
    Drawn(row - 1);
  }
  MoveCursor(1, 1);
}

void Present() {
  TakeResize();
  if (!Terminal.tooSmall && !PresentStepAlone() && !PresentWholeScreen()) {
    SendPendingScroll();
    refresh();
  }
  Terminal.drawnSincePresent = false;
  Terminal.presentedAt = std::chrono::steady_clock::now();
}

void PresentAtRefresh() {
  if (std::chrono::steady_clock::now() - Terminal.presentedAt >= kRefresh) Present();
}

void Delay(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (auto now = std::chrono::steady_clock::now(); now < end;
       now = std::chrono::steady_clock::now()) {
    WaitForSignal(
        static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(end - now).count()));
    TakeResize();
  }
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

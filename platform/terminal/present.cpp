// The terminal's cells and the bytes of an update, from the terminal's description.
#include "platform/terminal/present.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/terminal/description.h"
#include "platform/text.h"

namespace platform::terminal {

using textscreen::kScreenColumns;
using textscreen::kScreenRows;

ShownRecord Shown;

namespace {

// DOS colour order (black, blue, green, cyan, red, magenta, brown, grey) to the terminal's
// (black, red, green, yellow, blue, magenta, cyan, white).
constexpr std::array<std::int8_t, 8> kTerminalColor = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr unsigned char kFullBlock = 0xDB;

constexpr std::uint8_t kBlink = 1;
constexpr std::uint8_t kBold = 2;
constexpr std::uint8_t kReverse = 4;

// --- Cells ---------------------------------------------------------------------------

Look LookFor(int ink, int background) {
  Look look;
  if ((ink & 128) != 0) look.attrs |= kBlink;
  if ((ink & 8) != 0 && !Description.brightColors) look.attrs |= kBold;
  if (!Description.colors) {
    if ((background & 7) != 0) look.attrs |= kReverse;  // no colours: a light ground
    return look;
  }
  look.ink = kTerminalColor[static_cast<std::size_t>(ink & 7)];
  if ((ink & 8) != 0 && Description.brightColors) look.ink = static_cast<std::int8_t>(look.ink + 8);
  look.ground = kTerminalColor[static_cast<std::size_t>(background & 7)];
  return look;
}

// What looks the same is sent the same way, in the fewest bytes: a full block in the colour
// of its ground is a blank on that ground, and a blank shows no ink, so every blank takes
// black (the ink of the text) and keeps only its blinking (as the blanks between blinking
// words do): a row of ground and text then needs no change of colours, and the terminal
// can clear the rest of a row in one sequence. Without colours a full block shows its ink
// and nothing else: it is a blank on a ground of its ink, so that it looks as the blanks of
// that colour do (reverse video for all but black) and not the other way round.
void MakeSame(unsigned char& cp437, int& ink, int& background) {
  const bool block = cp437 == kFullBlock;
  if (block && !Description.colors) background = ink & 7;
  const bool blockOfGround = block && (!Description.colors || (ink & 0x8F) == (background & 7));
  if (cp437 == 0 || cp437 == ' ' || blockOfGround) {
    cp437 = ' ';
    ink &= 0x80;
  }
}

TerminalCell CellFor(const textscreen::Cell& cell) {
  auto character = static_cast<unsigned char>(cell.character);
  int ink = cell.Color();
  int background = cell.Background();
  MakeSame(character, ink, background);
  return TerminalCell{static_cast<char16_t>(platform::kCp437ToUnicode[character]),
                      LookFor(ink, background)};
}

// The text screen's row as the terminal is to show it, each cell as CellFor makes it. A
// row is runs of one cell (the ground) and texts in one pair of colours: a run's cell, and
// a pair's look, is made once.
void MakeWantedRow(int row0, TerminalRow& row) {
  const textscreen::Row& drawn = textscreen::Screen.cells[static_cast<std::size_t>(row0)];
  textscreen::Cell lookOf{' ', 0};  // the colours `look` was made for (blank: none yet)
  Look look;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const textscreen::Cell& cell = drawn[i];
    if (i > 0 && cell == drawn[i - 1]) {
      row[i] = row[i - 1];
      continue;
    }
    auto character = static_cast<unsigned char>(cell.character);
    const bool plain = character != ' ' && character != 0 && character != kFullBlock;
    if (!plain || lookOf.character == ' ' || cell.attribute != lookOf.attribute) {
      int ink = cell.Color();
      int background = cell.Background();
      MakeSame(character, ink, background);
      row[i] = TerminalCell{static_cast<char16_t>(platform::kCp437ToUnicode[character]),
                            LookFor(ink, background)};
      if (plain) {
        lookOf = cell;
        look = row[i].look;
      }
      continue;
    }
    row[i] = TerminalCell{static_cast<char16_t>(platform::kCp437ToUnicode[character]), look};
  }
}

// --- Bytes for the terminal -------------------------------------------------------------

// A capability with parameters, formatted once: an update uses the same few again.
void PutFormatted(const char* capability, int a, int b = 0) {
  if (capability == nullptr) return;
  static std::map<std::tuple<const char*, int, int>, std::string> formatted;
  auto found = formatted.find({capability, a, b});
  if (found == formatted.end())
    found = formatted.emplace(std::make_tuple(capability, a, b), FormatCapability(capability, a, b))
                .first;
  Put(found->second.c_str());
}

// The cursor to a row and column (0-based). The common form is written without the
// description's formatting: a position formatted the first time was a good part of the
// first picture's work.
void PutCursorAddress(int row0, int column0) {
  if (!Description.ansiCursorAddress) {
    PutFormatted(Description.cursorAddress, row0, column0);
    return;
  }
  char text[16];
  char* p = text;
  const auto number = [&p](int n) {
    n = std::clamp(n, 0, 9999);
    char digits[4];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n > 0);
    while (count > 0) *p++ = digits[--count];
  };
  *p++ = '\033';
  *p++ = '[';
  number(row0 + 1);
  *p++ = ';';
  number(column0 + 1);
  *p++ = 'H';
  Shown.out.append(text, static_cast<std::size_t>(p - text));
}

// Sets the terminal from its look to `to`, with a reset only when an attribute goes.
void SetLook(const Look& to) {
  Look& from = Shown.look;
  if (from == to) return;
  if ((from.attrs & ~to.attrs) != 0) {
    Put(Description.attributesOff);  // may reset the colours too
    from = Look{0, kColourUnknown, kColourUnknown};
  }
  const std::uint8_t added = to.attrs & ~from.attrs;
  if ((added & kBlink) != 0) Put(Description.blinkOn);
  if ((added & kBold) != 0) Put(Description.boldOn);
  if ((added & kReverse) != 0) Put(Description.reverseOn);
  from.attrs = to.attrs;
  if (to.ink == from.ink && to.ground == from.ground) return;
  if (to.ink < 0 || to.ground < 0) {
    Put(Description.ownColors);  // both colours the terminal's own; one is set again below
    from.ink = from.ground = -1;
  }
  if (to.ink >= 0 && to.ink != from.ink) PutFormatted(Description.setInk, to.ink);
  if (to.ground >= 0 && to.ground != from.ground) PutFormatted(Description.setGround, to.ground);
  from.ink = to.ink;
  from.ground = to.ground;
}

// --- Updates ---------------------------------------------------------------------------

// Sends a move of rows with the terminal's scrolling and moves the image of what it shows.
void SendScroll(const textscreen::RowMove& s) {
  // Where the terminal fills the row that comes in with the current ground, it takes the
  // ground of the blank: then only the row's text remains to be sent.
  const Look fill = Description.clearsInGround ? CellFor(s.blank).look : Look{};
  PutFormatted(Description.scrollRegion, s.top0, s.bottom0);
  Shown.cursorRow = Shown.cursorColumn = -1;  // setting the region may move it
  MoveTo(s.direction < 0 ? s.bottom0 : s.top0, 0);
  SetLook(fill);
  Put(s.direction < 0 ? Description.scrollUp : Description.scrollDown);
  PutFormatted(Description.scrollRegion, 0, Shown.height - 1);
  Shown.cursorRow = Shown.cursorColumn = -1;
  const int in = s.direction < 0 ? s.bottom0 : s.top0;
  textscreen::MoveRows(Shown.cells, s.top0, s.bottom0, s.direction);
  textscreen::MoveRows(Shown.beyondColoured, s.top0, s.bottom0, s.direction);
  textscreen::MoveRows(Shown.drawn, s.top0, s.bottom0, s.direction);
  textscreen::MoveRows(Shown.drawnKnown, s.top0, s.bottom0, s.direction);
  Shown.cells[static_cast<std::size_t>(in)].fill(TerminalCell{u' ', fill});
  Shown.drawnKnown[static_cast<std::size_t>(in)] = false;
  Shown.beyondColoured[static_cast<std::size_t>(in)] =
      Shown.width > kScreenColumns && !(fill == Look{});
}

// Sends what differs in one row: from its first changed cell to its last, the blanks of
// one look at its end as one clear to the end of the line where the terminal clears in
// that look.
void SendCells(int row0) {
  static TerminalRow want;  // made anew for every row: not constructed for each
  MakeWantedRow(row0, want);
  TerminalRow& shown = Shown.cells[static_cast<std::size_t>(row0)];
  bool& beyond = Shown.beyondColoured[static_cast<std::size_t>(row0)];
  const bool wide = Shown.width > kScreenColumns;
  int first = 0;
  while (first < kScreenColumns &&
         want[static_cast<std::size_t>(first)] == shown[static_cast<std::size_t>(first)])
    ++first;
  if (first < kScreenColumns) {
    int last = kScreenColumns - 1;
    while (want[static_cast<std::size_t>(last)] == shown[static_cast<std::size_t>(last)]) --last;
    // The blanks of the last cell's look at the row's end. A clear also empties the cells
    // right of the screen, so on a wider terminal only the terminal's own look may.
    const TerminalCell& end = want[kScreenColumns - 1];
    int tail = kScreenColumns;
    if (end.character == u' ' && (end.look == Look{} || (Description.clearsInGround && !wide))) {
      while (tail > first && want[static_cast<std::size_t>(tail - 1)] == end) --tail;
    }
    const bool clearTail =
        tail <= last && Description.clearToLineEnd != nullptr && kScreenColumns - tail > 3;
    const int lastWritten = clearTail ? tail - 1 : last;
    int column = first;
    MoveTo(row0, column);
    for (; column <= lastWritten; ++column) {
      const TerminalCell& cell = want[static_cast<std::size_t>(column)];
      // The bottom right cell of a terminal that scrolls after it is left as it is.
      if (Description.lastCellScrolls && !wide && row0 == Shown.height - 1 &&
          column == kScreenColumns - 1)
        break;
      SetLook(cell.look);
      platform::AppendUtf8(Shown.out, cell.character);
    }
    Shown.cursorColumn = column < Shown.width ? column : -1;
    if (Shown.cursorColumn < 0) Shown.cursorRow = -1;
    if (clearTail) {
      SetLook(end.look);
      Put(Description.clearToLineEnd);
      if (end.look == Look{}) beyond = false;
    }
    shown = want;
  }
}

// Rows of the text screen compared as the bytes they are.
bool SameRow(const textscreen::Row& a, const textscreen::Row& b) {
  static_assert(sizeof(textscreen::Cell) == 2, "a cell is its two bytes, without padding");
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

// Sends a row drawn since the last update: its cells where they may differ, and the cells
// right of the screen cleared when a colour may stand there.
void SendRow(int row0) {
  const auto r = static_cast<std::size_t>(row0);
  bool& beyond = Shown.beyondColoured[r];
  const bool wide = Shown.width > kScreenColumns;
  if (!Shown.drawnKnown[r] || !SameRow(Shown.drawn[r], textscreen::Screen.cells[r])) {
    SendCells(row0);
    Shown.drawn[r] = textscreen::Screen.cells[r];
    Shown.drawnKnown[r] = true;
  }
  if (beyond && wide) {
    MoveTo(row0, kScreenColumns);
    SetOwnLook();
    Put(Description.clearToLineEnd);
    beyond = false;
  }
}

}  // namespace

// Padding ("$<5>"), a delay for terminals of long ago, is left out.
void Put(const char* capability) {
  if (capability == nullptr) return;
  std::string& out = Shown.out;
  for (const char* c = capability; *c != '\0'; ++c) {
    if (c[0] == '$' && c[1] == '<') {
      const char* end = std::strchr(c, '>');
      if (end != nullptr) {
        c = end;
        continue;
      }
    }
    out += *c;
  }
}

void MoveTo(int row0, int column0) {
  if (Shown.cursorRow == row0 && Shown.cursorColumn == column0) return;
  if (!Description.movesInAttributes && !(Shown.look == Look{})) SetOwnLook();
  PutCursorAddress(row0, column0);
  Shown.cursorRow = row0;
  Shown.cursorColumn = column0;
}

// A program stopped or killed between two updates leaves no colour behind.
void SetOwnLook() {
  SetLook(Look{});
}

void ClearTerminal() {
  Put(Description.attributesOff);
  if (Description.colors) Put(Description.ownColors);
  Shown.look = Look{};
  Put(Description.clearScreen);
  Shown.cursorRow = Shown.cursorColumn = -1;
  for (TerminalRow& row : Shown.cells) row.fill(TerminalCell{});
  Shown.beyondColoured.fill(false);
  Shown.drawnKnown.fill(false);
  Shown.known = true;
}

void PutUpdate() {
  textscreen::ScreenRecord& screen = textscreen::Screen;
  if (!Shown.known) {
    ClearTerminal();
    screen.moves.clear();
    screen.changed.fill(true);
  }
  if (Description.canScroll)
    for (const textscreen::RowMove& s : screen.moves) SendScroll(s);
  screen.moves.clear();
  for (int row0 = 0; row0 < kScreenRows; ++row0) {
    if (!screen.changed[static_cast<std::size_t>(row0)]) continue;
    SendRow(row0);
    screen.changed[static_cast<std::size_t>(row0)] = false;
  }
  SetOwnLook();
}

}  // namespace platform::terminal

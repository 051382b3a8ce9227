// The dialogue: messages, the main-window listing with its early clearing, questions with
// typed answers through the line editor, help lines, and the wait for the mouse release.
#include "ui/dialogue.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos_keys.h"
#include "platform/keyboard.h"
#include "tests/ui/screen_fixture.h"

namespace {

using namespace platform::text_literals;
namespace kb = platform::keyboard;
namespace hl = platform::headless;
namespace keys = platform::keys;
using platform::Text255;

// MainWindow text row r is screen row 3 + r; its text column 1 is screen column 3.
std::string MainRow(int r, int count = 74) {
  // The default count is the full text width, screen columns 3 to 76.
  return hl::ReadCells(3 + r, 3, count);
}

class Dialogue : public testsupport::OnScreen {
 protected:
  // The order of the two OpenWindow calls matters: the main window must get handle 0 and the
  // message window handle 1, because tests below pass 0 to ReadWindowLine as a plain number. The
  // assertions stop a test early if that no longer holds. Both are opened with SaveBackground off;
  // it goes back on for the windows the tests open themselves.
  void SetUp() override {
    OnScreen::SetUp();
    kb::Keyboard = {};
    ui::Dialogue = {};
    ui::Windows.SaveBackground = false;
    ui::OpenWindow(2, 3, 76, 18, 12, 1, ui::Dialogue.MainWindow, "Nutrobix"_cp);
    ui::OpenWindow(2, 22, 58, 22, 12, 1, ui::Dialogue.MessageWindow, "Mitteilungen"_cp);
    ui::Windows.SaveBackground = true;
    ASSERT_EQ(ui::Dialogue.MainWindow, 0);
    ASSERT_EQ(ui::Dialogue.MessageWindow, 1);
  }
  void TearDown() override {
    kb::Keyboard = {};
    OnScreen::TearDown();
  }
  static void Keys(std::initializer_list<int> codes) {
    for (int c : codes) kb::PushKey(static_cast<std::uint8_t>(c));
  }
  // The cast keeps code page 437 bytes above 127 as key codes 128 to 255 where char is signed.
  static void Typed(const std::string& cp437) {
    for (char c : cp437) kb::PushKey(static_cast<std::uint8_t>(c));
  }
};

// No Enter is typed: the line ends because it is full. Of the 80 keys 73 are taken and 7 stay
// pending. The 74th cell of the answer row, where the cursor stood, must be blank again. The
// prompt takes row 0 and the answer row 1, so the next free line is 2.
TEST_F(Dialogue, TheSeventyThirdCharacterEndsTheAnswer) {
  Typed(std::string(80, 'a'));
  Text255 answer;
  ui::AskLine("Frage:"_cp, answer);
  EXPECT_EQ(answer.view(), std::string(73, 'a'));
  EXPECT_EQ(kb::Keyboard.Pending.size(), 7u);  // the rest waits for the next reader
  EXPECT_EQ(MainRow(0, 6), "Frage:");
  EXPECT_EQ(MainRow(1), std::string(73, 'a') + " ");  // no cursor left over
  EXPECT_EQ(ui::Dialogue.MainWindowLine, 2);
}

// The visible text ends in at least one blank more than the characters drawn, so that a cursor
// left on the screen fails the comparison.
struct LineCase {
  const char* name;
  std::vector<int> keys;
  std::string answer;
  std::string visible;  // the answer row as it stays on the screen
};

// Cursor and function keys arrive as a 0 followed by a second code. The 0 is dropped like other
// control codes, but the second code is printable and lands in the answer, which is how five such
// keys give "HKMP;". Code 255 is kept in the answer although its cell looks blank.
TEST_F(Dialogue, TheLineEditorTakesWhatWasTyped) {
  const LineCase cases[] = {
      {"plain", {'a', 'b', 'c', keys::kEnter}, "abc", "abc "},
      {"enter on an empty line", {keys::kEnter}, "", "  "},
      {"backspace after three", {'a', 'b', 'c', keys::kBackspace, keys::kEnter}, "ab", "ab  "},
      {"backspace at the start",
       {keys::kBackspace, keys::kBackspace, 'x', keys::kEnter},
       "x",
       "x "},
      {"escape keeps the text visible", {'x', 'y', 'z', keys::kEsc}, "", "xyz "},
      {"umlauts and code 255",
       {0x84, 0x94, 0xE1, 255, 32, keys::kEnter},
       "\x84\x94\xE1\xFF ",
       "\x84\x94\xE1   "},
      {"control codes are ignored", {keys::kTab, 1, 'q', keys::kEnter}, "q", "q "},
      {"second codes of cursor and function keys",
       {0, keys::kUp, 0, keys::kLeft, 0, keys::kRight, 0, keys::kDown, 0, keys::kF1, keys::kEnter},
       "HKMP;",
       "HKMP; "},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    ui::ClearMainWindow();
    for (int k : c.keys) kb::PushKey(static_cast<std::uint8_t>(k));
    // The old value must be gone afterwards even when the line is left empty or ended with Escape.
    Text255 answer = "alt"_cp;
    ui::AskLine({}, answer);
    EXPECT_EQ(answer.view(), c.answer);
    EXPECT_TRUE(kb::Keyboard.Pending.empty());
    EXPECT_EQ(MainRow(0, static_cast<int>(c.visible.size())), c.visible);
    EXPECT_EQ(ui::Dialogue.MainWindowLine, 1);
  }
}

TEST_F(Dialogue, AnswersAreDrawnInLightCyan) {
  Keys({'W', keys::kEnter});
  Text255 answer;
  ui::AskLine({}, answer);
  // Some pixel of the "W" cell (screen column 3, row 3) is colour 11.
  bool cyan = false;
  // Columns are 8 pixels wide, so screen column 3 covers x from 24 to 31. One pixel is enough,
  // since the cell also holds background.
  const int ch = hl::CellHeight();
  for (int y = 3 * ch; y < 4 * ch; ++y)
    for (int x = 24; x < 32; ++x) cyan = cyan || platform::graphics::getpixel(x, y) == 11;
  EXPECT_TRUE(cyan);
}

struct AppendCase {
  int line;
  bool early;
  int rowWritten;
  bool cleared;
  int lineAfter;
};

TEST_F(Dialogue, AppendMainLineClearsEarlyOrWhenFull) {
  const AppendCase cases[] = {
      {0, true, 0, false, 1},  {12, true, 12, false, 13},  {13, true, 0, true, 1},
      {15, true, 0, true, 1},  {13, false, 13, false, 14}, {15, false, 15, false, 16},
      {16, false, 0, true, 1}, {17, false, 0, true, 1},    {20, true, 0, true, 1},
  };
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << " early " << c.early);
    ui::ClearMainWindow();
    // Row 14 serves as the marker because none of the cases writes its line there; whether
    // "vorher" survives tells whether the window was cleared.
    ui::Dialogue.MainWindowLine = 14;
    ui::AppendMainLine("vorher"_cp, false);  // something that a clear removes
    ui::Dialogue.MainWindowLine = static_cast<std::int16_t>(c.line);
    ui::AppendMainLine("Zeile"_cp, c.early);
    EXPECT_EQ(MainRow(c.rowWritten, 5), "Zeile");
    EXPECT_EQ(MainRow(14, 6), c.cleared ? "      " : "vorher");
    EXPECT_EQ(ui::Dialogue.MainWindowLine, c.lineAfter);
  }
}

TEST_F(Dialogue, SeventeenLinesStartAFreshWindow) {
  for (int i = 0; i < 17; ++i)
    ui::AppendMainLine(Text255("Zeile ") + platform::RightAligned(i, 2), false);
  EXPECT_EQ(MainRow(0, 8), "Zeile 16");
  EXPECT_EQ(MainRow(1, 8), std::string(8, ' '));
  EXPECT_EQ(ui::Dialogue.MainWindowLine, 1);
}

// 75 characters are one more than the text width. The row stays blank, yet the line counter moves
// on, so the next line would leave a gap.
TEST_F(Dialogue, ATooLongLineIsNotWrittenButCounts) {
  ui::AppendMainLine(Text255(std::string(75, 'x')), false);
  EXPECT_EQ(MainRow(0), std::string(74, ' '));
  EXPECT_EQ(ui::Dialogue.MainWindowLine, 1);
}

TEST_F(Dialogue, AQuestionOnTheLastRowIsAskedInAFreshWindow) {
  // The prompt would land on row 15 and its answer on row 16, past the window.
  for (int start : {15, 16, 17}) {
    SCOPED_TRACE(start);
    // The "alt" on row 0 would show through beside or below the prompt if the window were not
    // cleared before the question.
    ui::ClearMainWindow();
    ui::AppendMainLine("alt"_cp, false);
    ui::Dialogue.MainWindowLine = static_cast<std::int16_t>(start);
    Typed("250\r");
    Text255 answer = "999"_cp;
    ui::AskLine("Wieviel Gramm?"_cp, answer);
    EXPECT_EQ(answer.view(), "250");
    EXPECT_EQ(MainRow(0, 14), "Wieviel Gramm?");
    EXPECT_EQ(MainRow(1, 4), "250 ");
    EXPECT_EQ(ui::Dialogue.MainWindowLine, 2);
  }
  // Without a prompt only the answer row must fit: row 15 is still used.
  ui::ClearMainWindow();
  ui::Dialogue.MainWindowLine = 15;
  Typed("j\r");
  Text255 answer;
  ui::AskLine({}, answer);
  EXPECT_EQ(answer.view(), "j");
  EXPECT_EQ(MainRow(15, 2), "j ");
  EXPECT_EQ(ui::Dialogue.MainWindowLine, 16);
}

// The error code names the argument refused: -5 for a handle outside the table, -6 for a window
// that is closed, -1 for a column or row outside the text area, -4 for a colour outside 0 to 15.
// Column 75, row 16 and colour 16 lie one past their limits. A refused call must leave the text,
// the pending keys and the picture as they were.
TEST_F(Dialogue, ARejectedLineEditorReadsNoKey) {
  struct Case {
    int handle, column, row, color, error;
  };
  // Opening and closing a window gives a handle that is within range but no longer open.
  ui::WindowHandle closed = 0;
  ui::OpenWindow(10, 10, 20, 12, 12, 1, closed, {});
  ui::CloseWindow(closed);
  const Case cases[] = {
      {-1, 1, 0, 11, -5}, {10, 1, 0, 11, -5}, {closed, 1, 0, 11, -6},
      {0, -1, 0, 11, -1}, {0, 1, -1, 11, -1}, {0, 1, 16, 11, -1},
      {0, 75, 0, 11, -1}, {0, 1, 0, 16, -4},  {0, 1, 0, -1, -4},
  };
  Keys({'z', keys::kEnter});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.handle << " " << c.column << " " << c.row << " " << c.color);
    const auto before = platform::graphics::Screen.Pixels;
    Text255 text = "bleibt"_cp;
    ui::ReadWindowLine(c.handle, c.column, c.row, c.color, text);
    EXPECT_EQ(ui::Windows.WindowError, c.error);
    EXPECT_EQ(text.view(), "bleibt");
    EXPECT_EQ(kb::Keyboard.Pending.size(), 2u);
    EXPECT_TRUE(platform::graphics::Screen.Pixels == before);
  }
}

TEST_F(Dialogue, TheLastColumnTakesOneCharacter) {
  // Starting in the last column leaves no cell for a cursor after it: one key ends it.
  Keys({'k', 'l'});
  Text255 text;
  ui::ReadWindowLine(0, 74, 0, 11, text);
  EXPECT_EQ(text.view(), "k");
  EXPECT_EQ(kb::Keyboard.Pending.size(), 1u);
}

// The first message has 26 characters and 27 cells are read, so the second check also shows that
// the shorter text leaves nothing of the longer one behind. An empty message clears the row.
TEST_F(Dialogue, ShowMessageReplacesTheMessage) {
  ui::ShowMessage("Nutrobix ist jetzt bereit."_cp);
  EXPECT_EQ(hl::ReadCells(22, 3, 27), "Nutrobix ist jetzt bereit. ");
  ui::ShowMessage("Kurz"_cp);
  EXPECT_EQ(hl::ReadCells(22, 3, 27), "Kurz" + std::string(23, ' '));
  ui::ShowMessage({});
  EXPECT_EQ(hl::ReadCells(22, 2, 57), std::string(57, ' '));
}

TEST_F(Dialogue, HelpLinesFollowEachOther) {
  // The fixture opens no help window, so the test opens its own and starts the line count at 0
  // itself.
  ui::OpenWindow(20, 5, 60, 15, 11, 1, ui::Dialogue.HelpWindow, "Online-Hilfe"_cp);
  ui::Dialogue.HelpWindowLine = 0;
  ui::AppendHelpLine("erste"_cp);
  ui::AppendHelpLine("zweite"_cp);
  EXPECT_EQ(hl::ReadCells(5, 21, 5), "erste");
  EXPECT_EQ(hl::ReadCells(6, 21, 6), "zweite");
  EXPECT_EQ(ui::Dialogue.HelpWindowLine, 2);
}

// The button is already down when the wait begins and the script lets go of it after 300 ms; a
// clock below 300 would mean that the wait returned with the button still held.
TEST_F(Dialogue, WaitMouseReleaseWaitsForTheButtons) {
  platform::mouse::RealButtons(1);
  hl::Wait(300);
  hl::ReleaseButtons(1);
  ui::WaitMouseRelease();
  EXPECT_GE(hl::NowMs(), 300u);
  EXPECT_EQ(platform::mouse::Driver.Buttons, 0);
}

// The button is held and no release is scripted, so the wait can end only by noticing that the
// driver reports no usable buttons. If it kept polling, the input script would run out first and
// the helper would return true.
TEST_F(Dialogue, WaitMouseReleaseEndsOnADriverWithoutButtons) {
  for (int reported : {0, 0xFFFF}) {
    SCOPED_TRACE(reported);
    // Each pass starts from a fresh screen and driver, so that nothing of the previous reported
    // value carries over.
    testsupport::StartScreen();
    platform::mouse::Driver.ReportedButtons = reported;
    ui::Graphics.MouseButtons = 0;  // the next access resets the driver again
    platform::mouse::RealButtons(1);
    const bool ended_by_script = hl::RunUntilInputEnds([] { ui::WaitMouseRelease(); });
    EXPECT_FALSE(ended_by_script);
  }
}

TEST_F(Dialogue, WaitMouseReleaseReturnsAtOnceWithoutAMouse) {
  testsupport::StartScreen(platform::graphics::VGA, false);
  EXPECT_FALSE(hl::RunUntilInputEnds([] { ui::WaitMouseRelease(); }));
}

}  // namespace

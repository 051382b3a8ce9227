// The real blattlux in a terminal (tmux): frame, pages, scrolling, the end, the texts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "tests/viewer/blattlux_test_support.h"

namespace {

using testsupport::Capture;
using testsupport::Resize;
using testsupport::SendKeys;
using testsupport::TmuxSession;
using testsupport::WaitForRow;
using testsupport::WaitForRowAt;
using testsupport::WaitForScreen;
using testsupport::WriteFile;
using viewertest::AreaPicture;
using viewertest::AreaRow;
using viewertest::BlattluxCommand;
using viewertest::KeyRow;
using viewertest::NumberedReport;
using viewertest::ScrolledRow;
using viewertest::Seen;
using viewertest::TitleRow;
using Rows = std::vector<std::string>;

class Blattlux : public testsupport::InTempDir {
 protected:
  std::string In(const std::vector<std::string>& arguments,
                 const std::string& environment = "") const {
    return "cd " + testsupport::ShellQuote(dir_.string()) + " && " +
           BlattluxCommand(arguments, environment);
  }
};

// The ink and ground of a cell as SGR colour numbers (39 and 49: the terminal's own), and
// whether it is shown in reverse video.
struct Colours {
  int ink = 39;
  int ground = 49;
  bool reverse = false;
};

// The colours of every cell of a capture with escape sequences (capture-pane -e), which
// gives only the changes: they hold on across rows. With `characters`, each cell's
// character too.
std::vector<std::vector<Colours>> CellColours(
    const Rows& capture, std::vector<std::vector<std::string>>* characters = nullptr) {
  std::vector<std::vector<Colours>> rows;
  Colours now;
  for (const std::string& text : capture) {
    std::vector<Colours>& cells = rows.emplace_back();
    if (characters != nullptr) characters->emplace_back();
    for (std::size_t i = 0; i < text.size();) {
      if (text.compare(i, 2, "\x1b[") == 0) {
        const std::size_t end = text.find('m', i);
        if (end == std::string::npos) break;
        std::stringstream numbers(text.substr(i + 2, end - i - 2));
        std::string number;
        if (end == i + 2) now = Colours{};  // ESC [ m
        while (std::getline(numbers, number, ';')) {
          const int n = number.empty() ? 0 : std::stoi(number);
          if (n == 0) now = Colours{};
          if ((n >= 30 && n <= 37) || n == 39) now.ink = n;
          if ((n >= 40 && n <= 47) || n == 49) now.ground = n;
          if (n == 7 || n == 27) now.reverse = n == 7;
        }
        i = end + 1;
        continue;
      }
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
        cells.push_back(now);
        if (characters != nullptr) characters->back().emplace_back();
      }
      if (characters != nullptr) characters->back().back() += text[i];
      ++i;
    }
  }
  return rows;
}

// The picture of a capture with escape sequences as the eye sees it: each cell's character
// and ground, its ink where it is no blank; blanks at the end of a row are left out, as a
// cleared cell and a written blank look the same.
std::vector<std::string> AsSeen(const Rows& capture) {
  std::vector<std::vector<std::string>> characters;
  const std::vector<std::vector<Colours>> colours = CellColours(capture, &characters);
  std::vector<std::string> rows;
  for (std::size_t r = 0; r < colours.size(); ++r) {
    std::size_t end = characters[r].size();
    while (end > 0 && characters[r][end - 1] == " ") --end;
    std::string row;
    for (std::size_t c = 0; c < end; ++c) {
      row += characters[r][c] + "/" + std::to_string(colours[r][c].ground);
      if (characters[r][c] != " ") row += "/" + std::to_string(colours[r][c].ink);
      row += " ";
    }
    rows.push_back(row);
  }
  return rows;
}

// Screen rows 2..24 of a full page of "Zeile first" onward. (The last cell of TextArea is
// never repainted: after a scroll it stays the blank that scrolled in, which looks as the
// cyan block did.)
void ExpectFullPage(const Rows& rows, int first, int lastLine) {
  ASSERT_GE(rows.size(), 24u);
  for (int r = 1; r <= 23; ++r) {
    const int line = first + r - 1;
    const std::string expected = AreaRow(line <= lastLine ? "Zeile " + std::to_string(line) : "");
    EXPECT_EQ(rows[r], expected) << "row " << r + 1;
  }
}

TEST_F(Blattlux, ShowsTheFrameTheFileNameAndTheFirstPage) {
  WriteFile("MEIN.PRO", NumberedReport(30));
  TmuxSession s(80, 25, In({"MEIN.PRO"}));
  ASSERT_TRUE(s.started);
  const Rows rows = WaitForRow(s, AreaRow("Zeile 23"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], TitleRow("MEIN    "));
  ExpectFullPage(rows, 1, 30);
  EXPECT_EQ(rows[24], KeyRow());

  // Colours: black text on light grey bars and on a cyan area; the ground around the text
  // (the first column, a blank whose ink does not show) in the colour of its bar or area.
  const std::vector<std::vector<Colours>> cells = CellColours(Capture(s, true));
  ASSERT_EQ(cells.size(), 25u);
  struct Cell {
    std::size_t row, column;
    int ink;  // 0: not seen (a blank)
    int ground;
  };
  for (const Cell& c : {Cell{0, 0, 0, 47}, Cell{0, 1, 30, 47},       // the bar, "B"lattlux
                        Cell{1, 0, 0, 46}, Cell{1, 1, 30, 46},       // the area, "Z"eile 1
                        Cell{23, 0, 0, 46},                          // the area's last row
                        Cell{24, 0, 0, 47}, Cell{24, 2, 30, 47}}) {  // the key line, "↓"
    ASSERT_GT(cells[c.row].size(), c.column) << "row " << c.row;
    const Colours& got = cells[c.row][c.column];
    EXPECT_EQ(got.ground, c.ground) << "row " << c.row << " column " << c.column;
    if (c.ink != 0) {
      EXPECT_EQ(got.ink, c.ink) << "row " << c.row << " column " << c.column;
    }
  }
}

TEST_F(Blattlux, AMenuReportShowsItsCodePage437TextInUnicode) {
  // The head of a saved menu report, bytes as Nutrobix writes them.
  WriteFile("APFELKUC.MEN",
            "Das Men\x81/Produkt hei\xE1t APFELKUCHEN MIT SAHNE\r\n"
            "und es besteht aus\r\n\r\n"
            "  250 g  \x8E"
            "PFEL, ROH\r\n\r\n"
            "und es enth\x84lt mindestens:\r\n");
  TmuxSession s(80, 25, In({"apfelkuc.men"}));
  const Rows rows = WaitForRow(s, AreaRow("und es enthält mindestens:"));
  ASSERT_GE(rows.size(), 7u);
  EXPECT_EQ(rows[0], TitleRow("apfelkuc"));
  EXPECT_EQ(rows[1], AreaRow("Das Menü/Produkt heißt APFELKUCHEN MIT SAHNE"));
  EXPECT_EQ(rows[2], AreaRow("und es besteht aus"));
  EXPECT_EQ(rows[3], AreaRow(""));
  EXPECT_EQ(rows[4], AreaRow("  250 g  ÄPFEL, ROH"));
}

TEST_F(Blattlux, FileNameFieldShowsThePartBeforeTheFirstDot) {
  struct Case {
    std::string file;
    std::string field;
  };
  const Case cases[] = {
      {"OHNEPUNKT", "        "}, {"LANGERNAME.MEN", "LANGERNAME"}, {"A.B.MEN", "A       "}};
  for (const Case& c : cases) {
    WriteFile(c.file, NumberedReport(3));
    TmuxSession s(80, 25, In({c.file}));
    const Rows rows = WaitForRow(s, AreaRow("Zeile 3"));
    ASSERT_FALSE(rows.empty());
    std::string title = TitleRow(c.field);
    if (c.field.size() > 8) {  // a longer name covers the blanks and text after the field
      title = TitleRow("????????");
      title.replace(title.find("????????"), c.field.size(), c.field);
    }
    EXPECT_EQ(rows[0], title) << c.file;
  }
}

TEST_F(Blattlux, TheNameIsFoundAsDosWouldFindIt) {
  WriteFile("FRÜHSTÜC.PRO", NumberedReport(2));
  TmuxSession s(80, 25, In({"Frühstüc.PRO"}));
  const Rows rows = WaitForRow(s, AreaRow("Zeile 2"));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], TitleRow("Frühstüc"));
}

TEST_F(Blattlux, LinesShowTheir78FirstCharacters) {
  const std::string line80 = std::string(70, 'x') + "1234567890";
  WriteFile("LANG.MEN", line80 + "\r\n" + std::string(300, 'y') + "\r\nEnde\r\n");
  TmuxSession s(80, 25, In({"LANG.MEN"}));
  const Rows rows = WaitForRow(s, AreaRow("Ende"));
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[1], Seen("█" + line80.substr(0, 78) + "█"));
  EXPECT_EQ(rows[2], Seen("█" + std::string(78, 'y') + "█"));
}

TEST_F(Blattlux, DownScrollsOneLineAndUpAtTheStartDoesNothing) {
  WriteFile("MEIN.MEN", NumberedReport(30));
  TmuxSession s(80, 25, In({"MEIN.MEN"}));
  WaitForRow(s, AreaRow("Zeile 23"));
  SendKeys(s, {"Up", "Down"});
  const Rows rows = WaitForRow(s, ScrolledRow("Zeile 24"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[1], AreaRow("Zeile 2"));
  EXPECT_EQ(rows[22], AreaRow("Zeile 23"));
  EXPECT_EQ(rows[23], ScrolledRow("Zeile 24"));
  EXPECT_EQ(rows[24], KeyRow());
  SendKeys(s, {"Up"});
  const Rows back = WaitForRow(s, ScrolledRow("Zeile 1"));
  EXPECT_EQ(back[1], ScrolledRow("Zeile 1"));
  EXPECT_EQ(back[2], AreaRow("Zeile 2"));
}

TEST_F(Blattlux, PageDownMovesThe30LineReportToLine24) {
  WriteFile("MEIN.MEN", NumberedReport(30));
  TmuxSession s(80, 25, In({"MEIN.MEN"}));
  WaitForRow(s, AreaRow("Zeile 23"));
  SendKeys(s, {"PageDown"});
  const Rows rows = WaitForRowAt(s, 1, ScrolledRow("Zeile 24"));
  ASSERT_EQ(rows.size(), 25u);
  for (int r = 1; r <= 23; ++r) {
    const int line = 23 + r;
    EXPECT_EQ(rows[r], ScrolledRow(line <= 30 ? "Zeile " + std::to_string(line) : ""))
        << "row " << r + 1;
  }
  EXPECT_EQ(rows[0], TitleRow("MEIN    "));
  EXPECT_EQ(rows[24], KeyRow());

  SendKeys(s, {"Home"});
  ExpectFullPage(WaitForRow(s, AreaRow("Zeile 1")), 1, 30);
}

// The write() calls a process has made so far, as the kernel counts them.
long WritesOf(const std::string& pid) {
  std::ifstream io("/proc/" + pid + "/io");
  std::string key;
  long value = 0;
  while (io >> key >> value)
    if (key == "syscw:") return value;
  return -1;
}

// A page moves as 23 one-line steps, which reach the terminal together: one write, or two
// where the machine held the viewer up for longer than a display refresh meanwhile (each
// step had a write of its own: 23).
TEST_F(Blattlux, APageMoveReachesTheTerminalInOneWrite) {
  WriteFile("MEIN.MEN", NumberedReport(60));
  TmuxSession s(80, 25,
                "cd " + testsupport::ShellQuote(dir_.string()) +
                    " && sh -c 'echo $$ > PID; exec \"$@\"' sh " + BlattluxCommand({"MEIN.MEN"}));
  WaitForRow(s, AreaRow("Zeile 23"));
  const std::string pid = testsupport::ReadFile(dir_ / "PID");
  const std::string viewer = pid.substr(0, pid.find('\n'));
  const long before = WritesOf(viewer);
  ASSERT_GE(before, 1);
  SendKeys(s, {"PageDown"});
  const Rows rows = WaitForRowAt(s, 1, ScrolledRow("Zeile 24"));
  EXPECT_EQ(rows[23], ScrolledRow("Zeile 46"));
  const long writes = WritesOf(viewer) - before;
  EXPECT_GE(writes, 1);
  EXPECT_LE(writes, 2);
}

// A terminal that clears and scrolls in the ground colour (xterm's description; tmux-256color
// has no such thing) is sent fewer bytes for a step: the row that scrolls in has its ground
// already. Both show the same picture, cell for cell with its colours, on the screen's size
// and a larger one.
TEST_F(Blattlux, StepsLookTheSameWhereTheTerminalClearsInTheGroundColour) {
  WriteFile("MEIN.MEN", NumberedReport(60));
  struct Step {
    std::vector<std::string> keys;
    int top;  // the line then at the top of TextArea (61: the empty page after the end)
  };
  const Step steps[] = {{{"Down"}, 2},      {{"Down", "Down"}, 4}, {{"Up"}, 3},
                        {{"PageDown"}, 26}, {{"PageUp"}, 3},       {{"End"}, 61},
                        {{"PageUp"}, 38},   {{"Home"}, 1},         {{"Down"}, 2}};
  for (const auto& [width, height] : {std::pair{80, 25}, std::pair{100, 30}}) {
    std::vector<std::vector<std::string>> pictures[2];
    for (int way = 0; way < 2; ++way) {
      TmuxSession s(width, height, In({"MEIN.MEN"}, way == 0 ? "" : "TERM=xterm-256color"));
      WaitForRow(s, AreaRow("Zeile 23"));
      for (const Step& step : steps) {
        SendKeys(s, step.keys);
        WaitForRowAt(s, 1, step.top <= 60 ? ScrolledRow("Zeile " + std::to_string(step.top)) : "");
        pictures[way].push_back(AsSeen(Capture(s, true)));
      }
    }
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    for (std::size_t i = 0; i < pictures[0].size(); ++i)
      EXPECT_EQ(pictures[1][i], pictures[0][i]) << width << " x " << height << ", step " << i;
  }
}

// For each row of a capture with escape sequences of whole rows (capture-pane -e -N),
// whether each cell is shown in reverse video.
std::vector<std::vector<bool>> CellsInReverse(const Rows& capture) {
  std::vector<std::vector<bool>> rows;
  for (const std::vector<Colours>& cells : CellColours(capture)) {
    std::vector<bool>& row = rows.emplace_back();
    for (const Colours& cell : cells) row.push_back(cell.reverse);
  }
  return rows;
}

// The vt100's description asks for padding after its sequences ("$<5>") and has no
// colours: no padding text reaches the screen, and the picture is even. The grounds of the
// frame and the area are light (reverse video), and their full blocks, which reverse video
// would show dark beside the light blanks of the text, are sent as those blanks.
TEST_F(Blattlux, ATerminalWithPaddingAndNoColoursShowsThePicture) {
  WriteFile("MEIN.MEN", NumberedReport(30));
  TmuxSession s(80, 25, In({"MEIN.MEN"}, "TERM=vt100"));
  WaitForRow(s, AreaRow("Zeile 23"));
  SendKeys(s, {"Down"});
  WaitForRowAt(s, 1, AreaRow("Zeile 2"));
  SendKeys(s, {"End"});
  WaitForRowAt(s, 1, AreaRow(""));
  SendKeys(s, {"Home"});
  const Rows rows = WaitForRowAt(s, 1, AreaRow("Zeile 1"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], TitleRow("MEIN    "));
  for (int r = 1; r <= 23; ++r)
    EXPECT_EQ(rows[static_cast<std::size_t>(r)], AreaRow("Zeile " + std::to_string(r)))
        << "row " << r + 1;
  EXPECT_EQ(rows[24], KeyRow());
  const Rows whole = Capture(s, true, true);
  for (const std::string& row : whole) EXPECT_EQ(row.find("█"), std::string::npos) << row;
  const std::vector<std::vector<bool>> reverse = CellsInReverse(whole);
  ASSERT_GE(reverse.size(), 25u);
  for (std::size_t r = 0; r < 25; ++r) {
    ASSERT_EQ(reverse[r].size(), 80u) << "row " << r + 1;
    for (std::size_t c = 0; c < 80; ++c)
      EXPECT_TRUE(reverse[r][c]) << "row " << r + 1 << ", column " << c + 1;
  }
}

TEST_F(Blattlux, EndEmptiesTheAreaAndPageUpShowsTheLast23Lines) {
  WriteFile("MEIN.MEN", NumberedReport(30));
  TmuxSession s(80, 25, In({"MEIN.MEN"}));
  WaitForRow(s, AreaRow("Zeile 23"));
  SendKeys(s, {"End"});
  const Rows empty = WaitForRow(s, AreaRow(""));
  ExpectFullPage(empty, 31, 30);
  SendKeys(s, {"Down", "PageUp"});  // Down at the end does nothing
  const Rows rows = WaitForRowAt(s, 1, ScrolledRow("Zeile 8"));
  ASSERT_EQ(rows.size(), 25u);
  for (int r = 1; r <= 23; ++r)
    EXPECT_EQ(rows[r], ScrolledRow("Zeile " + std::to_string(r + 7))) << "row " << r + 1;
}

TEST_F(Blattlux, EscEndsAndLeavesThePictureAboveThePrompt) {
  WriteFile("MEIN.MEN", NumberedReport(30));
  {
    // A 25-row terminal scrolls the picture up by one row for the prompt.
    TmuxSession s(80, 25, In({"MEIN.MEN"}));
    WaitForRow(s, AreaRow("Zeile 23"));
    SendKeys(s, {"Escape"});
    const Rows rows = WaitForRow(s, "EXIT=0");
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], AreaRow("Zeile 1"));
    EXPECT_EQ(rows[22], AreaRow("Zeile 23"));
    EXPECT_EQ(rows[23], KeyRow());
    EXPECT_EQ(rows[24], "EXIT=0");  // the prompt's row
  }
  {
    // A larger one keeps the whole picture at its top left, the prompt below it.
    TmuxSession s(100, 30, In({"MEIN.MEN"}));
    WaitForRow(s, AreaRow("Zeile 23"));
    SendKeys(s, {"Escape"});
    const Rows rows = WaitForRow(s, "EXIT=0");
    ASSERT_GE(rows.size(), 26u);
    EXPECT_EQ(rows[0], TitleRow("MEIN    "));
    ExpectFullPage(rows, 1, 30);
    EXPECT_EQ(rows[24], KeyRow());
    EXPECT_EQ(rows[25], "EXIT=0");
  }
}

// Ctrl+Z in a shell with job control: the shell gets the terminal in its own modes (it
// writes down what stty says), and "fg" brings the whole picture back, keys working.
TEST_F(Blattlux, CtrlZGivesTheTerminalBackAndFgTheWholePicture) {
  WriteFile("MEIN.MEN", NumberedReport(30));
  const std::string modes =
      "stty -a | tr ' ;' '\\n\\n' | grep -x -E -- '-?(icanon|echo)' | "
      "tr '\\n' ' ' > MODI.TXT";
  const std::string script = "set -m; cd " + testsupport::ShellQuote(dir_.string()) + "; " +
                             BlattluxCommand({"MEIN.MEN"}) + "; " + modes + "; fg";
  TmuxSession s(80, 25, "bash -c " + testsupport::ShellQuote(script));
  WaitForRow(s, AreaRow("Zeile 23"));
  SendKeys(s, {"C-z"});
  std::string seen;
  for (int i = 0; i < 150 && seen.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream file(dir_ / "MODI.TXT");
    std::getline(file, seen);
  }
  EXPECT_EQ(seen, "icanon echo ");
  SendKeys(s, {"Down"});
  const Rows rows = WaitForRowAt(s, 1, ScrolledRow("Zeile 2"));
  EXPECT_EQ(rows[0], TitleRow("MEIN    "));
  for (int r = 2; r <= 23; ++r)
    EXPECT_EQ(rows[static_cast<std::size_t>(r)], ScrolledRow("Zeile " + std::to_string(r + 1)))
        << "row " << r + 1;
  EXPECT_EQ(rows[24], KeyRow());
  SendKeys(s, {"Escape"});
  WaitForRow(s, "EXIT=0");
}

// Ended by Ctrl+\ (SIGQUIT), by its terminal closing (SIGHUP, sent here while the terminal
// stays, to be read) or by a closed pipe (SIGPIPE), the viewer gives the terminal back as
// on ESC: the picture above the prompt, the cursor shown, the keypad and the modes as they
// were (the shell writes down what stty says). Then the signal ends it, so that the shell
// learns how it ended (128 + the signal's number).
TEST_F(Blattlux, EndingSignalsGiveTheTerminalBackAndEndTheViewerByTheSignal) {
  WriteFile("MEIN.MEN", NumberedReport(30));
  struct Case {
    const char* how;
    int signal;
    bool typed;  // Ctrl+\ typed in the terminal, else the signal sent to the viewer
  };
  const Case cases[] = {{"Ctrl+\\", SIGQUIT, true},
                        {"SIGQUIT", SIGQUIT, false},
                        {"SIGHUP", SIGHUP, false},
                        {"SIGPIPE", SIGPIPE, false}};
  const std::string modes =
      "stty -a | tr ' ;' '\\n\\n' | grep -x -E -- '-?(icanon|echo|icrnl|onlcr)' | "
      "tr '\\n' ' ' > MODI.TXT";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::filesystem::remove(dir_ / "MODI.TXT");
    // The viewer in a job of its own (set -m), as from a shell prompt; its process id is
    // the one of the sh that writes it down and then becomes the viewer.
    const std::string script = "set -m; ulimit -c 0; cd " + testsupport::ShellQuote(dir_.string()) +
                               "; sh -c 'echo $$ > PID; exec \"$@\"' sh " +
                               BlattluxCommand({"MEIN.MEN"}) + "; code=$?; " + modes +
                               "; exit $code";
    TmuxSession s(80, 30, "bash -c " + testsupport::ShellQuote(script));
    WaitForRow(s, AreaRow("Zeile 23"));
    if (c.typed) {
      SendKeys(s, {"'C-\\'"});
    } else {
      ASSERT_EQ(kill(std::stoi(testsupport::ReadFile(dir_ / "PID")), c.signal), 0);
    }
    const std::string exit = "EXIT=" + std::to_string(128 + c.signal);
    const Rows rows = WaitForRow(s, exit);
    EXPECT_NE(std::find(rows.begin(), rows.end(), exit), rows.end());
    ASSERT_GE(rows.size(), 25u);
    EXPECT_EQ(rows[0], TitleRow("MEIN    "));
    ExpectFullPage(rows, 1, 30);
    EXPECT_EQ(rows[24], KeyRow());
    EXPECT_EQ(testsupport::ReadFile(dir_ / "MODI.TXT"),
              "icrnl onlcr icanon echo ");  // in the order stty prints them
    EXPECT_EQ(testsupport::PaneState(s, "#{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}"),
              "1 0 0");
  }
}

TEST_F(Blattlux, KeysDuringAPageMoveAreHandledAfterIt) {
  WriteFile("MEIN.MEN", NumberedReport(60));
  TmuxSession s(80, 30, In({"MEIN.MEN"}));
  WaitForRow(s, AreaRow("Zeile 23"));
  SendKeys(s, {"PageDown", "Down", "Escape"});
  const Rows rows = WaitForRow(s, "EXIT=0");
  ASSERT_GE(rows.size(), 26u);
  EXPECT_EQ(rows[1], ScrolledRow("Zeile 25"));
  EXPECT_EQ(rows[23], ScrolledRow("Zeile 47"));
  EXPECT_EQ(rows[25], "EXIT=0");
}

TEST_F(Blattlux, EscAndACursorKeyInOneBurstAreTwoKeys) {
  // One send-keys: the bytes of all three keys reach the viewer in one read.
  WriteFile("MEIN.MEN", NumberedReport(60));
  TmuxSession s(80, 30, In({"MEIN.MEN"}));
  WaitForRow(s, AreaRow("Zeile 23"));
  SendKeys(s, {"PageDown", "Escape", "Down"});
  const Rows rows = WaitForRow(s, "EXIT=0");
  ASSERT_GE(rows.size(), 26u);
  EXPECT_EQ(rows[1], ScrolledRow("Zeile 24"));  // the page moved, ESC ended before the Down
  EXPECT_EQ(rows[23], ScrolledRow("Zeile 46"));
  EXPECT_EQ(rows[25], "EXIT=0");
}

TEST_F(Blattlux, PrintingWithoutAPrinterIsSilent) {
  WriteFile("MEIN.MEN", NumberedReport(30));
  TmuxSession s(80, 25, In({"MEIN.MEN"}, "CUPS_SERVER=/nonexistent/cups.sock"));
  const Rows before = WaitForRow(s, AreaRow("Zeile 23"));
  SendKeys(s, {"M-p", "Down"});
  const Rows after = WaitForRowAt(s, 23, ScrolledRow("Zeile 24"));
  ASSERT_EQ(after.size(), 25u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[2]);
  EXPECT_EQ(after[24], before[24]);
}

TEST_F(Blattlux, WrongArgumentCountsShowTheUsageText) {
  const std::vector<std::vector<std::string>> calls = {{}, {"MEIN", "MENU.MEN"}};
  for (const auto& arguments : calls) {
    TmuxSession s(80, 25, In(arguments));
    const Rows rows = WaitForRow(s, "EXIT=0");
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[0], "");
    EXPECT_EQ(rows[1], "Rufen Sie Blattlux mit dem Namen des Menüs oder des Produktes auf,");
    EXPECT_EQ(rows[2], "welches Sie sich ansehen wollen.");
    EXPECT_EQ(rows[3], "Z.B. also   BLATTLUX MEINMENU.MEN");
    EXPECT_EQ(rows[4], "");
    EXPECT_EQ(rows[5], "EXIT=0");
  }
}

// A missing file shows the error text; a name of what is no file says what it names. The
// viewer opens no FIFO: it ends as soon as without one.
TEST_F(Blattlux, AMissingFileShowsTheErrorText) {
  std::filesystem::create_directory("EIN.MEN");
  ASSERT_EQ(mkfifo("ROHR.MEN", 0644), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"FEHLT.MEN", "Fehler: Das angegebene Menü/Produkt existiert nicht."},
      {"EIN.MEN", "Fehler: Das angegebene Menü/Produkt ist ein Verzeichnis."},
      {"ROHR.MEN", "Fehler: Das angegebene Menü/Produkt ist eine FIFO (benannte Pipe)."},
  };
  for (const auto& [name, text] : cases) {
    TmuxSession s(80, 25, In({name}));
    const Rows rows = WaitForRow(s, "EXIT=0");
    ASSERT_GE(rows.size(), 4u) << name;
    EXPECT_EQ(rows[0], "") << name;
    EXPECT_EQ(rows[1], text);
    EXPECT_EQ(rows[2], "") << name;
    EXPECT_EQ(rows[3], "EXIT=0") << name;
  }
}

TEST_F(Blattlux, AnEmptyFileEndsWithTheWaitBoxesOnScreen) {
  WriteFile("LEER.MEN", "");
  TmuxSession s(80, 30, In({"LEER.MEN"}));
  const Rows rows = WaitForRow(s, "EXIT=0");
  ASSERT_GE(rows.size(), 26u);
  // Screen columns 25 to 55 of rows 18 to 20 and 22 to 24, over the cyan blocks.
  const auto boxRow = [](const std::string& inside) {
    return Seen(AreaPicture("").substr(0, 24 * 3) + inside + AreaPicture("").substr(0, 25 * 3));
  };
  EXPECT_EQ(rows[17], boxRow("╔═════════════════════════════╗"));
  EXPECT_EQ(rows[18], boxRow("║Bitte warten Sie einen Moment║"));
  EXPECT_EQ(rows[19], boxRow("╚═════════════════════════════╝"));
  EXPECT_EQ(rows[21], boxRow("╔═════════════════════════════╗"));
  EXPECT_EQ(rows[22], boxRow("║                             ║"));
  EXPECT_EQ(rows[23], boxRow("╚═════════════════════════════╝"));
  EXPECT_EQ(rows[25], "EXIT=0");
  const Rows colours = Capture(s, true);
  EXPECT_NE(colours[18].find("\x1b[5m"), std::string::npos) << "the wait text blinks";
}

TEST_F(Blattlux, ASmallTerminalGetsAMessageInsteadOfAPicture) {
  WriteFile("MEIN.MEN", NumberedReport(3));
  TmuxSession s(70, 20, In({"MEIN.MEN"}));
  const Rows rows = WaitForRow(s, "EXIT=0");
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], "Blattlux braucht ein Terminal von mindestens 80 x 25 Zeichen.");
  EXPECT_EQ(rows[1], "Dieses hat nur 70 x 20 Zeichen.");
  EXPECT_EQ(rows[2], "EXIT=0");
}

TEST_F(Blattlux, AfterAResizeThePictureComesBackOnceItFits) {
  WriteFile("MEIN.MEN", NumberedReport(30));
  TmuxSession s(80, 25, In({"MEIN.MEN"}));
  const Rows before = WaitForRow(s, AreaRow("Zeile 23"));
  ASSERT_EQ(before.size(), 25u);

  Resize(s, 40, 10);
  const Rows small = WaitForRow(s, "Dieses hat nur 40 x 10 Zeichen.");
  ASSERT_GE(small.size(), 3u);
  EXPECT_EQ(small[0] + small[1], "Blattlux braucht ein Terminal von mindestens 80 x 25 Zeichen.");
  EXPECT_EQ(small[2], "Dieses hat nur 40 x 10 Zeichen.");

  Resize(s, 80, 25);
  EXPECT_EQ(WaitForScreen(s, [&](const Rows& rows) { return rows == before; }), before);

  Resize(s, 100, 30);  // larger: the picture at the top left, the rest empty
  const Rows large = WaitForScreen(s, [](const Rows& rows) { return rows.size() == 30; });
  ASSERT_EQ(large.size(), 30u);
  EXPECT_EQ(Rows(large.begin(), large.begin() + 25), before);
  EXPECT_EQ(large[25], "");

  SendKeys(s, {"Down"});  // and the viewer goes on
  EXPECT_EQ(WaitForRowAt(s, 23, ScrolledRow("Zeile 24"))[1], AreaRow("Zeile 2"));
}

TEST_F(Blattlux, KeysWhileTheTerminalIsTooSmallAreTaken) {
  WriteFile("MEIN.MEN", NumberedReport(30));
  TmuxSession s(80, 25, In({"MEIN.MEN"}));
  WaitForRow(s, AreaRow("Zeile 23"));
  Resize(s, 60, 20);
  WaitForRow(s, "Dieses hat nur 60 x 20 Zeichen.");
  SendKeys(s, {"Down"});
  Resize(s, 80, 25);
  const Rows moved = WaitForRowAt(s, 23, ScrolledRow("Zeile 24"));
  ASSERT_EQ(moved.size(), 25u);
  EXPECT_EQ(moved[1], AreaRow("Zeile 2"));
  EXPECT_EQ(moved[24], KeyRow());

  // ESC ends the viewer also while the picture does not fit: the notice stays above the
  // prompt.
  Resize(s, 60, 20);
  WaitForRow(s, "Dieses hat nur 60 x 20 Zeichen.");
  SendKeys(s, {"Escape"});
  const Rows rows = WaitForRow(s, "EXIT=0");
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0] + rows[1], "Blattlux braucht ein Terminal von mindestens 80 x 25 Zeichen.");
  EXPECT_EQ(rows[2], "Dieses hat nur 60 x 20 Zeichen.");
  EXPECT_EQ(rows[3], "EXIT=0");
}

TEST_F(Blattlux, ATerminalItCannotUseIsNamedWithTheReason) {
  WriteFile("MEIN.MEN", NumberedReport(3));
  struct Case {
    std::string environment;  // before the program; may start another `env`
    std::string redirection;  // after it
    Rows message;
  };
  const Case cases[] = {
      {"env -u TERM",
       "",
       {"Blattlux weiß nicht, welches Terminal dies ist: TERM ist nicht gesetzt."}},
      {"TERM=", "", {"Blattlux weiß nicht, welches Terminal dies ist: TERM ist nicht gesetzt."}},
      {"TERM=nutrobix-gibt-es-nicht",
       "",
       {"Blattlux kennt den Terminaltyp \"nutrobix-gibt-es-nicht\" nicht."}},
      {"TERM=\"$(printf 'x\\033[7my')\"",  // an escape sequence in it is shown, not sent
       "",
       {"Blattlux kennt den Terminaltyp \"x?[7my\" nicht."}},
      {"TERM=dumb",
       "",
       {"Blattlux braucht ein Terminal, das den Cursor setzen kann.",
        "Der Terminaltyp \"dumb\" kann das nicht."}},
      {"",
       " </dev/null",
       {"Blattlux braucht ein Terminal für Eingabe und Ausgabe.",
        "Die Eingabe kommt nicht von einem Terminal."}},
      {"",
       " | cat",
       {"Blattlux braucht ein Terminal für Eingabe und Ausgabe.",
        "Die Ausgabe geht nicht an ein Terminal."}},
  };
  for (const Case& c : cases) {
    TmuxSession s(80, 25, In({"MEIN.MEN"}, c.environment) + c.redirection);
    const Rows rows = WaitForScreen(
        s, [](const Rows& r) { return std::find(r.begin(), r.end(), "EXIT=0") != r.end(); });
    ASSERT_GE(rows.size(), c.message.size() + 1) << c.environment << c.redirection;
    const Rows shown(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(c.message.size()));
    EXPECT_EQ(shown, c.message) << c.environment << c.redirection;
    EXPECT_EQ(rows[c.message.size()], "EXIT=0") << c.environment << c.redirection;
  }
}

}  // namespace

// ALT+P in the real blattlux, printed through a private cupsd queue that writes to a file.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/printout.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "tests/viewer/blattlux_test_support.h"

namespace {

using testsupport::Capture;
using testsupport::SendKeys;
using testsupport::TakePrintout;
using testsupport::TmuxSession;
using testsupport::WaitForRow;
using testsupport::WaitForRowAt;
using viewertest::AreaRow;
using viewertest::ScrolledRow;

class BlattluxPrinting : public testsupport::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    if (!testsupport::HavePrivateCupsd()) GTEST_SKIP() << "needs private_cupsd.sh";
    TakePrintout();
  }
};

std::string Printed(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + " \r\n";
  return out;
}

TEST_F(BlattluxPrinting, AltPPrintsThe23LinesOnScreenWholeAndLeavesTheScreen) {
  // Line 2 has 80 characters (78 visible), line 3 umlauts, 30 lines in all.
  const std::string line80 = std::string(70, 'x') + "1234567890";
  std::vector<std::string> lines = {"Zeile 1", line80,
                                    "Gr\x94\xE1"
                                    "e und Men\x81"};
  for (int i = 4; i <= 30; ++i) lines.push_back("Zeile " + std::to_string(i));
  std::string file;
  for (const std::string& l : lines) file += l + "\r\n";
  testsupport::WriteFile("DRUCK.MEN", file);

  const std::string command = "cd " + testsupport::ShellQuote(dir_.string()) + " && " +
                              viewertest::BlattluxCommand({"DRUCK.MEN"});
  TmuxSession s(80, 25, command);
  ASSERT_TRUE(s.started);
  WaitForRow(s, AreaRow("Zeile 23"));

  // From line 2: lines 2 to 24, each whole with one blank after it.
  SendKeys(s, {"Down"});
  const auto before = WaitForRowAt(s, 23, ScrolledRow("Zeile 24"));
  SendKeys(s, {"M-p"});
  std::vector<std::string> expected = {line80, "Größe und Menü"};
  for (int i = 4; i <= 24; ++i) expected.push_back("Zeile " + std::to_string(i));
  std::string printed;
  for (int tries = 0; tries < 100 && printed.empty(); ++tries) printed = TakePrintout();
  EXPECT_EQ(printed, Printed(expected));
  EXPECT_EQ(Capture(s), before);

  // After PAGE down the rows past the end print as a single blank each.
  SendKeys(s, {"PageDown"});
  WaitForRowAt(s, 1, ScrolledRow("Zeile 25"));
  SendKeys(s, {"M-p"});
  std::vector<std::string> tail;
  for (int i = 25; i <= 30; ++i) tail.push_back("Zeile " + std::to_string(i));
  tail.resize(23);
  printed.clear();
  for (int tries = 0; tries < 100 && printed.empty(); ++tries) printed = TakePrintout();
  EXPECT_EQ(printed, Printed(tail));

  // At the end: 23 blanks. A lone ESC after it still ends the viewer.
  SendKeys(s, {"End"});
  WaitForRowAt(s, 1, AreaRow(""));
  SendKeys(s, {"M-p"});
  printed.clear();
  for (int tries = 0; tries < 100 && printed.empty(); ++tries) printed = TakePrintout();
  EXPECT_EQ(printed, Printed(std::vector<std::string>(23)));
  SendKeys(s, {"Escape"});
  EXPECT_EQ(WaitForRowAt(s, 24, "EXIT=0").at(24), "EXIT=0");
}

TEST_F(BlattluxPrinting, AltPFromATerminalThatSetsTheEighthBitPrintsToo) {
  // xterm's default sends ALT+P as "ð" (ALT+SHIFT+P as "Ð") instead of ESC "p".
  testsupport::WriteFile("ACHT.MEN", "Erste Zeile\r\nZweite Zeile\r\n");
  const std::string command = "cd " + testsupport::ShellQuote(dir_.string()) + " && " +
                              viewertest::BlattluxCommand({"ACHT.MEN"});
  TmuxSession s(80, 25, command);
  ASSERT_TRUE(s.started);
  WaitForRow(s, AreaRow("Zweite Zeile"));
  std::vector<std::string> expected = {"Erste Zeile", "Zweite Zeile"};
  expected.resize(23);
  for (const char* key : {"ð", "Ð"}) {
    SendKeys(s, {key});
    std::string printed;
    for (int tries = 0; tries < 100 && printed.empty(); ++tries) {
      printed = TakePrintout();
      if (printed.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(printed, Printed(expected)) << key;
  }
  SendKeys(s, {"Escape"});
  EXPECT_EQ(WaitForRowAt(s, 24, "EXIT=0").at(24), "EXIT=0");
}

}  // namespace

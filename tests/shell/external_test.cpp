// Leaving Nutrobix for the viewer or the shell: the questions, how the child is started, and
// the main screen (with the error box after a failed start) when it comes back.
#include "shell/external.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/table_commands.h"
#include "data/additional_tables.h"
#include "data/food_files.h"
#include "editor/editor_contents.h"
#include "platform/device.h"
#include "platform/exec.h"
#include "tests/app/app_fixture.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform::text_literals;
using platform::Text255;
namespace headless = platform::headless;
namespace fs = std::filesystem;

std::string Utf8(const Text255& t) {
  return platform::Cp437ToUtf8(t.view());
}

// Writes an executable shell script.
void WriteScript(const fs::path& path, const std::string& body) {
  testsupport::WriteFile(path, "#!/bin/sh\n" + body);
  fs::permissions(path, fs::perms::owner_all);
}

// While it lives, standard input is `fd` (a terminal or not).
struct StdinAs {
  explicit StdinAs(int fd) : saved(::dup(0)) { ::dup2(fd, 0); }
  ~StdinAs() {
    ::dup2(saved, 0);
    ::close(saved);
  }
  int saved;
};

// While it lives, PATH starts with `dir`.
struct PathWith {
  explicit PathWith(const fs::path& dir) {
    const char* old = std::getenv("PATH");
    saved = old != nullptr ? old : "";
    ::setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);
  }
  ~PathWith() { ::setenv("PATH", saved.c_str(), 1); }
  std::string saved;
};

// What the screen showed while the error box was open, and when.
struct BoxSighting {
  std::string reason;
  std::uint64_t firstMs = 0, lastMs = 0;
};
BoxSighting g_box;
bool (*g_pump)() = nullptr;
void (*g_sleep)(std::uint32_t) = nullptr;
void LookForTheBox() {
  const std::string row8 = headless::ReadRow(8);
  if (row8.find("Beim Starten von DOS ist ein Fehler aufgetreten:") != std::string::npos) {
    if (g_box.reason.empty()) {
      std::string reason = platform::Cp437ToUtf8(headless::ReadCells(9, 16, 49));
      while (!reason.empty() && reason.back() == ' ') reason.pop_back();
      g_box.reason = reason;
      g_box.firstMs = headless::NowMs();
    }
    g_box.lastMs = headless::NowMs();
  }
}
bool PumpWatchingTheBox() {
  LookForTheBox();
  return g_pump();
}
void SleepWatchingTheBox(std::uint32_t ms) {
  LookForTheBox();
  g_sleep(ms);
  LookForTheBox();
}

class External : public testsupport::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    platform::console::SetCapture(&console_);
    testsupport::WriteBaseFiles();
    testsupport::StartApplication();  // every record back to its start
    ASSERT_TRUE(data::LoadInfoTexts() && data::LoadBaseNames() && data::OpenBaseValues());
    g_box = BoxSighting{};
  }
  void TearDown() override {
    data::CloseAdditionalValues();
    data::CloseBaseValues();
    ui::Menus = ui::MenuState{};
    ui::Windows = ui::WindowState{};
    platform::console::SetCapture(nullptr);
    InTempDir::TearDown();
  }
  void WatchTheBox() {
    platform::Device device = platform::CurrentDevice();
    g_pump = device.Pump;
    device.Pump = PumpWatchingTheBox;
    g_sleep = device.Sleep;
    device.Sleep = SleepWatchingTheBox;
    platform::InstallDevice(device);
  }
  std::string Message() {
    const ui::WindowSlot& slot =
        ui::Windows.Slots[static_cast<std::size_t>(ui::Dialogue.MessageWindow)];
    std::string text = platform::Cp437ToUtf8(headless::ReadCells(slot.Top, slot.Left + 1, 56));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  std::string console_;
};

TEST_F(External, TheViewerArgumentIsTheCutNameAndTheKind) {
  struct Case {
    std::string typed;
    bool starts;
    std::string argument;
  };
  const Case cases[] = {
      {"Frühstücksbrei\rp\r", true, "Frühstüc.PRO"},
      {"Frühstücksbrei\rP\r", true, "Frühstüc.PRO"},
      {"Frühstücksbrei\rm\r", true, "Frühstüc.MEN"},
      {"Frühstücksbrei\rx\r", true, "Frühstüc.MEN"},
      {"Frühstücksbrei\rMenü\r", true, "Frühstüc.MEN"},
      {"Obst\rprodukt\r", true, "Obst.PRO"},
      {"zwei teile\rp\r", true, "zwei tei.PRO"},
      {"\r", false, ""},
      {"halb\x1b", false, ""},
      {"Apfel\r\r", false, "Apfel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    shell::External.ViewerArgument = {};
    headless::Type(c.typed);
    EXPECT_EQ(shell::AskViewerFile(), c.starts);
    EXPECT_EQ(Utf8(shell::External.ViewerArgument), c.argument);
    if (!c.starts) {
      EXPECT_EQ(Message(), "Blattlux wurde nicht aufgerufen.");
    }
  }
}

TEST(CommandTail, IsSplitAtBlanksAsDosSplitsIt) {
  EXPECT_EQ(shell::SplitCommandTail("zwei tei.PRO"_cp),
            (std::vector<std::string>{"zwei", "tei.PRO"}));
  EXPECT_EQ(shell::SplitCommandTail("  Frühstüc.MEN "_cp),
            std::vector<std::string>{"Frühstüc.MEN"});
  EXPECT_TRUE(shell::SplitCommandTail({}).empty());
}

TEST_F(External, TheChildIsStartedDirectlyOrInATerminalWindow) {
  WriteScript("blattlux", "exit 0\n");
  const std::string viewer = (fs::current_path() / "blattlux").string();
  shell::ChildCommand direct = shell::ChildCommandFor("BLATTLUX.EXE"_cp, "A.MEN"_cp, true);
  EXPECT_EQ(direct.result, platform::kExecOk);
  EXPECT_EQ(direct.path, viewer);
  EXPECT_EQ(direct.args, (std::vector<std::string>{"--", "A.MEN"}));

  // No terminal and no terminal program: it cannot be started.
  const PathWith restored(fs::current_path() / "bin");
  ::setenv("PATH", (fs::current_path() / "bin").c_str(), 1);  // nothing else on it
  EXPECT_EQ(shell::ChildCommandFor("BLATTLUX.EXE"_cp, "A.MEN"_cp, false).result,
            platform::kExecFailed);
  fs::create_directory("bin");
  WriteScript("bin/x-terminal-emulator", "exit 0\n");
  const shell::ChildCommand wrapped = shell::ChildCommandFor("BLATTLUX.EXE"_cp, "A.MEN"_cp, false);
  EXPECT_EQ(wrapped.result, platform::kExecOk);
  EXPECT_EQ(wrapped.path, (fs::current_path() / "bin/x-terminal-emulator").string());
  EXPECT_EQ(wrapped.args, (std::vector<std::string>{"-e", viewer, "--", "A.MEN"}));

  // The shell is the user's.
  WriteScript("meine-shell", "exit 0\n");
  ::setenv("SHELL", (fs::current_path() / "meine-shell").c_str(), 1);
  const shell::ChildCommand sh = shell::ChildCommandFor("\\COMMAND.COM"_cp, {}, true);
  EXPECT_EQ(sh.path, (fs::current_path() / "meine-shell").string());
  EXPECT_TRUE(sh.args.empty());
  ::setenv("SHELL", (fs::current_path() / "fehlt").c_str(), 1);
  EXPECT_EQ(shell::ChildCommandFor("\\COMMAND.COM"_cp, {}, true).result, platform::kExecNotFound);
  ::unsetenv("SHELL");
}

TEST_F(External, EXITInCapitalsEndsBash) {
  // The notice tells the user to type "EXIT"; bash learns the word before its first prompt.
  if (::access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash";
  ::setenv("SHELL", "/bin/bash", 1);
  const shell::ChildCommand bash = shell::ChildCommandFor("\\COMMAND.COM"_cp, {}, true);
  ::unsetenv("SHELL");
  ASSERT_EQ(bash.path, "/bin/bash");
  WriteScript("session", "printf 'EXIT\\necho weiter\\n' | /bin/bash -i > out.txt 2>&1\n");
  ASSERT_EQ(platform::RunProgram("./session", {}, bash.environment), platform::kExecOk);
  EXPECT_EQ(testsupport::ReadFile("out.txt").find("weiter"), std::string::npos);
  ASSERT_EQ(platform::RunProgram("./session", {}, {}), platform::kExecOk);  // without it
  EXPECT_NE(testsupport::ReadFile("out.txt").find("weiter"), std::string::npos);
}

TEST_F(External, AMissingViewerShowsTheErrorBoxAfterTheChime) {
  // A loaded table and a menu in the editor, which must survive the run.
  testsupport::WriteFile("ZUSNAMEN.DAT", testsupport::NamesFileBytes({{"EIGEN", {100, 5}}}));
  testsupport::WriteFile("ZUSWERTE.DAT", testsupport::ValuesFileBytes({{"EIGEN", {100, 5}}}));
  app::LoadAdditionalTable("ZUSNAMEN.DAT"_cp, "ZUSWERTE.DAT"_cp, "geladen"_cp);
  ASSERT_TRUE(data::Additional.AdditionalLoaded);
  editor::Editor.Name = "MITTAG"_cp;
  editor::Editor.IngredientCount = 2;
  editor::Editor.Ingredients[0] = {1, 250, 0};
  editor::Editor.Ingredients[1] = {646, 150, data::ProductStamp(646)};
  const editor::EditorContents before = editor::Editor;

  WatchTheBox();
  const int opened = headless::ScreensOpened(), closed = headless::ScreensClosed();
  const std::size_t tones = headless::Tones().size();
  shell::External.ViewerArgument = "NICHTDA.MEN"_cp;
  app::RunExternalProgram("BLATTLUX.EXE"_cp, "Nutrobix startet Blattlux."_cp);

  EXPECT_EQ(console_, "Nutrobix startet Blattlux.\n\n");
  EXPECT_EQ(headless::ScreensClosed(), closed + 1);
  EXPECT_EQ(headless::ScreensOpened(), opened + 1);
  EXPECT_EQ(g_box.reason, "COMMAND.COM ist nicht im Hauptverzeichnis.");
  EXPECT_GE(g_box.lastMs - g_box.firstMs, 4900u);
  EXPECT_LE(g_box.lastMs - g_box.firstMs, 5100u);
  // The chime of the rebuilt screen has played before the box came.
  ASSERT_EQ(headless::Tones().size(), tones + 5);
  EXPECT_EQ(headless::Tones().back().frequency, 600);
  EXPECT_LE(headless::Tones().back().startMs + headless::Tones().back().durationMs, g_box.firstMs);
  // Back and ready, the box gone, table and editor as they were.
  EXPECT_EQ(Message(), "Nutrobix ist wieder bereit.");
  EXPECT_EQ(headless::ReadRow(8).find("Beim Starten"), std::string::npos);
  EXPECT_EQ(ui::Menus.OpenMenu, 0);
  EXPECT_TRUE(ui::Menus.MenuBarVisible);
  EXPECT_EQ(ui::Dialogue.MainWindowLine, 0);
  EXPECT_TRUE(data::Additional.AdditionalLoaded);
  EXPECT_TRUE(data::Foods.AdditionalValuesHandle.IsOpen());
  EXPECT_EQ(data::Foods.ProductCount, 646);
  EXPECT_EQ(editor::Editor.IngredientCount, before.IngredientCount);
  EXPECT_EQ(editor::Editor.Name, before.Name);
  EXPECT_EQ(editor::Editor.Ingredients[1].Stamp, before.Ingredients[1].Stamp);
  EXPECT_TRUE(data::ReadIngredientValues(646, editor::Editor.Ingredients[1].Stamp));
}

TEST_F(External, AChildInTheTerminalGetsTheArgumentAndNoBoxFollows) {
  WriteScript("blattlux", "printf '%s|' \"$@\" > args.txt\n[ -t 0 ] && echo tty >> args.txt\n");
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  WatchTheBox();
  {
    const StdinAs terminal(slave);
    shell::External.ViewerArgument = "zwei tei.PRO"_cp;
    app::RunExternalProgram("BLATTLUX.EXE"_cp, "Nutrobix startet Blattlux."_cp);
  }
  ::close(slave);
  ::close(master);
  EXPECT_EQ(testsupport::ReadFile("args.txt"), "--|zwei|tei.PRO|tty\n");
  EXPECT_TRUE(g_box.reason.empty());
  EXPECT_EQ(Message(), "Nutrobix ist wieder bereit.");
}

TEST_F(External, ANameBeginningWithADashReachesTheRealViewerAsAName) {
  // The viewer in the data directory hands its arguments on to the built Blattlux, whose
  // own reading of them decides: a name it took for an option would get "unbekannte
  // Option" and exit code 2; a file name makes it look for its terminal (stdin is none).
  WriteScript("blattlux", "printf '%s|' \"$@\" > args.txt\n\"" BLATTLUX_BINARY
                          "\" \"$@\" < /dev/null > viewer.txt 2>&1\necho $? > rc.txt\n");
  const struct Case {
    std::string typed, argument;
  } cases[] = {{"-SALAT\rm\r", "-SALAT.MEN"},
               {"--help\rp\r", "--help.PRO"},
               {"-\rm\r", "-.MEN"},
               {"Obst\rm\r", "Obst.MEN"}};
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    headless::Type(c.typed);
    ASSERT_TRUE(shell::AskViewerFile());
    const StdinAs terminal(slave);
    app::RunExternalProgram("BLATTLUX.EXE"_cp, "Nutrobix startet Blattlux."_cp);
    EXPECT_EQ(testsupport::ReadFile("args.txt"), "--|" + c.argument + "|");
    const std::string said = testsupport::ReadFile("viewer.txt");
    EXPECT_EQ(said.find("unbekannte Option"), std::string::npos) << said;
    EXPECT_NE(said.find("braucht ein Terminal"), std::string::npos) << said;
    EXPECT_EQ(testsupport::ReadFile("rc.txt"), "0\n") << said;
  }
  ::close(slave);
  ::close(master);
}

TEST_F(External, WithoutATerminalTheChildRunsInATerminalWindow) {
  WriteScript("blattlux", "printf '%s|' \"$@\" > args.txt\n");
  fs::create_directory("bin");
  WriteScript("bin/x-terminal-emulator", "echo \"$@\" > terminal.txt\nshift\nexec \"$@\"\n");
  const PathWith terminalProgram(fs::current_path() / "bin");
  const int none = ::open("/dev/null", O_RDONLY);
  WatchTheBox();
  {
    const StdinAs noTerminal(none);
    shell::External.ViewerArgument = "Frühstüc.MEN"_cp;
    app::RunExternalProgram("BLATTLUX.EXE"_cp, "Nutrobix startet Blattlux."_cp);
  }
  ::close(none);
  EXPECT_EQ(testsupport::ReadFile("terminal.txt"),
            "-e " + (fs::current_path() / "blattlux").string() + " -- Frühstüc.MEN\n");
  EXPECT_EQ(testsupport::ReadFile("args.txt"), "--|Frühstüc.MEN|");
  EXPECT_TRUE(g_box.reason.empty());
  // Without a terminal program the start fails with the general reason.
  ::setenv("PATH", "/nonexistent", 1);
  const int again = ::open("/dev/null", O_RDONLY);
  {
    const StdinAs noTerminal(again);
    app::RunExternalProgram("BLATTLUX.EXE"_cp, "Nutrobix startet Blattlux."_cp);
  }
  ::close(again);
  EXPECT_EQ(g_box.reason, "Kein Speicher oder allgemeiner Fehler.");
}

}  // namespace

// Scripted runs of the additional-table commands: loading, the information lines, appending,
// deleting, removing, and what a failing disk leaves behind.
#include "app/table_commands.h"

#include "data/additional_tables.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/food_files.h"
#include "editor/editor_contents.h"
#include "editor/totals.h"
#include "platform/device.h"
#include "platform/headless/headless.h"
#include "tests/data/dialogue_screen.h"
#include "tests/support/fault_sweep.h"
#include "tests/support/stepped_child.h"

namespace {

using namespace platform::text_literals;
using platform::Text255;
using testsupport::MainRow;
using testsupport::MessageText;
using testsupport::ReadFile;
using testsupport::WriteFile;

constexpr std::size_t kName = sizeof(data::NameRecord);
constexpr std::size_t kValues = sizeof(data::ValueRecord);

// A table of `count` entries "EIGEN k" (portion 100 g, kJ 1000 + k).
void WriteTable(const std::string& ext, int count) {
  std::vector<testsupport::FixtureFood> foods;
  for (int k = 1; k <= count; ++k)
    foods.push_back({"EIGEN " + std::to_string(k), {100, 1000.0 + k}});
  WriteFile("ZUSNAMEN." + ext, testsupport::NamesFileBytes(foods));
  WriteFile("ZUSWERTE." + ext, testsupport::ValuesFileBytes(foods));
}

void Load(const std::string& ext = "DAT") {
  const Text255 names("ZUSNAMEN." + ext), values("ZUSWERTE." + ext);
  const std::string prefix = ext == "DAT" ? "" : ext + "-";
  app::LoadAdditionalTable(names, values,
                           Text255(prefix) + "Zusatztabelle erfolgreich geladen."_cp);
}

// The editor holding a product with these values (slot 1 the portion).
void EditProduct(const std::string& name, const std::vector<double>& values) {
  editor::EmptyEditor();
  editor::Editor.IsProduct = 1;
  editor::Editor.Name = Text255(name);
  editor::Editor.Values = {};
  for (std::size_t i = 0; i < values.size(); ++i) editor::Editor.Values[i + 1] = values[i];
}

void EditMenu(const std::string& name, const std::vector<editor::Ingredient>& ingredients) {
  editor::EmptyEditor();
  editor::Editor.Name = Text255(name);
  for (const editor::Ingredient& ing : ingredients)
    editor::Editor.Ingredients[static_cast<std::size_t>(editor::Editor.IngredientCount++)] = ing;
}

// The decoded slot of record `index` of a values file.
double StoredValue(const std::string& file, std::size_t index, data::ValueSlot slot) {
  const std::string bytes = ReadFile(file);
  if (bytes.size() < (index + 1) * kValues) return -1;  // no such record
  data::ValueRecord record;
  std::memcpy(record.bytes.data(), bytes.data() + index * kValues, kValues);
  return data::DecodeWord(data::SlotWord(record, slot));
}

std::string StoredName(std::size_t index) {
  const std::string bytes = ReadFile("ZUSNAMEN.DAT");
  if (bytes.size() < (index + 1) * kName) return "(no such record)";
  data::NameRecord record;
  std::memcpy(&record, bytes.data() + index * kName, kName);
  return std::string(data::NameText(record).view());
}

// Runs the command with the answer typed; the script ends with the answer.
void Answer(const std::string& typed, void (*command)()) {
  platform::headless::Type(typed);
  command();
}

// While it lives, no file of this process may grow beyond `bytes`: writes past it fail as
// on a full disk.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old);
    previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
  }
  rlimit old{};
  void (*previous)(int) = nullptr;
};

class AdditionalTables : public testsupport::DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    data::Additional = data::AdditionalTableState{};
    editor::EmptyEditor();
  }
  void TearDown() override {
    data::CloseAdditionalValues();
    DialogueTest::TearDown();
  }
};

TEST_F(AdditionalTables, TwoEmptyFilesFormAnEmptyTable) {
  WriteTable("DAT", 0);
  Load();
  EXPECT_EQ(MessageText(), "Zusatztabelle erfolgreich geladen.");
  EXPECT_TRUE(data::Additional.AdditionalLoaded);
  EXPECT_EQ(data::Foods.ProductCount, 645);
  app::ShowAdditionalInfo();
  EXPECT_EQ(MessageText(), "Info über die Zusatztabelle");
  EXPECT_EQ(MainRow(0), "Die Zusatztabelle ZUSNAMEN.DAT mit 354 Plätzen wurde eingeladen.");
  EXPECT_EQ(MainRow(1), "  0 Plätze davon sind belegt.");
  EXPECT_EQ(MainRow(2), "354 Plätze davon sind noch frei.");
}

TEST_F(AdditionalTables, InfoWithoutTableAndWithEntries) {
  app::ShowAdditionalInfo();
  EXPECT_EQ(MessageText(), "Eine Zusatztabelle wurde noch nicht geladen.");
  EXPECT_EQ(MainRow(0), "");
  WriteTable("E#3", 12);
  Load("E#3");
  EXPECT_EQ(MessageText(), "E#3-Zusatztabelle erfolgreich geladen.");
  app::ShowAdditionalInfo();
  EXPECT_EQ(MainRow(0), "Die Zusatztabelle ZUSNAMEN.E#3 mit 354 Plätzen wurde eingeladen.");
  EXPECT_EQ(MainRow(1), " 12 Plätze davon sind belegt.");
  EXPECT_EQ(MainRow(2), "342 Plätze davon sind noch frei.");
  EXPECT_EQ(std::string(data::NameText(data::Foods.NameTable[657]).view()), "EIGEN 12");
}

TEST_F(AdditionalTables, DamagedOrMissingFilesLoadNothing) {
  struct Case {
    const char* what;
    int names;    // records of the names file, -1: no file
    bool values;  // the values file exists
    const char* message;
  };
  const Case cases[] = {
      {"355 names", 355, true, "Datei ZUSNAMEN.DAT existiert nicht, oder ist defekt!"},
      {"no names file", -1, true, "Datei ZUSNAMEN.DAT existiert nicht, oder ist defekt!"},
      {"no values file", 3, false, "Datei ZUSWERTE.DAT existiert nicht, oder ist defekt!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("ZUSNAMEN.DAT");
    std::filesystem::remove("ZUSWERTE.DAT");
    if (c.names >= 0) WriteTable("DAT", c.names);
    if (!c.values) std::filesystem::remove("ZUSWERTE.DAT");
    if (c.values && c.names < 0) WriteFile("ZUSWERTE.DAT", "");
    Load();
    EXPECT_EQ(MessageText(), c.message);
    EXPECT_FALSE(data::Additional.AdditionalLoaded);
    EXPECT_EQ(data::Foods.ProductCount, 645);
    EXPECT_FALSE(data::Foods.AdditionalValuesHandle.IsOpen());
  }
  // 354 names fill the table exactly.
  WriteTable("DAT", 354);
  Load();
  EXPECT_EQ(MessageText(), "Zusatztabelle erfolgreich geladen.");
  EXPECT_EQ(data::Foods.ProductCount, 999);
}

TEST_F(AdditionalTables, ALoadedTableStaysUntilRemoved) {
  WriteTable("E#2", 2);
  WriteTable("DAT", 5);
  Load("E#2");
  Load();
  EXPECT_EQ(MessageText(), "Eine Zusatztabelle wurde bereits geladen.");
  EXPECT_EQ(data::Foods.ProductCount, 647);
  EXPECT_EQ(std::string(data::Additional.AdditionalNamesFile.view()), "ZUSNAMEN.E#2");
  app::UnloadAdditionalTable();
  EXPECT_EQ(MessageText(), "Die Zusatztabelle wurde (falls vorhanden) entfernt.");
  EXPECT_FALSE(data::Additional.AdditionalLoaded);
  EXPECT_EQ(data::Foods.ProductCount, 645);
  Load();
  EXPECT_EQ(data::Foods.ProductCount, 650);
}

TEST_F(AdditionalTables, RemovingWithoutTable) {
  app::UnloadAdditionalTable();
  EXPECT_EQ(MessageText(), "Die Zusatztabelle wurde (falls vorhanden) entfernt.");
  EXPECT_EQ(data::Foods.ProductCount, 645);
}

TEST_F(AdditionalTables, TheRefusalsOfAppendComeInTheirOrder) {
  struct Case {
    const char* what;
    int entries;  // entries of the loaded table; -1: no table
    bool edited;
    const char* message;
  };
  const Case cases[] = {
      {"full before empty editor", 354, false, "Die Zusatztabelle ist leider voll (354 Einträge)."},
      {"full with a product", 354, true, "Die Zusatztabelle ist leider voll (354 Einträge)."},
      {"empty editor before no table", -1, false, "Zuerst müssen Sie das Menü/Produkt editieren!"},
      {"empty editor, table loaded", 3, false, "Zuerst müssen Sie das Menü/Produkt editieren!"},
      {"no table", -1, true, "Zuerst muß eine Zusatztabelle geladen werden!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app::UnloadAdditionalTable();
    if (c.entries >= 0) {
      WriteTable("DAT", c.entries);
      Load();
    }
    if (c.edited)
      EditProduct("APFEL", {100, 200});
    else
      editor::EmptyEditor();
    const std::string names = c.entries >= 0 ? ReadFile("ZUSNAMEN.DAT") : "";
    const int count = data::Foods.ProductCount;
    app::AppendEntry();
    EXPECT_EQ(MessageText(), c.message);
    EXPECT_EQ(data::Foods.ProductCount, count);
    if (c.entries >= 0) {
      EXPECT_EQ(ReadFile("ZUSNAMEN.DAT"), names);
    }
  }
}

TEST_F(AdditionalTables, The354thAppendFillsTheTable) {
  WriteTable("DAT", 353);
  Load();
  EditProduct("NEU", {50, 123, 4});
  app::AppendEntry();
  EXPECT_EQ(MessageText(), "Menü/Produkt in die Zusatztabelle übertragen.");
  EXPECT_EQ(data::Foods.ProductCount, 999);
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT").size(), 354 * kName);
  EXPECT_EQ(StoredName(353), "NEU");
  EXPECT_DOUBLE_EQ(StoredValue("ZUSWERTE.DAT", 353, 1), 50);
  EXPECT_DOUBLE_EQ(StoredValue("ZUSWERTE.DAT", 353, 2), 123);
  // The new entry reads like any other food.
  ASSERT_TRUE(data::ReadValueRecord(999));
  EXPECT_DOUBLE_EQ(data::DecodeValue(3), 4);
  EXPECT_EQ(std::string(data::NameText(data::Foods.NameTable[999]).view()), "NEU");
  app::AppendEntry();
  EXPECT_EQ(MessageText(), "Die Zusatztabelle ist leider voll (354 Einträge).");
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT").size(), 354 * kName);
  // The editor is unchanged: the same product could be appended again.
  EXPECT_EQ(editor::CurrentEditorState(), editor::EditorState::Product);
}

TEST_F(AdditionalTables, AMenuIsStoredAsOnePortionOfItsWholeWeight) {
  WriteTable("DAT", 0);
  Load();
  // FOOD 1 and FOOD 2: 100 g portions with 10 and 20 kJ.
  EditMenu("FRÜHSTÜCK", {{1, 250, 0}, {2, 150, 0}});
  app::AppendEntry();
  EXPECT_EQ(MessageText(), "Menü/Produkt in die Zusatztabelle übertragen.");
  EXPECT_DOUBLE_EQ(StoredValue("ZUSWERTE.DAT", 0, 1), 400);
  EXPECT_DOUBLE_EQ(StoredValue("ZUSWERTE.DAT", 0, 2), 55);
  // Used as an ingredient of 200 g the stored menu gives half of its totals.
  EditMenu("HALB", {{646, 200, data::ProductStamp(646)}});
  ASSERT_TRUE(editor::ComputeMenuTotals(editor::Editor));
  EXPECT_DOUBLE_EQ(editor::Editor.Values[2], 27.5);
}

TEST_F(AdditionalTables, AValueTooLargeToEncodeWritesNothing) {
  WriteTable("DAT", 1);
  Load();
  const std::string names = ReadFile("ZUSNAMEN.DAT"), values = ReadFile("ZUSWERTE.DAT");
  EditProduct("RIESIG", {100, 102350});
  app::AppendEntry();
  EXPECT_EQ(MessageText(), "Ein Wert ist zu groß für die Zusatztabelle.");
  EXPECT_EQ(data::Foods.ProductCount, 646);
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT"), names);
  EXPECT_EQ(ReadFile("ZUSWERTE.DAT"), values);
  // A menu whose totals grow that large is refused the same way.
  EditProduct("GROSS", {100, 102349});
  app::AppendEntry();
  EXPECT_EQ(MessageText(), "Menü/Produkt in die Zusatztabelle übertragen.");
}

TEST_F(AdditionalTables, AFailedValuesWriteLeavesEverythingAsBefore) {
  WriteTable("DAT", 2);
  Load();
  const std::string names = ReadFile("ZUSNAMEN.DAT"), values = ReadFile("ZUSWERTE.DAT");
  EditProduct("NEU", {100, 1});
  {
    const FileSizeLimit full(values.size());
    app::AppendEntry();
  }
  EXPECT_EQ(MessageText(), "ACHTUNG: Menü/Produktdaten nicht gespeichert!");
  EXPECT_EQ(data::Foods.ProductCount, 647);
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT"), names);
  EXPECT_EQ(ReadFile("ZUSWERTE.DAT"), values);
  // With room again the entry lands right after the others.
  app::AppendEntry();
  EXPECT_EQ(MessageText(), "Menü/Produkt in die Zusatztabelle übertragen.");
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT").size(), 3 * kName);
  EXPECT_EQ(StoredName(2), "NEU");
}

TEST_F(AdditionalTables, AFailedNameWriteLeavesTheNamesAndTheCountAsBefore) {
  WriteTable("DAT", 2);
  Load();
  const std::string names = ReadFile("ZUSNAMEN.DAT");
  // The names file cannot be opened for writing any more.
  std::filesystem::remove("ZUSNAMEN.DAT");
  std::filesystem::create_directory("ZUSNAMEN.DAT");
  EditProduct("NEU", {100, 7});
  app::AppendEntry();
  EXPECT_EQ(MessageText(), "ACHTUNG: Menü/Produktname nicht gespeichert !");
  EXPECT_EQ(data::Foods.ProductCount, 647);
  // The values file may hold the extra record: it is ignored and overwritten later.
  EXPECT_FALSE(data::ReadValueRecord(648));
  std::filesystem::remove("ZUSNAMEN.DAT");
  WriteFile("ZUSNAMEN.DAT", names);
  EditProduct("DANACH", {100, 8});
  app::AppendEntry();
  EXPECT_EQ(MessageText(), "Menü/Produkt in die Zusatztabelle übertragen.");
  EXPECT_EQ(data::Foods.ProductCount, 648);
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT").size(), 3 * kName);
  EXPECT_EQ(StoredName(2), "DANACH");
  EXPECT_DOUBLE_EQ(StoredValue("ZUSWERTE.DAT", 2, 2), 8);
}

TEST_F(AdditionalTables, OnlyJOrCapitalJDeletes) {
  struct Case {
    std::string typed;
    bool deletes;
  };
  const Case cases[] = {{"j\r", true},  {"J\r", true}, {"ja\r", false},
                        {"y\r", false}, {"\r", false}, {"jj\x1b", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    app::UnloadAdditionalTable();
    WriteTable("DAT", 2);
    Load();
    ui::ClearMainWindow();
    Answer(c.typed, app::DeleteLastEntry);
    EXPECT_EQ(MainRow(0), "Wollen Sie den Eintrag EIGEN 2");
    EXPECT_EQ(MainRow(1), "wirklich löschen (j/n)");
    EXPECT_EQ(MessageText(),
              c.deletes ? "Eintrag wurde gelöscht." : "Eintrag wurde nicht gelöscht.");
    EXPECT_EQ(data::Foods.ProductCount, c.deletes ? 646 : 647);
    EXPECT_EQ(ReadFile("ZUSNAMEN.DAT").size(), (c.deletes ? 1 : 2) * kName);
    EXPECT_EQ(ReadFile("ZUSWERTE.DAT").size(), 2 * kValues);  // values are kept
  }
}

TEST_F(AdditionalTables, DeletingFromAnEmptyTableOrWithoutTable) {
  app::DeleteLastEntry();
  EXPECT_EQ(MessageText(), "Die Zusatztabelle ist schon leer!");
  WriteTable("DAT", 1);
  Load();
  Answer("j\r", app::DeleteLastEntry);
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT"), "");
  app::DeleteLastEntry();
  EXPECT_EQ(MessageText(), "Die Zusatztabelle ist schon leer!");
  EXPECT_EQ(data::Foods.ProductCount, 645);
}

TEST_F(AdditionalTables, AFailedRewriteKeepsTheEntryAndTheOldFile) {
  WriteTable("DAT", 3);
  Load();
  const std::string names = ReadFile("ZUSNAMEN.DAT");
  {
    const FileSizeLimit full(kName);  // the new file of two names cannot be written
    Answer("j\r", app::DeleteLastEntry);
  }
  EXPECT_EQ(MessageText(), "ACHTUNG: Datei nicht geschrieben!");
  EXPECT_EQ(data::Foods.ProductCount, 648);
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT"), names);
  // Nothing is left beside the table but the folder's lock file, which always stays.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename() != platform::kLockFileName) ++files;
  EXPECT_EQ(files, 5);  // the three base files and the two of the table
}

TEST_F(AdditionalTables, AnIngredientOfAGoneEntryIsUnreadable) {
  WriteTable("DAT", 2);
  Load();
  const editor::Ingredient second{647, 100, data::ProductStamp(647)};
  EditMenu("MIT EIGEN", {{1, 100, 0}, second});
  ASSERT_TRUE(editor::ComputeMenuTotals(editor::Editor));

  // Deleted, and another entry appended under the same number.
  Answer("j\r", app::DeleteLastEntry);
  EditProduct("ANDERS", {100, 5});
  app::AppendEntry();
  ASSERT_EQ(data::Foods.ProductCount, 647);
  EditMenu("MIT EIGEN", {{1, 100, 0}, second});
  EXPECT_FALSE(editor::ComputeMenuTotals(editor::Editor));
  app::AppendEntry();
  EXPECT_EQ(MessageText(), "Die Werte eines Produktes konnten nicht gelesen werden.");
  EXPECT_EQ(data::Foods.ProductCount, 647);

  // The table removed, or another one loaded in its place.
  const editor::Ingredient first{646, 100, data::ProductStamp(646)};
  EditMenu("MIT EIGEN", {first});
  ASSERT_TRUE(editor::ComputeMenuTotals(editor::Editor));
  app::UnloadAdditionalTable();
  EXPECT_FALSE(editor::ComputeMenuTotals(editor::Editor));
  WriteTable("E#1", 2);
  Load("E#1");
  EXPECT_FALSE(editor::ComputeMenuTotals(editor::Editor));
}

// The crash test's child: every poll of the device looks at the message window, and once
// the entry is reported as written it tells the parent and waits to be killed.
int g_reportPipe = -1;
bool (*g_originalPump)() = nullptr;
bool PumpUntilReported() {
  if (MessageText() == "Menü/Produkt in die Zusatztabelle übertragen.") {
    const char done = 'x';
    if (::write(g_reportPipe, &done, 1) != 1) ::_exit(3);
    for (;;) ::pause();
  }
  return g_originalPump();
}

TEST_F(AdditionalTables, KilledRightAfterTheMessageTheFilesHoldTheEntry) {
  WriteTable("DAT", 2);
  Load();
  EditProduct("GERETTET", {80, 321});
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    g_reportPipe = fds[1];
    platform::Device device = platform::CurrentDevice();
    g_originalPump = device.Pump;
    device.Pump = PumpUntilReported;
    platform::InstallDevice(device);
    platform::headless::PressButtons(1);  // the click that chose the item is still held
    platform::headless::Wait(100);
    platform::headless::ReleaseButtons(1);
    app::AppendEntry();
    ::_exit(2);  // the message never came
  }
  ::close(fds[1]);
  pollfd ready{fds[0], POLLIN, 0};
  char got = 0;
  const bool reported = ::poll(&ready, 1, 20000) == 1 && ::read(fds[0], &got, 1) == 1;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(fds[0]);
  ASSERT_TRUE(reported);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT").size(), 3 * kName);
  EXPECT_EQ(StoredName(2), "GERETTET");
  EXPECT_DOUBLE_EQ(StoredValue("ZUSWERTE.DAT", 2, 1), 80);
  EXPECT_DOUBLE_EQ(StoredValue("ZUSWERTE.DAT", 2, 2), 321);
  app::UnloadAdditionalTable();
  Load();
  EXPECT_EQ(data::Foods.ProductCount, 648);
}

TEST_F(AdditionalTables, APartlyWrittenRecordIsCutBackOnAFullDisk) {
  WriteTable("DAT", 2);
  Load();
  const std::string names = ReadFile("ZUSNAMEN.DAT"), values = ReadFile("ZUSWERTE.DAT");
  EditProduct("NEU", {100, 1});
  {
    const FileSizeLimit full(values.size() + 10);  // room for a part of the record only
    app::AppendEntry();
  }
  EXPECT_EQ(MessageText(), "ACHTUNG: Menü/Produktdaten nicht gespeichert!");
  EXPECT_EQ(ReadFile("ZUSWERTE.DAT"), values);
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT"), names);
}

TEST_F(AdditionalTables, AWritePastTheSizeLimitEndsNothing) {
  WriteTable("DAT", 2);
  Load();
  const std::string values = ReadFile("ZUSWERTE.DAT");
  EditProduct("NEU", {100, 1});
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);  // as a program starts
    platform::TreatFileSizeLimitAsWriteFault();
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = values.size();
    setrlimit(RLIMIT_FSIZE, &limit);
    app::AppendEntry();
    ::_exit(MessageText() == "ACHTUNG: Menü/Produktdaten nicht gespeichert!" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile("ZUSWERTE.DAT"), values);
}

TEST_F(AdditionalTables, AReadOnlyNamesFileIsNeitherReplacedNorMadeWritable) {
  WriteTable("DAT", 2);
  Load();
  const std::string names = ReadFile("ZUSNAMEN.DAT");
  namespace fs = std::filesystem;
  fs::permissions("ZUSNAMEN.DAT",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Answer("j\r", app::DeleteLastEntry);
  EXPECT_EQ(MessageText(), "ACHTUNG: Datei nicht geschrieben!");
  EXPECT_EQ(data::Foods.ProductCount, 647);
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT"), names);
  EXPECT_EQ(fs::status("ZUSNAMEN.DAT").permissions(),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(AdditionalTables, ADeleteKeepsTheModeOfTheNamesFile) {
  WriteTable("DAT", 2);
  namespace fs = std::filesystem;
  const auto mode = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions("ZUSNAMEN.DAT", mode);
  Load();
  Answer("j\r", app::DeleteLastEntry);
  EXPECT_EQ(MessageText(), "Eintrag wurde gelöscht.");
  EXPECT_EQ(fs::status("ZUSNAMEN.DAT").permissions(), mode);
}

TEST_F(AdditionalTables, ANamesFileThatIsALinkIsRewrittenAtItsTarget) {
  namespace fs = std::filesystem;
  fs::create_directory("tabellen");
  WriteTable("DAT", 2);
  fs::rename("ZUSNAMEN.DAT", "tabellen/ZUSNAMEN.DAT");
  fs::create_symlink("tabellen/ZUSNAMEN.DAT", "ZUSNAMEN.DAT");
  Load();
  Answer("j\r", app::DeleteLastEntry);
  EXPECT_EQ(MessageText(), "Eintrag wurde gelöscht.");
  EXPECT_TRUE(fs::is_symlink("ZUSNAMEN.DAT"));  // the link stays, its table loses the entry
  EXPECT_EQ(ReadFile("tabellen/ZUSNAMEN.DAT").size(), kName);
  EXPECT_FALSE(fs::exists("tabellen/ZUSNAMEN.DAT.neu~"));
  EXPECT_FALSE(fs::exists(fs::symlink_status("ZUSNAMEN.DAT.neu~")));
}

TEST_F(AdditionalTables, ATableTheToolChangedMeanwhileIsNotWritten) {
  WriteTable("DAT", 2);
  Load();
  // While the table is loaded, the table tool appends a food of the BLS extract.
  const std::string command = std::string(NUTROTAB_PATH) + " bls-add '" + NUTROBIX_SOURCE_DIR +
                              "/share/quellen/bls4_foods_seda.csv' ZUSNAMEN.DAT ZUSWERTE.DAT "
                              "C133000 >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string names = ReadFile("ZUSNAMEN.DAT"), values = ReadFile("ZUSWERTE.DAT");
  ASSERT_EQ(names.size(), 3 * kName);
  EditProduct("NEU", {100, 1});
  app::AppendEntry();
  EXPECT_EQ(MessageText(), "Die Zusatztabelle wurde geändert; bitte neu laden!");
  Answer("j\r", app::DeleteLastEntry);
  EXPECT_EQ(MessageText(), "Die Zusatztabelle wurde geändert; bitte neu laden!");
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT"), names);
  EXPECT_EQ(ReadFile("ZUSWERTE.DAT"), values);
  EXPECT_EQ(data::Foods.ProductCount, 647);
  // Loaded again, the table is written as usual.
  app::UnloadAdditionalTable();
  Load();
  app::AppendEntry();
  EXPECT_EQ(MessageText(), "Menü/Produkt in die Zusatztabelle übertragen.");
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT").size(), 4 * kName);
}

TEST_F(AdditionalTables, AnInterruptedReplacementIsSettledBeforeTheLoad) {
  for (const bool ready : {false, true}) {
    SCOPED_TRACE(ready ? "journal complete" : "journal cut short");
    app::UnloadAdditionalTable();
    WriteTable("DAT", 2);
    const std::string names = ReadFile("ZUSNAMEN.DAT"), values = ReadFile("ZUSWERTE.DAT");
    // What a replacement by the tool leaves when killed before its renames.
    WriteFile("ZUSNAMEN.DAT.4711.neu~", names + names.substr(0, kName));
    WriteFile("ZUSWERTE.DAT.4711.neu~", values + values.substr(0, kValues));
    WriteFile("ZUSNAMEN.DAT.journal~",
              "nutrobix-ersetzung\nZUSNAMEN.DAT\nZUSNAMEN.DAT.4711.neu~\nZUSWERTE.DAT\n"
              "ZUSWERTE.DAT.4711.neu~\n" +
                  std::string(ready ? "bereit\n" : ""));
    Load();
    EXPECT_EQ(data::Foods.ProductCount, ready ? 648 : 647);
    EXPECT_EQ(ReadFile("ZUSNAMEN.DAT").size(), (ready ? 3 : 2) * kName);
    EXPECT_EQ(ReadFile("ZUSWERTE.DAT").size(), (ready ? 3 : 2) * kValues);
    for (const char* left :
         {"ZUSNAMEN.DAT.4711.neu~", "ZUSWERTE.DAT.4711.neu~", "ZUSNAMEN.DAT.journal~"})
      EXPECT_FALSE(std::filesystem::exists(left)) << left;
  }
}

// A journal that names files by their paths (planted, or left by an older version) is left
// alone: the table is not loaded, and the lines say which file to look at.
TEST_F(AdditionalTables, AJournalNamingPathsKeepsTheTableUnloaded) {
  WriteTable("DAT", 2);
  const std::string names = ReadFile("ZUSNAMEN.DAT");
  std::filesystem::create_directory("anderswo");
  WriteFile("anderswo/GEHEIM", "geheim");
  WriteFile("anderswo/GEHEIM.neu~", "untergeschoben");
  const std::string journal =
      "nutrobix-ersetzung\n" + std::filesystem::absolute("anderswo/GEHEIM").string() + "\nbereit\n";
  WriteFile("ZUSNAMEN.DAT.journal~", journal);
  Load();
  EXPECT_FALSE(data::Additional.AdditionalLoaded);
  EXPECT_EQ(data::Foods.ProductCount, 645);
  EXPECT_EQ(MessageText(), "Datei ZUSNAMEN.DAT wurde nicht geladen.");
  EXPECT_EQ(MainRow(0), "Die Datei ZUSNAMEN.DAT.journal~ ist kein gültiges Ersetzungsprotokoll");
  EXPECT_EQ(MainRow(1), "(Zeile 2). Bitte prüfen Sie die Tabelle und entfernen Sie die Datei");
  EXPECT_EQ(MainRow(2), "danach; bis dahin bleibt die Tabelle ungeladen.");
  EXPECT_EQ(ReadFile("anderswo/GEHEIM"), "geheim");
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT.journal~"), journal);
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT"), names);
  // Once it is gone, the table loads.
  std::filesystem::remove("ZUSNAMEN.DAT.journal~");
  Load();
  EXPECT_EQ(data::Foods.ProductCount, 647);
}

// Every step of an append and of a delete fails once, and the program is killed once before
// it: the table on disk is then the old one or the new one, never a mix, and loads again.
TEST_F(AdditionalTables, EveryFaultWhileAppendingOrDeletingLeavesAWholeTable) {
  struct Path {
    const char* what;
    void (*run)();
    int entriesAfter;
    const char* success;
  };
  const Path paths[] = {
      {"append", [] { app::AppendEntry(); }, 3, "Menü/Produkt in die Zusatztabelle übertragen."},
      {"delete", [] { Answer("j\r", app::DeleteLastEntry); }, 1, "Eintrag wurde gelöscht."},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.what);
    std::string names, values;
    testsupport::FaultSweep sweep;
    sweep.prepare = [&] {
      data::CloseAdditionalValues();
      data::Additional = data::AdditionalTableState{};
      data::Foods.ProductCount = data::Foods.BaseProductCount;
      for (const char* f : {"ZUSNAMEN.DAT.neu~", "ZUSNAMEN.DAT.journal~"})
        std::filesystem::remove(f);
      WriteTable("DAT", 2);
      names = ReadFile("ZUSNAMEN.DAT");
      values = ReadFile("ZUSWERTE.DAT");
      Load();
      EditProduct("NEU", {100, 9});
    };
    sweep.operation = path.run;
    sweep.check = [&](int, testsupport::FaultOutcome outcome) {
      const std::string n = ReadFile("ZUSNAMEN.DAT"), v = ReadFile("ZUSWERTE.DAT");
      const std::size_t entries = n.size() / kName;
      EXPECT_EQ(n.size() % kName, 0u);
      EXPECT_EQ(v.size() % kValues, 0u);
      EXPECT_GE(v.size() / kValues, entries);  // every name has its values
      EXPECT_TRUE(entries == 2 || entries == static_cast<std::size_t>(path.entriesAfter));
      if (entries == 3) {
        EXPECT_EQ(StoredName(2), "NEU");
        EXPECT_DOUBLE_EQ(StoredValue("ZUSWERTE.DAT", 2, 2), 9);
      }
      if (outcome != testsupport::FaultOutcome::kKilled) {
        // The message says what the files hold.
        if (MessageText() == path.success) {
          EXPECT_EQ(entries, static_cast<std::size_t>(path.entriesAfter));
        } else {
          EXPECT_EQ(MessageText().rfind("ACHTUNG", 0), 0u) << MessageText();
          EXPECT_EQ(n, names);
          EXPECT_EQ(v, values);
        }
      }
      // The table loads again, with as many entries as its names file holds.
      data::CloseAdditionalValues();
      data::Additional = data::AdditionalTableState{};
      data::Foods.ProductCount = data::Foods.BaseProductCount;
      Load();
      EXPECT_TRUE(data::Additional.AdditionalLoaded);
      EXPECT_EQ(data::Foods.ProductCount, 645 + static_cast<int>(entries));
    };
    const auto kinds = testsupport::RunFaultSweep(sweep);
    EXPECT_TRUE(kinds.count(platform::faults::Step::kWrite));
    EXPECT_TRUE(kinds.count(platform::faults::Step::kFlush));
  }
}

// The kilojoules each name of the tests below stands for, as stored: a table in which a name
// has another name's values is mixed.
double Stored(double kJoules) {
  return data::DecodeWord(*data::EncodeValue(kJoules));
}
const std::map<std::string, double> kJoulesOf = {
    {"EIGEN 1", Stored(1001)},
    {"EIGEN 2", Stored(1002)},
    {"NEU", 9},
    {"ERSTER", 7},
    {"ZWEITER", 8},
    {"A", 10},
    {"BB", 20},
    {"CCC", 30},
};

// Every name of the table on disk has its own values.
void ExpectNothingMixed() {
  const std::size_t names = ReadFile("ZUSNAMEN.DAT").size() / kName;
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT").size() % kName, 0u);
  EXPECT_GE(ReadFile("ZUSWERTE.DAT").size() / kValues, names);
  for (std::size_t i = 0; i < names; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i + 1) + ": " + StoredName(i));
    ASSERT_TRUE(kJoulesOf.count(StoredName(i)));
    EXPECT_DOUBLE_EQ(StoredValue("ZUSWERTE.DAT", i, 2), kJoulesOf.at(StoredName(i)));
  }
}

bool TableHolds(const std::string& name) {
  for (std::size_t i = 0; i < ReadFile("ZUSNAMEN.DAT").size() / kName; ++i)
    if (StoredName(i) == name) return true;
  return false;
}

// An append run in a child process: the editor holds `name`; the message it ends with is
// written to the file "meldung-NAME".
int AppendInChild(const std::string& name, double kJoules) {
  EditProduct(name, {100, kJoules});
  app::AppendEntry();
  WriteFile("meldung-" + name, MessageText());
  return 0;
}

// The step after which an append has written its values but not yet its name.
int AfterTheValuesOfAnAppend() {
  WriteTable("E#3", 2);
  Load("E#3");
  EditProduct("PROBE", {100, 1});
  const auto steps = testsupport::StepsOf([] { app::AppendEntry(); });
  app::UnloadAdditionalTable();
  return testsupport::NthStep(steps, platform::faults::Step::kWrite, 1);
}

constexpr const char* kTransferred = "Menü/Produkt in die Zusatztabelle übertragen.";

// The table tool imports over the table while an append is midway: the append holds the
// table's lock from its check to its last write, so the import waits and then refuses, and
// the entry lands in the table it was checked against.
TEST_F(AdditionalTables, AnImportWaitsForAnAppendMidway) {
  const int valuesWritten = AfterTheValuesOfAnAppend();
  ASSERT_GT(valuesWritten, 0);
  WriteTable("DAT", 2);
  Load();
  std::string csv = "Nr;Name";
  for (int s = 1; s <= 30; ++s) csv += ";v" + std::to_string(s);
  csv += "\r\n";
  for (const auto& [name, kJ] : {std::pair{"A", 10}, {"BB", 20}, {"CCC", 30}})
    csv += std::string(";") + name + ";100;" + std::to_string(kJ) + std::string(28, ';') + "\r\n";
  WriteFile("neu.csv", csv);
  auto append = testsupport::StartStepped(valuesWritten, [] { return AppendInChild("NEU", 9); });
  ASSERT_TRUE(testsupport::WaitUntilHeld(append));
  const std::string import =
      std::string(NUTROTAB_PATH) + " import neu.csv ZUSNAMEN.DAT ZUSWERTE.DAT >ausgabe 2>fehler";
  const int rc = std::system(import.c_str());
  testsupport::LetGoOn(append);
  ASSERT_EQ(testsupport::WaitForEnd(append), 0);
  ExpectNothingMixed();
  EXPECT_EQ(ReadFile("meldung-NEU") == kTransferred, TableHolds("NEU")) << ReadFile("meldung-NEU");
  EXPECT_EQ(rc == 0, TableHolds("CCC")) << ReadFile("fehler");
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  EXPECT_EQ(ReadFile("fehler"),
            "Datei ZUSNAMEN.DAT wird gerade von einem anderen Programm benutzt; nichts "
            "geschrieben.\n");
  EXPECT_EQ(ReadFile("meldung-NEU"), kTransferred);
}

// Two windows append to one table at once: the second waits for the first, then finds the
// table changed and says so; neither entry gets the other's values.
TEST_F(AdditionalTables, TwoAppendsAtOnceNeverMix) {
  const int valuesWritten = AfterTheValuesOfAnAppend();
  ASSERT_GT(valuesWritten, 0);
  WriteTable("DAT", 2);
  Load();
  auto first = testsupport::StartStepped(valuesWritten, [] { return AppendInChild("ERSTER", 7); });
  ASSERT_TRUE(testsupport::WaitUntilHeld(first));
  auto second = testsupport::StartStepped(0, [] { return AppendInChild("ZWEITER", 8); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  testsupport::LetGoOn(first);
  ASSERT_EQ(testsupport::WaitForEnd(first), 0);
  ASSERT_EQ(testsupport::WaitForEnd(second), 0);
  ExpectNothingMixed();
  for (const char* name : {"ERSTER", "ZWEITER"})
    EXPECT_EQ(ReadFile(std::string("meldung-") + name) == kTransferred, TableHolds(name))
        << name << ": " << ReadFile(std::string("meldung-") + name);
  EXPECT_EQ(ReadFile("meldung-ERSTER"), kTransferred);
  EXPECT_EQ(ReadFile("meldung-ZWEITER"), "Die Zusatztabelle wurde geändert; bitte neu laden!");
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT").size(), 3 * kName);
}

// While another program holds the table's folder, loading, appending and deleting wait for
// it, and when that takes too long they say so and change nothing.
TEST_F(AdditionalTables, AHeldTableIsNeitherLoadedNorChanged) {
  WriteTable("DAT", 2);
  WriteTable("E#1", 2);
  Load("E#1");
  const std::string names = ReadFile("ZUSNAMEN.E#1"), values = ReadFile("ZUSWERTE.E#1");
  auto other = testsupport::StartStepped(0, [] {
    platform::TableLock lock;
    if (platform::LockTables(lock, {"ZUSNAMEN.DAT"}, platform::LockMode::kExclusive).rc !=
        platform::kIoOk)
      return 1;
    testsupport::HoldHere();
    return 0;
  });
  ASSERT_TRUE(testsupport::WaitUntilHeld(other));
  EditProduct("NEU", {100, 9});
  app::AppendEntry();
  EXPECT_EQ(MessageText(), "Die Zusatztabelle ist gerade belegt; bitte später!");
  Answer("j\r", app::DeleteLastEntry);
  EXPECT_EQ(MessageText(), "Die Zusatztabelle ist gerade belegt; bitte später!");
  EXPECT_EQ(data::Foods.ProductCount, 647);
  EXPECT_EQ(ReadFile("ZUSNAMEN.E#1"), names);
  EXPECT_EQ(ReadFile("ZUSWERTE.E#1"), values);
  app::UnloadAdditionalTable();
  Load();
  EXPECT_EQ(MessageText(), "Datei ZUSNAMEN.DAT ist gerade belegt; bitte später!");
  EXPECT_FALSE(data::Additional.AdditionalLoaded);
  EXPECT_EQ(data::Foods.ProductCount, 645);
  testsupport::LetGoOn(other);
  EXPECT_EQ(testsupport::WaitForEnd(other), 0);
  Load();
  EXPECT_EQ(MessageText(), "Zusatztabelle erfolgreich geladen.");
  EXPECT_EQ(data::Foods.ProductCount, 647);
}

}  // namespace

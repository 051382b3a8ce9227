// The choice of the data directory and its seeding from the shipped files: a user's own
// file is never replaced, under any case of its name.
#include "data/data_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/shipped_data.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

class DataDirectory : public testsupport::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    fs::create_directories("shipped/quellen");
    for (const char* name :
         {"PRONAMEN.DAT", "PROWERTE.DAT", "VITAINFO.DAT", "ZUSNAMEN.DAT", "ZUSWERTE.DAT"})
      WriteFile(fs::path("shipped") / name, std::string("shipped ") + name);
    WriteFile("shipped/QUELLEN.md", "sources");
    fs::create_directories("home");
    fs::create_directories("start");
    places_.home = (dir_ / "home").string();
    places_.current = dir_ / "start";
    places_.shipped = dir_ / "shipped";
  }
  data::DataDirectoryPlaces places_;
};

TEST_F(DataDirectory, ChoiceInOrder) {
  const fs::path xdg = dir_ / "home/.local/share/nutrobix";
  EXPECT_EQ(data::ChooseDataDirectory(places_).path, xdg);
  EXPECT_TRUE(data::ChooseDataDirectory(places_).seed);

  places_.xdgDataHome = "relative/ignored";
  EXPECT_EQ(data::ChooseDataDirectory(places_).path, xdg);
  places_.xdgDataHome = (dir_ / "xdg").string();
  EXPECT_EQ(data::ChooseDataDirectory(places_).path, dir_ / "xdg/nutrobix");

  EXPECT_EQ(data::ChooseDataDirectory(places_).source, data::DirectorySource::kDefault);

  // A start directory with the data files is used as it is.
  for (const char* name : {"PRONAMEN.DAT", "prowerte.dat", "VitaInfo.Dat"})
    WriteFile(dir_ / "start" / name, "own");
  EXPECT_EQ(data::ChooseDataDirectory(places_).path, dir_ / "start");
  EXPECT_FALSE(data::ChooseDataDirectory(places_).seed);
  EXPECT_EQ(data::ChooseDataDirectory(places_).source, data::DirectorySource::kCurrent);

  places_.variable = (dir_ / "variable").string();
  EXPECT_EQ(data::ChooseDataDirectory(places_).path, dir_ / "variable");
  EXPECT_EQ(data::ChooseDataDirectory(places_).source, data::DirectorySource::kVariable);
  places_.option = (dir_ / "option").string();
  EXPECT_EQ(data::ChooseDataDirectory(places_).path, dir_ / "option");
  EXPECT_EQ(data::ChooseDataDirectory(places_).source, data::DirectorySource::kOption);
}

// A start directory that holds any one of the data files is the data directory, so that the
// program says which file is missing there instead of passing the folder over for another.
// Other files, tables of its own among them, do not make it one.
TEST_F(DataDirectory, AnyDataFileMakesTheStartDirectoryTheDataDirectory) {
  const struct Case {
    std::vector<const char*> files;
    bool chosen;
  } cases[] = {
      {{"PRONAMEN.DAT", "PROWERTE.DAT"}, true},
      {{"vitainfo.dat"}, true},
      {{"PROWERTE.DAT"}, true},
      {{"ZUSNAMEN.DAT", "ZUSWERTE.DAT", "FRÜHSTÜC.MEN"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.empty() ? "none" : c.files.front());
    fs::remove_all(dir_ / "start");
    fs::create_directories(dir_ / "start");
    for (const char* name : c.files) WriteFile(dir_ / "start" / name, "own");
    const data::ChosenDirectory chosen = data::ChooseDataDirectory(places_);
    EXPECT_EQ(chosen.path, c.chosen ? dir_ / "start" : dir_ / "home/.local/share/nutrobix");
    EXPECT_EQ(data::HoldsADataFile(dir_ / "start"), c.chosen);
  }
}

// Without an absolute XDG_DATA_HOME the folder lies below HOME; a HOME that is unset, empty
// or relative gives none (the free desktop's rules take only absolute paths), and the
// message names what is missing.
TEST_F(DataDirectory, NoUsableHomeChoosesNothing) {
  struct Case {
    std::optional<std::string> home;
    std::string xdgDataHome;
    std::string words;
  };
  const Case cases[] = {
      {std::nullopt, "", "HOME ist nicht gesetzt, XDG_DATA_HOME ist nicht gesetzt."},
      {"", "", "HOME ist leer, XDG_DATA_HOME ist nicht gesetzt."},
      {"home", "", "HOME (\"home\") ist kein absoluter Pfad, XDG_DATA_HOME ist nicht gesetzt."},
      {std::nullopt, "xdg",
       "HOME ist nicht gesetzt, XDG_DATA_HOME (\"xdg\") ist kein absoluter Pfad."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    places_.home = c.home;
    places_.xdgDataHome = c.xdgDataHome;
    const data::ChosenDirectory chosen = data::ChooseDataDirectory(places_);
    EXPECT_TRUE(chosen.path.empty());
    EXPECT_EQ(chosen.error, "Der Datenordner lässt sich nicht bestimmen: " + c.words +
                                " Setzen Sie HOME, oder nennen Sie den Ordner mit --data-dir "
                                "ORDNER (oder NUTROBIX_DATA_DIR).");
    EXPECT_EQ(data::EnterDataDirectory(places_).error, chosen.error);
    EXPECT_EQ(fs::current_path(), dir_);
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "start"));

  // What needs no home still works: an absolute XDG_DATA_HOME, the start directory with the
  // data files, the option.
  places_.home.reset();
  places_.xdgDataHome = (dir_ / "xdg").string();
  EXPECT_EQ(data::ChooseDataDirectory(places_).path, dir_ / "xdg/nutrobix");
  places_.xdgDataHome.clear();
  places_.option = (dir_ / "option").string();
  EXPECT_EQ(data::ChooseDataDirectory(places_).path, dir_ / "option");
  places_.option.clear();
  for (const char* name : {"PRONAMEN.DAT", "PROWERTE.DAT", "VITAINFO.DAT"})
    WriteFile(dir_ / "start" / name, "own");
  EXPECT_EQ(data::ChooseDataDirectory(places_).path, dir_ / "start");
}

TEST_F(DataDirectory, SeedsMissingFilesOnly) {
  const fs::path target = dir_ / "home/.local/share/nutrobix";
  std::string error;
  ASSERT_TRUE(data::SeedDataDirectory(target, places_.shipped, error)) << error;
  EXPECT_EQ(ReadFile(target / "PRONAMEN.DAT"), "shipped PRONAMEN.DAT");
  EXPECT_EQ(ReadFile(target / "ZUSWERTE.DAT"), "shipped ZUSWERTE.DAT");
  EXPECT_EQ(ReadFile(target / "QUELLEN.md"), "sources");
  EXPECT_FALSE(fs::exists(target / "quellen"));  // the sources stay in the shipped folder
  for (const fs::directory_entry& e : fs::directory_iterator(target))
    EXPECT_FALSE(e.path().string().ends_with(".neu~")) << e.path();  // no temporary stays

  // The user's changed table and a file under another case survive a second seeding.
  WriteFile(target / "ZUSNAMEN.DAT", "mine");
  WriteFile(target / "QUELLEN.md", "my notes");
  fs::remove(target / "ZUSWERTE.DAT");
  WriteFile(target / "zuswerte.dat", "mine too");
  ASSERT_TRUE(data::SeedDataDirectory(target, places_.shipped, error)) << error;
  EXPECT_EQ(ReadFile(target / "ZUSNAMEN.DAT"), "mine");
  EXPECT_EQ(ReadFile(target / "QUELLEN.md"), "my notes");
  EXPECT_EQ(ReadFile(target / "zuswerte.dat"), "mine too");
  EXPECT_FALSE(fs::exists(target / "ZUSWERTE.DAT"));
}

// A table pair is filled in only whole: beside the user's own names file the shipped values
// would give the user's foods other foods' values, so the missing half stays missing and
// the start says so. Beside a half that is the shipped file (another program seeding the
// folder at this moment has just linked it) the other half is filled in.
TEST_F(DataDirectory, SeedsOnlyWholePairs) {
  const fs::path target = dir_ / "data";
  fs::create_directories(target);
  WriteFile(target / "PRONAMEN.DAT", "my names");
  WriteFile(target / "zuswerte.dat", "my values");
  std::string error;
  ASSERT_TRUE(data::SeedDataDirectory(target, places_.shipped, error)) << error;
  EXPECT_FALSE(fs::exists(target / "PROWERTE.DAT"));
  EXPECT_FALSE(fs::exists(target / "ZUSNAMEN.DAT"));
  EXPECT_EQ(ReadFile(target / "PRONAMEN.DAT"), "my names");
  EXPECT_EQ(ReadFile(target / "zuswerte.dat"), "my values");
  EXPECT_EQ(ReadFile(target / "VITAINFO.DAT"), "shipped VITAINFO.DAT");  // of no pair
  EXPECT_EQ(ReadFile(target / "QUELLEN.md"), "sources");

  const fs::path other = dir_ / "other";
  fs::create_directories(other);
  fs::copy_file(places_.shipped / "PROWERTE.DAT", other / "PROWERTE.DAT");
  ASSERT_TRUE(data::SeedDataDirectory(other, places_.shipped, error)) << error;
  EXPECT_EQ(ReadFile(other / "PRONAMEN.DAT"), "shipped PRONAMEN.DAT");
  EXPECT_EQ(ReadFile(other / "ZUSNAMEN.DAT"), "shipped ZUSNAMEN.DAT");
  EXPECT_EQ(ReadFile(other / "ZUSWERTE.DAT"), "shipped ZUSWERTE.DAT");
}

// A program that only reads (nutrotab) finds the directory Nutrobix chooses and never makes
// or fills in one: where Nutrobix would copy the shipped base pair first, it reads the
// shipped files; a named directory that is not there is refused, not made.
TEST_F(DataDirectory, AReaderReadsWhatNutrobixWouldRead) {
  const fs::path xdg = dir_ / "home/.local/share/nutrobix";
  const fs::path shipped = places_.shipped;
  data::DataToRead read = data::ChooseDataToRead(places_);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.directory, xdg);
  EXPECT_EQ(read.baseTables, shipped);  // not made yet
  EXPECT_FALSE(fs::exists(dir_ / "home/.local"));
  places_.shipped = dir_ / "missing";  // a copy of the program without its data
  read = data::ChooseDataToRead(places_);
  EXPECT_EQ(read.error, "Der Datenordner \"" + xdg.string() +
                            "\" existiert noch nicht; Nutrobix legt ihn beim ersten Start an.");
  EXPECT_TRUE(read.baseTables.empty());
  places_.shipped = shipped;

  fs::create_directories(xdg);
  WriteFile(xdg / "FRÜHSTÜC.MEN", "a report");
  EXPECT_EQ(data::ChooseDataToRead(places_).baseTables, shipped);  // made without the pair
  WriteFile(xdg / "PRONAMEN.DAT", "my names");
  EXPECT_EQ(data::ChooseDataToRead(places_).baseTables, xdg);  // half of it: said as missing
  WriteFile(xdg / "PROWERTE.DAT", "my values");
  EXPECT_EQ(data::ChooseDataToRead(places_).baseTables, xdg);

  for (const char* name : {"PRONAMEN.DAT", "PROWERTE.DAT"}) WriteFile(dir_ / "start" / name, "own");
  read = data::ChooseDataToRead(places_);
  EXPECT_EQ(read.directory, dir_ / "start");
  EXPECT_EQ(read.baseTables, dir_ / "start");

  places_.option = (dir_ / "anna").string();
  read = data::ChooseDataToRead(places_);
  EXPECT_EQ(read.error, "Der Datenordner \"" + (dir_ / "anna").string() + "\" existiert nicht.");
  EXPECT_TRUE(read.directory.empty());
  EXPECT_FALSE(fs::exists(dir_ / "anna"));
  WriteFile(dir_ / "anna", "a file");
  EXPECT_EQ(data::ChooseDataToRead(places_).error,
            "Der Datenordner \"" + (dir_ / "anna").string() + "\" ist kein Ordner.");
  fs::remove(dir_ / "anna");
  fs::create_directories(dir_ / "anna");  // empty: read as Nutrobix would fill it in
  read = data::ChooseDataToRead(places_);
  EXPECT_EQ(read.directory, dir_ / "anna");
  EXPECT_EQ(read.baseTables, shipped);
  EXPECT_TRUE(fs::is_empty(dir_ / "anna"));

  places_.option.clear();
  fs::remove_all(dir_ / "start");
  places_.home.reset();
  EXPECT_EQ(data::ChooseDataToRead(places_).error, data::ChooseDataDirectory(places_).error);
  EXPECT_NE(data::ChooseDataToRead(places_).error, "");
}

// A first start killed while it seeded leaves its temporary; the next seeding removes the
// temporaries of programs that are gone, and never one of a program that runs, nor a file
// that only looks like one.
TEST_F(DataDirectory, TemporariesOfGoneProgramsAreRemoved) {
  const fs::path target = dir_ / "data";
  fs::create_directories(target);
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string g = std::to_string(gone);
  const std::string goneTemporary = "PRONAMEN.DAT." + g + "-0badf00d.neu~";
  const std::string liveTemporary = "PROWERTE.DAT." + std::to_string(getpid()) + "-12345678.neu~";
  const std::string kept[] = {"PRONAMEN.DAT.neu~", "NOTIZ.TXT." + g + "-0badf00d.neu~",
                              "PRONAMEN.DAT.x" + g + "-0badf00d.neu~",
                              "PRONAMEN.DAT." + g + "-0bad.neu~",
                              "PRONAMEN.DAT." + g + "-0badf00d"};
  WriteFile(target / goneTemporary, "half");
  WriteFile(target / liveTemporary, "half");
  for (const std::string& name : kept) WriteFile(target / name, "other");
  std::string error;
  ASSERT_TRUE(data::SeedDataDirectory(target, places_.shipped, error)) << error;
  EXPECT_FALSE(fs::exists(target / goneTemporary));
  EXPECT_TRUE(fs::exists(target / liveTemporary));
  for (const std::string& name : kept) EXPECT_EQ(ReadFile(target / name), "other") << name;
  EXPECT_EQ(ReadFile(target / "PRONAMEN.DAT"), "shipped PRONAMEN.DAT");
}

TEST_F(DataDirectory, RefusesADirectoryItCannotMake) {
  WriteFile("plainfile", "x");
  std::string error;
  EXPECT_FALSE(data::SeedDataDirectory(dir_ / "plainfile/nutrobix", places_.shipped, error));
  EXPECT_NE(error.find("Der Datenordner"), std::string::npos) << error;
}

TEST_F(DataDirectory, WithoutShippedFilesNothingIsCopied) {
  std::string error;
  ASSERT_TRUE(data::SeedDataDirectory(dir_ / "empty", dir_ / "missing", error)) << error;
  EXPECT_TRUE(fs::is_empty(dir_ / "empty"));
}

TEST_F(DataDirectory, EnterChangesIntoTheSeededDirectory) {
  places_.option = "anna";  // relative to where the program started
  const data::ChosenDirectory entered = data::EnterDataDirectory(places_);
  ASSERT_EQ(entered.error, "");
  EXPECT_EQ(entered.path, dir_ / "anna");
  EXPECT_EQ(fs::current_path(), dir_ / "anna");
  for (const char* name : {"PRONAMEN.DAT", "PROWERTE.DAT", "VITAINFO.DAT"})
    EXPECT_TRUE(fs::exists(dir_ / "anna" / name)) << name;
}

TEST(ShippedData, BesideTheProgramsBinDirectory) {
  const fs::path shipped = platform::ShippedDataDirectory();
  EXPECT_EQ(shipped.filename(), "nutrobix");
  EXPECT_EQ(shipped.parent_path().filename(), "share");
}

}  // namespace

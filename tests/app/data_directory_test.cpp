// The choice of the data directory and its seeding from the shipped files: a user's own
// file is never replaced, under any case of its name.
#include "app/data_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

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
  app::DataDirectoryPlaces places_;
};

TEST_F(DataDirectory, ChoiceInOrder) {
  const fs::path xdg = dir_ / "home/.local/share/nutrobix";
  EXPECT_EQ(app::ChooseDataDirectory(places_).path, xdg);
  EXPECT_TRUE(app::ChooseDataDirectory(places_).seed);

  places_.xdgDataHome = "relative/ignored";
  EXPECT_EQ(app::ChooseDataDirectory(places_).path, xdg);
  places_.xdgDataHome = (dir_ / "xdg").string();
  EXPECT_EQ(app::ChooseDataDirectory(places_).path, dir_ / "xdg/nutrobix");

  // A start directory with the data files is used as it is.
  for (const char* name : {"PRONAMEN.DAT", "prowerte.dat", "VitaInfo.Dat"})
    WriteFile(dir_ / "start" / name, "own");
  EXPECT_EQ(app::ChooseDataDirectory(places_).path, dir_ / "start");
  EXPECT_FALSE(app::ChooseDataDirectory(places_).seed);

  places_.variable = (dir_ / "variable").string();
  EXPECT_EQ(app::ChooseDataDirectory(places_).path, dir_ / "variable");
  places_.option = (dir_ / "option").string();
  EXPECT_EQ(app::ChooseDataDirectory(places_).path, dir_ / "option");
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
    const app::ChosenDirectory chosen = app::ChooseDataDirectory(places_);
    EXPECT_TRUE(chosen.path.empty());
    EXPECT_EQ(chosen.error, "Der Datenordner lässt sich nicht bestimmen: " + c.words +
                                " Setzen Sie HOME, oder nennen Sie den Ordner mit --data-dir "
                                "ORDNER (oder NUTROBIX_DATA_DIR).");
    std::string error;
    EXPECT_FALSE(app::EnterDataDirectory(places_, error));
    EXPECT_EQ(error, chosen.error);
    EXPECT_EQ(fs::current_path(), dir_);
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "start"));

  // What needs no home still works: an absolute XDG_DATA_HOME, the start directory with the
  // data files, the option.
  places_.home.reset();
  places_.xdgDataHome = (dir_ / "xdg").string();
  EXPECT_EQ(app::ChooseDataDirectory(places_).path, dir_ / "xdg/nutrobix");
  places_.xdgDataHome.clear();
  places_.option = (dir_ / "option").string();
  EXPECT_EQ(app::ChooseDataDirectory(places_).path, dir_ / "option");
  places_.option.clear();
  for (const char* name : {"PRONAMEN.DAT", "PROWERTE.DAT", "VITAINFO.DAT"})
    WriteFile(dir_ / "start" / name, "own");
  EXPECT_EQ(app::ChooseDataDirectory(places_).path, dir_ / "start");
}

TEST_F(DataDirectory, SeedsMissingFilesOnly) {
  const fs::path target = dir_ / "home/.local/share/nutrobix";
  std::string error;
  ASSERT_TRUE(app::SeedDataDirectory(target, places_.shipped, error)) << error;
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
  ASSERT_TRUE(app::SeedDataDirectory(target, places_.shipped, error)) << error;
  EXPECT_EQ(ReadFile(target / "ZUSNAMEN.DAT"), "mine");
  EXPECT_EQ(ReadFile(target / "QUELLEN.md"), "my notes");
  EXPECT_EQ(ReadFile(target / "zuswerte.dat"), "mine too");
  EXPECT_FALSE(fs::exists(target / "ZUSWERTE.DAT"));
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
  ASSERT_TRUE(app::SeedDataDirectory(target, places_.shipped, error)) << error;
  EXPECT_FALSE(fs::exists(target / goneTemporary));
  EXPECT_TRUE(fs::exists(target / liveTemporary));
  for (const std::string& name : kept) EXPECT_EQ(ReadFile(target / name), "other") << name;
  EXPECT_EQ(ReadFile(target / "PRONAMEN.DAT"), "shipped PRONAMEN.DAT");
}

TEST_F(DataDirectory, RefusesADirectoryItCannotMake) {
  WriteFile("plainfile", "x");
  std::string error;
  EXPECT_FALSE(app::SeedDataDirectory(dir_ / "plainfile/nutrobix", places_.shipped, error));
  EXPECT_NE(error.find("Der Datenordner"), std::string::npos) << error;
}

TEST_F(DataDirectory, WithoutShippedFilesNothingIsCopied) {
  std::string error;
  ASSERT_TRUE(app::SeedDataDirectory(dir_ / "empty", dir_ / "missing", error)) << error;
  EXPECT_TRUE(fs::is_empty(dir_ / "empty"));
}

TEST_F(DataDirectory, EnterChangesIntoTheSeededDirectory) {
  places_.option = "anna";  // relative to where the program started
  std::string error;
  ASSERT_TRUE(app::EnterDataDirectory(places_, error)) << error;
  EXPECT_EQ(fs::current_path(), dir_ / "anna");
  EXPECT_TRUE(app::HoldsDataFiles(fs::current_path()));
}

TEST(ShippedData, BesideTheProgramsBinDirectory) {
  const fs::path shipped = platform::ShippedDataDirectory();
  EXPECT_EQ(shipped.filename(), "nutrobix");
  EXPECT_EQ(shipped.parent_path().filename(), "share");
}

}  // namespace

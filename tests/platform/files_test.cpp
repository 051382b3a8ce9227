// The DOS-style file services: loose name lookup, records, text lines, atomic replace.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/text.h"
#include "tests/support/stepped_child.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::text_literals;
using testsupport::ReadFile;
using testsupport::WriteFile;

class Files : public testsupport::InTempDir {};

TEST_F(Files, NamesAreFoundCaseInsensitivelyWithUmlauts) {
  WriteFile("FRÜHSTÜC.PRO", "x");
  WriteFile("pronamen.dat", "y");
  struct Case {
    platform::Text255 asked;
    fs::path found;
  };
  const Case cases[] = {
      {"FRÜHSTÜC.PRO"_cp, "FRÜHSTÜC.PRO"},
      {"Frühstüc.PRO"_cp, "FRÜHSTÜC.PRO"},
      {"frühstüc.pro"_cp, "FRÜHSTÜC.PRO"},
      {"PRONAMEN.DAT"_cp, "pronamen.dat"},
      {"PRONAMEN.DA"_cp, ""},
      {"FRUHSTUC.PRO"_cp, ""},  // u is not ü
      {""_cp, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::FindExisting(c.asked.view()), c.found) << c.asked.view();
}

TEST_F(Files, LooseLookupWorksInsideADirectoryPart) {
  fs::create_directory("berichte");
  WriteFile("berichte/MENU.MEN", "z");
  EXPECT_EQ(platform::FindExisting("berichte/menu.men"), fs::path("berichte/MENU.MEN"));
}

// The same lookup in another directory, whose own path is used as it stands (it may hold
// characters CP437 lacks).
TEST_F(Files, LooseLookupInAnotherDirectory) {
  const fs::path other = dir_ / "Daten ő";
  fs::create_directories(other / "berichte");
  WriteFile(other / "FRÜHSTÜC.MEN", "x");
  WriteFile(other / "berichte/MENU.MEN", "z");
  struct Case {
    platform::Text255 asked;
    fs::path found;
  };
  const Case cases[] = {
      {"frühstüc.men"_cp, other / "FRÜHSTÜC.MEN"},
      {"FRÜHSTÜC.MEN"_cp, other / "FRÜHSTÜC.MEN"},
      {"berichte/menu.men"_cp, other / "berichte/MENU.MEN"},
      {"MENU.MEN"_cp, ""},
      {""_cp, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::FindExistingIn(other, c.asked.view()), c.found) << c.asked.view();
  EXPECT_EQ(platform::FindExisting("frühstüc.men"_cp.view()), fs::path());  // not here
}

TEST_F(Files, CreatingReplacesAFileOfAnotherCase) {
  WriteFile("apfelkuc.men", "old");
  EXPECT_EQ(platform::PathForCreate("APFELKUC.MEN"), fs::path("apfelkuc.men"));
  platform::OutputFile out;
  ASSERT_EQ(platform::CreateOutputFile(out, "APFELKUC.MEN"), platform::kIoOk);
  ASSERT_EQ(platform::WriteBytes(out, "new"), platform::kIoOk);
  ASSERT_EQ(platform::CloseOutputFile(out), platform::kIoOk);
  EXPECT_EQ(ReadFile("apfelkuc.men"), "new");
  EXPECT_FALSE(fs::exists("APFELKUC.MEN") && !fs::equivalent("APFELKUC.MEN", "apfelkuc.men"));
}

TEST_F(Files, CreatedFilesStayInTheCurrentDirectory) {
  const std::string_view bad_names[] = {"",         ".",       "..",
                                        "../X.MEN", "A/B.MEN", std::string_view("A\0B", 3)};
  for (std::string_view bad : bad_names) EXPECT_TRUE(platform::PathForCreate(bad).empty()) << bad;
  platform::OutputFile out;
  EXPECT_EQ(platform::CreateOutputFile(out, "../AUSSEN.MEN"), platform::kIoInvalidName);
  EXPECT_FALSE(fs::exists("../AUSSEN.MEN"));
}

TEST_F(Files, UmlautNamesAreStoredAsUtf8) {
  platform::OutputFile out;
  ASSERT_EQ(platform::CreateOutputFile(out, "KÄSE.PRO"_cp.view()), platform::kIoOk);
  platform::CloseOutputFile(out);
  EXPECT_TRUE(fs::exists("KÄSE.PRO"));
}

TEST_F(Files, RecordsAreReadWholeOrNotAtAll) {
  WriteFile("R.DAT", "abcdefghij");  // two whole 4-byte records and a half
  platform::RecordFile f;
  ASSERT_EQ(platform::OpenRecordFile(f, "R.DAT", 4, platform::OpenMode::kRead), platform::kIoOk);
  EXPECT_EQ(platform::RecordCount(f), 2);
  char buf[4] = {'-', '-', '-', '-'};
  EXPECT_EQ(platform::ReadRecord(f, 1, buf), platform::kIoOk);
  EXPECT_EQ(std::string(buf, 4), "efgh");
  EXPECT_EQ(platform::ReadRecord(f, 2, buf), platform::kIoReadFault);
  EXPECT_EQ(std::string(buf, 4), "efgh");  // untouched
  EXPECT_EQ(platform::ReadRecord(f, -1, buf), platform::kIoReadFault);
}

TEST_F(Files, AHeldFileGivesTheRecordsOfTheFileItWasUntilAWrite) {
  WriteFile("H.DAT", "abcdefghij");
  platform::RecordFile disk, held;
  ASSERT_EQ(platform::OpenRecordFile(disk, "H.DAT", 4, platform::OpenMode::kRead), platform::kIoOk);
  ASSERT_EQ(platform::OpenRecordFile(held, "H.DAT", 4, platform::OpenMode::kReadWrite),
            platform::kIoOk);
  ASSERT_EQ(platform::HoldInMemory(held), platform::kIoOk);
  // The same records, and the same faults for the half record and those outside.
  for (const std::int64_t index : {-1, 0, 1, 2, 3}) {
    char a[4] = {'-', '-', '-', '-'}, b[4] = {'-', '-', '-', '-'};
    EXPECT_EQ(platform::ReadRecord(held, index, a), platform::ReadRecord(disk, index, b)) << index;
    EXPECT_EQ(std::string(a, 4), std::string(b, 4)) << index;
  }
  // Changed on disk behind it, it still gives what it read; a write of its own lets go.
  WriteFile("H.DAT", "ABCDEFGHIJKL");
  char buf[4];
  ASSERT_EQ(platform::ReadRecord(held, 1, buf), platform::kIoOk);
  EXPECT_EQ(std::string(buf, 4), "efgh");
  EXPECT_EQ(platform::ReadRecord(held, 2, buf), platform::kIoReadFault);
  ASSERT_EQ(platform::WriteRecord(held, 0, "wxyz"), platform::kIoOk);
  ASSERT_EQ(platform::ReadRecord(held, 2, buf), platform::kIoOk);
  EXPECT_EQ(std::string(buf, 4), "IJKL");
}

// A names file of gigabytes (a file from elsewhere) is not read into memory: its records
// are read from the file as they are asked for.
TEST_F(Files, AFileAboveTheLimitIsNotHeldAndStillRead) {
  WriteFile("G.DAT", "abcd");
  fs::resize_file("G.DAT", static_cast<std::uintmax_t>(platform::kLargestHeldFile) + 4);
  platform::RecordFile file;
  ASSERT_EQ(platform::OpenRecordFile(file, "G.DAT", 4, platform::OpenMode::kRead), platform::kIoOk);
  ASSERT_EQ(platform::HoldInMemory(file), platform::kIoOk);
  EXPECT_FALSE(file.held.has_value());
  char buf[4];
  ASSERT_EQ(platform::ReadRecord(file, 0, buf), platform::kIoOk);
  EXPECT_EQ(std::string(buf, 4), "abcd");
  ASSERT_EQ(platform::ReadRecord(file, platform::kLargestHeldFile / 4, buf), platform::kIoOk);
  EXPECT_EQ(std::string(buf, 4), std::string(4, '\0'));
}

TEST_F(Files, MissingFilesAndDirectoriesDoNotOpen) {
  platform::RecordFile f;
  EXPECT_EQ(platform::OpenRecordFile(f, "NIX.DAT", 4, platform::OpenMode::kRead),
            platform::kIoFileNotFound);
  fs::create_directory("ORDNER");
  EXPECT_NE(platform::OpenRecordFile(f, "ORDNER", 4, platform::OpenMode::kRead), platform::kIoOk);
  EXPECT_FALSE(f.IsOpen());
}

TEST_F(Files, WritingRecordsExtendsTheFile) {
  platform::RecordFile f;
  ASSERT_EQ(platform::CreateRecordFile(f, "W.DAT", 3), platform::kIoOk);
  ASSERT_EQ(platform::WriteRecord(f, 1, "xyz"), platform::kIoOk);
  EXPECT_EQ(platform::RecordCount(f), 2);
  EXPECT_EQ(platform::FlushRecordFile(f), platform::kIoOk);
  platform::CloseRecordFile(f);
  EXPECT_EQ(ReadFile("W.DAT"), std::string("\0\0\0xyz", 6));
}

TEST_F(Files, TextLinesEndInCrLfAndLongLinesAreCut) {
  WriteFile("T.TXT", "eins\r\n\r\n" + std::string(300, 'x') + "\r\nlf only\nletzte");
  platform::TextReader r;
  ASSERT_EQ(platform::OpenTextReader(r, "t.txt"), platform::kIoOk);
  std::vector<std::string> lines;
  std::string line;
  while (!platform::AtEnd(r)) {
    ASSERT_EQ(platform::ReadTextLine(r, line, 255), platform::kIoOk);
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "eins");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], std::string(255, 'x'));
  EXPECT_EQ(lines[3], "lf only");
  EXPECT_EQ(lines[4], "letzte");
}

TEST_F(Files, ALoneCrEndsALineWhereverItStands) {
  WriteFile("CR.TXT", std::string(200, 'a') + "\rb\n" + std::string(130, 'c') + "\r" +
                          std::string(140, 'd') + "\ne\rf");
  platform::TextReader r;
  ASSERT_EQ(platform::OpenTextReader(r, "cr.txt"), platform::kIoOk);
  std::vector<std::string> lines;
  std::string line;
  while (!platform::AtEnd(r)) {
    ASSERT_EQ(platform::ReadTextLine(r, line, 255), platform::kIoOk);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(200, 'a'), "b", std::string(130, 'c'),
                                             std::string(140, 'd'), "e", "f"}));
}

TEST_F(Files, AtomicReplaceLeavesNoTemporaryBehind) {
  WriteFile("zusnamen.dat", "old");
  ASSERT_EQ(platform::ReplaceFileAtomically("ZUSNAMEN.DAT", "new contents"), platform::kIoOk);
  EXPECT_EQ(ReadFile("zusnamen.dat"), "new contents");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(".")) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(Files, AtomicReplaceFailureKeepsTheOldFile) {
  WriteFile("ZUSNAMEN.DAT", "old");
  // A directory where the new file would be written makes the write fail, even for root.
  fs::create_directory("ZUSNAMEN.DAT." + std::to_string(::getpid()) + ".neu~");
  EXPECT_NE(platform::ReplaceFileAtomically("ZUSNAMEN.DAT", "new"), platform::kIoOk);
  EXPECT_EQ(ReadFile("ZUSNAMEN.DAT"), "old");
}

// Two programs writing one file at once (two nutrotab runs with one -o, two saves of one
// report): each writes a temporary of its own, so the file is always one writer's whole
// bytes and never the other's half-made temporary.
TEST_F(Files, TwoWritersOfOneFileEachReplaceItWhole) {
  struct Writer {
    const char* what;
    std::function<bool(const std::string& bytes)> write;
  };
  const Writer writers[] = {
      {"a replacement",
       [](const std::string& bytes) {
         return platform::ReplaceFiles({{"AUS.TXT", bytes}}, platform::LinkPolicy::kRefuse) ==
                platform::kIoOk;
       }},
      {"an output file",
       [](const std::string& bytes) {
         platform::OutputFile out;
         return platform::CreateOutputFile(out, "AUS.TXT") == platform::kIoOk &&
                platform::WriteBytes(out, bytes) == platform::kIoOk &&
                platform::CloseOutputFile(out) == platform::kIoOk;
       }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    WriteFile("AUS.TXT", "alt");
    const auto steps = testsupport::StepsOf([&] { ASSERT_TRUE(w.write("probe")); });
    const int created = testsupport::NthStep(steps, platform::faults::Step::kCreate, 1);
    ASSERT_GT(created, 0);
    // Both have made their temporaries; the first goes on and ends, then the second.
    auto first = testsupport::StartStepped(created, [&] { return w.write("ERSTER") ? 0 : 1; });
    ASSERT_TRUE(testsupport::WaitUntilHeld(first));
    auto second = testsupport::StartStepped(created, [&] { return w.write("ZWEITER") ? 0 : 1; });
    ASSERT_TRUE(testsupport::WaitUntilHeld(second));
    testsupport::LetGoOn(first);
    EXPECT_EQ(testsupport::WaitForEnd(first), 0);
    EXPECT_EQ(ReadFile("AUS.TXT"), "ERSTER");
    testsupport::LetGoOn(second);
    EXPECT_EQ(testsupport::WaitForEnd(second), 0);
    EXPECT_EQ(ReadFile("AUS.TXT"), "ZWEITER");
    for (const auto& e : fs::directory_iterator("."))
      EXPECT_FALSE(e.path().string().ends_with(".neu~")) << e.path();
  }
}

// A folder's lock file is made once and stays. Whatever is planted at its name (a link, a
// directory) is never followed or written; the folder itself is locked instead, as every
// program that finds it so does, and a writer still has the folder to itself.
TEST_F(Files, TheLockFileStaysAndWhatIsPlantedAtItsNameIsNotFollowed) {
  {
    platform::TableLock lock;
    ASSERT_EQ(platform::LockTables(lock, {"N", "W"}, platform::LockMode::kExclusive).rc,
              platform::kIoOk);
  }
  EXPECT_TRUE(fs::is_regular_file(platform::kLockFileName));
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"the lock file", [] {}},
      {"a link",
       [] {
         fs::remove(platform::kLockFileName);
         fs::create_symlink("ZIEL", platform::kLockFileName);
       }},
      {"a directory",
       [] {
         fs::remove(platform::kLockFileName);
         fs::create_directory(platform::kLockFileName);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant();
    auto writer = testsupport::StartStepped(0, [] {
      platform::TableLock lock;
      if (platform::LockTables(lock, {"N", "W"}, platform::LockMode::kExclusive).rc !=
          platform::kIoOk)
        return 1;
      testsupport::HoldHere();
      return 0;
    });
    ASSERT_TRUE(testsupport::WaitUntilHeld(writer));
    platform::TableLock reader;
    EXPECT_EQ(platform::LockTables(reader, {"N", "W"}, platform::LockMode::kShared).rc,
              platform::kIoSharingViolation);
    testsupport::LetGoOn(writer);
    EXPECT_EQ(testsupport::WaitForEnd(writer), 0);
    EXPECT_EQ(platform::LockTables(reader, {"N", "W"}, platform::LockMode::kShared).rc,
              platform::kIoOk);
    EXPECT_FALSE(fs::exists("ZIEL"));
  }
}

// A reader of a folder that has no lock file yet makes none: it locks the folder, which the
// writer that makes the lock file locks too, so the writer still waits for it.
TEST_F(Files, AReaderMakesNoLockFileAndStillKeepsAWriterOut) {
  auto reader = testsupport::StartStepped(0, [] {
    platform::TableLock lock;
    if (platform::LockTables(lock, {"N", "W"}, platform::LockMode::kShared).rc != platform::kIoOk)
      return 1;
    testsupport::HoldHere();
    return 0;
  });
  ASSERT_TRUE(testsupport::WaitUntilHeld(reader));
  EXPECT_TRUE(fs::is_empty("."));
  platform::TableLock writer;
  EXPECT_EQ(platform::LockTables(writer, {"N", "W"}, platform::LockMode::kExclusive).rc,
            platform::kIoSharingViolation);
  testsupport::LetGoOn(reader);
  EXPECT_EQ(testsupport::WaitForEnd(reader), 0);
  EXPECT_EQ(platform::LockTables(writer, {"N", "W"}, platform::LockMode::kExclusive).rc,
            platform::kIoOk);
  EXPECT_TRUE(fs::is_regular_file(platform::kLockFileName));
}

}  // namespace

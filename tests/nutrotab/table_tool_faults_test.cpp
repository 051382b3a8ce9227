// Every writing command of the table tool under injected faults and kills, and the links
// and planted temporaries it must not follow: a table pair is always wholly old or wholly
// new by the time the next command (or the program) opens it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/food_files.h"
#include "nutrotab/csv.h"
#include "nutrotab/menus.h"
#include "nutrotab/shipped_files.h"
#include "nutrotab/table_pairs.h"
#include "nutrotab/table_tool.h"
#include "platform/files.h"
#include "tests/support/fault_sweep.h"
#include "tests/support/stepped_child.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FaultOutcome;
using testsupport::ReadFile;
using testsupport::WriteFile;

const fs::path kShare = NUTROBIX_SHARE_DIR;

std::string Csv(const std::vector<std::string>& names) {
  std::string csv = "Nr;Name";
  for (int s = 1; s <= 30; ++s) csv += ";v" + std::to_string(s);
  csv += "\r\n";
  for (const auto& n : names) {
    csv += ";" + n + ";100;" + std::to_string(n.size() * 10);
    for (int s = 3; s <= 30; ++s) csv += ";";
    csv += "\r\n";
  }
  return csv;
}

std::string Joined(const nutrotab::Outcome& o) {
  std::string s;
  for (const auto& l : o.notes) s += l + "\n";
  for (const auto& l : o.lines) s += l + "\n";
  return s;
}

// The extract cut down to the foods of the shipped selection, so that a build runs fast. Each
// test process writes its own copy (ctest runs the cases of this file, and the plain and the
// sanitizer build, side by side) and removes it when it ends.
struct ExtractFile {
  fs::path path;
  explicit ExtractFile(fs::path written) : path(std::move(written)) {}
  ExtractFile(const ExtractFile&) = delete;
  ExtractFile& operator=(const ExtractFile&) = delete;
  ~ExtractFile() {
    std::error_code ec;
    fs::remove(path, ec);
  }
};

const fs::path& SmallExtract() {
  static const ExtractFile file{[] {
    std::set<std::string> codes;
    std::ifstream selection(kShare / "quellen" / "auswahl.csv");
    for (std::string line; std::getline(selection, line);)
      if (!line.empty() && line[0] != '#') codes.insert(line.substr(0, line.find(';')));
    const fs::path out = fs::temp_directory_path() /
                         ("nutrotab_small_extract_" + std::to_string(::getpid()) + ".csv");
    std::ifstream in(kShare / "quellen" / "bls4_foods_seda.csv");
    std::ofstream o(out);
    std::string line;
    std::getline(in, line);
    o << line << "\n";
    while (std::getline(in, line))
      if (codes.count(line.substr(0, line.find(',')))) o << line << "\n";
    return out;
  }()};
  return file.path;
}

// The shipped selection for the cut-down extract. Its group medians come from the chosen
// foods only and doubt other values than the whole extract's, so here every value a rule
// doubts is left out and none is kept.
const fs::path& SmallSelection() {
  static const ExtractFile file{[] {
    nutrotab::Extract extract;
    std::string error;
    EXPECT_TRUE(nutrotab::LoadExtract(SmallExtract(), extract, error)) << error;
    std::map<int, std::string> columns;
    std::ifstream in(SmallExtract());
    std::string header;
    std::getline(in, header);
    std::istringstream names(header);
    for (std::string name; std::getline(names, name, ',');)
      if (const auto slot = nutrotab::SlotOfColumn(name)) columns[*slot] = name;
    std::string rows;
    bool first = true;
    for (const auto& r : nutrotab::ParseCsv(ReadFile(kShare / "quellen" / "auswahl.csv"), ';')) {
      if (r.fields.empty() || r.fields[0].starts_with("#")) continue;
      if (std::exchange(first, false)) continue;
      std::string ohne = r.fields.size() > 2 ? r.fields[2] : "";
      if (const nutrotab::BlsFood* food = nutrotab::FindBlsFood(extract, r.fields[0]))
        for (const auto& d : nutrotab::DoubtfulValues(*food, extract.medians))
          ohne += " " + columns[d.slot];
      rows += r.fields[0] + ";" + r.fields[1] + ";" + ohne + "\n";
    }
    const fs::path out = fs::temp_directory_path() /
                         ("nutrotab_small_selection_" + std::to_string(::getpid()) + ".csv");
    WriteFile(out, "BLS-Code;Name;Ohne\n" + rows);
    return out;
  }()};
  return file.path;
}

struct Command {
  const char* what;
  std::function<void()> makeOld;  // the files before the command, in the current directory
  std::function<nutrotab::Outcome()> run;
  std::vector<fs::path> files;  // the files the command replaces, the names file first
};

// What a reader of a pair saw: each file's bytes, "(none)" for each when it refused.
using Seen = std::vector<std::string>;

Seen FilesNow(const std::vector<fs::path>& files) {
  Seen v;
  for (const auto& f : files) v.push_back(fs::exists(f) ? ReadFile(f) : "(none)");
  return v;
}

Seen Refused(std::size_t files) {
  return Seen(files, "(none)");
}

// The readers of a pair, each as it reads the files: the table tool's, and the program's (as
// Nutrobix loads its tables, and as compute, day and rank load them).
struct Reader {
  const char* what;
  std::function<Seen(const std::vector<fs::path>& files)> read;
};

const std::vector<Reader>& Readers() {
  static const std::vector<Reader> readers = {
      {"check and bls-add",
       [](const std::vector<fs::path>& files) {
         nutrotab::Outcome o;
         std::vector<data::NameRecord> names;
         std::vector<data::ValueRecord> values;
         if (!nutrotab::ReadTablePair(files[0], files[1], names, values, o))
           return Refused(files.size());
         return Seen{nutrotab::NamesBytes(names), nutrotab::ValuesBytes(values)};
       }},
      {"export",
       [](const std::vector<fs::path>& files) {
         std::string csv;
         if (!nutrotab::ExportTable(files[0], files[1], csv).ok) return Refused(files.size());
         return Seen{csv};
       }},
      {"the program's load",
       [](const std::vector<fs::path>& files) {
         // The base pair is what Nutrobix loads at its start; an additional one is loaded
         // beside the shipped base pair.
         const bool base = files[0].filename() == "PRONAMEN.DAT";
         const fs::path here = fs::current_path();
         if (base) {
           fs::current_path(files[0].parent_path());
         } else {
           fs::copy_file(kShare / "PRONAMEN.DAT", "PRONAMEN.DAT");
           fs::copy_file(kShare / "PROWERTE.DAT", "PROWERTE.DAT");
         }
         std::optional<std::pair<fs::path, fs::path>> table;
         if (!base) table = std::pair{files[0], files[1]};
         const nutrotab::Outcome loaded = nutrotab::LoadFoods(table);
         Seen seen = Refused(files.size());
         if (loaded.ok) {
           const int first = base ? 1 : data::kBaseProducts + 1;
           std::string names, values;
           for (int n = first; n <= data::Foods.ProductCount; ++n) {
             const auto& name = data::Foods.NameTable[static_cast<std::size_t>(n)];
             names.append(reinterpret_cast<const char*>(&name), sizeof name);
             if (data::ReadValueRecord(static_cast<data::ProductNumber>(n)))
               values.append(reinterpret_cast<const char*>(data::Foods.ValueBuffer.bytes.data()),
                             sizeof data::Foods.ValueBuffer.bytes);
           }
           seen = Seen{names, values};
         }
         nutrotab::UnloadFoods();
         fs::current_path(here);
         return seen;
       }},
  };
  return readers;
}

// What a reader sees of files that hold `contents`.
Seen AsRead(const Reader& reader, const std::vector<fs::path>& files, const Seen& contents) {
  fs::create_directory("ansicht");
  fs::current_path("ansicht");
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (contents[i] == "(none)") continue;
    fs::create_directories(files[i].parent_path().empty() ? "." : files[i].parent_path());
    WriteFile(files[i], contents[i]);
  }
  Seen seen = reader.read(files);
  fs::current_path("..");
  fs::remove_all("ansicht");
  return seen;
}

// The temporaries and journals left in a folder.
std::vector<std::string> LeftOver(const fs::path& dir) {
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".neu~") || name.ends_with(".journal~")) left.push_back(e.path().string());
  }
  return left;
}

class TableToolFaults : public testsupport::InTempDir {};

// Each command: every step fails once, and the tool is killed once before every step. After a
// kill the folder is renamed, as a USB stick mounted elsewhere would be: every reader of the
// pair then finds it whole (old or new), and the check is clean.
TEST_F(TableToolFaults, EveryFaultLeavesTheOldFilesOrTheNewOnes) {
  nutrotab::Extract extract;
  std::string error;
  ASSERT_TRUE(nutrotab::LoadExtract(SmallExtract(), extract, error)) << error;
  const auto oldPair = [] { ASSERT_TRUE(nutrotab::ImportTable(Csv({"ALT EINS"}), "N", "W").ok); };
  const std::vector<Command> commands = {
      {"import over a table",
       oldPair,
       [] {
         return nutrotab::ImportTable(Csv({"A", "BB"}), "N", "W");
       },
       {"N", "W"}},
      {"import of a new table",
       [] {},
       [] {
         return nutrotab::ImportTable(Csv({"A", "BB", "CCC"}), "N", "W");
       },
       {"N", "W"}},
      {"bls-add",
       oldPair,
       [&] { return nutrotab::AddBlsFoods(extract, {"C133000"}, "N", "W"); },
       {"N", "W"}},
      {"create", [] {}, [] { return nutrotab::CreateTable("N", "W"); }, {"N", "W"}},
      {"build",
       [] {
         fs::create_directories("out");
         fs::copy_file(kShare / "PRONAMEN.DAT", "out/PRONAMEN.DAT");
         fs::copy_file(kShare / "PROWERTE.DAT", "out/PROWERTE.DAT");
         // An old pair of the same foods in another order: whole, but not the new one.
         std::string names = ReadFile("out/PRONAMEN.DAT"), values = ReadFile("out/PROWERTE.DAT");
         std::rotate(names.begin(), names.begin() + 40, names.end());
         std::rotate(values.begin(), values.begin() + 60, values.end());
         WriteFile("out/PRONAMEN.DAT", names);
         WriteFile("out/PROWERTE.DAT", values);
       },
       [] { return nutrotab::BuildBaseFiles(SmallSelection(), SmallExtract(), "out"); },
       {"out/PRONAMEN.DAT", "out/PROWERTE.DAT"}},
  };
  const fs::path root = fs::current_path();
  for (const Command& c : commands) {
    SCOPED_TRACE(c.what);
    Seen before, after;
    // The old and the new files, from a run without faults.
    fs::create_directory("probe");
    fs::current_path("probe");
    c.makeOld();
    const Seen old = FilesNow(c.files);
    ASSERT_TRUE(c.run().ok);
    after = FilesNow(c.files);
    fs::current_path(root);
    fs::remove_all("probe");
    // What each reader makes of the old and of the new files.
    std::vector<std::pair<Seen, Seen>> expected;
    for (const Reader& r : Readers())
      expected.emplace_back(AsRead(r, c.files, old), AsRead(r, c.files, after));

    nutrotab::Outcome outcome;
    testsupport::FaultSweep sweep;
    sweep.prepare = [&] {
      fs::current_path(root);
      for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
      fs::create_directory("tabelle");
      fs::current_path("tabelle");
      c.makeOld();
      before = FilesNow(c.files);
    };
    sweep.operation = [&] { outcome = c.run(); };
    sweep.check = [&](int, FaultOutcome how) {
      if (how == FaultOutcome::kKilled) {
        // Moved elsewhere after the kill; every reader finds the pair whole.
        fs::current_path(root);
        fs::rename("tabelle", "verschoben");
        for (std::size_t r = 0; r < Readers().size(); ++r) {
          SCOPED_TRACE(Readers()[r].what);
          fs::copy("verschoben", "leser", fs::copy_options::recursive);
          fs::current_path("leser");
          const Seen seen = Readers()[r].read(c.files);
          fs::current_path(root);
          fs::remove_all("leser");
          EXPECT_TRUE(seen == expected[r].first || seen == expected[r].second);
        }
        fs::current_path("verschoben");
      }
      // A replacement that failed after all its files were whole is left to the next
      // reader to complete; the refusal says so.
      const bool pending = platform::ReplacementPending(c.files[0]);
      if (how == FaultOutcome::kFailed && !outcome.ok) {
        EXPECT_NE(Joined(outcome).find("Datei"), std::string::npos) << Joined(outcome);
        EXPECT_EQ(pending,
                  Joined(outcome).find("beim nächsten Öffnen vollendet") != std::string::npos)
            << Joined(outcome);
      }
      // The next reader settles an interrupted replacement first.
      nutrotab::Outcome reread;
      std::vector<data::NameRecord> names;
      std::vector<data::ValueRecord> values;
      nutrotab::ReadTablePair(c.files[0], c.files[1], names, values, reread);
      const auto now = FilesNow(c.files);
      EXPECT_TRUE(now == before || now == after) << Joined(outcome) << Joined(reread);
      if (how == FaultOutcome::kFailed && !outcome.ok) {
        EXPECT_EQ(now, pending ? after : before) << Joined(outcome);
      }
      if (how == FaultOutcome::kFailed && outcome.ok) {
        EXPECT_EQ(now, after);
      }
      if (now == after && c.files[0].filename() != "PRONAMEN.DAT") {
        const auto checked = nutrotab::CheckTable(c.files[0], c.files[1]);
        EXPECT_TRUE(checked.ok) << Joined(checked);
      }
      EXPECT_EQ(LeftOver("."), std::vector<std::string>{});
    };
    const auto kinds = testsupport::RunFaultSweep(sweep);
    for (auto kind : {platform::faults::Step::kCreate, platform::faults::Step::kWrite,
                      platform::faults::Step::kFlush, platform::faults::Step::kClose,
                      platform::faults::Step::kRename, platform::faults::Step::kRemove})
      EXPECT_TRUE(kinds.count(kind)) << static_cast<int>(kind);
    fs::current_path(root);
  }
}

// The commands that write one file (export to a file, the information texts of a build).
TEST_F(TableToolFaults, EveryFaultLeavesASingleFileOldOrNew) {
  struct Single {
    const char* what;
    std::function<bool()> run;
    const char* file;
  };
  const std::vector<Single> singles = {
      {"export",
       [] {
         std::string e;
         return nutrotab::WriteFilesAtomically({{"T.CSV", "neu"}}, e);
       },
       "T.CSV"},
      {"information texts",
       [] {
         return nutrotab::BuildInfoTexts(kShare / "quellen" / "vitainfo.txt", "VITAINFO.DAT").ok;
       },
       "VITAINFO.DAT"},
  };
  for (const Single& c : singles) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.run());
    const std::string fresh = ReadFile(c.file);
    bool ok = false;
    testsupport::FaultSweep sweep;
    sweep.prepare = [&] { WriteFile(c.file, "alt"); };
    sweep.operation = [&] { ok = c.run(); };
    sweep.check = [&](int, FaultOutcome how) {
      const std::string now = ReadFile(c.file);
      EXPECT_TRUE(now == "alt" || now == fresh);
      if (how != FaultOutcome::kKilled) {
        EXPECT_EQ(now, ok ? fresh : "alt");
        EXPECT_FALSE(fs::exists(fs::symlink_status(std::string(c.file) + ".neu~")));
      }
    };
    testsupport::RunFaultSweep(sweep);
  }
}

// Killed between its two renames, an import leaves new names beside old values. Whether the
// folder stays or is renamed (or the stick mounted elsewhere), the next reader finishes the
// replacement where the journal lies, and says so.
TEST_F(TableToolFaults, KilledBetweenTheTwoRenamesThePairBecomesWhollyNew) {
  ASSERT_TRUE(nutrotab::ImportTable(Csv({"NEU", "ZWEI"}), "N2", "W2").ok);
  const std::string newNames = ReadFile("N2"), newValues = ReadFile("W2");
  const auto steps = testsupport::StepsOf([] {
    ASSERT_TRUE(nutrotab::ImportTable(Csv({"NEU", "ZWEI"}), "N3", "W3").ok);
  });
  const int secondRename = testsupport::NthStep(steps, platform::faults::Step::kRename, 2);
  ASSERT_GT(secondRename, 0);
  for (const bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "folder renamed" : "folder in place");
    fs::create_directory("tabelle");
    fs::current_path("tabelle");
    ASSERT_TRUE(nutrotab::ImportTable(Csv({"ALT"}), "N", "W").ok);
    const std::string oldNames = ReadFile("N");
    auto child = testsupport::StartStepped(
        0,
        [] {
          return nutrotab::ImportTable(Csv({"NEU", "ZWEI"}), "N", "W").ok ? 0 : 1;
        },
        secondRename);
    ASSERT_EQ(testsupport::WaitForEnd(child), platform::faults::kKilledExit);
    fs::current_path("..");
    const fs::path folder = moved ? "verschoben" : "tabelle";
    if (moved) fs::rename("tabelle", folder);
    fs::current_path(folder);
    // The names are new, the values still old: the check finishes the replacement.
    EXPECT_NE(ReadFile("N"), oldNames);
    EXPECT_TRUE(fs::exists("N.journal~"));
    const auto checked = nutrotab::CheckTable("N", "W");
    EXPECT_TRUE(checked.ok) << Joined(checked);
    EXPECT_NE(Joined(checked).find("unterbrochene Ersetzung von N wurde vollendet"),
              std::string::npos)
        << Joined(checked);
    EXPECT_EQ(ReadFile("N"), newNames);
    EXPECT_EQ(ReadFile("W"), newValues);
    EXPECT_EQ(LeftOver("."), std::vector<std::string>{});
    fs::current_path("..");
    fs::remove_all(folder);
  }
}

// A journal someone planted (or one of an older version) naming files outside the pair's
// folder, or files of no pair, is left alone: nothing it names is renamed or removed, the
// pair is not read as sound, and the refusal names the journal to look at.
TEST_F(TableToolFaults, APlantedJournalNamingOtherFilesIsLeftAlone) {
  fs::create_directory("opfer");
  fs::create_directory("tabelle");
  const fs::path victim = fs::absolute("opfer/geheim");
  struct Case {
    const char* what;
    std::string line;
  };
  const Case cases[] = {
      {"absolute", victim.string()},
      {"up and out", "../opfer/geheim"},
      {"a file of no pair", "geheim"},
      {"a file of no pair, beside a line of the pair", "N\ngeheim"},
  };
  fs::current_path("tabelle");
  ASSERT_TRUE(nutrotab::ImportTable(Csv({"ALT"}), "N", "W").ok);
  const Seen pair = FilesNow({"N", "W"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::path& dir : {fs::path("."), fs::path("../opfer")}) {
      WriteFile(dir / "geheim", "geheim");
      WriteFile(dir / "geheim.neu~", "untergeschoben");
    }
    const std::string journal = "nutrobix-ersetzung\n" + c.line + "\nbereit\n";
    WriteFile("N.journal~", journal);
    const auto checked = nutrotab::CheckTable("N", "W");
    EXPECT_FALSE(checked.ok) << Joined(checked);
    EXPECT_NE(Joined(checked).find("Datei N.journal~"), std::string::npos) << Joined(checked);
    const auto imported = nutrotab::ImportTable(Csv({"NEU"}), "N", "W");
    EXPECT_FALSE(imported.ok);
    EXPECT_NE(Joined(imported).find("Datei N.journal~"), std::string::npos) << Joined(imported);
    for (const fs::path& dir : {fs::path("."), fs::path("../opfer")}) {
      EXPECT_EQ(ReadFile(dir / "geheim"), "geheim") << dir;
      EXPECT_EQ(ReadFile(dir / "geheim.neu~"), "untergeschoben") << dir;
    }
    EXPECT_EQ(ReadFile("N.journal~"), journal);
    EXPECT_EQ(FilesNow({"N", "W"}), pair);
    // Another pair of the folder is read and written as ever.
    EXPECT_TRUE(nutrotab::ImportTable(Csv({"ANDERS"}), "N2", "W2").ok);
    EXPECT_TRUE(nutrotab::CheckTable("N2", "W2").ok);
  }
}

// A journal of another user is neither acted on nor a reason to refuse anything but its own
// pair; the refusal names it, its owner and what to do.
TEST_F(TableToolFaults, AnotherUsersJournalIsNamedAndLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a journal to another user needs root";
  ASSERT_TRUE(nutrotab::ImportTable(Csv({"ALT"}), "N", "W").ok);
  const Seen pair = FilesNow({"N", "W"});
  WriteFile("N.neu~", "seine neuen Namen");
  const std::string journal = "nutrobix-ersetzung\nN\nbereit\n";
  WriteFile("N.journal~", journal);
  ASSERT_EQ(::chown("N.journal~", 65534, 65534), 0);
  ASSERT_EQ(::chown("N.neu~", 65534, 65534), 0);
  for (const auto& o :
       {nutrotab::CheckTable("N", "W"), nutrotab::ImportTable(Csv({"NEU"}), "N", "W")}) {
    EXPECT_FALSE(o.ok) << Joined(o);
    EXPECT_NE(Joined(o).find("Datei N.journal~ gehört dem Benutzer"), std::string::npos)
        << Joined(o);
    EXPECT_NE(Joined(o).find("nutrotab check"), std::string::npos) << Joined(o);
  }
  EXPECT_EQ(FilesNow({"N", "W"}), pair);
  EXPECT_EQ(ReadFile("N.journal~"), journal);
  EXPECT_EQ(fs::exists("N.neu~"), true);
  EXPECT_TRUE(nutrotab::ImportTable(Csv({"ANDERS"}), "N2", "W2").ok);
  EXPECT_TRUE(nutrotab::CheckTable("N2", "W2").ok);
}

// A recoverer that comes while a writer has just made its journal finds the pair's lock
// held: it never takes the journal for a stale one. The writer, killed later between its
// renames, leaves the journal that makes the pair whole again.
TEST_F(TableToolFaults, AJournalIsLockedFromItsCreation) {
  ASSERT_TRUE(nutrotab::ImportTable(Csv({"ALT"}), "N", "W").ok);
  const Seen old = FilesNow({"N", "W"});
  ASSERT_TRUE(nutrotab::ImportTable(Csv({"NEU", "ZWEI"}), "N2", "W2").ok);
  const Seen fresh = FilesNow({"N2", "W2"});
  const auto steps = testsupport::StepsOf([] {
    ASSERT_TRUE(nutrotab::ImportTable(Csv({"NEU", "ZWEI"}), "N3", "W3").ok);
  });
  const int journalMade = testsupport::NthStep(steps, platform::faults::Step::kCreate, 1);
  const int secondRename = testsupport::NthStep(steps, platform::faults::Step::kRename, 2);
  auto writer = testsupport::StartStepped(
      journalMade,
      [] {
        return nutrotab::ImportTable(Csv({"NEU", "ZWEI"}), "N", "W").ok ? 0 : 1;
      },
      secondRename);
  ASSERT_TRUE(testsupport::WaitUntilHeld(writer));
  ASSERT_TRUE(fs::exists("N.journal~"));
  const auto checked = nutrotab::CheckTable("N", "W");
  if (!checked.ok) {
    EXPECT_NE(Joined(checked).find("wird gerade von einem anderen Programm benutzt"),
              std::string::npos)
        << Joined(checked);
  }
  testsupport::LetGoOn(writer);
  ASSERT_EQ(testsupport::WaitForEnd(writer), platform::faults::kKilledExit);
  EXPECT_TRUE(fs::exists("N.journal~"));
  const auto reread = nutrotab::CheckTable("N", "W");
  EXPECT_TRUE(reread.ok) << Joined(reread);
  EXPECT_EQ(FilesNow({"N", "W"}), fresh);
  EXPECT_NE(FilesNow({"N", "W"}), old);
}

// A write of another pair of the folder comes first after a kill between two renames: it
// removes no temporary that the interrupted replacement still needs, so the next reader of
// that pair still makes it whole.
TEST_F(TableToolFaults, AnotherPairWrittenFirstLeavesAnInterruptedReplacementWhole) {
  ASSERT_TRUE(nutrotab::ImportTable(Csv({"NEU", "ZWEI"}), "N2", "W2").ok);
  const Seen fresh = FilesNow({"N2", "W2"});
  const auto steps = testsupport::StepsOf([] {
    ASSERT_TRUE(nutrotab::ImportTable(Csv({"NEU", "ZWEI"}), "N3", "W3").ok);
  });
  const int secondRename = testsupport::NthStep(steps, platform::faults::Step::kRename, 2);
  ASSERT_TRUE(nutrotab::ImportTable(Csv({"ALT"}), "N", "W").ok);
  auto child = testsupport::StartStepped(
      0,
      [] {
        return nutrotab::ImportTable(Csv({"NEU", "ZWEI"}), "N", "W").ok ? 0 : 1;
      },
      secondRename);
  ASSERT_EQ(testsupport::WaitForEnd(child), platform::faults::kKilledExit);
  EXPECT_TRUE(nutrotab::ImportTable(Csv({"ANDERS"}), "N4", "W4").ok);
  const auto checked = nutrotab::CheckTable("N", "W");
  EXPECT_TRUE(checked.ok) << Joined(checked);
  EXPECT_EQ(FilesNow({"N", "W"}), fresh);
}

// A build killed while it writes the information texts leaves a temporary; the next program
// that writes a table of that folder removes it.
TEST_F(TableToolFaults, AKilledBuildLeavesNoTemporaryForGood) {
  const auto build = [] {
    const auto o = nutrotab::BuildBaseFiles(SmallSelection(), SmallExtract(), "out");
    return o.ok &&
           nutrotab::BuildInfoTexts(kShare / "quellen" / "vitainfo.txt", "out/VITAINFO.DAT").ok;
  };
  fs::create_directory("out");
  const auto steps = testsupport::StepsOf([&] { ASSERT_TRUE(build()); });
  // The pair's journal and two temporaries, then the temporary of the texts.
  const int textsTemporary = testsupport::NthStep(steps, platform::faults::Step::kCreate, 4);
  ASSERT_GT(textsTemporary, 0);
  struct Case {
    const char* what;
    std::function<bool()> next;
  };
  const Case cases[] = {
      {"an import of another pair",
       [] {
         return nutrotab::ImportTable(Csv({"EINS"}), "out/ZUSNAMEN.DAT", "out/ZUSWERTE.DAT").ok;
       }},
      {"a build", build},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto child = testsupport::StartStepped(
        0, [&] { return build() ? 0 : 1; }, textsTemporary + 1);
    ASSERT_EQ(testsupport::WaitForEnd(child), platform::faults::kKilledExit);
    ASSERT_NE(LeftOver("out"), std::vector<std::string>{});
    EXPECT_TRUE(c.next());
    EXPECT_EQ(LeftOver("out"), std::vector<std::string>{});
  }
}

// compute while a build replaces the base pair: it waits for the build, or refuses once the
// wait is too long, and never computes with the new names beside the old values.
TEST_F(TableToolFaults, ComputeDuringABuildReadsOneBuildOrRefuses) {
  fs::copy_file(kShare / "PRONAMEN.DAT", "PRONAMEN.DAT");
  fs::copy_file(kShare / "PROWERTE.DAT", "PROWERTE.DAT");
  WriteFile("liste.txt", "haferflocken;100\nvollmilch 3,5;150\n");
  const std::string compute =
      std::string(NUTROTAB_BINARY) + " compute liste.txt -n test >ausgabe 2>fehler";
  ASSERT_EQ(std::system(compute.c_str()), 0);
  const std::string expected = ReadFile("ausgabe");
  const auto build = [] {
    return nutrotab::BuildBaseFiles(SmallSelection(), SmallExtract(), ".").ok;
  };
  const auto steps = testsupport::StepsOf([&] { ASSERT_TRUE(build()); });
  const int firstRename = testsupport::NthStep(steps, platform::faults::Step::kRename, 1);
  ASSERT_GT(firstRename, 0);
  for (const bool heldThroughTheWait : {true, false}) {
    SCOPED_TRACE(heldThroughTheWait ? "the build held past the wait" : "the build goes on");
    // The old pair: the same foods in another order, so that new names beside old values
    // give other figures.
    std::string names = ReadFile(kShare / "PRONAMEN.DAT"),
                values = ReadFile(kShare / "PROWERTE.DAT");
    std::rotate(names.begin(), names.begin() + 40, names.end());
    std::rotate(values.begin(), values.begin() + 60, values.end());
    WriteFile("PRONAMEN.DAT", names);
    WriteFile("PROWERTE.DAT", values);
    auto writer = testsupport::StartStepped(firstRename, [&] { return build() ? 0 : 1; });
    ASSERT_TRUE(testsupport::WaitUntilHeld(writer));
    auto reader = std::async(std::launch::async, [&] { return std::system(compute.c_str()); });
    if (!heldThroughTheWait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      testsupport::LetGoOn(writer);
    }
    const int rc = reader.get();
    if (heldThroughTheWait) testsupport::LetGoOn(writer);
    EXPECT_EQ(testsupport::WaitForEnd(writer), 0);
    if (rc == 0) {
      EXPECT_EQ(ReadFile("ausgabe"), expected);
    } else {
      EXPECT_TRUE(heldThroughTheWait);
      EXPECT_EQ(WEXITSTATUS(rc), 1);
      EXPECT_NE(ReadFile("fehler").find("wird gerade von einem anderen Programm benutzt"),
                std::string::npos)
          << ReadFile("fehler");
    }
    if (heldThroughTheWait) {
      EXPECT_NE(rc, 0);
    }
  }
}

TEST_F(TableToolFaults, APlantedTemporaryLinkIsNotFollowed) {
  WriteFile("ZIEL", "not to be touched");
  // At the name every writer used before, and at this writer's own.
  const std::string own = "." + std::to_string(::getpid()) + ".neu~";
  for (const std::string& name :
       {std::string("N.neu~"), std::string("W.neu~"), "N" + own, "W" + own})
    fs::create_symlink("ZIEL", name);
  ASSERT_TRUE(nutrotab::ImportTable(Csv({"EINS"}), "N", "W").ok);
  EXPECT_EQ(ReadFile("ZIEL"), "not to be touched");
  EXPECT_EQ(fs::file_size("N"), 40u);
  EXPECT_FALSE(fs::is_symlink("N"));
  EXPECT_EQ(LeftOver("."), std::vector<std::string>{});
}

TEST_F(TableToolFaults, ATableReachedThroughALinkIsReplacedAtItsTarget) {
  fs::create_directory("woanders");
  ASSERT_TRUE(nutrotab::ImportTable(Csv({"ALT"}), "woanders/N", "woanders/W").ok);
  fs::create_symlink("woanders/N", "N");
  fs::create_symlink("woanders/W", "W");
  ASSERT_TRUE(nutrotab::ImportTable(Csv({"NEU", "ZWEI"}), "N", "W").ok);
  EXPECT_TRUE(fs::is_symlink("N"));
  EXPECT_TRUE(fs::is_symlink("W"));
  EXPECT_EQ(fs::file_size("woanders/N"), 80u);
  EXPECT_EQ(fs::file_size("woanders/W"), 120u);
}

TEST_F(TableToolFaults, AReadOnlyTableIsNotReplaced) {
  ASSERT_TRUE(nutrotab::ImportTable(Csv({"ALT"}), "N", "W").ok);
  const std::string names = ReadFile("N");
  fs::permissions("N", fs::perms::owner_read);
  const auto o = nutrotab::ImportTable(Csv({"NEU"}), "N", "W");
  EXPECT_FALSE(o.ok);
  EXPECT_NE(Joined(o).find("schreibgeschützt"), std::string::npos) << Joined(o);
  EXPECT_EQ(ReadFile("N"), names);
  EXPECT_EQ(fs::status("N").permissions(), fs::perms::owner_read);
}

}  // namespace

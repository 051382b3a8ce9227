// The table tool: CSV import and export, refusals, empty tables, checks, BLS
// foods and the information text build.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "nutrotab/shipped_files.h"
#include "nutrotab/table_pairs.h"
#include "nutrotab/table_tool.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

const fs::path kShare = NUTROBIX_SHARE_DIR;

std::string Header() {
  std::string h = "Nr;Name";
  for (int s = 1; s <= 30; ++s) h += ";v" + std::to_string(s);
  return h + "\r\n";
}

// A data row: name, portion, then the given values and empty fields for the
// rest.
std::string Row(const std::string& name, const std::vector<std::string>& values) {
  std::string r = ";" + name;
  for (int s = 0; s < 30; ++s) r += ";" + (s < static_cast<int>(values.size()) ? values[s] : "");
  return r + "\r\n";
}

std::string Joined(const nutrotab::Outcome& o) {
  std::string s;
  for (const auto& l : o.lines) s += l + "\n";
  return s;
}

// A raw control byte in text meant for a terminal; line ends are allowed where
// `lineEnds`.
bool HasRawControl(std::string_view text, bool lineEnds) {
  return std::any_of(text.begin(), text.end(), [&](char c) {
    const auto b = static_cast<unsigned char>(c);
    if (lineEnds && (c == '\r' || c == '\n')) return false;
    return b < 32 || b == 127;
  });
}

// A names file record holding `cp437` as it stands.
std::string NameBytes(std::string_view cp437) {
  std::string r(40, '\0');
  r[0] = static_cast<char>(cp437.size());
  r.replace(1, cp437.size(), cp437);
  return r;
}

class TableTool : public testsupport::InTempDir {};

TEST_F(TableTool, ImportFoldsNamesAndEncodesValuesAndExportReadsThemBack) {
  const std::string csv = Header() + Row("Müsli, hausgemacht", {"250", "1200,5", "0,0049", ""}) +
                          Row("äpfel getrocknet", {"100", "0"});
  const auto o = nutrotab::ImportTable(csv, "ZUSNAMEN.E#1", "ZUSWERTE.E#1");
  ASSERT_TRUE(o.ok) << Joined(o);
  EXPECT_EQ(fs::file_size("ZUSNAMEN.E#1"), 80u);
  EXPECT_EQ(fs::file_size("ZUSWERTE.E#1"), 120u);

  std::string exported;
  ASSERT_TRUE(nutrotab::ExportTable("ZUSNAMEN.E#1", "ZUSWERTE.E#1", exported).ok);
  // The stored names are folded as the program folds a new product's name.
  EXPECT_NE(exported.find("\r\n1;MÜSLI, HAUSGEMACHT;250;1200;0,0049;;"), std::string::npos)
      << exported;
  EXPECT_NE(exported.find("\r\n2;ÄPFEL GETROCKNET;100;0;;"), std::string::npos) << exported;
  EXPECT_NE(exported.find("Portionsgröße in g;Kilojoule in kJ;Eiweiß in g"), std::string::npos);

  // The exported CSV imports to the very same files.
  const std::string names = ReadFile("ZUSNAMEN.E#1"), values = ReadFile("ZUSWERTE.E#1");
  ASSERT_TRUE(nutrotab::ImportTable(exported, "A.DAT", "B.DAT").ok);
  EXPECT_EQ(ReadFile("A.DAT"), names);
  EXPECT_EQ(ReadFile("B.DAT"), values);

  // A colon stays, as the shipped table stores an alternate; the program shows it as
  // "oder auch ".
  ASSERT_TRUE(nutrotab::ImportTable(Header() + Row("Apfel:Boskop", {"100"}), "C.DAT", "D.DAT").ok);
  EXPECT_EQ(ReadFile("C.DAT").substr(0, 13),
            "\x0C"
            "APFEL:BOSKOP");
  // A folded search text holds the same "oder auch ": the check finds nothing
  // wrong.
  const auto checked = nutrotab::CheckTable("C.DAT", "D.DAT");
  EXPECT_TRUE(checked.ok) << Joined(checked);
}

TEST_F(TableTool, EmptyFieldIsNotGivenAndZeroIsAStoredZero) {
  ASSERT_TRUE(nutrotab::ImportTable(Header() + Row("X", {"100", "0", ""}), "N", "W").ok);
  const std::string v = ReadFile("W");
  ASSERT_EQ(v.size(), 60u);
  EXPECT_EQ(static_cast<unsigned char>(v[3]), 0x80);  // slot 2: present, zero
  EXPECT_EQ(static_cast<unsigned char>(v[5]), 0x00);  // slot 3: not given
}

TEST_F(TableTool, RefusesBadRowsNamingTheRowAndWritesNothing) {
  struct Case {
    std::string row;
    std::string message;
  };
  const std::vector<Case> cases = {
      {Row("A", {"100", "abc"}), "keine Zahl"},
      {Row("A", {"100", "1.5"}), "Dezimalkomma"},
      {Row("A", {"100", "102300,5"}),
       "größer als 102300, dem größten Wert, den eine Tabelle speichert"},
      {Row("A", {"100", "-3"}), "keine Zahl"},
      {Row("A", {"", "10"}), "Portionsgröße"},
      {Row("A", {"0"}), "Portionsgröße"},
      {Row("A", {"0,000004"}), "Portionsgröße"},  // above 0, yet stored as 0
      {Row("", {"100"}), "Name fehlt"},
      {Row("日本", {"100"}), "CP437"},
      {";A;100\r\n", "Spalten"},
      // Control characters, shown escaped: a terminal would obey them, a reader
      // not see them.
      {Row("A\x1B[2JB", {"100"}), "Name \"A\\x1B[2JB\" enthält Steuerzeichen"},
      {Row("A\aB", {"100"}), "Name \"A\\x07B\" enthält Steuerzeichen"},
      {Row(std::string("A\0B", 3), {"100"}), "Name \"A\\x00B\" enthält Steuerzeichen"},
      {Row("\"A\rB\"", {"100"}), "Name \"A\\x0DB\" enthält Steuerzeichen"},
      {Row("\"A\nB\"", {"100"}), "Name \"A\\x0AB\" enthält Steuerzeichen"},
      {Row("A\tB", {"100"}), "Name \"A\\x09B\" enthält Steuerzeichen"},
      {Row("A\177B", {"100"}), "Name \"A\\x7FB\" enthält Steuerzeichen"},
      {Row("A⌂B", {"100"}), "Name \"A\\x7FB\" enthält Steuerzeichen"},  // CP437 127
      // The first row's name again, as stored.
      {Row(" gut ", {"100"}), "Name \"GUT\" doppelt (wie Zeile 2)"},
      // Shown with each colon as "oder auch ", longer than an ingredient line holds.
      {Row("A:B:C:D:E:F:G:H", {"100"}), "Name \"A:B:C:D:E:F:G:H\" passt gefaltet nicht"},
  };
  WriteFile("N", "old names");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const auto o = nutrotab::ImportTable(Header() + Row("GUT", {"100"}) + c.row, "N", "W");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(Joined(o).find("Zeile 3: "), std::string::npos) << Joined(o);
    EXPECT_NE(Joined(o).find(c.message), std::string::npos) << Joined(o);
    EXPECT_FALSE(HasRawControl(Joined(o), true)) << Joined(o);
    EXPECT_EQ(ReadFile("N"), "old names");
    EXPECT_FALSE(fs::exists("W"));
  }
}

TEST_F(TableTool, RefusesNamesThatAreOneAsStored) {
  const std::string a39(39, 'A');
  struct Case {
    std::string first, second, shown;
  };
  const std::vector<Case> cases = {
      {"Müsli", "MÜSLI", "MÜSLI"},
      {"müsli", "Müsli ", "MÜSLI"},
      {"Apfel:Boskop", "apfel:boskop", "APFEL:BOSKOP"},
      {a39 + "X", a39 + "Y", a39},  // cut to 39 characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    const auto o = nutrotab::ImportTable(
        Header() + Row(c.first, {"100"}) + Row("ANDERS", {"100"}) + Row(c.second, {"50"}), "N",
        "W");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(Joined(o).find("Zeile 4: Name \"" + c.shown + "\" doppelt (wie Zeile 2)"),
              std::string::npos)
        << Joined(o);
    EXPECT_FALSE(fs::exists("N"));
    EXPECT_FALSE(fs::exists("W"));
  }
  // Names that differ only in what folding keeps apart stay two.
  ASSERT_TRUE(nutrotab::ImportTable(
                  Header() + Row("Apfel:Boskop", {"100"}) + Row("Apfel oder auch Boskop", {"100"}),
                  "N", "W")
                  .ok);
  EXPECT_TRUE(nutrotab::CheckTable("N", "W").ok);
}

TEST_F(TableTool, NamesAreStoredInUpperCaseCutAt39AndNeverInsideAnAlternate) {
  const std::string a30(30, 'A'), a20(20, 'A'), b20(20, 'B');
  struct Case {
    std::string given, stored;
  };
  const std::vector<Case> cases = {
      {"Müsli, hausgemacht", "MÜSLI, HAUSGEMACHT"},
      {"Pasta gekocht :Spaghetti :Nudeln", "PASTA GEKOCHT :SPAGHETTI :NUDELN"},
      {"Kaffeesahne :Kaffeeobers :Kaffeerahm", "KAFFEESAHNE :KAFFEEOBERS :KAFFEERAHM"},
      {std::string(45, 'x'), std::string(39, 'X')},
      // "oder auch " as the window stores a typed colon stays, and is never cut.
      {a20 + "oder auch " + b20, a20 + "oder auch " + std::string(9, 'B')},
      {a30 + " oder auch BOSKOP", a30},
      {"apfel oder auch boskop", "APFEL oder auch BOSKOP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const auto o = nutrotab::ImportTable(Header() + Row(c.given, {"100"}), "N", "W");
    ASSERT_TRUE(o.ok) << Joined(o);
    const std::string names = ReadFile("N");
    EXPECT_EQ(names.substr(1, static_cast<unsigned char>(names[0])),
              platform::Utf8ToCp437(c.stored));
    const auto checked = nutrotab::CheckTable("N", "W");
    EXPECT_TRUE(checked.ok) << Joined(checked);
  }
}

TEST_F(TableTool, TheShippedTableExportsImportsBackAndPassesTheCheck) {
  std::string csv;
  const auto exported =
      nutrotab::ExportTable(kShare / "PRONAMEN.DAT", kShare / "PROWERTE.DAT", csv);
  ASSERT_TRUE(exported.ok) << Joined(exported);
  // Sodium 38100 mg (rows 419 and 420), and names whose alternates make them longer than 39
  // characters when shown.
  EXPECT_NE(csv.find(";38100;"), std::string::npos);
  EXPECT_NE(csv.find(";PASTA GEKOCHT :SPAGHETTI :NUDELN;"), std::string::npos);
  const auto imported = nutrotab::ImportTable(csv, "PRONAMEN.DAT", "PROWERTE.DAT");
  ASSERT_TRUE(imported.ok) << Joined(imported);
  const auto checked = nutrotab::CheckTable("PRONAMEN.DAT", "PROWERTE.DAT");
  EXPECT_TRUE(checked.ok) << Joined(checked);
  // The same names, and every value the same amount.
  EXPECT_EQ(ReadFile("PRONAMEN.DAT"), ReadFile(kShare / "PRONAMEN.DAT"));
  std::vector<data::NameRecord> names, shippedNames;
  std::vector<data::ValueRecord> values, shipped;
  nutrotab::Outcome read;
  ASSERT_TRUE(nutrotab::ReadTablePair("PRONAMEN.DAT", "PROWERTE.DAT", names, values, read));
  ASSERT_TRUE(nutrotab::ReadTablePair(kShare / "PRONAMEN.DAT", kShare / "PROWERTE.DAT",
                                      shippedNames, shipped, read));
  ASSERT_EQ(values.size(), shipped.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    for (int s = 1; s <= 30; ++s) {
      const auto w = data::SlotWord(values[i], s), v = data::SlotWord(shipped[i], s);
      EXPECT_EQ(w & 0x8000, v & 0x8000) << i << " " << s;
      EXPECT_EQ(data::DecodeWord(w), data::DecodeWord(v)) << i << " " << s;
    }
}

TEST_F(TableTool, ImportTakesEveryAmountTheFileFormatHolds) {
  const auto o =
      nutrotab::ImportTable(Header() + Row("SALZ", {"100", "0", "102300", "38100"}), "N", "W");
  ASSERT_TRUE(o.ok) << Joined(o);
  const std::string v = ReadFile("W");
  EXPECT_EQ(data::DecodeWord(static_cast<data::PackedValue>(static_cast<unsigned char>(v[4]) |
                                                            static_cast<unsigned char>(v[5]) << 8)),
            data::kLargestStoredValue);
}

TEST_F(TableTool, RefusesMoreThan354Entries) {
  std::string csv = Header();
  for (int i = 0; i < 355; ++i) csv += Row("F" + std::to_string(i), {"100"});
  const auto o = nutrotab::ImportTable(csv, "N", "W");
  EXPECT_FALSE(o.ok);
  EXPECT_FALSE(fs::exists("N"));
  // Nor is the base table with rows added to it one.
  for (int i = 355; i < 646; ++i) csv += Row("F" + std::to_string(i), {"100"});
  EXPECT_EQ(nutrotab::ImportTable(csv, "N", "W").lines.front(),
            "646 Einträge: eine Zusatztabelle hat höchstens 354, die Grundtabelle genau 645");
  EXPECT_FALSE(fs::exists("N"));
  csv = Header();
  for (int i = 0; i < 354; ++i) csv += Row("F" + std::to_string(i), {"100"});
  EXPECT_TRUE(nutrotab::ImportTable(csv, "N", "W").ok);
  EXPECT_EQ(fs::file_size("N"), 354u * 40u);
}

TEST_F(TableTool, CreatesAnEmptyPairButNeverReplacesATable) {
  ASSERT_TRUE(nutrotab::CreateTable("ZUSNAMEN.E#2", "ZUSWERTE.E#2").ok);
  EXPECT_EQ(fs::file_size("ZUSNAMEN.E#2"), 0u);
  EXPECT_EQ(fs::file_size("ZUSWERTE.E#2"), 0u);
  EXPECT_TRUE(nutrotab::CheckTable("ZUSNAMEN.E#2", "ZUSWERTE.E#2").ok);
  WriteFile("ZUSWERTE.E#3", "keep");
  EXPECT_FALSE(nutrotab::CreateTable("ZUSNAMEN.E#3", "ZUSWERTE.E#3").ok);
  EXPECT_FALSE(fs::exists("ZUSNAMEN.E#3"));
  EXPECT_EQ(ReadFile("ZUSWERTE.E#3"), "keep");
}

TEST_F(TableTool, CheckReportsWhatIsWrong) {
  ASSERT_TRUE(
      nutrotab::ImportTable(Header() + Row("EINS", {"100"}) + Row("ZWEI", {"100"}), "N", "W").ok);
  EXPECT_TRUE(nutrotab::CheckTable("N", "W").ok);
  struct Damage {
    std::string names, values, message;
  };
  std::string names = ReadFile("N"), values = ReadFile("W");
  std::string lower = names;
  lower[1] = 'e';
  std::string reserved = values;
  reserved[63] = static_cast<char>(0xE0);  // slot 2 of entry 2: flag and both reserved bits
  std::string noPortion = values;
  noPortion[1] = 0;
  const std::vector<Damage> damages = {
      {names + "x", values, "Vielfaches von 40"},
      {names, values.substr(0, 60), "Wertedatei hat 1"},
      {lower, values, "Kleinbuchstaben"},
      {names.substr(0, 40) + names.substr(0, 40), values, "doppelt"},
      {names, reserved, "Reservebits"},
      {names, noPortion, "keine Portionsgröße"},
      {NameBytes("A\x1B[2J") + names.substr(40), values, "\"A\\x1B[2J\" hat Steuerzeichen"},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.message);
    WriteFile("N2", d.names);
    WriteFile("W2", d.values);
    const auto o = nutrotab::CheckTable("N2", "W2");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(Joined(o).find(d.message), std::string::npos) << Joined(o);
  }
}

TEST_F(TableTool, ExportAndCheckShowControlBytesEscaped) {
  struct Case {
    std::string stored, shown;
  };
  const std::vector<Case> cases = {
      {"A\x1B]0X\aB", "A\\x1B]0X\\x07B"},
      {std::string("A\0B", 3), "A\\x00B"},
      {"A\rB\nC", "A\\x0DB\\x0AC"},
      {"A\x7F"
       "B",
       "A\\x7FB"},
      {"\x01\x1F", "\\x01\\x1F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    WriteFile("N", NameBytes(c.stored));
    WriteFile("W", std::string(60, '\0'));
    const auto checked = nutrotab::CheckTable("N", "W");
    EXPECT_FALSE(checked.ok);
    EXPECT_NE(Joined(checked).find("Eintrag 1: \"" + c.shown + "\" hat Steuerzeichen"),
              std::string::npos)
        << Joined(checked);
    EXPECT_FALSE(HasRawControl(Joined(checked), true)) << Joined(checked);
    std::string csv;
    ASSERT_TRUE(nutrotab::ExportTable("N", "W", csv).ok);
    EXPECT_NE(csv.find("\r\n1;" + c.shown + ";"), std::string::npos) << csv;
    EXPECT_FALSE(HasRawControl(csv, true)) << csv;
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2) << "one header, one row";
  }
}

// The cells of one CSV line.
std::vector<std::string> Cells(std::string_view line) {
  std::vector<std::string> cells(1);
  for (char c : line) {
    if (c == ';')
      cells.emplace_back();
    else if (c != '\r')
      cells.back() += c;
  }
  return cells;
}

TEST_F(TableTool, FormulaNamesAreGuardedInTheCsvAndComeBackAsTheyWere) {
  struct Case {
    std::string name, cell;  // the stored name, and its cell in the CSV
  };
  const std::vector<Case> cases = {
      {"=1+1", "'=1+1"},       {"+49 SAFT", "'+49 SAFT"},
      {"-ZUCKER", "'-ZUCKER"}, {"@SUMME(A1)", "'@SUMME(A1)"},
      {"'S KÄSE", "''S KÄSE"}, {"'=1+1", "''=1+1"},
      {"A=1", "A=1"},          {"ÄPFEL -", "ÄPFEL -"},
  };
  // The cells as a spreadsheet saves them import to the names.
  std::string csv = Header();
  for (const auto& c : cases) csv += Row(c.cell, {"100", "1200,5", "0,0049"});
  const auto imported = nutrotab::ImportTable(csv, "N", "W");
  ASSERT_TRUE(imported.ok) << Joined(imported);
  std::vector<data::NameRecord> stored;
  std::vector<data::ValueRecord> values;
  nutrotab::Outcome read;
  ASSERT_TRUE(nutrotab::ReadTablePair("N", "W", stored, values, read));
  ASSERT_EQ(stored.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(platform::Cp437ToUtf8(data::NameText(stored[i]).view()), cases[i].name);
  std::string exported;
  ASSERT_TRUE(nutrotab::ExportTable("N", "W", exported).ok);
  std::vector<std::string> lines;
  for (std::size_t p = 0, e; (e = exported.find('\n', p)) != std::string::npos; p = e + 1)
    lines.push_back(exported.substr(p, e - p));
  ASSERT_EQ(lines.size(), cases.size() + 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const auto cells = Cells(lines[i + 1]);
    ASSERT_EQ(cells.size(), 32u);
    EXPECT_EQ(cells[1], cases[i].cell);
    // Numbers stay numbers: the decimal comma as spreadsheets read it, no guard.
    EXPECT_EQ(cells[2], "100");
    EXPECT_EQ(cells[3], "1200");
    EXPECT_EQ(cells[4], "0,0049");
  }
  // The export imports back to the very same names.
  const std::string names = ReadFile("N");
  ASSERT_TRUE(nutrotab::ImportTable(exported, "N2", "W2").ok);
  EXPECT_EQ(ReadFile("N2"), names);
  // A cell typed with the guard, and one whose ' guards nothing.
  ASSERT_TRUE(nutrotab::ImportTable(Header() + Row("'-3 Eier", {"100"}) + Row("'Apfel", {"100"}),
                                    "N3", "W3")
                  .ok);
  EXPECT_EQ(ReadFile("N3").substr(0, 8), "\x07-3 EIER");
  EXPECT_EQ(ReadFile("N3").substr(40, 7), "\x06'APFEL");
}

TEST(CsvField, GuardsFormulasEscapesControlsAndQuotes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Apfel", "Apfel"},
      {"", ""},
      {"=1+1", "'=1+1"},
      {"+1", "'+1"},
      {"-1", "'-1"},
      {"@A", "'@A"},
      {"\tA", "\\x09A"},
      {"\rA", "\\x0DA"},  // escaped first: no TAB or CR is left
      {"'A", "''A"},
      {"A;B", "\"A;B\""},
      {"=A;\"B\"", "\"'=A;\"\"B\"\"\""},
      {"A\x1B[2J\a", "A\\x1B[2J\\x07"},
  };
  for (const auto& [text, cell] : cases) {
    EXPECT_EQ(nutrotab::CsvField(text), cell) << text;
    // What the reader of the CSV gets (quotes undone), read back to the text.
    const auto records = nutrotab::ParseCsv(cell, ';');
    const std::string read = records.empty() ? "" : records[0].fields[0];
    if (!nutrotab::HasControlByte(text)) {
      EXPECT_EQ(nutrotab::CsvFieldText(read), text) << text;
    }
  }
}

TEST_F(TableTool, EveryFailedWriteIsRefusedInGermanByOneWording) {
  using platform::LinkPolicy;
  struct Case {
    int rc;
    LinkPolicy links;
    bool journal;  // an interrupted replacement of the pair is still to finish
    std::string said;
  };
  const Case cases[] = {
      {platform::kIoSharingViolation, LinkPolicy::kFollow, false,
       "Datei A.DAT wird gerade von einem anderen Programm benutzt; nichts geschrieben."},
      {platform::kIoSharingViolation, LinkPolicy::kRefuse, false,
       "Datei A.DAT wird gerade von einem anderen Programm benutzt; nichts geschrieben."},
      {platform::kIoNotSameDevice, LinkPolicy::kFollow, false,
       "Datei A.DAT: die Dateien des Paars liegen in verschiedenen Ordnern; nichts geschrieben."},
      {platform::kIoAccessDenied, LinkPolicy::kFollow, false,
       "Datei A.DAT ist schreibgeschützt oder keine gewöhnliche Datei; nichts geschrieben."},
      {platform::kIoAccessDenied, LinkPolicy::kRefuse, false,
       "Datei A.DAT ist schreibgeschützt, ein Link oder keine gewöhnliche Datei; nichts "
       "geschrieben."},
      {platform::kIoWriteFault, LinkPolicy::kFollow, false,
       "Datei A.DAT kann nicht geschrieben werden; nichts geschrieben."},
      {platform::kIoWriteFault, LinkPolicy::kRefuse, false,
       "Datei A.DAT konnte nicht geschrieben werden; sie ist unverändert."},
      {platform::kIoWriteFault, LinkPolicy::kFollow, true,
       "Datei A.DAT konnte nicht ganz ersetzt werden; die Ersetzung wird beim nächsten Öffnen "
       "vollendet."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    if (c.journal) WriteFile("A.DAT.journal~", "");
    EXPECT_EQ(nutrotab::WriteRefusal("A.DAT", "A.DAT", c.rc, c.links), c.said);
    fs::remove("A.DAT.journal~");
  }
  // Both commands that write say it so: a table pair and a report's output.
  WriteFile("NAMEN", "");
  WriteFile("WERTE", "");
  fs::permissions("NAMEN", fs::perms::owner_read);
  std::string error;
  EXPECT_FALSE(nutrotab::WriteFilesAtomically({{"NAMEN", "x"}, {"WERTE", "y"}}, error));
  EXPECT_EQ(error, nutrotab::WriteRefusal("NAMEN", "NAMEN", platform::kIoAccessDenied,
                                          LinkPolicy::kFollow));
}

// A pair is replaced under one journal in one folder; files of a pair in two folders are
// refused rather than written without it.
TEST_F(TableTool, APairInTwoFoldersIsNotWritten) {
  fs::create_directory("a");
  fs::create_directory("b");
  for (const auto& o : {nutrotab::ImportTable(Header() + Row("EINS", {"100"}), "a/N", "b/W"),
                        nutrotab::CreateTable("a/N", "b/W")}) {
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(Joined(o),
              "Datei a/N: die Dateien des Paars liegen in verschiedenen Ordnern; nichts "
              "geschrieben.\n");
  }
  EXPECT_FALSE(fs::exists("a/N"));
  EXPECT_FALSE(fs::exists("b/W"));
}

TEST(EscapeControls, WritesEveryControlByteAsHex) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Müsli ½ ⌂", "Müsli ½ ⌂"},
      {"", ""},
      {"\x1B[31m", "\\x1B[31m"},
      {std::string("\0", 1), "\\x00"},
      {"a\r\n\tb", "a\\x0D\\x0A\\x09b"},
      {"\x7F~\x1F ", "\\x7F~\\x1F "},
      {"C:\\x1B", "C:\\x1B"},  // a backslash is left as it is
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(nutrotab::EscapeControls(text), shown) << shown;
}

// Runs `read` on another thread; should it wait on the FIFO, a writer that
// comes and goes at once lets it end, so that the test fails instead of
// hanging.
template <typename Result>
Result WithoutHanging(const fs::path& fifo, std::function<Result()> read) {
  auto done = std::async(std::launch::async, std::move(read));
  if (done.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
    ADD_FAILURE() << "waits on " << fifo;
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  return done.get();
}

TEST_F(TableTool, UnreadableInputsAreRefusedNamingFileAndReason) {
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  fs::create_directory("dir");
  WriteFile("big", "");
  fs::resize_file("big",
                  nutrotab::kLargestInputFile + 1);  // sparse: takes no disk space
  WriteFile("W", std::string(60, '\0'));
  struct Case {
    std::string path, reason;
  };
  // /dev/zero would never end, the FIFO would wait for a writer.
  const std::vector<Case> cases = {
      {"dir", "ist ein Verzeichnis"},   {"/dev/zero", "ist ein Gerät"}, {"fifo", "ist eine FIFO"},
      {"big", "ist größer als 16 MiB"}, {"fehlt", "gibt es nicht"},     {"dir/x", "gibt es nicht"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string message = "Datei " + c.path + " kann nicht gelesen werden: " + c.reason;
    const auto checked = WithoutHanging<nutrotab::Outcome>(
        "fifo", [&] { return nutrotab::CheckTable(c.path, "W"); });
    EXPECT_FALSE(checked.ok);
    EXPECT_NE(Joined(checked).find(message), std::string::npos) << Joined(checked);
    std::string csv;
    const auto exported = WithoutHanging<nutrotab::Outcome>(
        "fifo", [&] { return nutrotab::ExportTable("W", c.path, csv); });
    EXPECT_FALSE(exported.ok);
    EXPECT_NE(Joined(exported).find(message), std::string::npos) << Joined(exported);
    EXPECT_TRUE(csv.empty());
    nutrotab::Extract extract;
    std::string error;
    EXPECT_FALSE(WithoutHanging<bool>(
        "fifo", [&] { return nutrotab::LoadExtract(c.path, extract, error); }));
    EXPECT_NE(error.find("BLS-Auszug " + c.path + " kann nicht gelesen werden: " + c.reason),
              std::string::npos)
        << error;
  }
}

TEST_F(TableTool, ReadsARegularFileUpToTheLimit) {
  WriteFile("limit", "");
  fs::resize_file("limit", nutrotab::kLargestInputFile);
  std::string bytes, problem;
  ASSERT_TRUE(nutrotab::ReadBytes("limit", bytes, &problem)) << problem;
  EXPECT_EQ(bytes.size(), nutrotab::kLargestInputFile);
  WriteFile("small", std::string("a\0b", 3));
  ASSERT_TRUE(nutrotab::ReadBytes("small", bytes));
  EXPECT_EQ(bytes, std::string("a\0b", 3));
  WriteFile("empty", "");
  ASSERT_TRUE(nutrotab::ReadBytes("empty", bytes));
  EXPECT_TRUE(bytes.empty());
  // A link to a regular file is read; one to a device is not.
  fs::create_symlink("small", "link");
  EXPECT_TRUE(nutrotab::ReadBytes("link", bytes));
  fs::create_symlink("/dev/zero", "zero");
  EXPECT_FALSE(nutrotab::ReadBytes("zero", bytes, &problem));
  EXPECT_EQ(problem, "ist ein Gerät");
}

const nutrotab::Extract& Bls() {
  static const nutrotab::Extract extract = [] {
    nutrotab::Extract e;
    std::string error;
    EXPECT_TRUE(nutrotab::LoadExtract(kShare / "quellen" / "bls4_foods_seda.csv", e, error));
    return e;
  }();
  return extract;
}

TEST_F(TableTool, BlsFoodAddedByCodeDecodesToItsSourceValues) {
  ASSERT_TRUE(nutrotab::CreateTable("ZUSNAMEN.DAT", "ZUSWERTE.DAT").ok);
  const auto o = nutrotab::AddBlsFoods(Bls(), {"C133000"}, "ZUSNAMEN.DAT", "ZUSWERTE.DAT");
  ASSERT_TRUE(o.ok) << Joined(o);
  std::vector<data::NameRecord> names;
  std::vector<data::ValueRecord> values;
  nutrotab::Outcome read;
  ASSERT_TRUE(nutrotab::ReadTablePair("ZUSNAMEN.DAT", "ZUSWERTE.DAT", names, values, read));
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(data::NameText(names[0]), std::string_view("HAFER FLOCKEN"));
  // Oat flakes per 100 g in the source: 348 kcal, protein 13.22 g, iodine
  // 0.790735 ug, vitamin B6 98 ug, manganese 4934.36 ug, vitamin C not given.
  struct Expect {
    int slot;
    double value;
  };
  for (const Expect& e : std::vector<Expect>{{1, 100},
                                             {2, 348 * 4.184},
                                             {3, 13.22},
                                             {13, 0.790735},
                                             {15, 4934.36},
                                             {21, 0.098},
                                             {30, 20}}) {
    SCOPED_TRACE(e.slot);
    const double got = data::DecodeWord(data::SlotWord(values[0], e.slot));
    EXPECT_NEAR(got, e.value, e.value * 0.005);
  }
  EXPECT_EQ(data::SlotWord(values[0], 23) & 0x8000, 0) << "vitamin C is not given";
}

TEST_F(TableTool, BlsSearchAddsOnlyAnUnambiguousMatchAndDropsImplausibleValues) {
  ASSERT_TRUE(nutrotab::CreateTable("N", "W").ok);
  const auto many = nutrotab::AddBlsFoods(Bls(), {"hafer"}, "N", "W");
  EXPECT_FALSE(many.ok);
  EXPECT_NE(Joined(many).find("C133000"), std::string::npos) << "the matches are listed";
  EXPECT_EQ(fs::file_size("N"), 0u);
  EXPECT_FALSE(nutrotab::AddBlsFoods(Bls(), {"C133000", "X999999"}, "N", "W").ok);
  EXPECT_EQ(fs::file_size("N"), 0u) << "one bad query writes nothing";

  const auto o = nutrotab::AddBlsFoods(Bls(), {"loganbeere"}, "N", "W");
  ASSERT_TRUE(o.ok) << Joined(o);
  EXPECT_NE(Joined(o).find("unglaubwürdig"), std::string::npos);
  const std::string v = ReadFile("W");
  ASSERT_EQ(v.size(), 60u);
  EXPECT_EQ(static_cast<unsigned char>(v[29]) & 0x80, 0) << "manganese 600 000 ug left out";
  EXPECT_NE(static_cast<unsigned char>(v[3]) & 0x80, 0) << "energy kept";
}

TEST_F(TableTool, BlsAddRefusesAFoodTheTableHoldsAlready) {
  ASSERT_TRUE(nutrotab::CreateTable("N", "W").ok);
  ASSERT_TRUE(nutrotab::AddBlsFoods(Bls(), {"C133000"}, "N", "W").ok);
  const std::string names = ReadFile("N"), values = ReadFile("W");
  struct Case {
    std::vector<std::string> queries;
    std::string said;
  };
  const std::vector<Case> cases = {
      {{"C133000"}, "C133000: \"HAFER FLOCKEN\" steht schon in der Zusatztabelle (Eintrag 1)"},
      {{"C131000", "C131000"},
       "C131000: \"HAFER GANZES KORN, ROH\" steht schon in der Zusatztabelle (Eintrag 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    const auto o = nutrotab::AddBlsFoods(Bls(), c.queries, "N", "W");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(Joined(o).find(c.said + "\nNichts geschrieben."), std::string::npos) << Joined(o);
    EXPECT_EQ(ReadFile("N"), names);
    EXPECT_EQ(ReadFile("W"), values);
    EXPECT_TRUE(nutrotab::CheckTable("N", "W").ok);
  }
}

TEST_F(TableTool, BlsAddRefusesAFullTable) {
  std::string csv = Header();
  for (int i = 0; i < 354; ++i) csv += Row("F" + std::to_string(i), {"100"});
  ASSERT_TRUE(nutrotab::ImportTable(csv, "N", "W").ok);
  EXPECT_FALSE(nutrotab::AddBlsFoods(Bls(), {"C133000"}, "N", "W").ok);
  EXPECT_EQ(fs::file_size("N"), 354u * 40u);
}

std::string Sections(int count, const std::string& body = "Text") {
  std::string s;
  for (int i = 0; i < count; ++i) s += body + "\n$\n";
  return s;
}

TEST(InfoTextBuild, PadsTo12615BytesWithCrLf) {
  std::string bytes;
  ASSERT_TRUE(nutrotab::InfoTextBytes(Sections(28, "Größe"), bytes).ok);
  EXPECT_EQ(bytes.size(), 12615u);
  EXPECT_EQ(bytes.substr(0, 10),
            "Gr\x94\xe1"
            "e\r\n$\r\n");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '$'), 28);
}

TEST(InfoTextBuild, RefusesWhatTheReaderCannotShow) {
  std::string seventeen;
  for (int i = 0; i < 17; ++i) seventeen += "Zeile\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {Sections(27), "27 statt 28"},
      {Sections(27) + std::string(75, 'x') + "\n$\n", "74 Zeichen"},
      {Sections(27) + "Preis 5 $\n$\n", "Trennzeile"},
      {Sections(27) + seventeen + "$\n", "16 Zeilen"},
      {Sections(27) + "\xe2\x82\xac\n$\n", "CP437"},
      {Sections(28, std::string(74, 'x') + "\n" + std::string(74, 'x') + "\n" +
                        std::string(74, 'x') + "\n" + std::string(74, 'x') + "\n" +
                        std::string(74, 'x') + "\n" + std::string(74, 'x')),
       "Bytes lang"},
  };
  for (const auto& [source, message] : cases) {
    SCOPED_TRACE(message);
    std::string bytes;
    const auto o = nutrotab::InfoTextBytes(source, bytes);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(Joined(o).find(message), std::string::npos) << Joined(o);
  }
}

TEST_F(TableTool, BaseBuildRefusesABadSelectionAndWritesNothing) {
  const fs::path extract = kShare / "quellen" / "bls4_foods_seda.csv";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Z000000;UNBEKANNT;\n", "gibt es im Auszug nicht"},
      {"C133000;Haferflocken;\n", "klein geschrieben"},
      {"C133000;HAFER;\nC131000;HAFER;\n", "doppelt"},
      {"C133000;HAFER;magnesium_x\n", "unbekannte Spalte"},
      {"F306100;LOGANBEERE;\n", "unglaubwürdig"},
      {"C133000;HAFERFLOCKEN;\n", "statt 645"},
  };
  for (const auto& [rows, message] : cases) {
    SCOPED_TRACE(message);
    WriteFile("auswahl.csv", "# Kopf\nBLS-Code;Name;Ohne\n" + rows);
    const auto o = nutrotab::BuildBaseFiles("auswahl.csv", extract, ".");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(Joined(o).find(message), std::string::npos) << Joined(o);
    EXPECT_FALSE(fs::exists("PRONAMEN.DAT"));
  }
  // A value listed under Ohne is left out instead of refused.
  WriteFile("auswahl.csv", "BLS-Code;Name;Ohne\nF306100;LOGANBEERE;manganese\n");
  EXPECT_EQ(Joined(nutrotab::BuildBaseFiles("auswahl.csv", extract, ".")).find("unglaubwürdig"),
            std::string::npos);
}

}  // namespace

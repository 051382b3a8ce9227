// The table tool's commands on table pairs: reading and writing whole files, exporting,
// importing, creating, checking and extending a pair, and the names as the program stores
// them.
#include "nutrotab/table_pairs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <map>
#include <ostream>
#include <set>
#include <system_error>

#include "data/food_files.h"
#include "data/food_names.h"
#include "nutrotab/csv.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/text.h"

namespace nutrotab {

namespace {

using data::kSlotCount;

// What folding makes of a colon, and what the window stores for a typed one.
constexpr std::string_view kFoldedColon = "oder auch ";

// A stored CP437 name as UTF-8 for the user, its control bytes escaped as EscapeControls does;
// 127 is DEL, whatever CP437 draws for it.
std::string ShownName(std::string_view cp437) {
  std::string out;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const std::string_view c = cp437.substr(i, 1);
    out += HasControlByte(c) ? EscapeControls(c) : platform::Cp437ToUtf8(c);
  }
  return out;
}

// The CSV header of a slot: the product label of the report with its padding removed.
std::string SlotHeader(data::ValueSlot slot) {
  const std::string label =
      platform::Cp437ToUtf8(data::NutrientCatalogue[slot].productLabel.view());
  std::string out;
  for (char c : label) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.find(" in ") == std::string::npos) out += " in kJ";
  return out;
}

bool LooksLikeBlsCode(std::string_view s) {
  if (s.size() != 7 || s[0] < 'A' || s[0] > 'Z') return false;
  return std::all_of(s.begin() + 1, s.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

// Why an input was not read, in German.
std::string ReadProblem(platform::ReadRefusal refusal) {
  switch (refusal) {
    case platform::ReadRefusal::kNone:
      break;
    case platform::ReadRefusal::kMissing:
      return "gibt es nicht";
    case platform::ReadRefusal::kNoPermission:
      return "keine Leserechte";
    case platform::ReadRefusal::kCannotOpen:
      return "lässt sich nicht öffnen";
    case platform::ReadRefusal::kDirectory:
      return "ist ein Verzeichnis";
    case platform::ReadRefusal::kFifo:
      return "ist eine FIFO (benannte Pipe)";
    case platform::ReadRefusal::kDevice:
      return "ist ein Gerät";
    case platform::ReadRefusal::kSocket:
      return "ist ein Socket";
    case platform::ReadRefusal::kNotRegular:
      return "ist keine gewöhnliche Datei";
    case platform::ReadRefusal::kTooLarge:
      return "ist größer als " + std::to_string(kLargestInputFile / (1024 * 1024)) + " MiB";
    case platform::ReadRefusal::kReadFault:
      return "Lesefehler";
  }
  return {};
}

// Why a journal was left alone, for the refusal.
std::string JournalProblem(const platform::Settlement& s) {
  const std::string line = "Zeile " + std::to_string(s.line) + " „" + EscapeControls(s.text) + "“";
  switch (s.fault) {
    case platform::JournalFault::kNone:
      break;
    case platform::JournalFault::kNotAFile:
      return "sie ist keine gewöhnliche Datei";
    case platform::JournalFault::kUnreadable:
      return "sie lässt sich nicht lesen";
    case platform::JournalFault::kNotAJournal:
      return line + " ist nicht der Anfang eines Protokolls";
    case platform::JournalFault::kPath:
      return line + " ist ein Pfad, kein Name im Ordner des Protokolls";
    case platform::JournalFault::kNotOfThePair:
      return line + " ist keine Datei dieses Tabellenpaars";
    case platform::JournalFault::kNotItsTemporary:
      return line + " ist keine Zwischendatei der Datei davor";
  }
  return "unbekannter Fehler";
}

// A failed step's errno in German.
std::string ErrorText(int error) {
  switch (error) {
    case ENOSPC:
      return "kein Platz auf dem Datenträger";
    case EACCES:
    case EPERM:
      return "keine Schreibrechte";
    case EROFS:
      return "Datenträger schreibgeschützt";
    case EIO:
      return "Ein-/Ausgabefehler";
    default:
      return "Fehler " + std::to_string(error);
  }
}

}  // namespace

std::string NamesBytes(const std::vector<data::NameRecord>& names) {
  std::string out;
  for (const auto& n : names) out.append(reinterpret_cast<const char*>(&n), sizeof n);
  return out;
}
std::string ValuesBytes(const std::vector<data::ValueRecord>& values) {
  std::string out;
  for (const auto& v : values) out.append(reinterpret_cast<const char*>(v.bytes.data()), 60);
  return out;
}

bool HasLowerCase(std::string_view cp437) {
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    if (cp437.substr(i, kFoldedColon.size()) == kFoldedColon) {
      i += kFoldedColon.size() - 1;
      continue;
    }
    const auto b = static_cast<unsigned char>(cp437[i]);
    if ((b >= 'a' && b <= 'z') || b == 129 || b == 132 || b == 148) return true;
  }
  return false;
}

Outcome Refused(std::string line) {
  Outcome o;
  o.ok = false;
  o.lines.push_back(std::move(line));
  return o;
}

Outcome NothingWritten(Outcome o) {
  o.ok = false;
  o.lines.push_back("Nichts geschrieben.");
  return o;
}

bool WriteUnlessProblems(Outcome& o, const std::vector<std::pair<fs::path, std::string>>& files) {
  if (!o.lines.empty()) {
    o = NothingWritten(std::move(o));
    return false;
  }
  platform::TableLock lock;
  std::vector<fs::path> paths;
  for (const auto& f : files) paths.push_back(f.first);
  if (files.size() > 1 && !LockPair(lock, paths, platform::LockMode::kExclusive, o)) return false;
  std::string error;
  if (!WriteFilesAtomically(files, error)) {
    o = Refused(error);
    return false;
  }
  return true;
}

bool ReadBytes(const fs::path& path, std::string& bytes, std::string* problem) {
  const platform::ReadRefusal refusal = platform::ReadRegularFile(path, kLargestInputFile, bytes);
  if (refusal == platform::ReadRefusal::kNone) return true;
  if (problem) *problem = ReadProblem(refusal);
  return false;
}

bool WriteFilesAtomically(const std::vector<std::pair<fs::path, std::string>>& files,
                          std::string& error) {
  if (files.empty()) return true;  // nothing to replace; the refusals below name the first file
  std::vector<platform::FileReplacement> replacements;
  for (const auto& [path, bytes] : files) replacements.push_back({path, bytes});
  // A table reached through a link is replaced at its target, as the program does.
  const int rc = platform::ReplaceFiles(replacements, platform::LinkPolicy::kFollow);
  if (rc == platform::kIoOk) return true;
  const fs::path& first = files.front().first;
  error = WriteRefusal(first.string(), first, rc, platform::LinkPolicy::kFollow);
  return false;
}

std::string WriteRefusal(const std::string& shown, const fs::path& first, int rc,
                         platform::LinkPolicy links) {
  const std::string file = "Datei " + shown;
  const bool follows = links == platform::LinkPolicy::kFollow;
  if (rc == platform::kIoSharingViolation)
    return file + " wird gerade von einem anderen Programm benutzt; nichts geschrieben.";
  if (rc == platform::kIoNotSameDevice)
    return file + ": die Dateien des Paars liegen in verschiedenen Ordnern; nichts geschrieben.";
  // Only a replacement of several files leaves a journal to finish.
  if (platform::ReplacementPending(first))
    return file +
           " konnte nicht ganz ersetzt werden; die Ersetzung wird beim nächsten Öffnen vollendet.";
  if (rc == platform::kIoAccessDenied)
    return file +
           (follows ? " ist schreibgeschützt oder keine gewöhnliche Datei"
                    : " ist schreibgeschützt, ein Link oder keine gewöhnliche Datei") +
           "; nichts geschrieben.";
  return file + (follows ? " kann nicht geschrieben werden; nichts geschrieben."
                         : " konnte nicht geschrieben werden; sie ist unverändert.");
}

std::optional<data::NameRecord> StoredName(std::string_view utf8Name) {
  const std::string trimmed = Trim(utf8Name);
  const auto cp = ExactCp437(trimmed);
  if (!cp || cp->empty()) return std::nullopt;
  // Upper case, as the search needs it. An alternate stays as the tables hold it: " :" (the
  // program shows it as "oder auch ") or the "oder auch " the window stores for a typed
  // colon. So the 39 characters count what is stored, a stored name comes back as it is, and
  // a cut that would fall inside "oder auch " falls before it.
  std::string stored;
  for (std::size_t i = 0; i < cp->size() && stored.size() < kStoredNameLength; ++i) {
    if (cp->compare(i, kFoldedColon.size(), kFoldedColon) != 0) {
      stored += platform::UpperCp437((*cp)[i]);
    } else if (stored.size() + kFoldedColon.size() <= kStoredNameLength) {
      stored += kFoldedColon;
      i += kFoldedColon.size() - 1;
    } else {
      while (!stored.empty() && stored.back() == ' ') stored.pop_back();
      break;
    }
  }
  return data::MakeNameRecord(platform::Text255(stored));
}

bool ImportableSize(std::size_t entries) {
  return entries <= kAdditionalCapacity || entries == static_cast<std::size_t>(data::kBaseProducts);
}

bool FitsReportLine(std::string_view cp437) {
  return data::FoldName(cp437).size() + 9 <= 74;
}

void PrintLine(std::ostream& out, std::string_view utf8) {
  out << EscapeControls(utf8) << "\n";
}

int WrongCall(std::string_view why) {
  std::cerr << platform::cli::WrongCallText("nutrotab", EscapeControls(why));
  return platform::cli::kExitWrongCall;
}

std::string TableCsv(const std::vector<data::NameRecord>& names,
                     const std::vector<data::ValueRecord>& values) {
  std::string csv = "Nr;Name";
  // Appended piecewise: GCC 12 warns wrongly (-Wrestrict) about ";" + std::string here.
  for (int s = 1; s <= kSlotCount; ++s) {
    csv += ';';
    csv += CsvField(SlotHeader(s));
  }
  csv += "\r\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    csv += std::to_string(i + 1) + ";" + CsvField(ShownName(data::NameText(names[i]).view()));
    for (int s = 1; s <= kSlotCount; ++s) {
      csv += ";";
      const data::PackedValue w = i < values.size() ? data::SlotWord(values[i], s) : 0;
      if (w & 0x8000) csv += GermanNumber(data::DecodeWord(w));
    }
    csv += "\r\n";
  }
  return csv;
}

bool LockPair(platform::TableLock& lock, const std::vector<fs::path>& files,
              platform::LockMode mode, Outcome& outcome) {
  const platform::PairAccess access = platform::LockTables(lock, files, mode);
  const bool writing = mode == platform::LockMode::kExclusive;
  std::string pair;
  for (const fs::path& f : files) pair += (pair.empty() ? "" : " ") + f.string();
  for (const platform::Settlement& s : access.settlements) {
    const std::string journal = "Datei " + s.journal.string();
    switch (s.outcome) {
      case platform::Recovery::kCompleted:
        outcome.notes.push_back("Eine unterbrochene Ersetzung von " + s.file.string() +
                                " wurde vollendet.");
        break;
      case platform::Recovery::kRolledBack:
        outcome.notes.push_back("Eine unterbrochene Ersetzung von " + s.file.string() +
                                " wurde zurückgenommen.");
        break;
      case platform::Recovery::kForeign:
        outcome.lines.push_back(journal + " gehört dem Benutzer " + s.owner +
                                ": seine Ersetzung des Tabellenpaars wurde unterbrochen.");
        outcome.lines.push_back(s.owner + " vollendet sie, sobald er das Paar einmal öffnet " +
                                "(etwa mit „nutrotab check " + pair + "“); bis dahin wird es " +
                                "weder gelesen noch geschrieben.");
        break;
      case platform::Recovery::kDamaged:
        outcome.lines.push_back(journal + " ist kein gültiges Ersetzungsprotokoll: " +
                                JournalProblem(s) + "; sie bleibt, wie sie ist.");
        outcome.lines.push_back("Bitte prüfen Sie " + pair + " und entfernen Sie danach " +
                                s.journal.string() +
                                "; bis dahin wird das Paar weder gelesen noch geschrieben.");
        break;
      case platform::Recovery::kFailed:
        outcome.lines.push_back("Die unterbrochene Ersetzung in " + s.journal.string() +
                                " ließ sich nicht vollenden (" + ErrorText(s.error) +
                                "); sie wird beim nächsten Öffnen wieder versucht.");
        break;
    }
  }
  if (access.rc == platform::kIoOk) return true;
  outcome.ok = false;
  if (access.rc == platform::kIoSharingViolation)
    outcome.lines.push_back("Datei " + access.held.string() +
                            " wird gerade von einem anderen Programm benutzt; " +
                            (writing ? "nichts geschrieben." : "bitte gleich noch einmal."));
  return false;
}

bool ReadTablePair(const fs::path& namesFile, const fs::path& valuesFile,
                   std::vector<data::NameRecord>& names, std::vector<data::ValueRecord>& values,
                   Outcome& outcome) {
  platform::TableLock lock;
  if (!LockPair(lock, {namesFile, valuesFile}, platform::LockMode::kShared, outcome)) return false;
  std::string nb, vb, problem;
  if (!ReadBytes(namesFile, nb, &problem)) {
    outcome.ok = false;
    outcome.lines.push_back("Datei " + namesFile.string() +
                            " kann nicht gelesen werden: " + problem);
  }
  if (!ReadBytes(valuesFile, vb, &problem)) {
    outcome.ok = false;
    outcome.lines.push_back("Datei " + valuesFile.string() +
                            " kann nicht gelesen werden: " + problem);
  }
  if (!outcome.ok) return false;
  names.resize(nb.size() / 40);
  for (std::size_t i = 0; i < names.size(); ++i)
    std::copy_n(nb.data() + 40 * i, 40, reinterpret_cast<char*>(&names[i]));
  values.resize(vb.size() / 60);
  for (std::size_t i = 0; i < values.size(); ++i)
    std::copy_n(vb.data() + 60 * i, 60, reinterpret_cast<char*>(values[i].bytes.data()));
  if (nb.size() % 40 != 0)
    outcome.lines.push_back("Datei " + namesFile.string() + ": Größe " + std::to_string(nb.size()) +
                            " ist kein Vielfaches von 40");
  if (vb.size() % 60 != 0)
    outcome.lines.push_back("Datei " + valuesFile.string() + ": Größe " +
                            std::to_string(vb.size()) + " ist kein Vielfaches von 60");
  return true;
}

Outcome ExportTable(const fs::path& namesFile, const fs::path& valuesFile, std::string& csv) {
  Outcome o;
  std::vector<data::NameRecord> names;
  std::vector<data::ValueRecord> values;
  if (!ReadTablePair(namesFile, valuesFile, names, values, o)) return o;
  if (values.size() < names.size()) {
    o.ok = false;
    o.lines.push_back("Die Wertedatei hat weniger Einträge als die Namensdatei");
    return o;
  }
  csv = TableCsv(names, values);
  o.lines.push_back(std::to_string(names.size()) + " Einträge ausgegeben.");
  return o;
}

Outcome ImportTable(std::string_view csv, const fs::path& namesFile, const fs::path& valuesFile) {
  std::string_view text = csv;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // spreadsheets add a BOM
  const auto records = ParseCsv(text, ';');
  Outcome o;
  if (records.empty()) return Refused("Die CSV-Datei ist leer; nichts geschrieben.");
  const std::size_t columns = 2 + kSlotCount;
  if (records[0].fields.size() != columns)
    o.lines.push_back(RowText(records[0].line) + "Kopfzeile mit " + std::to_string(columns) +
                      " Spalten (Nr;Name;30 Werte) erwartet");
  std::vector<data::NameRecord> names;
  std::vector<data::ValueRecord> values;
  std::map<std::string, int> rowOfName;  // stored name -> the row that first gave it
  for (std::size_t r = 1; r < records.size(); ++r) {
    const auto& rec = records[r];
    const std::string row = RowText(rec.line);
    if (std::all_of(rec.fields.begin(), rec.fields.end(),
                    [](const std::string& f) { return Trim(f).empty(); }))
      continue;  // spreadsheets leave rows of empty cells at the end
    if (rec.fields.size() != columns) {
      o.lines.push_back(row + std::to_string(rec.fields.size()) + " statt " +
                        std::to_string(columns) + " Spalten");
      continue;
    }
    // A name that export guarded against spreadsheet formulas ("'=1+1") is read as it was.
    const std::string cell = CsvFieldText(Trim(rec.fields[1]));
    // Tested on the CP437 form: a DEL typed and the CP437 house sign both become byte 127.
    const std::string cp = platform::Utf8ToCp437(cell);
    if (HasControlByte(cp)) {
      o.lines.push_back(row + "Name \"" + ShownName(cp) + "\" enthält Steuerzeichen");
      continue;
    }
    const auto name = StoredName(cell);
    if (!name) {
      o.lines.push_back(row + "Name fehlt oder hat Zeichen ohne CP437-Form");
      continue;
    }
    // The program finds a product by its stored name: two rows that fold to one are one.
    const std::string stored(data::NameText(*name).view());
    if (!FitsReportLine(stored))
      o.lines.push_back(row + "Name \"" + ShownName(stored) +
                        "\" passt gefaltet nicht in eine Zeile");
    if (const auto [it, isNew] = rowOfName.emplace(stored, rec.line); !isNew)
      o.lines.push_back(row + "Name \"" + ShownName(stored) + "\" doppelt (wie Zeile " +
                        std::to_string(it->second) + ")");
    data::ValueRecord record;
    for (int s = 1; s <= kSlotCount; ++s) {
      const std::string field = Trim(rec.fields[1 + s]);
      const std::string what = row + SlotHeader(s) + " \"" + field + "\": ";
      if (field.empty()) {
        if (s == 1) o.lines.push_back(what + "die Portionsgröße muss angegeben sein");
        continue;  // not given: present flag clear
      }
      std::string problem;
      const auto v = ParseGermanNumber(field, problem);
      if (!v) {
        o.lines.push_back(what + problem);
        continue;
      }
      // Every amount the file format holds: what export writes, import takes back.
      if (*v > data::kLargestStoredValue) {
        o.lines.push_back(what + "größer als " + GermanNumber(data::kLargestStoredValue) +
                          ", dem größten Wert, den eine Tabelle speichert");
        continue;
      }
      const data::PackedValue word = *data::EncodeValue(*v);
      // Tested as stored: a portion below 0,000005 is stored as 0.
      if (s == 1 && data::DecodeWord(word) <= 0.0) {
        o.lines.push_back(what + "die Portionsgröße muss größer als 0 sein");
        continue;
      }
      data::SetSlotWord(record, s, word);
    }
    names.push_back(*name);
    values.push_back(record);
  }
  // An additional table, or the base table as export writes it (the program reads an
  // additional table of at most 354 entries and exactly 645 base foods).
  if (o.lines.empty() && !ImportableSize(names.size()))
    o.lines.push_back(std::to_string(names.size()) +
                      " Einträge: eine Zusatztabelle hat höchstens " +
                      std::to_string(kAdditionalCapacity) + ", die Grundtabelle genau " +
                      std::to_string(data::kBaseProducts));
  if (!WriteUnlessProblems(o, {{namesFile, NamesBytes(names)}, {valuesFile, ValuesBytes(values)}}))
    return o;
  o.lines.push_back(std::to_string(names.size()) + " Einträge nach " + namesFile.string() +
                    " und " + valuesFile.string() + " geschrieben.");
  return o;
}

Outcome CreateTable(const fs::path& namesFile, const fs::path& valuesFile) {
  Outcome o;
  platform::TableLock lock;  // from the look for the files to the write
  if (!LockPair(lock, {namesFile, valuesFile}, platform::LockMode::kExclusive, o)) return o;
  std::error_code ec;
  for (const auto& p : {namesFile, valuesFile})
    if (fs::exists(p, ec))
      return Refused("Datei " + p.string() + " gibt es schon; nichts geschrieben.");
  std::string error;
  if (!WriteFilesAtomically({{namesFile, ""}, {valuesFile, ""}}, error)) return Refused(error);
  o.lines.push_back("Leere Zusatztabelle " + namesFile.string() + " / " + valuesFile.string() +
                    " angelegt.");
  return o;
}

Outcome CheckTable(const fs::path& namesFile, const fs::path& valuesFile) {
  Outcome o;
  std::vector<data::NameRecord> names;
  std::vector<data::ValueRecord> values;
  if (!ReadTablePair(namesFile, valuesFile, names, values, o)) return o;
  const bool base = names.size() >= static_cast<std::size_t>(data::kBaseProducts);
  if (!base && names.size() > kAdditionalCapacity)
    o.lines.push_back(std::to_string(names.size()) + " Namen: eine Zusatztabelle hat höchstens " +
                      std::to_string(kAdditionalCapacity) + ", die Grundtabelle mindestens " +
                      std::to_string(data::kBaseProducts));
  if (values.size() < names.size())
    o.lines.push_back("Die Wertedatei hat " + std::to_string(values.size()) + " Einträge, die " +
                      "Namensdatei " + std::to_string(names.size()));
  std::set<std::string> seen;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string entry = "Eintrag " + std::to_string(i + 1) + ": ";
    if (names[i].length > 39) o.lines.push_back(entry + "Längenbyte größer als 39");
    const std::string text(data::NameText(names[i]).view());
    const std::string shown = ShownName(text);
    if (text.empty()) o.lines.push_back(entry + "leerer Name");
    if (HasControlByte(text)) o.lines.push_back(entry + "\"" + shown + "\" hat Steuerzeichen");
    if (HasLowerCase(text))
      o.lines.push_back(entry + "\"" + shown + "\" hat Kleinbuchstaben und wird nie gefunden");
    if (!seen.insert(text).second) o.lines.push_back(entry + "\"" + shown + "\" doppelt");
    if (i >= values.size()) continue;
    for (int s = 1; s <= kSlotCount; ++s) {
      const data::PackedValue w = data::SlotWord(values[i], s);
      if ((w & 0x8000) && (w & 0x6000))
        o.lines.push_back(entry + SlotHeader(s) + ": gesetzte Reservebits");
    }
    const data::PackedValue portion = data::SlotWord(values[i], 1);
    if (!(portion & 0x8000) || data::DecodeWord(portion) <= 0.0)
      o.lines.push_back(entry + "keine Portionsgröße");
  }
  o.ok = o.lines.empty();
  o.lines.push_back(std::to_string(names.size()) +
                    " Einträge geprüft: " + (o.ok ? std::string("in Ordnung.") : "fehlerhaft."));
  return o;
}

Outcome AddBlsFoods(const Extract& extract, const std::vector<std::string>& queries,
                    const fs::path& namesFile, const fs::path& valuesFile) {
  Outcome o;
  platform::TableLock lock;  // from the read to the write
  if (!LockPair(lock, {namesFile, valuesFile}, platform::LockMode::kExclusive, o)) return o;
  std::vector<data::NameRecord> names;
  std::vector<data::ValueRecord> values;
  if (!ReadTablePair(namesFile, valuesFile, names, values, o)) {
    o.lines.push_back("Legen Sie die Tabelle zuerst mit \"create\" an.");
    return o;
  }
  if (!o.lines.empty()) return NothingWritten(std::move(o));
  if (values.size() < names.size()) {
    o.ok = false;
    o.lines.push_back(
        "Die Wertedatei hat weniger Einträge als die Namensdatei; nichts geschrieben.");
    return o;
  }
  // A values file may hold records past its names; new entries take the names' positions.
  values.resize(names.size());
  // The program finds a food by its stored name: one that the table holds already, or that an
  // earlier query of this call adds, would be a second entry of that name.
  std::map<std::string, std::size_t> entryOfName;
  for (std::size_t i = 0; i < names.size(); ++i)
    entryOfName.emplace(data::NameText(names[i]).view(), i + 1);
  std::vector<std::string> added;
  for (const auto& q : queries) {
    const BlsFood* food = nullptr;
    if (LooksLikeBlsCode(q)) {
      food = FindBlsFood(extract, q);
      if (!food) o.lines.push_back("BLS-Code " + q + " gibt es nicht");
    } else {
      const auto found = SearchBls(extract, q);
      if (found.size() == 1) {
        food = found[0];
      } else if (found.empty()) {
        o.lines.push_back("\"" + q + "\": kein Lebensmittel gefunden");
      } else {
        o.lines.push_back("\"" + q + "\": " + std::to_string(found.size()) +
                          " Lebensmittel gefunden; bitte mit dem BLS-Code wählen:");
        for (std::size_t i = 0; i < found.size() && i < 20; ++i)
          o.lines.push_back("  " + found[i]->code + "  " + found[i]->name);
        if (found.size() > 20) o.lines.push_back("  ...");
      }
    }
    if (!food) continue;
    const auto name = StoredName(food->name);
    if (!name) {
      o.lines.push_back(food->code + ": Name ohne CP437-Form");
      continue;
    }
    const std::string stored(data::NameText(*name).view());
    if (const auto [it, isNew] = entryOfName.emplace(stored, names.size() + 1); !isNew) {
      o.lines.push_back(food->code + ": \"" + ShownName(stored) +
                        "\" steht schon in der Zusatztabelle (Eintrag " +
                        std::to_string(it->second) + ")");
      continue;
    }
    if (!FitsReportLine(stored)) {
      o.lines.push_back(food->code + ": Name \"" + ShownName(stored) +
                        "\" passt gefaltet nicht in eine Zeile");
      continue;
    }
    std::vector<int> implausible;
    values.push_back(BlsValueRecord(*food, extract.medians, {}, &implausible));
    names.push_back(*name);
    std::string line = food->code + " -> " + platform::Cp437ToUtf8(data::NameText(*name).view());
    for (int s : implausible) line += " (ohne " + SlotHeader(s) + ": unglaubwürdig)";
    added.push_back(line);
  }
  if (o.lines.empty() && names.size() > kAdditionalCapacity)
    o.lines.push_back("Die Zusatztabelle hätte " + std::to_string(names.size()) +
                      " Einträge; sie hat nur " + std::to_string(kAdditionalCapacity) + " Plätze");
  if (!WriteUnlessProblems(o, {{namesFile, NamesBytes(names)}, {valuesFile, ValuesBytes(values)}}))
    return o;
  for (auto& l : added) o.lines.push_back("Übernommen: " + l);
  return o;
}

}  // namespace nutrotab

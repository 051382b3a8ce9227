// The table tool's operations on the shipped sources and on table pairs.
#include "tools/table_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "data/food_files.h"
#include "data/food_names.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tools/plausibility.h"

namespace tools {

namespace {

using data::kSlotCount;

// The BLS column of each slot and the factor that turns its unit into the catalogue's.
struct SlotSource {
  std::string_view column;
  double factor;
};
constexpr std::array<SlotSource, kSlotCount + 1> kSlotSources = {{
    {"", 1.0},                                  // unused
    {"", 1.0},                                  // 1 portion: 100 g, the BLS reference amount
    {"kcal", data::kKilojoulesPerKilocalorie},  // 2 kJ, so that the report shows the BLS kcal
    {"protein", 1.0},
    {"fat", 1.0},
    {"carbohydrate", 1.0},
    {"fibre", 1.0},
    {"sodium", 1.0},
    {"potassium", 1.0},
    {"calcium", 1.0},
    {"phosphorus", 1.0},
    {"magnesium", 1.0},
    {"iron", 1.0},
    {"iodine", 1.0},
    {"fluoride", 1.0},   // ug in both
    {"manganese", 1.0},  // ug in both
    {"copper", 1.0},     // ug in both
    {"zinc", 1.0},
    {"vitamin_a_re", 1.0},
    {"vitamin_b1", 1.0},
    {"vitamin_b2", 1.0},
    {"vitamin_b6", 0.001},  // the BLS gives ug, the catalogue mg
    {"vitamin_b12", 1.0},
    {"vitamin_c", 1.0},
    {"vitamin_d", 1.0},
    {"vitamin_e", 1.0},
    {"vitamin_k", 1.0},
    {"niacin_equivalent", 1.0},  // the measure of the daily amount
    {"folate_equivalent", 1.0},
    {"pantothenic_acid", 1.0},
    {"biotin", 1.0},
}};

// Believable amounts per 100 g, in the catalogue's units. They are far above any real food
// (pure additives included) and only catch copying errors of the source.
constexpr std::array<double, kSlotCount + 1> kPlausibleLimits = {
    0,    100000, 3800,   100,    100,    100,   100,   40000, 50000, 3000, 30000,
    1000, 150,    500000, 100000, 150000, 30000, 100,   60000, 30,    30,   10,
    150,  100000, 300,    300,    5000,   150,   20000, 100,   1000,
};

// One parsed CSV record with the line it starts on.
struct CsvRecord {
  int line = 0;
  std::vector<std::string> fields;
};

// RFC 4180 records: quoted fields may hold the separator, doubled quotes and line ends.
std::vector<CsvRecord> ParseCsv(std::string_view text, char separator) {
  std::vector<CsvRecord> records;
  CsvRecord current;
  std::string field;
  bool quoted = false;
  bool fieldStarted = false;
  bool atFieldStart = true;  // only a quote that opens a field starts quoting
  int line = 1;
  current.line = 1;
  auto endField = [&] {
    current.fields.push_back(field);
    field.clear();
    fieldStarted = false;
    atFieldStart = true;
  };
  auto endRecord = [&] {
    if (fieldStarted || !field.empty() || !current.fields.empty()) {
      endField();
      records.push_back(current);
    }
    current = CsvRecord{};
    current.line = line;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        field += c;
      }
    } else if (c == '"' && atFieldStart) {
      quoted = true;
      fieldStarted = true;
      atFieldStart = false;
    } else if (c == separator) {
      endField();
      fieldStarted = true;
    } else if (c == '\r') {
      // part of a CR LF line end
    } else if (c == '\n') {
      ++line;
      endRecord();
    } else {
      field += c;
      fieldStarted = true;
      atFieldStart = false;
    }
  }
  endRecord();
  return records;
}

std::string Trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

std::string RowText(int line) {
  return "Zeile " + std::to_string(line) + ": ";
}

// Bytes a terminal takes as commands (ESC starts a sequence, CR overwrites the line) or a
// reader cannot see (NUL, BEL); 127 is DEL, whatever CP437 draws for it.
bool IsControlByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 32 || b == 127;
}

bool HasControlByte(std::string_view s) {
  return std::any_of(s.begin(), s.end(), IsControlByte);
}

void AppendEscaped(std::string& out, char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
  out += buf;
}

// A stored CP437 name as UTF-8 for the user, its control bytes escaped as EscapeControls does.
std::string ShownName(std::string_view cp437) {
  std::string out;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    if (IsControlByte(cp437[i]))
      AppendEscaped(out, cp437[i]);
    else
      out += platform::Cp437ToUtf8(cp437.substr(i, 1));
  }
  return out;
}

// UTF-8 to CP437 when every character has a CP437 form.
std::optional<std::string> ExactCp437(std::string_view utf8) {
  std::string cp = platform::Utf8ToCp437(utf8);
  if (platform::Cp437ToUtf8(cp) != utf8) return std::nullopt;
  return cp;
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

std::string CsvField(const std::string& s) {
  if (s.find_first_of(";\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// An amount with a decimal comma and no trailing zeros ("0,005", "12300").
std::string GermanNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.5f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// A German decimal number: digits with at most one decimal comma. The point is refused,
// since German spreadsheets write it as a thousands separator.
std::optional<double> ParseGermanNumber(const std::string& text, std::string& problem) {
  if (text.find('.') != std::string::npos) {
    problem = "Dezimalkomma erwartet (ein Punkt ist mehrdeutig)";
    return std::nullopt;
  }
  std::size_t commas = 0, digits = 0;
  for (char c : text) {
    if (c == ',')
      ++commas;
    else if (c >= '0' && c <= '9')
      ++digits;
    else {
      problem = "keine Zahl";
      return std::nullopt;
    }
  }
  if (digits == 0 || commas > 1 || text.front() == ',' || text.back() == ',') {
    problem = "keine Zahl";
    return std::nullopt;
  }
  std::string c = text;
  std::replace(c.begin(), c.end(), ',', '.');
  return std::strtod(c.c_str(), nullptr);
}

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

// True when the text holds a character a search text can never match after folding. The
// lower-case "oder auch " is what folding makes of a colon, so a search text can hold it.
bool HasLowerCase(std::string_view cp437) {
  constexpr std::string_view kFoldedColon = "oder auch ";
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

bool LooksLikeBlsCode(std::string_view s) {
  if (s.size() != 7 || s[0] < 'A' || s[0] > 'Z') return false;
  return std::all_of(s.begin() + 1, s.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

Outcome Refused(std::string line) {
  Outcome o;
  o.ok = false;
  o.lines.push_back(std::move(line));
  return o;
}

// A failed outcome: its problems, then the note that no file was touched.
Outcome NothingWritten(Outcome o) {
  o.ok = false;
  o.lines.push_back("Nichts geschrieben.");
  return o;
}

// Writes the files together unless the outcome already lists problems. When nothing was
// written, `o` says why and the result is false.
bool WriteUnlessProblems(Outcome& o, const std::vector<std::pair<fs::path, std::string>>& files) {
  if (!o.lines.empty()) {
    o = NothingWritten(std::move(o));
    return false;
  }
  std::string error;
  if (!WriteFilesAtomically(files, error)) {
    o = Refused(error);
    return false;
  }
  return true;
}

}  // namespace

double PlausibleLimit(data::ValueSlot slot) {
  return kPlausibleLimits[slot];
}

std::optional<int> SlotOfColumn(std::string_view column) {
  for (int s = 2; s <= kSlotCount; ++s)
    if (kSlotSources[s].column == column) return s;
  return std::nullopt;
}

namespace {

struct Descriptor {
  int fd = -1;
  explicit Descriptor(int f) : fd(f) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string OpenProblem(int error) {
  if (error == ENOENT || error == ENOTDIR) return "gibt es nicht";
  if (error == EACCES || error == EPERM) return "keine Leserechte";
  return "lässt sich nicht öffnen";
}

// Only a regular file has an end to read to: a directory cannot be read, a FIFO or a device
// may block or never end (/dev/zero).
std::optional<std::string> KindProblem(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return std::nullopt;
  if (S_ISDIR(st.st_mode)) return "ist ein Verzeichnis";
  if (S_ISFIFO(st.st_mode)) return "ist eine FIFO (benannte Pipe)";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "ist ein Gerät";
  if (S_ISSOCK(st.st_mode)) return "ist ein Socket";
  return "ist keine gewöhnliche Datei";
}

std::string TooLarge() {
  return "ist größer als " + std::to_string(kLargestInputFile / (1024 * 1024)) + " MiB";
}

}  // namespace

bool ReadBytes(const fs::path& path, std::string& bytes, std::string* problem) {
  auto refuse = [&](std::string why) {
    if (problem) *problem = std::move(why);
    return false;
  };
  // The kind is tested before the open, so that no device is opened, and again on the open
  // descriptor, which is what is read. O_NONBLOCK: opening a FIFO never waits for a writer.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return refuse(OpenProblem(errno));
  if (auto kind = KindProblem(st)) return refuse(std::move(*kind));
  const Descriptor in{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (in.fd < 0) return refuse(OpenProblem(errno));
  if (::fstat(in.fd, &st) != 0) return refuse("Lesefehler");
  if (auto kind = KindProblem(st)) return refuse(std::move(*kind));
  if (static_cast<std::uintmax_t>(st.st_size) > kLargestInputFile) return refuse(TooLarge());
  std::string read;
  read.reserve(static_cast<std::size_t>(st.st_size));
  std::array<char, 65536> buffer;
  for (;;) {
    const ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse("Lesefehler");
    if (n == 0) break;
    // The size told may be short: the file may grow while it is read, or tell none (/proc).
    if (read.size() + static_cast<std::size_t>(n) > kLargestInputFile) return refuse(TooLarge());
    read.append(buffer.data(), static_cast<std::size_t>(n));
  }
  bytes = std::move(read);
  return true;
}

bool WriteFilesAtomically(const std::vector<std::pair<fs::path, std::string>>& files,
                          std::string& error) {
  std::vector<platform::FileReplacement> replacements;
  for (const auto& [path, bytes] : files) replacements.push_back({path, bytes});
  // A table reached through a link is replaced at its target, as the program does.
  const int rc = platform::ReplaceFiles(replacements, platform::LinkPolicy::kFollow);
  if (rc == platform::kIoOk) return true;
  const std::string name = files.front().first.string();
  if (rc == platform::kIoSharingViolation)
    error =
        "Datei " + name + " wird gerade von einem anderen Programm ersetzt; nichts geschrieben.";
  else if (platform::ReplacementPending(files.front().first))
    error = "Datei " + name +
            " konnte nicht ganz ersetzt werden; die Ersetzung wird beim nächsten Öffnen vollendet.";
  else if (rc == platform::kIoAccessDenied)
    error =
        "Datei " + name + " ist schreibgeschützt oder keine gewöhnliche Datei; nichts geschrieben.";
  else
    error = "Datei " + name + " kann nicht geschrieben werden; nichts geschrieben.";
  return false;
}

bool LoadExtract(const fs::path& csv, Extract& extract, std::string& error) {
  std::string text, problem;
  if (!ReadBytes(csv, text, &problem)) {
    error = "BLS-Auszug " + csv.string() + " kann nicht gelesen werden: " + problem;
    return false;
  }
  const auto records = ParseCsv(text, ',');
  if (records.empty()) {
    error = "BLS-Auszug " + csv.string() + " ist leer";
    return false;
  }
  std::map<std::string, std::size_t> columns;
  for (std::size_t i = 0; i < records[0].fields.size(); ++i) columns[records[0].fields[i]] = i;
  auto column = [&](std::string_view name) -> std::optional<std::size_t> {
    auto it = columns.find(std::string(name));
    if (it == columns.end()) return std::nullopt;
    return it->second;
  };
  const auto code = column("bls_code"), name = column("name_de"), alcohol = column("alcohol");
  const auto cholesterol = column("cholesterol");  // optional: only some rules read it
  if (!code || !name || !alcohol) {
    error = "BLS-Auszug: Spalte bls_code, name_de oder alcohol fehlt";
    return false;
  }
  std::array<std::size_t, kSlotCount + 1> index{};
  for (int s = 2; s <= kSlotCount; ++s) {
    const auto c = column(kSlotSources[s].column);
    if (!c) {
      error = "BLS-Auszug: Spalte " + std::string(kSlotSources[s].column) + " fehlt";
      return false;
    }
    index[s] = *c;
  }
  extract.foods.clear();
  for (std::size_t r = 1; r < records.size(); ++r) {
    const auto& f = records[r].fields;
    if (f.size() != records[0].fields.size()) {
      error = "BLS-Auszug, " + RowText(records[r].line) + "falsche Spaltenzahl";
      return false;
    }
    BlsFood food;
    food.code = f[*code];
    food.name = f[*name];
    food.slots[1] = 100.0;
    for (int s = 2; s <= kSlotCount; ++s) {
      const std::string& v = f[index[s]];
      if (!v.empty()) food.slots[s] = std::strtod(v.c_str(), nullptr) * kSlotSources[s].factor;
    }
    if (!f[*alcohol].empty()) food.alcohol = std::strtod(f[*alcohol].c_str(), nullptr);
    if (cholesterol && !f[*cholesterol].empty())
      food.cholesterol = std::strtod(f[*cholesterol].c_str(), nullptr);
    extract.foods.push_back(std::move(food));
  }
  return true;
}

const BlsFood* FindBlsFood(const Extract& extract, std::string_view code) {
  for (const auto& f : extract.foods)
    if (f.code == code) return &f;
  return nullptr;
}

std::vector<const BlsFood*> SearchBls(const Extract& extract, std::string_view text) {
  const std::string needle(data::FoldName(platform::Utf8ToCp437(text)).view());
  std::vector<const BlsFood*> found;
  if (needle.empty()) return found;
  for (const auto& f : extract.foods) {
    const std::string hay(data::FoldName(platform::Utf8ToCp437(f.name)).view());
    if (hay.find(needle) != std::string::npos) found.push_back(&f);
  }
  return found;
}

data::ValueRecord BlsValueRecord(const BlsFood& food, const std::vector<int>& leftOut,
                                 std::vector<int>* implausible) {
  data::ValueRecord record;
  const auto doubts = DoubtfulValues(food);
  for (int s = 1; s <= kSlotCount; ++s) {
    const auto& v = food.slots[s];
    if (!v || std::find(leftOut.begin(), leftOut.end(), s) != leftOut.end()) continue;
    const bool doubted =
        std::any_of(doubts.begin(), doubts.end(), [&](const Doubt& d) { return d.slot == s; });
    const auto word = *v <= kPlausibleLimits[s] && !doubted ? data::EncodeValue(*v) : std::nullopt;
    if (!word) {
      if (implausible) implausible->push_back(s);
      continue;
    }
    data::SetSlotWord(record, s, *word);
  }
  return record;
}

std::optional<data::NameRecord> StoredName(std::string_view utf8Name) {
  const std::string trimmed = Trim(utf8Name);
  const auto cp = ExactCp437(trimmed);
  if (!cp || cp->empty()) return std::nullopt;
  return data::MakeNameRecord(platform::Left(data::FoldName(*cp), 39));
}

std::string EscapeControls(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    if (IsControlByte(c))
      AppendEscaped(out, c);
    else
      out += c;
  }
  return out;
}

Outcome BuildBaseFiles(const fs::path& selection, const fs::path& extractCsv,
                       const fs::path& outDir) {
  Extract extract;
  std::string error;
  if (!LoadExtract(extractCsv, extract, error)) return Refused(error);
  std::string text;
  if (!ReadBytes(selection, text)) return Refused("Auswahl " + selection.string() + " fehlt");

  Outcome o;
  std::vector<data::NameRecord> names;
  std::vector<data::ValueRecord> values;
  std::set<std::string> seenNames, seenCodes;
  bool header = true;
  for (const auto& rec : ParseCsv(text, ';')) {
    if (!rec.fields.empty() && rec.fields[0].starts_with("#")) continue;
    if (header) {
      header = false;
      continue;
    }
    const std::string row = RowText(rec.line);
    if (rec.fields.size() < 2 || rec.fields.size() > 3) {
      o.lines.push_back(row + "erwartet BLS-Code;Name;Ohne");
      continue;
    }
    const std::string code = Trim(rec.fields[0]);
    const BlsFood* food = FindBlsFood(extract, code);
    if (!food) {
      o.lines.push_back(row + "BLS-Code " + code + " gibt es im Auszug nicht");
      continue;
    }
    if (!seenCodes.insert(code).second) o.lines.push_back(row + "BLS-Code " + code + " doppelt");
    const std::string name = Trim(rec.fields[1]);
    const auto cp = ExactCp437(name);
    if (!cp || cp->empty() || cp->size() > 39 || HasLowerCase(*cp)) {
      o.lines.push_back(
          row + "Name \"" + name +
          "\" ist leer, länger als 39 Zeichen, klein geschrieben oder nicht in CP437");
      continue;
    }
    if (data::FoldName(*cp).size() + 9 > 74)
      o.lines.push_back(row + "Name \"" + name + "\" passt gefaltet nicht in eine Zeile");
    if (!seenNames.insert(*cp).second) o.lines.push_back(row + "Name \"" + name + "\" doppelt");
    std::vector<int> leftOut;
    if (rec.fields.size() == 3) {
      std::string list = rec.fields[2];
      std::replace(list.begin(), list.end(), ',', ' ');
      std::size_t pos = 0;
      while (pos < list.size()) {
        const std::size_t end = std::min(list.find(' ', pos), list.size());
        const std::string col = list.substr(pos, end - pos);
        pos = end + 1;
        if (col.empty()) continue;
        const auto slot = SlotOfColumn(col);
        if (!slot)
          o.lines.push_back(row + "unbekannte Spalte \"" + col + "\" unter Ohne");
        else
          leftOut.push_back(*slot);
      }
    }
    std::vector<int> implausible;
    values.push_back(BlsValueRecord(*food, leftOut, &implausible));
    const auto doubts = DoubtfulValues(*food);
    for (int s : implausible) {
      std::string why;
      for (const auto& d : doubts)
        if (d.slot == s) why = " (" + std::string(d.reason) + ")";
      o.lines.push_back(row + code + ": " + std::string(kSlotSources[s].column) +
                        " ist unglaubwürdig" + why + "; in die Spalte Ohne eintragen");
    }
    names.push_back(data::MakeNameRecord(platform::Text255(*cp)));
  }
  if (o.lines.empty() && names.size() != static_cast<std::size_t>(data::kBaseProducts))
    o.lines.push_back("Die Auswahl hat " + std::to_string(names.size()) + " statt " +
                      std::to_string(data::kBaseProducts) + " Lebensmittel");
  if (!WriteUnlessProblems(o, {{outDir / "PRONAMEN.DAT", NamesBytes(names)},
                               {outDir / "PROWERTE.DAT", ValuesBytes(values)}}))
    return o;
  o.lines.push_back(std::to_string(names.size()) + " Lebensmittel nach " + outDir.string() +
                    " geschrieben.");
  return o;
}

Outcome InfoTextBytes(std::string_view source, std::string& bytes) {
  Outcome o;
  bytes.clear();
  int sections = 0, linesInSection = 0, lineNo = 0;
  std::size_t pos = 0;
  while (pos < source.size()) {
    std::size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (sections == 28) {
      if (!Trim(line).empty()) o.lines.push_back(RowText(lineNo) + "Text nach dem 28. Abschnitt");
      continue;
    }
    const auto cp = ExactCp437(line);
    if (!cp) {
      o.lines.push_back(RowText(lineNo) + "Zeichen ohne CP437-Form");
      continue;
    }
    if (*cp == "$") {
      ++sections;
      linesInSection = 0;
    } else {
      if (cp->find('$') != std::string::npos)
        o.lines.push_back(RowText(lineNo) + "\"$\" nur als Trennzeile erlaubt");
      if (cp->size() > 74) o.lines.push_back(RowText(lineNo) + "länger als 74 Zeichen");
      if (++linesInSection == 17)
        o.lines.push_back(RowText(lineNo) + "Abschnitt länger als 16 Zeilen");
    }
    bytes += *cp;
    bytes += "\r\n";
  }
  if (sections != 28)
    o.lines.push_back("Es sind " + std::to_string(sections) + " statt 28 Abschnitte");
  if (bytes.size() > data::kInfoTextSize)
    o.lines.push_back("Die 28 Abschnitte sind " + std::to_string(bytes.size()) +
                      " Bytes lang, erlaubt sind " + std::to_string(data::kInfoTextSize));
  if (!o.lines.empty()) {
    o.ok = false;
    bytes.clear();
    return o;
  }
  // Padding: empty lines, so that the file stays a plain text file of the required size.
  while (bytes.size() + 2 <= data::kInfoTextSize) bytes += "\r\n";
  if (bytes.size() < data::kInfoTextSize) bytes.insert(bytes.size() - 2, " ");
  return o;
}

Outcome BuildInfoTexts(const fs::path& source, const fs::path& outFile) {
  std::string text, bytes, error;
  if (!ReadBytes(source, text)) return Refused("Quelle " + source.string() + " fehlt");
  Outcome o = InfoTextBytes(text, bytes);
  if (!o.ok) return NothingWritten(std::move(o));
  if (!WriteFilesAtomically({{outFile, bytes}}, error)) return Refused(error);
  o.lines.push_back(outFile.string() + " geschrieben (" + std::to_string(bytes.size()) +
                    " Bytes).");
  return o;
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

bool ReadTablePair(const fs::path& namesFile, const fs::path& valuesFile,
                   std::vector<data::NameRecord>& names, std::vector<data::ValueRecord>& values,
                   Outcome& outcome) {
  // A replacement of the pair that was interrupted is finished or undone first, and said.
  for (const fs::path& file : {namesFile, valuesFile}) {
    switch (platform::RecoverReplacement(file)) {
      case platform::Recovery::kNone:
        break;
      case platform::Recovery::kCompleted:
        outcome.notes.push_back("Eine unterbrochene Ersetzung von " + file.string() +
                                " wurde vollendet.");
        break;
      case platform::Recovery::kRolledBack:
        outcome.notes.push_back("Eine unterbrochene Ersetzung von " + file.string() +
                                " wurde zurückgenommen.");
        break;
      case platform::Recovery::kBusy:
        outcome.ok = false;
        outcome.lines.push_back("Datei " + file.string() +
                                " wird gerade von einem anderen Programm ersetzt");
        return false;
    }
  }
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
    // Tested on the CP437 form: a DEL typed and the CP437 house sign both become byte 127.
    const std::string cp = platform::Utf8ToCp437(Trim(rec.fields[1]));
    if (HasControlByte(cp)) {
      o.lines.push_back(row + "Name \"" + ShownName(cp) + "\" enthält Steuerzeichen");
      continue;
    }
    const auto name = StoredName(rec.fields[1]);
    if (!name) {
      o.lines.push_back(row + "Name fehlt oder hat Zeichen ohne CP437-Form");
      continue;
    }
    // The program finds a product by its stored name: two rows that fold to one are one.
    const std::string stored(data::NameText(*name).view());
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
      if (*v > kLargestEntryValue) {
        o.lines.push_back(what + "größer als 30000");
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
  if (o.lines.empty() && names.size() > kAdditionalCapacity)
    o.lines.push_back(std::to_string(names.size()) + " Einträge; eine Zusatztabelle hat nur " +
                      std::to_string(kAdditionalCapacity) + " Plätze");
  if (!WriteUnlessProblems(o, {{namesFile, NamesBytes(names)}, {valuesFile, ValuesBytes(values)}}))
    return o;
  o.lines.push_back(std::to_string(names.size()) + " Einträge nach " + namesFile.string() +
                    " und " + valuesFile.string() + " geschrieben.");
  return o;
}

Outcome CreateTable(const fs::path& namesFile, const fs::path& valuesFile) {
  std::error_code ec;
  for (const auto& p : {namesFile, valuesFile})
    if (fs::exists(p, ec))
      return Refused("Datei " + p.string() + " gibt es schon; nichts geschrieben.");
  std::string error;
  if (!WriteFilesAtomically({{namesFile, ""}, {valuesFile, ""}}, error)) return Refused(error);
  Outcome o;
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
    std::vector<int> implausible;
    values.push_back(BlsValueRecord(*food, {}, &implausible));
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

}  // namespace tools

// The table tool's BLS extract and the build of the shipped files: the extract read into
// the catalogue's units, the value records of its foods, and PRONAMEN.DAT, PROWERTE.DAT and
// VITAINFO.DAT built from the committed selection and text source.
#include "nutrotab/shipped_files.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "data/food_files.h"
#include "data/food_names.h"
#include "nutrotab/csv.h"
#include "nutrotab/plausibility.h"
#include "nutrotab/table_pairs.h"
#include "platform/text.h"

namespace nutrotab {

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

// The slots of a list of BLS column names (separated by blanks or commas) under `under`;
// an unknown name is said in `problems`.
std::vector<int> ColumnSlots(std::string list, std::string_view under, const std::string& row,
                             std::vector<std::string>& problems) {
  std::replace(list.begin(), list.end(), ',', ' ');
  std::vector<int> slots;
  std::size_t pos = 0;
  while (pos < list.size()) {
    const std::size_t end = std::min(list.find(' ', pos), list.size());
    const std::string col = list.substr(pos, end - pos);
    pos = end + 1;
    if (col.empty()) continue;
    if (const auto slot = SlotOfColumn(col))
      slots.push_back(*slot);
    else
      problems.push_back(row + "unbekannte Spalte \"" + col + "\" unter " + std::string(under));
  }
  return slots;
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
  // Optional: only the rules read cholesterol and water, only a declaration the other two;
  // an extract without them is judged by less.
  const auto cholesterol = column("cholesterol"), water = column("water");
  const auto saturatedFat = column("saturated_fat"), sugar = column("sugar");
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
  extract.hasDeclarationColumns = saturatedFat && sugar;
  const auto optionalValue = [](const std::vector<std::string>& fields,
                                std::optional<std::size_t> at) -> std::optional<double> {
    if (!at || fields[*at].empty()) return std::nullopt;
    return std::strtod(fields[*at].c_str(), nullptr);
  };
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
    food.alcohol = optionalValue(f, alcohol);
    food.cholesterol = optionalValue(f, cholesterol);
    food.saturatedFat = optionalValue(f, saturatedFat);
    food.sugar = optionalValue(f, sugar);
    food.water = optionalValue(f, water);
    extract.foods.push_back(std::move(food));
  }
  extract.medians = MediansOf(extract.foods);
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

data::ValueRecord BlsValueRecord(const BlsFood& food, const GroupMedians& medians,
                                 const ValueChoice& choice, std::vector<int>* implausible) {
  data::ValueRecord record;
  const auto doubts = DoubtfulValues(food, medians);
  const auto listed = [](const std::vector<int>& slots, int s) {
    return std::find(slots.begin(), slots.end(), s) != slots.end();
  };
  for (int s = 1; s <= kSlotCount; ++s) {
    const auto& v = food.slots[s];
    if (!v || listed(choice.leftOut, s)) continue;
    const bool doubted =
        !listed(choice.kept, s) &&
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

std::vector<CsvRecord> SelectionRecords(std::string_view text) {
  std::vector<CsvRecord> rows;
  bool header = true;
  for (auto& rec : ParseCsv(text, ';')) {
    if (!rec.fields.empty() && rec.fields[0].starts_with("#")) continue;
    if (header) {
      header = false;
      continue;
    }
    rows.push_back(std::move(rec));
  }
  return rows;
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
  for (const auto& rec : SelectionRecords(text)) {
    const std::string row = RowText(rec.line);
    if (rec.fields.size() < 2 || rec.fields.size() > 4) {
      o.lines.push_back(row + "erwartet BLS-Code;Name;Ohne;Behalten");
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
    if (!FitsReportLine(*cp))
      o.lines.push_back(row + "Name \"" + name + "\" passt gefaltet nicht in eine Zeile");
    if (!seenNames.insert(*cp).second) o.lines.push_back(row + "Name \"" + name + "\" doppelt");
    ValueChoice choice;
    if (rec.fields.size() >= 3) choice.leftOut = ColumnSlots(rec.fields[2], "Ohne", row, o.lines);
    if (rec.fields.size() == 4 && !Trim(rec.fields[3]).empty()) {
      // "COLUMNS: reason": a doubted value is kept only with the reason why it holds.
      const std::string& kept = rec.fields[3];
      const auto colon = kept.find(':');
      if (colon == std::string::npos || Trim(std::string_view(kept).substr(colon + 1)).empty())
        o.lines.push_back(row + "Behalten braucht „Spalten: Grund“");
      else
        choice.kept = ColumnSlots(kept.substr(0, colon), "Behalten", row, o.lines);
    }
    const auto doubts = DoubtfulValues(*food, extract.medians);
    for (int s : choice.kept) {
      const std::string col(kSlotSources[s].column);
      if (std::find(choice.leftOut.begin(), choice.leftOut.end(), s) != choice.leftOut.end())
        o.lines.push_back(row + code + ": " + col + " steht unter Ohne und unter Behalten");
      else if (std::none_of(doubts.begin(), doubts.end(),
                            [&](const Doubt& d) { return d.slot == s; }))
        o.lines.push_back(row + code + ": " + col +
                          " bezweifelt keine Regel; aus der Spalte Behalten streichen");
    }
    std::vector<int> implausible;
    values.push_back(BlsValueRecord(*food, extract.medians, choice, &implausible));
    for (int s : implausible) {
      std::string why;
      for (const auto& d : doubts)
        if (d.slot == s) why = " (" + std::string(d.reason) + ")";
      o.lines.push_back(row + code + ": " + std::string(kSlotSources[s].column) +
                        " ist unglaubwürdig" + why +
                        "; in die Spalte Ohne eintragen oder mit Grund in die Spalte Behalten");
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

}  // namespace nutrotab

// The extract and the selection, found in the shipped source folder.
#include "nutrotab/bls_sources.h"

#include "data/food_files.h"
#include "nutrotab/csv.h"
#include "nutrotab/report.h"
#include "nutrotab/table_pairs.h"
#include "platform/shipped_data.h"
#include "platform/text.h"

namespace nutrotab {

namespace {

// The lower-case form of the capitals the stored names use (CP437 Ä, Ö, Ü and É).
std::string LowerCaseCp437(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0x8E:
      return "\x84";  // Ä
    case 0x99:
      return "\x94";  // Ö
    case 0x9A:
      return "\x81";  // Ü
    case 0x90:
      return "\x82";  // É
    default:
      return std::string(1, c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
}

}  // namespace

fs::path ShippedSourcesDirectory() {
  const fs::path shipped = platform::ShippedDataDirectory();
  return shipped.empty() ? fs::path{} : shipped / "quellen";
}

Outcome LoadBlsSources(const std::optional<fs::path>& extractFile, BlsSources& sources) {
  sources = BlsSources{};
  const fs::path folder = ShippedSourcesDirectory();
  const fs::path extract = extractFile ? *extractFile : folder / "bls4_foods_seda.csv";
  std::string error;
  if (!LoadExtract(extract, sources.extract, error)) return Refused(error);
  sources.selectionFile = folder / "auswahl.csv";
  std::string text, problem;
  if (!ReadBytes(sources.selectionFile, text, &problem)) {
    sources.selectionProblem =
        "Auswahl " + sources.selectionFile.string() + " kann nicht gelesen werden: " + problem;
    return {};
  }
  for (const CsvRecord& row : SelectionRecords(text)) {
    if (row.fields.size() < 2) continue;  // not a row the build accepts: its food has no code
    sources.baseCodes.push_back(Trim(row.fields[0]));
    sources.baseNames.push_back(ExactCp437(Trim(row.fields[1])).value_or(""));
  }
  return {};
}

std::optional<std::string> BlsCodeOf(const BlsSources& sources, data::ProductNumber product,
                                     std::string& problem) {
  const std::string name = ShownUtf8(data::NameText(data::Foods.NameTable[product]).view());
  if (product > data::Foods.BaseProductCount) {
    problem = "„" + name + "“ ist ein Lebensmittel der Zusatztabelle und hat keinen BLS-Code";
    return std::nullopt;
  }
  if (!sources.selectionProblem.empty()) {
    problem = sources.selectionProblem;
    return std::nullopt;
  }
  const auto i = static_cast<std::size_t>(product - 1);
  if (i >= sources.baseCodes.size() ||
      sources.baseNames[i] != data::NameText(data::Foods.NameTable[product]).view()) {
    problem = "Lebensmittel " + std::to_string(product) + " („" + name +
              "“) ist nicht das der Auswahl " + sources.selectionFile.string() +
              "; sein BLS-Code ist unbekannt";
    return std::nullopt;
  }
  return sources.baseCodes[i];
}

std::string ProseFoodName(data::ProductNumber product) {
  std::string stored(data::NameText(data::Foods.NameTable[product]).view());
  stored = Trim(stored.substr(0, stored.find(':')));
  std::string prose;
  bool capital = true;
  for (char c : stored) {
    prose += capital ? std::string(1, c) : LowerCaseCp437(c);
    capital = c == '-';
  }
  return ShownUtf8(prose);
}

}  // namespace nutrotab

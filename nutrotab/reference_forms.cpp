// A reference profile's table for the terminal and for a spreadsheet.
#include "nutrotab/reference_forms.h"

#include <vector>

#include "nutrotab/csv.h"

namespace nutrotab {

namespace {

// One row of the table: a nutrient's amount, or its upper level, or the salt.
struct Row {
  std::string nutrient;
  std::string amount;  // German, "2000–5000" for a range, "–" for none
  std::string unit;
  std::string bezug;
  std::string kind;
  std::string upper;  // the text table's column of the upper level: "≤100 µg"
  std::string note;
};

std::string UnitOf(data::ReportLine line) {
  if (line == 1) return "kcal";
  if (line == 2) return "kJ";
  std::string unit = Trim(data::MenuTotalUnit(line));
  return unit == "ug" ? "µg" : unit;
}

std::string Bezug(const data::ReferenceAmount& a) {
  if (!a.amount) return "";
  return a.bezug == data::Bezug::kHoechstmenge ? "Höchstmenge" : "Zufuhr";
}

// The rows of the profile; with `upperRows` an upper level is a row of its own, as a
// profile file writes it, else a column of the amount's row.
std::vector<Row> Rows(const data::ReferenceProfile& p, bool upperRows) {
  std::vector<Row> rows;
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l) {
    const data::ReferenceAmount& a = p.amounts[static_cast<std::size_t>(l)];
    Row r{data::NutrientName(l), "–", UnitOf(l), Bezug(a), data::KindText(a), "", a.note};
    if (a.amount) {
      r.amount = GermanNumber(*a.amount);
      if (a.rangeTop) r.amount += "–" + GermanNumber(*a.rangeTop);
    }
    if (a.upperLevel && !upperRows) {
      r.upper = "≤" + GermanNumber(*a.upperLevel) + " " + r.unit;
      r.note += (r.note.empty() ? "" : "; ") + std::string("Höchstmenge: ") + a.upperNote;
    }
    rows.push_back(r);
    if (a.upperLevel && upperRows)
      rows.push_back({r.nutrient, GermanNumber(*a.upperLevel), r.unit, "Höchstmenge", "Obergrenze",
                      "", a.upperNote});
    if (l == 7)
      if (const auto salt = data::SaltMaximum(p))
        rows.push_back(
            {"Salz", GermanNumber(*salt), "g", "Höchstmenge", "abgeleitet", "", "Natrium × 2,5"});
  }
  return rows;
}

// Code points of UTF-8 text: the columns a terminal gives it.
std::size_t Width(const std::string& utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::string Padded(const std::string& s, std::size_t width) {
  const std::size_t w = Width(s);
  return s + std::string(w < width ? width - w : 0, ' ');
}

std::string RightPadded(const std::string& s, std::size_t width) {
  const std::size_t w = Width(s);
  return std::string(w < width ? width - w : 0, ' ') + s;
}

}  // namespace

std::string ReferenceText(const data::ReferenceProfile& p) {
  std::string out = "Referenzprofil: " + p.title + "\nQuelle: " + p.source + "\n\n";
  out += "Nährstoff               Menge  Bezug        Art                 Höchstmenge  Anmerkung\n";
  for (const Row& r : Rows(p, false)) {
    const std::string amount =
        r.amount == "–" ? r.amount
                        : (r.bezug == "Höchstmenge" ? "≤" : "") + r.amount + " " + r.unit;
    std::string line = Padded(r.nutrient, 16) + RightPadded(amount, 13) + "  " +
                       Padded(r.bezug, 13) + Padded(r.kind, 20) + Padded(r.upper, 13) + r.note;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  if (!p.notes.empty()) out += "\n";
  for (const auto& note : p.notes) out += "Hinweis: " + note + "\n";
  if (!p.upperLevels.empty()) out += p.upperLevels + "\n";
  return out;
}

std::string ReferenceCsv(const data::ReferenceProfile& p) {
  std::string out = "# Referenzprofil: " + p.title + "\n# Quelle: " + p.source + "\n";
  out += "Nährstoff;Menge;Einheit;Bezug;Art;Anmerkung\n";
  for (const Row& r : Rows(p, true))
    out += CsvField(r.nutrient) + ";" + r.amount + ";" + r.unit + ";" + r.bezug + ";" +
           CsvField(r.kind) + ";" + CsvField(r.note) + "\n";
  for (const auto& note : p.notes) out += "# Hinweis: " + note + "\n";
  if (!p.upperLevels.empty()) out += "# " + p.upperLevels + "\n";
  return out;
}

std::string ReferenceList() {
  std::string out;
  for (const data::ProfileName& n : data::ProfileNames())
    out += Padded(std::string(n.name), 11) + std::string(n.what) + "\n";
  out += Padded("DATEI.csv", 11) +
         "eigene Werte: Zeilen „Nährstoff;Menge;Einheit;Bezug“ (Bezug Zufuhr oder "
         "Höchstmenge)\n";
  return out;
}

}  // namespace nutrotab

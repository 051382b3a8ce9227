// A menu's figures traced back to its ingredients and their BLS rows.
#include "nutrotab/provenance.h"

#include <algorithm>

#include "data/food_files.h"
#include "editor/report_text.h"
#include "editor/totals.h"
#include "nutrotab/csv.h"
#include "nutrotab/report.h"
#include "nutrotab/report_forms.h"
#include "nutrotab/table_pairs.h"
#include "platform/text.h"

namespace nutrotab {

namespace {

using data::kSlotCount;

std::string Amount(double v) {
  return GermanDecimals(v, 2);
}

std::string CodeCell(const ProvenanceRow& row) {
  return row.blsCode.empty() ? std::string(kNoBlsCode) : row.blsCode;
}

// Whether the row's amount is the largest any row adds to the line (and above 0).
bool Largest(const Provenance& p, std::size_t row, data::ReportLine line) {
  double most = 0.0;
  for (const auto& r : p.rows) most = std::max(most, r.amounts[static_cast<std::size_t>(line)]);
  return most > 0.0 && p.rows[row].amounts[static_cast<std::size_t>(line)] == most;
}

// Under the table: how the figures were made, and the source.
std::vector<std::string> ProvenanceNotes() {
  return {
      "Jede Zeile ist der Beitrag der Zutat, wie Nutrobix ihn für das Menü rechnet: Gramm × "
      "Wert je 100 g aus den Tabellen des Programms (aus dem BLS in die Einheiten des "
      "Programms umgerechnet und auf drei geltende Ziffern gerundet; Werte, die der BLS nicht "
      "angibt, zählen als 0). Summe: die Summen des Menüs. Die Beiträge sind auf zwei Stellen "
      "gerundet, ihre Summe kann daher um Rundungsreste von der Zeile Summe abweichen.",
      "Quelle: " + std::string(kBlsCitation) +
          " Geändert für Nutrobix: siehe QUELLEN.md (Auswahl, Einheiten, Rundung).",
  };
}

}  // namespace

std::string NutrientHead(data::ReportLine line) {
  return SplitLabel(data::NutrientCatalogue[static_cast<std::size_t>(line)].reportLabel.view())
             .first +
         " (" + NutrientUnit(ReportKind::kMenu, line) + ")";
}

Outcome TraceMenu(const std::vector<editor::Ingredient>& ingredients, const ComputedMenu& menu,
                  const BlsSources& sources, Provenance& provenance) {
  provenance = Provenance{};
  Outcome o;
  for (std::size_t i = 0; i < ingredients.size(); ++i) {
    const editor::Ingredient& ing = ingredients[i];
    ProvenanceRow row;
    row.food = ShownUtf8(editor::ShownFoodName(ing.Product).view());
    row.grams = ing.Grams;
    if (ing.Product <= data::Foods.BaseProductCount) {
      std::string problem;
      const auto code = BlsCodeOf(sources, ing.Product, problem);
      const BlsFood* food = code ? FindBlsFood(sources.extract, *code) : nullptr;
      if (!code) {
        o.lines.push_back("Zutat " + std::to_string(i + 1) + ": " + problem);
        continue;
      }
      if (!food) {
        o.lines.push_back("Zutat " + std::to_string(i + 1) + ": den BLS-Code " + *code + " („" +
                          row.food + "“) gibt es im BLS-Auszug nicht");
        continue;
      }
      row.blsCode = *code;
      row.blsName = EscapeControls(food->name);
    }
    // The totals pass on this ingredient alone: the very terms the menu's totals add up.
    editor::EditorContents alone = MenuOf(std::span(&ing, 1), platform::Text255{});
    for (data::ReportLine l = 1; l <= kSlotCount; ++l) {
      const auto total = editor::MenuTotal(alone, l);
      if (!total) return Refused("Die Werte eines Produktes konnten nicht gelesen werden.");
      row.amounts[static_cast<std::size_t>(l)] = editor::MenuLineFigures(l, *total).amount;
    }
    provenance.totalGrams += ing.Grams;
    provenance.rows.push_back(std::move(row));
  }
  if (!o.lines.empty()) {
    o.ok = false;
    return o;
  }
  provenance.name = ShownUtf8(menu.report.name);
  for (data::ReportLine l = 1; l <= kSlotCount; ++l)
    provenance.totals[static_cast<std::size_t>(l)] =
        menu.report.nutrients[static_cast<std::size_t>(l)].amount;
  return o;
}

std::string ProvenanceCsv(const Provenance& p) {
  std::string out = "Zutat;Gramm;BLS-Code;BLS-Bezeichnung";
  for (data::ReportLine l = 1; l <= kSlotCount; ++l) out += ";" + CsvField(NutrientHead(l));
  out += "\n";
  for (const auto& r : p.rows) {
    out += CsvField(r.food) + ";" + std::to_string(r.grams) + ";" + CsvField(CodeCell(r)) + ";" +
           CsvField(r.blsName);
    for (data::ReportLine l = 1; l <= kSlotCount; ++l)
      out += ";" + Amount(r.amounts[static_cast<std::size_t>(l)]);
    out += "\n";
  }
  out += "Summe;" + std::to_string(p.totalGrams) + ";;";
  for (data::ReportLine l = 1; l <= kSlotCount; ++l)
    out += ";" + Amount(p.totals[static_cast<std::size_t>(l)]);
  return out + "\n";
}

std::string ProvenanceText(const Provenance& p) {
  std::string out = "Herkunft der Werte: " + p.name + "\n\n";
  // The ingredients and their BLS rows.
  std::vector<std::vector<std::string>> list = {
      {"Nr.", "Gramm", "BLS-Code", "BLS-Bezeichnung", "Zutat"}};
  for (std::size_t i = 0; i < p.rows.size(); ++i)
    list.push_back({std::to_string(i + 1), std::to_string(p.rows[i].grams), CodeCell(p.rows[i]),
                    p.rows[i].blsName, p.rows[i].food});
  std::array<std::size_t, 5> widths{};
  for (const auto& line : list)
    for (std::size_t c = 0; c < line.size(); ++c)
      widths[c] = std::max(widths[c], TextWidth(line[c]));
  for (const auto& line : list) {
    std::string text = PadLeft(line[0], widths[0]) + "  " + PadLeft(line[1], widths[1]) + "  " +
                       PadRight(line[2], widths[2]) + "  " + PadRight(line[3], widths[3]) + "  " +
                       line[4];
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + "\n";
  }
  // The contributions, five ingredients to a block so that a block fits 80 columns; the
  // last block ends with the sums.
  constexpr std::size_t kPerBlock = 5;
  std::size_t headWidth = 0;
  for (data::ReportLine l = 1; l <= kSlotCount; ++l)
    headWidth = std::max(headWidth, TextWidth(NutrientHead(l)));
  for (std::size_t first = 0; first < p.rows.size(); first += kPerBlock) {
    const std::size_t last = std::min(first + kPerBlock, p.rows.size());
    const bool sums = last == p.rows.size();
    std::vector<std::string> heads;
    for (std::size_t i = first; i < last; ++i) heads.push_back("Nr. " + std::to_string(i + 1));
    if (sums) heads.push_back("Summe");
    std::vector<std::size_t> w;
    for (const auto& h : heads) w.push_back(TextWidth(h));
    for (data::ReportLine l = 1; l <= kSlotCount; ++l) {
      for (std::size_t i = first; i < last; ++i)
        w[i - first] = std::max(w[i - first],
                                TextWidth(Amount(p.rows[i].amounts[static_cast<std::size_t>(l)])));
      if (sums)
        w.back() = std::max(w.back(), TextWidth(Amount(p.totals[static_cast<std::size_t>(l)])));
    }
    out += "\n" + PadRight("Inhaltsstoff", headWidth);
    for (std::size_t c = 0; c < heads.size(); ++c) out += "  " + PadLeft(heads[c], w[c]);
    out += "\n";
    for (data::ReportLine l = 1; l <= kSlotCount; ++l) {
      out += PadRight(NutrientHead(l), headWidth);
      for (std::size_t i = first; i < last; ++i)
        out += "  " + PadLeft(Amount(p.rows[i].amounts[static_cast<std::size_t>(l)]), w[i - first]);
      if (sums) out += "  " + PadLeft(Amount(p.totals[static_cast<std::size_t>(l)]), w.back());
      out += "\n";
    }
  }
  out += "\n";
  for (const auto& n : ProvenanceNotes()) out += Wrapped(n, 80, "", "");
  return out;
}

std::string ProvenanceHtml(const Provenance& p) {
  const std::string name = HtmlEscaped(p.name);
  std::string out = HtmlPageStart("Herkunft der Werte: " + p.name,
                                  R"(@page { size: A4 landscape; margin: 10mm 10mm; }
* { box-sizing: border-box; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 7.5pt;
       color: #000; margin: 0; }
h1 { font-size: 13pt; margin: 0 0 3mm 0; }
h2 { font-size: 9.5pt; margin: 4mm 0 1.5mm 0; }
table { border-collapse: collapse; }
th, td { border-bottom: 0.1mm solid #bbbbbb; padding: 0.5mm 1.2mm; white-space: nowrap; }
th { text-align: left; border-bottom: 0.3mm solid #000; vertical-align: bottom; }
th.zahl, td.zahl { text-align: right; }
table.matrix th.zahl { white-space: normal; width: 15mm; }
tr { break-inside: avoid; }
tr.summe td { font-weight: bold; border-top: 0.3mm solid #000; border-bottom: none; }
td.groesster { background: #ffe07a; font-weight: bold; }
p.fuss { margin-top: 3mm; font-size: 7pt; color: #333333; max-width: 260mm; }
)");
  out += R"(<h1>Herkunft der Werte: )" + name +
         R"(</h1>
<h2>Zutaten und ihre Zeilen im Bundeslebensmittelschlüssel</h2>
<table class="zutaten">
<thead><tr><th class="zahl">Nr.</th><th>Zutat</th><th class="zahl">Gramm</th><th>BLS-Code</th><th>BLS-Bezeichnung</th></tr></thead>
<tbody>
)";
  for (std::size_t i = 0; i < p.rows.size(); ++i) {
    const auto& r = p.rows[i];
    out += "<tr><td class=\"zahl\">" + std::to_string(i + 1) + "</td><td>" + HtmlEscaped(r.food) +
           "</td><td class=\"zahl\">" + std::to_string(r.grams) + "</td><td>" +
           HtmlEscaped(CodeCell(r)) + "</td><td>" + HtmlEscaped(r.blsName) + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
  // The matrix in two halves, so that each fits the width of a page.
  constexpr data::ReportLine kHalves[][2] = {{1, 15}, {16, kSlotCount}};
  for (const auto& half : kHalves) {
    out += "<h2>Beiträge zu " + HtmlEscaped(NutrientHead(half[0])) + " bis " +
           HtmlEscaped(NutrientHead(half[1])) +
           "</h2>\n<table class=\"matrix\">\n<thead><tr><th class=\"zahl\">Nr.</th><th>Zutat</th>";
    for (data::ReportLine l = half[0]; l <= half[1]; ++l)
      out += "<th class=\"zahl\">" + HtmlEscaped(NutrientHead(l)) + "</th>";
    out += "</tr></thead>\n<tbody>\n";
    for (std::size_t i = 0; i < p.rows.size(); ++i) {
      out += "<tr><td class=\"zahl\">" + std::to_string(i + 1) + "</td><td>" +
             HtmlEscaped(p.rows[i].food) + "</td>";
      for (data::ReportLine l = half[0]; l <= half[1]; ++l)
        out += std::string(Largest(p, i, l) ? "<td class=\"zahl groesster\">"
                                            : "<td class=\"zahl\">") +
               Amount(p.rows[i].amounts[static_cast<std::size_t>(l)]) + "</td>";
      out += "</tr>\n";
    }
    out += "<tr class=\"summe\"><td></td><td>Summe (" + std::to_string(p.totalGrams) + " g)</td>";
    for (data::ReportLine l = half[0]; l <= half[1]; ++l)
      out += "<td class=\"zahl\">" + Amount(p.totals[static_cast<std::size_t>(l)]) + "</td>";
    out += "</tr>\n</tbody>\n</table>\n";
  }
  out += "<p class=\"fuss\">Hinterlegt: der größte Beitrag zu jedem Inhaltsstoff.</p>\n";
  for (const auto& n : ProvenanceNotes()) out += "<p class=\"fuss\">" + HtmlEscaped(n) + "</p>\n";
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace nutrotab

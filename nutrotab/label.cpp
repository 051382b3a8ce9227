// A recipe's nutrition label from the rows of the BLS extract, and its three forms.
#include "nutrotab/label.h"

#include <algorithm>

#include "nutrotab/csv.h"
#include "nutrotab/report_forms.h"
#include "nutrotab/table_pairs.h"

namespace nutrotab {

namespace {

// The slots of the catalogue a declaration reads.
constexpr std::size_t kProtein = 3, kFat = 4, kCarbohydrate = 5, kFibre = 6, kSodium = 7;

// The BLS food's amounts per 100 g for a declaration; an empty value counts as 0 and its
// name is added to `empty`. Salt is sodium (mg) x 2.5.
DeclarationAmounts DeclarationValues(const BlsFood& food, std::vector<std::string>& empty) {
  const auto take = [&](const std::optional<double>& v, const char* what) {
    if (!v) empty.emplace_back(what);
    return v.value_or(0.0);
  };
  DeclarationAmounts a;
  a.fat = take(food.slots[kFat], "Fett");
  a.saturatedFat = take(food.saturatedFat, "gesättigte Fettsäuren");
  a.carbohydrate = take(food.slots[kCarbohydrate], "Kohlenhydrate");
  a.sugar = take(food.sugar, "Zucker");
  a.protein = take(food.slots[kProtein], "Eiweiß");
  a.fibre = take(food.slots[kFibre], "Ballaststoffe");
  a.alcohol = take(food.alcohol, "Alkohol");
  a.salt = take(food.slots[kSodium], "Natrium") * kSaltPerSodium / 1000.0;
  return a;
}

// The width the text form's sentences are broken at: a terminal's 80 columns.
constexpr std::size_t kTextWidth = 80;

std::string Grams(double g) {
  return GermanNumber(g) + " g";
}

std::string Joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : std::string(between)) + p;
  return out;
}

// The label's rows as printed: the energy in kJ and kcal in one row, the "davon" rows set
// in. Each row: its label, the cell per 100 g, per portion and the share.
struct PrintedRow {
  std::string label;
  std::string per100g, perPortion, share;
  bool part = false;  // a "davon" row
};

std::vector<PrintedRow> PrintedRows(const Label& label) {
  std::vector<PrintedRow> rows;
  const auto& r = label.rows;
  rows.push_back({"Energie", r[0].per100g + " / " + r[1].per100g,
                  label.portionGrams ? r[0].perPortion + " / " + r[1].perPortion : "", r[0].share,
                  false});
  for (std::size_t i = 2; i < r.size(); ++i)
    rows.push_back({std::string(r[i].label), r[i].per100g, r[i].perPortion, r[i].share,
                    r[i].label.starts_with("davon")});
  return rows;
}

std::string PortionHeader(const Label& label) {
  return "je Portion (" + Grams(*label.portionGrams) + ")";
}

std::string ShareHeader(const Label& label) {
  return label.portionGrams ? "%* je Portion" : "%* je 100 g";
}

std::string IngredientSentence(const Label& label) {
  std::vector<std::string> names;
  for (const auto& i : label.ingredients) names.push_back(i.name);
  return "Zutaten: " + Joined(names, ", ") + ".";
}

}  // namespace

Outcome MakeLabel(const std::vector<ListedFood>& foods, const BlsSources& sources,
                  const LabelRequest& request, Label& label) {
  label = Label{};
  if (!sources.extract.hasDeclarationColumns)
    return Refused("Dem BLS-Auszug fehlen die Spalten saturated_fat und sugar.");
  Outcome o;
  struct Part {
    std::string code, name;
    double grams = 0.0;
    const BlsFood* food = nullptr;
  };
  std::vector<Part> parts;  // each food once, in the order of the list
  for (const ListedFood& f : foods) {
    const std::string at = RowText(f.line);
    std::string code = f.blsCode, name;
    if (code.empty()) {
      std::string problem;
      const auto found = BlsCodeOf(sources, f.ingredient.Product, problem);
      if (!found) {
        o.lines.push_back(at + problem);
        continue;
      }
      code = *found;
      name = ProseFoodName(f.ingredient.Product);
    }
    const BlsFood* food = FindBlsFood(sources.extract, code);
    if (!food) {
      o.lines.push_back(at + "den BLS-Code " + code + " („" + name +
                        "“) gibt es im BLS-Auszug nicht");
      continue;
    }
    auto same =
        std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.code == code; });
    if (same == parts.end()) {
      parts.push_back({code, name.empty() ? EscapeControls(food->name) : name, 0.0, food});
      same = parts.end() - 1;
    }
    same->grams += f.ingredient.Grams;
  }
  if (!o.lines.empty()) {
    o.ok = false;
    return o;
  }
  std::vector<WeighedAmounts> recipe;
  for (const Part& p : parts) {
    std::vector<std::string> empty;
    recipe.push_back({p.grams, DeclarationValues(*p.food, empty)});
    if (!empty.empty()) label.emptyValues.push_back(p.name + " (" + Joined(empty, ", ") + ")");
    if (p.grams > 0) label.ingredients.push_back({p.name, p.grams});
  }
  label.recipeGrams = TotalGrams(recipe);
  if (label.recipeGrams <= 0.0) return Refused("Die Zutaten wiegen zusammen 0 g.");
  // A product that weighs less than what its ingredients hold besides water would declare
  // more than 100 g per 100 g: a mistyped weight.
  const double dry = DryMatter(RecipeSums(recipe));
  if (request.finalGrams && *request.finalGrams < dry)
    return Refused("Das Endgewicht von " + Grams(*request.finalGrams) +
                   " ist kleiner als Fett, Kohlenhydrate, Eiweiß, Ballaststoffe, Alkohol und "
                   "Salz der Zutaten zusammen (" +
                   GermanDecimals(dry, 1) + " g).");
  // As the regulation asks: in descending order of weight (the list's order among equals).
  std::stable_sort(
      label.ingredients.begin(), label.ingredients.end(),
      [](const LabelIngredient& a, const LabelIngredient& b) { return a.grams > b.grams; });
  label.name = request.name;
  label.finalGrams = request.finalGrams;
  label.portionGrams = request.portionGrams;
  label.per100g = AmountsPer100g(recipe, request.finalGrams);
  label.rows = DeclarationRows(label.per100g, request.portionGrams);
  return o;
}

std::vector<std::string> LabelNotes(const Label& label) {
  std::vector<std::string> notes;
  notes.push_back(label.finalGrams
                      ? "Je 100 g des fertigen Erzeugnisses: die Zutaten (" +
                            Grams(label.recipeGrams) + ") bezogen auf das Endgewicht von " +
                            Grams(*label.finalGrams) + "."
                      : "Je 100 g: die Zutaten (" + Grams(label.recipeGrams) +
                            ") ohne Gewichtsverlust beim Backen oder Kochen gerechnet (kein "
                            "Endgewicht angegeben).");
  notes.push_back(
      "Ein Wert, den der BLS nicht angibt (unter der Nachweis- oder Bestimmungsgrenze oder "
      "in Spuren), zählt als 0" +
      (label.emptyValues.empty() ? std::string("; hier fehlt keiner.")
                                 : ": " + Joined(label.emptyValues, "; ") + "."));
  notes.push_back("Salz = Natrium × 2,5, aus dem BLS-Wert für Natrium.");
  notes.push_back(
      "Energie aus Eiweiß und Kohlenhydraten (je g 17 kJ/4 kcal), Fett (37 kJ/9 kcal), "
      "Alkohol (29 kJ/7 kcal) und Ballaststoffen (8 kJ/2 kcal) nach Anhang XIV der Verordnung "
      "(EU) Nr. 1169/2011, aus den ungerundeten Werten; gerundet nach dem Leitfaden der "
      "Europäischen Kommission zu Toleranzen und Rundung (Dezember 2012).");
  notes.push_back(
      "Allergene kennzeichnet der Hersteller selbst und hebt sie im Zutatenverzeichnis hervor: "
      "Die Nährwertdaten kennen sie nicht.");
  notes.push_back(
      "Die Zutaten heißen wie im Programm oder im BLS; die Bezeichnungen auf dem Etikett legt "
      "der Hersteller fest.");
  return notes;
}

std::string LabelSource() {
  return "Quelle der Nährwerte: " + std::string(kBlsCitation) +
         " Für dieses Etikett mit nutrotab (Nutrobix) zur Rezeptur summiert; Salz aus Natrium "
         "und Energie aus den Nährstoffen berechnet, gerundet wie oben beschrieben.";
}

std::string LabelText(const Label& label) {
  // As a terminal shows it: the kilocalories on a line of their own under the kilojoules, so
  // that the table fits 80 columns; the figures right-aligned.
  std::vector<std::string> header = {"Durchschnittliche Nährwerte", "je 100 g"};
  if (label.portionGrams) header.push_back(PortionHeader(label));
  header.push_back(ShareHeader(label));
  std::vector<std::vector<std::string>> cells = {header};
  for (std::size_t i = 0; i < label.rows.size(); ++i) {
    const DeclarationRow& r = label.rows[i];
    const std::string name = i == 0                         ? std::string("Energie")
                             : i == 1                       ? std::string()
                             : r.label.starts_with("davon") ? "  " + std::string(r.label)
                                                            : std::string(r.label);
    std::vector<std::string> line = {name, r.per100g};
    if (label.portionGrams) line.push_back(r.perPortion);
    line.push_back(i == 1 ? std::string() : r.share);
    cells.push_back(line);
  }
  std::vector<std::size_t> widths(header.size(), 0);
  for (const auto& line : cells)
    for (std::size_t c = 0; c < line.size(); ++c)
      widths[c] = std::max(widths[c], TextWidth(line[c]));
  std::string out = EscapeControls(label.name) + "\n\n";
  for (const auto& line : cells) {
    std::string text = PadRight(line[0], widths[0]);
    for (std::size_t c = 1; c < line.size(); ++c) text += "   " + PadLeft(line[c], widths[c]);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + "\n";
  }
  out += "\n* " + std::string(kReferenceSentence) + "\n\n";
  out += Wrapped(IngredientSentence(label), kTextWidth, "", "") + "\nHinweise:\n";
  for (const auto& n : LabelNotes(label)) out += Wrapped(n, kTextWidth, "- ", "  ");
  out += "\n" + Wrapped(LabelSource(), kTextWidth, "", "");
  return out;
}

std::string LabelCsv(const Label& label) {
  std::string out = "Nährwert;je 100 g;je Portion;% der Referenzmenge\n";
  for (const DeclarationRow& r : label.rows)
    out += CsvField(std::string(r.label)) + ";" + CsvField(r.per100g) + ";" +
           CsvField(r.perPortion) + ";" + CsvField(r.share) + "\n";
  return out;
}

std::string LabelHtml(const Label& label) {
  const std::string name = HtmlEscaped(label.name);
  std::string out =
      HtmlPageStart("Nährwertkennzeichnung: " + label.name, R"(@page { size: A4; margin: 15mm; }
* { box-sizing: border-box; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 10pt;
       color: #000; margin: 0; }
h1 { font-size: 15pt; margin: 0 0 4mm 0; }
.etikett { display: inline-block; border: 0.7mm solid #000; padding: 1.5mm 2.5mm 2mm 2.5mm;
           background: #fff; }
.etikett table { border-collapse: collapse; }
.etikett th { text-align: left; font-weight: bold; border-bottom: 0.6mm solid #000;
              padding: 0.8mm 4mm 0.8mm 0; white-space: nowrap; }
.etikett td { border-bottom: 0.2mm solid #000; padding: 0.8mm 4mm 0.8mm 0; white-space: nowrap; }
.etikett th.zahl, .etikett td.zahl { text-align: right; }
.etikett th:last-child, .etikett td:last-child { padding-right: 0; }
.etikett tr.davon td:first-child { padding-left: 4mm; }
.etikett p.referenz { margin: 1.5mm 0 0 0; font-size: 8pt; }
p.zutaten { margin: 5mm 0 0 0; max-width: 170mm; }
h2 { font-size: 10pt; margin: 6mm 0 1mm 0; }
ul.hinweise { margin: 0; padding-left: 5mm; font-size: 8.5pt; max-width: 175mm; }
p.quelle { margin-top: 4mm; font-size: 8pt; color: #333; max-width: 175mm; }
)");
  out += R"(<h1>)" + name + R"(</h1>
<div class="etikett">
<table>
<thead><tr><th>Durchschnittliche Nährwerte</th><th class="zahl">je 100 g</th>)";
  if (label.portionGrams)
    out += "<th class=\"zahl\">" + HtmlEscaped(PortionHeader(label)) + "</th>";
  out += "<th class=\"zahl\">" + HtmlEscaped(ShareHeader(label)) + "</th></tr></thead>\n<tbody>\n";
  for (const PrintedRow& r : PrintedRows(label)) {
    out += std::string(r.part ? "<tr class=\"davon\">" : "<tr>") + "<td>" + HtmlEscaped(r.label) +
           "</td><td class=\"zahl\">" + HtmlEscaped(r.per100g) + "</td>";
    if (label.portionGrams) out += "<td class=\"zahl\">" + HtmlEscaped(r.perPortion) + "</td>";
    out += "<td class=\"zahl\">" + HtmlEscaped(r.share) + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n<p class=\"referenz\">* " + HtmlEscaped(kReferenceSentence) +
         "</p>\n</div>\n";
  out += "<p class=\"zutaten\"><b>Zutaten:</b> ";
  std::vector<std::string> names;
  for (const auto& i : label.ingredients) names.push_back(HtmlEscaped(i.name));
  out += Joined(names, ", ") + ".</p>\n<h2>Hinweise</h2>\n<ul class=\"hinweise\">\n";
  for (const auto& n : LabelNotes(label)) out += "<li>" + HtmlEscaped(n) + "</li>\n";
  out += "</ul>\n<p class=\"quelle\">" + HtmlEscaped(LabelSource()) + "</p>\n</body>\n</html>\n";
  return out;
}

}  // namespace nutrotab

// A report as text, CSV and a printable page.
#include "nutrotab/report_forms.h"

#include <algorithm>

#include "data/catalogue.h"
#include "nutrobix_version.h"
#include "nutrotab/consultation.h"
#include "nutrotab/csv.h"
#include "platform/text.h"

namespace nutrotab {

namespace {

using platform::Cp437ToUtf8;

std::string GermanDecimal(double v) {
  return GermanDecimals(v, 2);
}

}  // namespace

std::string HtmlEscaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string HtmlPageStart(std::string_view title, std::string_view style) {
  return "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         HtmlEscaped(title) + "</title>\n<style>\n" + std::string(style) +
         "</style>\n</head>\n<body>\n";
}

namespace {

// A daily amount as the page shows it: a decimal comma, "µg", a dash for none.
std::string GermanDaily(const std::string& text) {
  if (text == "-") return "–";
  std::string out = text;
  std::replace(out.begin(), out.end(), '.', ',');
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, "ug") == 0)
    out.replace(out.size() - 2, 2, "µg");
  return out;
}

// The words of the CSV's column "Bezug".
std::string BezugWord(const data::ReferenceAmount& a) {
  return a.bezug == data::Bezug::kHoechstmenge ? "Höchstmenge" : "Zufuhr";
}

// The mark of an amount's kind on the page, explained in its footnote.
std::string KindMark(const data::ReferenceAmount& a) {
  std::string marks;
  if (a.kind == data::AmountKind::kSchaetzwert) marks += "S";
  if (a.kind == data::AmountKind::kRichtwert) marks += "R";
  if (a.kind == data::AmountKind::kAbgeleitet) marks += "A";
  if (a.rangeTop) marks += "B";
  return marks.empty() ? "" : "<sup>" + marks + "</sup>";
}

// The salt of a sodium total in g, as sodium x 2.5.
double SaltOf(double sodiumMg) {
  return sodiumMg * data::kSaltPerSodium / 1000.0;
}

std::string KindWord(ReportKind kind) {
  switch (kind) {
    case ReportKind::kMenu:
      return "Menü";
    case ReportKind::kProduct:
      return "Produkt";
    case ReportKind::kDay:
      return "Summe";
  }
  return {};
}

// "1 Zutat", "2 Zutaten".
std::string IngredientCount(int n) {
  return std::to_string(n) + (n == 1 ? " Zutat" : " Zutaten");
}

// An extra value as the page shows it: "7,50 g", "–" when no ingredient has one.
std::string ExtraAmount(const ExtraValue& v) {
  return v.amount ? GermanDecimal(*v.amount) + " " + std::string(v.unit) : "–";
}

// The rows a consultation adds after the nutrients: the energy shares, the extra values, the
// ingredients without a BLS row and, per nutrient and extra value, how many ingredients have
// no value; each row ended by `end` (the cells the CSV has besides the first four).
std::string ConsultationCsvRows(const Consultation& c, const std::string& end) {
  std::string out;
  for (std::size_t i = 0; i < kEnergyShareNames.size(); ++i)
    out += "Energieanteil;" + std::string(kEnergyShareNames[i]) + ";" +
           (c.energyShares ? GermanDecimals((*c.energyShares)[i], 1) : "") + ";%" + end;
  for (const ExtraValue& v : c.extras)
    out += "Zusatzwert;" + std::string(v.name) + ";" + (v.amount ? GermanDecimal(*v.amount) : "") +
           ";" + std::string(v.unit) + end;
  for (const ReportIngredient& ing : c.withoutBls)
    out += "Ohne BLS-Werte;" + CsvField(Cp437ToUtf8(ing.name)) + ";" + std::to_string(ing.grams) +
           ";g" + end;
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l)
    if (const int n = c.withoutValue[static_cast<std::size_t>(l)]; n > 0)
      out += "Ohne Angabe;" + data::NutrientName(l) + ";" + std::to_string(n) + ";Zutaten" + end;
  for (const ExtraValue& v : c.extras)
    if (v.withoutValue > 0)
      out += "Ohne Angabe;" + std::string(v.name) + ";" + std::to_string(v.withoutValue) +
             ";Zutaten" + end;
  return out;
}

// The head of a consultation's page: for whom, which day and against which profile.
std::string ConsultationHead(const Consultation& c, const data::ReferenceProfile& profile) {
  std::string out = "<table class=\"kopf\">\n";
  if (!c.person.empty())
    out += "<tr><th>Person</th><td class=\"person\">" + HtmlEscaped(c.person) + "</td></tr>\n";
  out += "<tr><th>Datum</th><td>" + GermanDate(c.date) + "</td></tr>\n";
  out += "<tr><th>Referenzwerte</th><td>" + HtmlEscaped(profile.title) + "</td></tr>\n";
  return out + "</table>\n";
}

// The energy shares and the extra values, side by side under the nutrients.
std::string ConsultationHtmlParts(const Consultation& c) {
  std::string out = "<div class=\"beratung\">\n<div>\n<h2>Energieanteile</h2>\n";
  if (c.energyShares) {
    out += "<table class=\"klein\">\n";
    for (std::size_t i = 0; i < kEnergyShareNames.size(); ++i)
      out += "<tr><td>" + std::string(kEnergyShareNames[i]) + "</td><td class=\"zahl\">" +
             GermanDecimals((*c.energyShares)[i], 1) + " %</td></tr>\n";
    out += "</table>\n";
  } else {
    out += "<p class=\"sub\">Die Zutaten liefern keine Energie.</p>\n";
  }
  out +=
      "<p class=\"fuss\">Anteile an der Energie aus Eiweiß, Fett, Kohlenhydraten (4, 9 und 4 kcal "
      "je g, aus den Mengen oben) und Alkohol (7 kcal je g, aus dem BLS); Ballaststoffe zählen "
      "nicht mit. Die Anteile sind so gerundet, dass sie 100 % ergeben.</p>\n</div>\n<div>\n"
      "<h2>Zusatzwerte aus dem BLS</h2>\n<table class=\"klein\">\n<tr><th></th><th "
      "class=\"zahl\">Menge</th><th class=\"zahl\">ohne Angabe</th></tr>\n";
  for (const ExtraValue& v : c.extras)
    out += "<tr><td>" + HtmlEscaped(std::string(v.name)) + "</td><td class=\"zahl\">" +
           ExtraAmount(v) + "</td><td class=\"zahl\">" +
           (v.withoutValue > 0 ? std::to_string(v.withoutValue) : "") + "</td></tr>\n";
  out +=
      "</table>\n<p class=\"fuss\">Aus den Zeilen des Bundeslebensmittelschlüssels zu den "
      "Lebensmitteln des Programms; Salz = Natrium × 2,5; Broteinheiten (BE) = "
      "Kohlenhydrate ÷ 12 g, Kohlenhydrateinheiten (KE) = Kohlenhydrate ÷ 10 g.";
  if (!c.withoutBls.empty()) {
    out += " Ohne Angabe: " + IngredientCount(static_cast<int>(c.withoutBls.size())) + " (";
    for (std::size_t i = 0; i < c.withoutBls.size(); ++i)
      out += (i ? ", " : "") + std::to_string(c.withoutBls[i].grams) + " g " +
             HtmlEscaped(Cp437ToUtf8(c.withoutBls[i].name));
    out +=
        "), ohne Zeile im BLS: Lebensmittel einer Zusatztabelle und eingegebene Produkte "
        "haben keine.";
  }
  return out + "</p>\n</div>\n</div>\n";
}

// The page's rules for a consultation: its head, the two small tables side by side.
constexpr const char* kConsultationStyle =
    "table.kopf { border-collapse: collapse; margin: 0 0 2mm 0; }\n"
    "table.kopf th { text-align: left; padding: 0.4mm 4mm 0.4mm 0; font-weight: normal; }\n"
    "table.kopf td { padding: 0.4mm 0; font-weight: bold; }\n"
    "div.beratung { display: flex; gap: 8mm; break-inside: avoid; }\n"
    "div.beratung > div { flex: 1; }\n"
    "table.klein { border-collapse: collapse; width: 100%; }\n"
    "table.klein td, table.klein th { padding: 0.5mm 1.5mm; border-bottom: 0.1mm solid #bbbbbb;\n"
    "                                 white-space: nowrap; }\n"
    "h3 { font-size: 9.5pt; margin: 2mm 0 1mm 0; }\n";

// The page's rules for a report against a named profile: a bar past a maximum is red.
constexpr const char* kReferenceStyle =
    ".fuellung.zuviel { background: #aa0000; }\n"
    "sup { font-size: 6pt; }\n";

}  // namespace

std::string ReportUtf8Text(const Report& report) {
  std::string out;
  // A report from elsewhere may hold control bytes in its names: shown escaped.
  for (const auto& line : report.lines) out += ShownUtf8(line) + "\n";
  return out;
}

std::string ReportCsv(const Report& report) {
  // A report against a profile other than the program's own gets a seventh column and the
  // rows that name the profile and the salt; the program's own keeps its six columns.
  const bool named = NamesReference(report);
  const std::string end = named ? ";\n" : "\n";
  std::string out = "Art;Bezeichnung;Menge;Einheit;Tagesdosis;Deckungsgrad in %" +
                    std::string(named ? ";Bezug" : "") + "\n";
  out += KindWord(report.kind) + ";" + CsvField(Cp437ToUtf8(report.name)) + ";;;;" + end;
  const auto& consultation = report.consultation;
  if (consultation) {
    if (!consultation->person.empty())
      out += "Person;" + CsvField(consultation->person) + ";;;;" + end;
    out += "Datum;" + consultation->date + ";;;;" + end;
  }
  if (named || consultation) out += "Referenz;" + CsvField(report.reference.title) + ";;;;" + end;
  for (const auto& source : report.sources) out += "Quelle;" + CsvField(source) + ";;;;" + end;
  if (report.days > 1) out += "Tage;;" + std::to_string(report.days) + ";;;" + end;
  const auto ingredientRows = [&](const std::vector<ReportIngredient>& ingredients) {
    for (const auto& ing : ingredients)
      out += "Zutat;" + CsvField(Cp437ToUtf8(ing.name)) + ";" + std::to_string(ing.grams) + ";g;;" +
             end;
  };
  if (consultation)
    for (const Meal& meal : report.meals) {
      out += "Mahlzeit;" + CsvField(Cp437ToUtf8(meal.name)) + ";;;;" + end;
      ingredientRows(meal.ingredients);
    }
  ingredientRows(report.ingredients);
  const auto salt = data::SaltMaximum(report.reference);
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l) {
    const ReportNutrient& n = report.nutrients[static_cast<std::size_t>(l)];
    const data::ReferenceAmount& a = report.reference.amounts[static_cast<std::size_t>(l)];
    out += "Inhaltsstoff;" + CsvField(n.name) + ";" + GermanDecimal(n.amount) + ";" +
           NutrientUnit(report.kind, l) + ";";
    if (n.coverage)
      out += GermanNumber(a.amount.value_or(0.0)) + ";" + GermanDecimal(*n.coverage);
    else
      out += ";";
    if (named) out += ";" + std::string(n.coverage ? BezugWord(a) : "");
    out += "\n";
    if (l == 7 && salt && n.coverage)
      out += "Inhaltsstoff;Salz (Natrium × 2,5);" + GermanDecimal(SaltOf(n.amount)) + ";g;" +
             GermanNumber(*salt) + ";" + GermanDecimal(n.amount / *a.amount * 100.0) +
             ";Höchstmenge\n";
  }
  if (consultation) out += ConsultationCsvRows(*consultation, ";;" + end);
  return out;
}

std::string ReportHtml(const Report& report) {
  const std::string name = HtmlEscaped(Cp437ToUtf8(report.name));
  std::string out;
  out += R"(<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<title>Nutrobix: )" +
         name +
         R"(</title>
<style>
@page { size: A4; margin: 14mm 15mm; }
* { box-sizing: border-box; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 9.5pt;
       color: #000; margin: 0; }
.namebox { position: relative; width: 46mm; height: 19mm; margin: 0 0 5mm 0; }
.namebox .shadow { position: absolute; left: 2mm; top: 2mm; width: 44mm; height: 17mm;
                   background: #000; }
.namebox .box { position: absolute; left: 0; top: 0; width: 44mm; height: 17mm;
                background: #aaaaaa; border: 0.4mm solid #ffffff; padding: 1.2mm 0 0 2mm;
                font-family: "DejaVu Sans Mono", "Liberation Mono", monospace;
                font-weight: bold; font-size: 9pt; line-height: 4.6mm; white-space: pre; }
.namebox .c11 { color: #55ffff; text-shadow: 0.3mm 0.3mm 0 #000; }
.namebox .c10 { color: #55ff55; text-shadow: 0.3mm 0.3mm 0 #000; }
h1 { font-size: 15pt; margin: 0 0 1mm 0; }
h2 { font-size: 11pt; margin: 4mm 0 1.5mm 0; border-bottom: 0.3mm solid #000; }
p.sub { margin: 0 0 2mm 0; }
ul.zutaten { columns: 2; column-gap: 8mm; margin: 0; padding: 0; list-style: none; }
ul.zutaten li { break-inside: avoid; line-height: 4.4mm; padding-left: 17mm; text-indent: -17mm; }
ul.zutaten .g { display: inline-block; width: 15mm; text-align: right; margin-right: 2mm; }
ul.quellen { margin: 0; padding-left: 5mm; }
table.werte { width: 100%; border-collapse: collapse; }
table.werte th { text-align: left; font-weight: bold; border-bottom: 0.3mm solid #000;
                 padding: 0.8mm 1.5mm; }
table.werte td { padding: 0.55mm 1.5mm; border-bottom: 0.1mm solid #bbbbbb;
                 white-space: nowrap; }
table.werte tr { break-inside: avoid; }
td.zahl, th.zahl { text-align: right; }
td.balken { width: 62mm; }
.spur { position: relative; height: 3.2mm; background: #e4e4e4; border: 0.1mm solid #888888; }
.fuellung { position: absolute; left: 0; top: 0; bottom: 0; background: #0000aa; }
.fuellung.voll { background: #00aa00; }
.marke { position: absolute; left: 50%; top: -0.3mm; bottom: -0.3mm; width: 0.6mm;
         margin-left: -0.3mm; background: #aa0000; }
.ueber { position: absolute; right: -3.5mm; top: -1mm; font-size: 8pt; }
p.fuss { margin-top: 3mm; font-size: 8pt; color: #333333; }
)" + std::string(NamesReference(report) ? kReferenceStyle : "") +
         std::string(report.consultation ? kConsultationStyle : "") +
         R"(</style>
</head>
<body>
<div class="namebox"><div class="shadow"></div><div class="box"><span class="c11">NUTROBIX )" +
         std::string(nutrobix::kShortVersion) + R"(</span>
<span class="c11">   by  </span>
<span class="c10">Das Team</span></div></div>
)";
  out += report.kind == ReportKind::kDay
             ? "<h1>" + name + "</h1>\n"
             : "<h1>" + HtmlEscaped(KindWord(report.kind)) + ": " + name + "</h1>\n";
  const bool named = NamesReference(report);
  const auto& consultation = report.consultation;
  if (consultation)
    out += ConsultationHead(*consultation, report.reference);
  else if (named)
    out += "<p class=\"sub\">Referenzwerte: " + HtmlEscaped(report.reference.title) + "</p>\n";
  const auto ingredientList = [&](const std::vector<ReportIngredient>& ingredients) {
    out += "<ul class=\"zutaten\">\n";
    for (const auto& ing : ingredients)
      out += "<li><span class=\"g\">" + std::to_string(ing.grams) + " g</span>" +
             HtmlEscaped(Cp437ToUtf8(ing.name)) + "</li>\n";
    out += "</ul>\n";
  };
  if (report.kind == ReportKind::kDay) {
    // A consultation lists the meals with their foods; otherwise the files summed.
    if (consultation) {
      out += "<h2>Mahlzeiten</h2>\n";
      for (const Meal& meal : report.meals) {
        out += "<h3>" + HtmlEscaped(Cp437ToUtf8(meal.name)) + "</h3>\n";
        ingredientList(meal.ingredients);
      }
    } else {
      out += "<h2>Summiert</h2>\n<ul class=\"quellen\">\n";
      for (const auto& s : report.sources) out += "<li>" + HtmlEscaped(s) + "</li>\n";
      out += "</ul>\n";
    }
    if (report.days > 1)
      out += "<p class=\"sub\">Alle Mengen je Tag, geteilt durch " + std::to_string(report.days) +
             " Tage.</p>\n";
  }
  if (!report.ingredients.empty()) {
    out += "<h2>Zutaten</h2>\n";
    ingredientList(report.ingredients);
  }
  out += report.kind == ReportKind::kProduct ? "<h2>Inhaltsstoffe der Portion</h2>\n"
                                             : "<h2>Inhaltsstoffe</h2>\n";
  // A consultation of ingredients counts, per line, those without a value (a product has
  // none to count).
  const bool counted = consultation && consultation->ingredientCount > 0;
  out +=
      "<table class=\"werte\">\n<thead><tr><th>Inhaltsstoff</th><th "
      "class=\"zahl\">Tagesdosis</th><th class=\"zahl\">Menge</th>" +
      std::string(counted ? "<th class=\"zahl\">ohne Angabe</th>" : "") +
      "<th class=\"zahl\">Deckungsgrad</th><th>Anteil (Strich: 100 %)</th></tr></thead>\n"
      "<tbody>\n";
  // The count of the ingredients without a value for the line; empty for 0.
  const auto missing = [&](data::ReportLine l) -> std::string {
    if (!counted) return {};
    const int n = consultation->withoutValue[static_cast<std::size_t>(l)];
    return "<td class=\"zahl\">" + (n > 0 ? std::to_string(n) : std::string()) + "</td>";
  };
  // One row: the bar spans 0 to 200 % of the daily amount, the mark in its middle is 100 %.
  // A target's bar is full ("voll") from 100 % on, and red ("zuviel") past the upper level the
  // profile names; a maximum's bar is full up to 100 % and red past it.
  auto row = [&](const std::string& nutrient, const std::string& daily, const std::string& amount,
                 const std::string& without, std::optional<double> coverage,
                 const std::string& fill) {
    out += "<tr><td>" + HtmlEscaped(nutrient) + "</td><td class=\"zahl\">" + daily +
           "</td><td class=\"zahl\">" + amount + "</td>" + without;
    if (coverage) {
      const double width = std::clamp(*coverage / 2.0, 0.0, 100.0);
      out += "<td class=\"zahl\">" + GermanDecimal(*coverage) +
             " %</td><td class=\"balken\"><div class=\"spur\"><div class=\"fuellung" + fill +
             "\" style=\"width:" + platform::FixedDecimals(width, 2) +
             "%\"></div><div class=\"marke\"></div>" +
             std::string(*coverage > 200.0 ? "<span class=\"ueber\">▸</span>" : "") + "</div></td>";
    } else {
      out += "<td class=\"zahl\"></td><td class=\"balken\"></td>";
    }
    out += "</tr>\n";
  };
  const auto salt = data::SaltMaximum(report.reference);
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l) {
    const ReportNutrient& n = report.nutrients[static_cast<std::size_t>(l)];
    const data::ReferenceAmount& a = report.reference.amounts[static_cast<std::size_t>(l)];
    const bool maximum = named && a.bezug == data::Bezug::kHoechstmenge;
    std::string fill;
    if (n.coverage) {
      if (maximum)
        fill = *n.coverage > 100.0 ? " zuviel" : " voll";
      else if (named && a.upperLevel && n.amount > *a.upperLevel)
        fill = " zuviel";
      else if (*n.coverage >= 100.0)
        fill = " voll";
    }
    row(n.name, HtmlEscaped(GermanDaily(n.dailyText)) + (named && n.coverage ? KindMark(a) : ""),
        GermanDecimal(n.amount) + " " + NutrientUnit(report.kind, l), missing(l), n.coverage, fill);
    if (l == 7 && salt && n.coverage) {
      const double coverage = n.amount / *a.amount * 100.0;
      row("Salz (Natrium × 2,5)", "≤" + GermanNumber(*salt) + " g",
          GermanDecimal(SaltOf(n.amount)) + " g", missing(l), coverage,
          coverage > 100.0 ? " zuviel" : " voll");
    }
  }
  out += "</tbody>\n</table>\n";
  if (consultation) out += ConsultationHtmlParts(*consultation);
  // What the column of missing values says, where a consultation's page has it.
  const std::string withoutNote = counted ? " „ohne Angabe“: wie viele Zutaten (von " +
                                                IngredientCount(consultation->ingredientCount) +
                                                ") für den Inhaltsstoff keinen Wert haben."
                                          : "";
  if (!named) {
    out +=
        "<p class=\"fuss\">Berechnet mit Nutrobix aus dem Bundeslebensmittelschlüssel (BLS) 4.0 "
        "des Max Rubner-Instituts, CC BY 4.0. Die Tagesdosis ist der Richtwert des Programms; "
        "fehlende Angaben zählen als 0, die Mengen sind daher Mindestmengen." +
        withoutNote + "</p>\n";
  } else {
    const data::ReferenceProfile& p = report.reference;
    out +=
        "<p class=\"fuss\">Berechnet mit Nutrobix aus dem Bundeslebensmittelschlüssel (BLS) "
        "4.0 des Max Rubner-Instituts, CC BY 4.0. Die Tagesdosis ist der Wert des Profils „" +
        HtmlEscaped(p.title) + "“ (Quelle: " + HtmlEscaped(p.source) +
        "); fehlende Angaben zählen als 0, die Mengen sind daher Mindestmengen. "
        "S: Schätzwert, R: Richtwert, A: abgeleitet, B: Bereich (der Deckungsgrad rechnet mit "
        "seinem unteren Ende), ≤: Höchstmenge, deren Balken über 100 % rot wird; "
        "– : keine Angabe im Profil." +
        withoutNote;
    if (!p.upperLevels.empty())
      out += " Eine Zufuhr über ihrer Höchstmenge wird rot. " + HtmlEscaped(p.upperLevels);
    out += "</p>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace nutrotab

// Nutrients by name, and foods ranked by the amount of one, per 100 g or per 100 kcal.
#include "nutrotab/ranking.h"

#include <algorithm>

#include "data/food_files.h"
#include "data/food_names.h"
#include "editor/report_text.h"
#include "editor/totals.h"
#include "nutrotab/csv.h"
#include "nutrotab/menus.h"
#include "nutrotab/ranking_words.h"
#include "nutrotab/report.h"
#include "platform/text.h"

namespace nutrotab {

namespace {

using platform::Text255;
using platform::Utf8ToCp437;

// A nutrient name made comparable: folded as the program folds names, umlauts and ß
// written out, blanks, points and hyphens left out.
std::string NutrientKey(std::string_view utf8) {
  const Text255 folded = data::FoldName(Utf8ToCp437(utf8));
  std::string key;
  for (char c : folded.view()) {
    switch (static_cast<unsigned char>(c)) {
      case ' ':
      case '.':
      case '-':
        break;
      case 142:
        key += "AE";
        break;
      case 153:
        key += "OE";
        break;
      case 154:
        key += "UE";
        break;
      case 225:
        key += "SS";
        break;
      default:
        key += c;
    }
  }
  return key;
}

struct NutrientAlias {
  const char* name;
  data::ReportLine line;
};
constexpr NutrientAlias kAliases[] = {
    {"Energie", 1},
    {"Kalorien", 1},
    {"kcal", 1},
    {"kJ", 2},
    {"Protein", 3},
    {"Eiweiße", 3},
    {"Fette", 4},
    {"Kohlenhydrat", 5},
    {"Ballaststoff", 6},
    {"Iod", 13},
    {"Fluorid", 14},
    {"Folat", 28},
    {"Folsäureäquivalent", 28},
    {"Vitamin B3", 27},
    {"Vitamin B5", 29},
    {"Vitamin B7", 30},
    {"Vitamin H", 30},
};

}  // namespace

std::optional<data::ReportLine> NutrientByName(std::string_view utf8) {
  const std::string key = NutrientKey(utf8);
  if (key.empty()) return std::nullopt;
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l)
    if (NutrientKey(
            SplitLabel(data::NutrientCatalogue[static_cast<std::size_t>(l)].reportLabel.view())
                .first) == key)
      return l;
  for (const auto& a : kAliases)
    if (NutrientKey(a.name) == key) return a.line;
  return std::nullopt;
}

std::vector<std::string> NutrientNames() {
  std::vector<std::string> names;
  for (data::ReportLine l = 1; l <= data::kSlotCount; ++l)
    names.push_back(
        SplitLabel(data::NutrientCatalogue[static_cast<std::size_t>(l)].reportLabel.view()).first);
  return names;
}

Ranking RankFoods(data::ReportLine line, RankBasis basis, bool withoutByTheGram) {
  Ranking ranking;
  const data::ValueSlot slot = editor::SlotOfLine(line);
  for (data::ProductNumber n = 1; n <= data::Foods.ProductCount; ++n) {
    const bool byTheGram =
        EatenByTheGram(data::NameText(data::Foods.NameTable[static_cast<std::size_t>(n)]).view());
    if (byTheGram && withoutByTheGram) {
      ++ranking.byTheGramLeftOut;
      continue;
    }
    // 100 g of the food as a menu of one ingredient: its report shows the amounts per 100 g.
    const editor::Ingredient hundredGrams{n, 100, data::ProductStamp(n)};
    editor::EditorContents food = MenuOf({&hundredGrams, 1}, Text255{});
    const auto energy = editor::MenuTotal(food, 1);
    const bool hasEnergy = data::SlotWord(data::Foods.ValueBuffer, 2) & 0x8000;
    const auto total = editor::MenuTotal(food, line);
    if (!energy || !total || !(data::SlotWord(data::Foods.ValueBuffer, slot) & 0x8000)) {
      ++ranking.withoutValue;
      continue;
    }
    const editor::LineFigures per100g = editor::MenuLineFigures(line, *total);
    const editor::LineFigures kcal = editor::MenuLineFigures(1, *energy);
    RankedFood ranked;
    ranked.product = n;
    ranked.name = editor::ShownFoodName(n).view();
    ranked.amount = per100g.amount;
    ranked.coverage = per100g.coverage;
    if (basis == RankBasis::kPer100kcal) {
      if (!hasEnergy || kcal.amount <= 0.0) {
        ++ranking.withoutEnergy;
        continue;
      }
      const double scale = 100.0 / kcal.amount;
      ranked.amount *= scale;
      if (ranked.coverage) *ranked.coverage *= scale;
    }
    // The record of the food is still in the buffer: its portion size in slot 1.
    const data::PackedValue portion = data::SlotWord(data::Foods.ValueBuffer, 1);
    if (basis == RankBasis::kPerPortion && (portion & 0x8000) && data::DecodeWord(portion) > 0.0 &&
        data::DecodeWord(portion) != 100.0) {
      // The total of its portion, rounded once as a report of that portion would show it.
      ranked.portionGrams = data::DecodeWord(portion);
      const editor::LineFigures figures =
          editor::MenuLineFigures(line, *total * *ranked.portionGrams / 100.0);
      ranked.amount = figures.amount;
      ranked.coverage = figures.coverage;
    }
    ranked.byTheGram = byTheGram;
    ranking.foods.push_back(std::move(ranked));
  }
  std::stable_sort(ranking.foods.begin(), ranking.foods.end(),
                   [](const RankedFood& a, const RankedFood& b) { return a.amount > b.amount; });
  return ranking;
}

std::vector<std::string> RankingLines(const Ranking& ranking, data::ReportLine line,
                                      RankBasis basis, std::size_t top) {
  const std::string nutrient =
      SplitLabel(data::NutrientCatalogue[static_cast<std::size_t>(line)].reportLabel.view()).first;
  const std::string unit = NutrientUnit(ReportKind::kMenu, line);
  const std::size_t shown = std::min(top, ranking.foods.size());
  const std::string per = basis == RankBasis::kPer100g      ? " je 100 g"
                          : basis == RankBasis::kPer100kcal ? " je 100 kcal"
                                                            : " je Portion";
  std::vector<std::string> lines;
  if (shown == 0)
    lines.push_back("Kein Lebensmittel hat eine Angabe für " + nutrient + per + ".");
  else
    lines.push_back((shown == 1 ? std::string("Das Lebensmittel")
                                : "Die " + std::to_string(shown) + " Lebensmittel") +
                    " mit " + MostOf(line) + per + ", von " + Entries(ranking.foods.size(), true) +
                    " mit Angabe:");
  // Against another profile than the program's own, the coverage says which.
  const data::ReferenceProfile& profile = data::ActiveReference();
  if (!data::IsProgramProfile(profile)) {
    const data::ReferenceAmount& a = profile.amounts[static_cast<std::size_t>(line)];
    lines.push_back("Deckungsgrad: " +
                    (a.amount ? SplitLabel(data::ReportLabel(line).view()).second +
                                    (a.bezug == data::Bezug::kHoechstmenge ? " (Höchstmenge)" : "")
                              : std::string("keine Angabe")) +
                    " nach " + profile.title);
  }
  // Names are padded in CP437, where each character is one column; the unit takes 4.
  const std::string unitField =
      unit + std::string(4 - std::min<std::size_t>(4, unit == "µg" ? 2 : unit.size()), ' ');
  const bool perPortion = basis == RankBasis::kPerPortion;
  lines.push_back("Rang   Nr.  Lebensmittel" + std::string(37, ' ') +
                  (perPortion ? "  Portion" : "") + "   Menge     " + "Deckungsgrad");
  bool byTheGramShown = false, withoutPortionShown = false;
  for (std::size_t i = 0; i < shown; ++i) {
    const RankedFood& f = ranking.foods[i];
    std::string name = f.name;
    if (name.size() < 48) name.resize(48, ' ');
    std::string row = std::string(platform::RightAligned(static_cast<long>(i + 1), 4).view()) +
                      ". " + std::string(platform::RightAligned(f.product, 4).view()) + "  " +
                      ShownUtf8(name) + " ";
    if (perPortion) {
      // A food without a portion of its own is ranked per 100 g and marked so.
      const std::string grams = f.portionGrams ? GermanNumber(*f.portionGrams) : "100";
      row += std::string(grams.size() < 6 ? 6 - grams.size() : 0, ' ') + grams + " g" +
             (f.portionGrams ? " " : "*");
      withoutPortionShown = withoutPortionShown || !f.portionGrams;
    }
    row += std::string(editor::FixedField(f.amount).view()) + " " + unitField;
    if (f.coverage) row += "    " + std::string(editor::FixedField(*f.coverage).view()) + " %";
    if (f.byTheGram) {
      row += "  W";
      byTheGramShown = true;
    }
    lines.push_back(row);
  }
  if (withoutPortionShown)
    lines.insert(lines.end(),
                 {"*: ohne eigene Portion in der Tabelle, die Menge gilt für 100 g. Die "
                  "mitgelieferten Lebensmittel",
                  "   haben keine: der BLS gibt keine üblichen Portionen an, seine Werte gelten "
                  "für 100 g."});
  if (byTheGramShown)
    lines.insert(lines.end(), {"W: Salz, Gewürz, Kraut, Würzmittel oder Backzutat: davon isst "
                               "man nur wenige Gramm,",
                               "   nie 100 g (--ohne-gewuerze lässt sie aus)."});
  if (ranking.withoutValue > 0)
    lines.push_back(Entries(static_cast<std::size_t>(ranking.withoutValue)) + " ohne Angabe für " +
                    nutrient + " ausgelassen.");
  if (ranking.withoutEnergy > 0)
    lines.push_back(Entries(static_cast<std::size_t>(ranking.withoutEnergy)) +
                    " ohne Angabe der Energie ausgelassen.");
  if (ranking.byTheGramLeftOut > 0)
    lines.push_back(Entries(static_cast<std::size_t>(ranking.byTheGramLeftOut)) +
                    " für Salz, Gewürze, Kräuter, Würzmittel und Backzutaten ausgelassen.");
  lines.insert(lines.end(), {"Hinweis: Die Liste sagt nicht, wie viel man von einem "
                             "Lebensmittel isst und wie gut",
                             "der Körper den Nährstoff daraus aufnimmt."});
  return lines;
}

}  // namespace nutrotab

// The command lines of suche and zeige: foods of the loaded tables found by the forgiving
// search, listed or shown whole.
#include <iostream>

#include "data/food_files.h"
#include "editor/report_text.h"
#include "editor/typed_numbers.h"
#include "nutrotab/command_io.h"
#include "nutrotab/commands.h"
#include "nutrotab/csv.h"
#include "nutrotab/food_search.h"
#include "nutrotab/food_sheet.h"
#include "nutrotab/menus.h"
#include "nutrotab/report.h"
#include "nutrotab/table_pairs.h"
#include "platform/command_line.h"
#include "platform/text.h"

namespace nutrotab {

namespace {

constexpr platform::cli::Option kTableOption[] = {{"--table", 2}};

// The words of the call after the command, as one search text: "suche fettarme milch".
std::string SearchText(const std::vector<std::string>& operands) {
  std::string text;
  for (const auto& w : operands) text += (text.empty() ? "" : " ") + w;
  return text;
}

std::string NoneFound(const std::string& text) {
  return "Kein Lebensmittel passt auf „" + text + "“.";
}

}  // namespace

int RunSuche(const std::vector<std::string>& args) {
  const auto o = platform::cli::Parse(std::span(args).subspan(1), kTableOption);
  if (!o.wrong.empty()) return WrongCall(o.wrong);
  if (o.operands.empty()) return WrongCall("suche braucht einen Suchtext");
  const LoadedFoods foods(TableOption(o));
  if (!foods.outcome.ok) return Refuse(foods.outcome.lines, foods.outcome.notes);
  for (const auto& n : foods.outcome.notes) PrintLine(std::cerr, n);
  const std::string text = SearchText(o.operands);
  const auto found = SearchFoods(text);
  if (found.empty()) return Refuse(NoneFound(text));
  for (const auto& f : found)
    PrintLine(std::cout, std::to_string(f.product) + ";" +
                             CsvField(ShownUtf8(editor::ShownFoodName(f.product).view())));
  return 0;  // stdout is checked with every command's output when the tool ends
}

int RunZeige(const std::vector<std::string>& args) {
  const auto o = platform::cli::Parse(std::span(args).subspan(1), kTableOption);
  if (!o.wrong.empty()) return WrongCall(o.wrong);
  if (o.operands.empty()) return WrongCall("zeige braucht eine Nummer oder einen Suchtext");
  const LoadedFoods foods(TableOption(o));
  if (!foods.outcome.ok) return Refuse(foods.outcome.lines, foods.outcome.notes);
  for (const auto& n : foods.outcome.notes) PrintLine(std::cerr, n);
  const std::string text = SearchText(o.operands);
  data::ProductNumber product = 0;
  if (const auto number = editor::ParseWholeNumber(platform::Utf8ToCp437(text))) {
    if (*number < 1 || *number > data::Foods.ProductCount)
      return Refuse("Es gibt kein Lebensmittel Nummer " + std::to_string(*number) + " (1 bis " +
                    std::to_string(data::Foods.ProductCount) + ").");
    product = static_cast<data::ProductNumber>(*number);
  } else {
    const auto found = SearchFoods(text);
    if (found.empty()) return Refuse(NoneFound(text));
    const auto meant = TheFoodMeant(found);
    if (found.front().rank == MatchRank::kOneLetterOff) {
      std::vector<std::string> lines = {NoneFound(text), "Ähnlich geschrieben:"};
      for (const auto& f : found) lines.push_back(NumberedName(f.product));
      return Refuse(lines);
    }
    if (!meant) {
      std::vector<std::string> lines = {"„" + text + "“ passt auf " + std::to_string(found.size()) +
                                        " Lebensmittel; bitte die Nummer angeben:"};
      for (const auto& f : found) lines.push_back(NumberedName(f.product));
      return Refuse(lines);
    }
    product = *meant;
  }
  const auto sheet = FoodSheet(product);
  if (sheet.size() == 1) return Refuse(sheet);
  for (const auto& l : sheet) PrintLine(std::cout, l);
  return 0;  // stdout is checked with every command's output when the tool ends
}

}  // namespace nutrotab

// Menus computed from lists of foods and grams, and saved menus summed to a day, by the
// editor's report model: a menu computed here is the menu Nutrobix computes.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/editor_contents.h"
#include "nutrotab/report.h"
#include "nutrotab/shipped_files.h"
#include "nutrotab/table_tool.h"
#include "platform/text.h"

namespace nutrotab {

// Loads the base food files of the current directory (found as the programs find them) and,
// when given, an additional table pair, whose entries take the numbers 646 upwards.
// Refusals name the file.
Outcome LoadFoods(const std::optional<std::pair<fs::path, fs::path>>& table);
// Closes what LoadFoods opened.
void UnloadFoods();

// The ingredients of a list of "food;grams" lines: the food by its number or by a search
// text (nutrotab/food_search.h) that finds exactly one food of the loaded tables, or one
// whose name equals it. Blank lines and lines starting with "#" are skipped. Every refusal
// names its line; ambiguous searches list their matches, best first.
Outcome ReadMenuList(std::string_view list, std::vector<editor::Ingredient>& ingredients);

// A loaded food as a list of matches shows it: "  140. HÜHNEREIER ROH" (UTF-8).
std::string NumberedName(data::ProductNumber product);

// One food of a list: found in the loaded tables, or named by a code of the BLS extract.
struct ListedFood {
  int line = 0;                   // the line of the list it stands on
  editor::Ingredient ingredient;  // Product 0 when the line names a BLS code
  std::string blsCode;            // the code, upper case, when the line names one
};

// As ReadMenuList, with the line of each food. With `extract`, a food written as a BLS code
// (a letter, a digit and five letters or digits, in any case: "m881000") is that food of the
// extract, and a code the extract lacks is refused naming its line.
Outcome ReadFoodList(std::string_view list, const Extract* extract, std::vector<ListedFood>& foods);

// A menu computed as Nutrobix computes it, by the editor's report model.
struct ComputedMenu {
  Report report;          // for the text, the CSV and the page
  std::string fileBytes;  // the report file Nutrobix saves for it
};

// The menu of these ingredients named `name` (UTF-8, folded and cut as the program does it).
// Foods must be loaded.
Outcome ComputeMenu(const std::vector<editor::Ingredient>& ingredients, std::string_view name,
                    ComputedMenu& computed);

// A saved menu report computed again, as ComputeMenu computes it, from the foods it names
// (found by their stored names in the loaded tables) with the values the tables give today;
// `savedWithOtherValues` says when the file holds other figures. Refusals name the file as
// `shown`. Foods must be loaded.
Outcome RecomputeSavedMenu(std::string_view shown, std::string_view bytes,
                           std::vector<editor::Ingredient>& ingredients, ComputedMenu& computed,
                           bool& savedWithOtherValues);

// Several saved menus summed to one report, each total divided by `days`. The totals are
// computed again from the foods the menus name (found by their stored names in the loaded
// tables) by the editor's totals pass; a menu whose saved totals differ from that gets a
// note. The day's meals are each menu with its ingredients; `joined`, when given, gets the
// ingredients of all menus in their order. Foods must be loaded.
Outcome SumMenus(const std::vector<std::pair<std::string, std::string>>& files, int days,
                 Report& day, std::vector<editor::Ingredient>* joined = nullptr);

// The ingredients (at most 100) as the editor holds a menu named `name` (CP437).
editor::EditorContents MenuOf(std::span<const editor::Ingredient> ingredients,
                              const platform::Text255& name);

}  // namespace nutrotab

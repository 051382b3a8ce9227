// The nutrition label of a recipe: its ingredients as the BLS gives them, the declaration
// per 100 g of the finished product and per portion, and the label as text, CSV and a
// printable page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "nutrotab/bls_sources.h"
#include "nutrotab/declaration.h"
#include "nutrotab/menus.h"
#include "nutrotab/table_tool.h"

namespace nutrotab {

struct LabelIngredient {
  std::string name;  // UTF-8: the program's name of a base food, the BLS name of a code
  double grams = 0.0;
};

struct Label {
  std::string name;                          // UTF-8, as given
  std::vector<LabelIngredient> ingredients;  // each food once, by descending weight
  double recipeGrams = 0.0;                  // the ingredients' weight
  std::optional<double> finalGrams;          // weighed after baking or cooking
  std::optional<double> portionGrams;
  DeclarationAmounts per100g;  // unrounded
  std::vector<DeclarationRow> rows;
  // The ingredients with values the BLS does not give (counted as 0), each with the
  // values' names: "Hafer Flocken (Zucker, Alkohol)".
  std::vector<std::string> emptyValues;
};

struct LabelRequest {
  std::string name;  // UTF-8
  std::optional<double> finalGrams;
  std::optional<double> portionGrams;
};

// The label of the listed foods, each taken from its row of the extract: a base food by its
// BLS code, a code as it stands. A food without a BLS code (of an additional table) or with
// one the extract lacks is refused naming its line. Foods must be loaded.
Outcome MakeLabel(const std::vector<ListedFood>& foods, const BlsSources& sources,
                  const LabelRequest& request, Label& label);

// The notes under the label: what counts as 0, how salt and energy are worked out, what the
// producer must add.
std::vector<std::string> LabelNotes(const Label& label);

// The source line: the BLS and what was done with its values.
std::string LabelSource();

// The forms: a table for the terminal with the ingredients, notes and source; the eight rows
// as CSV (UTF-8, ";"); a page with the label box as on packaging.
std::string LabelText(const Label& label);
std::string LabelCsv(const Label& label);
std::string LabelHtml(const Label& label);

}  // namespace nutrotab

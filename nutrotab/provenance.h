// Where every figure of a menu comes from: per ingredient its grams, its BLS row and what it
// adds to each nutrient, and the menu's totals; as CSV, a page and a table for the terminal.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "editor/editor_contents.h"
#include "nutrotab/bls_sources.h"
#include "nutrotab/menus.h"
#include "nutrotab/table_tool.h"

namespace nutrotab {

struct ProvenanceRow {
  std::string food;  // UTF-8, as the report shows it
  int grams = 0;
  std::string blsCode;  // empty for a food of an additional table
  std::string blsName;  // UTF-8, the extract's name; empty without a code
  // What the ingredient adds, by report line 1..30, as a report line shows an amount.
  std::array<double, data::kSlotCount + 1> amounts{};
};

struct Provenance {
  std::string name;  // UTF-8, the menu's
  std::vector<ProvenanceRow> rows;
  int totalGrams = 0;
  // The menu's totals by report line 1..30, as its report shows them.
  std::array<double, data::kSlotCount + 1> totals{};
};

// The sources of a menu computed from `ingredients` (ComputeMenu or RecomputeSavedMenu):
// each ingredient's contribution by the totals pass on it alone, the totals those of the
// menu. A base food whose BLS code is unknown, or not in the extract, is refused. Foods must
// be loaded.
Outcome TraceMenu(const std::vector<editor::Ingredient>& ingredients, const ComputedMenu& menu,
                  const BlsSources& sources, Provenance& provenance);

// The head of a nutrient's column: its report label and unit, "Vitamin C (mg)".
std::string NutrientHead(data::ReportLine line);

// What the code cell of a food of an additional table says.
inline constexpr std::string_view kNoBlsCode = "kein BLS-Code (Zusatztabelle)";

std::string ProvenanceCsv(const Provenance& provenance);
std::string ProvenanceHtml(const Provenance& provenance);
std::string ProvenanceText(const Provenance& provenance);

}  // namespace nutrotab

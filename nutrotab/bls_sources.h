// Where the foods of a list come from in the BLS: the extract (shipped in
// share/nutrobix/quellen/, or the one the user names) and, for a base food, its BLS code by
// the selection the base table was built from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/food_names.h"
#include "nutrotab/shipped_files.h"
#include "nutrotab/table_tool.h"

namespace nutrotab {

// The source folder shipped with the programs: share/nutrobix/quellen beside their bin
// directory, installed and in the build tree.
fs::path ShippedSourcesDirectory();

struct BlsSources {
  Extract extract;
  fs::path selectionFile;
  std::vector<std::string> baseCodes;  // the code of base food n at n - 1
  std::vector<std::string> baseNames;  // its stored name (CP437), to check the table against
  std::string selectionProblem;        // why the selection could not be read; empty if it was
};

// The citation of the BLS that its licence (CC BY 4.0) asks for, and what the extract
// changed; the outputs add what they changed themselves.
inline constexpr std::string_view kBlsCitation =
    "Max Rubner-Institut (2025): Bundeslebensmittelschlüssel (BLS), Version 4.0 – Deutsche "
    "Nährstoffdatenbank. Karlsruhe. DOI: 10.25826/Data20251217-134202-0. Lizenz: CC BY 4.0 "
    "(https://creativecommons.org/licenses/by/4.0/). Geändert: Auszug (53 von 138 Komponenten, "
    "ohne Herkunfts- und Referenzangaben); Werte unter der Nachweis-/Bestimmungsgrenze und "
    "Spuren sind als „kein Wert“ übernommen.";

// Reads the extract named by `extractFile` (else the shipped one) and the shipped selection.
// Only a missing or damaged extract is refused: the selection is needed only for base foods
// (BlsCodeOf says so then).
Outcome LoadBlsSources(const std::optional<fs::path>& extractFile, BlsSources& sources);

// The BLS code of a food of the loaded tables: a base food's by the selection, when the base
// table holds the name the selection gives it. Empty with `problem` (German) otherwise; a
// food of an additional table has none.
std::optional<std::string> BlsCodeOf(const BlsSources& sources, data::ProductNumber product,
                                     std::string& problem);

// The food's name as the program shows it in a sentence: its first name only (before ":"),
// in UTF-8, upper case only at its start and after a hyphen ("H-Milch 3,5 %").
std::string ProseFoodName(data::ProductNumber product);

}  // namespace nutrotab

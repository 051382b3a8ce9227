// The seasonings of the ranking and its German wording.
#include "nutrotab/ranking_words.h"

#include <array>

#include "nutrotab/food_search.h"
#include "nutrotab/report.h"

namespace nutrotab {

namespace {

// A word of a name that is one of these or ends with one ("JODSALZ", "APFELESSIG",
// "BACKPULVER") marks a food used by the gram. Vegetables of the same names (PAPRIKA,
// LAUCH) and dishes named after a spice (CURRYWURST) are not meant.
constexpr std::array<std::string_view, 36> kUsedByTheGram = {
    "Salz",      "Pfeffer",     "Senf",          "Sojasoße",   "Sojasauce",  "Essig",
    "Balsamico", "Hefe",        "Pulver",        "Brühwürfel", "Bouillon",   "Gewürz",
    "Ingwer",    "Knoblauch",   "Meerrettich",   "Kren",       "Petersilie", "Schnittlauch",
    "Basilikum", "Kräuter",     "Zimt",          "Muskat",     "Curry",      "Oregano",
    "Thymian",   "Rosmarin",    "Kümmel",        "Lorbeer",    "Natron",     "Gelatine",
    "Süßstoff",  "Tomatenmark", "Vanilleschote", "Majoran",    "Dill",       "Koriander",
};

// The grammatical number and gender of the report's names, for "mit dem/der/den meisten".
enum class Article { kDem, kDer, kDen };

}  // namespace

bool EatenByTheGram(std::string_view name) {
  return NameEndsAWordWith(name, kUsedByTheGram);
}

std::string MostOf(data::ReportLine line) {
  std::string name =
      SplitLabel(data::NutrientCatalogue[static_cast<std::size_t>(line)].reportLabel.view()).first;
  Article article = Article::kDem;
  if (name == "Folsäure" || name == "Pantothensäure") article = Article::kDer;
  if (name == "Kilokalorien" || name == "Kilojoule") article = Article::kDen;
  if (name == "Kohlenhydrate" || name == "Ballaststoffe") {
    article = Article::kDen;
    name += "n";  // dative plural
  }
  switch (article) {
    case Article::kDer:
      return "der meisten " + name;
    case Article::kDen:
      return "den meisten " + name;
    default:
      return "dem meisten " + name;
  }
}

std::string Entries(std::size_t count, bool dative) {
  if (count == 1) return "1 Eintrag";
  return std::to_string(count) + (dative ? " Einträgen" : " Einträge");
}

}  // namespace nutrotab

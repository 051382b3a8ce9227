// The table tool's search for foods by a typed text: forgiving where the window's search is
// exact. Umlauts and ß may be typed as ae, oe, ue and ss, case, blanks, hyphens, doubled
// consonants and plural endings do not matter, several words may come in any order, and a
// word that finds nothing anywhere is looked for with one letter more, less or other
// ("jogurt", "spagetti"). A few words that no stored name holds (brand names) stand for
// the generic name. The window's own search (editor/product_lookup.h) stays the plain one.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/packed_value.h"

namespace nutrotab {

// How well a food's name matches, best first. A food's rank is that of its worst-matching
// word; equal means the whole text is the name or one of its " :" alternates.
enum class MatchRank {
  kEqual,
  kWholeWord,     // a word of the name ("MILCH" in "MILCH FETTARM", "EIER" for "ei")
  kCompoundHead,  // the end of a compound, where German puts what the food is ("SCHNITTKÄSE")
  kWordStart,     // the start of a word ("EIGELB" for "ei")
  kWordEnd,       // the end of a word, too short for a head ("SPIEGELEI", "GRIEßBREI")
  kInsideWord,    // anywhere else
  kOneLetterOff,  // with one letter more, less or other, for a word found nowhere else
};

struct FoodMatch {
  int index = 0;  // into the names searched
  MatchRank rank = MatchRank::kEqual;
};

// The names (CP437, as stored, " :" between alternates) that match the typed text (UTF-8),
// best first; names of one rank keep their order. Nothing for a text without letters or
// digits.
std::vector<FoodMatch> MatchNames(std::span<const std::string> names, std::string_view typed);

// Whether a word of the name (CP437, of any " :" alternate) is one of `words` or ends with
// one, in the plain form of the search: "JODSALZ" and "SALZ" for "salz", but not "GESALZEN"
// nor "SALZSTANGEN".
bool NameEndsAWordWith(std::string_view name, std::span<const std::string_view> words);

// The foods of the loaded tables (data::Foods) that match, best first.
struct FoundFood {
  data::ProductNumber product = 0;
  MatchRank rank = MatchRank::kEqual;
};
std::vector<FoundFood> SearchFoods(std::string_view typed);

// The one food a text means among its matches: the only match, or the only one whose name
// equals the text, even when other names contain it. None when no food or several fit, and
// when the matches are only one letter off (they are offered, never taken).
std::optional<data::ProductNumber> TheFoodMeant(const std::vector<FoundFood>& found);

}  // namespace nutrotab

// The forgiving food search: typed text and stored names are both brought into one plain
// form (upper-case ASCII letters and digits, words apart), and the typed words are looked
// for in the names' words, best kind of match first.
#include "nutrotab/food_search.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "data/food_files.h"
#include "data/food_names.h"
#include "platform/text.h"

namespace nutrotab {

namespace {

// The CP437 letters beyond ASCII in plain letters: umlauts without their dots, ß as SS,
// accented letters as their letter.
struct Accented {
  unsigned char cp437;
  std::string_view plain;
};
constexpr Accented kAccented[] = {
    {132, "A"},  {142, "A"},  {131, "A"}, {133, "A"}, {134, "A"}, {143, "A"},  {160, "A"},
    {145, "AE"}, {146, "AE"}, {148, "O"}, {153, "O"}, {147, "O"}, {149, "O"},  {162, "O"},
    {129, "U"},  {154, "U"},  {150, "U"}, {151, "U"}, {163, "U"}, {130, "E"},  {144, "E"},
    {136, "E"},  {137, "E"},  {138, "E"}, {139, "I"}, {140, "I"}, {141, "I"},  {161, "I"},
    {128, "C"},  {135, "C"},  {164, "N"}, {165, "N"}, {152, "Y"}, {225, "SS"},
};

// The plain form of one CP437 character: an upper-case ASCII letter or digit, or the
// letters of kAccented; empty for what separates words.
std::string_view PlainLetters(unsigned char c) {
  static constexpr std::string_view kAscii = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (c >= '0' && c <= '9') return kAscii.substr(c - '0', 1);
  if (c >= 'A' && c <= 'Z') return kAscii.substr(10 + c - 'A', 1);
  if (c >= 'a' && c <= 'z') return kAscii.substr(10 + c - 'a', 1);
  for (const Accented& a : kAccented)
    if (a.cp437 == c) return a.plain;
  return {};
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsVowel(char c) {
  return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U' || c == 'Y';
}

// Umlauts typed as ae, oe, ue become the plain vowel (as the dotted ones did), and a doubled
// consonant counts once ("Brokoli", "Mozarella", ss for ß).
std::string Reduced(std::string_view word) {
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (c == 'E' && !out.empty() && (out.back() == 'A' || out.back() == 'O' || out.back() == 'U') &&
        i > 0 && word[i - 1] == out.back())
      continue;
    if (!out.empty() && out.back() == c && !IsVowel(c) && !IsDigit(c)) continue;
    out += c;
  }
  return out;
}

// The words of a CP437 text in plain letters, not yet reduced. A comma or point between two
// digits joins them ("3,5 %" is the word "35").
std::vector<std::string> RawWords(std::string_view cp437) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const auto c = static_cast<unsigned char>(cp437[i]);
    const std::string_view plain = PlainLetters(c);
    if (!plain.empty()) {
      word += plain;
      continue;
    }
    const bool joinsDigits = (c == ',' || c == '.') && !word.empty() && IsDigit(word.back()) &&
                             i + 1 < cp437.size() && IsDigit(cp437[i + 1]);
    if (joinsDigits) continue;
    if (!word.empty()) words.push_back(std::move(word));
    word.clear();
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string all;
  for (const auto& w : words) all += w;
  return all;
}

// German plural (and case) endings, in plain reduced letters.
constexpr std::array<std::string_view, 7> kEndings = {"ERN", "NEN", "EN", "ER", "E", "N", "S"};

// The word and its stems without a plural ending. A stem keeps at least three letters, four
// before an "s" ("Reis" is no plural of "Rei").
std::vector<std::string> Variants(const std::string& word) {
  std::vector<std::string> variants = {word};
  for (std::string_view e : kEndings) {
    const std::size_t least = e == "S" ? 4 : 3;
    if (word.size() >= e.size() + least && std::string_view(word).ends_with(e))
      variants.push_back(word.substr(0, word.size() - e.size()));
  }
  return variants;
}

// `whole` is `stem` or `stem` with a plural ending.
bool IsFormOf(std::string_view whole, std::string_view stem) {
  if (!whole.starts_with(stem)) return false;
  const std::string_view rest = whole.substr(stem.size());
  return rest.empty() || std::find(kEndings.begin(), kEndings.end(), rest) != kEndings.end();
}

// Whether `a` and `b` differ by at most one letter more, less or other.
bool OneLetterApart(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  if (a.size() == b.size()) return a.substr(i + (i < a.size())) == b.substr(i + (i < b.size()));
  return a.substr(i) == b.substr(i + 1);
}

// Whether some part of `text` is `word` with at most one letter more, less or other.
bool WithinOneLetter(std::string_view word, std::string_view text) {
  // Edit distances of the word's prefixes to the best-ending part of the text so far.
  std::vector<int> column(word.size() + 1);
  for (std::size_t i = 0; i <= word.size(); ++i) column[i] = static_cast<int>(i);
  if (column.back() <= 1) return true;
  for (char t : text) {
    int diagonal = column[0];
    column[0] = 0;  // a part may start anywhere
    for (std::size_t i = 1; i <= word.size(); ++i) {
      const int above = column[i];
      column[i] = std::min({column[i] + 1, column[i - 1] + 1, diagonal + (word[i - 1] != t)});
      diagonal = above;
    }
    if (column.back() <= 1) return true;
  }
  return false;
}

// Brand names that stand for a generic food the names hold. A trademark is not put into a
// shipped name; the search knows it.
struct Synonym {
  std::string_view typed, meant;
};
constexpr Synonym kSynonyms[] = {
    {"NUTELLA", "NUSS NOUGAT CREME"},
};

// One stored name in plain form: each " :" alternate's words and all its letters together.
struct PlainName {
  struct Alternate {
    std::vector<std::string> words;  // reduced
    std::string all;                 // reduced as one word, blanks and hyphens left out
  };
  std::vector<Alternate> alternates;
};

PlainName Plain(std::string_view cp437) {
  PlainName name;
  std::size_t pos = 0;
  while (pos <= cp437.size()) {
    const std::size_t colon = std::min(cp437.find(':', pos), cp437.size());
    const auto raw = RawWords(cp437.substr(pos, colon - pos));
    pos = colon + 1;
    if (raw.empty()) continue;
    PlainName::Alternate alternate;
    for (const auto& w : raw) alternate.words.push_back(Reduced(w));
    alternate.all = Reduced(Joined(raw));
    name.alternates.push_back(std::move(alternate));
  }
  return name;
}

// The best way one typed word (as its variants) is found in a name, if at all.
std::optional<MatchRank> WordRank(const std::vector<std::string>& variants, const PlainName& name) {
  std::optional<MatchRank> best;
  const auto take = [&](MatchRank r) {
    if (!best || r < *best) best = r;
  };
  for (const auto& alternate : name.alternates) {
    for (const auto& v : variants) {
      for (const auto& w : alternate.words) {
        if (IsFormOf(w, v)) take(MatchRank::kWholeWord);
        // A head of four letters, or three for a typed word of three: "EIER" in "HÜHNEREIER"
        // and "TEE" in "KRÄUTERTEE", but not "EIS" in "REIS" nor "EI" in "BREI".
        const std::size_t head = v.size() >= 3 ? 3 : 4;
        for (std::size_t at = 1; at + head <= w.size(); ++at)
          if (IsFormOf(std::string_view(w).substr(at), v)) {
            take(MatchRank::kCompoundHead);
            break;
          }
        if (w.starts_with(v)) take(MatchRank::kWordStart);
        if (w.size() > v.size() && w.ends_with(v)) take(MatchRank::kWordEnd);
      }
      if (alternate.all.find(v) != std::string::npos) take(MatchRank::kInsideWord);
    }
  }
  return best;
}

bool Equals(const std::vector<std::string>& variants, const PlainName& name) {
  for (const auto& alternate : name.alternates)
    for (const auto& v : variants)
      if (IsFormOf(alternate.all, v)) return true;
  return false;
}

}  // namespace

std::vector<FoodMatch> MatchNames(std::span<const std::string> names, std::string_view typed) {
  std::vector<std::string> raw;
  for (auto& w : RawWords(platform::Utf8ToCp437(typed))) {
    const auto synonym =
        std::find_if(std::begin(kSynonyms), std::end(kSynonyms),
                     [&](const Synonym& s) { return Reduced(s.typed) == Reduced(w); });
    if (synonym == std::end(kSynonyms)) {
      raw.push_back(std::move(w));
      continue;
    }
    for (auto& m : RawWords(synonym->meant)) raw.push_back(std::move(m));
  }
  if (raw.empty()) return {};
  std::vector<std::vector<std::string>> words;
  for (const auto& w : raw) words.push_back(Variants(Reduced(w)));
  const auto whole = Variants(Reduced(Joined(raw)));

  std::vector<PlainName> plain;
  plain.reserve(names.size());
  for (const auto& n : names) plain.push_back(Plain(n));

  // Each word's rank in each name; a word that no name holds is looked for one letter off.
  std::vector<std::vector<std::optional<MatchRank>>> ranks(words.size());
  std::vector<std::vector<bool>> nearWord(words.size(), std::vector<bool>(plain.size()));
  for (std::size_t w = 0; w < words.size(); ++w) {
    bool anywhere = false;
    for (const auto& name : plain) {
      ranks[w].push_back(WordRank(words[w], name));
      anywhere = anywhere || ranks[w].back();
    }
    if (anywhere) continue;
    for (std::size_t n = 0; n < plain.size(); ++n)
      for (const auto& v : words[w])
        for (const auto& alternate : plain[n].alternates) {
          if (v.size() < 5 || !WithinOneLetter(v, alternate.all)) continue;
          ranks[w][n] = MatchRank::kOneLetterOff;
          // Among these, a word of the name one letter off comes first.
          for (const auto& word : alternate.words)
            if (OneLetterApart(v, word)) nearWord[w][n] = true;
        }
  }

  struct Scored {
    FoodMatch match;
    int sum = 0;
  };
  std::vector<Scored> found;
  for (std::size_t n = 0; n < plain.size(); ++n) {
    if (Equals(whole, plain[n])) {
      found.push_back({{static_cast<int>(n), MatchRank::kEqual}, 0});
      continue;
    }
    Scored s{{static_cast<int>(n), MatchRank::kEqual}, 0};
    bool all = true;
    for (std::size_t w = 0; w < words.size() && all; ++w) {
      const auto r = ranks[w][n];
      all = r.has_value();
      if (!r) break;
      s.match.rank = std::max(s.match.rank, *r);
      s.sum += static_cast<int>(*r) + (*r == MatchRank::kOneLetterOff && !nearWord[w][n]);
    }
    if (all) found.push_back(s);
  }
  std::stable_sort(found.begin(), found.end(), [](const Scored& a, const Scored& b) {
    if (a.match.rank != b.match.rank) return a.match.rank < b.match.rank;
    return a.sum < b.sum;
  });
  std::vector<FoodMatch> matches;
  for (const auto& s : found) matches.push_back(s.match);
  return matches;
}

bool NameEndsAWordWith(std::string_view name, std::span<const std::string_view> words) {
  const PlainName plain = Plain(name);
  for (std::string_view typed : words) {
    const std::string word = Reduced(Joined(RawWords(platform::Utf8ToCp437(typed))));
    for (const auto& alternate : plain.alternates)
      for (const auto& w : alternate.words)
        if (!word.empty() && std::string_view(w).ends_with(word)) return true;
  }
  return false;
}

std::vector<FoundFood> SearchFoods(std::string_view typed) {
  std::vector<std::string> names;
  for (data::ProductNumber n = 1; n <= data::Foods.ProductCount; ++n)
    names.emplace_back(data::NameText(data::Foods.NameTable[static_cast<std::size_t>(n)]).view());
  std::vector<FoundFood> found;
  for (const auto& m : MatchNames(names, typed))
    found.push_back({static_cast<data::ProductNumber>(m.index + 1), m.rank});
  return found;
}

std::optional<data::ProductNumber> TheFoodMeant(const std::vector<FoundFood>& found) {
  // A name one letter off is only offered: the text may mean a food the table lacks.
  if (found.empty() || found.front().rank == MatchRank::kOneLetterOff) return std::nullopt;
  if (found.size() == 1) return found.front().product;
  const auto equal = std::count_if(found.begin(), found.end(),
                                   [](const FoundFood& f) { return f.rank == MatchRank::kEqual; });
  if (equal == 1) return found.front().product;  // the equal one comes first
  return std::nullopt;
}

}  // namespace nutrotab

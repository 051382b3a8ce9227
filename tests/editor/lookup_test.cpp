// The ingredient question and the search listing, typed as a user would.
#include "editor/product_lookup.h"

#include <gtest/gtest.h>

#include "platform/dos_keys.h"
#include "tests/editor/editor_screen.h"

namespace {

using namespace platform::text_literals;

class Lookup : public testsupport::EditorScreen {};

constexpr const char* kRefusal = "Das war leider keine korrekte Eingabe!";

TEST_F(Lookup, TheQuestionNamesTheOrdinal) {
  Type("0\r");
  editor::LookupResult result;
  ASSERT_TRUE(Finishes([&] { result = editor::LookupProduct("17"_cp); }));
  EXPECT_EQ(Row(0), "Bitte geben Sie nun für das 17. Produkt folgendes ein:");
  EXPECT_EQ(Row(1), "Nummer des Produkts, ein Suchkriterium, oder 0 für das Ende der Eingabe.");
  EXPECT_EQ(Row(2), "0");
  EXPECT_TRUE(result.IsEndMark());
}

TEST_F(Lookup, AtTheFirstIngredientEmptyEscAndZeroEndTheInput) {
  for (const auto& typed : {"\r", "\x1b", "0\r"}) {
    Type(typed);
    editor::LookupResult result{"x"_cp, 5};
    ASSERT_TRUE(Finishes([&] { result = editor::LookupProduct("1"_cp); })) << typed;
    EXPECT_TRUE(result.IsEndMark()) << typed;
  }
}

struct AnswerCase {
  const char* typed;
  bool refused;             // then "0" follows and ends the question
  std::int32_t number;      // when accepted as a number
  const char* search = "";  // when accepted as a search text
};

TEST_F(Lookup, AnswersAtALaterIngredient) {
  const std::string forty(40, 'X'), thirtyNine(39, 'X');
  const std::vector<AnswerCase> cases = {
      {"", true, 0},
      {"   12", false, 12},
      {"12 ", false, 0, "12 "},
      {"-5", true, 0},
      {"645", false, 645},
      {"646", true, 0},
      {"99999999999", true, 0},
      {"$1F", false, 31},
      {"käse", false, 0, "käse"},
      {thirtyNine.c_str(), false, 0, thirtyNine.c_str()},
      {forty.c_str(), true, 0},
  };
  for (const AnswerCase& c : cases) {
    ui::ClearMainWindow();
    Type(std::string(c.typed) + "\r");
    if (c.refused) Type("0\r");
    editor::LookupResult result;
    ASSERT_TRUE(Finishes([&] { result = editor::LookupProduct("2"_cp); })) << c.typed;
    EXPECT_EQ(Row(3) == kRefusal, c.refused) << c.typed;
    if (c.refused) {
      EXPECT_EQ(Row(4), "Bitte geben Sie nun für das 2. Produkt folgendes ein:");
      EXPECT_TRUE(result.IsEndMark()) << c.typed;
    } else {
      EXPECT_EQ(result.Number, c.number) << c.typed;
      EXPECT_EQ(platform::Cp437ToUtf8(result.SearchText.view()), c.search) << c.typed;
    }
  }
}

TEST_F(Lookup, ProductCountItselfIsAcceptedWhenAnAdditionalTableGrowsIt) {
  data::Foods.ProductCount = 700;
  Type("700\r");
  editor::LookupResult result;
  ASSERT_TRUE(Finishes([&] { result = editor::LookupProduct("3"_cp); }));
  EXPECT_EQ(result.Number, 700);
}

// The listing of a search with 30 matches, stopped after `keys` page prompts were answered.
class Listing : public testsupport::EditorScreen {
 protected:
  bool List(const char* folded) {
    return Finishes([&] { editor::ListMatches(platform::Text255(platform::Utf8ToCp437(folded))); });
  }
};

TEST_F(Listing, ThirtyMatchesArePagedFourteenFourteenTwo) {
  // No key: the first page waits at its prompt.
  EXPECT_FALSE(List("KÄSE"));
  EXPECT_EQ(Row(0), "  4. KÄSE SORTE 1 MILD");
  EXPECT_EQ(Row(13), " 17. KÄSE SORTE 14 MILD");
  EXPECT_EQ(Row(14), "");
  EXPECT_EQ(Row(15), "Für weitere Produkte eine Taste drücken, <ESC> für Ende.");

  Type(" ");
  EXPECT_FALSE(List("KÄSE"));
  EXPECT_EQ(Row(0), " 18. KÄSE SORTE 15");
  EXPECT_EQ(Row(13), " 31. KÄSE SORTE 28");
  EXPECT_EQ(Row(15), "Für weitere Produkte eine Taste drücken, <ESC> für Ende.");

  // A cursor key sends two codes and counts as one press.
  Type(" ");
  platform::headless::ExtendedKey(platform::keys::kDown);
  EXPECT_FALSE(List("KÄSE"));
  EXPECT_EQ(Rows(0, 3),
            (std::vector<std::string>{" 32. KÄSE SORTE 29", " 33. KÄSE SORTE 30",
                                      "Das waren alle Produkte - bitte eine Taste drücken.",
                                      ""}));  // the lower-case name is not found

  Type("  x");
  EXPECT_TRUE(List("KÄSE"));
}

TEST_F(Listing, EscAtAPagePromptEndsWithoutTheClosingLine) {
  Esc();
  EXPECT_TRUE(List("KÄSE"));
  EXPECT_EQ(Row(13), " 17. KÄSE SORTE 14 MILD");
  EXPECT_EQ(Row(15), "Für weitere Produkte eine Taste drücken, <ESC> für Ende.");
  EXPECT_EQ(ui::Dialogue.MainWindowLine, 16);
}

TEST_F(Listing, FourteenMatchesFitOnePageWithTheClosingLineOnRow14) {
  Type("x");
  EXPECT_TRUE(List("MILD"));
  EXPECT_EQ(Row(13), " 17. KÄSE SORTE 14 MILD");
  EXPECT_EQ(Row(14), "Das waren alle Produkte - bitte eine Taste drücken.");
}

TEST_F(Listing, ColonNamesAreFoundByEitherNameAndListedWithOderAuch) {
  for (const char* search : {"MILCH", "KUHMILCH"}) {
    Type("x");
    EXPECT_TRUE(List(search));
    EXPECT_EQ(Row(0), "  3. MILCHoder auch KUHMILCH");
    EXPECT_EQ(Row(1), "Das waren alle Produkte - bitte eine Taste drücken.");
  }
}

TEST_F(Listing, NoMatch) {
  EXPECT_TRUE(List("Aoder auch B"));
  EXPECT_EQ(Row(0), "Leider entspricht kein Produkt dem Suchkriterium!");
  EXPECT_EQ(Row(1), "");
}

}  // namespace

// Parsing, questions and the dialogue of the new-product entry.
#include "editor/product_entry.h"

#include <charconv>
#include <string>

#include "data/food_names.h"
#include "editor/editor_contents.h"
#include "editor/menu_composition.h"
#include "editor/product_lookup.h"
#include "platform/sound.h"
#include "ui/dialogue.h"
#include "ui/graphics_start.h"

namespace editor {

using namespace platform::text_literals;

std::optional<double> ParseDecimalNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string normal;  // sign, digits, ".", digits, "e", exponent: what from_chars reads
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') normal.push_back('-');
    ++i;
  }
  const auto digits = [&](std::string& out) {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') out.push_back(text[i++]);
    return i - start;
  };
  std::string whole, fraction;
  const std::size_t wholeDigits = digits(whole);
  bool point = false;
  if (i < text.size() && text[i] == '.') {
    point = true;
    ++i;
    digits(fraction);
  }
  if (wholeDigits == 0 && !point) return std::nullopt;  // no mantissa at all
  normal += whole.empty() ? "0" : whole;
  normal += ".";
  normal += fraction.empty() ? "0" : fraction;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    normal.push_back('e');
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal.push_back(text[i++]);
    std::string exponent;
    if (digits(exponent) == 0) return std::nullopt;
    normal += exponent;
  }
  if (i != text.size()) return std::nullopt;  // not even a blank may follow
  double value = 0.0;
  const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // A huge exponent reads as a number far out of range, a tiny one as 0.
    const bool tiny = normal.find("e-") != std::string::npos;
    return tiny ? 0.0 : (normal[0] == '-' ? -1e308 : 1e308);
  }
  if (ec != std::errc() || end != normal.data() + normal.size()) return std::nullopt;
  return value;
}

Text255 ProductQuestion(data::ValueSlot slot) {
  Text255 q = "Bitte geben Sie nun "_cp;
  if (slot >= 2) q += "die Menge an "_cp;
  q += data::NutrientCatalogue[static_cast<std::size_t>(slot)].entryPrompt;
  q += " ein:"_cp;
  return q;
}

bool EnterProduct() {
  if (!BeginComposition()) return false;
  Text255 name;
  ui::AskLine("Wie soll dieses Produkt heißen ?"_cp, name);
  if (name.empty()) {
    ui::AppendMainLine("Produkteingabe abgebrochen."_cp, true);
    ui::ShowMouse();
    return false;
  }
  Editor.IsProduct = 1;
  Editor.Name = Left(data::FoldName(name.view()), kNameLength);
  ui::ShowMessage("Eingabe eines neuen Produktes"_cp);
  for (data::ValueSlot slot = 1; slot <= data::kSlotCount; ++slot) {
    const Text255 question = ProductQuestion(slot);
    for (;;) {
      Text255 answer;
      ui::AskLine(question, answer);
      if (answer.empty()) answer = "0"_cp;
      const auto value = ParseDecimalNumber(answer.view());
      if (value && *value >= 0.0 && *value <= kMaxProductValue) {
        // Adding 0 turns a typed "-0" into 0, which the report shows as 0.00, not -0.00.
        Editor.Values[static_cast<std::size_t>(slot)] = *value + 0.0;
        ui::AppendMainLine("Eingabe übernommen."_cp, true);
        break;
      }
      platform::sound::Bell();
      ui::AppendMainLine("Die Eingabe war leider nicht korrekt!"_cp, true);
    }
  }
  ui::AppendMainLine("Produkteingabe abgeschlossen."_cp, false);
  ui::ShowMessage("Produkteingabe ok."_cp);
  ui::ShowMouse();
  return true;
}

}  // namespace editor

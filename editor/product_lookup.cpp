// Name folding and whole-number parsing of the product lookup.
#include "editor/product_lookup.h"

namespace editor {

Text255 FoldName(std::string_view text) {
  Text255 out;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b == ':')
      out += "oder auch ";
    else if (b == 129)  // ü
      out.push_back(static_cast<char>(154));
    else if (b == 132)  // ä
      out.push_back(static_cast<char>(142));
    else if (b == 148)  // ö
      out.push_back(static_cast<char>(153));
    else if (b >= 'a' && b <= 'z')
      out.push_back(static_cast<char>(b - 32));
    else
      out.push_back(c);
  }
  return out;
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  // The full value is range-tested: the magnitude may reach 2^31 only for a minus sign.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace editor

// Name folding.
#include "data/food_names.h"

namespace data {

platform::Text255 FoldName(std::string_view text) {
  platform::Text255 out;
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

}  // namespace data

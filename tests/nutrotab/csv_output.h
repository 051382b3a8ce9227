// The output of nutrotab in a test (tests/nutrotab/run_nutrotab.h runs it) split into lines
// and CSV cells.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "nutrotab/csv.h"

namespace nutrotabtest {

// The lines of a text, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// The cells of one line of a CSV separated by ';'.
inline std::vector<std::string> Fields(const std::string& line) {
  const auto records = nutrotab::ParseCsv(line, ';');
  return records.empty() ? std::vector<std::string>{} : records[0].fields;
}

}  // namespace nutrotabtest

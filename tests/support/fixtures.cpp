// Builders of small data files for tests.
#include "tests/support/fixtures.h"

#include <cmath>

#include "tests/support/temp_dir.h"

namespace testsupport {

data::ValueRecord MakeValueRecord(const std::vector<double>& values) {
  data::ValueRecord r;
  for (std::size_t i = 0; i < values.size() && i < 30; ++i) {
    if (std::isnan(values[i])) continue;
    data::SetSlotWord(r, static_cast<int>(i + 1), data::EncodeValue(values[i]).value());
  }
  return r;
}

std::string NamesFileBytes(const std::vector<FixtureFood>& foods) {
  std::string out;
  for (const FixtureFood& f : foods) {
    const data::NameRecord r = data::MakeNameRecord(platform::Text255(f.name));
    out.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return out;
}

std::string ValuesFileBytes(const std::vector<FixtureFood>& foods) {
  std::string out;
  for (const FixtureFood& f : foods) {
    const data::ValueRecord r = MakeValueRecord(f.values);
    out.append(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
  }
  return out;
}

std::string InfoTextBytes(std::size_t size) {
  std::string out;
  for (int k = 0; k < 28; ++k) out += "Abschnitt " + std::to_string(k) + "\r\n$\r\n";
  if (out.size() < size) out.append(size - out.size(), ' ');
  out.resize(size);
  return out;
}

void WriteBaseFiles(int count) {
  std::vector<FixtureFood> foods;
  for (int n = 1; n <= count; ++n) foods.push_back({"FOOD " + std::to_string(n), {100, 10.0 * n}});
  WriteFile("VITAINFO.DAT", InfoTextBytes());
  WriteFile("PRONAMEN.DAT", NamesFileBytes(foods));
  WriteFile("PROWERTE.DAT", ValuesFileBytes(foods));
}

}  // namespace testsupport

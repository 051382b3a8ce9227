// Small data files made by the tests themselves: food tables of a few records and
// information texts of the right size.
#pragma once

#include <string>
#include <vector>

#include "data/packed_value.h"

namespace testsupport {

// One food for a fixture table: a name and its 30 values (NaN = not given).
struct FixtureFood {
  std::string name;            // CP437
  std::vector<double> values;  // slots 1..30 at index 0..29; missing ones count as not given
};

// The bytes of a names file and a values file for these foods.
std::string NamesFileBytes(const std::vector<FixtureFood>& foods);
std::string ValuesFileBytes(const std::vector<FixtureFood>& foods);
// A record whose every slot is absent except those given.
data::ValueRecord MakeValueRecord(const std::vector<double>& values);

// A VITAINFO.DAT of exactly `size` bytes with 28 sections ("Abschnitt k" lines) and padding.
std::string InfoTextBytes(std::size_t size = 12615);

// Writes VITAINFO.DAT, PRONAMEN.DAT and PROWERTE.DAT with `count` foods named "FOOD n",
// each 100 g portion with kJ = 10 * n, into the current directory.
void WriteBaseFiles(int count = 645);

}  // namespace testsupport

// libFuzzer target for the reader of profile files: any bytes are refused, each refusal
// naming its line, or read as a profile whose every label fits the report line and whose
// amounts are above 0, with a target's upper level above it and a range's top above its
// lower end.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/reference_profiles.h"
#include "tests/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Check;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> refusals;
  const auto profile = data::ProfileFromCsv(bytes, "fuzz.csv", refusals);
  Check(profile.has_value() == refusals.empty());
  if (!profile) {
    for (const std::string& r : refusals)
      Check(r.rfind("Zeile ", 0) == 0 || r == "Die Datei fuzz.csv nennt keinen Nährstoff.");
    return 0;
  }
  bool any = false;
  for (std::size_t l = 1; l <= data::kSlotCount; ++l) {
    const data::ReferenceAmount& a = profile->amounts[l];
    Check(profile->labels[l].size() == 23);
    Check(profile->labels[l].view().find("  ") != std::string_view::npos);
    if (!a.amount) continue;
    any = true;
    Check(*a.amount > 0.0);
    if (a.upperLevel) Check(a.bezug == data::Bezug::kZufuhr && *a.upperLevel > *a.amount);
    if (a.rangeTop) Check(a.bezug == data::Bezug::kZufuhr && *a.rangeTop > *a.amount);
  }
  Check(any);
  return 0;
}

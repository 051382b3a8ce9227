// The units and labels of report lines.
#include "nutrotab/report.h"

#include "nutrotab/csv.h"
#include "nutrotab/table_pairs.h"
#include "platform/text.h"

namespace nutrotab {

std::string NutrientUnit(ReportKind kind, data::ReportLine line) {
  if (line == 1) return kind == ReportKind::kProduct ? "g" : "kcal";
  if (line == 2) return "kJ";
  std::string unit = Trim(data::MenuTotalUnit(line));
  return unit == "ug" ? "µg" : unit;
}

std::pair<std::string, std::string> SplitLabel(std::string_view cp437Label) {
  const auto gap = cp437Label.find("  ");
  if (gap == std::string_view::npos) return {platform::Cp437ToUtf8(Trim(cp437Label)), {}};
  return {platform::Cp437ToUtf8(Trim(cp437Label.substr(0, gap))),
          platform::Cp437ToUtf8(Trim(cp437Label.substr(gap)))};
}

bool NamesReference(const Report& report) {
  return !data::IsProgramProfile(report.reference);
}

std::string ShownUtf8(std::string_view cp437) {
  return EscapeControls(platform::Cp437ToUtf8(cp437));
}

}  // namespace nutrotab

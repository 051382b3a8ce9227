// Saved reports read back line by line against the texts the report model writes.
#include "nutrotab/report_reading.h"

#include <algorithm>
#include <tuple>

#include "editor/editor_contents.h"
#include "editor/report_text.h"
#include "editor/totals.h"

namespace nutrotab {

namespace {

// The fixed texts of a report, as the editor's report text writes them.
constexpr std::string_view kNamePrefix = editor::report_texts::kNamePrefix.view();
constexpr std::string_view kMadeOf = editor::report_texts::kMadeOf.view();
constexpr std::string_view kContains = editor::report_texts::kContains.view();
constexpr std::string_view kMenuHeader = editor::report_texts::kMenuHeader.view();
constexpr std::string_view kProductHeader = editor::report_texts::kProductHeader.view();
constexpr std::string_view kGap = editor::kColumnGap;

// A number as FixedField writes it, at `pos`: leading blanks filling at least 8 characters,
// digits, a point and two digits. Advances `pos` past it.
std::optional<double> ReadFixedField(std::string_view s, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < s.size() && s[pos] == ' ') ++pos;
  const std::size_t digits = pos;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
  if (pos == digits || pos + 3 > s.size() || s[pos] != '.') return std::nullopt;
  if (s[pos + 1] < '0' || s[pos + 1] > '9' || s[pos + 2] < '0' || s[pos + 2] > '9')
    return std::nullopt;
  pos += 3;
  const std::size_t width = pos - start;
  // A wider number takes the whole field; a narrow one is padded to exactly 8.
  if (width < 8 || (width > 8 && digits != start)) return std::nullopt;
  return std::stod(std::string(s.substr(digits, pos - digits)));
}

bool Consume(std::string_view s, std::size_t& pos, std::string_view text) {
  if (s.substr(pos, text.size()) != text) return false;
  pos += text.size();
  return true;
}

// A menu report line of a report saved with `profile`: its label, gap, amount, unit, and
// for lines with a daily amount the gap, the coverage and " %".
std::optional<ReportNutrient> ParseMenuLine(std::string_view s, data::ReportLine line,
                                            const data::ReferenceProfile& profile) {
  const platform::Text255& label = profile.labels[static_cast<std::size_t>(line)];
  std::size_t pos = 0;
  if (!Consume(s, pos, label.view()) || !Consume(s, pos, kGap)) return std::nullopt;
  const auto amount = ReadFixedField(s, pos);
  if (!amount || !Consume(s, pos, data::MenuTotalUnit(line))) return std::nullopt;
  ReportNutrient n;
  std::tie(n.name, n.dailyText) = SplitLabel(label.view());
  n.amount = *amount;
  if (profile.amounts[static_cast<std::size_t>(line)].amount) {
    if (!Consume(s, pos, kGap)) return std::nullopt;
    const auto coverage = ReadFixedField(s, pos);
    if (!coverage || !Consume(s, pos, " %")) return std::nullopt;
    n.coverage = *coverage;
  }
  if (pos != s.size()) return std::nullopt;
  return n;
}

std::optional<ReportNutrient> ParseProductLine(std::string_view s, data::ReportLine line) {
  const auto& row = data::NutrientCatalogue[static_cast<std::size_t>(line)];
  std::size_t pos = 0;
  if (!Consume(s, pos, row.productLabel.view()) || !Consume(s, pos, kGap)) return std::nullopt;
  const auto amount = ReadFixedField(s, pos);
  if (!amount || pos != s.size()) return std::nullopt;
  ReportNutrient n;
  n.amount = *amount;
  if (line == 1) {
    n.name = SplitLabel(row.productLabel.view()).first;
    return n;
  }
  // Slots 2..30 hold what menu lines 2..30 show: the same nutrients, units and daily amounts.
  std::tie(n.name, n.dailyText) = SplitLabel(data::ReportLabel(line).view());
  if (data::HasDailyAmount(line)) n.coverage = editor::Coverage(line, n.amount);
  return n;
}

// An ingredient line: the grams right-aligned in 5 characters, " g  ", the folded name.
std::optional<ReportIngredient> ParseIngredientLine(std::string_view s) {
  if (s.size() < 9 || s.substr(5, 4) != " g  ") return std::nullopt;
  const std::string_view field = s.substr(0, 5);
  const auto first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view digits = field.substr(first);
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const int grams = std::stoi(std::string(digits));
  if (grams > editor::kMaxGrams) return std::nullopt;
  return ReportIngredient{grams, std::string(s.substr(9))};
}

}  // namespace

std::optional<Report> ParseReport(std::string_view bytes, std::string& problem) {
  data::FillDailyDoseTable();
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto end = bytes.find(editor::kReportLineEnd, pos);
    if (end == std::string_view::npos) {
      problem = "Zeile " + std::to_string(lines.size() + 1) + " endet nicht mit CR LF";
      return std::nullopt;
    }
    const std::string_view line = bytes.substr(pos, end - pos);
    if (line.find_first_of("\r\n") != std::string_view::npos || line.size() > 255) {
      problem = "Zeile " + std::to_string(lines.size() + 1) + " ist keine Berichtszeile";
      return std::nullopt;
    }
    lines.emplace_back(line);
    pos = end + editor::kReportLineEnd.size();
  }
  std::size_t at = 0;
  auto wrong = [&](std::size_t index) {
    problem = "Zeile " + std::to_string(index + 1) + " ist nicht, was ein Bericht dort hat";
    return std::nullopt;
  };
  auto is = [&](std::size_t index, std::string_view text) {
    return index < lines.size() && lines[index] == text;
  };
  if (lines.empty() || lines[0].rfind(kNamePrefix, 0) != 0) return wrong(0);
  Report r;
  r.name = lines[0].substr(kNamePrefix.size());
  if (!is(1, kMadeOf)) return wrong(1);
  if (!is(2, "")) return wrong(2);
  at = editor::kFirstIngredientLine;
  if (is(at, kProductHeader)) {
    r.kind = ReportKind::kProduct;
    r.reference = data::ActiveReference();
    if (!is(at + 1, "")) return wrong(at + 1);
    at += 2;
    for (data::ReportLine l = 1; l <= data::kSlotCount; ++l, ++at) {
      if (at >= lines.size()) return wrong(at);
      const auto n = ParseProductLine(lines[at], l);
      if (!n) return wrong(at);
      r.nutrients[static_cast<std::size_t>(l)] = *n;
    }
  } else {
    while (at < lines.size() && !lines[at].empty()) {
      const auto ing = ParseIngredientLine(lines[at]);
      if (!ing || r.ingredients.size() == editor::MaxIngredients) return wrong(at);
      r.ingredients.push_back(*ing);
      ++at;
    }
    if (r.ingredients.empty()) return wrong(editor::kFirstIngredientLine);
    const std::string_view middle[] = {"", kContains, "", kMenuHeader, ""};
    for (std::string_view text : middle) {
      if (!is(at, text)) return wrong(at);
      ++at;
    }
    // The labels name the profile the menu was saved with: the chosen one or one of the
    // built-in ones. Where none fits, the one read farthest says which line is wrong.
    std::size_t farthest = at;
    auto readWith = [&](const data::ReferenceProfile& profile) {
      std::size_t line = at;
      for (data::ReportLine l = 1; l <= data::kSlotCount; ++l, ++line) {
        const auto n = line < lines.size() ? ParseMenuLine(lines[line], l, profile) : std::nullopt;
        if (!n) {
          farthest = std::max(farthest, line);
          return false;
        }
        r.nutrients[static_cast<std::size_t>(l)] = *n;
      }
      r.reference = profile;
      at = line;
      return true;
    };
    bool read = readWith(data::ActiveReference());
    if (!read)
      for (const data::ReferenceProfile& profile : data::BuiltInProfiles())
        if ((read = readWith(profile))) break;
    if (!read) return wrong(farthest);
  }
  if (at != lines.size()) return wrong(at);
  r.lines = std::move(lines);
  return r;
}

void CompareAnew(Report& report) {
  if (report.kind == ReportKind::kMenu) {
    const std::size_t first = report.lines.size() - data::kSlotCount;
    for (data::ReportLine l = 1; l <= data::kSlotCount; ++l) {
      ReportNutrient& n = report.nutrients[static_cast<std::size_t>(l)];
      // The line's slot total: line 1 shows the kilocalories of the kilojoules.
      const double slotTotal = l == 1 ? n.amount * data::kKilojoulesPerKilocalorie : n.amount;
      n.dailyText = SplitLabel(data::ReportLabel(l).view()).second;
      n.coverage = editor::MenuLineFigures(l, slotTotal).coverage;
      report.lines[first + static_cast<std::size_t>(l) - 1] =
          editor::MenuLineText(l, slotTotal).view();
    }
  }
  report.reference = data::ActiveReference();
}

}  // namespace nutrotab

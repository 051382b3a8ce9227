// libFuzzer target for the reader of saved reports: any bytes are refused or read as a menu
// or product report whose every form (text, CSV, page) can be made, whose text form is the
// bytes themselves as UTF-8 with LF, and whose text and CSV hold no raw control byte.
#include <cstdint>
#include <string>
#include <string_view>

#include "nutrotab/csv.h"
#include "nutrotab/report.h"
#include "nutrotab/report_forms.h"
#include "nutrotab/report_reading.h"
#include "tests/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzzsupport::Check;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const auto report = nutrotab::ParseReport(bytes, problem);
  if (!report) {
    Check(problem.rfind("Zeile ", 0) == 0);
    return 0;
  }
  Check(report->kind != nutrotab::ReportKind::kDay);
  if (report->kind == nutrotab::ReportKind::kMenu) {
    Check(!report->ingredients.empty() && report->ingredients.size() <= 100);
    for (const auto& ing : report->ingredients) Check(ing.grams >= 0 && ing.grams <= 10000);
  } else {
    Check(report->ingredients.empty());
  }
  // Each line as the terminal shows it: UTF-8, control bytes escaped, ended by LF.
  std::string shown;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    Check(end != std::string_view::npos);  // a report's every line ends with CR LF
    shown += nutrotab::ShownUtf8(bytes.substr(start, end - start)) + "\n";
    start = end + 2;
  }
  const std::string text = nutrotab::ReportUtf8Text(*report);
  Check(text == shown);
  const std::string csv = nutrotab::ReportCsv(*report);
  Check(csv.rfind("Art;Bezeichnung;", 0) == 0);
  // Neither carries a control byte but its line ends.
  for (const std::string& form : {text, csv})
    for (char c : form) Check(c == '\n' || !nutrotab::HasControlByte(std::string_view(&c, 1)));
  const std::string page = nutrotab::ReportHtml(*report);
  Check(page.find("<script") == std::string::npos);
  return 0;
}

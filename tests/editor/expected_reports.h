// The expected report files of two fixtures, written out by hand: the menu FRÜHSTÜCK of
// 200 g APFEL, 50 g BROT and 100 g MILCH:KUHMILCH (no portion size, so per gram), and the
// product KÄSEBROT (250 g portion, 1000.5 kJ, 25 ug biotin).
#pragma once

#include <string>
#include <vector>

#include "platform/text.h"

namespace testsupport {

// CP437 bytes of the lines, each ended by CR LF.
inline std::string ReportBytes(const std::vector<std::string>& utf8Lines) {
  std::string bytes;
  for (const std::string& line : utf8Lines) bytes += platform::Utf8ToCp437(line) + "\r\n";
  return bytes;
}

inline std::string ExpectedMenuReport() {
  return ReportBytes({
      "Das Menü/Produkt heißt FRÜHSTÜCK",
      "und es besteht aus",
      "",
      "  200 g  APFEL",
      "   50 g  BROT",
      "  100 g  MILCHoder auch KUHMILCH",
      "",
      "und es enthält mindestens:",
      "",
      "Inhaltsstoff    Tagesdosis     Menüdosis     Deckungsgrad",
      "",
      "Kilokalorien       2200        597.51            27.16 %",
      "Kilojoule          9200       2500.00            27.17 %",
      "Eiweiß             50 g         10.00  g         20.00 %",
      "Fett                  -         20.00  g",
      "Kohlenhydrate         -         20.00  g",
      "Ballaststoffe      30 g          0.00  g          0.00 %",
      "Natrium         5000 mg          0.00 mg          0.00 %",
      "Kalium          3500 mg          0.00 mg          0.00 %",
      "Calcium          800 mg          0.00 mg          0.00 %",
      "Phosphor         800 mg          0.00 mg          0.00 %",
      "Magnesium        350 mg          0.00 mg          0.00 %",
      "Eisen             18 mg          0.00 mg          0.00 %",
      "Jod              200 ug          0.00 ug          0.00 %",
      "Fluor           1000 ug          0.00 ug          0.00 %",
      "Mangan          3500 ug          0.00 ug          0.00 %",
      "Kupfer          3000 ug          0.00 ug          0.00 %",
      "Zink              15 mg          0.00 mg          0.00 %",
      "Vitamin A       1000 ug          0.00 ug          0.00 %",
      "Vitamin B1       1.4 mg          0.00 mg          0.00 %",
      "Vitamin B2       1.5 mg          0.00 mg          0.00 %",
      "Vitamin B6       1.8 mg          0.00 mg          0.00 %",
      "Vitamin B12        5 ug          0.00 ug          0.00 %",
      "Vitamin C         75 mg        150.00 mg        200.00 %",
      "Vitamin D          5 ug          0.00 ug          0.00 %",
      "Vitamin E         12 mg          0.00 mg          0.00 %",
      "Vitamin K       1500 ug          0.00 ug          0.00 %",
      "Niacin            18 mg          0.00 mg          0.00 %",
      "Folsäure         160 ug          0.00 ug          0.00 %",
      "Pantothensäure     8 mg          0.00 mg          0.00 %",
      "Biotin           130 ug          0.00 ug          0.00 %",
  });
}

inline std::string ExpectedProductReport() {
  return ReportBytes({
      "Das Menü/Produkt heißt KÄSEBROT",
      "und es besteht aus",
      "",
      "Inhaltsstoff          Dosis der Portion",
      "",
      "Portionsgröße  in  g        250.00",
      "Kilojoule                  1000.50",
      "Eiweiß         in  g          0.00",
      "Fett           in  g          0.00",
      "Kohlenhydrate  in  g          0.00",
      "Ballaststoffe  in  g          0.00",
      "Natrium        in mg          0.00",
      "Kalium         in mg          0.00",
      "Calcium        in mg          0.00",
      "Phosphor       in mg          0.00",
      "Magnesium      in mg          0.00",
      "Eisen          in mg          0.00",
      "Jod            in ug          0.00",
      "Fluor          in ug          0.00",
      "Mangan         in ug          0.00",
      "Kupfer         in ug          0.00",
      "Zink           in mg          0.00",
      "Vitamin A      in ug          0.00",
      "Vitamin B1     in mg          0.00",
      "Vitamin B2     in mg          0.00",
      "Vitamin B6     in mg          0.00",
      "Vitamin B12    in ug          0.00",
      "Vitamin C      in mg          0.00",
      "Vitamin D      in ug          0.00",
      "Vitamin E      in mg          0.00",
      "Vitamin K      in ug          0.00",
      "Niacin         in mg          0.00",
      "Folsäure       in ug          0.00",
      "Pantothensäure in mg          0.00",
      "Biotin         in ug         25.00",
  });
}

}  // namespace testsupport

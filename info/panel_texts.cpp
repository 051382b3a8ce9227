// Panel texts: the program's description and contact, and the acknowledgements, among them
// the source of the food data, whose licence asks to name it and what was changed.
#include "info/panel_texts.h"

namespace info {

using namespace platform::text_literals;

const PanelTexts& AboutPanelTexts() {
  static const PanelTexts texts = {
      "PRG-Info"_cp,        " Lebensmittel- "_cp, " Info-Programm "_cp, "  Version 2.2  "_cp,
      " ------------- "_cp, " (c) 2026 Team "_cp, " Nutrobix-Team "_cp, " ------------- "_cp,
      "    Kontakt    "_cp, " Nutrobix-Team "_cp, " Postfach 1234 "_cp, " 12345 Beispiel"_cp,
      " Tel: 0123/4567"_cp,
  };
  return texts;
}

const PanelTexts& CreditsPanelTexts() {
  static const PanelTexts texts = {
      "Dank an"_cp,
      "Nährwertdaten:"_cp,
      "BLS 4.0 (2025)"_cp,
      "Max Rubner-"_cp,
      "Institut (MRI)"_cp,
      "Lizenz CC BY 4.0"_cp,
      "geändert: Auszug"_cp,
      "mehr: QUELLEN.md"_cp,  // the full notice, seeded beside the data files
      "Zeichensatz aus"_cp,
      "console-setup"_cp,
      "SDL2, ncurses"_cp,
      {},
      {},
  };
  return texts;
}

}  // namespace info

// The help table: fixed entries of the program's and the editor's commands, a common frame
// for the nutrients.
#include "info/help_texts.h"

#include <array>

namespace info {

using namespace platform::text_literals;

namespace {

struct HelpEntry {
  Help help;
  std::vector<Text255> lines;
};

const std::vector<HelpEntry>& FixedEntries() {
  static const std::vector<HelpEntry> entries = {
      {Help::kAbout,
       {"Dieser Menüpunkt erteilt Ihnen weitere"_cp, "Informationen über dieses Programm."_cp,
        "Z.B. Autor, Versionsnummer usw."_cp}},
      {Help::kCredits,
       {"Dieser Menüpunkt teilt Ihnen mit, ob"_cp, "weitere Personen oder Firmen an der"_cp,
        "Erstellung dieses Programmes beteiligt"_cp, "waren."_cp, ""_cp,
        "Es erfolgt eine namentliche Aufzählung."_cp}},
      {Help::kLoadTable,
       {"Dieser Menüpunkt ermöglicht Ihnen das"_cp, "Einlesen der Daten der Zusatztabelle"_cp,
        "in den Speicherbereich von Nutrobix."_cp, ""_cp, "Danach stehen Ihnen weitere Produkte"_cp,
        "und Menüs zur Verwendung in eigenen"_cp, "Menüs zur Verfügung. Wollen Sie Ihre"_cp,
        "selbst eingegebenen Produkte nutzen,"_cp, "müssen Sie den Menüpunkt anwählen!"_cp}},
      {Help::kLoadTableE1,
       {"Dieser Menüpunkt ermöglicht Ihnen das"_cp, "Einlesen der Daten der Extra-Zusatz- "_cp,
        "Tabelle mit der Nummer #1.           "_cp, ""_cp,
        "Diese Tabelle existiert zunächst nicht."_cp, "Sie können sie anlegen, wenn Ihre erste"_cp,
        "Tabelle voll ist. Sie können auch die  "_cp, "Tabellen anderer Anwender integrieren. "_cp,
        "Lesen Sie Einzelheiten im Manual nach. "_cp}},
      {Help::kLoadTableE2,
       {"Dieser Menüpunkt ermöglicht Ihnen das"_cp, "Einlesen der Daten der Extra-Zusatz- "_cp,
        "Tabelle mit der Nummer #2.           "_cp, ""_cp,
        "Diese Tabelle existiert zunächst nicht."_cp, "Sie können sie anlegen, wenn Ihre erste"_cp,
        "Tabelle voll ist. Sie können auch die  "_cp, "Tabellen anderer Anwender integrieren. "_cp,
        "Lesen Sie Einzelheiten im Manual nach. "_cp}},
      {Help::kLoadTableE3,
       {"Dieser Menüpunkt ermöglicht Ihnen das"_cp, "Einlesen der Daten der Extra-Zusatz- "_cp,
        "Tabelle mit der Nummer #3.           "_cp, ""_cp,
        "Diese Tabelle existiert zunächst nicht."_cp, "Sie können sie anlegen, wenn Ihre erste"_cp,
        "Tabelle voll ist. Sie können auch die  "_cp, "Tabellen anderer Anwender integrieren. "_cp,
        "Lesen Sie Einzelheiten im Manual nach. "_cp}},
      {Help::kTableInfo,
       {"Benutzen Sie diesen Menüpunkt, wenn Sie"_cp, "über den augenblicklichen Zustand der"_cp,
        "Zusatztabelle informiert werden wollen."_cp, ""_cp,
        "Ihnen werden daraufhin Informationen"_cp, "über die Gesamtzahl der Plätze und der"_cp,
        "zur Zeit nocht freien Plätze erteilt."_cp, ""_cp,
        "Diese Werte sind natürlich temporär!"_cp}},
      {Help::kAppendEntry,
       {"Dieser Menüpunkt ermöglicht Ihnen die"_cp, "Aufnahme eines selbst-editierten Menüs"_cp,
        "oder Produktes in die Zusatztabelle."_cp, ""_cp,
        "Dazu muß die Zusatztabelle geladen sein"_cp, "und noch mindestens einen freien Platz"_cp,
        "aufweisen."_cp, "Ihr neues Menü/Produkt wird dadurch"_cp,
        "auch automatisch abgespeichert!"_cp}},
      {Help::kDeleteLastEntry,
       {"Falls Sie einmal ein Menü oder Produkt"_cp, "in die Zusatztabelle aufgenommen haben,"_cp,
        "welches sich dann als doppelt, unnütz"_cp, "oder fehlerhaft erweist, können Sie es"_cp,
        "mit diesem Menüpunkt wieder löschen."_cp, ""_cp, "Beachten Sie aber, daß Sie immer nur"_cp,
        "das letzte Menü bzw. Produkt in der"_cp, "Zusatztabelle löschen können."_cp}},
      {Help::kUnloadTable,
       {"Dieser Menüpunkt entfernt die zuvor"_cp, "geladene Zusatztabelle aus dem Speicher."_cp,
        ""_cp, "Dies kann sinnvoll sein, wenn Sie mit"_cp,
        "einem langsamen Computer arbeiten und"_cp, "die Zusatztabelle nicht mehr brauchen."_cp,
        ""_cp, "Die Entfernung ist auch notwendig vor "_cp,
        "dem Einladen einer neuen Zusatztabelle."_cp}},
      {Help::kDosShell,
       {"Dieser Menüpunkt ermöglicht Ihnen den"_cp, "Aufruf der DOS-Ebene aus Nutrobix"_cp,
        "heraus."_cp, "Sie können so Inhaltsverzeichnisse"_cp,
        "wechseln oder \"renamen\" um z.B. weitere"_cp, "Zusatztabellen nutzen zu können."_cp,
        "Beachten Sie dabei, daß Ihnen auf der"_cp, "DOS-Ebene erheblich weniger Speicher"_cp,
        "als üblich zur Verfügung steht!"_cp}},
      {Help::kViewer,
       {"Wenn Sie Menüs oder Produkte statt auf"_cp, "den Drucker in eine Datei ausgegeben"_cp,
        "haben, können Sie sich diese mit dem"_cp, "Programm Blattlux immer wieder ansehen."_cp,
        "Das funktioniert auch unter Nutrobix."_cp, ""_cp,
        "Wählen Sie einfach diesen Menüpunkt an"_cp, "und beantworten Sie die zwei folgenden"_cp,
        "Fragen. Nutrobix ruft dann Blattlux auf."_cp}},
      {Help::kQuit,
       {"Zum entgültigen Verlassen von Nutrobix"_cp, "wählen Sie bitte diesen Menüpunkt."_cp, ""_cp,
        "Sie gelangen dann sofort zur DOS-Ebene"_cp, "bzw. zu Ihrer DOS-Benutzeroberfläche"_cp,
        "zurück."_cp, ""_cp, "Bitte vergessen Sie vorher nicht das"_cp,
        "Eintragen Ihres letzten Produkts/Menüs."_cp}},
      {Help::kEnterProduct,
       {"Wenn Sie Ihrer Zusatztabelle ein"_cp, "neues Produkt hinzufügen wollen,"_cp,
        "müssen Sie dieses Produkt zunächst"_cp, "editieren. Dazu dient dieser Menü-"_cp,
        "punkt."_cp, "Beantworten Sie alle Fragen und"_cp, "geben Sie Dosis-Daten, soweit Sie"_cp,
        "Ihnen vorliegen, ein. Danach kann"_cp, "das Produkt eingetragen werden."_cp}},
      {Help::kComposeMenu,
       {"Dieser Menüpunkt ermöglicht Ihnen das"_cp, "Eingeben Ihrer persönlichen Menüs und"_cp,
        "Gerichte."_cp, "Sie können bis zu 100 verschiedene"_cp,
        "Zutaten (= Produkte) in einem einzigen"_cp, "Menü zusammenstellen."_cp,
        "Alle Inhaltsstoffe des Menüs können"_cp, "aufgelistet, gedruckt und später auch"_cp,
        "wiederverwendet werden."_cp}},
      {Help::kShowReport,
       {"Wenn Sie mit den Menüpunkten \"Produkt"_cp, "editieren\" oder \"Menü editieren\" eine"_cp,
        "Zusammenstellung im Bereich des Editors"_cp, "erzeugt haben, können Sie sich mit"_cp,
        "diesem Menüpunkt alle Inhaltsstoffe"_cp, "anzeigen lassen."_cp, ""_cp,
        "Die Darstellung der Werte erfolgt auf"_cp, "mehreren Bildschirmseiten."_cp}},
      {Help::kPrintReport,
       {"Die Darstellung der Inhaltsstoffe kann"_cp, "auch auf einen Drucker umgeleitet"_cp,
        "werden."_cp, "Sie haben so alle Daten jederzeit zur"_cp,
        "Verfügung und entwickeln mit der Zeit"_cp, "eine richtige Rezeptsammlung."_cp, ""_cp,
        "Natürlich muß auch ein Drucker ange-"_cp, "schlossen und \"ONLINE\" sein."_cp}},
      {Help::kSaveReport,
       {"Allen Anwendern, denen (jetzt) noch"_cp, "kein Drucker zur Verfügung steht, ist"_cp,
        "dieser Menüpunkt von Nutzen."_cp, "Die Darstellung der Inhaltsstoffe wird"_cp,
        "dabei in eine Datei umgeleitet, die"_cp, "den Produkt- bzw. Menünamen trägt."_cp, ""_cp,
        "Diese Daten können dann immer wieder"_cp, "angesehen und ausgedruckt werden."_cp}},
      {Help::kClearEditor,
       {"Bevor Sie nach der Eingabe eines Menüs"_cp, "ein neues Produkt oder Menü editieren"_cp,
        "können, müssen Sie zunächst den alten"_cp, "Eintrag löschen, da der Editor immer"_cp,
        "nur ein Objekt verarbeiten kann."_cp, ""_cp, "Vergessen Sie nicht, Ihr Menü oder Pro-"_cp,
        "dukt in die Zusatztabelle aufzunehmen,"_cp, "bevor Sie diesen Menüpunkt anwählen."_cp}},
  };
  return entries;
}

// Line 9 of the nutrient frame, in the order of the nutrient entries of Help.
const std::array<Text255, kNutrientHelpEntries>& NutrientNames() {
  static const std::array<Text255, kNutrientHelpEntries> names = {
      "Vitamin A"_cp,     "Vitamin B1"_cp,     "Vitamin B2"_cp, "Vitamin B6"_cp, "Vitamin B12"_cp,
      "Vitamin C"_cp,     "Vitamin D"_cp,      "Vitamin E"_cp,  "Vitamin K"_cp,  "Niacin"_cp,
      "Folsäure"_cp,      "Pantothensäure"_cp, "Biotin"_cp,     "Eiweiß"_cp,     "Fette"_cp,
      "Kohlenhydrate"_cp, "Ballaststoffe"_cp,  "Natrium"_cp,    "Kalium"_cp,     "Calcium"_cp,
      "Phosphor"_cp,      "Magnesium"_cp,      "Eisen"_cp,      "Jod"_cp,        "Fluor"_cp,
      "Mangan"_cp,        "Kupfer"_cp,         "Zink"_cp,
  };
  return names;
}

}  // namespace

std::vector<Text255> HelpLines(Help help) {
  const int n = static_cast<int>(help) - static_cast<int>(Help::kVitaminA);
  if (n >= 0 && n < kNutrientHelpEntries) {
    std::vector<Text255> lines = {
        "Dieses Hauptmenü gehört zu denen, die"_cp,  "Sie über die Funktionsweise der "_cp,
        "Nahrungsinhaltsstoffe informieren."_cp,     ""_cp,
        "Dieses Menü enthält Informationen über"_cp,
    };
    lines.push_back(help < Help::kProtein  ? "verschiedene Vitamine."_cp
                    : help < Help::kSodium ? "verschiedene Nährstoffe."_cp
                                           : "verschiedene Mineralstoffe."_cp);
    lines.push_back(""_cp);
    lines.push_back("Hier handelt es sich um:"_cp);
    lines.push_back(NutrientNames()[static_cast<std::size_t>(n)]);
    return lines;
  }
  for (const HelpEntry& e : FixedEntries())
    if (e.help == help) return e.lines;
  return {};
}

}  // namespace info

// The additional-table commands. The files are changed only through data/additional_tables,
// under the table's lock, which never writes a table another program replaced meanwhile; a
// failed write leaves memory as it was.
#include "app/table_commands.h"

#include "data/additional_tables.h"
#include "data/food_files.h"
#include "editor/editor_contents.h"
#include "editor/totals.h"
#include "ui/dialogue.h"

namespace app {

using namespace platform::text_literals;
using data::Additional;
using data::Foods;

namespace {

Text255 DefectMessage(const Text255& file) {
  return "Datei "_cp + file + " existiert nicht, oder ist defekt!"_cp;
}

constexpr Text255 kChangedRefusal = "Die Zusatztabelle wurde geändert; bitte neu laden!"_cp;

// Takes the table's lock (shared to load it, exclusive to change it). When that fails, the
// message says why: another program holds it, or a journal of the table was left alone
// (its lines in the main window say which and what to do).
bool TableLocked(platform::TableLock& lock, platform::LockMode mode, const Text255& busy,
                 const Text255& refused) {
  const platform::PairAccess access = data::LockAdditionalTable(lock, mode);
  if (access.rc == platform::kIoOk) return true;
  if (access.rc == platform::kIoSharingViolation) {
    ui::ShowMessage(busy);
    return false;
  }
  ui::ClearMainWindow();
  for (const Text255& line : data::JournalRefusalLines(access)) ui::AppendMainLine(line, false);
  ui::ShowMessage(refused);
  return false;
}

bool LockedForChange(platform::TableLock& lock) {
  return TableLocked(lock, platform::LockMode::kExclusive,
                     "Die Zusatztabelle ist gerade belegt; bitte später!"_cp,
                     "Die Zusatztabelle wurde nicht geändert."_cp);
}

}  // namespace

void LoadAdditionalTable(const Text255& namesFile, const Text255& valuesFile,
                         const Text255& successMessage) {
  if (Additional.AdditionalLoaded) {
    ui::ShowMessage("Eine Zusatztabelle wurde bereits geladen."_cp);
    return;
  }
  Additional.LoadOk = false;
  Additional.AdditionalNamesFile = namesFile;
  Additional.AdditionalValuesFile = valuesFile;
  // The names and the values are read under the table's lock, so that they are of one
  // replacement; the values file stays open, so that they stay so.
  if (platform::TableLock lock;
      TableLocked(lock, platform::LockMode::kShared,
                  "Datei "_cp + namesFile + " ist gerade belegt; bitte später!"_cp,
                  "Datei "_cp + namesFile + " wurde nicht geladen."_cp)) {
    LoadAdditionalNames();
    if (Additional.LoadOk) OpenAdditionalValues();
  }
  if (Additional.LoadOk) {
    ui::ShowMessage(successMessage);
    Additional.AdditionalLoaded = true;
    data::StampEntries(static_cast<data::ProductNumber>(Foods.BaseProductCount + 1),
                       Foods.ProductCount);
  }
  ui::WaitMouseRelease();
}

void LoadAdditionalNames() {
  const auto last = data::ReadAdditionalNames();
  Additional.LoadOk = last.has_value();
  if (!last) {
    ui::ShowMessage(DefectMessage(Additional.AdditionalNamesFile));
    return;  // ProductCount stays as it was
  }
  Foods.ProductCount = *last;
}

void OpenAdditionalValues() {
  if (!data::OpenAdditionalValuesFile()) {
    ui::ShowMessage(DefectMessage(Additional.AdditionalValuesFile));
    Foods.ProductCount = Foods.BaseProductCount;  // the names just read are dropped
    Additional.LoadOk = false;
    return;
  }
  Additional.LoadOk = true;
}

void ShowAdditionalInfo() {
  if (!Additional.AdditionalLoaded) {
    ui::ShowMessage("Eine Zusatztabelle wurde noch nicht geladen."_cp);
    return;
  }
  ui::ClearMainWindow();
  ui::ShowMessage("Info über die Zusatztabelle"_cp);
  ui::AppendMainLine("Die Zusatztabelle "_cp + Additional.AdditionalNamesFile +
                         " mit 354 Plätzen wurde eingeladen."_cp,
                     false);
  const int used = Foods.ProductCount - Foods.BaseProductCount;
  const int free = data::kMaxProducts - Foods.ProductCount;
  ui::AppendMainLine(platform::RightAligned(used, 3) + " Plätze davon sind belegt."_cp, false);
  ui::AppendMainLine(platform::RightAligned(free, 3) + " Plätze davon sind noch frei."_cp, false);
  ui::WaitMouseRelease();
}

void AppendEntry() {
  if (Foods.ProductCount == data::kMaxProducts) {
    ui::ShowMessage("Die Zusatztabelle ist leider voll (354 Einträge)."_cp);
    return;
  }
  if (editor::EditorIsEmpty()) {
    ui::ShowMessage("Zuerst müssen Sie das Menü/Produkt editieren!"_cp);
    return;
  }
  if (!Additional.AdditionalLoaded) {
    ui::ShowMessage("Zuerst muß eine Zusatztabelle geladen werden!"_cp);
    return;
  }
  // A menu carries the totals of its ingredients as they are now; an ingredient whose
  // values cannot be read any more leaves nothing to store.
  if (editor::CurrentEditorState() == editor::EditorState::Menu &&
      !editor::ComputeMenuTotals(editor::Editor)) {
    ui::ShowMessage("Die Werte eines Produktes konnten nicht gelesen werden."_cp);
    return;
  }
  data::ValueRecord record;
  for (data::ValueSlot slot = 1; slot <= data::kSlotCount; ++slot) {
    const auto word = data::EncodeValue(editor::Editor.Values[static_cast<std::size_t>(slot)]);
    if (!word) {
      ui::ShowMessage("Ein Wert ist zu groß für die Zusatztabelle."_cp);
      return;
    }
    data::SetSlotWord(record, slot, *word);
  }
  // From the check to the last write no other program reads or writes the table.
  platform::TableLock lock;
  if (!LockedForChange(lock)) return;
  if (!data::AdditionalTableUnchanged()) {
    ui::ShowMessage(kChangedRefusal);
    return;
  }
  const data::NameRecord name = data::MakeNameRecord(editor::Editor.Name);
  switch (data::AppendRecords(name, record)) {
    case data::AppendOutcome::kValuesNotStored:
      ui::ShowMessage("ACHTUNG: Menü/Produktdaten nicht gespeichert!"_cp);
      return;
    case data::AppendOutcome::kNameNotStored:
      ui::ShowMessage("ACHTUNG: Menü/Produktname nicht gespeichert !"_cp);
      return;
    case data::AppendOutcome::kStored:
      break;
  }
  platform::UnlockTables(lock);
  const auto number = static_cast<data::ProductNumber>(Foods.ProductCount + 1);
  Foods.ProductCount = number;
  Foods.NameTable[static_cast<std::size_t>(number)] = name;
  data::StampEntries(number, number);
  ui::ShowMessage("Menü/Produkt in die Zusatztabelle übertragen."_cp);
  ui::WaitMouseRelease();
}

void DeleteLastEntry() {
  if (Foods.ProductCount == Foods.BaseProductCount) {
    ui::ShowMessage("Die Zusatztabelle ist schon leer!"_cp);
    ui::WaitMouseRelease();
    return;
  }
  const auto last = static_cast<std::size_t>(Foods.ProductCount);
  ui::AppendMainLine("Wollen Sie den Eintrag "_cp + data::NameText(Foods.NameTable[last]), true);
  Text255 answer;
  ui::AskLine("wirklich löschen (j/n)"_cp, answer);
  if (answer == "j"_cp || answer == "J"_cp) {
    platform::TableLock lock;
    if (!LockedForChange(lock)) return;
    if (!data::AdditionalTableUnchanged()) {
      ui::ShowMessage(kChangedRefusal);
      return;
    }
    if (!data::RewriteNames(static_cast<data::ProductNumber>(Foods.ProductCount - 1))) {
      ui::ShowMessage("ACHTUNG: Datei nicht geschrieben!"_cp);
      return;  // the entry stays, in memory as on disk
    }
    platform::UnlockTables(lock);
    Foods.ProductCount = static_cast<std::int16_t>(Foods.ProductCount - 1);
    ui::ShowMessage("Eintrag wurde gelöscht."_cp);
  } else {
    ui::ShowMessage("Eintrag wurde nicht gelöscht."_cp);
  }
  ui::WaitMouseRelease();
}

void UnloadAdditionalTable() {
  data::CloseAdditionalValues();
  Foods.ProductCount = Foods.BaseProductCount;
  ui::ShowMessage("Die Zusatztabelle wurde (falls vorhanden) entfernt."_cp);
  ui::WaitMouseRelease();
}

}  // namespace app

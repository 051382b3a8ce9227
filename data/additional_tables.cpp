// Loading, describing, extending, shortening and removing the additional table.
//
// Appending writes the value record first and the name after it (a values file may hold
// more records than its names file, never fewer), forces both to the disk, and only then
// counts the entry; a failed write cuts both files back to their old length. Deleting
// rewrites the names file beside the old one and renames it over, so that a failure leaves
// the old file whole. A failed write leaves memory as it was. Neither writes a table that
// another program (the table tool) replaced or is replacing while it was loaded here.
#include "data/additional_tables.h"

#include <string>

#include "data/food_files.h"
#include "editor/editor_contents.h"
#include "editor/totals.h"
#include "ui/message_window.h"

namespace data {

using namespace platform::text_literals;

namespace {

Text255 DefectMessage(const Text255& file) {
  return "Datei "_cp + file + " existiert nicht, oder ist defekt!"_cp;
}

// Finishes or undoes a replacement of the file that was interrupted (a kill, a power cut);
// false while another program is replacing it right now.
bool Settled(const Text255& file) {
  return platform::RecoverReplacement(platform::FindExisting(file.view())) !=
         platform::Recovery::kBusy;
}

// The loaded table is still the one on disk: no replacement is under way, the values file
// under its name is the one held open, and the names file holds the loaded names. A names
// file that cannot be read at all is left to the write itself to report.
bool TableUnchanged() {
  const auto namesPath = platform::FindExisting(Additional.AdditionalNamesFile.view());
  const auto valuesPath = platform::FindExisting(Additional.AdditionalValuesFile.view());
  if (platform::ReplacementPending(namesPath) || platform::ReplacementPending(valuesPath))
    return false;
  if (platform::IdentityOf(valuesPath) != platform::IdentityOf(Foods.AdditionalValuesHandle))
    return false;
  std::string onDisk;
  if (platform::ReadWholeFile(Additional.AdditionalNamesFile.view(), onDisk) != platform::kIoOk)
    return true;
  std::string loaded;
  for (std::size_t n = static_cast<std::size_t>(Foods.BaseProductCount) + 1;
       n <= static_cast<std::size_t>(Foods.ProductCount); ++n)
    loaded.append(reinterpret_cast<const char*>(&Foods.NameTable[n]), sizeof(NameRecord));
  return onDisk == loaded;
}

constexpr Text255 kChangedRefusal = "Die Zusatztabelle wurde geändert; bitte neu laden!"_cp;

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
  LoadAdditionalNames();
  if (Additional.LoadOk) OpenAdditionalValues();
  if (Additional.LoadOk) {
    ui::ShowMessage(successMessage);
    Additional.AdditionalLoaded = true;
    StampEntries(static_cast<ProductNumber>(Foods.BaseProductCount + 1), Foods.ProductCount);
  }
  ui::WaitMouseRelease();
}

void LoadAdditionalNames() {
  platform::RecordFile file;
  bool ok =
      Settled(Additional.AdditionalNamesFile) && Settled(Additional.AdditionalValuesFile) &&
      platform::OpenRecordFile(file, Additional.AdditionalNamesFile.view(), sizeof(NameRecord),
                               platform::OpenMode::kRead) == platform::kIoOk;
  Additional.LoadOk = true;
  int i = Foods.ProductCount;
  if (ok) {
    const std::int64_t records = platform::RecordCount(file);
    ok = records >= 0;
    std::int64_t next = 0;
    while (ok && next < records && i < kMaxProducts) {
      ++i;
      ok = platform::ReadRecord(file, next++, &Foods.NameTable[static_cast<std::size_t>(i)]) ==
           platform::kIoOk;
    }
    if (next < records) Additional.LoadOk = false;  // more than 354 names
  }
  if (platform::CloseRecordFile(file) != platform::kIoOk) ok = false;
  if (!ok || !Additional.LoadOk) {
    Additional.LoadOk = false;
    ui::ShowMessage(DefectMessage(Additional.AdditionalNamesFile));
    return;  // ProductCount stays as it was
  }
  Foods.ProductCount = static_cast<std::int16_t>(i);
}

void OpenAdditionalValues() {
  if (platform::OpenRecordFile(Foods.AdditionalValuesHandle, Additional.AdditionalValuesFile.view(),
                               sizeof(ValueRecord),
                               platform::OpenMode::kReadWrite) != platform::kIoOk) {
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
  const int free = kMaxProducts - Foods.ProductCount;
  ui::AppendMainLine(platform::RightAligned(used, 3) + " Plätze davon sind belegt."_cp, false);
  ui::AppendMainLine(platform::RightAligned(free, 3) + " Plätze davon sind noch frei."_cp, false);
  ui::WaitMouseRelease();
}

void AppendEntry() {
  if (Foods.ProductCount == kMaxProducts) {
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
  if (editor::CurrentEditorState() == editor::EditorState::Menu && !editor::ComputeMenuTotals()) {
    ui::ShowMessage("Die Werte eines Produktes konnten nicht gelesen werden."_cp);
    return;
  }
  ValueRecord record;
  for (ValueSlot slot = 1; slot <= kSlotCount; ++slot) {
    const auto word = EncodeValue(editor::Editor.Values[static_cast<std::size_t>(slot)]);
    if (!word) {
      ui::ShowMessage("Ein Wert ist zu groß für die Zusatztabelle."_cp);
      return;
    }
    SetSlotWord(record, slot, *word);
  }
  if (!TableUnchanged()) {
    ui::ShowMessage(kChangedRefusal);
    return;
  }
  const auto number = static_cast<ProductNumber>(Foods.ProductCount + 1);
  const std::int64_t index = number - Foods.BaseProductCount - 1;
  const std::int64_t valuesBefore = platform::FileBytes(Foods.AdditionalValuesHandle);
  if (platform::WriteRecord(Foods.AdditionalValuesHandle, index, &record) != platform::kIoOk ||
      platform::FlushRecordFile(Foods.AdditionalValuesHandle) != platform::kIoOk) {
    platform::CutBack(Foods.AdditionalValuesHandle, valuesBefore);
    ui::ShowMessage("ACHTUNG: Menü/Produktdaten nicht gespeichert!"_cp);
    return;
  }
  const NameRecord name = MakeNameRecord(editor::Editor.Name);
  platform::RecordFile names;
  bool ok =
      platform::OpenRecordFile(names, Additional.AdditionalNamesFile.view(), sizeof(NameRecord),
                               platform::OpenMode::kReadWrite) == platform::kIoOk;
  const std::int64_t namesBefore = platform::FileBytes(names);
  ok = ok && platform::WriteRecord(names, index, &name) == platform::kIoOk;
  ok = ok && platform::FlushRecordFile(names) == platform::kIoOk;
  if (!ok && names.IsOpen()) platform::CutBack(names, namesBefore);
  // Once forced to the disk the name is stored: a failing close changes nothing of that.
  platform::CloseRecordFile(names);
  if (!ok) {
    platform::CutBack(Foods.AdditionalValuesHandle, valuesBefore);
    ui::ShowMessage("ACHTUNG: Menü/Produktname nicht gespeichert !"_cp);
    return;
  }
  Foods.ProductCount = number;
  Foods.NameTable[static_cast<std::size_t>(number)] = name;
  StampEntries(number, number);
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
  ui::AppendMainLine("Wollen Sie den Eintrag "_cp + NameText(Foods.NameTable[last]), true);
  Text255 answer;
  ui::AskLine("wirklich löschen (j/n)"_cp, answer);
  if (answer == "j"_cp || answer == "J"_cp) {
    if (!TableUnchanged()) {
      ui::ShowMessage(kChangedRefusal);
      return;
    }
    std::string bytes;
    for (std::size_t n = static_cast<std::size_t>(Foods.BaseProductCount) + 1; n < last; ++n)
      bytes.append(reinterpret_cast<const char*>(&Foods.NameTable[n]), sizeof(NameRecord));
    if (platform::ReplaceFileAtomically(Additional.AdditionalNamesFile.view(), bytes) !=
        platform::kIoOk) {
      ui::ShowMessage("ACHTUNG: Datei nicht geschrieben!"_cp);
      return;  // the entry stays, in memory as on disk
    }
    Foods.ProductCount = static_cast<std::int16_t>(Foods.ProductCount - 1);
    ui::ShowMessage("Eintrag wurde gelöscht."_cp);
  } else {
    ui::ShowMessage("Eintrag wurde nicht gelöscht."_cp);
  }
  ui::WaitMouseRelease();
}

void UnloadAdditionalTable() {
  if (Additional.AdditionalLoaded) platform::CloseRecordFile(Foods.AdditionalValuesHandle);
  Foods.ProductCount = Foods.BaseProductCount;
  Additional.AdditionalLoaded = false;
  ui::ShowMessage("Die Zusatztabelle wurde (falls vorhanden) entfernt."_cp);
  ui::WaitMouseRelease();
}

}  // namespace data

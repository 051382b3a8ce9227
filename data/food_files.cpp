// Loading the food files at start-up and reading value records.
#include "data/food_files.h"

#include <algorithm>
#include <string>

#include "platform/console.h"

namespace data {

using namespace platform::text_literals;

FoodTables Foods;

namespace {
void StartupFailure(const Text255& line) {
  platform::console::WriteLine(line.view());
}
}  // namespace

bool LoadInfoTexts() {
  platform::RecordFile file;
  bool ok = platform::OpenRecordFile(file, "VITAINFO.DAT", kInfoTextSize,
                                     platform::OpenMode::kRead) == platform::kIoOk;
  // One whole block must be read; a shorter file fails, a longer one is cut.
  if (ok) ok = platform::ReadRecord(file, 0, Foods.InfoTextBlock.data()) == platform::kIoOk;
  if (platform::CloseRecordFile(file) != platform::kIoOk) ok = false;
  if (!ok) StartupFailure("Die Datei VITAINFO.DAT existiert nicht, oder ist defekt!"_cp);
  return ok;
}

std::vector<std::filesystem::path> PairFiles(const Text255& names, const Text255& values) {
  std::vector<std::filesystem::path> files;
  for (const Text255& name : {names, values}) {
    std::filesystem::path p = platform::FindExisting(name.view());
    files.push_back(p.empty() ? std::filesystem::path(platform::Cp437ToUtf8(name.view())) : p);
  }
  return files;
}

std::vector<Text255> JournalRefusalLines(const platform::PairAccess& access) {
  std::string said;  // UTF-8, the sentences one after the other
  for (const platform::Settlement& s : access.settlements) {
    const std::string journal = s.journal.string();
    switch (s.outcome) {
      case platform::Recovery::kCompleted:
      case platform::Recovery::kRolledBack:
        break;
      case platform::Recovery::kForeign:
        said += "Die Datei " + journal + " gehört dem Benutzer " + s.owner +
                ": seine Ersetzung der Tabelle wurde unterbrochen. Lädt er die Tabelle einmal, " +
                "ist sie wieder ganz; bis dahin bleibt sie ungeladen. ";
        break;
      case platform::Recovery::kDamaged:
        said += "Die Datei " + journal + " ist kein gültiges Ersetzungsprotokoll" +
                (s.line > 0 ? " (Zeile " + std::to_string(s.line) + ")" : "") +
                ". Bitte prüfen Sie die Tabelle und entfernen Sie die Datei danach; bis dahin " +
                "bleibt die Tabelle ungeladen. ";
        break;
      case platform::Recovery::kFailed:
        said += "Die unterbrochene Ersetzung in " + journal +
                " ließ sich nicht vollenden; sie wird beim nächsten Laden wieder versucht. ";
        break;
    }
  }
  // Cut into lines of the main window at blanks, a longer word (a path) where it must.
  constexpr std::size_t kWidth = 72;
  std::vector<Text255> lines;
  std::string line;
  const std::string text = platform::Utf8ToCp437(said);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    while (!word.empty()) {
      if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
        lines.emplace_back(line);
        line.clear();
      }
      const std::size_t room = kWidth - (line.empty() ? 0 : line.size() + 1);
      line += (line.empty() ? "" : " ") + word.substr(0, room);
      word.erase(0, room);
    }
  }
  if (!line.empty()) lines.emplace_back(line);
  return lines;
}

bool LockBaseTables(platform::TableLock& lock) {
  const auto access = platform::LockTables(lock, PairFiles("PRONAMEN.DAT"_cp, "PROWERTE.DAT"_cp),
                                           platform::LockMode::kShared);
  if (access.rc == platform::kIoOk) return true;
  if (access.rc == platform::kIoSharingViolation)
    StartupFailure("Die Datei PRONAMEN.DAT wird gerade von einem anderen Programm benutzt!"_cp);
  for (const Text255& line : JournalRefusalLines(access)) StartupFailure(line);
  return false;
}

bool LoadBaseNames() {
  platform::RecordFile file;
  bool ok = platform::OpenRecordFile(file, "PRONAMEN.DAT", sizeof(NameRecord),
                                     platform::OpenMode::kRead) == platform::kIoOk;
  // One read of the file, not one a name.
  if (ok) ok = platform::HoldInMemory(file) == platform::kIoOk;
  for (int i = 1; ok && i <= Foods.BaseProductCount; ++i)
    ok = platform::ReadRecord(file, i - 1, &Foods.NameTable[static_cast<std::size_t>(i)]) ==
         platform::kIoOk;
  Foods.ProductCount = Foods.BaseProductCount;
  if (platform::CloseRecordFile(file) != platform::kIoOk) ok = false;
  if (!ok) StartupFailure("Die Datei PRONAMEN.DAT existiert nicht, oder ist defekt!"_cp);
  return ok;
}

bool OpenBaseValues() {
  // The base values are only ever read; the size is not tested here.
  const bool ok =
      platform::OpenRecordFile(Foods.BaseValuesFile, "PROWERTE.DAT", sizeof(ValueRecord),
                               platform::OpenMode::kRead) == platform::kIoOk;
  if (!ok) StartupFailure("Die Datei PROWERTE.DAT existiert nicht, oder ist defekt!"_cp);
  return ok;
}

void CloseBaseValues() {
  platform::CloseRecordFile(Foods.BaseValuesFile);
}

bool ReadValueRecord(ProductNumber n) {
  int rc = platform::kIoReadFault;
  if (n >= 1 && n <= Foods.BaseProductCount) {
    rc = platform::ReadRecord(Foods.BaseValuesFile, n - 1, &Foods.ValueBuffer);
  } else if (n > Foods.BaseProductCount && n <= Foods.ProductCount &&
             Foods.AdditionalValuesHandle.IsOpen()) {
    rc = platform::ReadRecord(Foods.AdditionalValuesHandle, n - Foods.BaseProductCount - 1,
                              &Foods.ValueBuffer);
  }
  if (rc != platform::kIoOk) {
    Foods.ValueBuffer = ValueRecord{};
    return false;
  }
  return true;
}

std::uint32_t ProductStamp(ProductNumber n) {
  if (n <= Foods.BaseProductCount || n > Foods.ProductCount) return 0;
  return Foods.EntryStamps[static_cast<std::size_t>(n)];
}

void StampEntries(ProductNumber first, ProductNumber last) {
  for (int n = first; n <= last; ++n)
    Foods.EntryStamps[static_cast<std::size_t>(n)] = Foods.NextStamp++;
}

bool ReadIngredientValues(ProductNumber n, std::uint32_t stamp) {
  if (n > Foods.BaseProductCount && n <= kMaxProducts &&
      (stamp == 0 || Foods.EntryStamps[static_cast<std::size_t>(n)] != stamp)) {
    Foods.ValueBuffer = ValueRecord{};
    return false;
  }
  return ReadValueRecord(n);
}

}  // namespace data

// "Edit darstellen", "Edit abspeichern" and "Edit löschen", and the "  Edit" menu's dispatch,
// typed and read back as a user would.
#include "app/report_commands.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "editor/product_entry.h"
#include "platform/dos_keys.h"
#include "tests/editor/editor_screen.h"
#include "tests/editor/expected_reports.h"
#include "tests/support/fault_sweep.h"
#include "tests/support/menu_items.h"

namespace {

using namespace platform::text_literals;
using editor::Editor;
namespace fs = std::filesystem;

class Reports : public testsupport::EditorScreen {
 protected:
  static void HoldMenuOf(int count) {
    for (int i = 0; i < count; ++i)
      Editor.Ingredients[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(35 + i), 10};
    Editor.IngredientCount = static_cast<std::int16_t>(count);
    Editor.Name = "GROSS"_cp;
  }
  static std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
      if (entry.path().filename().string().find(".DAT") == std::string::npos)
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  bool Run(bool (*command)()) {
    bool result = false;
    finished_ = Finishes([&] { result = command(); });
    return result;
  }
  bool finished_ = false;
};

TEST_F(Reports, TheSavedMenuIsTheExpectedFile) {
  HoldFruehstueck();
  EXPECT_TRUE(Run(app::SaveReport));
  EXPECT_EQ(Message(), "Datei korrekt abgespeichert.");
  EXPECT_EQ(Files(), std::vector<std::string>{"FRÜHSTÜC.MEN"});
  const std::string bytes = testsupport::ReadFile("FRÜHSTÜC.MEN");
  EXPECT_EQ(bytes, testsupport::ExpectedMenuReport());
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 41);
}

TEST_F(Reports, TheSavedProductIsTheExpectedFile) {
  Type("käsebrot\r250\r1000.5\r");
  for (int slot = 3; slot < 30; ++slot) Type("\r");
  Type("2.5E1\r");
  ASSERT_TRUE(Run(editor::EnterProduct));
  EXPECT_TRUE(Run(app::SaveReport));
  const std::string bytes = testsupport::ReadFile("KÄSEBROT.PRO");
  EXPECT_EQ(bytes, testsupport::ExpectedProductReport());
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 35);
}

TEST_F(Reports, TheFileIsNamedByTheFirstEightCharactersAndReplacedOnSavingAgain) {
  HoldFruehstueck();
  Editor.Name = "APFELKUCHEN MIT SAHNE"_cp;
  testsupport::WriteFile("apfelkuc.men", "an older report of another spelling\r\n");
  EXPECT_TRUE(Run(app::SaveReport));
  Editor.Ingredients[0].Grams = 250;
  EXPECT_TRUE(Run(app::SaveReport));
  ASSERT_EQ(Files().size(), 1u);  // no second spelling beside the old file
  const std::string bytes = testsupport::ReadFile(Files()[0]);
  EXPECT_EQ(platform::FoldFileName(Files()[0]), "APFELKUC.MEN");
  EXPECT_NE(bytes.find("  250 g  APFEL\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("older"), std::string::npos);
}

TEST_F(Reports, ANameTheFileSystemRefusesIsNotCreated) {
  HoldFruehstueck();
  for (const char* name : {"A/B", "../X", "/TMP"}) {
    Editor.Name = platform::Text255(name);
    EXPECT_FALSE(Run(app::SaveReport)) << name;
    EXPECT_EQ(Message(), "Datei konnte nicht angelegt werden.") << name;
  }
  EXPECT_TRUE(Files().empty());
  Editor.Name = "BROT MIT BUTTER"_cp;  // a blank is not cleaned away
  EXPECT_TRUE(Run(app::SaveReport));
  EXPECT_EQ(Files(), std::vector<std::string>{"BROT MIT.MEN"});
}

TEST_F(Reports, AFirstWriteThatFailsIsACreationFailure) {
  HoldFruehstueck();
  fs::create_symlink("/dev/full", "FRÜHSTÜC.MEN");  // every write: no space left
  EXPECT_FALSE(Run(app::SaveReport));
  EXPECT_EQ(Message(), "Datei konnte nicht angelegt werden.");
}

TEST_F(Reports, ALaterWriteThatFailsIsReported) {
  HoldFruehstueck();
  // Files may grow to 100 bytes only: the first line fits, a later one does not.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = Run(app::SaveReport);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_FALSE(saved);
  EXPECT_EQ(Message(), "Datei konnte nicht korrekt verarbeitet werden.");
  EXPECT_TRUE(Files().empty());  // no report cut short, no temporary left behind
}

TEST_F(Reports, AFailedSaveLeavesTheOldReportWhole) {
  HoldFruehstueck();
  const std::string old = "the report saved yesterday\r\n";
  testsupport::WriteFile("FRÜHSTÜC.MEN", old);
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  small.rlim_cur = 100;  // as on a full disk: the new report does not fit
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = Run(app::SaveReport);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_FALSE(saved);
  EXPECT_EQ(Message(), "Datei konnte nicht korrekt verarbeitet werden.");
  EXPECT_EQ(testsupport::ReadFile("FRÜHSTÜC.MEN"), old);
  EXPECT_EQ(Files(), std::vector<std::string>{"FRÜHSTÜC.MEN"});
}

TEST_F(Reports, ANameThatIsALinkIsNotWrittenThrough) {
  HoldFruehstueck();
  fs::create_directory("woanders");
  testsupport::WriteFile("woanders/ZIEL", "not to be touched");
  fs::create_symlink("woanders/ZIEL", "FRÜHSTÜC.MEN");
  EXPECT_FALSE(Run(app::SaveReport));
  EXPECT_EQ(Message(), "Datei konnte nicht angelegt werden.");
  EXPECT_EQ(testsupport::ReadFile("woanders/ZIEL"), "not to be touched");
  EXPECT_TRUE(fs::is_symlink("FRÜHSTÜC.MEN"));
}

TEST_F(Reports, APlantedTemporaryLinkIsRemovedNotFollowed) {
  HoldFruehstueck();
  testsupport::WriteFile("ZIEL", "not to be touched");
  // At the name every writer used before, and at this writer's own.
  const std::string own = "FRÜHSTÜC.MEN." + std::to_string(::getpid()) + ".neu~";
  for (const std::string& name : {std::string("FRÜHSTÜC.MEN.neu~"), own})
    fs::create_symlink("ZIEL", name);
  EXPECT_TRUE(Run(app::SaveReport));
  EXPECT_EQ(testsupport::ReadFile("ZIEL"), "not to be touched");
  EXPECT_EQ(testsupport::ReadFile("FRÜHSTÜC.MEN"), testsupport::ExpectedMenuReport());
  EXPECT_FALSE(fs::exists(fs::symlink_status("FRÜHSTÜC.MEN.neu~")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(own)));
}

TEST_F(Reports, EveryFaultWhileSavingLeavesTheOldReportOrTheNewOne) {
  HoldFruehstueck();
  const std::string fresh = testsupport::ExpectedMenuReport();
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "over an existing report" : "a new report");
    const std::string old = "the report saved yesterday\r\n";
    testsupport::FaultSweep sweep;
    sweep.prepare = [&] {
      for (const auto& name : Files()) fs::remove(name);
      if (existing) testsupport::WriteFile("FRÜHSTÜC.MEN", old);
    };
    sweep.operation = [&] { Run(app::SaveReport); };
    sweep.check = [&](int, testsupport::FaultOutcome outcome) {
      const bool there = fs::exists("FRÜHSTÜC.MEN");
      const std::string bytes = there ? testsupport::ReadFile("FRÜHSTÜC.MEN") : "";
      if (outcome == testsupport::FaultOutcome::kKilled) {
        // The old report or none, never a part of the new one; after the rename the new one.
        if (there) {
          EXPECT_TRUE(bytes == fresh || (existing && bytes == old));
        }
        return;
      }
      // Saved (a failure after the rename, forcing the directory, changes nothing), or
      // refused with the old report as it was and no temporary left behind.
      if (Message() == "Datei korrekt abgespeichert.") {
        EXPECT_EQ(bytes, fresh);
        return;
      }
      EXPECT_NE(outcome, testsupport::FaultOutcome::kCompleted);
      EXPECT_TRUE(Message() == "Datei konnte nicht angelegt werden." ||
                  Message() == "Datei konnte nicht korrekt verarbeitet werden.")
          << Message();
      EXPECT_EQ(there, existing);
      EXPECT_EQ(bytes, existing ? old : "");
      EXPECT_EQ(Files(), existing ? std::vector<std::string>{"FRÜHSTÜC.MEN"}
                                  : std::vector<std::string>{});  // no temporary left
    };
    const auto kinds = testsupport::RunFaultSweep(sweep);
    for (auto kind : {platform::faults::Step::kCreate, platform::faults::Step::kWrite,
                      platform::faults::Step::kFlush, platform::faults::Step::kClose,
                      platform::faults::Step::kRename})
      EXPECT_TRUE(kinds.count(kind)) << static_cast<int>(kind);
  }
}

TEST_F(Reports, AnUnreadableValueRecordRefusesTheReport) {
  // An additional entry chosen for the menu is gone: its table is no longer loaded.
  HoldFruehstueck();
  data::Foods.ProductCount = 646;
  Editor.Ingredients[1] = {646, 50, 7};
  ui::AppendMainLine("vorher"_cp, false);
  for (bool (*command)() : {app::SaveReport, app::ShowReport}) {
    EXPECT_FALSE(Run(command));
    EXPECT_TRUE(finished_);
    EXPECT_EQ(Message(), "Die Werte eines Produktes konnten nicht gelesen werden.");
  }
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(Row(0), "vorher");  // nothing of the report was shown
  EXPECT_EQ(Row(1), "");
}

TEST_F(Reports, AnEmptyEditorIsRefused) {
  for (bool (*command)() : {app::SaveReport, app::ShowReport}) {
    ui::ShowMessage("x"_cp);
    EXPECT_FALSE(Run(command));
    EXPECT_EQ(Message(), "Sie müssen zuerst ein Menü/Produkt editieren!");
  }
  EXPECT_TRUE(Files().empty());
}

TEST_F(Reports, ScreenReportOfAMenuOfTwelve) {
  HoldMenuOf(12);
  EXPECT_FALSE(Run(app::ShowReport));  // waits at the first prompt
  EXPECT_EQ(Message(), "Info über den Inhalt eines Produktes/Menüs.");
  EXPECT_EQ(Row(0), "Das Menü/Produkt heißt GROSS");
  EXPECT_EQ(Row(1), "und es besteht aus");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "   10 g  FOOD 35");
  EXPECT_EQ(Row(14), "   10 g  FOOD 46");
  // All twelve stay readable; no ingredient page prompt.
  EXPECT_EQ(Row(15), "Das waren die Zutaten, es folgen die Inhaltsstoffe - bitte Taste drücken.");
}

TEST_F(Reports, ScreenReportOfAMenuOfThirteen) {
  HoldMenuOf(13);
  EXPECT_FALSE(Run(app::ShowReport));
  EXPECT_EQ(Row(14), "   10 g  FOOD 46");
  EXPECT_EQ(Row(15), "Weitere Produkte folgen - bitte eine Taste drücken.");
  Type("x");
  EXPECT_FALSE(Run(app::ShowReport));
  EXPECT_EQ(Rows(0, 3),
            (std::vector<std::string>{
                "   10 g  FOOD 47", "",
                "Das waren die Zutaten, es folgen die Inhaltsstoffe - bitte Taste drücken.", ""}));
}

TEST_F(Reports, ScreenReportPagesOfTheTotals) {
  HoldFruehstueck();
  Type("x");
  EXPECT_FALSE(Run(app::ShowReport));  // the first page of totals
  EXPECT_EQ(Row(0), "Inhaltsstoff    Tagesdosis     Menüdosis     Deckungsgrad");
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "Kilokalorien       2200        597.51            27.16 %");
  EXPECT_EQ(Row(13), "Eisen             18 mg          0.00 mg          0.00 %");
  EXPECT_EQ(Row(14), "");
  EXPECT_EQ(Row(15), "Weitere Inhaltsstoffe folgen - bitte eine Taste drücken.");
  Type("xxx");
  platform::headless::ExtendedKey(platform::keys::kF1);  // one press, two codes
  EXPECT_TRUE(Run(app::ShowReport));
  EXPECT_EQ(Row(2), "Vitamin E         12 mg          0.00 mg          0.00 %");
  EXPECT_EQ(Row(7), "Biotin           130 ug          0.00 ug          0.00 %");
  EXPECT_EQ(Row(8), "");
  EXPECT_EQ(Row(9), "Das waren alle Inhaltsstoffe des Menüs/Produkts - eine Taste drücken.");
  EXPECT_EQ(Row(10), "");
}

TEST_F(Reports, ScreenReportOfAProduct) {
  Editor.IsProduct = 1;
  Editor.Name = "BROT"_cp;
  Editor.Values.fill(0.0);
  Editor.Values[1] = 250;
  EXPECT_FALSE(Run(app::ShowReport));
  EXPECT_EQ(Rows(0, 4),
            (std::vector<std::string>{"Das Menü/Produkt heißt BROT", "", "",
                                      "Es folgen die Inhaltsstoffe - bitte Taste drücken.", ""}));
  Type("x");
  EXPECT_FALSE(Run(app::ShowReport));
  EXPECT_EQ(Row(0), "Inhaltsstoff          Dosis pro Portion");
  EXPECT_EQ(Row(2), "Portionsgröße  in  g        250.00");
}

TEST_F(Reports, ClearingEmptiesTheEditorAndKeepsTheRest) {
  HoldFruehstueck();
  ui::AppendMainLine("bleibt"_cp, false);
  EXPECT_TRUE(app::ClearEditor());
  EXPECT_TRUE(editor::EditorIsEmpty());
  EXPECT_EQ(Message(), "Inhalt des Editors wurde gelöscht.");
  EXPECT_EQ(Row(0), "bleibt");
  EXPECT_EQ(Editor.Name, "FRÜHSTÜCK"_cp);
  ui::ShowMessage("x"_cp);
  EXPECT_TRUE(app::ClearEditor());  // on an empty editor as well
  EXPECT_EQ(Message(), "Inhalt des Editors wurde gelöscht.");
}

TEST_F(Reports, TheEditMenuRunsItsItems) {
  // Composing, saving, a refused product entry while the menu is held, then emptying.
  const std::int16_t menu = testsupport::MenuNumber("Edit");
  Type("2\r50\r0\rBROTZEIT\r");
  ASSERT_TRUE(Finishes([] { testsupport::ChooseItem("Edit", "Editiere Menü"); }));
  EXPECT_EQ(Editor.IngredientCount, 1);
  ASSERT_TRUE(Finishes([] { testsupport::ChooseItem("Edit", "Edit abspeichern"); }));
  EXPECT_EQ(Files(), std::vector<std::string>{"BROTZEIT.MEN"});
  ASSERT_TRUE(Finishes([] { testsupport::ChooseItem("Edit", "Editiere Produkt"); }));
  EXPECT_EQ(Row(0), "Sie müssen erst das letzte Menü/Produkt löschen!");
  // The separators, no item, and an item past the menu's last do nothing.
  std::vector<std::int16_t> nothing = testsupport::SeparatorItems("Edit");
  nothing.insert(nothing.end(), {0, -1, 12});
  for (std::int16_t separator : nothing)
    ASSERT_TRUE(Finishes([&] { app::DispatchMenu(menu, separator); })) << separator;
  EXPECT_EQ(Editor.IngredientCount, 1);
  ASSERT_TRUE(Finishes([] { testsupport::ChooseItem("Edit", "Edit löschen"); }));
  EXPECT_TRUE(editor::EditorIsEmpty());
}

}  // namespace

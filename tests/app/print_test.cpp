// "Edit ausdrucken" against a private cupsd whose queue writes every job into a file, and
// on a machine without any printer or without libcups.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "app/report_commands.h"
#include "editor/report_text.h"
#include "tests/editor/editor_screen.h"
#include "tests/editor/expected_reports.h"
#include "tests/support/menu_items.h"
#include "tests/support/printout.h"

namespace {

using namespace platform::text_literals;
using editor::Editor;

class Printing : public testsupport::EditorScreen {
 protected:
  void SetUp() override {
    if (!testsupport::HavePrivateCupsd()) GTEST_SKIP() << "needs private_cupsd.sh";
    EditorScreen::SetUp();
    testsupport::TakePrintout();
  }
};

TEST_F(Printing, TheReportIsPrintedAsOneJobInUtf8) {
  HoldFruehstueck();
  ASSERT_TRUE(Finishes([] { testsupport::ChooseItem("Edit", "Edit ausdrucken"); }));
  EXPECT_EQ(Message(), "Druckerausgabe beendet.");
  EXPECT_EQ(testsupport::TakePrintout(), platform::Cp437ToUtf8(testsupport::ExpectedMenuReport()));
}

TEST_F(Printing, AStoppedQueueIsNotReadyEvenWithAnEmptyEditor) {
  ASSERT_EQ(testsupport::RunQueueTool("cupsdisable"), 0);
  EXPECT_FALSE(app::PrintReport());
  EXPECT_EQ(Message(), "Der Drucker ist leider nicht bereit.");
  HoldFruehstueck();
  EXPECT_FALSE(app::PrintReport());
  EXPECT_EQ(Message(), "Der Drucker ist leider nicht bereit.");
  ASSERT_EQ(testsupport::RunQueueTool("cupsenable"), 0);
  EXPECT_TRUE(app::PrintReport());  // ready again: the report goes out
  EXPECT_EQ(Message(), "Druckerausgabe beendet.");
  EXPECT_FALSE(testsupport::TakePrintout().empty());
}

TEST_F(Printing, AnEmptyEditorIsRefusedOnAReadyPrinter) {
  EXPECT_FALSE(app::PrintReport());
  EXPECT_EQ(Message(), "Sie müssen zuerst ein Menü/Produkt editieren!");
  EXPECT_EQ(testsupport::TakePrintout(), "");
}

TEST_F(Printing, AJobThatFailsAfterTheFirstLineIsAFailure) {
  HoldFruehstueck();
  const auto text = editor::BuildReportText(Editor);
  ASSERT_TRUE(text.has_value());
  // The queue stops taking jobs after the printer was found ready: the job is refused
  // when the device closes, after every line was written.
  ASSERT_EQ(testsupport::RunQueueTool("cupsreject"), 0);
  EXPECT_FALSE(app::SendToPrinter(*text));
  ASSERT_EQ(testsupport::RunQueueTool("cupsaccept"), 0);
  EXPECT_TRUE(app::SendToPrinter(*text));
  EXPECT_EQ(testsupport::TakePrintout(), platform::Cp437ToUtf8(testsupport::ExpectedMenuReport()));
}

TEST_F(Printing, AnUnreadableValueRecordPrintsNothing) {
  HoldFruehstueck();
  data::Foods.ProductCount = 646;
  Editor.Ingredients[2] = {646, 10, 3};  // an additional entry whose table is gone
  EXPECT_FALSE(app::PrintReport());
  EXPECT_EQ(Message(), "Die Werte eines Produktes konnten nicht gelesen werden.");
  EXPECT_EQ(testsupport::TakePrintout(), "");
}

// Run without any CUPS server.
class NoPrinter : public testsupport::EditorScreen {};

TEST_F(NoPrinter, NothingIsReadyEvenWithAnEmptyEditor) {
  EXPECT_FALSE(app::PrintReport());
  EXPECT_EQ(Message(), "Der Drucker ist leider nicht bereit.");
  Editor.IsProduct = 1;
  Editor.Name = "BROT"_cp;
  EXPECT_FALSE(app::PrintReport());
  EXPECT_EQ(Message(), "Der Drucker ist leider nicht bereit.");
}

// Run where libcups cannot be loaded (app_print_without_libcups), as on a system that lacks
// it: the package only recommends it. Printing a composed menu says the printer is not ready.
class WithoutLibcups : public testsupport::EditorScreen {};

TEST_F(WithoutLibcups, ThePrinterIsNotReady) {
  void* cups = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  ASSERT_EQ(cups, nullptr) << "libcups loads here: run the test as app_print_without_libcups";
  Editor.Ingredients[0] = {1, 200};
  Editor.IngredientCount = 1;
  Editor.Name = "APFEL"_cp;
  EXPECT_FALSE(app::PrintReport());
  EXPECT_EQ(Message(), "Der Drucker ist leider nicht bereit.");
}

}  // namespace

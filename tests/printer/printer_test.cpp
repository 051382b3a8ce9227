// The printer module: the text it sends, and its status and jobs against a private cupsd.
#include "platform/printer/printer.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/support/printout.h"

namespace {

using namespace platform::text_literals;
namespace printer = platform::printer;

TEST(PrinterDevice, AClosedDeviceTakesNothing) {
  printer::PrinterDevice device;
  EXPECT_EQ(printer::WritePrinter(device, "x"), platform::kIoNotOpen);
  EXPECT_EQ(printer::ClosePrinter(device), platform::kIoNotOpen);
}

// Run without a reachable CUPS server (CUPS_SERVER names no socket).
TEST(NoServer, NothingIsReadyAndTheDeviceDoesNotOpen) {
  EXPECT_FALSE(printer::PrinterReady());
  printer::PrinterDevice device;
  EXPECT_EQ(printer::OpenPrinter(device), platform::kIoFileNotFound);
  EXPECT_EQ(printer::WritePrinter(device, "x"), platform::kIoNotOpen);
}

class Cups : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HavePrivateCupsd()) GTEST_SKIP() << "needs private_cupsd.sh";
    testsupport::TakePrintout();
  }
};

TEST_F(Cups, TheDefaultQueueIsReady) {
  EXPECT_TRUE(printer::PrinterReady());
}

TEST_F(Cups, ACloseSendsOneJobInUtf8) {
  printer::PrinterDevice device;
  ASSERT_EQ(printer::OpenPrinter(device, "Test"), platform::kIoOk);
  EXPECT_EQ(printer::WritePrinter(device, "Das Men\x81/Produkt hei\xE1t BROT\r\n"),
            platform::kIoOk);
  EXPECT_EQ(printer::WritePrinter(device, "\r\n"), platform::kIoOk);
  EXPECT_EQ(printer::WritePrinter(device, "und es enth\x84lt:\r\n"), platform::kIoOk);
  EXPECT_EQ(testsupport::TakePrintout(), "");  // nothing leaves before the close
  EXPECT_EQ(printer::ClosePrinter(device), platform::kIoOk);
  EXPECT_FALSE(device.open);
  EXPECT_EQ(testsupport::TakePrintout(), "Das Menü/Produkt heißt BROT\r\n\r\nund es enthält:\r\n");
}

TEST_F(Cups, AnOpenAndCloseWithoutTextPrintsNothing) {
  printer::PrinterDevice device;
  ASSERT_EQ(printer::OpenPrinter(device), platform::kIoOk);
  EXPECT_EQ(printer::ClosePrinter(device), platform::kIoOk);
  EXPECT_EQ(testsupport::TakePrintout(), "");
}

TEST_F(Cups, AStoppedOrRejectingQueueIsNotReady) {
  ASSERT_EQ(testsupport::RunQueueTool("cupsdisable"), 0);
  EXPECT_FALSE(printer::PrinterReady());
  ASSERT_EQ(testsupport::RunQueueTool("cupsenable"), 0);
  EXPECT_TRUE(printer::PrinterReady());
  ASSERT_EQ(testsupport::RunQueueTool("cupsreject"), 0);
  EXPECT_FALSE(printer::PrinterReady());
  ASSERT_EQ(testsupport::RunQueueTool("cupsaccept"), 0);
  EXPECT_TRUE(printer::PrinterReady());
}

TEST_F(Cups, AJobTheQueueRefusesIsAWriteFault) {
  printer::PrinterDevice device;
  ASSERT_EQ(printer::OpenPrinter(device), platform::kIoOk);
  ASSERT_EQ(printer::WritePrinter(device, "verloren\r\n"), platform::kIoOk);
  ASSERT_EQ(testsupport::RunQueueTool("cupsreject"), 0);
  EXPECT_EQ(printer::ClosePrinter(device), platform::kIoWriteFault);
  ASSERT_EQ(testsupport::RunQueueTool("cupsaccept"), 0);
  EXPECT_EQ(testsupport::TakePrintout(), "");
}

}  // namespace

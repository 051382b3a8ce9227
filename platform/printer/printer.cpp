// The printer over libcups: status from the default destination, jobs as text/plain.
#include "platform/printer/printer.h"

#include <cups/cups.h>

#include <memory>

#include "platform/text.h"

namespace platform::printer {

namespace {

struct DestDeleter {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;

DestPtr DefaultDestination() {
  return DestPtr(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
}

std::string_view DestOption(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

bool PrinterReady() {
  const DestPtr dest = DefaultDestination();
  if (!dest) return false;
  // A destination whose state CUPS did not report counts as not ready: nothing is known.
  const std::string_view state = DestOption(*dest, "printer-state");
  const std::string_view accepting = DestOption(*dest, "printer-is-accepting-jobs");
  return !state.empty() && state != "5" && accepting == "true";
}

int OpenPrinter(PrinterDevice& device, std::string_view title) {
  device = PrinterDevice{};
  if (!DefaultDestination()) return kIoFileNotFound;
  device.open = true;
  device.title = title.empty() ? std::string("PRN") : std::string(title);
  return kIoOk;
}

int WritePrinter(PrinterDevice& device, std::string_view cp437) {
  if (!device.open) return kIoNotOpen;
  device.buffer.append(cp437);
  return kIoOk;
}

int ClosePrinter(PrinterDevice& device) {
  if (!device.open) return kIoNotOpen;
  const std::string text = Cp437ToUtf8(device.buffer);
  const std::string title = device.title;
  device = PrinterDevice{};
  if (text.empty()) return kIoOk;  // an open and close without output prints nothing

  const DestPtr dest = DefaultDestination();
  if (!dest) return kIoWriteFault;
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest->name, title.c_str(), 0, nullptr);
  if (job <= 0) return kIoWriteFault;
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, dest->name, job, title.c_str(), CUPS_FORMAT_TEXT, 1) !=
      HTTP_STATUS_CONTINUE) {
    cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    return kIoWriteFault;
  }
  const bool written =
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, text.data(), text.size()) == HTTP_STATUS_CONTINUE;
  const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, dest->name) == IPP_STATUS_OK;
  if (!written || !finished) {
    cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    return kIoWriteFault;
  }
  return kIoOk;
}

}  // namespace platform::printer

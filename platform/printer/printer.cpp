// The printer over libcups: status from the default destination, jobs as text/plain.
#include "platform/printer/printer.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <memory>

#include "platform/text.h"

namespace platform::printer {

namespace {

// libcups is loaded when the program first asks for the printer, not when it starts: it
// brings some 35 libraries of its own, and most runs never print. Without it there is no
// printer, as on a machine without one. The library stays loaded until the program ends.
struct CupsLibrary {
  bool loaded = false;
  decltype(&cupsGetNamedDest) getNamedDest = nullptr;
  decltype(&cupsFreeDests) freeDests = nullptr;
  decltype(&cupsGetOption) getOption = nullptr;
  decltype(&cupsCreateJob) createJob = nullptr;
  decltype(&cupsStartDocument) startDocument = nullptr;
  decltype(&cupsWriteRequestData) writeRequestData = nullptr;
  decltype(&cupsFinishDocument) finishDocument = nullptr;
  decltype(&cupsCancelJob2) cancelJob2 = nullptr;
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

CupsLibrary LoadCups() {
  CupsLibrary cups;
  void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return cups;
  cups.loaded = Resolve(library, "cupsGetNamedDest", cups.getNamedDest) &&
                Resolve(library, "cupsFreeDests", cups.freeDests) &&
                Resolve(library, "cupsGetOption", cups.getOption) &&
                Resolve(library, "cupsCreateJob", cups.createJob) &&
                Resolve(library, "cupsStartDocument", cups.startDocument) &&
                Resolve(library, "cupsWriteRequestData", cups.writeRequestData) &&
                Resolve(library, "cupsFinishDocument", cups.finishDocument) &&
                Resolve(library, "cupsCancelJob2", cups.cancelJob2);
  return cups;
}

const CupsLibrary& Cups() {
  static const CupsLibrary cups = LoadCups();
  return cups;
}

struct DestDeleter {
  void operator()(cups_dest_t* dest) const { Cups().freeDests(1, dest); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;

DestPtr DefaultDestination() {
  if (!Cups().loaded) return nullptr;
  return DestPtr(Cups().getNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
}

std::string_view DestOption(const cups_dest_t& dest, const char* name) {
  const char* value = Cups().getOption(name, dest.num_options, dest.options);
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
  const CupsLibrary& cups = Cups();
  const int job = cups.createJob(CUPS_HTTP_DEFAULT, dest->name, title.c_str(), 0, nullptr);
  if (job <= 0) return kIoWriteFault;
  if (cups.startDocument(CUPS_HTTP_DEFAULT, dest->name, job, title.c_str(), CUPS_FORMAT_TEXT, 1) !=
      HTTP_STATUS_CONTINUE) {
    cups.cancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    return kIoWriteFault;
  }
  const bool written =
      cups.writeRequestData(CUPS_HTTP_DEFAULT, text.data(), text.size()) == HTTP_STATUS_CONTINUE;
  const bool finished = cups.finishDocument(CUPS_HTTP_DEFAULT, dest->name) == IPP_STATUS_OK;
  if (!written || !finished) {
    cups.cancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    return kIoWriteFault;
  }
  return kIoOk;
}

}  // namespace platform::printer

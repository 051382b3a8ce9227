// The printer: the DOS device PRN and the BIOS printer status, both mapped onto CUPS.
//
// Both programs print through this module, in the DOS way: test the status with
// PrinterReady, open the device, write CP437 text with its own CR LF line ends, close it.
// Written text is only buffered; ClosePrinter sends it as ONE text/plain job (UTF-8) to the
// CUPS default destination, so a failure to create or send the job shows up as the result
// of ClosePrinter (a write fault), never earlier. Nothing here shows a message: the callers
// decide what a failure means to the user.
//
//   platform::printer::PrinterDevice prn;
//   int rc = platform::printer::OpenPrinter(prn, "Nutrobix");
//   if (rc == platform::kIoOk) rc = platform::printer::WritePrinter(prn, line + "\r\n");
//   ...
//   const int closed = platform::printer::ClosePrinter(prn);  // the job is sent here
//
// The CUPS server is the one libcups finds as usual (CUPS_SERVER, client.conf, the local
// socket); tests run a private cupsd and point CUPS_SERVER at its socket.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform::printer {

// True when CUPS has a default destination that accepts jobs and is not stopped (the
// stand-in for "the BIOS reports the printer as not busy").
bool PrinterReady();

// The open device: the text written so far (CP437) and the job's title. A device that is
// dropped while open sends nothing.
struct PrinterDevice {
  bool open = false;
  std::string title;
  std::string buffer;  // CP437 bytes, line ends included, as written
};

// Opens the device: kIoOk when a default destination exists, kIoFileNotFound otherwise.
// An open device is first closed without sending. `title` names the job in the queue.
int OpenPrinter(PrinterDevice& device, std::string_view title = "PRN");
// Buffers CP437 bytes; kIoNotOpen when the device is not open.
int WritePrinter(PrinterDevice& device, std::string_view cp437);
// Sends the buffered text as one text/plain job in UTF-8 (Cp437ToUtf8: control bytes such
// as the line ends pass unchanged) and closes the device: kIoOk
// when the job was created and its document accepted (or nothing was written),
// kIoWriteFault when creating or sending the job failed, kIoNotOpen when not open.
int ClosePrinter(PrinterDevice& device);

}  // namespace platform::printer

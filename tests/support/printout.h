// What a test printed: the jobs a private cupsd (tests/support/private_cupsd.sh) wrote.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// True when the test runs under private_cupsd.sh (CUPSD_CAPTURE_FILE is set).
bool HavePrivateCupsd();
// Waits (up to 30 s) until the private queue has no unfinished job, then returns every
// byte printed so far and empties the capture file.
std::string TakePrintout();
// Runs a CUPS command-line tool on the private queue, e.g. "cupsdisable"; its exit code.
int RunQueueTool(std::string_view tool);

}  // namespace testsupport

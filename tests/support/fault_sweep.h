// The fault-injection harness for the file services: runs one write path once for every
// step it takes (creating, writing, forcing, closing, renaming, removing, cutting back),
// first with that step failing, then with the process killed just before it, and lets the
// test check what is left on disk after each.
#pragma once

#include <functional>
#include <set>

#include "platform/file_faults.h"

namespace testsupport {

enum class FaultOutcome { kCompleted, kFailed, kKilled };

struct FaultSweep {
  // Puts the files back as they were before the operation (called before every run).
  std::function<void()> prepare;
  // The write path under test, in this process; its result is not judged here.
  std::function<void()> operation;
  // Checks the files (and, after kFailed, the messages) once the run is over; `step` is
  // the step that failed or before which the process was killed, 0 for the clean run.
  std::function<void(int step, FaultOutcome outcome)> check;
};

// Runs the sweep and returns the kinds of steps the clean run took, so that a test can
// make sure the sweep met every kind it means to cover. The killed runs happen in a child
// process; the child ends with platform::faults::kKilledExit.
std::set<platform::faults::Step> RunFaultSweep(const FaultSweep& sweep);

}  // namespace testsupport

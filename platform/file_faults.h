// A seam in the file services for fault-injection tests: every step that changes a file
// (creating, writing, forcing to disk, closing, renaming, removing, cutting back) is
// counted, and one chosen step can fail with an errno or end the process before it runs,
// as a kill or a power cut between two system calls would. A process can also be held
// after a chosen step, so that a test runs a second program while the first is midway.
#pragma once

#include <functional>
#include <vector>

namespace platform::faults {

enum class Step { kCreate, kWrite, kFlush, kClose, kRename, kRemove, kCutBack };

struct FaultPlan {
  bool active = false;  // off in the programs: nothing is counted
  int failAt = 0;       // the step number (from 1) that fails; 0: none
  int failErrno = 0;    // errno of the failure: 0 picks ENOSPC for writes, EIO otherwise
  int killAt = 0;       // the step number before which the process ends with _exit(kKilledExit)
  int pauseAfter = 0;   // the step number after which `pause` runs (once the step is done)
  std::function<void()> pause;  // holds the process there until the test lets it go on
  int stepsTaken = 0;
  std::vector<Step> steps;  // every step taken since the plan was set, in order
};
extern FaultPlan Faults;

inline constexpr int kKilledExit = 86;

// Sets a fresh plan (all counters back to zero).
void Plan(int failAt, int killAt, int failErrno = 0);

}  // namespace platform::faults

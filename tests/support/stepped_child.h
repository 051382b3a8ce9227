// Two programs at once: one runs in a child process that the file services' fault seam holds
// after a chosen step (platform/file_faults.h), so that the test runs another program (or
// the same one again) while the first is midway, then lets the first go on.
#pragma once

#include <sys/types.h>

#include <functional>
#include <vector>

#include "platform/file_faults.h"

namespace testsupport {

struct SteppedChild {
  pid_t pid = -1;
  int held = -1;    // the child writes a byte here once it is held
  int goOn = -1;    // a byte written here lets it go on
  int status = -1;  // as waitpid gives it, once the child has ended
};

// Runs `run` in a child process, held after step `pauseAfter` of the fault plan (0: never)
// and killed before step `killAt` (0: never); the child ends with `run`'s result.
SteppedChild StartStepped(int pauseAfter, const std::function<int()>& run, int killAt = 0);
// True once the child is held; false when it ended or `timeoutMs` passed first.
bool WaitUntilHeld(SteppedChild& child, int timeoutMs = 20000);
void LetGoOn(SteppedChild& child);
// Inside a child's `run`: holds it here, as the pause after a step does.
void HoldHere();
// Waits for the child's end: its exit code, or 128 + the signal that ended it.
int WaitForEnd(SteppedChild& child);

// The steps a run takes without faults.
std::vector<platform::faults::Step> StepsOf(const std::function<void()>& run);
// The number (from 1) of the n-th step of `kind` among `steps`; 0 when there is none.
int NthStep(const std::vector<platform::faults::Step>& steps, platform::faults::Step kind, int n);

}  // namespace testsupport

// Failing and killing each step of a write path in turn.
#include "tests/support/fault_sweep.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace faults = platform::faults;

std::set<faults::Step> RunFaultSweep(const FaultSweep& sweep) {
  sweep.prepare();
  faults::Plan(0, 0);
  sweep.operation();
  const int steps = faults::Faults.stepsTaken;
  const std::set<faults::Step> kinds(faults::Faults.steps.begin(), faults::Faults.steps.end());
  faults::Faults = faults::FaultPlan{};
  sweep.check(0, FaultOutcome::kCompleted);
  EXPECT_GT(steps, 0) << "the operation took no step the sweep could fail";

  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE("step " + std::to_string(n) + " fails");
    sweep.prepare();
    faults::Plan(n, 0);
    sweep.operation();
    faults::Faults = faults::FaultPlan{};
    sweep.check(n, FaultOutcome::kFailed);
  }
  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE("killed before step " + std::to_string(n));
    sweep.prepare();
    const pid_t child = ::fork();
    if (child == 0) {
      faults::Plan(0, n);
      sweep.operation();
      ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == faults::kKilledExit)
        << "the run ended before its step: " << status;
    sweep.check(n, FaultOutcome::kKilled);
  }
  return kinds;
}

}  // namespace testsupport

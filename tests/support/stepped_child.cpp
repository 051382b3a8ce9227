// Child processes held after a step of the file services, for tests of two programs at once.
#include "tests/support/stepped_child.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace faults = platform::faults;

SteppedChild StartStepped(int pauseAfter, const std::function<int()>& run, int killAt) {
  int held[2], goOn[2];
  if (::pipe(held) != 0 || ::pipe(goOn) != 0) return {};
  SteppedChild child;
  child.pid = ::fork();
  if (child.pid == 0) {
    ::close(held[0]);
    ::close(goOn[1]);
    faults::Plan(0, killAt);
    faults::Faults.pauseAfter = pauseAfter;
    faults::Faults.pause = [h = held[1], g = goOn[0]] {
      const char byte = 'h';
      char got = 0;
      if (::write(h, &byte, 1) != 1 || ::read(g, &got, 1) != 1) ::_exit(3);
    };
    ::_exit(run());
  }
  ::close(held[1]);
  ::close(goOn[0]);
  child.held = held[0];
  child.goOn = goOn[1];
  return child;
}

bool WaitUntilHeld(SteppedChild& child, int timeoutMs) {
  pollfd ready{child.held, POLLIN, 0};
  char got = 0;
  return ::poll(&ready, 1, timeoutMs) == 1 && ::read(child.held, &got, 1) == 1;
}

void LetGoOn(SteppedChild& child) {
  const char byte = 'g';
  if (::write(child.goOn, &byte, 1) != 1) {
    // The child is gone already; WaitForEnd says how it ended.
  }
}

void HoldHere() {
  if (faults::Faults.pause) faults::Faults.pause();
}

int WaitForEnd(SteppedChild& child) {
  if (child.pid > 0 && ::waitpid(child.pid, &child.status, 0) == child.pid) child.pid = -1;
  for (int* fd : {&child.held, &child.goOn})
    if (*fd >= 0) {
      ::close(*fd);
      *fd = -1;
    }
  if (WIFEXITED(child.status)) return WEXITSTATUS(child.status);
  if (WIFSIGNALED(child.status)) return 128 + WTERMSIG(child.status);
  return -1;
}

std::vector<faults::Step> StepsOf(const std::function<void()>& run) {
  faults::Plan(0, 0);
  run();
  std::vector<faults::Step> steps = faults::Faults.steps;
  faults::Faults = faults::FaultPlan{};
  return steps;
}

int NthStep(const std::vector<faults::Step>& steps, faults::Step kind, int n) {
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i] == kind && --n == 0) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace testsupport

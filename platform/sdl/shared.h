// What the SDL back-end's window and speaker share: the quiet stderr of library start-ups,
// the lock around SDL's subsystem counts, the clock, and the speaker's tone calls.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace platform::sdl {

// Audio and display libraries report what they lack on stderr (ALSA writes several lines
// about a missing sound card that look like a failure; SDL_GetError keeps the reason that
// matters); while any of these lives, on any thread, stderr goes to /dev/null.
struct QuietStderr {
  static inline std::mutex mutex;
  static inline int depth = 0, saved = -1;
  QuietStderr() {
    const std::lock_guard lock(mutex);
    if (depth++ > 0) return;
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved >= 0) ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  ~QuietStderr() {
    const std::lock_guard lock(mutex);
    if (--depth > 0 || saved < 0) return;
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    saved = -1;
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
};

// SDL counts the starts of its subsystems without a lock: the window's and the speaker's
// threads start and end theirs under this one (defined in sdl.cpp).
extern std::mutex SubsystemMutex;

inline std::uint64_t NowUs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// The speaker (speaker.cpp): a tone of `hz` from now on, or silence. Neither waits for the
// audio device.
void Tone(int hz);
void ToneOff();

}  // namespace platform::sdl

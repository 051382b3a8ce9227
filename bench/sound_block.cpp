// How long the speaker holds up the program's main thread: the SDL back-end with its window,
// four start chimes of five tones each (20 tones), each followed by a pause long enough for
// the audio device to close, played as the program plays them (Sound, Delay, NoSound); then
// the same delays without a tone, for the machine's own hiccups beside it; ROUNDS times
// (default 5). Every call into the device is timed on the main thread; a call blocks for as
// long as it takes beyond the wait it was asked for. Prints for each round
// "tones_block_ms X" and "silent_block_ms X" (the longest block with and without the tones),
// then for the Sound and NoSound calls themselves "longest_call_ms X" (wall time, which
// holds whatever the machine did meanwhile), "longest_call_cpu_ms X" (the most CPU time the
// main thread spent in one) and "call_waits N" (the times the main thread went to sleep
// inside them: voluntary context switches), and "tones N".
//
// Run under an X server with the audio driver and device of the measurement (sound_bench.sh:
// ALSA's null device).
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/sdl/sdl.h"
#include "platform/sound.h"

namespace {

using Clock = std::chrono::steady_clock;

platform::Device Real;
// The longest block of the calls timed so far, and the call.
struct Longest {
  double ms = 0;
  const char* in = "-";
};
Longest Block, SoundCall;
double SoundCallCpuMs = 0;
long SoundCallWaits = 0;
int Tones = 0;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long ThreadWaits() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

// Runs `call`, counting the time it takes beyond `asked_ms` as a block.
template <typename Call>
auto Timed(const char* what, double asked_ms, Call call) {
  struct Note {
    Clock::time_point start;
    double cpuMs;
    long waits;
    double asked;
    const char* what;
    ~Note() {
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (ms - asked > Block.ms) Block = {ms - asked, what};
      if (asked != 0 || what[0] != 't') return;
      SoundCallWaits += ThreadWaits() - waits;
      if (ms > SoundCall.ms) SoundCall = {ms, what};
      SoundCallCpuMs = std::max(SoundCallCpuMs, ThreadCpuMs() - cpuMs);
    }
  } note{Clock::now(), ThreadCpuMs(), ThreadWaits(), asked_ms, what};
  return call();
}

bool TimedPump() {
  return Timed("pump", 0, [] { return Real.Pump(); });
}
bool TimedWait(std::uint32_t ms) {
  // A wait that only input ends cannot overrun.
  if (ms == platform::kWaitForInput) return Real.Wait(ms);
  return Timed("wait", ms, [ms] { return Real.Wait(ms); });
}
void TimedSleep(std::uint32_t ms) {
  Timed("sleep", ms, [ms] { Real.Sleep(ms); });
}
void TimedTone(int hz) {
  ++Tones;
  Timed("tone", 0, [hz] { Real.Tone(hz); });
}
void TimedToneOff() {
  Timed("tone off", 0, [] { Real.ToneOff(); });
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  namespace gfx = platform::graphics;
  platform::sdl::Install();
  gfx::registerbgidriver(gfx::DriverImage::EgaVga);
  int driver = gfx::VGA, mode = 1;
  gfx::initgraph(driver, mode, "");
  if (gfx::graphresult() != gfx::grOk) return 1;
  gfx::setfillstyle(gfx::SOLID_FILL, 1);
  gfx::bar(0, 0, 639, 349);
  platform::PresentIfChanged(false);
  Real = platform::CurrentDevice();
  platform::Device timed = Real;
  timed.Pump = TimedPump;
  timed.Wait = TimedWait;
  timed.Sleep = TimedSleep;
  timed.Tone = TimedTone;
  timed.ToneOff = TimedToneOff;
  platform::InstallDevice(timed);
  const auto chimes = [](bool tones) {
    Block = {};
    for (int chime = 0; chime < 4; ++chime) {
      for (int i = 1; i <= 5; ++i) {
        if (tones) platform::sound::Sound(100 * i + 100);
        platform::sound::Delay(static_cast<std::uint32_t>(20 * i));
        if (tones) platform::sound::NoSound();
        platform::sound::Delay(static_cast<std::uint32_t>(100 - 20 * i));
      }
      platform::sound::Delay(1500);  // the device closes meanwhile
    }
    return Block;
  };
  for (int round = 0; round < rounds; ++round) {
    const Longest with_tones = chimes(true);
    const Longest silent = chimes(false);
    std::printf("tones_block_ms %.3f %s\nsilent_block_ms %.3f %s\n", with_tones.ms, with_tones.in,
                silent.ms, silent.in);
    std::fflush(stdout);
  }
  gfx::closegraph();
  std::printf("longest_call_ms %.3f %s\nlongest_call_cpu_ms %.3f\ncall_waits %ld\ntones %d\n",
              SoundCall.ms, SoundCall.in, SoundCallCpuMs, SoundCallWaits, Tones);
  return 0;
}

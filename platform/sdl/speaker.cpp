// The SDL back-end's speaker: a thread of its own opens, feeds and closes the audio device,
// so that no tone, key or start ever waits for it.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/sdl/shared.h"
#include "platform/sound.h"

namespace platform::sdl {

namespace {

constexpr int kAudioRate = 44100;
constexpr std::int16_t kAudioAmplitude = 2500;
// The audio device closes after this long without a tone: the tones of a chime or a
// sequence of bells do not open it again and again.
constexpr std::uint64_t kAudioIdleCloseUs = 1'000'000;
// How far the samples may run ahead of the clock: more than any device buffers.
constexpr std::uint64_t kAudioAheadUs = 100'000;

// The speaker's thread and what it shares with the program and the audio device's callback.
// Neither a tone nor a key ever waits for the device: the program hands each change to the
// callback through a ring that each side moves on alone, and wakes the thread, which sleeps
// on its condition, with no timer, unless the device is open.
struct AudioState {
  std::mutex mutex;  // between the program and the thread only
  std::condition_variable wake;
  bool stop = false;  // guarded by mutex: the program ends
  std::array<sound::Speaker::Change, 256> ring{};
  std::atomic<std::uint32_t> ringHead{0}, ringTail{0};  // taken, given
  std::atomic<std::uint64_t> lastChangeUs{0};
  std::atomic<bool> audible{false};  // the callback has a tone or changes left to play
  std::atomic<bool> failed{false};   // no device: the program is silent
  std::atomic<bool> closing{false};  // the thread is closing the device
  int scheduledHz = 0;               // the program's side only
  sound::Speaker speaker;            // the callback's while the device is open, else the thread's
  std::thread thread;                // the program's side only
  ~AudioState() {
    if (!thread.joinable()) return;
    {
      const std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_one();
    thread.join();
  }
};
AudioState Audio;

bool ChangesWaiting() {
  return Audio.ringHead.load(std::memory_order_relaxed) !=
         Audio.ringTail.load(std::memory_order_acquire);
}

// The changes the program made, into the speaker (by whichever side has the speaker).
void TakeChanges() {
  std::uint32_t head = Audio.ringHead.load(std::memory_order_relaxed);
  const std::uint32_t tail = Audio.ringTail.load(std::memory_order_acquire);
  for (; head != tail; ++head) {
    const sound::Speaker::Change& c = Audio.ring[head % Audio.ring.size()];
    sound::Schedule(Audio.speaker, c.hz, c.atUs);
  }
  Audio.ringHead.store(head, std::memory_order_release);
}

void AudioCallback(void*, Uint8* stream, int len) {
  TakeChanges();
  const std::uint64_t now = NowUs();
  sound::Render(Audio.speaker, reinterpret_cast<std::int16_t*>(stream), len / 2, kAudioRate,
                kAudioAmplitude, now);
  Audio.audible.store(!sound::Quiet(Audio.speaker));
  // A device that takes samples faster than it plays them (ALSA's null device) would call
  // again at once, all the time: it is held to the pace of the clock, unless it is closing
  // (SDL closes it only between two calls).
  const std::uint64_t played = sound::PlayedUs(Audio.speaker, kAudioRate);
  if (played > now + kAudioAheadUs && !Audio.closing.load())
    std::this_thread::sleep_for(std::chrono::microseconds(played - now - kAudioAheadUs));
}

// Opens the default audio device and starts it; 0 when there is none.
SDL_AudioDeviceID OpenAudio() {
  const QuietStderr quiet;
  {
    const std::lock_guard lock(SubsystemMutex);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  }
  SDL_AudioSpec want{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = AudioCallback;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    const std::lock_guard lock(SubsystemMutex);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  SDL_PauseAudioDevice(device, 0);
  return device;
}

// The whole audio subsystem goes, so that no thread of it is left to wake up.
void CloseAudio(SDL_AudioDeviceID device) {
  Audio.closing.store(true);
  SDL_CloseAudioDevice(device);
  Audio.closing.store(false);
  const QuietStderr quiet;
  const std::lock_guard lock(SubsystemMutex);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The speaker's thread: opens the device for the first change, closes it a second after the
// last tone has ended, sleeps until the next change; ends when no device can be opened (the
// program stays silent, as it did without one) or the program ends.
void RunAudio() {
  std::unique_lock lock(Audio.mutex);
  SDL_AudioDeviceID device = 0;
  while (!Audio.stop) {
    if (device == 0) {
      if (!ChangesWaiting()) {
        Audio.wake.wait(lock);
        continue;
      }
      lock.unlock();
      device = OpenAudio();
      lock.lock();
      if (device == 0) {
        Audio.failed.store(true);
        return;
      }
      continue;
    }
    const std::uint64_t due = Audio.lastChangeUs.load() + kAudioIdleCloseUs, now = NowUs();
    if (now < due) {
      Audio.wake.wait_for(lock, std::chrono::microseconds(due - now));
    } else if (ChangesWaiting() || Audio.audible.load()) {
      // What is left was changed a second ago and plays late: it is given its time.
      Audio.wake.wait_for(lock, std::chrono::milliseconds(100));
    } else {
      lock.unlock();
      CloseAudio(device);
      lock.lock();
      device = 0;
      sound::StopPlaying(Audio.speaker);
    }
  }
  if (device != 0) {
    lock.unlock();
    CloseAudio(device);
  }
}

void ChangeTone(int hz) {
  hz = std::max(hz, 0);
  if (Audio.failed.load() || hz == Audio.scheduledHz) return;
  const std::uint32_t tail = Audio.ringTail.load(std::memory_order_relaxed);
  // A device that has taken none of the last changes hears no more of them.
  if (tail - Audio.ringHead.load(std::memory_order_acquire) == Audio.ring.size()) return;
  const std::uint64_t now = NowUs();
  Audio.scheduledHz = hz;
  Audio.ring[tail % Audio.ring.size()] = {hz, now};
  Audio.ringTail.store(tail + 1, std::memory_order_release);
  Audio.lastChangeUs.store(now);
  if (!Audio.thread.joinable()) Audio.thread = std::thread(RunAudio);
  // Through the mutex, so that the thread cannot miss the wake between its look and its sleep.
  { const std::lock_guard lock(Audio.mutex); }
  Audio.wake.notify_one();
}

}  // namespace

void Tone(int hz) {
  ChangeTone(hz);
}

void ToneOff() {
  ChangeTone(0);
}

}  // namespace platform::sdl

// The device seam: the few things a back-end (the SDL window or the headless test screen)
// does for the platform layer, filled in by the back-end in one place.
//
// Waiting. Every waiting loop of the program (key wait, mouse-release wait, the main loop's
// polling) goes through PollDevice. It presents a changed picture, collects the input that
// arrived, and, when nothing new came, lets the back-end wait briefly for the next input:
// the SDL back-end sleeps on its event queue for a few milliseconds, the headless back-end
// moves its virtual clock on to the next scripted input. So a polling loop never burns a
// core, and a scripted run costs no real time.
//
// Ending. A poll throws InputEnded when no more input can come: the window was closed or
// the program got SIGTERM/SIGINT (QuitSignalled), or a headless script is used up and the
// program goes on waiting. app::Run catches it and shuts down in order, with exit code 0,
// as "Programm beenden" does.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct Device {
  // initgraph: shows a screen of this size; false when none can be shown.
  bool (*OpenScreen)(int width, int height);
  // closegraph: the screen goes away (the window is closed).
  void (*CloseScreen)();
  // Shows one composed picture of palette indexes on a screen of `colors` colours.
  void (*Present)(const std::vector<std::uint8_t>& pixels, int width, int height, int colors);
  // Collects the input that has arrived, without waiting; true when there was any.
  bool (*Pump)();
  // Waits up to `ms` for input and collects it; may throw InputEnded (headless, script used up).
  void (*Wait)(std::uint32_t ms);
  // Lets `ms` pass, collecting input meanwhile; never throws.
  void (*Sleep)(std::uint32_t ms);
  // The speaker: a square wave of `hz`, and silence.
  void (*Tone)(int hz);
  void (*ToneOff)();
  // Milliseconds since some fixed start (virtual on headless).
  std::uint64_t (*NowMs)();
};

// Installs a back-end; the default is a null device (no picture, no sound, real time).
void InstallDevice(const Device& device);
const Device& CurrentDevice();

// Thrown by a poll when the run is over (see above).
struct InputEnded {};

// Set by the window close and by SIGTERM/SIGINT (async-signal-safe); read by every poll.
void SignalQuit();
bool QuitSignalled();
void ClearQuit();

// The waiting step every polling loop uses (see above).
void PollDevice();
// Presents the picture now when it changed since the last present (with the pointer).
void PresentIfChanged(bool rate_limited);
// The framebuffer with the mouse pointer composited over it (AND mask, then XOR mask).
void ComposeFrame(std::vector<std::uint8_t>& out);
// How many pictures were presented so far.
std::uint64_t PresentCount();

}  // namespace platform

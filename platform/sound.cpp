// Speaker, delays and the bell through the device.
#include "platform/sound.h"

#include <algorithm>

#include "platform/device.h"

namespace platform::sound {

void Sound(int hz) {
  CurrentDevice().Tone(hz);
}

void NoSound() {
  CurrentDevice().ToneOff();
}

void Delay(std::uint32_t ms) {
  const std::uint64_t end = NowMs() + ms;
  PresentIfChanged(false);
  // In slices, so a picture drawn meanwhile is shown and input keeps being collected.
  for (std::uint64_t now = NowMs(); now < end; now = NowMs()) {
    CurrentDevice().Sleep(static_cast<std::uint32_t>(std::min<std::uint64_t>(end - now, 10)));
    PresentIfChanged(true);
  }
}

void Bell() {
  Sound(kBellHz);
  Delay(kBellMs);
  NoSound();
}

std::uint64_t NowMs() {
  return CurrentDevice().NowMs();
}

}  // namespace platform::sound

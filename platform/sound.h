// The PC speaker and time: a tone at a frequency, silence, millisecond delays, the bell.
#pragma once

#include <cstdint>

namespace platform::sound {

void Sound(int hz);
void NoSound();
// Lets `ms` pass; the picture is presented and input is collected meanwhile.
void Delay(std::uint32_t ms);
// The console bell: one short tone.
void Bell();
// Milliseconds on the device's clock (virtual on the headless back-end).
std::uint64_t NowMs();

inline constexpr int kBellHz = 800;
inline constexpr std::uint32_t kBellMs = 150;

}  // namespace platform::sound

// The DOS key codes, by name: the one vocabulary of keys for both back-ends, the viewer, the
// menus and the tests.
//
// The keyboard service gives a key with a character as its CP437 byte, a key without one as
// 0 followed by its PC scan code (F1 = 0, 59). Only names live here; the queue is in
// platform/keyboard.h.
#pragma once

#include <cstdint>

namespace platform::keys {

// Keys that arrive as one character code.
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;

// The first code of a key without a character; its scan code follows.
inline constexpr std::uint8_t kExtended = 0;

// PC scan codes of the function keys, plain and with a modifier; F2..F9 follow F1 in order.
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kShiftF1 = 84;
inline constexpr std::uint8_t kCtrlF1 = 94;
inline constexpr std::uint8_t kAltF1 = 104;
inline constexpr std::uint8_t kAltF7 = 110;
inline constexpr std::uint8_t kAltF8 = 111;
inline constexpr std::uint8_t kAltF10 = 113;

// PC scan codes of the cursor and editing keys (the keypad's give the same).
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;

// PC scan codes of ALT with a letter: the letter key's physical scan code.
inline constexpr std::uint8_t kAltQ = 16, kAltW = 17, kAltE = 18, kAltR = 19, kAltT = 20,
                              kAltY = 21, kAltU = 22, kAltI = 23, kAltO = 24, kAltP = 25;
inline constexpr std::uint8_t kAltA = 30, kAltS = 31, kAltD = 32, kAltF = 33, kAltG = 34,
                              kAltH = 35, kAltJ = 36, kAltK = 37, kAltL = 38;
inline constexpr std::uint8_t kAltZ = 44, kAltX = 45, kAltC = 46, kAltV = 47, kAltB = 48,
                              kAltN = 49, kAltM = 50;
// ALT with 1..9, 0 of the main keyboard: 120..129 in that order.
inline constexpr std::uint8_t kAlt1 = 120;

// The scan code of ALT+Fn, n = 1..10.
constexpr std::uint8_t AltF(int n) {
  return static_cast<std::uint8_t>(kAltF1 + n - 1);
}

}  // namespace platform::keys

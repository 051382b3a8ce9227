// Graphics start-up and the mouse: the driver registration, the adapter and mode choice,
// and the four small mouse operations every drawing operation of the toolkit calls.
#pragma once

#include <array>
#include <cstdint>

namespace ui {

// The values of MouseStatus.
inline constexpr std::int16_t kMouseOk = 0;
inline constexpr std::int16_t kMouseNoGraphics = -1;  // the graphics library reports an error
inline constexpr std::int16_t kMouseNoDriver = -2;

// The toolkit-wide state of the graphics start and the mouse.
struct GraphicsStartState {
  bool ColorMode =
      false;  // EGA/VGA-class screen; false before StartGraphics and on CGA, MCGA, Hercules
  std::int16_t GraphDriver = 0;   // adapter code as detected and passed to initgraph
  std::int16_t GraphMode = 0;     // graphics mode passed to initgraph
  std::int16_t MouseButtons = 0;  // 0 not checked; >= 1 buttons of the driver; 99 no usable mouse
  std::int16_t MouseStatus = 0;   // last mouse access: 0 ok, -1 graphics not active, -2 no driver
};
extern GraphicsStartState Graphics;

// The arrow pointer: 16 screen-mask rows (ANDed), then 16 cursor-mask rows (XORed).
extern const std::array<std::uint16_t, 32> PointerShape;

// Makes the three driver images known: CGA/MCGA, Hercules, EGA/VGA, in this order.
void RegisterDrivers();

// Detects the adapter, starts its mode, sets ColorMode, GraphDriver and GraphMode, and
// checks the mouse. False when graphics could not be started: the failure lines are then
// on the text screen and the program must end (exit code 0).
[[nodiscard]] bool StartGraphics();

// Makes sure the mouse state is known; result as described at MouseButtons.
void CheckMouse(std::int16_t& result);
void ShowMouse();
void HideMouse();
// Pointer position in pixels and buttons (bit 0 left, 1 right, 2 middle).
void ReadMouse(std::int16_t& x, std::int16_t& y, std::int16_t& buttons);
// Module initialisation: MouseButtons and MouseStatus back to 0.
void ResetMouseState();

}  // namespace ui

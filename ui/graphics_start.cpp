// Graphics start-up and the mouse wrappers.
#include "ui/graphics_start.h"

#include "platform/bios.h"
#include "platform/console.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/text.h"

namespace ui {

using namespace platform::text_literals;
namespace gfx = platform::graphics;

GraphicsStartState Graphics;

const std::array<std::uint16_t, 32> PointerShape = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF,
    0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC7F, 0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
    0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000,
};

namespace {
constexpr std::int16_t kNoMouse = 99;
}

void RegisterDrivers() {
  gfx::registerbgidriver(gfx::DriverImage::CgaMcga);
  gfx::registerbgidriver(gfx::DriverImage::Herc);
  gfx::registerbgidriver(gfx::DriverImage::EgaVga);
}

bool StartGraphics() {
  int driver = 0, mode = 0;
  gfx::detectgraph(driver, mode);
  Graphics.GraphDriver = static_cast<std::int16_t>(driver);
  Graphics.GraphMode = static_cast<std::int16_t>(mode);
  if (gfx::graphresult() < 0 || driver == 0 || driver == gfx::IBM8514 || driver == gfx::ATT400 ||
      driver == gfx::PC3270) {
    platform::console::WriteLine(
        "Sie benötigen einen HERC/CGA/MCGA/EGA oder VGA Grafiktreiber!"_cp.view());
    return false;
  }
  Graphics.ColorMode = false;
  switch (driver) {
    case gfx::CGA:
      mode = 4;
      break;
    case gfx::MCGA:
      mode = 5;
      break;
    case gfx::HERCMONO:
      mode = 0;
      break;
    default:  // EGA, EGA64, EGAMONO, VGA: the 640 x 350 mode
      mode = 1;
      Graphics.ColorMode = true;
      break;
  }
  Graphics.GraphMode = static_cast<std::int16_t>(mode);
  gfx::initgraph(driver, mode, "");
  if (gfx::graphresult() < 0) {
    Graphics.ColorMode = false;
    platform::console::WriteLine(
        "Die BGI-Grafik-Treiber sind nicht im Hauptverzeichnis!"_cp.view());
    platform::console::WriteLine(
        "Der günstigste Grafikmodus kann nicht angewählt werden."_cp.view());
    return false;
  }
  if (driver == gfx::HERCMONO) platform::Bios.VideoMode = 6;
  Graphics.MouseButtons = 0;
  std::int16_t buttons = 0;
  CheckMouse(buttons);
  if (Graphics.MouseStatus < 0) Graphics.MouseButtons = kNoMouse;
  return true;
}

void CheckMouse(std::int16_t& result) {
  if (Graphics.MouseButtons > 0) {
    result = static_cast<std::int16_t>(Graphics.MouseButtons & 3);
    Graphics.MouseStatus = kMouseOk;
    return;
  }
  gfx::getgraphmode();
  if (gfx::graphresult() != 0) {
    Graphics.MouseStatus = kMouseNoGraphics;
    result = kMouseNoGraphics;
    return;
  }
  int count = 0;
  if (platform::mouse::Reset(count) == 0) {
    Graphics.MouseStatus = kMouseNoDriver;
    result = kMouseNoDriver;
    return;
  }
  Graphics.MouseStatus = kMouseOk;
  Graphics.MouseButtons = static_cast<std::int16_t>(count);
  result = Graphics.MouseButtons;
  platform::mouse::SetGraphicsCursor(0, 0, PointerShape);
}

void ShowMouse() {
  if (Graphics.MouseButtons == kNoMouse) return;
  std::int16_t result = 0;
  CheckMouse(result);
  if (result < 1) return;
  platform::mouse::ShowCursor();
  Graphics.MouseStatus = kMouseOk;
}

void HideMouse() {
  if (Graphics.MouseButtons == kNoMouse) return;
  std::int16_t result = 0;
  CheckMouse(result);
  if (result < 1) return;
  platform::mouse::HideCursor();
  Graphics.MouseStatus = kMouseOk;
}

void ReadMouse(std::int16_t& x, std::int16_t& y, std::int16_t& buttons) {
  if (Graphics.MouseButtons == kNoMouse) {
    // Nothing to ask, but the caller is usually a waiting loop: let the device wait.
    platform::PollDevice();
    buttons = 0;
    x = static_cast<std::int16_t>(gfx::getmaxx());
    y = static_cast<std::int16_t>(gfx::getmaxy());
    return;
  }
  CheckMouse(buttons);
  if (buttons < 1) {
    platform::PollDevice();
    return;
  }
  int mx = 0, my = 0, mb = 0;
  platform::mouse::GetPosition(mx, my, mb);
  buttons = static_cast<std::int16_t>(mb);
  x = static_cast<std::int16_t>(mx);
  y = static_cast<std::int16_t>(my);
  Graphics.MouseStatus = kMouseOk;
}

void ResetMouseState() {
  Graphics.MouseButtons = 0;
  Graphics.MouseStatus = kMouseOk;
}

}  // namespace ui

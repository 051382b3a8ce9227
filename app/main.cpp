// Entry point of Nutrobix. The program takes no arguments and reads no settings.
#include "app/startup.h"
#include "platform/sdl/sdl.h"

int main() {
  platform::sdl::Install();
  return app::Run();
}

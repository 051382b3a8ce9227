// Entry point of Nutrobix. The program takes no arguments and reads no settings.
#include "app/startup.h"

int main() {
  return app::Run();
}

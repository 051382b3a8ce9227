// The BIOS data area's one byte.
#include "platform/bios.h"

namespace platform {

BiosDataArea Bios;

}  // namespace platform

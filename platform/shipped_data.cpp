// The shipped data directory, found from the running program's own path.
#include "platform/shipped_data.h"

#include <system_error>

#ifndef NUTROBIX_SHIPPED_FROM_BIN
#define NUTROBIX_SHIPPED_FROM_BIN "../share/nutrobix"
#endif

namespace platform {

std::filesystem::path ShippedDataDirectory() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return (self.parent_path() / NUTROBIX_SHIPPED_FROM_BIN).lexically_normal();
}

}  // namespace platform

// Helpers the libFuzzer targets share: property checks that name their line, a private
// working directory and whole-file writes.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace fuzzsupport {

// Aborts, naming the line, when a property does not hold.
inline void Check(bool condition, unsigned line = __builtin_LINE()) {
  if (condition) return;
  std::fprintf(stderr, "check failed at line %u\n", line);
  std::abort();
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Check(static_cast<bool>(out));
}

// Makes a fresh directory under /tmp the current one on the first call; it is removed when
// the run ends, so that the files a target writes never land in the tree it was started in.
inline void EnterWorkDir() {
  static std::filesystem::path dir;
  if (!dir.empty()) return;
  char pattern[] = "/tmp/nutrobix-fuzz-XXXXXX";
  Check(mkdtemp(pattern) != nullptr);
  dir = pattern;
  Check(chdir(pattern) == 0);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
}

}  // namespace fuzzsupport

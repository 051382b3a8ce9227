// Runs the real nutrotab (NUTROTAB_BINARY) in the current directory; its stdout and stderr
// land in tool.out and tool.err.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace testsupport {

inline int Nutrotab(const std::string& arguments) {
  const int status = std::system(
      (std::string(NUTROTAB_BINARY) + " " + arguments + " >tool.out 2>tool.err").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport

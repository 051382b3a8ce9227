// Running another program and waiting for it, as the DOS program execution service did.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Result codes of a program start, numbered as DOS numbered them.
enum ExecResult : int {
  kExecOk = 0,            // started and ended (its own exit code is not looked at)
  kExecNotFound = 2,      // no program file at the path
  kExecAccessDenied = 5,  // not executable
  kExecFailed = 8,        // any other failure to start (resources, a damaged program file)
};

// Starts the program at `path` with the arguments `args` (never through a shell), in the
// same terminal, and waits for it to end. Ctrl+C and Ctrl+\ reach the child, not the caller,
// while it runs. `environment` holds "NAME=value" settings the child gets on top of the
// caller's environment (replacing a variable of the same name).
int RunProgram(const std::string& path, const std::vector<std::string>& args,
               const std::vector<std::string>& environment = {});

// The directory of the running executable, or empty when it cannot be found.
std::string ExecutableDirectory();

}  // namespace platform

// Program execution with posix_spawn; the caller ignores the terminal's signals meanwhile.
#include "platform/exec.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string_view>

extern char** environ;

namespace platform {

int RunProgram(const std::string& path, const std::vector<std::string>& args,
               const std::vector<std::string>& environment) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kExecNotFound;
  if (::access(path.c_str(), X_OK) != 0) return kExecAccessDenied;

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  std::vector<char*> envp;
  for (const std::string& setting : environment) envp.push_back(const_cast<char*>(setting.c_str()));
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view current(*e);
    const std::string_view name = current.substr(0, current.find('='));
    bool replaced = false;
    for (const std::string& setting : environment)
      if (setting.size() > name.size() && setting.compare(0, name.size(), name) == 0 &&
          setting[name.size()] == '=')
        replaced = true;
    if (!replaced) envp.push_back(*e);
  }
  envp.push_back(nullptr);

  // Like system(): the caller ignores SIGINT and SIGQUIT while the child runs, the child
  // gets their default actions.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = 0;
  const int rc = posix_spawn(&pid, path.c_str(), nullptr, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  int result = kExecOk;
  // glibc's posix_spawn reports a failed exec (a damaged program file) as its result.
  if (rc != 0) {
    result = rc == ENOENT ? kExecNotFound : rc == EACCES ? kExecAccessDenied : kExecFailed;
  } else {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return result;
}

std::string ExecutableDirectory() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().string();
}

}  // namespace platform

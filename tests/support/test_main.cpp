// The main of every test program. Each one runs with a HOME of its own: a fresh empty
// folder, removed at the end, and none of the user's XDG base folders or data folder. So a
// seeded ~/.local/share/nutrobix or the user's settings of bash, tmux or CUPS never reach
// a test, and no test leaves anything in the user's HOME.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct OwnHome {
  std::filesystem::path dir;
  pid_t owner = ::getpid();  // a forked child that returns from main leaves it alone
  OwnHome() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nutrobix-home-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) {
      std::perror("test HOME");
      std::exit(1);
    }
    dir = tmpl;
    ::setenv("HOME", dir.c_str(), 1);
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "NUTROBIX_DATA_DIR"})
      ::unsetenv(name);
  }
  ~OwnHome() {
    if (::getpid() != owner) return;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  OwnHome(const OwnHome&) = delete;
  OwnHome& operator=(const OwnHome&) = delete;
};

}  // namespace

int main(int argc, char** argv) {
  const OwnHome home;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

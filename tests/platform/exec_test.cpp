// Running programs: found, missing, not executable, damaged; arguments pass unchanged.
#include "platform/exec.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>

#include "tests/support/temp_dir.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

class Exec : public testsupport::InTempDir {};

TEST_F(Exec, ArgumentsArriveOneByOneWithoutAShell) {
  WriteFile("show.sh",
            "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > out.txt\nexit 3\n");
  ::chmod("show.sh", 0755);
  EXPECT_EQ(platform::RunProgram("./show.sh", {"Frühstüc.PRO", "a b", "$(rm x)", "*"}),
            platform::kExecOk);  // the program's own exit code is not looked at
  EXPECT_EQ(ReadFile("out.txt"), "[Frühstüc.PRO][a b][$(rm x)][*]");
}

TEST_F(Exec, TheChildGetsExtraEnvironmentSettings) {
  WriteFile("env.sh", "#!/bin/sh\nprintf '%s|%s' \"$NUTROBIX_A\" \"$HOME\" > out.txt\n");
  ::chmod("env.sh", 0755);
  ::setenv("NUTROBIX_A", "alt", 1);
  EXPECT_EQ(platform::RunProgram("./env.sh", {}, {"NUTROBIX_A=neu"}), platform::kExecOk);
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  EXPECT_EQ(ReadFile("out.txt"), "neu|" + home);  // replaced, the rest inherited
  ::unsetenv("NUTROBIX_A");
}

TEST_F(Exec, FailuresToStart) {
  WriteFile("plain.txt", "no program");
  WriteFile("damaged",
            "\x7f"
            "ELF garbage");
  ::chmod("damaged", 0755);
  struct Case {
    const char* path;
    int result;
  };
  const Case cases[] = {{"./missing", platform::kExecNotFound},
                        {"./plain.txt", platform::kExecAccessDenied},
                        {"./damaged", platform::kExecFailed},
                        {".", platform::kExecNotFound}};
  for (const Case& c : cases) EXPECT_EQ(platform::RunProgram(c.path, {}), c.result) << c.path;
}

TEST(ExecutableDirectory, IsWhereTheTestRuns) {
  EXPECT_FALSE(platform::ExecutableDirectory().empty());
}

}  // namespace

// Nutrobix's command line: each option, and the German refusals that end with exit code 2.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::ParseCommandLine;

TEST(CommandLine, Options) {
  struct Case {
    std::vector<std::string> args;
    bool help, version, pixels;
    std::string dataDir;
  };
  const Case cases[] = {
      {{}, false, false, false, ""},
      {{"--help"}, true, false, false, ""},
      {{"-h"}, true, false, false, ""},
      {{"--version"}, false, true, false, ""},
      {{"--pixels"}, false, false, true, ""},
      {{"--data-dir", "/tmp/anna"}, false, false, false, "/tmp/anna"},
      {{"--data-dir=Jörg Daten"}, false, false, false, "Jörg Daten"},
      {{"--pixels", "--data-dir", "-x"}, false, false, true, "-x"},  // a name, not an option
  };
  for (const Case& c : cases) {
    const app::CommandLine line = ParseCommandLine(c.args);
    const std::string shown = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(line.error, "") << shown;
    EXPECT_EQ(line.help, c.help) << shown;
    EXPECT_EQ(line.version, c.version) << shown;
    EXPECT_EQ(line.pixels, c.pixels) << shown;
    EXPECT_EQ(line.dataDir, c.dataDir) << shown;
  }
}

TEST(CommandLine, RefusalsNameTheProblemInGerman) {
  struct Case {
    std::vector<std::string> args;
    std::string part;
  };
  const Case cases[] = {
      {{"--hilfe"}, "unbekannte Option \"--hilfe\""},
      {{"-p"}, "unbekannte Option \"-p\""},
      {{"MEIN.MEN"}, "unerwartetes Argument \"MEIN.MEN\""},
      {{"--data-dir"}, "Bei --data-dir fehlt der Name des Ordners."},
      {{"--data-dir", ""}, "Bei --data-dir fehlt der Name des Ordners."},
      {{"--data-dir="}, "Bei --data-dir fehlt der Name des Ordners."},
  };
  for (const Case& c : cases) {
    const std::string error = ParseCommandLine(c.args).error;
    EXPECT_NE(error.find(c.part), std::string::npos) << error;
    EXPECT_NE(error.find("nutrobix --help"), std::string::npos) << error;
  }
}

TEST(CommandLine, HelpNamesEveryOption) {
  const std::string help = app::HelpText();
  for (const char* option : {"--data-dir", "--pixels", "--help", "--version", "NUTROBIX_DATA_DIR"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  EXPECT_EQ(app::VersionText().rfind("nutrobix ", 0), 0u);
}

}  // namespace

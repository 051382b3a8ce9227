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

// --referenz and its companions are read as nutrotab reads them; the window's title names a
// profile other than the program's own.
TEST(CommandLine, AReferenceProfileIsChosenAndNamedInTheTitle) {
  EXPECT_FALSE(ParseCommandLine({"--pixels"}).reference);
  const app::CommandLine lmiv = ParseCommandLine({"--referenz", "lmiv", "--pixels"});
  ASSERT_TRUE(lmiv.reference);
  EXPECT_TRUE(lmiv.pixels);
  EXPECT_EQ(app::WindowTitle(*lmiv.reference),
            "Nutrobix – Referenzwerte: LMIV, Referenzmengen für Erwachsene");
  const app::CommandLine dge =
      ParseCommandLine({"--referenz", "dge", "--geschlecht", "m", "--alter", "67"});
  ASSERT_TRUE(dge.reference);
  EXPECT_EQ(dge.reference->title, "DGE 2025, Mann, 65 Jahre und älter");
  EXPECT_EQ(app::WindowTitle(*ParseCommandLine({"--referenz", "programm"}).reference), "Nutrobix");
  EXPECT_EQ(app::WindowTitle(data::ProgramProfile()), "Nutrobix");
  // A wrong profile option is a wrong call; a profile file that cannot be read a failed start.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--alter", "40"},
                                               {"--referenz", "dge", "--geschlecht", "x"},
                                               {"--referenz"}}) {
    const app::CommandLine line = ParseCommandLine(args);
    EXPECT_NE(line.error.find("nutrobix --help"), std::string::npos) << args[0];
    EXPECT_FALSE(line.reference) << args[0];
  }
  const app::CommandLine missing = ParseCommandLine({"--referenz", "/nonexistent/profil.csv"});
  EXPECT_EQ(missing.error, "");
  EXPECT_FALSE(missing.reference);
  EXPECT_EQ(missing.refused,
            (std::vector<std::string>{"Das Referenzprofil „/nonexistent/profil.csv“ gibt es "
                                      "nicht (programm, lmiv, dge), und als Datei:",
                                      "Datei /nonexistent/profil.csv kann nicht gelesen werden."}));
}

TEST(CommandLine, HelpNamesEveryOption) {
  const std::string help = app::HelpText();
  for (const char* option :
       {"--data-dir", "--pixels", "--referenz", "--help", "--version", "NUTROBIX_DATA_DIR"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  EXPECT_EQ(app::VersionText().rfind("nutrobix ", 0), 0u);
}

}  // namespace

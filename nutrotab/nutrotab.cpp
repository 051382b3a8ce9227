// nutrotab: the command line of the table tool (build the shipped files, export, import,
// create, check and extend table pairs; convert reports, compute menus, sum days, rank
// foods).
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "nutrobix_version.h"
#include "nutrotab/commands.h"
#include "nutrotab/table_pairs.h"
#include "platform/command_line.h"
#include "platform/files.h"

namespace {

constexpr platform::cli::Option kToolOptions[] = {{"--help", 0, "-h"}, {"--version"}};

int Run(const std::vector<std::string>& args) {
  const auto line = platform::cli::Parse(args, kToolOptions, platform::cli::Operands::kEndOptions);
  if (!line.wrong.empty()) return nutrotab::WrongCall(line.wrong);
  if (line.Has("--help")) {
    std::cout << nutrotab::UsageText() << "Handbuch: man nutrotab\n";
    return 0;
  }
  if (line.Has("--version")) {
    std::cout << "nutrotab " << nutrobix::kVersion
              << "\nCopyright (c) 2026 Das Nutrobix-Team. MIT-Lizenz.\n";
    return 0;
  }
  if (line.operands.empty()) return nutrotab::Usage();
  for (const nutrotab::Command& c : nutrotab::Commands())
    if (c.name == line.operands[0]) return c.run(line.operands);
  return nutrotab::Usage();
}

// The last resort: every refusal the tool knows of is an Outcome, so an exception here is a
// fault of the tool; it still ends with a message and exit code 1, never with an abort.
int RunGuarded(const std::vector<std::string>& args) {
  try {
    return Run(args);
  } catch (const std::bad_alloc&) {
    std::cerr << "nutrotab: nicht genug Speicher\n";
  } catch (const std::exception& e) {
    nutrotab::PrintLine(std::cerr, std::string("nutrotab: unerwarteter Fehler: ") + e.what());
  } catch (...) {
    std::cerr << "nutrotab: unerwarteter Fehler\n";
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  platform::TreatFileSizeLimitAsWriteFault();
  // Every command's output is checked here, once: a cut backup is never reported as done.
  return nutrotab::EndStandardOutput(RunGuarded({argv + 1, argv + argc}));
}

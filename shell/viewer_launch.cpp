// Asking for the report to show, and finding the programs to start.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/exec.h"
#include "shell/external.h"
#include "ui/dialogue.h"

namespace shell {

using namespace platform::text_literals;

bool AskViewerFile() {
  ui::ShowMessage("Eingabe des Menü/Produktnamens."_cp);
  ui::AppendMainLine("Wie heißt das Menü/Produkt, welches Sie ansehen wollen?"_cp, true);
  Text255 name;
  ui::AskLine("Menü/Produktname:"_cp, name);
  if (name.empty()) {
    ui::ShowMessage("Blattlux wurde nicht aufgerufen."_cp);
    return false;
  }
  External.ViewerArgument = platform::Left(name, 8);
  ui::AppendMainLine({}, false);
  ui::AppendMainLine("Handelt es sich um ein (M)enü oder (P)rodukt?"_cp, true);
  Text255 kind;
  ui::AskLine({}, kind);
  if (kind.empty()) {
    ui::ShowMessage("Blattlux wurde nicht aufgerufen."_cp);
    return false;
  }
  External.ViewerArgument += (kind[0] == 'p' || kind[0] == 'P') ? ".PRO"_cp : ".MEN"_cp;
  return true;
}

std::vector<std::string> SplitCommandTail(const Text255& tail) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : tail.view()) {
    if (c == ' ') {
      if (!current.empty()) parts.push_back(platform::Cp437ToUtf8(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(platform::Cp437ToUtf8(current));
  return parts;
}

std::string FindViewerProgram() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path local = fs::current_path(ec) / "blattlux";
  if (!ec && fs::is_regular_file(local, ec) && ::access(local.c_str(), X_OK) == 0)
    return local.string();
  const std::string dir = platform::ExecutableDirectory();
  if (!dir.empty()) {
    const fs::path beside = fs::path(dir) / "blattlux";
    if (fs::is_regular_file(beside, ec)) return beside.string();
  }
  return {};
}

std::string UserShell() {
  const char* sh = std::getenv("SHELL");
  return sh != nullptr && *sh != '\0' ? std::string(sh) : std::string("/bin/sh");
}

}  // namespace shell

// Nutrobix's command line.
#include "app/command_line.h"

#include <iterator>

#include "nutrobix_version.h"
#include "platform/command_line.h"
#include "platform/files.h"

namespace app {

namespace {

constexpr platform::cli::Option kOwnOptions[] = {
    {"--help", 0, "-h"},
    {"--version"},
    {"--pixels"},
    {"--data-dir", 1, {}, "Bei --data-dir fehlt der Name des Ordners."},
};

// The program's own options and those that choose a reference profile.
std::vector<platform::cli::Option> Options() {
  std::vector<platform::cli::Option> options(std::begin(kOwnOptions), std::end(kOwnOptions));
  options.insert(options.end(), std::begin(data::kReferenceOptions),
                 std::end(data::kReferenceOptions));
  return options;
}

// A profile file, read as the table tool reads its inputs: a regular file of at most 1 MiB.
bool ReadProfileFile(const std::string& name, std::string& bytes, std::string& error) {
  if (platform::ReadRegularFile(name, 1u << 20, bytes) == platform::ReadRefusal::kNone) return true;
  error = "Datei " + name + " kann nicht gelesen werden.";
  return false;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  const platform::cli::CommandLine read = platform::cli::Parse(args, Options());
  CommandLine line;
  std::string wrong = read.wrong;
  if (wrong.empty() && !read.operands.empty())
    wrong =
        "unerwartetes Argument \"" + read.operands.front() + "\" (Nutrobix öffnet keine Dateien)";
  data::ProfileChoice profile;
  if (wrong.empty()) {
    profile = data::ProfileFromOptions(read, ReadProfileFile);
    wrong = profile.wrong;
  }
  if (!wrong.empty()) {
    line.error = platform::cli::WrongCallText("nutrobix", wrong);
    line.error.pop_back();  // main ends the lines
    return line;
  }
  line.reference = profile.profile;
  line.refused = profile.refused;
  line.help = read.Has("--help");
  line.version = read.Has("--version");
  line.pixels = read.Has("--pixels");
  line.dataDir = read.Value("--data-dir").value_or("");
  return line;
}

std::string HelpText() {
  return "Aufruf: nutrobix [OPTION]...\n"
         "Nährwertrechner: Lebensmittel und Menüs zusammenstellen, ihre Nährstoffe berechnen,\n"
         "anzeigen, drucken und speichern.\n"
         "\n"
         "  --data-dir ORDNER  Dateien in ORDNER lesen und speichern; ein fehlender Ordner\n"
         "                     wird angelegt und mit den mitgelieferten Daten gefüllt\n"
         "  --pixels           das Bild mit einfachen Pixeln vergrößern statt scharf geglättet\n"
         "  --referenz PROFIL  Summen und Bericht mit den Werten von PROFIL vergleichen statt\n"
         "                     mit den Tagesdosen des Programms: lmiv, dge (mit --geschlecht\n"
         "                     w|m, --alter JAHRE, --schwanger --trimester 1|2|3 oder\n"
         "                     --stillend) oder eine Datei DATEI.csv mit Zeilen\n"
         "                     \"Nährstoff;Menge;Einheit;Bezug\" (nutrotab referenz --liste)\n"
         "  --help             diese Hilfe zeigen und beenden\n"
         "  --version          die Versionsnummer zeigen und beenden\n"
         "\n"
         "Datenordner: ORDNER von --data-dir, sonst $NUTROBIX_DATA_DIR, sonst der aktuelle\n"
         "Ordner, wenn er PRONAMEN.DAT, PROWERTE.DAT und VITAINFO.DAT enthält, sonst\n"
         "$XDG_DATA_HOME/nutrobix (meist ~/.local/share/nutrobix). Fehlende Dateien kommen\n"
         "aus den mitgelieferten Daten; eigene Dateien werden nie überschrieben.\n"
         "\n"
         "Rückgabewert: 0 nach \"Programm beenden\", 1 wenn der Start misslingt (Datei fehlt\n"
         "oder ist defekt, keine Grafik, keine Anzeige), 2 bei falschem Aufruf.\n"
         "Handbuch: man nutrobix\n";
}

std::string VersionText() {
  return std::string("nutrobix ") + nutrobix::kVersion +
         "\nCopyright (c) 2026 Das Nutrobix-Team. Programm: MIT-Lizenz.\n"
         "Lebensmitteldaten: Bundeslebensmittelschlüssel 4.0, Max Rubner-Institut, CC BY 4.0.\n";
}

std::string WindowTitle(const data::ReferenceProfile& profile) {
  if (profile.screenTitle.empty()) return "Nutrobix";
  return "Nutrobix – Referenzwerte: " + profile.title;
}

}  // namespace app

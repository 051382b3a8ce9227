// The table of the tool's commands and the usage text made from it.
#include "nutrotab/commands.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "nutrotab/table_tool.h"

namespace nutrotab {

namespace {

// Each row ties a command's name to its usage lines and its function, and UsageText joins the
// usage strings unchanged, in row order. A row's text must therefore carry its own indentation and
// final line end. Usage sends the whole text to stderr and gives the code for a wrong call.
// EndStandardOutput belongs after the command's function: it takes that function's exit code and
// passes it on or replaces it with 1. It closes stdout, so nothing may be printed there
// afterwards.
constexpr Command kCommands[] = {
    {"build",
     "  nutrotab build QUELLEN AUSGABE        PRONAMEN.DAT, PROWERTE.DAT und VITAINFO.DAT bauen\n",
     RunBuild},
    {"export",
     "  nutrotab export NAMEN WERTE [CSV]     Tabellenpaar als CSV ausgeben (ohne CSV: stdout)\n",
     RunExport},
    {"import", "  nutrotab import CSV NAMEN WERTE       CSV in ein Zusatztabellenpaar schreiben\n",
     RunImport},
    {"create", "  nutrotab create NAMEN WERTE           leeres Zusatztabellenpaar anlegen\n",
     RunCreate},
    {"check", "  nutrotab check NAMEN WERTE            Tabellenpaar prüfen\n", RunCheck},
    {"bls-search", "  nutrotab bls-search AUSZUG TEXT       Lebensmittel im BLS-Auszug suchen\n",
     RunBlsSearch},
    {"bls-add",
     "  nutrotab bls-add AUSZUG NAMEN WERTE CODE|TEXT...\n"
     "                                        BLS-Lebensmittel an eine Zusatztabelle anhängen\n",
     RunBlsAdd},
    {"report",
     "  nutrotab report BERICHT [--format text|csv|html] [-o DATEI] [--referenz PROFIL]\n"
     "           [--person NAME] [--datum JJJJ-MM-TT] [--table NAMEN WERTE]\n"
     "                                        gespeicherten Bericht (.MEN, .PRO) umwandeln\n",
     RunReport},
    {"compute",
     "  nutrotab compute LISTE [-n NAME] [-o DATEI] [--format men|text|csv|html]\n"
     "           [--table NAMEN WERTE] [--referenz PROFIL]\n"
     "                                        Menü aus Zeilen \"Lebensmittel;Gramm\" berechnen\n",
     RunCompute},
    {"day",
     "  nutrotab day MENÜ... [--per-day N] [--format text|csv|html] [-o DATEI]\n"
     "           [--table NAMEN WERTE] [--referenz PROFIL] [--person NAME]\n"
     "           [--datum JJJJ-MM-TT]\n"
     "                                        Menüs zu einem Tag (oder N Tagen) summieren\n",
     RunDay},
    {"rank",
     "  nutrotab rank NÄHRSTOFF [--per 100g|100kcal|portion] [--top N] [--ohne-gewuerze]\n"
     "           [--table NAMEN WERTE] [--referenz PROFIL]\n"
     "                                        Lebensmittel mit dem meisten Nährstoff\n",
     RunRank},
    {"suche",
     "  nutrotab suche TEXT [--table NAMEN WERTE]\n"
     "                                        Lebensmittel suchen (Nr;Name, die besten zuerst)\n",
     RunSuche},
    {"zeige",
     "  nutrotab zeige NR|TEXT [--table NAMEN WERTE]\n"
     "                                        die 29 Werte eines Lebensmittels zeigen\n",
     RunZeige},
    {"etikett",
     "  nutrotab etikett LISTE [-n NAME] [--portion GRAMM] [--endgewicht GRAMM]\n"
     "           [--format text|csv|html] [-o DATEI] [--auszug DATEI] [--table NAMEN WERTE]\n"
     "                                        Nährwertkennzeichnung einer Rezeptur\n",
     RunLabel},
    {"herkunft",
     "  nutrotab herkunft LISTE|BERICHT [--format csv|html|text] [-o DATEI] [--auszug DATEI]\n"
     "           [--table NAMEN WERTE]        jeder Wert eines Menüs mit seiner BLS-Zeile\n",
     RunProvenance},
    {"referenz",
     "  nutrotab referenz [PROFIL] [--format text|csv] [-o DATEI] | --liste\n"
     "                                        die Werte eines Referenzprofils zeigen\n",
     RunReferenz},
};

// How a profile is named, after the commands.
constexpr const char* kProfileUsage =
    "PROFIL: programm (Voreinstellung), lmiv, dge mit --geschlecht w|m [--alter JAHRE]\n"
    "  [--schwanger --trimester 1|2|3 | --stillend], oder eine Datei DATEI.csv mit Zeilen\n"
    "  \"Nährstoff;Menge;Einheit;Bezug\" (nutrotab referenz --liste).\n";

// What --person and --datum make, after the profiles.
constexpr const char* kConsultationUsage =
    "--person, --datum: die Seite für eine Beratung (nur csv und html) mit Person, Datum\n"
    "  (Vorgabe heute), Mahlzeiten, Energieanteilen, Zusatzwerten aus dem BLS und den\n"
    "  Zutaten ohne Angabe je Inhaltsstoff.\n";

// The 16 is written out in the text, so a new kLargestInputFile needs a new sentence here; until
// both agree, the assertion below stops the build.
constexpr const char* kUsageEnd = "Gelesen werden nur gewöhnliche Dateien bis 16 MiB.\n";
static_assert(kLargestInputFile == 16u * 1024u * 1024u, "the usage text names the limit");

// Why a write to stdout failed, in German; empty for an error that no write gives.
std::string WriteProblem(int error) {
  // A full disk and an exhausted quota share one text, because the user's way out is the same:
  // make room.
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "kein Platz mehr auf dem Datenträger";
    case EFBIG:
      return "die Datei hat die erlaubte Größe erreicht";
    case EPIPE:
      return "der Leser hat die Pipe geschlossen";
    case EBADF:
      return "die Standardausgabe ist nicht geöffnet";
    case EIO:
      return "Ein-/Ausgabefehler";
  }
  // Also reached with 0, when a stream is marked as failed but errno tells nothing;
  // EndStandardOutput then ends its sentence without a reason.
  return {};
}

}  // namespace

// The span views the static array, so it stays valid for the whole run and callers need not copy
// the rows.
std::span<const Command> Commands() {
  return kCommands;
}

std::string UsageText() {
  std::string text = "Aufruf:\n";
  for (const Command& c : kCommands) text += c.usage;
  // The parts after the commands come without a blank line between them. The chain works with
  // plain C strings because its left end is a std::string.
  return text + kProfileUsage + kConsultationUsage + kUsageEnd;
}

int Usage() {
  // On stderr, so that a redirected stdout does not receive the help text as if it were a result.
  std::cerr << UsageText();
  return 2;
}

// Works in three steps, and their order matters: note what failed earlier, flush, close. The first
// failure supplies the reason, and later steps may only add one when there was none. For example,
// a command returns 0 and its text still sits in the buffer; the flush meets ENOSPC, so the result
// is 1 with the text for a full disk. If nothing failed, a 2 from the command stays 2.
int EndStandardOutput(int rc) {
  // std::cout writes through stdout (synced with stdio), so stdout's error flag and errno
  // hold what an earlier write met; a failed write is most likely the last call that failed.
  int error = errno;
  // Both flags are asked, since a failure may be recorded in the C++ stream or in the C stream
  // beneath it.
  bool failed = std::cout.fail() || std::ferror(stdout);
  // Cleared so that a value found after the flush comes from the flush and not from some earlier
  // call.
  errno = 0;
  std::cout.flush();
  // fflush stands first in the condition so that it runs even if std::cout has already failed.
  // std::cout is flushed before it, because its bytes pass through stdout.
  if (std::fflush(stdout) != 0 || std::cout.fail()) {
    // An earlier failure keeps its errno; what the flush reports after it may be a mere
    // consequence.
    if (!failed) error = errno;
    failed = true;
  }
  // Closing reports what a file system says only then (NFS); a stdout that was never open
  // is no fault when nothing was written to it.
  errno = 0;
  // fclose stands first so that the close happens in every case. EBADF alone is passed over only
  // while nothing has failed: a command that printed nothing with stdout closed keeps its exit
  // code, while one that tried to print has already set `failed`.
  if (std::fclose(stdout) != 0 && (failed || errno != EBADF)) {
    if (!failed) error = errno;
    failed = true;
  }
  if (!failed) return rc;
  const std::string why = WriteProblem(error);
  std::cerr << "nutrotab: Die Ausgabe konnte nicht geschrieben werden"
            << (why.empty() ? "" : ": " + why) << ".\n";
  // Replaces even a 2 from the command, since the output is incomplete whatever the command found.
  return 1;
}

}  // namespace nutrotab

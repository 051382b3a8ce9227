// Reference profiles: the amounts a menu's totals are compared with, one per report line.
//
// `programm` is the program's own table of daily amounts (the default everywhere), `lmiv`
// the reference intakes of Regulation (EU) No 1169/2011, `dge` the German reference values
// for a healthy adult by sex, age, pregnancy and lactation, and a profile file holds a
// dietitian's own amounts. The window program and the table tool both take their profile
// from here, so that every amount lives in one place.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue.h"
#include "platform/command_line.h"
#include "platform/text.h"

namespace data {

// What an amount is to a total: an intake to reach, or a maximum not to pass.
enum class Bezug { kZufuhr, kHoechstmenge };

// Where an amount comes from, in the source's own terms.
enum class AmountKind {
  kNone,           // the profile has no amount for the line
  kTagesdosis,     // the program's own daily amount
  kReferenzmenge,  // a reference intake of the regulation
  kEmpfehlung,     // the DGE's "empfohlene Zufuhr"
  kSchaetzwert,    // the DGE's "Schätzwert für eine angemessene Zufuhr"
  kRichtwert,      // the DGE's "Richtwert"
  kAbgeleitet,     // computed here from the source's figures (kJ from kcal, sodium from salt)
  kDatei,          // written in a profile file
};

struct ReferenceAmount {
  std::optional<double> amount;  // in the line's unit (kcal on line 1); none is shown as "-"
  Bezug bezug = Bezug::kZufuhr;
  AmountKind kind = AmountKind::kNone;
  std::optional<double> rangeTop;    // a range: `amount` is its lower end, which coverage uses
  std::optional<double> upperLevel;  // a target's tolerable upper intake, where one is named
  std::string note;                  // UTF-8: the source's page and date, or the derivation
  std::string upperNote;             // UTF-8: where the upper level comes from
};

struct ReferenceProfile {
  std::string name;                // as chosen: "programm", "lmiv", "dge" or the file as named
  std::string title;               // UTF-8, with its group: "DGE 2025, Frau, 25 bis unter 51 Jahre"
  std::string screenTitle;         // UTF-8, at most 20 characters: the main screen's reminder
  std::string source;              // UTF-8: what "Quelle: " is followed by
  std::vector<std::string> notes;  // UTF-8: the choices made where the source leaves one
  std::string upperLevels;         // UTF-8: which upper levels the targets carry; empty when none
  std::array<ReferenceAmount, kSlotCount + 1> amounts{};  // by report line 1..30
  std::array<Text255, kSlotCount + 1> labels{};           // the 23-character report labels, CP437
};

// The profiles known by name, with a line on each, for `--liste` and the help texts.
struct ProfileName {
  std::string_view name;
  std::string_view what;  // UTF-8
};
std::span<const ProfileName> ProfileNames();

ReferenceProfile ProgramProfile();
ReferenceProfile LmivProfile();

enum class Sex { kFrau, kMann };
enum class LifeStage { kNone, kSchwanger, kStillend };
struct Person {
  Sex sex = Sex::kFrau;
  int age = 30;  // 19 or older
  LifeStage stage = LifeStage::kNone;
  int trimester = 0;  // 1..3 when pregnant
};
ReferenceProfile DgeProfile(const Person& person);

// Every profile a report can have been saved with, short of profile files: `programm`,
// `lmiv` and `dge` for each age group and life stage.
std::vector<ReferenceProfile> BuiltInProfiles();

// A profile file: UTF-8 lines "Nährstoff;Menge;Einheit;Bezug" (more fields are ignored),
// blank lines and lines starting with "#" skipped, a first line "Nährstoff;..." taken as the
// header; "# Referenzprofil: TEXT" and "# Quelle: TEXT" name it. `shown` is the file's name
// as the user gave it. Empty, with each refusal naming its line, when any line is wrong.
std::optional<ReferenceProfile> ProfileFromCsv(std::string_view utf8, const std::string& shown,
                                               std::vector<std::string>& refusals);

// The options that choose a profile, the same for every command of both programs.
inline constexpr platform::cli::Option kReferenceOptions[] = {
    {"--referenz", 1, {}, "Bei --referenz fehlt der Name des Profils oder der Datei."},
    {"--geschlecht", 1},
    {"--alter", 1},
    {"--schwanger"},
    {"--trimester", 1},
    {"--stillend"},
};

// What a command line chose. `wrong`: the call cannot be used (exit code 2); `refused`: a
// profile file that cannot be read or used, one line each (exit code 1).
struct ProfileChoice {
  std::optional<ReferenceProfile> profile;  // none when no profile was named
  std::string wrong;
  std::vector<std::string> refused;
};

// Reads a file named on the command line: true with its bytes, or false with a German line
// saying why not.
using FileReader =
    std::function<bool(const std::string& name, std::string& bytes, std::string& error)>;

// The profile NAME with the options of kReferenceOptions that go with it (--geschlecht,
// --alter, --schwanger with --trimester, --stillend for `dge`); a NAME that is not a
// profile's is a profile file, read with `read`.
ProfileChoice ProfileNamed(const std::string& name, const platform::cli::CommandLine& options,
                           const FileReader& read);
// The profile of `--referenz NAME`, or none when the option is not given (then none of its
// companions may be given either).
ProfileChoice ProfileFromOptions(const platform::cli::CommandLine& options, const FileReader& read);

// The profile the totals and report lines are compared with: `programm` until
// ChooseReference is called. A program-wide record.
extern ReferenceProfile ChosenReference;
const ReferenceProfile& ActiveReference();
// Makes `profile` the one compared with and fills DailyDoseTable from it.
void ChooseReference(const ReferenceProfile& profile);

// The same amounts, kinds and labels: a report made with one reads as made with the other.
bool SameReference(const ReferenceProfile& a, const ReferenceProfile& b);
bool IsProgramProfile(const ReferenceProfile& profile);

// Salt in g as sodium x 2.5 (Regulation (EU) No 1169/2011, Annex I point 11).
inline constexpr double kSaltPerSodium = 2.5;
// The profile's maximum of salt in g, when it gives sodium as a maximum.
std::optional<double> SaltMaximum(const ReferenceProfile& profile);

// The source's term for an amount: "Schätzwert", "Empfehlung", ...; "Bereich" is added for
// a range.
std::string KindText(const ReferenceAmount& amount);

// The report label of `line` for an amount: the nutrient's name, blanks, and the amount as
// the program's own labels write it ("Vitamin B1       1.4 mg", "Natrium        <=2400 mg"
// with CP437's sign, "Kupfer     1000-1500 ug", "Fett                  -"). Empty when it does
// not fit the 23 characters with two blanks after the name.
std::optional<Text255> ReferenceLabel(ReportLine line, const ReferenceAmount& amount);

// The nutrient's name as the program labels it (UTF-8): "Vitamin D", "Folsäure".
std::string NutrientName(ReportLine line);

}  // namespace data

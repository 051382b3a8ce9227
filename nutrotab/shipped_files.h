// The table tool's BLS extract and the build of the shipped files: the foods of the extract
// in the catalogue's units, their value records, and PRONAMEN.DAT, PROWERTE.DAT and
// VITAINFO.DAT built from the committed selection and text source.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue.h"
#include "data/packed_value.h"
#include "nutrotab/csv.h"
#include "nutrotab/plausibility.h"
#include "nutrotab/table_tool.h"

namespace nutrotab {

// One food of the BLS extract: its values already in the catalogue's units, per 100 g.
struct BlsFood {
  std::string code;                                               // e.g. "C133000"
  std::string name;                                               // BLS German name, UTF-8
  std::array<std::optional<double>, data::kSlotCount + 1> slots;  // 1..30; empty = not given
  std::optional<double> alcohol;                                  // g per 100 g
  std::optional<double> cholesterol;  // mg per 100 g: the mark of an animal ingredient
  std::optional<double> water;        // g per 100 g: what is not dry matter
  // g per 100 g, for the nutrition declaration; empty also when the extract lacks the column.
  std::optional<double> saturatedFat;
  std::optional<double> sugar;
};

struct Extract {
  std::vector<BlsFood> foods;
  GroupMedians medians;  // of all its foods, for the plausibility rules
  // The extract has the columns saturated_fat and sugar, which only a declaration reads.
  bool hasDeclarationColumns = false;
};

// Reads the BLS extract (comma-separated, quoted as RFC 4180, header row) and computes its
// group medians. Slot 1 is 100 g; slot 2 is kcal x 4.184; vitamin B6 is turned from ug into
// mg. The columns of the slots, bls_code, name_de and alcohol must be there; cholesterol,
// water, saturated_fat and sugar are read when they are.
bool LoadExtract(const fs::path& csv, Extract& extract, std::string& error);
const BlsFood* FindBlsFood(const Extract& extract, std::string_view code);
// Foods whose BLS name contains `text`, compared case-insensitively (umlauts included).
std::vector<const BlsFood*> SearchBls(const Extract& extract, std::string_view text);

// The upper bound of a believable amount per 100 g for each slot; the extract copies a few
// source values far beyond them (manganese 600 000 ug in one berry).
double PlausibleLimit(data::ValueSlot slot);

// What the selection decided for one food's values: the slots it leaves out, and the slots
// whose doubted values it keeps (with a reason it gives).
struct ValueChoice {
  std::vector<int> leftOut;
  std::vector<int> kept;
};

// The value record of a BLS food: missing values stay absent (present flag clear), and so do
// the slots left out, every value above its plausible limit and every value a plausibility
// rule (nutrotab/plausibility.h) doubts, judged against `medians`, unless the choice keeps
// it; the slots left out for implausibility are added to `implausible`.
data::ValueRecord BlsValueRecord(const BlsFood& food, const GroupMedians& medians,
                                 const ValueChoice& choice, std::vector<int>* implausible);

// The slot numbers of the BLS column names used in the "Ohne" column of the selection.
std::optional<int> SlotOfColumn(std::string_view column);

// The food rows of the selection (BLS-Code;Name;Ohne;Behalten), in the order of the base
// table's numbers: its comment lines ("#") and its header left out.
std::vector<CsvRecord> SelectionRecords(std::string_view text);

// Builds PRONAMEN.DAT and PROWERTE.DAT from `selection` (BLS-Code;Name;Ohne;Behalten) and the
// extract, and VITAINFO.DAT from the UTF-8 text source, into `outDir`.
Outcome BuildBaseFiles(const fs::path& selection, const fs::path& extractCsv,
                       const fs::path& outDir);
Outcome BuildInfoTexts(const fs::path& source, const fs::path& outFile);
// The VITAINFO.DAT bytes of a UTF-8 source, or the refusals (with line numbers).
Outcome InfoTextBytes(std::string_view source, std::string& bytes);

}  // namespace nutrotab

// The nutrient catalogue: labels, prompts, units and daily amounts of the 30 slots.
#include "data/catalogue.h"

#include "data/reference_profiles.h"

namespace data {

using namespace platform::text_literals;

const std::array<CatalogueRow, kSlotCount + 1> NutrientCatalogue = {{
    {},  // row 0 is not used
    {"Kilokalorien       2200"_cp, "Portionsgröße  in  g"_cp,
     "die Portionsgröße in Gramm"_cp},  // 1 portion size (slot) / energy in kcal (line)
    {"Kilojoule          9200"_cp, "Kilojoule           "_cp, "Kilojoule"_cp},    // 2 energy
    {"Eiweiß             50 g"_cp, "Eiweiß         in  g"_cp, "Eiweiß in g"_cp},  // 3 protein
    {"Fett                  -"_cp, "Fett           in  g"_cp, "Fett in g"_cp},    // 4 fat
    {"Kohlenhydrate         -"_cp, "Kohlenhydrate  in  g"_cp,
     "Kohlenhydraten in g"_cp},  // 5 carbohydrate
    {"Ballaststoffe      30 g"_cp, "Ballaststoffe  in  g"_cp,
     "Ballaststoffen in g"_cp},  // 6 dietary fibre
    {"Natrium         5000 mg"_cp, "Natrium        in mg"_cp, "Natrium in mg"_cp},  // 7 sodium
    {"Kalium          3500 mg"_cp, "Kalium         in mg"_cp, "Kalium in mg"_cp},   // 8 potassium
    {"Calcium          800 mg"_cp, "Calcium        in mg"_cp, "Calcium in mg"_cp},  // 9 calcium
    {"Phosphor         800 mg"_cp, "Phosphor       in mg"_cp,
     "Phosphor in mg"_cp},  // 10 phosphorus
    {"Magnesium        350 mg"_cp, "Magnesium      in mg"_cp,
     "Magnesium in mg"_cp},                                                        // 11 magnesium
    {"Eisen             18 mg"_cp, "Eisen          in mg"_cp, "Eisen in mg"_cp},   // 12 iron
    {"Jod              200 ug"_cp, "Jod            in ug"_cp, "Jod in ug"_cp},     // 13 iodine
    {"Fluor           1000 ug"_cp, "Fluor          in ug"_cp, "Fluor in ug"_cp},   // 14 fluorine
    {"Mangan          3500 ug"_cp, "Mangan         in ug"_cp, "Mangan in ug"_cp},  // 15 manganese
    {"Kupfer          3000 ug"_cp, "Kupfer         in ug"_cp, "Kupfer in ug"_cp},  // 16 copper
    {"Zink              15 mg"_cp, "Zink           in mg"_cp, "Zink in mg"_cp},    // 17 zinc
    {"Vitamin A       1000 ug"_cp, "Vitamin A      in ug"_cp,
     "Vitamin A in ug"_cp},  // 18 vitamin A
    {"Vitamin B1       1.4 mg"_cp, "Vitamin B1     in mg"_cp,
     "Vitamin B1 in mg"_cp},  // 19 vitamin B1
    {"Vitamin B2       1.5 mg"_cp, "Vitamin B2     in mg"_cp,
     "Vitamin B2 in mg"_cp},  // 20 vitamin B2
    {"Vitamin B6       1.8 mg"_cp, "Vitamin B6     in mg"_cp,
     "Vitamin B6 in mg"_cp},  // 21 vitamin B6
    {"Vitamin B12        5 ug"_cp, "Vitamin B12    in ug"_cp,
     "Vitamin B12 in ug"_cp},  // 22 vitamin B12
    {"Vitamin C         75 mg"_cp, "Vitamin C      in mg"_cp,
     "Vitamin C in mg"_cp},  // 23 vitamin C
    {"Vitamin D          5 ug"_cp, "Vitamin D      in ug"_cp,
     "Vitamin D in ug"_cp},  // 24 vitamin D
    {"Vitamin E         12 mg"_cp, "Vitamin E      in mg"_cp,
     "Vitamin E in mg"_cp},  // 25 vitamin E
    {"Vitamin K       1500 ug"_cp, "Vitamin K      in ug"_cp,
     "Vitamin K in ug"_cp},                                                        // 26 vitamin K
    {"Niacin            18 mg"_cp, "Niacin         in mg"_cp, "Niacin in mg"_cp},  // 27 niacin
    {"Folsäure         160 ug"_cp, "Folsäure       in ug"_cp,
     "Folsäure in ug"_cp},  // 28 folic acid
    {"Pantothensäure     8 mg"_cp, "Pantothensäure in mg"_cp,
     "Pantothensäure in mg"_cp},  // 29 pantothenic acid
    {"Biotin           130 ug"_cp, "Biotin         in ug"_cp, "Biotin in ug"_cp},  // 30 biotin
}};

namespace {
// The daily amounts as printed in the report labels above.
constexpr std::array<double, kSlotCount + 1> kDailyAmounts = {
    0.0,                                           // unused
    2200, 9200, 50,   1.0,  1.0, 30,               // kcal, kJ, protein, fat, carbohydrate, fibre
    5000, 3500, 800,  800,  350, 18,               // Na, K, Ca, P, Mg, Fe (mg)
    200,  1000, 3500, 3000,                        // iodine, fluorine, manganese, copper (ug)
    15,                                            // zinc (mg)
    1000, 1.4,  1.5,  1.8,  5,   75, 5, 12, 1500,  // vitamins A, B1, B2, B6, B12, C, D, E, K
    18,   160,  8,    130,                         // niacin, folic acid, pantothenic acid, biotin
};
}  // namespace

std::array<double, kSlotCount + 1> DailyDoseTable{};

const std::array<double, kSlotCount + 1>& ProgramDailyAmounts() {
  return kDailyAmounts;
}

void FillDailyDoseTable() {
  const ReferenceProfile& profile = ActiveReference();
  for (std::size_t l = 0; l <= kSlotCount; ++l)
    DailyDoseTable[l] = l == 0 ? 0.0 : profile.amounts[l].amount.value_or(1.0);
}

const Text255& ReportLabel(ReportLine line) {
  return ActiveReference().labels[static_cast<std::size_t>(line)];
}

bool HasDailyAmount(ReportLine line) {
  return ActiveReference().amounts[static_cast<std::size_t>(line)].amount.has_value();
}

std::string_view MenuTotalUnit(ReportLine line) {
  if (line <= 2) return "   ";
  if (line <= 6) return "  g";
  switch (line) {
    case 13:
    case 14:
    case 15:
    case 16:
    case 18:
    case 22:
    case 24:
    case 26:
    case 28:
    case 30:
      return " ug";
    default:
      return " mg";
  }
}

}  // namespace data

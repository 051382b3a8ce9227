// The food data's records, back to their start values.
#include "data/reset.h"

#include "data/additional_tables.h"
#include "data/catalogue.h"
#include "data/food_files.h"
#include "data/reference_profiles.h"

namespace data {

void ResetDataState() {
  CloseBaseValues();
  platform::CloseRecordFile(Foods.AdditionalValuesHandle);
  Foods = FoodTables{};
  Additional = AdditionalTableState{};
  DailyDoseTable = {};
  ChosenReference = ReferenceProfile{};
}

}  // namespace data

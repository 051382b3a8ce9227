// The food data's records, back to their start values, then the layers below.
#include "data/reset.h"

#include "data/additional_tables.h"
#include "data/food_files.h"
#include "ui/reset.h"

namespace data {

void ResetDataState() {
  CloseBaseValues();
  platform::CloseRecordFile(Foods.AdditionalValuesHandle);
  Foods = FoodTables{};
  Additional = AdditionalTableState{};
  ui::ResetToolkitState();
}

}  // namespace data

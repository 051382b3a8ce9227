// Loading, extending, shortening and removing the additional table.
#include "data/additional_tables.h"

#include "data/food_files.h"

namespace data {

AdditionalTableState Additional;

void CloseAdditionalValues() {
  if (Additional.AdditionalLoaded) platform::CloseRecordFile(Foods.AdditionalValuesHandle);
  Additional.AdditionalLoaded = false;
}

}  // namespace data

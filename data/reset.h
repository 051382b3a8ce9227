// Back to the start of the program for the food data and everything below it: the open
// food files are closed, the food tables and the additional table's record cleared, then
// the toolkit and the platform layer are reset (ui::ResetToolkitState).
#pragma once

namespace data {

void ResetDataState();

}  // namespace data

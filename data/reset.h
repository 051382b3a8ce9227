// Back to the start of the program for the food data: the open food files are closed, the
// food tables, the daily amounts, the chosen reference profile (back to the program's own)
// and the additional table's record cleared. The layers below are reset by their own resets
// (app::ResetProgramState calls each in turn).
#pragma once

namespace data {

void ResetDataState();

}  // namespace data

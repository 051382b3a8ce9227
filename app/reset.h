// Back to the start of the program: every program-wide record, in the order that returns
// each resource before what it came from is reset (the application's, the external
// programs', then editor::ResetEditorState for the editor, the food data, the toolkit and
// the platform). Every test fixture starts from here, or from the reset of the layer it tests.
#pragma once

namespace app {

void ResetProgramState();

}  // namespace app

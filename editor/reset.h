// Back to the start of the program for the editor and everything below it: the editor
// empty, then data::ResetDataState (the food data, the toolkit, the platform layer).
#pragma once

namespace editor {

void ResetEditorState();

}  // namespace editor

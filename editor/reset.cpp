// The editor's record, back to its start value, then the layers below.
#include "editor/reset.h"

#include "data/reset.h"
#include "editor/editor_contents.h"

namespace editor {

void ResetEditorState() {
  Editor = EditorContents{};
  data::ResetDataState();
}

}  // namespace editor

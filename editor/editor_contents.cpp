// The editor record and its derived state.
#include "editor/editor_contents.h"

namespace editor {

EditorContents Editor;

EditorState CurrentEditorState() {
  if (Editor.IsProduct != 0) return EditorState::Product;
  if (Editor.IngredientCount > 0) return EditorState::Menu;
  return EditorState::Empty;
}

void EmptyEditor() {
  Editor.IngredientCount = 0;
  Editor.IsProduct = 0;
}

}  // namespace editor

// Where a numeric editor (MemoUpDwx: a memo and its arrows) stands in a
// host panel that is no flow panel: at the host's right end, clear of the
// caption the host shows at its left. Template on the editor, so any
// MemoUpDwx<T> (or a pointer to one) fits. User-interface thread only.
#pragma once

// Moves the editor's memo and arrows to the right end of the memo's parent,
// `margin` pixels from its edge; nothing for an empty pointer.
template <class E>
void PlaceEditorAtRightEnd(E& editor, int margin = 2) {
  if (!editor) return;
  TWinControl* host = editor->Memo->GetParent();
  if (!host) return;
  editor->UpDown->Left = host->ClientWidth() - editor->UpDown->Width() - margin;
  editor->Memo->Left = editor->UpDown->Left() - editor->Memo->Width();
}

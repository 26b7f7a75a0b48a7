// A window's controls at the bounds its form gives them, and the window's
// own frame, each set in one step as every hand-built window does (the
// print dialogs, the preview and the file windows among them);
// AlignControl in WindowParts.h is the same for a control on an edge.
//
// User-interface thread only; nothing here keeps state.
#pragma once
#include "platform/ui/Vcl.h"

// A control on its parent at the given bounds, unnamed.
template <class C>
C* PlacedControl(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  C* c = new C(owner);
  c->Parent = parent;
  c->SetBounds(left, top, width, height);
  return c;
}

// A window's own frame: its name, its border, where it opens and its client
// size.
inline void SetUpWindowFrame(TForm* form, const wchar_t* name, TFormBorderStyle border, TPosition position,
                             int clientWidth, int clientHeight) {
  form->Name = name;
  form->BorderStyle = border;
  form->Position = position;
  form->ClientWidth = clientWidth;
  form->ClientHeight = clientHeight;
}

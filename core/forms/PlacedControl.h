// An unnamed control on its parent at fixed bounds, made in one step (the
// print dialogs, the preview and the file windows place their controls
// so). AlignControl in WindowParts.h is the same for a control on an edge.
//
// User-interface thread only; nothing here keeps state.
#pragma once
#include "platform/ui/Vcl.h"

template <class C>
C* NewPlaced(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  C* c = new C(owner);
  c->Parent = parent;
  c->SetBounds(left, top, width, height);
  return c;
}

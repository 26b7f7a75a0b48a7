// Placing a control of a window in one step: owner, parent, name and
// bounds, as the form resources of the commissioning windows give them.
// User-interface thread.
#pragma once
#include "platform/ui/Vcl.h"

template <class C>
C* PlaceControl(TComponent* owner, TWinControl* parent, const wchar_t* name, int left, int top, int width,
                int height) {
  C* c = new C(owner);
  c->Parent = parent;
  c->Name = name;
  c->SetBounds(left, top, width, height);
  return c;
}

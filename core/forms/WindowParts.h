// Controls the program's windows build alike: a control or a panel that
// fills an edge (or the rest) of its parent, a tool-bar button.
//
// User-interface thread only; nothing here keeps state.
#pragma once
#include "platform/ui/Vcl.h"

// A control on its parent's `align` side (or filling it), named unless
// name is null.
template <class C>
C* AlignControl(TComponent* owner, TWinControl* parent, const wchar_t* name, TAlign align) {
  C* c = new C(owner);
  c->Parent = parent;
  if (name) c->Name = name;
  c->Align = align;
  return c;
}

// A panel on parent aligned to `align`; size is its height at the top or
// bottom and its width at the left or right (unused for the rest).
TPanel* NewAlignedPanel(TComponent* owner, TWinControl* parent, TAlign align, int size = 0,
                        TBevelCut bevel = bvRaised);

// A tool-bar button 26 pixels high at left and top, width wide, its hint
// shown.
TBitBtn* NewToolButton(TComponent* owner, TWinControl* parent, int left, int top, int width, TNotifyEvent onClick);

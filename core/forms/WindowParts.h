// Controls the program's windows build alike: a control at the bounds its
// form gives it, a control or a panel that fills an edge (or the rest) of
// its parent, a panel, a page control's sheet, a drop-down list, a tool-bar
// button; and a window's own frame. Windows and pages of every line build
// their panels and sheets here, so that one maker holds what they share.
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

// A window's own frame: its name (kept where name is null), its border,
// where it opens and its client size.
inline void SetUpWindowFrame(TForm* form, const wchar_t* name, TFormBorderStyle border, TPosition position,
                             int clientWidth, int clientHeight) {
  if (name) form->Name = name;
  form->BorderStyle = border;
  form->Position = position;
  form->ClientWidth = clientWidth;
  form->ClientHeight = clientHeight;
}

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

// A panel on parent at the given bounds, named unless name is null, showing
// caption (nothing by default: a panel's caption is its text) inside its
// outer bevel.
TPanel* NewPanel(TComponent* owner, TWinControl* parent, const wchar_t* name, int left, int top, int width, int height,
                 const UnicodeString& caption = L"", TBevelCut bevel = bvRaised);
// The same panel, unnamed.
TPanel* NewPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, int height,
                 const UnicodeString& caption = L"", TBevelCut bevel = bvRaised);

// A sheet of a page control, its tab shown or hidden (hidden: the window
// switches its sheets itself), captioned where caption is not null, named
// where name is not null.
TTabSheet* NewSheet(TComponent* owner, TPageControl* pages, bool tabVisible = true, const wchar_t* caption = nullptr,
                    const wchar_t* name = nullptr);

// A drop-down list (a choice, no typing) at left and top, width wide and 22
// pixels high.
TComboBox* NewListCombo(TComponent* owner, TWinControl* parent, int left, int top, int width);

// A tool-bar button 26 pixels high at left and top, width wide, its hint
// shown.
TBitBtn* NewToolButton(TComponent* owner, TWinControl* parent, int left, int top, int width, TNotifyEvent onClick);

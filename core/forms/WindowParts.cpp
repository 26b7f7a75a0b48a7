/*
 * Makes the panels, sheets, lists and buttons that windows share, giving each its owner, its
 * parent or page control, its place and its look. The placed and aligned ones start from the
 * header's PlacedControl and AlignControl, and the caller gets the pointer for further settings.
 */
#include "core/forms/WindowParts.h"

TPanel* NewAlignedPanel(TComponent* owner, TWinControl* parent, TAlign align, int size, TBevelCut bevel) {
  auto* p = AlignControl<TPanel>(owner, parent, nullptr, align);
  p->BevelOuter = bevel;
  // Alignment fixes the other dimension, so size sets just the free one; with alClient it has no
  // effect.
  if (align == alTop || align == alBottom) p->Height = size;
  if (align == alLeft || align == alRight) p->Width = size;
  return p;
}

TPanel* NewPanel(TComponent* owner, TWinControl* parent, const wchar_t* name, int left, int top, int width, int height,
                 const UnicodeString& caption, TBevelCut bevel) {
  auto* p = PlacedControl<TPanel>(owner, parent, left, top, width, height);
  if (name) p->Name = name;
  p->BevelOuter = bevel;
  // The caption comes after the name, because the VCL may copy a new name into the caption; the
  // default empty caption then clears it.
  p->Caption = caption;
  return p;
}

TPanel* NewPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, int height,
                 const UnicodeString& caption, TBevelCut bevel) {
  return NewPanel(owner, parent, nullptr, left, top, width, height, caption, bevel);
}

TTabSheet* NewSheet(TComponent* owner, TPageControl* pages, bool tabVisible, const wchar_t* caption,
                    const wchar_t* name) {
  auto* s = new TTabSheet(owner);
  if (name) s->Name = name;
  // Setting PageControl is what adds the sheet to the pages, so sheets appear in the order they
  // are made.
  s->PageControl = pages;
  s->TabVisible = tabVisible;
  if (caption) s->Caption = caption;
  return s;
}

TComboBox* NewListCombo(TComponent* owner, TWinControl* parent, int left, int top, int width) {
  auto* c = PlacedControl<TComboBox>(owner, parent, left, top, width, 22);
  c->Style = csDropDownList;
  return c;
}

TBitBtn* NewToolButton(TComponent* owner, TWinControl* parent, int left, int top, int width, TNotifyEvent onClick) {
  auto* b = new TBitBtn(owner);
  b->Parent = parent;
  b->SetBounds(left, top, width, 26);
  b->ShowHint = true;
  b->OnClick = std::move(onClick);
  return b;
}

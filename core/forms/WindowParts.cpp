#include "core/forms/WindowParts.h"

TPanel* NewAlignedPanel(TComponent* owner, TWinControl* parent, TAlign align, int size, TBevelCut bevel) {
  auto* p = AlignControl<TPanel>(owner, parent, nullptr, align);
  p->BevelOuter = bevel;
  if (align == alTop || align == alBottom) p->Height = size;
  if (align == alLeft || align == alRight) p->Width = size;
  return p;
}

TBitBtn* NewToolButton(TComponent* owner, TWinControl* parent, int left, int top, int width, TNotifyEvent onClick) {
  auto* b = new TBitBtn(owner);
  b->Parent = parent;
  b->SetBounds(left, top, width, 26);
  b->ShowHint = true;
  b->OnClick = std::move(onClick);
  return b;
}

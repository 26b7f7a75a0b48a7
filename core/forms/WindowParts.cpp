#include "core/forms/WindowParts.h"

TPanel* NewAlignedPanel(TComponent* owner, TWinControl* parent, TAlign align, int size, TBevelCut bevel) {
  auto* p = new TPanel(owner);
  p->Parent = parent;
  p->Align = align;
  p->BevelOuter = bevel;
  if (align == alTop || align == alBottom) p->Height = size;
  if (align == alLeft || align == alRight) p->Width = size;
  return p;
}

// Small controls the VC1 parameter pages build alike. User-interface
// thread only.
#pragma once
#include "platform/ui/Vcl.h"

// A drop-down list at the right end of a row, `width` wide, in the pages'
// 12-pixel Arial.
inline TComboBox* Vc1RightCombo(TComponent* owner, TWinControl* row, int width) {
  auto* c = new TComboBox(owner);
  c->Parent = row;
  c->Style = csDropDownList;
  c->Align = alRight;
  c->Width = width;
  c->Font->Name = L"Arial";
  c->Font->Height = -12;
  return c;
}

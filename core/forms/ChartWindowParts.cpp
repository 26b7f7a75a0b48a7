#include "core/forms/ChartWindowParts.h"

namespace chartwindow {

TPanel* NewPanel(TComponent* o, TWinControl* parent, int l, int t, int w, int h, const UnicodeString& caption) {
  TPanel* p = new TPanel(o);
  p->Parent = parent;
  p->SetBounds(l, t, w, h);
  p->Caption = caption;
  return p;
}
TBitBtn* NewButton(TComponent* o, TWinControl* parent, int l, int w, const UnicodeString& caption) {
  TBitBtn* b = new TBitBtn(o);
  b->Parent = parent;
  b->SetBounds(l, 2, w, 26);
  b->Caption = caption;
  b->ShowHint = true;
  return b;
}
TComboBox* NewCombo(TComponent* o, TWinControl* parent, int l, int t, int w) {
  TComboBox* c = new TComboBox(o);
  c->Parent = parent;
  c->Style = csDropDownList;
  c->SetBounds(l, t, w, 22);
  return c;
}
TCheckBox* NewCheck(TComponent* o, TWinControl* parent, int l, int t, int w) {
  TCheckBox* c = new TCheckBox(o);
  c->Parent = parent;
  c->SetBounds(l, t, w, 18);
  return c;
}
TShape* NewShape(TComponent* o, TWinControl* parent, int l, int t, int w, int h) {
  TShape* s = new TShape(o);
  s->Parent = parent;
  s->SetBounds(l, t, w, h);
  return s;
}
TMenuItem* NewItem(TComponent* o, TMenuItem* parent, TNotifyEvent click) {
  TMenuItem* m = new TMenuItem(o);
  parent->Add(m);
  if (click) m->OnClick = click;
  return m;
}
TImage* NewImage(TComponent* o, TWinControl* parent, int l, int t, int w, int h) {
  TImage* i = new TImage(o);
  i->Parent = parent;
  i->SetBounds(l, t, w, h);
  i->Picture->Bitmap->SetSize(w, h);
  return i;
}
TSpeedButton* NewToggle(TWinControl* parent, int l, int w, const UnicodeString& caption, int group) {
  TSpeedButton* b = new TSpeedButton(parent);
  b->Parent = parent;
  b->SetBounds(l, 2, w, 24);
  b->Caption = caption;
  b->AllowAllUp = true;
  b->GroupIndex = group;
  b->ShowHint = true;
  return b;
}

WindowFrame BuildWindowFrame(TForm* f, int statusHeight, int rightWidth, int barHeight, TNotifyEvent onBarResize) {
  const int w = f->ClientWidth(), h = f->ClientHeight();
  WindowFrame r;
  r.statusBar = NewPanel(f, f, 0, h - statusHeight, w, statusHeight);
  r.statusBar->Align = alBottom;
  r.statusBar->BevelOuter = bvNone;
  r.right = NewPanel(f, f, w - rightWidth, 0, rightWidth, h - statusHeight);
  r.right->Align = alRight;
  r.right->BevelOuter = bvNone;
  r.controlBar = new TControlBar(f);
  r.controlBar->Parent = f;
  r.controlBar->SetBounds(0, 0, w - rightWidth, barHeight);
  r.controlBar->Align = alTop;
  r.controlBar->OnResize = std::move(onBarResize);
  return r;
}

}  // namespace chartwindow

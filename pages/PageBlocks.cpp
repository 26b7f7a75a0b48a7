/*
 * Makes the panels, stacked rows and value texts that parameter pages are put together from. The
 * builders are layered: NewPlainPanel restyles a NewCentredPanel, while NewTextPanel and
 * NewFieldTextPanel are both TextLine with another height and weight. The stacked row builders
 * return the row and hand its inner controls back through their arguments. Nothing is kept between
 * calls.
 */
#include "pages/PageBlocks.h"

#include <cstdio>

#include "core/Utx.h"
#include "core/forms/WindowParts.h"
#include "pages/FieldBusParts.h"
#include "pages/PagePattern.h"

TPanel* NewBlankPanel(TComponent* owner, TWinControl* parent, TAlign align, int width, int height) {
  TPanel* p = NewPanel(owner, parent, 0, 0, width, height, L"", bvNone);
  p->Align = align;
  return p;
}

TFlowPanel* NewFieldPanelAt(TPageFrame& page, TWinControl* parent, int left, int top, int width, int height) {
  TFlowPanel* p = page.NewFieldPanel(parent, height);
  // NewFieldPanel docks the panel at the top; it is undocked first, since alignment would override
  // the bounds set next.
  p->Align = alNone;
  p->SetBounds(left, top, width, height);
  return p;
}

void PutCaptionAbove(TPanel* row, int line) {
  row->VerticalAlignment = taAlignTop;
  for (int i = 0; i < row->ControlCount(); ++i) {
    TControl* c = row->GetControls(i);
    c->Top = c->Top() + line;
  }
  row->Height = row->Height() + line;
}

TPanel* NewCentredPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  TPanel* p = NewPanel(owner, parent, left, top, width, height, L"", bvNone);
  p->Font->Name = L"Arial";
  p->Font->Height = -13;
  return p;
}

TPanel* NewPlainPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  TPanel* p = NewCentredPanel(owner, parent, left, top, width, height);
  p->Alignment = taLeftJustify;
  p->ShowHint = true;
  return p;
}

namespace {

TPanel* TextLine(TComponent* owner, TWinControl* parent, int left, int top, int width, int height, bool value,
                 bool boldValue) {
  TPanel* p = NewPanel(owner, parent, left, top, width, height, L"", value ? bvLowered : bvNone);
  p->Alignment = value ? taRightJustify : taLeftJustify;
  if (value) {
    p->Color = clWhite;
    p->ParentColor = false;
  }
  p->Font->Name = L"Arial";
  p->Font->Height = -13;
  p->Font->Style = value && boldValue ? (TFontStyles() << fsBold) : TFontStyles();
  p->Font->Color = value ? clBlue : clBlack;
  return p;
}

}  // namespace

TPanel* NewTextPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, bool value, int height) {
  return TextLine(owner, parent, left, top, width, height, value, true);
}

TPanel* NewFieldTextPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, bool value) {
  return TextLine(owner, parent, left, top, width, 22, value, false);
}

UnicodeString PageFixedText(int value, int decimals) {
  // A double, so the division keeps the fraction: -25 with 1 decimal is divided by 10 and gives
  // -2.5. With 0 decimals the loop is skipped and the value is shown whole.
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  wchar_t buf[32];
  std::swprintf(buf, 32, L"%.*f", decimals, value / scale);
  return buf;
}

TPanel* NewValuePanel(TComponent* owner, TWinControl* row, int width, int fontHeight) {
  auto* p = new TPanel(owner);
  p->Parent = row;
  p->Align = alRight;
  // The margins count only with this set. They keep the cell 3 pixels off the row's top and
  // bottom, and its height follows the row.
  p->AlignWithMargins = true;
  p->Margins->SetBounds(2, 3, 2, 3);
  p->Width = width;
  p->BevelOuter = bvLowered;
  p->ParentColor = false;
  p->Color = clWhite;
  p->Alignment = taRightJustify;
  p->Font->Name = L"Arial";
  p->Font->Height = fontHeight;
  p->Font->Style = TFontStyles() << fsBold;
  p->Font->Color = clBlack;
  p->Caption = L"";
  return p;
}

UnicodeString OutputStatesText(uint16_t value) { return HexCaption(value, 2); }

TPanel* NewStackedComboRow(TPageFrame* f, TWinControl* parent, int comboWidth, int flagWidth, TComboBox*& combo,
                           TPanel** flag) {
  TPanel* row = f->NewRowPanel(parent, 34);
  const int w = row->GetWidth();
  // With a flag of 50 in a row 400 wide, the combo ends at 342 and the flag spans 348 to 398;
  // without one the combo ends 4 pixels before the row's end.
  const int right = flagWidth > 0 ? flagWidth + 8 : 4;
  combo = new TComboBox(f);
  combo->Parent = row;
  combo->Style = csDropDownList;
  combo->SetBounds(w - right - comboWidth, 6, comboWidth, 22);
  combo->Font->Name = L"Arial";
  combo->Font->Height = -12;
  // The pointer decides whether the panel is made, flagWidth only how much room is kept, so a
  // caller gives both or neither.
  if (flag) {
    *flag = f->NewFlagPanel(row, flagWidth);
    (*flag)->SetBounds(w - flagWidth - 2, 7, flagWidth, 20);
  }
  return row;
}

TPanel* NewStackedValueRow(TPageFrame* f, TWinControl* parent, int valueWidth, TPanel*& value) {
  // The field-bus pages' value row, 34 high, whose value starts empty.
  TPanel* row = FieldbusValueRow(*f, parent, 34, value, valueWidth);
  value->Caption = L"";
  return row;
}

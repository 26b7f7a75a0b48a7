/*
 * Builds the switch row in two layers: the version with a flag panel calls the one without it and
 * adds its panel to the row returned.
 */
#include "pages/SwitchRow.h"

#include "pages/PageBlocks.h"
#include "pages/PagePattern.h"

TPanel* NewSwitchRow(TPageFrame& page, TWinControl* parent, int top, int width, int onOffLeft, TCheckBox*& box,
                     TPanel*& onOff) {
  auto* row = new TPanel(&page);
  row->Parent = parent;
  row->SetBounds(2, top, width, 34);
  row->Align = alTop;
  row->BevelOuter = bvNone;
  row->Caption = L"";
  box = new TCheckBox(&page);
  box->Parent = row;
  box->SetBounds(6, 8, 250, 18);
  box->Font->Name = L"Arial";
  box->Font->Height = -13;
  onOff = NewCentredPanel(&page, row, onOffLeft, 7, 40, 20);
  onOff->Font->Style = TFontStyles() << fsBold;
  return row;
}

TPanel* NewSwitchRow(TPageFrame& page, TWinControl* parent, int top, int width, int onOffLeft, TCheckBox*& box,
                     TPanel*& onOff, TPanel*& flag) {
  TPanel* row = NewSwitchRow(page, parent, top, width, onOffLeft, box, onOff);
  flag = page.NewFlagPanel(row, 53);
  // 48 is the on/off panel's width of 40 plus the gap of 8: with onOffLeft 270 the flag panel
  // starts at 318.
  flag->SetBounds(onOffLeft + 48, 7, 53, 20);
  return row;
}

/*
 * Supplies the small building blocks and shared texts from which the inputs pages assemble their
 * rows. The panel and combo helpers wrap the general page blocks and fix the font, while the
 * drawing helper paints a function item on the combo's own canvas. Nothing is kept between calls:
 * controls belong to the owner passed in.
 */
#include "pages/InputPageParts.h"

#include <cstdio>

#include "core/forms/WindowParts.h"
#include "pages/PageBlocks.h"

const LangText4 kTxtInputs = {{L"Ingressi", L"Inputs", L"Entrées", L"输入"}};
const LangText4 kTxtDigitalInputs = {{L"Ingressi Digitali", L"Digital Input", L"Entrées numériques", L"数字输入"}};
const LangText4 kTxtActiveLow = {{L"Attivo basso", L"Active low", L"Actif bas", L"低电平有效"}};
const LangText4 kTxtActiveHigh = {{L"Attivo alto", L"Active high", L"Actif haut", L"高电平有效"}};
const wchar_t* const kAdcNames[3] = {L"ADC1", L"ADC2", L"ADC3"};
const LangText4 kTxtSetAn[3] = {{{L"Imposta input An1", L"Set input An1", L"Régler entrée An1", L"设置输入 An1"}},
                                {{L"Imposta input An2", L"Set input An2", L"Régler entrée An2", L"设置输入 An2"}},
                                {{L"Imposta input An3", L"Set input An3", L"Régler entrée An3", L"设置输入 An3"}}};
const LangText4 kTxtAnalog[3] = {{{L"Analogico 1", L"Analog 1", L"Analogique 1", L"模拟 1"}},
                                 {{L"Analogico 2", L"Analog 2", L"Analogique 2", L"模拟 2"}},
                                 {{L"Analogico 3", L"Analog 3", L"Analogique 3", L"模拟 3"}}};
// Same language order as the tables above. The trailing space is part of the text, because the
// number is appended directly.
const wchar_t* const kDigitalInputPrefix[4] = {L"In. Digitale ", L"Digital Input ", L"Entrée numérique ", L"数字输入 "};

// Style and colour are set explicitly so that row text stays plain black inside the bold green
// group of NewDigitalInputsGroup.
TPanel* InputRowPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  TPanel* p = NewPlainPanel(owner, parent, left, top, width, height);
  p->Font->Style = TFontStyles();
  p->Font->Color = clBlack;
  return p;
}

TComboBox* InputCombo(TComponent* owner, TWinControl* parent, int left, int top, int width) {
  TComboBox* c = NewListCombo(owner, parent, left, top, width);
  c->Font->Name = L"Arial";
  c->Font->Height = -12;
  return c;
}

// The overloads differ only in their number of integers: two mean left and width, three mean left,
// top and width.
TComboBox* InputCombo(TComponent* owner, TWinControl* parent, int left, int width) {
  return InputCombo(owner, parent, left, 2, width);
}

// Only 0 to 9 get a leading zero: 7 gives "[07]", 12 gives "[12]" and -1 gives "[-1]". The longest
// int with brackets and terminator takes 14 characters, so 16 are enough.
UnicodeString BusInputCodeText(int code) {
  wchar_t buf[16];
  std::swprintf(buf, 16, code >= 0 && code <= 9 ? L"[0%d]" : L"[%d]", code);
  return buf;
}

void DrawInputFunctionItem(TComboBox* combo, int code, const TRect& rect, TOwnerDrawState state, TColor colour,
                           const wchar_t* name) {
  TCanvas* cv = combo->Canvas;
  const bool selected = state.Contains(odSelected);
  cv->Brush->Color = selected ? clHighlight : clWindow;
  cv->Brush->Style = bsSolid;
  cv->FillRect(rect);
  cv->Font->Style = TFontStyles();
  // White needs both conditions: a selected item of a disabled combo keeps `colour` on the
  // highlight fill.
  cv->Font->Color = combo->Enabled() && selected ? clWhite : colour;
  const UnicodeString text = BusInputCodeText(code);
  // The column is measured from a sample, not from the code itself, so the dashes of all codes
  // below 100 line up.
  const int codeWidth = cv->TextWidth(code < 100 ? L"[00] " : L"[000] ");
  const int dashWidth = cv->TextWidth(L"- ");
  const int y = rect.Top + (rect.Bottom - rect.Top - cv->TextHeight(text)) / 2;
  // The background is already filled; a clear brush keeps the text from painting its own box over
  // it.
  cv->Brush->Style = bsClear;
  cv->TextOut(rect.Left + (codeWidth - cv->TextWidth(text)) / 2, y, text);
  cv->TextOut(rect.Left + codeWidth + 1, y, L"-");
  const TRect nameRect(rect.Left + codeWidth + dashWidth, rect.Top, rect.Right, rect.Bottom);
  // TextRect clips a long name at the item's edge, and a null name is drawn as empty text.
  cv->TextRect(nameRect, nameRect.Left + 1, y, name ? name : L"");
}

// Low must stay item 0 and high item 1, since the bit is used as the item index.
void FillLevelCombo(TComboBox* combo, bool high) {
  TPageFrame::FillCombo2(combo, kTxtActiveLow, kTxtActiveHigh, high ? 1 : 0);
}

TPanel* NewInputValueRow(TComponent* owner, TWinControl* parent, int left, int top, int width, int valueWidth,
                         TPanel*& value) {
  TPanel* row = InputRowPanel(owner, parent, left, top, width, kInputRowHeight);
  value = NewValuePanel(owner, row, valueWidth, -13);
  return row;
}

// The caption is left to the caller, which sets it in the current language.
TGroupBox* NewDigitalInputsGroup(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  auto* g = new TGroupBox(owner);
  g->Parent = parent;
  g->SetBounds(left, top, width, height);
  g->Font->Name = L"Arial";
  g->Font->Height = -13;
  g->Font->Style = TFontStyles() << fsBold;
  g->Font->Color = clGreen;
  return g;
}

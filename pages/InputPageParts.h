// What the inputs pages of every line share: their row panels and
// drop-down combos, the owner drawing of a function item ("[07] - Limit
// Switch CW"), the rows of the inputs that each choose a function, the
// value rows and the texts the pages repeat (inputs, levels, converters).
// User-interface thread only.
#pragma once
#include <cstdint>
#include <string>

#include "core/Messaggi.h"
#include "pages/InputTexts.h"
#include "pages/PagePattern.h"

extern const LangText4 kTxtInputs;         // "Ingressi"
extern const LangText4 kTxtDigitalInputs;  // "Ingressi Digitali"
extern const LangText4 kTxtActiveLow;      // "Attivo basso"
extern const LangText4 kTxtActiveHigh;     // "Attivo alto"
extern const wchar_t* const kAdcNames[3];  // "ADC1", "ADC2", "ADC3"

// A borderless left-aligned Arial panel (a row or a caption) showing its hint.
TPanel* InputRowPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, int height);
// A drop-down list combo at (left, 2) of its row.
TComboBox* InputCombo(TComponent* owner, TWinControl* parent, int left, int width);
TComboBox* InputCombo(TComponent* owner, TWinControl* parent, int left, int top, int width);

// The code column of a function item: "[00]".."[09]", then "[10]"...
UnicodeString BusInputCodeText(int code);
// Draws one item of an owner-drawn function combo: the code column centred
// in the width of "[00] " ("[000] " above 99), "-", then the name up to the
// right edge, in `colour` (white when selected and enabled).
void DrawInputFunctionItem(TComboBox* combo, int code, const TRect& rect, TOwnerDrawState state, TColor colour,
                           const wchar_t* name);

// A level combo's two items and its item from a bit.
void FillLevelCombo(TComboBox* combo, bool high);
// The height of a row of an inputs page.
constexpr int kInputRowHeight = 26;

// A caption row `width` wide at (left, top) with a value panel
// `valueWidth` wide at its right end (`value`).
TPanel* NewInputValueRow(TComponent* owner, TWinControl* parent, int left, int top, int width, int valueWidth,
                         TPanel*& value);
// The bold green group that holds the rows of the digital inputs.
TGroupBox* NewDigitalInputsGroup(TComponent* owner, TWinControl* parent, int left, int top, int width, int height);

// The rows of inputs I.0.. that each choose a function: the row ("I.k"),
// the owner-drawn function combo `functionWidth` wide, the level combo and
// the panel that names the function; their handlers are the frame's
// ComboBox_inputChange, ComboBox_inputDrawItem and
// ComboBox_input_polarityChange of input k.
template <class Frame>
void MakeFunctionInputRows(Frame* f, TWinControl* group, unsigned count, int width, int functionWidth) {
  const int h = kInputRowHeight;
  const int levelLeft = 40 + functionWidth + 4;
  const int nameLeft = levelLeft + 114;
  for (unsigned k = 0; k < count; ++k) {
    f->Panel_In[k] = InputRowPanel(f, group, 6, 20 + static_cast<int>(k) * h, width, h);
    f->Panel_In[k]->Caption = L"I." + std::to_wstring(k);
    f->Panel_input_set[k] = InputRowPanel(f, f->Panel_In[k], 40, 0, functionWidth, h);
    f->FunctionCombos[k] = InputCombo(f, f->Panel_input_set[k], 0, functionWidth - 4);
    f->FunctionCombos[k]->Style = csOwnerDrawVariable;
    f->FunctionCombos[k]->OnChange = [f, k](TObject*) { f->ComboBox_inputChange(k); };
    f->FunctionCombos[k]->OnDrawItem = [f, k](TWinControl*, int index, const TRect& rect, TOwnerDrawState state) {
      f->ComboBox_inputDrawItem(k, index, rect, state);
    };
    f->Panel_input_polarity[k] = InputRowPanel(f, f->Panel_In[k], levelLeft, 0, 110, h);
    f->ComboBox_input_polarity[k] = InputCombo(f, f->Panel_input_polarity[k], 0, 106);
    f->ComboBox_input_polarity[k]->OnChange = [f, k](TObject*) { f->ComboBox_input_polarityChange(k); };
    f->Panel_input[k] = InputRowPanel(f, f->Panel_In[k], nameLeft, 0, width - nameLeft, h);
  }
}

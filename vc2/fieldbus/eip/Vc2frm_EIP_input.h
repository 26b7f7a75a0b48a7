// EtherNet/IP inputs page ("Ethernet-IP > Ingressi"): the EtherNet/IP
// function of each digital input I.0..I.7 (owner-drawn combos of twelve
// functions with the code column, "[04] - Selezione FielBus/IO"), the
// active level of each (6430), the position measurement (6408), the
// output-2 option of drive model 1 and, live, the measurement results, the
// three converters, the input word and the measured input speed. A
// function other than "Null-Off" is held by one input only; code 4 couples
// the input to the FieldBus/IO selection (vc2/main/logic/Vc2InputRules.h).
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/io/Vc2InputPageParts.h"

constexpr unsigned kEipInputs = 8;
constexpr unsigned kEipInputFunctions = 12;
constexpr uint16_t kEipFieldbusIoSelect = 4;  // FUNC_EIP_FIELDBUS_IO_SELECT

// The name of an EtherNet/IP input function in the UI language; "-----"
// for a code past the list (the dictionary allows 12).
const wchar_t* Vc2EipInputFunctionName(unsigned code);
// The whole text of an item as drawn: "[04] - Selezione FielBus/IO".
UnicodeString Vc2EipInputItemText(unsigned code);

class TVC2Frame_EIP_input : public TPageFrame,
                            public Vc2Out2Row,
                            public Vc2MeasureRows,
                            public Vc2InputLiveRows {
 public:
  TVC2Frame_EIP_input(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_input;
  TGroupBox* GroupBox_input_digitali;
  TPanel* Panel_In[kEipInputs];
  TPanel* Panel_input_set[kEipInputs];
  TComboBox* FunctionCombos[kEipInputs];  // ComboBox_input0..7
  TPanel* Panel_input_polarity[kEipInputs];
  TComboBox* ComboBox_input_polarity[kEipInputs];
  TPanel* Panel_input[kEipInputs];  // the name of the input's function
  // The input word from the list, or from the status record where the
  // list leaves it out.
  Vc2InputWordPanel InputWord;

  // Handlers (input n for the per-input ones).
  void ComboBox_inputChange(unsigned n);
  void ComboBox_input_polarityChange(unsigned n);
  void ComboBox_inputDrawItem(unsigned n, int index, const TRect& rect, TOwnerDrawState state);
  void ComboBox_set_bsk_out2_analog2Change(TObject* sender);
  // The name panels from the view's image.
  void ShowInputFunctionNames();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  uint16_t Function(unsigned n) const;
  void SetFunction(unsigned n, uint16_t code);
  void Layout();
  void LoadCombos();
  void ShowMeasureFlags();
  bool namesActive_ = false;
};

namespace Vc2frm_EIP_input {
PageWatchList& List();
}  // namespace Vc2frm_EIP_input
PAGE_UNIT_ACCESS(Vc2frm_EIP_input, TVC2Frame_EIP_input, VC2Frame_EIP_input)

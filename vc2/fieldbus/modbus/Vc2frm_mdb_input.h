// Modbus inputs page ("ModBus > Ingressi"): the Modbus function of each
// digital input I.0..I.10 (owner-drawn combos with the code column), the
// active level of each, the analog inputs used as digital inputs, the
// output-2 option of model 1, the position measurement and, live, the
// measurement results, the three converters, the input word and the
// measured input speed. The function rules (tables, layout, operating
// class, FieldBus/IO coupling) are those of vc2/main/logic/Vc2InputRules.h.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/io/Vc2InputPageParts.h"

class PageBitCheck;
class PageBitsCombo;

class TVC2Frame_mdb_input : public TPageFrame,
                            public Vc2Out2Row,
                            public Vc2MeasureRows,
                            public Vc2InputLiveRows {
 public:
  TVC2Frame_mdb_input(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_input;
  TPanel* Panel_ctrl_str;
  TPanel* Panel_ctrl_dat;
  TPanel* Panel_tipo_pos_mode;
  TGroupBox* GroupBox_input_digitali;
  TPanel* Panel_In[11];
  TPanel* Panel_input_set[11];
  TComboBox* FunctionCombos[11];  // ComboBox_input0..10 in input order
  TPanel* Panel_input_polarity[11];
  TComboBox* ComboBox_input_polarity[11];
  TPanel* Panel_input[11];  // state panel: the input's function
  TPanel* Panel_set_input_an[3];
  TComboBox* ComboBox_set_input_an[3];
  TPanel* Panel_flgx_set_input_an[3];
  // Handlers (input k for the per-input ones).
  void ComboBox_inputChange(unsigned k);
  void ComboBox_input_polarityChange(unsigned k);
  void ComboBox_inputDrawItem(unsigned k, int index, const TRect& rect, TOwnerDrawState state);
  void ComboBox_set_input_anChange(unsigned j);
  void ComboBox_set_bsk_out2_analog2Change(TObject* sender);

  // The colour an item of input k's function combo is drawn in (not
  // selected).
  TColor FunctionItemColour(unsigned k, int code) const;
  // The state panels from the view's image.
  void ShowInputFunctionNames();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  PageWatchList* PolledList() override;
  // The input word from the list, or from the status record where the
  // list leaves it out.
  Vc2InputWordPanel InputWord{nullptr};

 private:
  bool InputWordReadByList();
  void Layout();
  void Caption(const void* field, TControl* control, const wchar_t* text);
  void ShowControlMode();
  void ShowAnalogFlags();
  void SetCode(unsigned i, uint16_t code);
  void ClearFunction(unsigned k, uint16_t code);
  void LimitFunction(uint16_t code, unsigned limit);
  void LoadCombos();
  bool active_ = false;
};

// Draws the state panels of instance `view` when it exists (the Modbus
// control type page calls it after a change of the control type). The
// first argument is not used.
void MdbShowInputFunctionNames(void* page, uint8_t view);

namespace Vc2frm_mdb_input {
PageWatchList& ShortList();  // drive models 0 and 1
PageWatchList& LongList();   // drive models 2 and 3
}  // namespace Vc2frm_mdb_input
PAGE_UNIT_ACCESS(Vc2frm_mdb_input, TVC2Frame_mdb_input, VC2Frame_mdb_input)

// "Filtro Ingressi": the filter times of the six digital inputs I.0..I.5
// (one decimal), polled every 100 ms. The same page under "Ingressi
// Digitali" of every control subtree.
#pragma once
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_input_flt : public TVC1PageFrame {
 public:
  static constexpr int kInputs = 6;
  TVC1Frame_input_flt(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_input_digitali;
  TPanel* Panel_In[kInputs];
  TPanel* Panel_InLabel[kInputs];
  TFlowPanel* FlowPanel_input_flt_timer[kInputs];
  MemoUpDwx<uint16_t>* MemoTimer[kInputs] = {};

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(VC1Frm_input_flt, TVC1Frame_input_flt, VC1Frame_input_flt)

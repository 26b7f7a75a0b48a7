// "Filtro Iq": enable (bit 1 of the control-mode flag word at 182, shared
// with the notch filter page and shown whole in hexadecimal) and the time
// constant of the torque-current low-pass filter, polled every 100 ms. A
// change of the enable redraws the control block diagram.
#pragma once
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_FPB_iq : public TVC1PageFrame {
 public:
  TVC1Frame_FPB_iq(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_FPB_iq;
  TPanel* Panelx1;
  TCheckBox* CheckBox_enable_FPB_iq;
  TPanel* Panel_FPB_iq_off;
  TPanel* Panel_par_cm_var_flg_dat;
  TFlowPanel* FlowPanel_time_FPB_iq;
  MemoUpDwx<uint16_t>* MemoTime = nullptr;

  void CheckBox_enable_FPB_iqClick(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const Vc2RefreshGate& gate) override;
};

namespace VC1Frm_FPB_iq {
Vc2PageUnit& Unit();
}
inline TVC1Frame_FPB_iq* VC1Frame_FPB_iq(uint8_t view = 0) {
  return Vc2PageInstance<TVC1Frame_FPB_iq>(VC1Frm_FPB_iq::Unit(), view);
}

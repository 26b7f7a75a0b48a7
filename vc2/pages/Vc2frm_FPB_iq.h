// Iq filter page of the current loop: enable (bit 1 of "Drive flag1", a
// word shared with the notch filter page and shown whole in hexadecimal)
// and the filter time. A change of the enable redraws the control block
// diagram.
//
// Values refreshed from the drive are shown, never written back: only the
// user's edits go to the drive.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_FPB_iq : public TVC2PageFrame {
 public:
  TVC2Frame_FPB_iq(TComponent* owner, uint8_t view);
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

namespace Vc2frm_FPB_iq {
Vc2PageUnit& Unit();
}
inline TVC2Frame_FPB_iq* VC2Frame_FPB_iq(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_FPB_iq>(Vc2frm_FPB_iq::Unit(), view);
}

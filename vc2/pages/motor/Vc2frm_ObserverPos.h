// Position observer page: the enable (bit 0 of "Drive flag2", shown whole
// in hexadecimal), the observer's gain and its bandwidth in tenths of a
// hertz.
//
// A bit refreshed from the drive is shown and kept in image 0, never
// written back.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_ObserverPos : public TPageFrame {
 public:
  TVC2Frame_ObserverPos(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_ObserverPos;
  TPanel* Panelx1;
  TCheckBox* CheckBox_enable_ObserverPos;
  TPanel* Panel_ObserverPos_off;
  TPanel* Panel_par_cm_var_flg_dat;
  TFlowPanel* FlowPanel_observ_pos_gain;
  TFlowPanel* FlowPanel_observ_pos_bpHz;

  void CheckBox_enable_ObserverPosClick(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
};

PAGE_UNIT_ACCESS(Vc2frm_ObserverPos, TVC2Frame_ObserverPos, VC2Frame_ObserverPos)

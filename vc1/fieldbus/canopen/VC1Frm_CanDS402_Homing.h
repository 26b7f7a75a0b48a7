// "Ricerca Origine" of the CiA 402 folder: the homing method (the CiA 402
// methods without the reserved ones), the two search speeds, the homing
// acceleration and the measured position.
#pragma once
#include <cstdint>

#include "vc1/pages/Vc1PagePattern.h"
#include "vc1/pages/Vc1PositionParts.h"

class TVC1Frame_CanDS402_Homing : public TVC1PageFrame {
 public:
  TVC1Frame_CanDS402_Homing(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_DS402_Homing;
  TPanel* Panel_hp_homing_method;
  TComboBox* ComboBox_hp_homing_method;
  TFlowPanel* FlowPanel_hp_speed_switch_search;
  TFlowPanel* FlowPanel_hp_speed_zero_search;
  TFlowPanel* FlowPanel_hp_accel;
  TPanel* Panel_pos_mis_str;
  TPanel* Panel_pos_mis_dat;

  void ComboBox_hp_homing_methodChange(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  Vc1ValueRows values_;
};

namespace VC1Frm_CanDS402_Homing {
PageWatchList& List();
}  // namespace VC1Frm_CanDS402_Homing
PAGE_UNIT_ACCESS(VC1Frm_CanDS402_Homing, TVC1Frame_CanDS402_Homing, VC1Frame_CanDS402_Homing)

// Modbus positioning-parameters page ("Parametri Pos" under the positioner
// folders of "Tipo Controllo", "ModBus", EtherNet/IP and the servo-cylinder
// folders): on the first tab the profile type (1784), the rounding of the
// profile (bit 3 of position flag word 1: jerk or rounding time, only the
// editor of the chosen rounding editable), the home offset, the software
// position limits with their enable (bit 1) and torque-limited positioning
// (bit 2); on the second what the drive does with a position after a
// restart (1794, not on EtherNet/IP) and at the end of a position (1796),
// and the target-reached window and time. The three flag panels show the
// whole word 1780; a read-back of 1780 is taken whole. Reads every 50 ms.
#pragma once
#include "pages/PositionControls.h"
#include "pages/FlagBit.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class PageBitsCombo;

class TVC2Frame_mdb_pos_par : public TPageFrame, public PositionRoundingControls {
 public:
  TVC2Frame_mdb_pos_par(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_pos_par;
  TPageControl* PageControl_modo_position;
  TTabSheet* TabSheet_par_pos;
  TTabSheet* TabSheet_par_quote;
  TPanel* Panel_pos_profile_type;
  TComboBox* ComboBox_pos_profile_type;
  TFlowPanel* FlowPanel_pos_home_offset;
  TGroupBox* GroupBox_limiti_pos;
  TFlowPanel* FlowPanel_pos_limit_max;
  TFlowPanel* FlowPanel_pos_limit_min;
  TCheckBox* CheckBox_limit_pos;
  TPanel* Panel_enable_limit_pos_on_off;
  TPanel* Panel_par_pos_flg_dat_enable_limit_pos;
  TCheckBox* CheckBox_pos_torque_limit;
  TPanel* Panel_pos_torque_limit;
  TPanel* Panel_par_pos_flg_dat_enable_torque_limit;
  TGroupBox* GroupBox_quote_setting;
  TPanel* Panel_mode_restart_quota;
  TComboBox* ComboBox_mode_restart_quota;
  TPanel* Panel_mode_end_quota;
  TComboBox* ComboBox_mode_end_quota;
  TGroupBox* GroupBox_target_reached;
  TFlowPanel* FlowPanel_delta_pos_reached;
  TFlowPanel* FlowPanel_time_pos_reached;
  MemoUpDwx<uint32_t>* Jerk = nullptr;
  MemoUpDwx<uint16_t>* RoundingTime = nullptr;
  PageFlagBit* RoundingMode = nullptr;
  PageFlagBit* PosLimit = nullptr;
  PageFlagBit* TorqueLimit = nullptr;

  // Bit 3 of 1780 set (rounding time): the jerk editor greyed and the
  // rounding-time editor editable as the rights allow; clear: the reverse.
  void ApplyRounding();
  // No restart row on EtherNet/IP; the settings group ends 4 px below the
  // end-mode row.
  void ApplyLayout();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  uint32_t ReadInterval() const override { return 50; }
};

PAGE_UNIT_ACCESS(Vc2frm_mdb_pos_par, TVC2Frame_mdb_pos_par, VC2Frame_mdb_pos_par)

// PROFIdrive control options pages ("Profidrive > Impost. Controllo" under
// Profibus and Profinet): the reactions to a communication time-out (7336)
// and to the PLC releasing control (7338), the six stop decelerations
// 7340..7360, the emergency ramp profile (bit 10 of "Setting flags 2", the
// other bits kept) with its jerk. The Profibus page adds the outputs held
// on a time-out (bit 5 of 7892, "On" red / "Off"); the Profinet page adds
// the fault reaction (6402, with its deceleration 6396 and torque limit
// 6400), the fields the Modbus control options page also edits. Both make
// their first read one interval after they open.
#pragma once
#include "vc2/fieldbus/profi/Vc2PrfPageParts.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/control/Vc2CtrlOptionsParts.h"

class TVC2PrfCtrlVarFrame : public TPageFrame {
 public:
  TVC2PrfCtrlVarFrame(TComponent* owner, uint8_t view, bool profinet);
  const bool Profinet;
  TGroupBox* GroupBox_Prf_ctrl_var;
  TPanel* Panel_type_contr_plc;
  TComboBox* ComboBox_type_contr_plc;
  TFlowPanel* FlowPanel_decel_ctr_plc;
  TFlowPanel* FlowPanel_decel_off;
  TFlowPanel* FlowPanel_decel_quick_stop;
  TFlowPanel* FlowPanel_decel_operation;
  TFlowPanel* FlowPanel_decel_position;
  TGroupBox* GroupBox_alarm_timeout;
  TPanel* Panel_type_err_com;
  TComboBox* ComboBox_type_err_com;
  TFlowPanel* FlowPanel_decel_err_com;
  // Profibus only.
  TPanel* Panel_set_out_lock = nullptr;
  TCheckBox* CheckBox_set_out_lock = nullptr;
  TPanel* Panel_set_out_lock_on_off = nullptr;
  TPanel* Panel_inset_set_out_lock = nullptr;
  Vc2OnOffCheck* OutLock = nullptr;
  // Profinet only.
  TGroupBox* GroupBox_fault_reaction = nullptr;
  TPanel* Panel_modo_fault_reaction = nullptr;
  TComboBox* ComboBox_modo_fault_reaction = nullptr;
  TFlowPanel* FlowPanel_dec_fault_reaction = nullptr;
  TFlowPanel* FlowPanel_emerg_lim_torque = nullptr;
  PageBitsCombo* FaultReaction = nullptr;
  TGroupBox* GroupBox_profilo_rampe;
  TPanel* Panel_EmergenzaTipoRampe;
  TComboBox* ComboBox_EmergenzaTipoRampe;
  TPanel* Panel_flg2_EmergenzaTipoRampe;
  TFlowPanel* FlowPanel_EmergJerk;
  PageBitsCombo* TimeOut = nullptr;
  PageBitsCombo* PlcRelease = nullptr;
  PageBitsCombo* RampType = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
};

class TVC2Frame_PrfBus_Ctrl_Var : public TVC2PrfCtrlVarFrame {
 public:
  TVC2Frame_PrfBus_Ctrl_Var(TComponent* owner, uint8_t view) : TVC2PrfCtrlVarFrame(owner, view, false) {}
};
class TVC2Frame_PrfNet_Ctrl_Var : public TVC2PrfCtrlVarFrame {
 public:
  TVC2Frame_PrfNet_Ctrl_Var(TComponent* owner, uint8_t view) : TVC2PrfCtrlVarFrame(owner, view, true) {}
};

PAGE_UNIT_DECLARE(Vc2frm_PrfBus_Ctrl_Var)
namespace Vc2frm_PrfBus_Ctrl_Var {
PageUnit& Unit();
}  // namespace Vc2frm_PrfBus_Ctrl_Var
PAGE_UNIT_DECLARE(Vc2frm_PrfNet_Ctrl_Var)
namespace Vc2frm_PrfNet_Ctrl_Var {
PageUnit& Unit();
}  // namespace Vc2frm_PrfNet_Ctrl_Var

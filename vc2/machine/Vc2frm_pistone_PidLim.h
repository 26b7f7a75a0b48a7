// Servo-cylinder PID/limits page ("Pid-Limiti" under "ServoCilindro"): the
// drive's current limit, whose field follows the fieldbus and "Setting
// flags 2" (CurrentLimitBinding; the offline view always edits the drive's
// own percentage), and the pressure regulator's enable (bit 9 of
// kServoCylinderFlags) and gains.
#pragma once
#include "vc2/machine/Vc2PressureParts.h"
#include "vc2/main/logic/CurrentLimitBinding.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_pistone_PidLim : public TPageFrame {
 public:
  TVC2Frame_pistone_PidLim(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_PidLim;
  TFlowPanel* FlowPanel_limite_corrente;
  TGroupBox* GroupBox_Reg_PID_pistone;
  TPanel* Panel_enable_pid;
  TCheckBox* CheckBox_enable_pid_pressione;
  TPanel* Panel_enable_pid_pressione_on_off;
  TPanel* Panel_flg_enable_pid_pressione;
  TFlowPanel* FlowPanel_press_kp;
  TFlowPanel* FlowPanel_press_ki;

  MemoUpDwx<uint16_t>* MemoCurrentLimit = nullptr;
  MemoUpDwx<uint16_t>* MemoKp = nullptr;
  MemoUpDwx<uint16_t>* MemoKi = nullptr;

  // The binding of this view: the live control source for view 0, the
  // drive's own percentage rows for the offline view.
  CurrentLimitField Binding() const;
  // Applies the binding to the editor, with its caption and value.
  void BindCurrentLimit();
  void CheckBox_enable_pid_pressioneClick(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  PageWatchList* PolledList() override;

 private:
  void ShowRegulator();
};

namespace Vc2frm_pistone_PidLim {
PageWatchList& ListCan();
PageWatchList& ListStd();
}  // namespace Vc2frm_pistone_PidLim
PAGE_UNIT_ACCESS(Vc2frm_pistone_PidLim, TVC2Frame_pistone_PidLim, VC2Frame_pistone_PidLim)

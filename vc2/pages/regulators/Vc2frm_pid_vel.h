// Speed regulator page: the three gains of the speed loop and, on the
// models 0 and 1, the PID compatibility option (bit 3 of "Setting flags 2",
// shown whole in hexadecimal). The option word is polled on every model.
//
// A bit refreshed from the drive is shown and kept in image 0, never
// written back; the hexadecimal display shows the word as last loaded or
// edited here.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_pid_vel : public TPageFrame {
 public:
  TVC2Frame_pid_vel(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_PID_vel;
  TFlowPanel* FlowPanel_PID_speed_kp;
  TFlowPanel* FlowPanel_PID_speed_ki;
  TFlowPanel* FlowPanel_PID_speed_kd;
  TPanel* Panel_compatibility_pid;
  TCheckBox* CheckBox_compatibility_pid;
  TPanel* Panel_compatibility_pid_on_off;
  TPanel* Panel_flg_compatibility_pid;

  void CheckBox_compatibility_pidClick(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  void ShowCompatibility();
};

PAGE_UNIT_ACCESS(Vc2frm_pid_vel, TVC2Frame_pid_vel, VC2Frame_pid_vel)

// Servo-press settings pages ("Impostazioni", "Reg. pressione" and
// "Uscite" under "ServoPressa"; "Uscite" also under the EtherNet/IP
// servo-cylinder node): plain binding pages of the press's thresholds, its
// pressure regulator (gains and exponents the drive sets, read-only) and
// its analog outputs with the pressure-reached window (the analog-output
// groups only on drive models 2 and 3).
#pragma once
#include <vector>

#include "vc2/machine/Vc2MachinePage.h"
#include "vc2/machine/Vc2PressureParts.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_press_set : public TVC2MachinePageFrame {
 public:
  TVC2Frame_press_set(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_Impostazioni;
  std::vector<TFlowPanel*> Rows;  // threshold, hysteresis, speed threshold, accel./decel.
  void CreateEditors() override;
  void TextsPage() override;
};

class TVC2Frame_press_pid : public TVC2MachinePageFrame {
 public:
  TVC2Frame_press_pid(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_Reg_PID_pressione;
  std::vector<TFlowPanel*> Rows;  // Kp, Ki, Kd, their exponents
  void CreateEditors() override;
  void TextsPage() override;
};

class TVC2Frame_press_out : public TVC2MachinePageFrame {
 public:
  TVC2Frame_press_out(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_press_setting;
  TGroupBox* GroupBox_out_analog0;
  TGroupBox* GroupBox_out_analog1;
  TGroupBox* GroupBox_par_pressure_reached;
  TFlowPanel* FlowPanel_FS_out_vel;
  TFlowPanel* FlowPanel_FS_out_press;
  TFlowPanel* FlowPanel_press_error;
  TFlowPanel* FlowPanel_press_error_time;
  void Layout();
  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(Vc2frm_press_set, TVC2Frame_press_set, VC2Frame_press_set)
PAGE_UNIT_ACCESS(Vc2frm_press_pid, TVC2Frame_press_pid, VC2Frame_press_pid)
PAGE_UNIT_ACCESS(Vc2frm_press_out, TVC2Frame_press_out, VC2Frame_press_out)

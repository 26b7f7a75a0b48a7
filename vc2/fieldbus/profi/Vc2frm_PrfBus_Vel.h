// Profibus speed reference pages ("Profidrive > Velocità Analogica" and
// "Velocità digitale" under Profibus control): the full scale of the analog
// speed reference (analog page, 7368) or the speed reference itself
// (digital page, 7370), the acceleration and deceleration of the reference
// (counter-clockwise ramps 1576/1580 on the analog page, clockwise
// 1568/1572 on the digital one), the velocity window 7884/7886 and the
// zero-speed threshold 7880/7882 both pages share, and the measured speed,
// which refreshes also while the editors follow nothing (the tool commands
// the drive, or no fieldbus controls it).
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2PrfBusVelFrame : public TPageFrame {
 public:
  TVC2PrfBusVelFrame(TComponent* owner, uint8_t view, bool digital);
  const bool Digital;
  TGroupBox* GroupBox_vel_digit;
  TGroupBox* GroupBox_rif;
  TFlowPanel* FlowPanel_reference;  // FlowPanel_FS_vel_an / FlowPanel_prf_vel_rif_speed
  TFlowPanel* FlowPanel_prf_vel_accel;
  TFlowPanel* FlowPanel_prf_vel_decel;
  TGroupBox* GroupBox_set_tolerance_vel_rif;
  TFlowPanel* FlowPanel_prf_vel_velocity_window;
  TFlowPanel* FlowPanel_prf_vel_velocity_window_time;
  TGroupBox* GroupBox_set_zero_speed;
  TFlowPanel* FlowPanel_vel_zero_win;
  TFlowPanel* FlowPanel_vel_zero_dt;
  TPanel* Panel_speed_str;  // Panel_prf_vel_velocity_actual_value_str / Panel_prf_vel_mis_str
  TPanel* Panel_speed_dat;
  MemoUpDwx<uint32_t>* MemoAccel = nullptr;
  MemoUpDwx<uint32_t>* MemoDecel = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
};

class TVC2Frame_PrfBus_Vel_Analog : public TVC2PrfBusVelFrame {
 public:
  TVC2Frame_PrfBus_Vel_Analog(TComponent* owner, uint8_t view) : TVC2PrfBusVelFrame(owner, view, false) {}
};
class TVC2Frame_PrfBus_Vel_Digit : public TVC2PrfBusVelFrame {
 public:
  TVC2Frame_PrfBus_Vel_Digit(TComponent* owner, uint8_t view) : TVC2PrfBusVelFrame(owner, view, true) {}
};

PAGE_UNIT_DECLARE(Vc2frm_PrfBus_Vel_Analog)
namespace Vc2frm_PrfBus_Vel_Analog {
PageUnit& Unit();
}  // namespace Vc2frm_PrfBus_Vel_Analog
PAGE_UNIT_DECLARE(Vc2frm_PrfBus_Vel_Digit)
namespace Vc2frm_PrfBus_Vel_Digit {
PageUnit& Unit();
}  // namespace Vc2frm_PrfBus_Vel_Digit

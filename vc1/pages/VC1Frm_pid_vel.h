// "Reg. Velocità": the speed loop gains (Kp, Ki, Kd), polled every 100 ms.
// The tuning window of the oscilloscope redisplays a regulator page it
// changed the gains of through the page's own PageLoad.
#pragma once
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_pid_vel : public TVC1PageFrame {
 public:
  TVC1Frame_pid_vel(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_PID_vel;
  TFlowPanel* FlowPanel_PID_speed_kp;
  TFlowPanel* FlowPanel_PID_speed_ki;
  TFlowPanel* FlowPanel_PID_speed_kd;
  MemoUpDwx<uint16_t>* MemoKp = nullptr;
  MemoUpDwx<uint16_t>* MemoKi = nullptr;
  MemoUpDwx<uint16_t>* MemoKd = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(VC1Frm_pid_vel, TVC1Frame_pid_vel, VC1Frame_pid_vel)

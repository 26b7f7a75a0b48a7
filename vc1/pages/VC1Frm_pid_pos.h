// "Reg. Posizione": the position loop gain, polled every 100 ms.
// The tuning window of the oscilloscope redisplays a regulator page it
// changed the gains of through the page's own PageLoad.
#pragma once
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_pid_pos : public TVC1PageFrame {
 public:
  TVC1Frame_pid_pos(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_PID_position;
  TFlowPanel* FlowPanel_PID_kp_pos;
  MemoUpDwx<uint16_t>* MemoKp = nullptr;

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(VC1Frm_pid_pos, TVC1Frame_pid_pos, VC1Frame_pid_pos)

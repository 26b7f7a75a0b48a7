// "Reg. Velocità": the speed loop gains (Kp, Ki, Kd), polled every 100 ms:
// a field-rows page (pages/FieldRowsPage.h). The tuning window of the
// oscilloscope redisplays a regulator page it changed the gains of through
// the page's own PageLoad.
#pragma once
#include "pages/FieldRowsPage.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_pid_vel : public TFieldRowsFrame {
 public:
  TVC1Frame_pid_vel(TComponent* owner, uint8_t view);
  MemoUpDwx<uint16_t>* const& MemoKp = Memos.at(0);
};

PAGE_UNIT_ACCESS(VC1Frm_pid_vel, TVC1Frame_pid_vel, VC1Frame_pid_vel)

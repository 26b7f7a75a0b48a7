// "Reg. Corrente": the current loop gains (Kp, Ki, Kd), polled every 100 ms:
// the shared current regulator page (pages/FieldRowsPage.h) on the VC1
// records. The tuning window of the oscilloscope redisplays a regulator page
// it changed the gains of through the page's own PageLoad.
#pragma once
#include "pages/FieldRowsPage.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_pid_cor : public TCurrentGainsFrame {
 public:
  TVC1Frame_pid_cor(TComponent* owner, uint8_t view);
};

PAGE_UNIT_ACCESS(VC1Frm_pid_cor, TVC1Frame_pid_cor, VC1Frame_pid_cor)

// "Reg. Posizione": the position loop gain, polled every 100 ms: a
// field-rows page (pages/FieldRowsPage.h). The tuning window of the
// oscilloscope redisplays a regulator page it changed the gains of through
// the page's own PageLoad.
#pragma once
#include "pages/FieldRowsPage.h"
#include "vc1/pages/Vc1PagePattern.h"

class TVC1Frame_pid_pos : public TFieldRowsFrame {
 public:
  TVC1Frame_pid_pos(TComponent* owner, uint8_t view);
};

PAGE_UNIT_ACCESS(VC1Frm_pid_pos, TVC1Frame_pid_pos, VC1Frame_pid_pos)

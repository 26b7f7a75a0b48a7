// Current regulator page: the three gains of the drive's current loop,
// polled and refreshed from the drive under the usual conditions: the
// shared current regulator page (pages/FieldRowsPage.h) on the VC2 records.
// The plainest page of the pattern: nothing besides its editors.
#pragma once
#include "pages/FieldRowsPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_pid_cor : public TCurrentGainsFrame {
 public:
  TVC2Frame_pid_cor(TComponent* owner, uint8_t view);
};

PAGE_UNIT_ACCESS(Vc2frm_pid_cor, TVC2Frame_pid_cor, VC2Frame_pid_cor)

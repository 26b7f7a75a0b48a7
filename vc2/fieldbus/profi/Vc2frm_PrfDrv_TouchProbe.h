// Touch probe page of the PROFIdrive tree: the probes' control word 7872, its
// status and the latched positions (vc2/pages/position/Vc2TouchProbePage.h).
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2TouchProbePage.h"

class TVC2Frame_PrfDrv_TouchProbe : public TVC2TouchProbeFrame {
 public:
  TVC2Frame_PrfDrv_TouchProbe(TComponent* owner, uint8_t view) : TVC2TouchProbeFrame(owner, view, Vc2Fields::kTouchProbeFunction_7872) {}
};

namespace Vc2frm_PrfDrv_TouchProbe {
PageWatchList& List();
}  // namespace Vc2frm_PrfDrv_TouchProbe
PAGE_UNIT_ACCESS(Vc2frm_PrfDrv_TouchProbe, TVC2Frame_PrfDrv_TouchProbe, VC2Frame_PrfDrv_TouchProbe)

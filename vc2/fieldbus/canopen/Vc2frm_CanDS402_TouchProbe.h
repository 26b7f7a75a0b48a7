// Touch probe page of the CiA 402 tree: the probes' control word 60B8h, its
// status and the latched positions (vc2/pages/position/Vc2TouchProbePage.h).
#pragma once
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2TouchProbePage.h"

class TVC2Frame_CanDS402_TouchProbe : public TVC2TouchProbeFrame {
 public:
  TVC2Frame_CanDS402_TouchProbe(TComponent* owner, uint8_t view) : TVC2TouchProbeFrame(owner, view, Vc2Fields::kTouchProbeFunction_7154) {}
};

namespace Vc2frm_CanDS402_TouchProbe {
PageWatchList& List();
}  // namespace Vc2frm_CanDS402_TouchProbe
PAGE_UNIT_ACCESS(Vc2frm_CanDS402_TouchProbe, TVC2Frame_CanDS402_TouchProbe, VC2Frame_CanDS402_TouchProbe)

// The VC2 line's current-loop window: the window every line shares
// (commissioning/CurrentPidWindow.h) on the gains Kp 236, Ki 238, Kd 240 of
// the offline image (view 1). Opened modally by the motor data window,
// freed when it closes. User-interface thread only.
#pragma once
#include <cstdint>

#include "commissioning/CurrentPidWindow.h"
#include "platform/ui/Vcl.h"

// The VC2 line's: the offline image (view 1), Kp at least 1.
extern const CurrentLoopGainsLine kVc2CurrentLoopGains;

class TVC2Form_PID_corrente : public TCurrentPidForm {
 public:
  explicit TVC2Form_PID_corrente(TComponent* AOwner);
};

extern TVC2Form_PID_corrente* VC2Form_PID_corrente;

// Opener of the motor data window (view 1).
void Vc2OpenCurrentLoopWindow(uint8_t view);

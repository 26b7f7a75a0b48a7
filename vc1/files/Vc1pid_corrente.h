// The VC1 current-loop gain dialog TVC1Form_PID_corrente: Kp (1..2000),
// Ki (0..2000) and Kd (0..1000) of the motor data editor's record
// (Vc1MotorEditRecord bytes 36, 38, 40), edited in place; nothing is sent
// to the drive. It is the gain window every line shares
// (commissioning/CurrentPidWindow.h) with the VC1 line's record and
// limits. The motor data editor's "Visualizza" opens it modally.
// User-interface thread.
#pragma once
#include "commissioning/CurrentPidWindow.h"

class TVC1Form_PID_corrente : public TCurrentPidForm {
 public:
  explicit TVC1Form_PID_corrente(TComponent* AOwner);
};
extern TVC1Form_PID_corrente* VC1Form_PID_corrente;

extern const CurrentLoopGainsLine kVc1CurrentLoopGains;

// Creates the dialog, shows it modally, frees it.
void Vc1OpenCurrentLoopGains();

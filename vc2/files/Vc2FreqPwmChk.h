// PWM frequency check before a whole data set is written into a VC2 drive:
// the data set's frequency is above the nominal one of the drive's size.
// The dialog (core/forms/PwmCheckForm.h, shared by the lines) proposes the
// nominal frequency in the sender's scratch word, Vc2PwmScratch; with the
// service password the user may type another value from 2.0 to 20.0 kHz.
#pragma once
#include <cstdint>

#include "core/forms/PwmCheckForm.h"

class TVC2Form_freq_pwm_chk : public TPwmCheckForm {
 public:
  explicit TVC2Form_freq_pwm_chk(TComponent* AOwner);

 protected:
  PwmCheckLine LineOfShow() override;
};
extern TVC2Form_freq_pwm_chk* VC2Form_freq_pwm_chk;

// Shows the dialog for a data set's frequency; true on OK (the scratch word
// then holds the frequency to send).
bool Vc2CheckPwmFrequency(uint16_t dataSetPwm);

// The AFE PWM frequency check: before an AFE data set is written into the
// drive, its PWM frequency is compared with the nominal one of the size the
// image being sent carries in byte 1. When the data set asks for more, the
// modal dialog (the lines' shared TPwmCheckForm) proposes the nominal
// frequency in AfePwmValue and lets the user send it (OK), unlock the
// editor with the set-up password and choose any value from 2.0 to
// 20.0 kHz, or cancel the send.
//
// The nominal frequency has one source for every opener (the offline
// editor's send, the EEPROM dialog's file load, the dialog itself):
// AfeNominalPwm of the size code of the image being sent. A size code with
// no row in AfeSizeTable gives the lowest nominal frequency of the table,
// so that a value above it needs the password too.
//
// User-interface thread only.
#pragma once
#include <cstdint>

#include "core/forms/PwmCheckForm.h"

class TAfeForm_freq_pwm_chk : public TPwmCheckForm {
 public:
  explicit TAfeForm_freq_pwm_chk(TComponent* AOwner);

  // Byte 1 of the image being sent.
  uint8_t SizeCode = 0;

 protected:
  PwmCheckLine LineOfShow() override;
};
extern TAfeForm_freq_pwm_chk* AfeForm_freq_pwm_chk;

// The frequency the next AFE data send writes at image offset 54 (0.1 kHz).
uint16_t& AfePwmValue();
// The nominal PWM frequency of a size code (0.1 kHz): its row's, or the
// lowest of the table for a code without a row.
uint16_t AfeNominalPwm(uint8_t sizeCode);
// The name of a size code's row; "-----" without one.
UnicodeString AfeSizeNameOf(uint8_t sizeCode);

// The check of an opener: AfePwmValue := the data set's own frequency when
// the nominal one of sizeCode is not below it; otherwise the nominal one,
// and the dialog decides. False when the send must stop (Cancel).
bool AfeCheckPwmFrequency(uint8_t sizeCode, uint16_t dataSetPwm);

// PWM frequency check before a whole data set is written into a VC2 drive:
// the data set's frequency is above the nominal one of the drive's size.
// The dialog proposes the nominal frequency (in the sender's scratch word,
// Vc2PwmScratch); with the service password the user may type another
// value from 2.0 to 20.0 kHz.
#pragma once
#include <cstdint>

#include "core/forms/MemoUpDwx.h"
#include "platform/ui/Vcl.h"

class TVC2Form_freq_pwm_chk : public TForm {
 public:
  explicit TVC2Form_freq_pwm_chk(TComponent* AOwner);
  ~TVC2Form_freq_pwm_chk() override;

  TGroupBox* GroupBox_attenzione;
  TRichEdit* RichEdit_dialog;
  TFlowPanel* FlowPanel_freq_pwm;
  TPanel* Panel_buttons;
  TBitBtn* BitBtn_ok;
  TBitBtn* BitBtn_password;
  TBitBtn* BitBtn_canc;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void BitBtn_passwordClick(TObject* Sender);

  // The PWM frequency of the data set under test (0.1 kHz).
  uint16_t DataSetPwm = 0;
  MemoUpDwx<uint16_t>* Editor = nullptr;
};
extern TVC2Form_freq_pwm_chk* VC2Form_freq_pwm_chk;

// Shows the dialog for a data set's frequency; true on OK (the scratch word
// then holds the frequency to send).
bool Vc2CheckPwmFrequency(uint16_t dataSetPwm);

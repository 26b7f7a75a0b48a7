// The PWM frequency check every line shows before a whole data set is
// written into a drive whose size has a lower nominal PWM frequency than
// the data set: the explanation, the nominal frequency proposed in a
// locked editor (2.0 to 20.0 kHz, one decimal), and the choice between OK
// (send with the editor's value), "Password" (the set-up password unlocks
// the editor, at once when service access was already granted) and Cancel.
//
// A line derives its dialog and says in LineOfShow() which word the editor
// is bound to, the nominal frequency and the size name; RunPwmCheckForm
// shows it modally, frees it and clears the line's instance pointer.
// User-interface thread only.
#pragma once
#include <cstdint>

#include "core/forms/MemoUpDwx.h"
#include "platform/ui/Vcl.h"

class TPwmCheckForm : public TForm {
 public:
  TPwmCheckForm(TComponent* AOwner, const wchar_t* name);
  ~TPwmCheckForm() override;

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

  // The PWM frequency of the data set under test (0.1 kHz), for the text.
  uint16_t DataSetPwm = 0;
  MemoUpDwx<uint16_t>* Editor = nullptr;

 protected:
  // What the line gives the dialog when it is shown: the word the editor
  // is bound to (set to the nominal frequency first), the nominal frequency
  // (0.1 kHz) and the name of the drive's size.
  struct PwmCheckLine {
    uint16_t* Value = nullptr;
    uint16_t Nominal = 0;
    UnicodeString SizeName;
  };
  virtual PwmCheckLine LineOfShow() = 0;
};

// A frequency in 0.1 kHz as the dialog writes it ("12.5").
UnicodeString PwmKhzText(uint16_t tenths);

// Shows a new F modally for a data set's frequency with `instance` naming
// it meanwhile (`prepare` fills the line's own fields first); true on OK
// (the line's word then holds the value to send).
template <class F, class Prepare>
bool RunPwmCheckForm(F*& instance, uint16_t dataSetPwm, Prepare prepare) {
  auto* f = new F(Application);
  instance = f;
  f->DataSetPwm = dataSetPwm;
  prepare(*f);
  const int r = f->ShowModal();
  delete f;
  instance = nullptr;
  return r == mrOk;
}

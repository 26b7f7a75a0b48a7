// I2t monitor window: the drive's and the motor's thermal state as two
// temperatures (byte + 25, then " °"), fetched with the line's result
// block every 50 ms while the window is visible and fewer than 10 messages
// are queued; "----- °" while the link is not ready. The line gives its
// link test, bytes, queue and request (I2tMonitorLine) and, in its thin
// subclass, the window's name, caption, size, the global it is kept in and,
// where its second value is not the motor's (the AFE's line reactance), the
// two groups' texts.
// Created once by the line's menu (modeless), closing only hides it; the
// line's frame frees it when it goes. User-interface thread only.
#pragma once
#include <cstdint>

#include "core/Messaggi.h"
#include "core/forms/I2tMonitorParts.h"
#include "platform/ui/Vcl.h"

class TI2tMonitorForm : public TForm, public I2tMonitorFormParts {
 public:
  TI2tMonitorForm(TComponent* AOwner, const I2tMonitorLine& line);

  const I2tMonitorLine& Line;

  TGroupBox* GroupBox_I2t_motor;
  TPanel* Panel_I2t_motore;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  // The subclass's destructor forgets its line's instance.
  void FormDestroy(TObject*) {}
  void BitBtn_closeClick(TObject* Sender);
  void Timer_check_i2tTimer(TObject* Sender);

  uint8_t ShownMotor = 0;
  // Sets the texts shown (at show and after a language change).
  void SetTexts();

 protected:
  // The window is its line's instance (only that one polls).
  virtual bool IsInstance() const = 0;
  // The two groups' texts; a line whose values are others sets its own.
  const LangText4* DriveCaption;
  const LangText4* SecondCaption;
};

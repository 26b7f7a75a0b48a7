// I2t monitor: the drive's and the motor's thermal state as two
// temperatures (byte + 25, then " °"), fetched with result block 3 every
// 50 ms while the window is visible and fewer than 10 messages are queued;
// "----- °" while the link is not ready. Created once by the main menu
// (modeless, kept in VC2Form_monitor_I2t), closing only hides it; the VC2
// main frame frees it when it goes. User-interface thread only.
#pragma once
#include <cstdint>

#include "core/forms/I2tMonitorParts.h"
#include "platform/ui/Vcl.h"

// The VC2 line of the shared monitor step: result block 3.
extern const I2tMonitorLine kVc2I2tLine;

// The VC1 line's monitor is this window with its own line
// (vc1/files/Vc1monitor_i2t.h).
class TVC2Form_monitor_I2t : public TForm, public I2tMonitorFormParts {
 public:
  explicit TVC2Form_monitor_I2t(TComponent* AOwner, const I2tMonitorLine& line = kVc2I2tLine);
  ~TVC2Form_monitor_I2t() override;

  const I2tMonitorLine& Line;

  TGroupBox* GroupBox_I2t_motor;
  TPanel* Panel_I2t_motore;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  void BitBtn_closeClick(TObject* Sender);
  void Timer_check_i2tTimer(TObject* Sender);

  uint8_t ShownMotor = 0;
  // Sets the texts shown (at show and after a language change).
  void SetTexts();

 protected:
  // The window is its line's instance (only that one polls).
  virtual bool IsInstance() const;
};

extern TVC2Form_monitor_I2t* VC2Form_monitor_I2t;

// Main-frame services: create once and show; free.
void Vc2ShowI2tMonitor();
void Vc2FreeI2tMonitor();

// The AFE I2t monitor: a small floating window with the two temperatures
// the AFE works out from its I2t models, that of the AFE itself and that
// of its line reactance, each the byte of result block 2 plus 25 followed
// by " °" ("----- °" while the AFE firmware is not compatible). Its 50 ms
// timer asks for block 2 while the window is visible and fewer than 10
// messages are queued (the lines' shared step, core/forms/I2tMonitorParts.h).
//
// The main form's "Monitor i2t" entry reaches it through the AFE frame's
// MenuMonitorI2t (g_AfeFrameServices.Tools.ShowI2tMonitor, filled by
// AfeInstallServiceDialogs): created once, shown again by every click;
// closing only hides it; the frame frees it when it goes. User-interface
// thread only; the two bytes are read under _AFE.ImageLock.
#pragma once
#include <cstdint>

#include "core/forms/I2tMonitorParts.h"
#include "platform/ui/Vcl.h"

class TAfeForm_monitor_I2t : public TForm, public I2tMonitorFormParts {
 public:
  explicit TAfeForm_monitor_I2t(TComponent* AOwner);
  ~TAfeForm_monitor_I2t() override;

  TGroupBox* GroupBox_I2t_reattanza;
  TPanel* Panel_I2t_reattanza;
  TPanel* Panel36;
  TPanel* Panel21;

  void SetTexts();
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  void BitBtn_closeClick(TObject* Sender);
  void Timer_check_i2tTimer(TObject* Sender);

  uint8_t ShownReactance = 0;
};
extern TAfeForm_monitor_I2t* AfeForm_monitor_I2t;

// The AFE line of the shared monitor step: result block 2.
extern const I2tMonitorLine kAfeI2tLine;

// The frame's entries: create once and show; its texts again (language
// change); free.
void AfeShowI2tMonitor();
void AfeRetextI2tMonitor();
void AfeFreeI2tMonitor();

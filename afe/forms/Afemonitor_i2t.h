// The AFE I2t monitor: the two temperatures the AFE works out from its I2t
// models, that of the AFE itself and that of its line reactance, each the
// byte of result block 2 plus 25 followed by " °" ("----- °" while the AFE
// firmware is not compatible). It is the monitor window every line shares
// (commissioning/I2tMonitor.h) with the AFE line: its 50 ms timer asks for
// block 2 while the window is visible and fewer than 10 messages are
// queued; its second group names the reactance where the drives' names the
// motor.
//
// The main form's "Monitor i2t" entry reaches it through the AFE frame's
// MenuMonitorI2t (g_AfeFrameServices.Tools.ShowI2tMonitor, filled by
// AfeInstallServiceDialogs): created once, shown again by every click;
// closing only hides it; the frame frees it when it goes. User-interface
// thread only; the two bytes are read under _AFE.ImageLock.
#pragma once
#include "commissioning/I2tMonitor.h"

class TAfeForm_monitor_I2t : public TI2tMonitorForm {
 public:
  explicit TAfeForm_monitor_I2t(TComponent* AOwner);
  ~TAfeForm_monitor_I2t() override;

  // The reactance's group and panel under the AFE's own names.
  TGroupBox*& GroupBox_I2t_reattanza = GroupBox_I2t_motor;
  TPanel*& Panel_I2t_reattanza = Panel_I2t_motore;

 protected:
  bool IsInstance() const override;
};
extern TAfeForm_monitor_I2t* AfeForm_monitor_I2t;

// The AFE line of the shared monitor step: result block 2.
extern const I2tMonitorLine kAfeI2tLine;

// The frame's entries: create once and show; its texts again (language
// change); free.
void AfeShowI2tMonitor();
void AfeRetextI2tMonitor();
void AfeFreeI2tMonitor();

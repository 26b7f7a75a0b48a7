// The VC1 I2t monitor TVC1Form_monitor_I2t: the drive and motor
// temperatures of result block 3 (byte + 25, then " °"), polled every
// 50 ms while the window is visible and fewer than 10 requests wait in the
// VC1 send queue; "----- °" while no compatible drive is linked.
//
// It is the monitor window every line shares (commissioning/I2tMonitor.h)
// with the VC1 line. The main form's "Monitor I2t" reaches it through the
// VC1 frame's MenuMonitorI2t and g_Vc1FrameServices.Tools.ShowI2tMonitor: created
// on first use, shown modelessly; closing hides it; the frame frees it when
// it shuts down. User-interface thread.
#pragma once
#include "commissioning/I2tMonitor.h"

class TVC1Form_monitor_I2t : public TI2tMonitorForm {
 public:
  explicit TVC1Form_monitor_I2t(TComponent* AOwner);
  ~TVC1Form_monitor_I2t() override;

 protected:
  bool IsInstance() const override;
};
extern TVC1Form_monitor_I2t* VC1Form_monitor_I2t;

// The VC1 line of the shared monitor step.
extern const I2tMonitorLine kVc1I2tLine;

// Fills the show, free and texts entries of g_Vc1FrameServices.
void Vc1InstallI2tMonitor();

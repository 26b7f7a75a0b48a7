// The VC2 line's I2t monitor: the monitor window every line shares
// (commissioning/I2tMonitor.h) on result block 3 of the VC2 link. Created
// once by the main menu (modeless, kept in VC2Form_monitor_I2t), closing
// only hides it; the VC2 main frame frees it when it goes. User-interface
// thread only.
#pragma once
#include "commissioning/I2tMonitor.h"
#include "platform/ui/Vcl.h"

// The VC2 line of the shared monitor step: result block 3.
extern const I2tMonitorLine kVc2I2tLine;

class TVC2Form_monitor_I2t : public TI2tMonitorForm {
 public:
  explicit TVC2Form_monitor_I2t(TComponent* AOwner);
  ~TVC2Form_monitor_I2t() override;

 protected:
  bool IsInstance() const override;
};

extern TVC2Form_monitor_I2t* VC2Form_monitor_I2t;

// Main-frame services: create once and show; free.
void Vc2ShowI2tMonitor();
void Vc2FreeI2tMonitor();

// The VC2 system-state window: the shared alarm-list window
// (core/forms/AlarmListWindow.h) on the VC2 alarm word, all 32 bits with
// alarms by Vc2DriveAlarmMask, its state line in a 12-point font and a strip
// with the link and alarm cells of the status bar, refreshed every 100 ms
// while visible. The main frame creates it with itself, shows it with its
// state button, writes its state line (Panel_alarm) and renews its texts on
// a language change, through the services Vc2InstallAlarmWindow fills.
// User-interface thread only; the alarm word is read under _VC2.ImageLock.
#pragma once
#include "core/forms/AlarmListWindow.h"

class Stbarx;

extern AlarmListRecord Vc2AlarmList;
// What the VC2 line's window differs in.
extern const AlarmListLine kVc2AlarmListLine;

class TVC2Form_allarmi : public TAlarmListForm {
 public:
  explicit TVC2Form_allarmi(TComponent* AOwner);
  ~TVC2Form_allarmi() override;

 protected:
  void Shown() override;
  void Ticked() override;

 private:
  Stbarx* stbar_ = nullptr;
  unsigned ticks_ = 0;
};
extern TVC2Form_allarmi* VC2Form_allarmi;

// Fills the frame's alarm-window services.
void Vc2InstallAlarmWindow();

// The AFE system-state window: the shared alarm-list window
// (core/forms/AlarmListWindow.h) on the AFE alarm word, bits 0..21 with
// faults by kAfeFaultMask, its state line in a lowered frame in a 16-point
// font, refreshed every 100 ms while visible. The AFE main frame creates it
// hidden with itself, shows it from its state button, writes its state line
// (Panel_alarm) and renews its texts on a language change. User-interface
// thread only.
#pragma once
#include "core/forms/AlarmListWindow.h"

extern AlarmListRecord AfeAlarmList;
// What the AFE line's window differs in.
extern const AlarmListLine kAfeAlarmListLine;

// Empties the list and lets the next word be taken over (a new connection).
inline void AfeClearAlarmList(AlarmListRecord& list) { ClearAlarmList(list); }

class TAfeForm_allarmi : public TAlarmListForm {
 public:
  explicit TAfeForm_allarmi(TComponent* AOwner) : TAlarmListForm(AOwner, kAfeAlarmListLine) {}
  ~TAfeForm_allarmi() override;
};
extern TAfeForm_allarmi* AfeForm_allarmi;

// The window's texts in the UI language (also after a language change).
void AfeAlarmSetTexts();

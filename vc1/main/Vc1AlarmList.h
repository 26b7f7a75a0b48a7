// The VC1 system-state window TVC1Form_allarmi: the shared alarm-list window
// (core/forms/AlarmListWindow.h) on the VC1 alarm word, bits 0..27 with
// faults by kVc1AlarmFaultMask, its lowered state line in a 12-point font
// and a status strip, refreshed every 300 ms while visible. The main frame
// creates it hidden with itself, shows it from its state button, writes its
// status line, empties its list when the link goes and frees it at
// shut-down.
//
// User-interface thread; the alarm word is read under _VC1.ImageLock.
#pragma once
#include "core/forms/AlarmListWindow.h"

extern AlarmListRecord Vc1AlarmList;
// What the VC1 line's window differs in.
extern const AlarmListLine kVc1AlarmListLine;

class TVC1Form_allarmi : public TAlarmListForm {
 public:
  explicit TVC1Form_allarmi(TComponent* AOwner) : TAlarmListForm(AOwner, kVc1AlarmListLine) {}
  ~TVC1Form_allarmi() override;
};
extern TVC1Form_allarmi* VC1Form_allarmi;

// The frame's duties towards the window.
void Vc1CreateAlarmList();
void Vc1FreeAlarmList();
void Vc1ShowAlarmList();
void Vc1HideAlarmList();
void Vc1AlarmListPanel(const UnicodeString& text, TColor colour);
// The link went down: the list is emptied and rebuilt from the next word.
void Vc1ClearAlarmList();

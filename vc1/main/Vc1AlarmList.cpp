/*
 * Fits the shared alarm-list window to the VC1 alarm word through a table of texts, callbacks and
 * layout values. One global pointer tracks the single window; show, hide and panel calls do
 * nothing while it is null.
 */
#include "vc1/main/Vc1AlarmList.h"

#include <mutex>

#include "core/Globvar.h"
#include "vc1/main/Vc1Alarm.h"
#include "vc1/main/logic/Vc1RemoteRules.h"

#include "pages/AlarmTexts.h"
#include "pages/ParameterTexts.h"

AlarmListRecord Vc1AlarmList;
TVC1Form_allarmi* VC1Form_allarmi = nullptr;

// The entries are positional, so their order must match the fields of AlarmListLine.
const AlarmListLine kVc1AlarmListLine = {
    L"VC1Form_allarmi",
    paramtext::kSYSTEMSTATE,
    alarmtext::kWarning,
    kVc1AlarmBitCount,
    [](unsigned bit) { return UnicodeString(Vc1AlarmName(bit, UiLang())); },
    [](uint32_t) { return kVc1AlarmFaultMask; },
    [] {
      std::lock_guard<std::mutex> g(_VC1.ImageLock);
      return _VC1.Status.AlarmWord;
    },
    [] { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE) != 0; },
    &Vc1AlarmList,
    /*ClientHeight=*/401,
    /*TimerMs=*/300,
    /*StateFramed=*/false,
    /*StateLowered=*/true,
    /*StateFontName=*/nullptr,
    /*StateFontSize=*/12,
    /*StateRed=*/false,
    /*CloseCancels=*/true,
    /*StatusHeight=*/19,
    /*TextsAtCreation=*/true,
};

TVC1Form_allarmi::~TVC1Form_allarmi() {
  // Application owns the window and may destroy it without Vc1FreeAlarmList; clearing the pointer
  // here keeps later calls off a dead object.
  if (VC1Form_allarmi == this) VC1Form_allarmi = nullptr;
}

void Vc1CreateAlarmList() {
  if (!VC1Form_allarmi) VC1Form_allarmi = new TVC1Form_allarmi(Application);
}

void Vc1FreeAlarmList() {
  TVC1Form_allarmi* f = VC1Form_allarmi;
  // Cleared before the delete, so code that runs during destruction already finds no window.
  VC1Form_allarmi = nullptr;
  delete f;
}

void Vc1ShowAlarmList() {
  if (VC1Form_allarmi) VC1Form_allarmi->Show();
}

void Vc1HideAlarmList() {
  if (VC1Form_allarmi && VC1Form_allarmi->Visible()) VC1Form_allarmi->Close();
}

void Vc1AlarmListPanel(const UnicodeString& text, TColor colour) {
  if (VC1Form_allarmi) VC1Form_allarmi->ShowState(text, colour);
}

void Vc1ClearAlarmList() {
  // The record is a global that exists without the window, so it is emptied directly when there is
  // none.
  if (VC1Form_allarmi)
    VC1Form_allarmi->ClearList();
  else
    ClearAlarmList(Vc1AlarmList);
}

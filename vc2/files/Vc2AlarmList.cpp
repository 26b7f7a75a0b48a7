// The VC2 system-state window: list of the drive's active error bits.
#include "vc2/files/Vc2AlarmList.h"

#include <mutex>

#include "core/Globvar.h"
#include "core/forms/Stbar.h"
#include "links/msg/LinkMessage.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2stbarcmx.h"

#include "pages/ParameterTexts.h"

// Lives apart from the window, so the record is still there when no window exists.
AlarmListRecord Vc2AlarmList;
TVC2Form_allarmi* VC2Form_allarmi = nullptr;

const AlarmListLine kVc2AlarmListLine = {
    L"VC2Form_allarmi",
    {{L"STATO SISTEMA", L"SYSTEM STATE", L"ÉTAT SYSTÈME", L"系统 状态"}},
    paramtext::kWarning,
    /*Bits=*/32,
    [](unsigned bit) { return DriveAlarmName(bit); },
    // The mask is read only for a word with a bit to mark.
    [](uint32_t word) { return word ? Vc2DriveAlarmMask() : 0u; },
    [] {
      // The lock covers just the copy of the word, which is returned by value.
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      return _VC2.Status.AlarmWord;
    },
    [] { return LinkFlagTest(0, LF0_FW_COMPATIBLE); },
    &Vc2AlarmList,
    /*ClientHeight=*/401,
    /*TimerMs=*/100,
    /*StateFramed=*/false,
    /*StateLowered=*/false,
    L"Arial",
    /*StateFontSize=*/12,
    /*StateRed=*/true,
    /*CloseCancels=*/false,
    /*StatusHeight=*/23,
    /*TextsAtCreation=*/false,
};

namespace {

StbarCell g_cellCom{0, 0, 0, 115, &PaintComCell};
StbarCell g_cellAlarm{0, 0, 0, 115, &PaintAlarmCell};
// The null entry ends the list of cells.
StbarCell* g_cells[] = {&g_cellCom, &g_cellAlarm, nullptr};

}  // namespace

TVC2Form_allarmi::TVC2Form_allarmi(TComponent* AOwner) : TAlarmListForm(AOwner, kVc2AlarmListLine) {
  stbar_ = new Stbarx(StatusStrip, g_cells, false);
}

TVC2Form_allarmi::~TVC2Form_allarmi() {
  // The timer stops before the strip is deleted, so that no later tick redraws through a dangling
  // stbar_.
  Timer_monitor_seriale->Enabled = false;
  if (stbar_) DeleteStbarx(stbar_);
  // Cleared just when it still points to this window; FreeAlarmWindow has already reset it by
  // then.
  if (VC2Form_allarmi == this) VC2Form_allarmi = nullptr;
}

void TVC2Form_allarmi::Shown() {
  if (stbar_) stbar_->Redraw();
}

// The link and alarm cells follow the drive about twice a second.
void TVC2Form_allarmi::Ticked() {
  // While hidden, ticks are not counted, so the count resumes where it stopped.
  if (!Visible()) return;
  // Five ticks of 100 ms make one redraw every 500 ms.
  if (++ticks_ >= 5) {
    ticks_ = 0;
    if (stbar_) stbar_->Redraw();
  }
}

// ---------------------------------------------------------------- frame services

void Vc2InstallAlarmWindow() {
  g_Vc2FrameServices.CreateAlarmWindow = [] {
    // A second call keeps the existing window, so the global never loses track of one.
    if (!VC2Form_allarmi) VC2Form_allarmi = new TVC2Form_allarmi(Application);
  };
  g_Vc2FrameServices.FreeAlarmWindow = [] {
    TVC2Form_allarmi* f = VC2Form_allarmi;
    // The global is reset before the delete, so a service called during destruction finds no
    // window. With no window the delete of null does nothing.
    VC2Form_allarmi = nullptr;
    delete f;
  };
  g_Vc2FrameServices.ShowAlarmWindow = [] {
    if (VC2Form_allarmi) VC2Form_allarmi->Show();
  };
  g_Vc2FrameServices.AlarmPanel = [](const UnicodeString& text, TColor colour) {
    // Without a window the text is dropped, not kept for a later one.
    if (VC2Form_allarmi) VC2Form_allarmi->ShowState(text, colour);
  };
  g_Vc2FrameServices.ClearActiveAlarms = [] {
    // An existing window clears its own list; otherwise the record is cleared directly, so the
    // request takes effect in both cases.
    if (VC2Form_allarmi)
      VC2Form_allarmi->ClearList();
    else
      ClearAlarmList(Vc2AlarmList);
  };
  g_Vc2FrameServices.AlarmWindowTexts = [] {
    if (VC2Form_allarmi) VC2Form_allarmi->SetLanguageTexts();
  };
}

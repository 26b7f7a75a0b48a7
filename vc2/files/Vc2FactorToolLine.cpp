// The VC2 line's record of the factor result window.
#include "vc2/files/Vc2FactorToolLine.h"

#include <mutex>

#include "core/Globvar.h"
#include "core/forms/FactorToolForm.h"
#include "core/forms/Stbar.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2formdattxrx.h"
#include "vc2/main/Vc2stbarcmx.h"

// Describes the VC2 line to the shared factor window as one constant record of callbacks, image
// offsets and status bar cells. Vc2FactorToolConfigFor and Vc2ShowFactorTool put that record into
// the configuration, and the window then works through it.
const uint32_t kVc2FactorOffsets[6] = {1304, 1308, 1312, 1316, 1320, 1324};
void (*g_Vc2RefreshCanFactorPage)(uint8_t view) = nullptr;

namespace {

constexpr uint8_t kStatusEnabled = 0x20;  // status byte 0 bit 5: power stage enabled

StbarCell g_cellCom{0, 0, 0, 115, &PaintComCell};
StbarCell g_cellAlarm{0, 0, 0, 115, &PaintAlarmCell};
// The record passes this array without a count, so the closing nullptr has to stay last.
StbarCell* g_cells[] = {&g_cellCom, &g_cellAlarm, nullptr};

// The mask folds the view to image 0 or 1. No lock is taken here; whoever uses the pointer must
// hold ImageLock, which the record supplies.
uint8_t* Vc2Image(uint8_t view) { return _VC2.DriveImage[view & 1]; }
bool Vc2LinkUp() { return LinkFlagTest(0, LF0_LINK_UP); }
bool Vc2SendReady() { return LinkFlagTest(1, LF1_NORMAL_COM); }
bool Vc2DriveEnabled() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return (_VC2.Status.Flags & kStatusEnabled) != 0;
}
bool Vc2Wait(uint16_t n) { return Vc2WaitSendQueue(n); }

void RefreshFactorPage(uint8_t view) {
  if (g_Vc2RefreshCanFactorPage) g_Vc2RefreshCanFactorPage(view);
}

}  // namespace

const FactorToolLine kVc2FactorToolLine{&_VC2.ImageLock, &Vc2Image, kVc2FactorOffsets, 218, &Vc2LinkUp, &Vc2SendReady,
                                        &Vc2DriveEnabled, &DrvSendVar, &Vc2Wait, g_cells, nullptr, &RefreshFactorPage};

FactorToolConfig Vc2FactorToolConfigFor(FactorToolKind kind) {
  FactorToolConfig c;
  c.kind = kind;
  c.line = &kVc2FactorToolLine;
  return c;
}


void Vc2ShowFactorTool(uint8_t view, const FactorToolConfig& configuration) {
  // Works on a copy, so the caller's configuration keeps its empty line.
  FactorToolConfig c = configuration;
  if (!c.line) c.line = &kVc2FactorToolLine;
  ShowFactorToolWindow(view, c);
}

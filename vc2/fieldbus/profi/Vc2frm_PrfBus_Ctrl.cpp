#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Ctrl.h"

#include <mutex>

#include "core/Globvar.h"
#include "vc2/pages/Vc2PageUnits.h"

namespace {

Vc2WatchList g_words{PageLive(Vc2Fields::kStatusWord2)};

TVC2CtrlWordFrame::Layout PageLayout() {
  TVC2CtrlWordFrame::Layout l;
  l.extras = 30;
  l.aux = true;
  l.hyphens = L"---";
  return l;
}

}  // namespace

TVC2Frame_PrfBus_Ctrl::TVC2Frame_PrfBus_Ctrl(TComponent* owner, uint8_t view)
    : TVC2PrfCtrlFrame(owner, view, false, PageLayout()) {}

void TVC2Frame_PrfBus_Ctrl::CreateEditors() {
  SetLists({&g_words});
  TVC2PrfCtrlFrame::CreateEditors();
}

void TVC2Frame_PrfBus_Ctrl::RefreshPage(const PageRefreshGate& gate) {
  // The drive reports the mode it runs in with every poll reply (a signed
  // byte); taken while the drive follows its bus.
  if (!gate.params) return;
  int8_t mode = 0;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    mode = static_cast<int8_t>(_VC2.Status.Byte3);
  }
  TakeMode(mode);
}

namespace {
PageUnit g_unit{"Vc2frm_PrfBus_Ctrl", MakePageFrame<TVC2Frame_PrfBus_Ctrl>};
}  // namespace

PAGE_UNIT_CALLBACKS(Vc2frm_PrfBus_Ctrl, g_unit)

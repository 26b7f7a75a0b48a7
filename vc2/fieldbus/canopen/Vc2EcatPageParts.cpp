#include "vc2/fieldbus/canopen/Vc2EcatPageParts.h"

#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"

void Vc2SetCaption(TPanel* panel, const UnicodeString& text) {
  if (panel->Caption() != text) panel->Caption = text;
}

void TVc2EcatRegisterFrame::LoadPage() {
  ++ValueDraws;
  if (ViewIndex == 0)
    ShowValues();
  else
    ShowOffline();
}

void TVc2EcatRegisterFrame::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (ViewIndex != 0 || !gate.linkNormal) return;
  bool changed = false;
  for (const DictLiveField& f : Shown()) {
    uint8_t* shown = LiveBytes(f);
    const void* rb = ReadBack(shown);
    if (!rb || std::memcmp(rb, shown, f.size) == 0) continue;
    std::memcpy(shown, rb, f.size);
    changed = true;
  }
  if (!changed) return;
  ++ValueDraws;
  ShowValues();
}

bool TVc2EcatSyncTypeFrame::SyncTypeOnBus() const { return Vc2CiA301Bus(ViewControlSource()); }

void TVc2EcatSyncTypeFrame::ResolveLists() {
  Registers().Resolve();
  if (SyncTypeOnBus()) SyncType().Resolve();
}

void TVc2EcatSyncTypeFrame::BuildCycle(PageRequestCycle& cycle) {
  // The synchronisation type first, then the registers, in turn.
  if (SyncTypeOnBus()) cycle.List(SyncType());
  cycle.List(Registers());
}

uint8_t TVc2EcatSyncTypeFrame::PollMode(PageWatchList& list) {
  return &list == &Registers() ? 0 : PageFirstItemBusKind(list);
}

#include "vc2/fieldbus/canopen/Vc2EcatPageParts.h"

#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusParts.h"
#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"
#include "vc2/main/logic/EcatDecode.h"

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

PageWatchList EcatSyncTypeList(const EcatSyncPageLine& line) {
  return PageWatchList(*line.page, {PageLive(line.syncType)});
}

TVc2EcatSyncTypeFrame::TVc2EcatSyncTypeFrame(TComponent* owner, uint8_t view, const EcatSyncPageLine& line)
    : TVc2EcatRegisterFrame(owner, view, line.width, line.height, *line.page), sync_(line) {
  GroupBox_sync = NewTitleGroup(Panel_frm, 16, alTop, 60);
  Panel_sync_mode_set_str = NewRegisterRow(GroupBox_sync, Panel_sync_mode_set_dat, 140);
}

TPanel* TVc2EcatSyncTypeFrame::NewRegisterRow(TWinControl* group, TPanel*& value, int valueWidth) {
  return FieldbusValueRow(*this, group, 26, value, valueWidth);
}

void TVc2EcatSyncTypeFrame::ShowSyncType() {
  Vc2SetCaption(Panel_sync_mode_set_dat,
                EcatSyncTypeText(static_cast<uint16_t>(LiveUnsigned(sync_.syncType)), UiLang()));
}

void TVc2EcatSyncTypeFrame::TextsSyncType() {
  if (SyncTypeOnBus()) ShowParamLabel(LiveBytes(sync_.syncType), Panel_sync_mode_set_str, ViewIndex);
  if (ViewIndex == 0) ShowValues();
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

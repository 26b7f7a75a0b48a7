/*
 * Keeps the panels of the EtherCAT register pages in step with the received values. A refresh
 * copies changed values over the shown ones, then has the page draw its panels from those shown
 * copies. On top of this the synchronisation-type frame collects captions while a page builds its
 * groups, writes them when the texts are set, and polls its own object ahead of the registers.
 */
#include "vc2/fieldbus/canopen/Vc2EcatPageParts.h"

#include <string>

#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusParts.h"
#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"
#include "pages/fieldbus/logic/EcatDecode.h"

UnicodeString EcatDecimal(int64_t v) { return UnicodeString(std::to_wstring(v).c_str()); }

void Vc2SetCaption(TPanel* panel, const UnicodeString& text) {
  // One changed register redraws the whole page, so this test spares the panels whose text stayed
  // the same.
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
    // A field without a received value keeps what it shows.
    if (!rb || std::memcmp(rb, shown, f.size) == 0) continue;
    std::memcpy(shown, rb, f.size);
    changed = true;
  }
  // Drawing waits for the end of the loop, so a panel computed from two registers sees both new
  // values.
  if (!changed) return;
  ++ValueDraws;
  ShowValues();
}

PageWatchList EcatSyncTypeList(const EcatSyncPageLine& line) {
  return PageWatchList(*line.page, {PageLive(line.syncType)});
}

TVc2EcatSyncTypeFrame::TVc2EcatSyncTypeFrame(TComponent* owner, uint8_t view, const EcatSyncPageLine& line,
                                             const LangText4& title)
    : TVc2EcatRegisterFrame(owner, view, line.width, line.height, *line.page), sync_(line), title_(title) {
  GroupBox_sync = NewTitleGroup(Panel_frm, 16, alTop, 60);
  Panel_sync_mode_set_str = NewRegisterRow(GroupBox_sync, Panel_sync_mode_set_dat, 140);
}

TPanel* TVc2EcatSyncTypeFrame::NewRegisterRow(TWinControl* group, TPanel*& value, int valueWidth) {
  return FieldbusValueRow(*this, group, 26, value, valueWidth);
}

TGroupBox* TVc2EcatSyncTypeFrame::NewRegisterGroup(const LangText4& title, int height, int valueWidth,
                                                   std::initializer_list<RegisterRow> rows) {
  // Height 0 lets the group fill the space the other groups leave; any other height stacks it at
  // the top.
  TGroupBox* group = NewTitleGroup(Panel_frm, 14, height ? alTop : alClient, height);
  // The addresses of the title and of the row names are kept, not copies, so these texts must
  // outlive the frame.
  captions_.push_back({group, L"", &title, L"[Reg]"});
  for (const RegisterRow& r : rows) {
    *r.caption = NewRegisterRow(group, *r.value, valueWidth);
    captions_.push_back({*r.caption, r.address, r.name, r.unit});
  }
  return group;
}

void TVc2EcatSyncTypeFrame::TextsPage() {
  GroupBox_sync->Caption = Tx(title_);
  for (const RegisterCaption& c : captions_) c.control->Caption = UnicodeString(c.prefix) + Tx(*c.name) + c.suffix;
  TextsSyncType();
}

void TVc2EcatSyncTypeFrame::ShowSyncType() {
  Vc2SetCaption(Panel_sync_mode_set_dat,
                EcatSyncTypeText(static_cast<uint16_t>(LiveUnsigned(sync_.syncType)), UiLang()));
}

void TVc2EcatSyncTypeFrame::TextsSyncType() {
  if (SyncTypeOnBus()) ShowParamLabel(LiveBytes(sync_.syncType), Panel_sync_mode_set_str, ViewIndex);
  // The synchronisation type's text depends on the language, so the values are drawn again along
  // with the captions.
  if (ViewIndex == 0) ShowValues();
}

bool TVc2EcatSyncTypeFrame::SyncTypeOnBus() const { return Vc2CiA301Bus(ViewControlSource()); }

void TVc2EcatSyncTypeFrame::ResolveLists() {
  Registers().Resolve();
  // This condition must match the one in BuildCycle, or the list could be polled without having
  // been resolved.
  if (SyncTypeOnBus()) SyncType().Resolve();
}

void TVc2EcatSyncTypeFrame::BuildCycle(PageRequestCycle& cycle) {
  // The synchronisation type first, then the registers, in turn.
  if (SyncTypeOnBus()) cycle.List(SyncType());
  cycle.List(Registers());
}

uint8_t TVc2EcatSyncTypeFrame::PollMode(PageWatchList& list) {
  // The lists are told apart by address, so the caller must pass the list object itself, not a
  // copy.
  return &list == &Registers() ? 0 : PageFirstItemBusKind(list);
}

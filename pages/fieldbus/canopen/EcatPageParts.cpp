/*
 * Provides the common machinery of the EtherCAT register pages: a refresh that copies received
 * bytes into the line's live block and redraws on change, the synchronisation-type group with its
 * own list, and cell and label builders for the sync-manager grids. Derived frames describe rows
 * through NewRegisterGroup and supply Shown, ShowValues and ShowOffline. The base then handles
 * captions, list resolving and the request cycle. Both lists are found by their position in the
 * unit, registers first.
 */
#include "pages/fieldbus/canopen/EcatPageParts.h"

#include <cstdio>
#include <string>

#include "core/DevDict.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusParts.h"
#include "pages/fieldbus/logic/EcatDecode.h"

UnicodeString EcatDecimal(int64_t v) { return UnicodeString(std::to_wstring(v).c_str()); }

// ShowValues rewrites every panel when a single field changes; the comparison spares the unchanged
// ones a caption assignment.
void SetCaptionIfChanged(TPanel* panel, const UnicodeString& text) {
  if (panel->Caption() != text) panel->Caption = text;
}

void TEcatRegisterFrame::LoadPage() {
  ++ValueDraws;
  if (ViewIndex == 0)
    ShowValues();
  else
    ShowOffline();
}

void TEcatRegisterFrame::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  // Returning here when the link is not normal leaves the panels alone, which is how the last
  // values stay visible.
  if (ViewIndex != 0 || !gate.linkNormal) return;
  bool changed = false;
  for (const DictLiveField& f : Shown()) {
    uint8_t* shown = LiveBytes(f);
    const void* rb = ReadBack(shown);
    // A field with nothing received, or with the same bytes as shown, is skipped; the comparison
    // covers exactly f.size bytes.
    if (!rb || std::memcmp(rb, shown, f.size) == 0) continue;
    std::memcpy(shown, rb, f.size);
    changed = true;
  }
  // Drawing waits until all fields are copied, so a panel never mixes new and old registers of one
  // tick.
  if (!changed) return;
  ++ValueDraws;
  ShowValues();
}

PageWatchList EcatSyncTypeList(const EcatSyncPageLine& line) {
  return PageWatchList(*line.page, {PageLive(line.syncType)});
}

// `line` and `title` are kept by reference, so both must live as long as the frame; constants at
// namespace scope satisfy this.
TEcatSyncTypeFrame::TEcatSyncTypeFrame(TComponent* owner, uint8_t view, const EcatSyncPageLine& line,
                                             const LangText4& title)
    : TEcatRegisterFrame(owner, view, line.width, line.height, *line.page), sync_(line), title_(title) {
  GroupBox_sync = NewTitleGroup(Panel_frm, 16, alTop, 60);
  Panel_sync_mode_set_str = NewRegisterRow(GroupBox_sync, Panel_sync_mode_set_dat, 140);
}

TPanel* TEcatSyncTypeFrame::NewRegisterRow(TWinControl* group, TPanel*& value, int valueWidth) {
  return FieldbusValueRow(*this, group, 26, value, valueWidth);
}

TGroupBox* TEcatSyncTypeFrame::NewRegisterGroup(const LangText4& title, int height, int valueWidth,
                                                   std::initializer_list<RegisterRow> rows) {
  TGroupBox* group = NewTitleGroup(Panel_frm, 14, height ? alTop : alClient, height);
  // The group's own caption joins the same list as its rows: a title "DC Sync parameters" becomes
  // "DC Sync parameters[Reg]".
  captions_.push_back({group, L"", &title, L"[Reg]"});
  for (const RegisterRow& r : rows) {
    *r.caption = NewRegisterRow(group, *r.value, valueWidth);
    // Must follow the row's creation, since it stores the panel that *r.caption has just received.
    // Name, prefix and suffix are stored as pointers, so they must outlive the frame.
    captions_.push_back({*r.caption, r.address, r.name, r.unit});
  }
  return group;
}

void TEcatSyncTypeFrame::TextsPage() {
  GroupBox_sync->Caption = Tx(title_);
  for (const RegisterCaption& c : captions_) c.control->Caption = UnicodeString(c.prefix) + Tx(*c.name) + c.suffix;
  TextsSyncType();
}

void TEcatSyncTypeFrame::ShowSyncType() {
  SetCaptionIfChanged(Panel_sync_mode_set_dat,
                EcatSyncTypeText(static_cast<uint16_t>(LiveUnsigned(sync_.syncType)), UiLang()));
}

void TEcatSyncTypeFrame::TextsSyncType() {
  if (SyncTypeOnBus()) ShowParamLabel(LiveBytes(sync_.syncType), Panel_sync_mode_set_str, ViewIndex);
  // Goes through the virtual ShowValues, so the derived page's panels must exist by the time the
  // texts are set.
  if (ViewIndex == 0) ShowValues();
}

bool TEcatSyncTypeFrame::SyncTypeOnBus() const { return CiA301Bus(ViewControlSource()); }

void TEcatSyncTypeFrame::ResolveLists() {
  Registers().Resolve();
  // Uses the same condition as BuildCycle, so the synchronisation-type list is requested only
  // where it has been resolved.
  if (SyncTypeOnBus()) SyncType().Resolve();
}

void TEcatSyncTypeFrame::BuildCycle(PageRequestCycle& cycle) {
  // The synchronisation type first, then the registers, in turn.
  if (SyncTypeOnBus()) cycle.List(SyncType());
  cycle.List(Registers());
}

uint8_t TEcatSyncTypeFrame::PollMode(PageWatchList& list) {
  // The register list is recognised by its address, not its contents; the other list takes its bus
  // kind from its first item.
  return &list == &Registers() ? 0 : PageFirstItemBusKind(list);
}

// ---- sync-manager grids ------------------------------------------------------------

namespace {

const LangText4 kSmCommHead = {
    {L"Tipo Sync Manager", L"Sync Manager type", L"Type de Sync Manager", L"同步管理器类型"}};
const LangText4 kRpdoAssignHead = {{L"RPDO assegnato", L"Assigned RPDO", L"RPDO assigné", L"已分配 RPDO"}};
const LangText4 kTpdoAssignHead = {{L"TPDO assegnato", L"Assigned TPDO", L"TPDO assigné", L"已分配 TPDO"}};


// Header of a sync-manager grid: the title over column 1 only.
CiA301Cell SmHeader(int col, const LangText4& title) {
  CiA301Cell c;
  c.Colour = clBlue;
  c.Bold = true;
  c.Align = taCenter;
  if (col == 1) c.Text = Tx(title);
  return c;
}

}  // namespace

CiA301Cell SmCommTypeCell(int col, int row) {
  if (row == 0) return SmHeader(col, kSmCommHead);
  if (col == 0) return CiA301RowNumberCell(row, clNavy);
  CiA301Cell c;
  // Row 0 is the header, so grid row 1 stands for sync manager 0 and row 4 for sync manager 3.
  c.Text = SmCommTypeText(static_cast<unsigned>(row - 1), static_cast<uint8_t>(UiLang()));
  return c;
}

CiA301Cell SmAssignCell(int col, int row, const uint16_t* entries, bool transmit) {
  if (row == 0) return SmHeader(col, transmit ? kTpdoAssignHead : kRpdoAssignHead);
  if (col == 0) return CiA301RowNumberCell(row, clNavy);
  CiA301Cell c;
  c.Align = taRightJustify;
  // `entries` must hold four words; a null pointer or a row past the fourth gives the no-value
  // text instead of reading beyond the array.
  if (!entries || row > 4) {
    c.Text = kPageNoValue;
    return c;
  }
  const uint16_t entry = entries[row - 1];
  c.Text = entry == 0 ? UnicodeString(L"0h") : PageHexWord(entry);
  return c;
}

UnicodeString CiA301EntriesLabel(uint32_t object) {
  const DictContext& ctx = DictActive();
  if (!ctx.table || !ctx.index) return UnicodeString();
  // The objects of the CANopen/CoE dictionary sit in the CANopen column.
  const auto& keys = ctx.index->keys[DevBusColumn(ctx.table, 2)];
  // Looks up sub-index 0 of the object, the entry that holds its number of entries.
  const VarDescriptor* d = DevRow(ctx.table, DevLookupArrayEntry(object, 0, ctx.table, keys));
  if (!d) return UnicodeString();
  wchar_t head[24];
  // For 0x1C00 this gives "[1C00h,0] ", ten characters, well within the buffer of 24.
  std::swprintf(head, 24, L"[%04Xh,0] ", static_cast<unsigned>(object));
  UnicodeString s(head);
  // If the dictionary has no name in the current language, the label is the address alone.
  if (d->names && d->names[UiLang()]) s += d->names[UiLang()];
  return s;
}

/*
 * Builds, fills and refreshes the CiA 301 communication data page and paces its store step. The
 * free functions work on a page frame and a set of rows, and take offsets, texts and poll lists
 * from the line's CiA301ComDataLine; TCiA301ComDataFrame is both page and rows, so it hands itself
 * to them twice. COB-IDs and states pass from the read-back copy into the image or the live block,
 * and from there to the panels. The timer drives CiA301StorePace, which calls the line's own store
 * step, while the save button does no more than raise requested_.
 */
#include "pages/CiA301ComDataRows.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"
#include "pages/CiA301Cells.h"
#include "pages/FieldBusParts.h"
#include "pages/PageBlocks.h"
#include "platform/sys/Tick.h"

namespace {

// The offset counts from the start of the line's live block, not from the image. The pointer is
// writable even through a const page, which the load and the state sync rely on.
uint8_t* Live(const TPageFrame& page, uint32_t offset) { return page.OwnLine().liveBytes() + offset; }

}  // namespace

// Each entry of `buttons` is the address of the caller's pointer, filled here. The page owns the
// controls, and the buttons stay disabled until the page grants the rights.
void AddCiA301StoreBar(TPageFrame& page, TGroupBox* store, std::initializer_list<TBitBtn**> buttons,
                       TPanel*& message) {
  TPanel* bar = page.NewRowPanel(store, 32);
  bar->Align = alBottom;
  // The buttons keep off the group's frame at its left and bottom too.
  bar->Padding->Left = 2;
  bar->Padding->Bottom = 2;
  for (TBitBtn** b : buttons) {
    *b = new TBitBtn(&page);
    (*b)->Parent = bar;
    (*b)->Align = alLeft;
    (*b)->Width = 120;  // "Enregistrer CiA301" whole
    (*b)->Enabled = false;
    (*b)->ShowHint = true;
  }
  message = new TPanel(&page);
  message->Parent = bar;
  // Takes the width the left-aligned buttons leave free.
  message->Align = alClient;
  message->BevelOuter = bvNone;
  message->Font->Color = clRed;
  message->Caption = L"";
}

void AddCiA301ComDataRows(TPageFrame& page, CiA301ComDataRows& r, bool guardFirst, int valueWidth,
                          int stateWidth, std::initializer_list<int> gridWidths) {
  TGroupBox* g = r.GroupBox_DS301_dat_com = page.NewTitleGroup(page.Panel_frm, 16);
  // Both panel pointers are passed by reference, so each call fills two fields of `r`.
  const auto row = [&](TPanel*& label, TPanel*& value, int width) {
    label = FieldbusValueRow(page, g, 26, value, width);
  };
  const auto guarding = [&] {
    r.FlowPanel_com_guard_time = page.NewFieldPanel(g, 28);
    r.FlowPanel_com_life_time_factor = page.NewFieldPanel(g, 28);
  };
  row(r.Panel_can_cob_id_sync_srt, r.Panel_can_cob_id_sync_dat, valueWidth);
  // The creation order is the row order. With guardFirst the rows run SYNC, guard time, life time
  // factor, EMCY; without it SYNC, EMCY, guard time, life time factor. The SDO and state rows
  // follow in both cases.
  if (guardFirst) guarding();
  row(r.Panel_can_COB_ID_emergency_srt, r.Panel_can_COB_ID_emergency_dat, valueWidth);
  if (!guardFirst) guarding();
  row(r.Panel_sdo_cob_id_client_srt, r.Panel_sdo_cob_id_client_dat, valueWidth);
  row(r.Panel_sdo_cob_id_Server_srt, r.Panel_sdo_cob_id_Server_dat, valueWidth);
  row(r.Panel_NMT_state_srt, r.Panel_NMT_state_dat, stateWidth);
  row(r.Panel_AlStatus_srt, r.Panel_AlStatus_dat, stateWidth);

  r.GroupBox_store_parameters = page.NewTitleGroup(g, 13, alTop, 110);
  AddCiA301StoreBar(page, r.GroupBox_store_parameters, {&r.BitBtn_save0}, r.Panel_save_msg);
  // Two rows: the fixed heading and the single store row.
  r.StringGrid_par_write = NewCiA301Grid(&page, r.GroupBox_store_parameters, 2, gridWidths);
}

void ShowCiA301CobIds(const TPageFrame& page, const CiA301ComDataRows& r, const CiA301CobIdPlaces& at) {
  const uint8_t* img = page.Image();
  // COB-IDs are kept little-endian: the bytes 80 00 00 00 read as 0x80.
  r.Panel_can_cob_id_sync_dat->Caption = PageHexDword(byteorder::Le32(Live(page, at.syncLive)));
  r.Panel_can_COB_ID_emergency_dat->Caption = PageHexDword(byteorder::Le32(img + at.emcy));
  r.Panel_sdo_cob_id_client_dat->Caption = PageHexDword(byteorder::Le32(img + at.client));
  r.Panel_sdo_cob_id_Server_dat->Caption = PageHexDword(byteorder::Le32(img + at.server));
}

void SyncCiA301CobIds(const TPageFrame& page, const CiA301ComDataRows& r, const CiA301CobIdPlaces& at) {
  uint8_t* img = page.Image();
  uint8_t* sync = Live(page, at.syncLive);
  // The read-back copy is found by the address of the shown value, so the same pointer must go to
  // both arguments.
  SyncShowHex(sync, page.ReadBack(sync), r.Panel_can_cob_id_sync_dat, 4);
  SyncShowHex(img + at.emcy, page.ReadBack(img + at.emcy), r.Panel_can_COB_ID_emergency_dat, 4);
  SyncShowHex(img + at.client, page.ReadBack(img + at.client), r.Panel_sdo_cob_id_client_dat, 4);
  SyncShowHex(img + at.server, page.ReadBack(img + at.server), r.Panel_sdo_cob_id_Server_dat, 4);
}

void LabelCiA301CobIds(const TPageFrame& page, const CiA301ComDataRows& r, const CiA301CobIdPlaces& at) {
  uint8_t* img = page.Image();
  // Labels are asked for by the address where the value is kept, so SYNC goes through the live
  // block here too.
  ShowParamLabel(Live(page, at.syncLive), r.Panel_can_cob_id_sync_srt, page.ViewIndex);
  ShowParamLabel(img + at.emcy, r.Panel_can_COB_ID_emergency_srt, page.ViewIndex);
  ShowParamLabel(img + at.client, r.Panel_sdo_cob_id_client_srt, page.ViewIndex);
  ShowParamLabel(img + at.server, r.Panel_sdo_cob_id_Server_srt, page.ViewIndex);
}

void ShowCiA301States(const TPageFrame& page, const CiA301ComDataRows& r, const CiA301StatePlaces& at) {
  const uint8_t nmt = *Live(page, at.nmtLive);
  const uint8_t guard = *Live(page, at.guardLive);
  // A state the bus in force has no key of the drive's for is never read:
  // "-----" with the hint that says why.
  PageShowValueOrNoKey(r.Panel_NMT_state_dat, at.states->LeftOut(0), CiA301NmtStateText(nmt));
  // A guarding state other than 0 and 1 has no text of its own: it reads as active.
  const bool on = guard != 0;
  // Both branches set colour and style, so a panel left bold blue returns to plain black once
  // guarding reads 0.
  r.Panel_AlStatus_dat->Font->Color = on ? clBlue : clBlack;
  r.Panel_AlStatus_dat->Font->Style = on ? (TFontStyles() << fsBold) : TFontStyles();
  PageShowValueOrNoKey(r.Panel_AlStatus_dat, at.states->LeftOut(1), CiA301NodeGuardText(guard));
}

void SyncCiA301States(const TPageFrame& page, const CiA301ComDataRows& r, const CiA301StatePlaces& at) {
  // Both bytes are compared before anything is drawn, so a pass in which both change redraws once.
  // Example: 127 shown and 5 read back stores 5, and the panel turns to "[5] Operational". A null
  // read-back leaves its byte as it is.
  bool changed = false;
  for (uint32_t offset : {at.nmtLive, at.guardLive}) {
    uint8_t* shown = Live(page, offset);
    const auto* rb = static_cast<const uint8_t*>(page.ReadBack(shown));
    if (!rb || *rb == *shown) continue;
    *shown = *rb;
    changed = true;
  }
  if (changed) ShowCiA301States(page, r, at);
}

void LoadCiA301ComData(TPageFrame& page, CiA301ComDataRows& r, const CiA301ComDataLine& line) {
  const bool canOpen = page.ViewControlSource() == kBusCanOpen;
  for (TControl* c :
       {static_cast<TControl*>(r.FlowPanel_com_guard_time), static_cast<TControl*>(r.FlowPanel_com_life_time_factor),
        static_cast<TControl*>(r.Panel_NMT_state_srt), static_cast<TControl*>(r.Panel_AlStatus_srt)})
    c->Visible = canOpen;
  ShowCiA301CobIds(page, r, line.cobIds);
  // Views other than 0 leave here, before the live states are cleared or the message is emptied.
  // Colour and style are reset as well, because ShowCiA301States may have left them bold blue.
  if (page.ViewIndex != 0) {
    r.BitBtn_save0->Enabled = false;
    r.Panel_NMT_state_dat->Caption = kPageNoValue;
    r.Panel_AlStatus_dat->Font->Color = clBlack;
    r.Panel_AlStatus_dat->Font->Style = TFontStyles();
    r.Panel_AlStatus_dat->Caption = kPageNoValue;
    return;
  }
  if (canOpen) {
    // Zero stands for "not yet answered": it is none of 4, 5 and 127, so the NMT panel shows
    // "-----". The guarding byte at 0 reads as off, in black, unless the list leaves it out.
    std::memset(Live(page, line.states.nmtLive), 0, 2);
    std::memset(Live(page, line.states.guardLive), 0, 2);
    // Resolved first: a state the drive is never asked for shows "-----".
    line.listB->Resolve();
    ShowCiA301States(page, r, line.states);
  }
  r.Panel_save_msg->Caption = L"";
}

void TextCiA301ComData(TPageFrame& page, CiA301ComDataRows& r, const CiA301ComDataLine& line) {
  static const LangText4 kSave = {{L"Salva", L"Save", L"Enregistrer", L"保存"}};
  r.GroupBox_DS301_dat_com->Caption = Tx(*line.title);
  r.GroupBox_store_parameters->Caption = UnicodeString(L"[1010h,1] ") + Tx(*line.store);
  r.BitBtn_save0->Caption = Tx(kSave);
  r.BitBtn_save0->Hint = Tx(kSave);
  // Under other control sources the objects have no bus address, so the labels are left as they
  // are.
  if (CiA301ComDataBus(page.ViewControlSource())) LabelCiA301CobIds(page, r, line.cobIds);
}

void RefreshCiA301ComData(const TPageFrame& page, const CiA301ComDataRows& r, const CiA301ComDataLine& line,
                          const PageRefreshGate& gate) {
  // While the link is not normal the panels keep their last values.
  if (!gate.linkNormal) return;
  SyncCiA301CobIds(page, r, line.cobIds);
  if (page.ViewControlSource() != kBusCanOpen) return;
  SyncCiA301States(page, r, line.states);
}

void ResolveCiA301ComData(const TPageFrame& page, const CiA301ComDataLine& line) {
  if (!CiA301ComDataBus(page.ViewControlSource())) return;
  line.listA->Resolve();
  line.listB->Resolve();
}

void CycleCiA301ComData(const TPageFrame& page, const CiA301ComDataLine& line, PageRequestCycle& cycle) {
  const uint16_t cs = page.ViewControlSource();
  if (!CiA301ComDataBus(cs)) return;
  cycle.List(*line.listA);
  // Under EtherCAT the second list is resolved but not polled.
  if (cs == 2) cycle.List(*line.listB);
}

TCiA301ComDataFrame::TCiA301ComDataFrame(TComponent* owner, uint8_t view, int width, int height, const PageLine& page,
                                         const CiA301ComDataLine& line, bool guardFirst, int valueWidth,
                                         int stateWidth, std::initializer_list<int> gridWidths)
    : TPageFrame(owner, view, width, height, page), line_(line) {
  // The rows must be built first: the button and grid pointers used below are set by this call.
  // `line_` is a reference, so the line's record has to outlive the frame.
  AddCiA301ComDataRows(*this, *this, guardFirst, valueWidth, stateWidth, gridWidths);
  BitBtn_save0->OnClick = Bind(this, &TCiA301ComDataFrame::BitBtn_save0Click);
  DrawCiA301Cells(StringGrid_par_write, this);
}

bool TCiA301ComDataFrame::LinkAnswers() { return LinkFlagTest(0, LF0_LINK_UP); }

void TCiA301ComDataFrame::LoadPage() {
  // A load drops a press that has not been served yet; running_ is left alone. Recording the link
  // state now spares the next tick a second repaint.
  requested_ = false;
  if (ViewIndex == 0) StoreLoaded(LinkAnswers());
  LoadCiA301ComData(*this, *this, line_);
  RepaintGrid();
}

void TCiA301ComDataFrame::TextsPage() {
  TextCiA301ComData(*this, *this, line_);
  RepaintGrid();
}

void TCiA301ComDataFrame::StatePage(uint16_t rights) {
  // Both bits of 0x09 are needed: rights 0x0B masks to 0x09 and enables the button in view 0,
  // while 0x08 does not.
  BitBtn_save0->Enabled = (rights & 0x09) == 0x09 && ViewIndex == 0;
  RepaintGrid();
}

void TCiA301ComDataFrame::BitBtn_save0Click(TObject*) {
  if (!Ready() || ViewIndex != 0) return;
  // A press while a store waits for its write, or runs, adds nothing.
  if (StorePending() || running_) return;
  requested_ = true;
}

void CiA301StorePace::StoreTick(TPageFrame& page) {
  // Checked on each tick ahead of the pace, so the grid follows a link change without waiting for
  // the next step.
  if (StoreLinkAnswers() != liveShown_) {
    liveShown_ = StoreLinkAnswers();
    RepaintStore();
  }
  const uint32_t now = GetTickCount();
  // Between steps only a record request that failed is tried again, and only while the link
  // answers; otherwise recordDue_ stays set for a later tick.
  if (!pace_.Take(page, now, StepDue())) {
    if (recordDue_ && StoreLinkAnswers()) AskForRecord(page, now);
    return;
  }
  // Cleared before the step, because the step may call AskForRecord and set it again. Clearing it
  // afterwards would lose that retry.
  recordDue_ = false;
  StoreStep(now);
}

void CiA301StorePace::AskForRecord(TPageFrame& page, uint32_t now) {
  // RequestRecord returns false when it did not ask, which keeps the request due and makes the
  // page expect a step at `now`.
  recordDue_ = !RequestRecord();
  if (recordDue_) page.StepDueAt(now);
}

void TCiA301ComDataFrame::TimerPage() { StoreTick(*this); }

void TCiA301ComDataFrame::PageRefresh(const PageRefreshGate& gate) {
  // Guard time and life time factor follow the drive under the refresh
  // gate of the pattern.
  TPageFrame::PageRefresh(gate);
  RefreshCiA301ComData(*this, *this, line_, gate);
}

void TCiA301ComDataFrame::ResolveLists() { ResolveCiA301ComData(*this, line_); }

void TCiA301ComDataFrame::BuildCycle(PageRequestCycle& cycle) {
  // The store step asks for the store record at its own pace.
  CycleCiA301ComData(*this, line_, cycle);
}

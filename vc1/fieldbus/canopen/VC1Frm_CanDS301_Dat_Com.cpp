/*
 * Shows the CANopen communication data of a drive and starts its three parameter stores. The
 * COB-IDs are display only, while guard time and life time factor have editors; all six values are
 * polled through one watch list. A click writes the save signature into a store record and sends
 * it, after which the timer steps take over the received records, repaint the grid and watch the
 * progress count until the store is complete or stalls. One store is watched at a time, through
 * running_, which is -1 when there is none.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301_Dat_Com.h"

#include <cstddef>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/serial/Vc1CiA301Blocks.h"
#include "links/serial/sercom.h"
#include "pages/CiA301ComDataRows.h"
#include "pages/FieldBusParts.h"
#include "pages/FieldPanelRows.h"
#include "pages/PageBlocks.h"
#include "platform/sys/Tick.h"

#include "pages/Cia301Texts.h"
#include "pages/TreeCaptionTexts.h"

// Longest time in milliseconds without a change of the progress count before StoreStep gives up
// watching. Each change starts it afresh, so it limits a standstill and not the whole store: if
// the count last moved at 2000, the message comes at the first step from 17000 on.
uint32_t Vc1StoreStallMs = 15000;

namespace {

const LangText4 kTitle = treetext::kComunicationData;
const LangText4 kStore = cia301text::kStoreParameters;
const LangText4 kSave = cia301text::kSave;
const LangText4 kLoad = {{L"Carica", L"Carica", L"Carica", L"Carica"}};
const LangText4 kRows[3] = {{{L"Salva Tutto", L"Save all", L"Tout enregistrer", L"全部保存"}},
                            {{L"Salva CiA301", L"Save CiA301", L"Enregistrer CiA301", L"保存 CiA301"}},
                            {{L"Salva CiA402", L"Save CiA402", L"Enregistrer CiA402", L"保存 CiA402"}}};
const LangText4 kStoreStopped = cia301text::kTheDriveSStoreDidNot;

constexpr uint16_t kBusyFlag = 0x08;  // status flag bit 3: the drive is busy storing

// The SYNC COB-ID lives among the bus objects and not in the drive image, so its shown and
// read-back cells are named explicitly; the other five are image fields.
Vc1WatchList g_list{PageLive(static_cast<uint32_t>(offsetof(Vc1BusObjects, Identity.CobIdSync)), 4,
                            static_cast<uint32_t>(offsetof(Vc1BusObjects, IdentityReadBack.CobIdSync))),
                    Vc1Img(Vc1Fields::kGuardTime),
                    Vc1Img(Vc1Fields::kLifeTimeFactor),
                    Vc1Img(Vc1Fields::kCobIdEmergency),
                    Vc1Img(Vc1Fields::kSdoClientToServer),
                    Vc1Img(Vc1Fields::kSdoServerToClient)};

Vc1PageUnit g_unit{"VC1Frm_CanDS301_Dat_Com", MakePageFrame<TVC1Frame_CanDS301_Dat_Com>, {&g_list}};

bool CanOpenControl() { return kVc1PageLine.bus() == kBusCanOpen; }
bool LinkFlag() { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) != 0; }
bool LinkRunning() { return _VC1.Link.LinkState.load() == kLinkRunning; }
// Both right bits, 0 and 3, must be set: 0x0B passes, 0x01 or 0x08 alone does not. A drive still
// busy storing blocks a new store as well.
bool SaveAllowed() { return (_VC1.EditRightsWord & 0x09) == 0x09 && (_VC1.Link.StatusFlags.load() & kBusyFlag) == 0; }

}  // namespace

TVC1Frame_CanDS301_Dat_Com::TVC1Frame_CanDS301_Dat_Com(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, 427, 420) {
  GroupBox_DS301_dat_com = NewTitleGroup(Panel_frm, 16);
  Panel_can_cob_id_sync_str = FieldbusValueRow(*this, GroupBox_DS301_dat_com, 26, Panel_can_cob_id_sync_dat, 110);
  Panel_can_COB_ID_emergency_str =
      FieldbusValueRow(*this, GroupBox_DS301_dat_com, 26, Panel_can_COB_ID_emergency_dat, 110);
  // These two panels stay empty here; CreateEditors puts the edit fields into them.
  NewFieldPanels(*this, GroupBox_DS301_dat_com, 28, {&FlowPanel_com_guard_time, &FlowPanel_com_life_time_factor});
  Panel_sdo_cob_id_client_str = FieldbusValueRow(*this, GroupBox_DS301_dat_com, 26, Panel_sdo_cob_id_client_dat, 110);
  Panel_sdo_cob_id_Server_str = FieldbusValueRow(*this, GroupBox_DS301_dat_com, 26, Panel_sdo_cob_id_Server_dat, 110);

  GroupBox_store_parameters = NewTitleGroup(GroupBox_DS301_dat_com, 13, alTop, 150);
  AddCiA301StoreBar(*this, GroupBox_store_parameters, {&BitBtn_save0, &BitBtn_save1, &BitBtn_save2}, Panel_save_msg);
  BitBtn_save0->OnClick = Bind(this, &TVC1Frame_CanDS301_Dat_Com::BitBtn_save0Click);
  BitBtn_save1->OnClick = Bind(this, &TVC1Frame_CanDS301_Dat_Com::BitBtn_save1Click);
  BitBtn_save2->OnClick = Bind(this, &TVC1Frame_CanDS301_Dat_Com::BitBtn_save2Click);
  StringGrid_par_write = NewCiA301Grid(this, GroupBox_store_parameters, 4, {30, 100, 110, 140});
  StringGrid_par_write->DefaultRowHeight = 20;
  DrawCiA301Cells(StringGrid_par_write, this);
}

// Gives null outside 0..2. The callers in this file loop over exactly that range and use the
// result without a test.
TBitBtn* TVC1Frame_CanDS301_Dat_Com::Button(int i) const {
  TBitBtn* const b[] = {BitBtn_save0, BitBtn_save1, BitBtn_save2};
  return i >= 0 && i < 3 ? b[i] : nullptr;
}

void TVC1Frame_CanDS301_Dat_Com::CreateEditors() {
  // The limits are the full ranges of the two types, 16 and 8 bits, so no value the drive can hold
  // is refused by the editor.
  MemoGuardTime = AddEditor<uint16_t>(FlowPanel_com_guard_time, Vc1Fields::kGuardTime, 0, 0, 65535, 80);
  MemoLifeTimeFactor = AddEditor<uint8_t>(FlowPanel_com_life_time_factor, Vc1Fields::kLifeTimeFactor, 0, 0, 255, 80);
}

// Grid row 0 is the heading, so row 1 shows record 0 and row 3 record 2. For any other row an
// untouched record and an empty text go to the shared cell function.
CiA301Cell TVC1Frame_CanDS301_Dat_Com::Cell(int col, int row) const {
  const int r = row - 1;
  CiA301StoreRecord rec;
  UnicodeString text;
  if (r >= 0 && r < 3) {
    const Vc1StoreRecord& s = _VC1.Bus.Store[r];
    rec = CiA301StoreRecord{s.Command, s.Done, s.Total};
    text = Tx(kRows[r]);
  }
  return CiA301StoreCell(col, row, rec, text, ViewIndex == 0 && LinkFlag(), LinkRunning());
}

void TVC1Frame_CanDS301_Dat_Com::LoadPage() {
  Panel_can_cob_id_sync_dat->Caption = PageHexDword(_VC1.Bus.Identity.CobIdSync);
  Panel_can_COB_ID_emergency_dat->Caption = PageHexDword(*Field<uint32_t>(Vc1Fields::kCobIdEmergency));
  Panel_sdo_cob_id_client_dat->Caption = PageHexDword(*Field<uint32_t>(Vc1Fields::kSdoClientToServer));
  Panel_sdo_cob_id_Server_dat->Caption = PageHexDword(*Field<uint32_t>(Vc1Fields::kSdoServerToClient));
  if (ViewIndex != 0) {
    for (int i = 0; i < 3; ++i) Button(i)->Enabled = false;
  } else {
    // A load forgets the store being watched and its message. Nothing is sent, so a store already
    // under way in the drive is not cancelled by this.
    StoreLoaded(LinkFlag());
    running_ = -1;
    Panel_save_msg->Caption = L"";
  }
  RepaintGrid();
}

void TVC1Frame_CanDS301_Dat_Com::TextsPage() {
  GroupBox_DS301_dat_com->Caption = Tx(kTitle);
  GroupBox_store_parameters->Caption = UnicodeString(L"[1010h,1..3] ") + Tx(kStore);
  BitBtn_save0->Caption = Tx(kRows[0]);
  BitBtn_save1->Caption = Tx(kRows[1]);
  BitBtn_save2->Caption = Tx(kRows[2]);
  BitBtn_save0->Hint = Tx(kSave);
  BitBtn_save1->Hint = Tx(kLoad);
  BitBtn_save2->Hint = Tx(kLoad);
  // The labels are looked up by the address of the shown value, and on another control type they
  // are left as they are.
  if (CanOpenControl()) {
    ShowParamLabel(&_VC1.Bus.Identity.CobIdSync, Panel_can_cob_id_sync_str, ViewIndex);
    ShowParamLabel(Field<uint32_t>(Vc1Fields::kCobIdEmergency), Panel_can_COB_ID_emergency_str, ViewIndex);
    ShowParamLabel(Field<uint32_t>(Vc1Fields::kSdoClientToServer), Panel_sdo_cob_id_client_str, ViewIndex);
    ShowParamLabel(Field<uint32_t>(Vc1Fields::kSdoServerToClient), Panel_sdo_cob_id_Server_str, ViewIndex);
  }
  RepaintGrid();
}

// Rights and view decide here; the busy flag is added by StoreStep, which sets the buttons again
// by SaveAllowed.
void TVC1Frame_CanDS301_Dat_Com::StatePage(uint16_t rights) {
  for (int i = 0; i < 3; ++i) Button(i)->Enabled = (rights & 0x09) == 0x09 && ViewIndex == 0;
  RepaintGrid();
}

void TVC1Frame_CanDS301_Dat_Com::Save(int record) {
  if (!Ready() || ViewIndex != 0 || record < 0 || record > 2) return;
  // A store the drive cannot be asked for is not shown as running.
  if (!Reaches(&_VC1.Bus.Store[record].Command)) return;
  // The signature must be in the record before Send, which is given just the address of the
  // command.
  _VC1.Bus.Store[record].Command = kCiA301SaveSignature;
  Send(&_VC1.Bus.Store[record].Command);
  running_ = record;
  // The stall clock and the starting count are taken together, so that the first change of Done
  // after the click counts as movement.
  lastMove_ = GetTickCount();
  lastDone_ = _VC1.Bus.Store[record].Done;
  Panel_save_msg->Caption = L"";
  RepaintGrid();
}

void TVC1Frame_CanDS301_Dat_Com::BitBtn_save0Click(TObject*) { Save(0); }
void TVC1Frame_CanDS301_Dat_Com::BitBtn_save1Click(TObject*) { Save(1); }
void TVC1Frame_CanDS301_Dat_Com::BitBtn_save2Click(TObject*) { Save(2); }

// One step of the store watch. The records are taken over and asked for before the running_ test,
// so the grid follows the drive even when no store was started from this page.
void TVC1Frame_CanDS301_Dat_Com::StoreStep(uint32_t now) {
  const bool allowed = SaveAllowed();
  // Compared first, so that a button is touched only when its state really changes.
  for (int i = 0; i < 3; ++i)
    if (Button(i)->Enabled() != allowed) Button(i)->Enabled = allowed;
  if (!LinkFlag()) return;
  const Vc1CiA301Received got = Vc1CiA301Snapshot();
  if (Vc1TakeStoreRecords(_VC1.Bus.Store, got.Store)) RepaintGrid();
  AskForRecord(*this, now);
  if (running_ < 0) return;
  const Vc1StoreRecord& s = _VC1.Bus.Store[running_];
  // A Total of 0 means there is no length to compare with yet; without this test a record of 0 out
  // of 0 would count as finished at once. With a Total of 10, the watch ends when Done reaches 10.
  if (s.Total != 0 && s.Done >= s.Total) {
    running_ = -1;
    return;
  }
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to 0x00000100
  // it gives 512 ms.
  if (s.Done != lastDone_) {
    lastDone_ = s.Done;
    lastMove_ = now;
  } else if (static_cast<uint32_t>(now - lastMove_) >= Vc1StoreStallMs) {
    running_ = -1;
    Panel_save_msg->Caption = Tx(kStoreStopped);
  }
}

void TVC1Frame_CanDS301_Dat_Com::TimerPage() { StoreTick(*this); }

bool TVC1Frame_CanDS301_Dat_Com::StoreLinkAnswers() const { return LinkFlag(); }

// Returns whether the request went out: with 0 or 1 entries queued it is sent, from 2 on it is
// refused.
bool TVC1Frame_CanDS301_Dat_Com::RequestRecord() {
  // Block 6 only while the queue is short, so that the store's progress
  // never crowds out the other requests.
  if (_VC1.Link.QueueCount.load() >= 2) return false;
  Vc1RequestBlock(6);
  return true;
}

void TVC1Frame_CanDS301_Dat_Com::PageRefresh(const PageRefreshGate& gate) {
  // Guard time and life time factor follow the drive under the pattern's
  // gate; the COB-IDs whenever the link reads.
  TVC1PageFrame::PageRefresh(gate);
  if (!gate.linkNormal) return;
  uint32_t* sync = &_VC1.Bus.Identity.CobIdSync;
  SyncShowHex(sync, ReadBack(sync), Panel_can_cob_id_sync_dat, 4);
  // ReadBack finds the received copy from the address of the shown value, so the pointer must be
  // the field itself and not a local copy.
  for (auto [f, panel] : {std::pair{Vc1Fields::kCobIdEmergency, Panel_can_COB_ID_emergency_dat},
                          std::pair{Vc1Fields::kSdoClientToServer, Panel_sdo_cob_id_client_dat},
                          std::pair{Vc1Fields::kSdoServerToClient, Panel_sdo_cob_id_Server_dat}}) {
    uint32_t* shown = Field<uint32_t>(f);
    SyncShowHex(shown, ReadBack(shown), panel, 4);
  }
}

// Carries the same condition as BuildCycle; keep the two alike, so that a list left unresolved
// here is not put into the cycle there.
void TVC1Frame_CanDS301_Dat_Com::ResolveLists() {
  if (CanOpenControl()) g_list.Resolve();
}

void TVC1Frame_CanDS301_Dat_Com::BuildCycle(PageRequestCycle& cycle) {
  if (CanOpenControl()) cycle.List(g_list);
}

namespace VC1Frm_CanDS301_Dat_Com {
PageWatchList& List() { return g_list; }
}  // namespace VC1Frm_CanDS301_Dat_Com

VC1_PAGE_CALLBACKS(VC1Frm_CanDS301_Dat_Com, g_unit)

/*
 * Shows the communication objects and runs the store command as a small state machine advanced by
 * StoreStep. A request clears the shown progress and starts a pause, after which the save
 * signature is sent; later ticks watch the drive's storing bit until it has risen and fallen or
 * the progress timer gives up. The drive's record arrives through block requests and is copied
 * into the live bytes that Cell draws. The link thread writes the received record, so it is
 * accessed under _VC2.ImageLock.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_Dat_Com.h"

#include <cstring>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"

#include "pages/Cia301Texts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

const LangText4 kTitle = treetext::kComunicationData;
const LangText4 kStore = {{L"Store parameters", L"Store parameters", L"Sauvegarde des paramètres", L"存储参数"}};
const LangText4 kStoreNeverStarted = cia301text::kTheDriveDidNotStartStoring;
const LangText4 kStoreNeverEnded = cia301text::kTheDriveSStoreDidNot;

constexpr uint32_t kRecordBytes = 8;
constexpr uint8_t kWriteHoldBit = 0x08;  // status byte 0: the drive is storing

// Live values: the shown value and its received copy right behind.
constexpr uint32_t kRecord = Vc2Fields::kStoreParameters.offset;

Vc2WatchList g_listA{PageLive(Vc2Fields::kCobIDSync),     PageImg(Vc2Fields::kGuardTime),
                     PageImg(Vc2Fields::kLifeTimeFactor), PageImg(Vc2Fields::kCOBIDEmergency),
                     PageImg(Vc2Fields::kCobIDSDOClient), PageImg(Vc2Fields::kCobIDSDOServer)};
Vc2WatchList g_listB{PageLive(Vc2Fields::kNMTStateMachine), PageLive(Vc2Fields::kNodeGuardStatus)};

constexpr CiA301CobIdPlaces kCobIds{Vc2Fields::kCobIDSync.offset, Vc2Fields::kCOBIDEmergency.offset,
                                    Vc2Fields::kCobIDSDOClient.offset, Vc2Fields::kCobIDSDOServer.offset};

constexpr CiA301StatePlaces kStates{Vc2Fields::kNMTStateMachine.offset, Vc2Fields::kNodeGuardStatus.offset, &g_listB};
const CiA301ComDataLine kLine{&kTitle, &kStore, kCobIds, kStates, &g_listA, &g_listB};

PageUnit g_unit{"Vc2frm_CanDS301_Dat_Com", MakePageFrame<TVC2Frame_CanDS301_Dat_Com>, {&g_listA, &g_listB}};

uint8_t* Live(uint32_t offset) { return _VC2.Live.Bytes + offset; }

// The record as the drive last sent it (block 6; the link thread writes it).
void DriveRecord(uint8_t* out) {
  // Copying under the lock gives the caller one whole record, not one the link thread has half
  // written.
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  std::memcpy(out, DrvLink().CanIdentity.Record, kRecordBytes);
}

}  // namespace

TVC2Frame_CanDS301_Dat_Com::TVC2Frame_CanDS301_Dat_Com(TComponent* owner, uint8_t view)
    : TCiA301ComDataFrame(owner, view, 427, 400, kVc2PageLine, kLine, false, 110, 170, {30, 100, 110, 140}) {}

void TVC2Frame_CanDS301_Dat_Com::CreateEditors() {
  // Node guarding has an address on the CANopen column only.
  if (!Vc2CiA301Bus(ViewControlSource())) return;
  AddEditor<uint16_t>(FlowPanel_com_guard_time, Vc2Fields::kGuardTime, 80);
  AddEditor<uint8_t>(FlowPanel_com_life_time_factor, Vc2Fields::kLifeTimeFactor, 80);
}

Vc2CiA301Cell TVC2Frame_CanDS301_Dat_Com::Cell(int col, int row) const {
  // Drawn from the live copy that StoreStep updates, so a change there needs RepaintGrid to become
  // visible.
  return Vc2StoreCell(col, row, Vc2StoreRecordOf(Live(kRecord)), ViewIndex == 0 && LinkAnswers(), DrvLinkRunning());
}

void TVC2Frame_CanDS301_Dat_Com::LoadPage() {
  // Loading drops a save that is still in its pause, before its write has gone out. A save already
  // sent is not cancelled here, as running_ is left alone.
  waiting_ = false;
  TCiA301ComDataFrame::LoadPage();
}

void TVC2Frame_CanDS301_Dat_Com::TextsPage() {
  TCiA301ComDataFrame::TextsPage();
  Panel_NMT_state_srt->Caption = Tx(DictNames(Vc2Fields::kNMTStateMachine));
  Panel_AlStatus_srt->Caption = Tx(DictNames(Vc2Fields::kNodeGuardStatus));
}

void TVC2Frame_CanDS301_Dat_Com::StoreStep(uint32_t now) {
  const bool storing = (DrvLink().StatusFlags.load() & kWriteHoldBit) != 0;
  // Bits 0 and 3 must both be set: 0x01 or 0x08 alone leaves the button disabled.
  BitBtn_save0->Enabled = (_VxCm.EditRightsWord & 0x09) == 0x09 && !storing;
  // The button is updated even without an answering link, but a pending request or pause waits
  // here until the link answers again.
  if (!LinkAnswers()) return;
  if (requested_) {
    requested_ = false;
    waiting_ = true;
    waitStart_ = now;
    Vc2StoreRecord r;
    r.Value = kCiA301SaveSignature;
    uint8_t* shown = Live(kRecord);
    byteorder::PutLe32(shown, r.Value);
    // Bytes 4 to 7 are the progress and its maximum; zeroing them takes the previous store's bar
    // away.
    std::memset(shown + 4, 0, 4);
    {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      // The link's record is cleared too, otherwise the comparison further down would copy the old
      // progress back on this same tick.
      std::memset(DrvLink().CanIdentity.Record + 4, 0, 4);
      std::memset(shown + kRecordBytes + 4, 0, 4);
    }
    Panel_save_msg->Caption = L"";
    RepaintGrid();
  }
  // The write goes out once the pause has passed, on a later tick: the
  // window keeps working meanwhile.
  if (waiting_ && static_cast<uint32_t>(now - waitStart_) >= kSaveDelayMs) {
    waiting_ = false;
    // Written again because the record copy below may have replaced the signature with the drive's
    // value during the pause.
    byteorder::PutLe32(Live(kRecord), kCiA301SaveSignature);
    Send(Live(kRecord));
    // Starting afresh, with rose_ cleared as well, keeps the previous store's outcome from ending
    // this one.
    progress_ = PageSaveProgress{};
    progress_.Requested(now);
    running_ = true;
    rose_ = false;
  }
  uint8_t drive[kRecordBytes];
  DriveRecord(drive);
  if (std::memcmp(drive, Live(kRecord), kRecordBytes) != 0) {
    std::memcpy(Live(kRecord), drive, kRecordBytes);
    RepaintGrid();
  }
  // Placed before the running_ test so that the record is followed between stores too.
  AskForRecord(now);
  if (!running_) return;
  progress_.Step(now, storing, true);
  // Remembers that the storing bit was seen since the write. Without it the first tick after
  // sending, with the bit still 0, would pass for a finished store.
  rose_ = rose_ || storing;
  const PageSaveProgress::End end = progress_.Ended();
  if (end != PageSaveProgress::End::None) {
    running_ = false;
    Panel_save_msg->Caption = Tx(end == PageSaveProgress::End::NeverStarted ? kStoreNeverStarted : kStoreNeverEnded);
  } else if (rose_ && !storing) {
    // The bit was seen and is clear again, so the store ended normally and no message is set.
    running_ = false;
  }
}

bool TVC2Frame_CanDS301_Dat_Com::RequestRecord() {
  // Only while the queue is short, so that the store's progress never
  // crowds out the other requests.
  if (DrvQueueCount() >= 2) return false;
  DrvRequestBlock(6);
  return true;
}

namespace Vc2frm_CanDS301_Dat_Com {
PageWatchList& ListA() { return g_listA; }
PageWatchList& ListB() { return g_listB; }
}  // namespace Vc2frm_CanDS301_Dat_Com

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS301_Dat_Com, g_unit)

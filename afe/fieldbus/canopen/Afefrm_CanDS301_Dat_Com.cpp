/*
 * Shows the CiA 301 communication data and runs the store command as a small state machine. A
 * request moves through requested_, pausing_, sendDue_ and running_: StoreStep takes the request
 * and starts the pause, Timer_pauseTimer marks the write as due, and a later StoreStep sends it
 * and watches the progress. The record exists in three copies, from the link layer's buffer to the
 * received copy to the shown one, and the grid is drawn from the last.
 */
#include "afe/fieldbus/canopen/Afefrm_CanDS301_Dat_Com.h"

#include <cstring>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "pages/PageBlocks.h"

#include "pages/Cia301Texts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

using namespace AfeFields;

const LangText4 kTitle = treetext::kComunicationData2;
const LangText4 kStore = cia301text::kStoreParameters;
const LangText4 kNmtCaption = {{L"NMT State Machine", L"NMT State Machine", L"NMT State Machine", L"NMT State Machine"}};
const LangText4 kGuardCaption = {{L"Stato Node Guard", L"Node Guard status", L"État Node Guard", L"节点守护状态"}};
const LangText4 kStoreNeverStarted = cia301text::kTheDriveDidNotStartStoring;
const LangText4 kStoreNeverEnded = cia301text::kTheDriveSStoreDidNot;

constexpr uint32_t kRecordBytes = 8;
constexpr uint8_t kWriteInProgress = 0x02;  // status byte 0 of the AFE: a write in progress

constexpr uint32_t kRecord = kAfeLiveCiA301Store;
constexpr uint32_t kRecordReceived = kAfeLiveCiA301StoreReceived;
static_assert(kStoreParameters.offset == kRecord, "1010h.1 is the store record's value");

AfeWatchList g_listA{AfeCiA301Field(kCobIDSync), AfeImg(kGuardTime),      AfeImg(kLifeTimeFactor),
                     AfeImg(kCOBIDEmergency),    AfeImg(kCobIDSDOClient), AfeImg(kCobIDSDOServer)};
AfeWatchList g_listB{AfeLive(kNMTStateMachine), AfeLive(kNodeGuardStatus)};

constexpr CiA301CobIdPlaces kCobIds{kAfeLiveCiA301CobIdSync, kCOBIDEmergency.offset, kCobIDSDOClient.offset, kCobIDSDOServer.offset};

constexpr CiA301StatePlaces kStates{kNMTStateMachine.offset, kNodeGuardStatus.offset, &g_listB};
const CiA301ComDataLine kLine{&kTitle, &kStore, kCobIds, kStates, &g_listA, &g_listB};

AfePageUnit g_unit{"Afefrm_CanDS301_Dat_Com", MakePageFrame<TAfeFrame_CanDS301_Dat_Com>, {&g_listA, &g_listB}};

// The drive's record from block 5 (the link thread writes it) into the
// received copy, under the lock the handler takes.
void TakeDriveRecord() {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  std::memcpy(AfeLiveAt(kRecordReceived), AfeLayer().CanRecord, kRecordBytes);
}

// Zeroes the second half of the record, which carries the progress, in all three copies. If the
// link layer's copy kept an old finished total, the next TakeDriveRecord would bring it back and
// the new run would end at once.
void ClearProgress() {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  std::memset(AfeLayer().CanRecord + 4, 0, 4);
  std::memset(AfeLiveAt(kRecordReceived) + 4, 0, 4);
  std::memset(AfeLiveAt(kRecord) + 4, 0, 4);
}

}  // namespace

TAfeFrame_CanDS301_Dat_Com::TAfeFrame_CanDS301_Dat_Com(TComponent* owner, uint8_t view)
    : TCiA301ComDataFrame(owner, view, 466, 388, kAfePageLine, kLine, true, 120, 180, {26, 79, 91, 121}) {
  BitBtn_save0->Font->Color = clGreen;
  BitBtn_save0->Font->Style = TFontStyles() << fsBold;
  Timer_pause = new TTimer(this, kSaveDelayMs, false, Bind(this, &TAfeFrame_CanDS301_Dat_Com::Timer_pauseTimer));
}

void TAfeFrame_CanDS301_Dat_Com::CreateEditors() {
  // Node guarding has an address on the CANopen column only.
  if (ViewControlSource() != kBusCanOpen) return;
  AddEditor<uint16_t>(FlowPanel_com_guard_time, kGuardTime, 80);
  AddEditor<uint8_t>(FlowPanel_com_life_time_factor, kLifeTimeFactor, 80);
}

CiA301Cell TAfeFrame_CanDS301_Dat_Com::Cell(int col, int row) const {
  return CiA301StoreCell(col, row, CiA301StoreRecordOf(AfeLiveAt(kRecord)), Tx(kCiA301SaveAll),
                         ViewIndex == 0 && LinkAnswers(), DrvLinkRunning());
}

void TAfeFrame_CanDS301_Dat_Com::TextsPage() {
  TCiA301ComDataFrame::TextsPage();
  Panel_NMT_state_srt->Caption = Tx(kNmtCaption);
  Panel_AlStatus_srt->Caption = Tx(kGuardCaption);
}

void TAfeFrame_CanDS301_Dat_Com::Timer_pauseTimer(TObject*) {
  Timer_pause->Enabled = false;
  // A tick that arrives when no pause is open must not cause a write.
  if (!pausing_) return;
  pausing_ = false;
  sendDue_ = true;
  // The page timer was stopped for the pause; without this restart no further step would come to
  // send the store.
  Timer_com->Enabled = true;
}

void TAfeFrame_CanDS301_Dat_Com::StoreStep(uint32_t now) {
  const bool writing = (DrvLink().StatusFlags.load() & kWriteInProgress) != 0;
  // Both bits of 0x09 must be set: a rights word of 0x0B passes, while 0x08 does not.
  const bool enable = (_VxCm.EditRightsWord & 0x09) == 0x09 && !writing;
  if (BitBtn_save0->Enabled() != enable) BitBtn_save0->Enabled = enable;
  // Without an answering link the steps stop here, so a pending request or write keeps its flag
  // until the link answers again.
  if (!LinkAnswers()) return;
  if (requested_) {
    requested_ = false;
    // The signature fills the first four bytes and ClearProgress resets the other four, so the
    // grid repainted below shows a fresh record.
    byteorder::PutLe32(AfeLiveAt(kRecord), kCiA301SaveSignature);
    ClearProgress();
    Panel_save_msg->Caption = L"";
    RepaintGrid();
    // Stop, pause, start again, then send: the pause without blocking.
    Timer_com->Enabled = false;
    pausing_ = true;
    Timer_pause->Enabled = true;
    return;
  }
  if (sendDue_) {
    sendDue_ = false;
    // The signature is written again right before sending, because the shown record is also
    // overwritten with the drive's record further down.
    byteorder::PutLe32(AfeLiveAt(kRecord), kCiA301SaveSignature);
    Send(AfeLiveAt(kRecord));
    running_ = true;
    runStart_ = now;
  }
  TakeDriveRecord();
  // The grid is repainted only when the drive's record differs from the shown one, not on every
  // step.
  if (std::memcmp(AfeLiveAt(kRecordReceived), AfeLiveAt(kRecord), kRecordBytes) != 0) {
    std::memcpy(AfeLiveAt(kRecord), AfeLiveAt(kRecordReceived), kRecordBytes);
    RepaintGrid();
  }
  AskForRecord(now);
  if (!running_) return;
  const CiA301StoreRecord r = CiA301StoreRecordOf(AfeLiveAt(kRecord));
  // A total of 0 means no progress has been reported yet. Without that test, the 0 of 0 left by
  // ClearProgress would count as complete.
  if (r.Maximum != 0 && r.Progress >= r.Maximum) {
    running_ = false;
  } else if (static_cast<uint32_t>(now - runStart_) >= kStoreBoundMs) {
    running_ = false;
    // Progress and total both still 0 mean the drive never began; any other values mean it began
    // but did not finish.
    Panel_save_msg->Caption = Tx(r.Maximum == 0 && r.Progress == 0 ? kStoreNeverStarted : kStoreNeverEnded);
  }
}

bool TAfeFrame_CanDS301_Dat_Com::RequestRecord() {
  // Only while the queue is short.
  if (DrvQueueCount() >= 2) return false;
  AfeRequestBlock(5);
  return true;
}

namespace Afefrm_CanDS301_Dat_Com {
PageWatchList& ListA() { return g_listA; }
PageWatchList& ListB() { return g_listB; }
}  // namespace Afefrm_CanDS301_Dat_Com

AFE_PAGE_CALLBACKS(Afefrm_CanDS301_Dat_Com, g_unit)

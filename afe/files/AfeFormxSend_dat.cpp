// The AFE send window and the sends of the AFE main frame.
#include "afe/files/AfeFormxSend_dat.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "afe/main/AfeFrmMain.h"
#include "afe/main/Afestbarcmx.h"
#include "afe/model/AfeDefaultData.h"
#include "afe/tree/AfePageTree.h"
#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/forms/PageSwitch.h"
#include "core/forms/SendWindowParts.h"
#include "core/forms/Stbar.h"
#include "core/forms/WindowParts.h"
#include "links/forms/TransferWaitForm.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"

// Set only while AfeShowSendWindow has its window open. AfeSendWindowTick reaches the window
// through this pointer and does nothing when it is null.
TAfeFormSend_dat* AfeFormSend_dat = nullptr;

namespace {

// The part of the image every send of the frame writes.
constexpr uint32_t kSendStart = 28, kSendEnd = 3660;
// The drive's absorbed and regenerated energy counters: the drive keeps its
// own values through a default-data send.
constexpr uint32_t kEnergyAt = 348, kEnergyBytes = 16;
constexpr uint8_t kFlagStore = 0x01, kFlagOption = 0x02;
// AFE status byte 0: bit 1 the drive is still storing, bit 3 it refuses
// parameter writes.
constexpr uint8_t kStatusStoring = 0x02, kStatusWriteRefused = 0x08;
constexpr TColor kGreen = static_cast<TColor>(0x008000);

TransferDescriptor& Xfer() { return _AFE.Transfer; }
bool Compatible() { return LinkFlagTest(0, LF0_FW_COMPATIBLE); }
bool Answers() { return LinkFlagTest(0, LF0_LINK_UP); }

uint8_t StatusFlags() {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  return _AFE._AfeApp.Status.Bytes[0];
}

// The drive's total count of result block 1.
uint32_t DriveTotalCount() {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  // The low byte comes first: bytes 34h 12h give 1234h. The total is 16 bits wide, so it cannot
  // exceed 65535.
  return byteorder::Le16(AfeLayer().ResultBlock1);
}

void RedrawFrameStatusBar() {
  if (_AFE.Stbar) _AFE.Stbar->Redraw();
}

}  // namespace

// ShowModal blocks until the window closes, and the send runs from the window's events meanwhile.
// A completion action has therefore already run when this returns. Finished is copied out before
// the form is deleted.
bool AfeShowSendWindow(const UnicodeString& title) {
  auto* f = new TAfeFormSend_dat(Application);
  AfeFormSend_dat = f;
  f->Panel_dat_send->Caption = title;
  ShowRewriteWarning(f->RichEdit_dialog, Tx(sendtext::AllRewritten));
  f->BitBtn_send_all->Visible = true;
  f->ShowModal();
  const bool finished = f->Finished;
  delete f;
  AfeFormSend_dat = nullptr;
  return finished;
}

namespace {

void AddLine(TAfeFormSend_dat* f, const UnicodeString& text, TColor colour) {
  f->RichEdit_dialog->Font->Color = colour;
  f->RichEdit_dialog->Lines->Add(text);
}

// The user hears once why the send stopped; the window closes.
void FailSend(TAfeFormSend_dat* f) {
  // The send is marked ended and the timer stopped before the message box opens. The box runs its
  // own message loop, in which a timer tick could otherwise find the send still active and report
  // the failure again.
  f->SendingActive = 0;
  f->Failed = true;
  f->Hold.End(false);
  f->Timer_monitor_seriale->Enabled = false;
  CoreMessageBox(TransferFailedText(), LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning);
  f->ModalResult = mrCancel;
}

}  // namespace

// ---------------------------------------------------------------- sends

void AfePrepareTransferRange(void (*completion)()) {
  // The end is exclusive: 28 to 3660 covers 3632 bytes.
  SetTransferRange(Xfer(), _AFE.ImageLock, kSendStart, kSendEnd, kFlagStore | kFlagOption, completion);
}

void AfeStageImage(const uint8_t* image) {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  std::memset(Xfer().Staging, 0, sizeof Xfer().Staging);
  std::memcpy(Xfer().Staging, image, kDriveImageSize);
}

void PrepareImageTransfer() {
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    std::memset(Xfer().Staging, 0, sizeof Xfer().Staging);
    std::memcpy(Xfer().Staging, _AFE.DriveImage[0], kDriveImageSize);
  }
  // Called with the lock released, because it is handed the same mutex and a std::mutex cannot be
  // taken twice by one thread. Passing the descriptor's own callback leaves the completion action
  // unchanged.
  AfePrepareTransferRange(Xfer().Callback);
}

void OnImageSent() {
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    std::memcpy(_AFE.DriveImage[2], _AFE.DriveImage[0], kDriveImageSize);
  }
  AfeMainFrameFlags() = static_cast<uint8_t>(AfeMainFrameFlags() & ~kAfeMffModified);
  RedrawFrameStatusBar();
}

void AfeTakeSentImage(uint32_t start, uint32_t end, bool compareSentSource) {
  uint16_t source;
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    // Read before the copy below, which can overwrite bytes 94 and 95; afterwards the old control
    // source would be lost.
    source = byteorder::Le16(_AFE.DriveImage[0] + 94);
    // Clamped so that the copy cannot run past the image. With start at or beyond end nothing is
    // taken from staging, but the saved copy is still refreshed.
    end = std::min<uint32_t>(end, kDriveImageSize);
    if (start < end) std::memcpy(_AFE.DriveImage[0] + start, Xfer().Staging + start, end - start);
    std::memcpy(_AFE.DriveImage[2], _AFE.DriveImage[0], kDriveImageSize);
  }
  if (compareSentSource) {
    _VxCm._DrvAfeCm.ControlSource[0] = DevBusTypeOfSlot(0);
    source = _VxCm._DrvAfeCm.ControlSource[0];
  }
  AfeMainFrameFlags() = static_cast<uint8_t>(AfeMainFrameFlags() & ~kAfeMffModified);
  RedrawFrameStatusBar();
  TAfeFrameMain* f = AfeFrameMain;
  if (f && _AFE.CurrentPageNode[0]) {
    if (source != _VxCm._DrvAfeCm.ControlSource[2]) {
      if (TTreeNode* top = f->TreeView_menu->Items->GetFirstNode()) f->TreeView_menu->Selected = top;
      AfeRebuildControlSubtree(0);
    }
    SwitchPage(f->TreeView_menu, 0, _AFE.CurrentPageNode[0], f->ScrollBox_Menu);
    // The current node is read again because SwitchPage may have changed it; a missing node or a
    // page without PageLoad is skipped.
    if (const PageNode* p = _AFE.CurrentPageNode[0]; p && p->PageLoad) p->PageLoad(0);
  }
  LinkFlagSet(1, LF1_IMAGE_READ);
  AfeReadAlarmLog();
}

void OnDefaultDataSent() { AfeTakeSentImage(kSendStart, kSendEnd); }

void AfeSendDefaultData() {
  if (!Compatible()) return;
  TransferDescriptor& t = Xfer();
  const AfeDefaultDataSize d = AfeDefaultDataSizeOfDrive();
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    std::memset(t.Staging, 0, sizeof t.Staging);
    AfeSetDefaultDriveData(t.Staging, d.SizeCode, d.VoltageClass);
    // Bytes 348 to 363 lie inside the sent range, so whatever staging holds there reaches the
    // drive. This copy must follow the defaults, which would otherwise overwrite the counters.
    std::memcpy(t.Staging + kEnergyAt, _AFE.DriveImage[0] + kEnergyAt, kEnergyBytes);
  }
  AfePrepareTransferRange(&OnDefaultDataSent);
  AfeShowSendWindow(Tx(sendtext::LoadDefault));
}

void AfeSendLiveImage() {
  if (!Compatible()) return;
  PrepareImageTransfer();
  // PrepareImageTransfer keeps the previous callback, so it is replaced here before the window
  // opens. Otherwise an earlier default-data send's completion could run for this one.
  Xfer().Callback = &OnImageSent;
  AfeShowSendWindow(Tx(sendtext::SaveAll));
}

bool SendImageToDrive() {
  // Only a drive that answers with firmware of our layout can store; the
  // closing question must not go on as if it had.
  if (!Answers() || !Compatible()) {
    CoreMessageBox(Tx(sendtext::StoreFailed), LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning);
    return false;
  }
  PrepareImageTransfer();
  Xfer().Callback = &OnImageSent;
  return AfeShowSendWindow(UnicodeString(Tx(sendtext::SaveAll)) + L"!");
}

// ---------------------------------------------------------------- the window

TAfeFormSend_dat::TAfeFormSend_dat(TComponent* AOwner) : TSendDriveWindow(AOwner) {
  SetUpWindowFrame(this, L"AfeFormSend_dat", bsDialog, poScreenCenter, 366, 260);

  Panel_dat_send = AddSendTitle(this, Panel_str_speed);

  GroupBox_attenzione = AddAttentionBox(this, 100);
  Panel_cornice_testo = NewAlignedPanel(this, GroupBox_attenzione, alClient);
  RichEdit_dialog = AddWarningText(this, Panel_cornice_testo);

  Panel_CGauge_dat_check = NewAlignedPanel(this, this, alTop, 40);
  Image_cgauge = AlignControl<TProgressBar>(this, Panel_CGauge_dat_check, nullptr, alClient);

  AddButtonsAndStatus(&AfeStbarLinkCell, &AfeStbarStateCell, 10);
  OnShow = Bind(this, &TAfeFormSend_dat::FormShow);
}

void TAfeFormSend_dat::FormShow(TObject*) {
  GaugeMax = GaugeValue = 0;
  ShowSendWindow(1);
  // Starts as online so that a first tick without compatible firmware takes the offline branch and
  // disables the button.
  SendOnline = 1;
  SendingActive = 0;
  Xfer().Progress.store(0);
}

void TAfeFormSend_dat::BitBtn_send_allClick(TObject*) {
  // A send in flight owns the descriptor.
  if (SendingActive) return;
  TransferDescriptor& t = Xfer();
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    // Rewinding lets the same window send the prepared range again from its start.
    RewindTransferLocked(t);
  }
  GaugeMax = GaugeValue = 0;
  Image_cgauge->Max = 1;
  Image_cgauge->Position = 0;
  AddLine(this, Tx(sendtext::Writing), clRed);
  // A repeated send that fails must not leave the result of an earlier finished one, since
  // AfeShowSendWindow returns this flag.
  Finished = false;
  // Cleared before the request, so that a reply left from earlier is not taken as the answer for
  // this send.
  LinkFlagClear(1, LF1_BLOCK1);
  AfeWriteBlockChunk(t);
  AfeRequestBlock(1);
  SendingActive = 1;
  Hold.Take();
  Stall.Start(BlockSendMark(t, _AFE.ImageLock));
  BitBtn_send_all->Enabled = false;
}

void TAfeFormSend_dat::Timer_monitor_serialeTimer(TObject*) { AfeSendWindowTick(); }

void AfeSendWindowTick() {
  TAfeFormSend_dat* f = AfeFormSend_dat;
  if (!f) return;
  TransferDescriptor& t = Xfer();
  if (f->SendingActive) {
    // Every send is bounded: a drive that stops answering, or a transfer
    // that stops moving while the link stays up, ends it with a message.
    if (f->Stall.Stalled(BlockSendMark(t, _AFE.ImageLock)) || !Answers()) {
      FailSend(f);
      return;
    }
  }
  if (Compatible()) {
    // One snapshot serves both the write-refused test and the still-storing test of this tick.
    const uint8_t status = StatusFlags();
    if (status & kStatusWriteRefused)
      f->BitBtn_send_all->Enabled = false;
    else if (!f->BitBtn_send_all->Enabled() && !f->SendingActive)
      f->BitBtn_send_all->Enabled = true;
    // The flag marks a block 1 reply not yet evaluated. Without it the tick leaves the gauge and
    // the completion test alone.
    if (f->SendingActive && LinkFlagTest(1, LF1_BLOCK1)) {
      const uint32_t stored = t.Progress.load();
      if (stored != f->GaugeValue) {
        f->GaugeValue = stored;
        f->GaugeMax = DriveTotalCount();
        // The maximum is kept at 1 or more and the position within it. Stored 500 of 3632 gives
        // position 500; stored 500 with a total still 0 gives 1 of 1.
        f->Image_cgauge->Max = static_cast<int>(std::max<uint32_t>(f->GaugeMax, 1));
        f->Image_cgauge->Position = static_cast<int>(std::min(stored, std::max<uint32_t>(f->GaugeMax, 1)));
      }
      // Reported complete only when the link sent every chunk, the drive
      // stored the whole count and is no longer storing.
      const bool complete = stored >= t.LengthCopy && !(status & kStatusStoring) && t.Done.load() != 0;
      if (!complete) {
        // With 10 or more messages queued nothing is requested and the flag stays set, so the next
        // tick comes back here and tries again.
        if (DrvQueueCount() < 10) {
          LinkFlagClear(1, LF1_BLOCK1);
          AfeRequestBlock(1);
        }
      } else {
        f->SendingActive = 0;
        f->Finished = true;
        f->Hold.End(true);
        AddLine(f, Tx(sendtext::WriteFinished), kGreen);
        // Runs while the window is still open and may be null. The button is enabled afterwards,
        // so the range can be sent again.
        if (t.Callback) t.Callback();
        f->BitBtn_send_all->Enabled = true;
      }
    }
    f->SendOnline = 1;
  } else if (f->SendOnline) {
    // Runs once per loss of compatibility, because it clears its own condition. A running send
    // ends here without the completion action or a message, and Finished stays false. When
    // compatibility returns, the branch above enables the button again unless the drive refuses
    // writes.
    f->SendOnline = 0;
    f->BitBtn_send_all->Enabled = false;
    f->SendingActive = 0;
    f->Hold.End(false);
  }
}

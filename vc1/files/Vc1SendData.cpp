#include "vc1/files/Vc1SendData.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "core/forms/SendWindowParts.h"
#include "core/forms/Stbar.h"
#include "core/forms/WindowParts.h"
#include "links/forms/TransferWaitForm.h"
#include "links/serial/sercom.h"
#include "platform/sys/Tick.h"
#include "vc1/main/Vc1stbarcmx.h"

TVC1Form_send_dat* VC1Form_send_dat = nullptr;
TVC1Form_send_drive* VC1Form_send_drive = nullptr;
TVC1Form_send_drive* VC1Form_send_motor = nullptr;
Vc1MotorRecord Vc1MotorEditRecord{};
Vc1MotorRecord Vc1MotorEditSaved{};

namespace {

const LangText4 kTxtCloseWhileSending = {
    {L"Trasferimento dati in corso: chiudere la finestra?", L"Data transfer in progress: close the window?",
     L"Transfert de données en cours : fermer la fenêtre ?", L"数据传输进行中：关闭窗口？"}};

constexpr uint16_t kBusy = 0x08;     // status flag bit 3: the drive is storing
constexpr uint16_t kPowerOn = 0x20;  // status flag bit 5: data must not be sent
constexpr uint16_t kQueueRoom = 10;
constexpr uint32_t kCloseAfterMs = 1000;
constexpr TColor kGreen = static_cast<TColor>(0x008000);
constexpr uint16_t kMotorLength = static_cast<uint16_t>(kVc1MotorRecordSize);

// The staged transfer: the target count and completion of the opener (the
// link's descriptor holds the range and the data).
uint16_t g_target = 0;
void (*g_completion)() = nullptr;
// The motor record in drive order, sent from position 0.
uint8_t g_motorBuffer[kVc1MotorRecordSize];

Vc1LinkState& L() { return _VC1.Link; }
bool Linked() { return (L().LinkFlags[0].load() & VC1_LF0_LINKED) != 0; }
bool Compatible() {
  const uint8_t f = L().LinkFlags[0].load();
  return (f & VC1_LF0_LINKED) && (f & VC1_LF0_COMPATIBLE);
}
uint16_t StatusFlags() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return _VC1.Status.Flags;
}
bool ProgressArrived() { return (L().LinkFlags[1].load() & VC1_LF1_BLOCK1) != 0; }
void AskProgress() {
  L().LinkFlags[1].fetch_and(static_cast<uint8_t>(~VC1_LF1_BLOCK1));
  Vc1RequestBlock(1);
}
struct Progress {
  uint16_t count;
  uint16_t total;
};
Progress ReadProgress() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  Progress p;
  p.count = L().Results.TransferResult;
  std::memcpy(&p.total, L().Results.Block1, 2);
  return p;
}
void ClearProgress() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  L().Results.TransferResult = 0;
}
void Warn(const UnicodeString& text) { CoreMessageBox(text, LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning); }

// Shared step P. Draws the gauge when the count moved (`shown`, `changed`
// the tick of the last move) and asks again while incomplete.
enum class Step { Incomplete, Complete };
Step FollowProgress(TProgressBar* gauge, int& shown, uint64_t& changed, uint16_t target) {
  const Progress p = ReadProgress();
  if (p.count != shown) {
    shown = p.count;
    changed = MonotonicMs();
    if (gauge) {
      gauge->Max = p.total;
      gauge->Position = std::min<int>(p.count, p.total);
    }
  }
  if (p.count < target || (StatusFlags() & kBusy)) {
    if (L().QueueCount.load() < kQueueRoom) AskProgress();
    return Step::Incomplete;
  }
  return Step::Complete;
}

bool StalledSince(uint64_t changed) { return MonotonicMs() - changed > TransferStallMs; }

// Ends a transfer the drive does not move on: no further chunk follows an
// acknowledgement.
void AbandonTransfer() { L().Transfer.Done.store(1); }

// The motor download's end: the edited record becomes the live motor data
// (and the drive's stored copy); the next tick reloads the page.
void OnMotorDataSent() {
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    for (int v : {0, 2}) std::memcpy(_VC1.DriveImage[v] + vc1off::MotorRecord, &Vc1MotorEditRecord, kMotorLength);
  }
  L().LinkFlags[1].fetch_or(VC1_LF1_IMAGE_READ);
}

// The store's end: the drive holds the sent copy (view 6, its byte order).
// Taken back into views 0 and 2, because a link lost and found again
// during the store has read the half-written image into them (and into
// view 5) meanwhile.
void OnStoreEnded() {
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    uint8_t sent[kVc1ImageSize];
    std::memcpy(sent, _VC1.DriveImage[6], kVc1ImageSize);
    PrepareDriveImageForSend(sent);
    const uint16_t first = Vc1SendRange.First;
    std::memcpy(_VC1.DriveImage[0] + first, sent + first, Vc1SendRange.Size());
    std::memcpy(_VC1.DriveImage[2], _VC1.DriveImage[0], kVc1ImageSize);
  }
  _VC1.Vc1RemoteFlags = static_cast<uint8_t>(_VC1.Vc1RemoteFlags & ~kVc1ImageChanged);
  if (_VC1.Stbar) _VC1.Stbar->Redraw();
}

// A download whose window was closed while it ran, followed to its end.
class TTransferFollower {
 public:
  // needChunkSent: the completion runs only when the link moved the block
  // on (the drive window's rule).
  void Start(uint16_t target, void (*completion)(), bool needChunkSent, int shown, uint64_t changed) {
    target_ = target;
    completion_ = completion;
    needChunkSent_ = needChunkSent;
    shown_ = shown;
    changed_ = changed;
    // The application owns the timer; a timer freed with its components is
    // made again.
    if (!timer_ || !TComponent::IsAlive(timer_))
      timer_ = new TTimer(Application, 10, false, [this](TObject*) { Tick(); });
    timer_->Enabled = true;
  }
  bool Running() const { return timer_ && TComponent::IsAlive(timer_) && timer_->Enabled(); }

 private:
  void Stop() { timer_->Enabled = false; }
  void Tick() {
    if (!Linked()) return Stop();
    if (StalledSince(changed_)) {
      Stop();
      AbandonTransfer();
      Warn(TransferFailedText());
      return;
    }
    if (!ProgressArrived()) return;
    if (FollowProgress(nullptr, shown_, changed_, target_) == Step::Incomplete) return;
    Stop();
    if (completion_ && (!needChunkSent_ || L().ChunkSent.load())) completion_();
  }
  TTimer* timer_ = nullptr;
  bool needChunkSent_ = false;
  uint16_t target_ = 0;
  void (*completion_)() = nullptr;
  int shown_ = -1;
  uint64_t changed_ = 0;
};
TTransferFollower g_follower;

bool AskCloseWhileSending() {
  return CoreMessageBox(Tx(kTxtCloseWhileSending), LangText(TXT_ATTENZIONE), kMbYesNo | kMbIconQuestion) == kIdYes;
}

}  // namespace

// ================================================================== staging
void Vc1StageBlockTransfer(uint16_t start, uint16_t end, void (*completion)()) {
  Vc1TransferDescriptor& d = L().Transfer;
  d.Data = _VC1.DriveImage[6];
  d.DataSize = static_cast<uint32_t>(kVc1ImageSize);
  d.StartOffset.store(start);
  d.CurrentOffset.store(start);
  d.EndOffset.store(end);
  d.TotalLength.store(static_cast<uint16_t>(end - start));
  d.ChunkLength.store(0);
  d.Done.store(0);
  d.Failed.store(0);
  L().ChunkSent.store(0);
  // The drive's count never passes twice its image size.
  g_target = static_cast<uint16_t>(std::min<uint32_t>(2u * (end - start) + 2u, 2u * kVc1ImageSize));
  g_completion = completion;
}

uint16_t Vc1TransferTarget() { return g_target; }
bool Vc1TransferFollowed() { return g_follower.Running(); }

// ================================================================== openers
Vc1StoreResult Vc1ShowSaveAllData(uint32_t limitMs) {
  if (!Linked()) {
    Warn(TransferFailedText());
    return Vc1StoreResult::Failed;
  }
  Vc1PrepareImageSend();
  Vc1StageBlockTransfer(Vc1SendRange.First, static_cast<uint16_t>(Vc1SendRange.Last + 1), nullptr);
  auto* f = new TVC1Form_send_dat(Application);
  VC1Form_send_dat = f;
  f->LimitMs = limitMs;
  f->Panel_dat_send->Caption = UnicodeString(Tx(sendtext::SaveAll)) + L"!";
  // The window is named by what it does, in the user's language.
  f->Caption = Tx(sendtext::SaveAll);
  f->ShowModal();
  Vc1StoreResult r = Vc1StoreResult::Cancelled;
  if (f->Done)
    r = Vc1StoreResult::Stored;
  else if (f->Stalled)
    r = Vc1StoreResult::Failed;
  else if (f->TimedOut)
    r = Vc1StoreResult::TimedOut;
  delete f;
  VC1Form_send_dat = nullptr;
  if (r == Vc1StoreResult::Failed) Warn(TransferFailedText());
  return r;
}

void Vc1ShowSendDriveWindow(const UnicodeString& headline) {
  auto* f = new TVC1Form_send_drive(Application, false);
  VC1Form_send_drive = f;
  f->Panel_dat_send->Caption = headline;
  f->Caption = headline;
  ShowRewriteWarning(f->RichEdit_dialog, Tx(sendtext::AllRewritten));
  f->ShowModal();
  delete f;
  VC1Form_send_drive = nullptr;
}

void Vc1SendDriveDataWindow() {
  Vc1PrepareImageSend();
  Vc1StageBlockTransfer(Vc1SendRange.First, static_cast<uint16_t>(Vc1SendRange.Last + 1), &Vc1OnDriveDataSent);
  Vc1ShowSendDriveWindow(Tx(sendtext::SaveAll));
}

void Vc1SendDefaultDataWindow() {
  Vc1StageBlockTransfer(Vc1SendRange.First, static_cast<uint16_t>(Vc1SendRange.Last + 1), &Vc1OnDefaultsSent);
  Vc1ShowSendDriveWindow(Tx(sendtext::LoadDefault));
}

void Vc1ShowSendMotorWindow() {
  Vc1MotorRecord drive = Vc1MotorEditRecord;
  SwapVc1MotorRecord(drive);
  std::memcpy(g_motorBuffer, &drive, kMotorLength);
  Vc1TransferDescriptor& d = L().Transfer;
  d.StartOffset.store(0);
  d.TotalLength.store(kMotorLength);
  L().ChunkSent.store(0);
  g_completion = &OnMotorDataSent;
  auto* f = new TVC1Form_send_drive(Application, true);
  VC1Form_send_motor = f;
  f->Panel_dat_send->Caption = Tx(sendtext::LoadFromFile);
  f->Caption = Tx(sendtext::LoadFromFile);
  ShowRewriteWarning(f->RichEdit_dialog, Tx(sendtext::MotorRewritten));
  f->ShowModal();
  delete f;
  VC1Form_send_motor = nullptr;
}

bool Vc1CloseSendWindows() {
  bool open = false;
  for (TVC1Form_send_drive* f : {VC1Form_send_drive, VC1Form_send_motor}) {
    if (!f) continue;
    open = true;
    f->Close();
  }
  return open;
}

// ================================================================== TVC1Form_send_dat
TVC1Form_send_dat::TVC1Form_send_dat(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC1Form_send_dat";
  Caption = L"Dialog";
  BorderStyle = bsDialog;
  Position = poDesktopCenter;
  ClientWidth = 346;
  ClientHeight = 127;
  AddStoreMessage(this);
  GroupBox_attenzione->Font->Color = clRed;
  GroupBox_attenzione->Font->Style = TFontStyles{fsBold};
  Panel_dat_send->Font->Color = clNavy;
  Panel_dat_send->Font->Style = TFontStyles{fsBold};
  Image_cgauge->SetBounds(80, 60, 240, 30);
  AddStoreStatus(this, Bind(this, &TVC1Form_send_dat::Timer_monitor_serialeTimer));
  OnShow = Bind(this, &TVC1Form_send_dat::FormShow);
  OnCloseQuery = Bind(this, &TVC1Form_send_dat::FormCloseQuery);
}

TVC1Form_send_dat::~TVC1Form_send_dat() { Timer_monitor_seriale->Enabled = false; }

void TVC1Form_send_dat::FormShow(TObject*) {
  ShowStoreWindow(0);
  StartedAt = MonotonicMs();
  StartDownload();
  Timer_monitor_seriale->Enabled = true;
}

void TVC1Form_send_dat::StartDownload() {
  Vc1WriteVar(&_VC1.DriveImage[0][vc1off::DriveSize], false, true);
  Vc1TransferDescriptor& d = L().Transfer;
  ClearProgress();
  ShownCount = -1;
  Image_cgauge->Max = 0;
  Image_cgauge->Position = 0;
  L().LinkFlags[1].fetch_and(static_cast<uint8_t>(~VC1_LF1_BLOCK1));
  Vc1StartBlockWrite(d.Data, d.DataSize, d.StartOffset.load(), d.TotalLength.load(), 3);
  Vc1RequestBlock(1);
  LinkLost = false;
  Done = false;
  LastChange = LastIncomplete = MonotonicMs();
}

void TVC1Form_send_dat::FormCloseQuery(TObject*, bool& CanClose) {
  // Closing by its own end or failure needs no question; the user's close
  // while the store runs does, and the store is followed to its end.
  if (Done || Stalled || TimedOut) return;
  CanClose = AskCloseWhileSending();
  if (CanClose) g_follower.Start(g_target, &OnStoreEnded, false, ShownCount, LastChange);
}

void TVC1Form_send_dat::Timer_monitor_serialeTimer(TObject*) {
  if (!Done) {
    if (StalledSince(LastChange)) {
      // The drive no longer moves the count (or the link stayed down).
      Stalled = true;
      AbandonTransfer();
    } else if (MonotonicMs() - StartedAt > LimitMs) {
      TimedOut = true;
      AbandonTransfer();
    }
    if (Stalled || TimedOut) {
      Timer_monitor_seriale->Enabled = false;
      ModalResult = mrCancel;
      return;
    }
  }
  if (!Linked()) {
    LinkLost = true;
    return;
  }
  if (LinkLost && !Done) {
    StartDownload();
    return;
  }
  if (!ProgressArrived()) return;
  if (FollowProgress(Image_cgauge, ShownCount, LastChange, g_target) == Step::Incomplete) {
    LastIncomplete = MonotonicMs();
    return;
  }
  if (!Done) {
    Panel_dat_send->Caption = Tx(sendtext::WriteFinished);
    OnStoreEnded();
    Done = true;
  }
  if (MonotonicMs() - LastIncomplete > kCloseAfterMs) {
    Timer_monitor_seriale->Enabled = false;
    ModalResult = mrOk;
  }
}

// ================================================================== TVC1Form_send_drive
TVC1Form_send_drive::TVC1Form_send_drive(TComponent* AOwner, bool motor) : TSendDriveWindow(AOwner), Motor(motor) {
  Name = motor ? L"VC1Form_send_motor" : L"VC1Form_send_drive";
  Caption = L"Dialog";
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  ClientWidth = motor ? 329 : 331;
  ClientHeight = 257;
  Panel_dat_send = NewAlignedPanel(this, this, alTop, 30);
  Panel_dat_send->Color = clWhite;
  AddWarning(90);
  RichEdit_dialog->Font->Color = clRed;
  for (const wchar_t* line : {L" ", L"", L""}) RichEdit_dialog->Lines->Add(line);
  Image_cgauge = new TProgressBar(this);
  Image_cgauge->Parent = this;
  Image_cgauge->Align = alTop;
  Image_cgauge->Height = 30;
  AddButtonsAndStatus(&DrawVc1WindowLinkCell, &DrawVc1WindowAlarmCell, motor ? 1 : 10);
  OnShow = Bind(this, &TVC1Form_send_drive::FormShow);
  OnCloseQuery = Bind(this, &TVC1Form_send_drive::FormCloseQuery);
}

void TVC1Form_send_drive::FormShow(TObject*) {
  ShowSendWindow(0);
  WasLinked = true;
  Sending = false;
  ClearProgress();
}

void TVC1Form_send_drive::FormCloseQuery(TObject*, bool& CanClose) {
  if (!Sending) return;
  CanClose = AskCloseWhileSending();
  if (!CanClose) return;
  // The download goes on without its window: its end still reaches the
  // images (the chunk-continued rule of the drive window included).
  void (*completion)() = g_completion;
  g_completion = nullptr;
  Sending = false;
  g_follower.Start(Motor ? static_cast<uint16_t>(2 * kMotorLength + 2) : g_target, completion, !Motor, ShownCount,
                   LastChange);
}

void TVC1Form_send_drive::BitBtn_send_allClick(TObject*) {
  if (Sending) return;
  ClearProgress();
  ShownCount = -1;
  Image_cgauge->Max = 0;
  Image_cgauge->Position = 0;
  SetStateLine(Tx(sendtext::Writing), clRed);
  L().LinkFlags[1].fetch_and(static_cast<uint8_t>(~VC1_LF1_BLOCK1));
  if (Motor) {
    Vc1SendData(g_motorBuffer, kMotorLength);
  } else {
    Vc1WriteVar(&_VC1.DriveImage[0][vc1off::DriveSize], false, true);
    Vc1TransferDescriptor& d = L().Transfer;
    Vc1StartBlockWrite(d.Data, d.DataSize, d.StartOffset.load(), d.TotalLength.load(), 3);
  }
  Vc1RequestBlock(1);
  Sending = true;
  Finished = false;
  LastChange = MonotonicMs();
  BitBtn_send_all->Enabled = false;
}

void TVC1Form_send_drive::Timer_monitor_serialeTimer(TObject*) {
  if (Compatible()) {
    if (StatusFlags() & kPowerOn) {
      if (BitBtn_send_all->Enabled()) BitBtn_send_all->Enabled = false;
    } else if (!BitBtn_send_all->Enabled() && !Sending) {
      BitBtn_send_all->Enabled = true;
    }
    if (Sending && StalledSince(LastChange)) {
      // The drive stopped moving its count: the download ends as failed and
      // the window goes.
      Sending = false;
      AbandonTransfer();
      Timer_monitor_seriale->Enabled = false;
      Warn(TransferFailedText());
      ModalResult = mrCancel;
      return;
    }
    if (Sending && ProgressArrived()) {
      const uint16_t target = Motor ? static_cast<uint16_t>(2 * kMotorLength + 2) : g_target;
      if (FollowProgress(Image_cgauge, ShownCount, LastChange, target) == Step::Complete) {
        Sending = false;
        Finished = true;
        SetStateLine(Tx(sendtext::WriteFinished), kGreen);
        if (Motor) {
          OnMotorDataSent();
          ++Completions;
        } else if (L().ChunkSent.load() && g_completion) {
          void (*completion)() = g_completion;
          g_completion = nullptr;
          completion();
          ++Completions;
        }
        BitBtn_send_all->Enabled = true;
      }
    }
    WasLinked = true;
  } else if (WasLinked) {
    WasLinked = false;
    BitBtn_send_all->Enabled = false;
    if (Sending) {
      // A download the link lost is over: said once, in the window and as
      // a message, and no completion runs.
      Sending = false;
      SetStateLine(TransferFailedText(), clRed);
      Warn(TransferFailedText());
    }
  }
}

/*
 * A caller is held behind a modal progress window until the send queue has drained far enough or
 * one command has left it, and learns whether that succeeded. ShowWindow builds the form, starts
 * its clock and timer and then blocks; each tick measures the queue and passes the result to
 * Follow, which closes the window on success, on a lost link or on a stall. Apart from the window,
 * TransferLinkHold objects share one count of running transfers, and HeldImageRead uses it to put
 * off image reads. The count is a plain int without a lock.
 */
#include "links/forms/TransferWaitForm.h"

#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/WindowParts.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/QueueProgress.h"
#include "platform/sys/Tick.h"

TQueueWaitForm* QueueWaitForm = nullptr;
uint32_t TransferStallMs = 15000;

namespace {

const LangText4 kTxtDataTransfer = {{L"Trasferimento dati", L"Data transfer", L"Le transfert de données", L"数据传输"}};

const LangText4 kTxtTransferFailed = {{L"Trasferimento dati non riuscito: il drive non risponde",
                                        L"Data transfer failed: the drive does not answer",
                                        L"Échec du transfert de données : le variateur ne répond pas",
                                        L"数据传输失败：驱动器无应答"}};

bool DriveAnswers() { return LinkFlagTest(0, LF0_LINK_UP); }

// The holds taken now, and how the last one ended.
int g_holds = 0;
bool g_lastHoldEndedWell = false;

bool ShowWindow(const wchar_t* name, uint8_t mode, int n, uint8_t c) {
  // The waits do not nest: a second one while the window is up returns.
  if (QueueWaitForm) return true;
  QueueWaitForm = new TQueueWaitForm(Application, name);
  TQueueWaitForm* f = QueueWaitForm;
  f->TransferWaitMode = mode;
  // The wait goes on while count >= n, so n = 3 ends it at 2 entries and n = 1 at an empty queue.
  // Zero would never end it, hence the minimum of 1.
  if (mode == 0)
    DrvLink().ImageReadMark.store(static_cast<uint16_t>(n <= 0 ? 1 : n));
  else
    f->AwaitedCommand = c;
  // ShowModal returns only when the window closes, so the clock and the timer must be running
  // before it.
  f->StartWait(DrvQueueCount(), DrvQueueLeft());
  f->ShowModal();
  // The result is copied before the form is deleted, and the pointer is cleared before the message
  // box, so that a new wait can open while the message is up.
  const bool completed = f->Completed;
  delete f;
  QueueWaitForm = nullptr;
  if (!completed) Application->MessageBox(TransferFailedText(), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
  return completed;
}

}  // namespace

TTransferWaitForm::TTransferWaitForm(TComponent* AOwner, const wchar_t* name) : TForm(AOwner) {
  Name = name;
  BorderStyle = bsSizeToolWin;
  Position = poDesktopCenter;
  ClientWidth = 263;
  ClientHeight = 31;
  ProgressBar_DatTxRx = AlignControl<TProgressBar>(this, this, nullptr, alClient);
  ProgressBar_DatTxRx->Step = 1;
  Timer_com = new TTimer(this, 30, false, Bind(this, &TTransferWaitForm::Timer_comTimer));
  OnDestroy = Bind(this, &TTransferWaitForm::FormDestroy);
}

void TTransferWaitForm::StartWait(int queued, uint32_t left) {
  Caption = TransferCaptionText();
  ProgressBar_DatTxRx->Max = queued;
  Stall.Start(left);
  Timer_com->Enabled = true;
}

bool TTransferWaitForm::GoesOn(uint32_t left, bool pending, bool answers) {
  // Stalled also updates the clock, so it is called on its own line; inside the && chain it could
  // be skipped.
  const bool stalled = Stall.Stalled(left);
  return pending && answers && !stalled;
}

void TTransferWaitForm::Follow(uint32_t left, bool pending, bool answers) {
  if (GoesOn(left, pending, answers)) return;
  // An empty queue counts as success only while the drive still answers.
  Finish(!pending && answers);
}

void TTransferWaitForm::Finish(bool completed) {
  Completed = completed;
  Timer_com->Enabled = false;
  // mrOk closes the window after a failure too; the outcome is in Completed alone.
  ModalResult = mrOk;
}

const wchar_t* TransferCaptionText() { return Tx(kTxtDataTransfer); }

void TransferStallClock::Start(uint64_t mark) {
  mark_ = mark;
  since_ = MonotonicMs();
}

// Any change of the mark, up or down, restarts the time. With a bound of 15000 and the last change
// at 20000, the stall begins at 35000.
bool TransferStallClock::Stalled(uint64_t mark, uint32_t boundMs) {
  const uint64_t now = MonotonicMs();
  if (mark != mark_) {
    mark_ = mark;
    since_ = now;
  }
  return now - since_ >= boundMs;
}

// A hold left by an early return or an exception is released as failed; after an explicit End this
// does nothing.
TransferLinkHold::~TransferLinkHold() { End(false); }

// An object counts once however often it is taken, which keeps g_holds balanced with End.
void TransferLinkHold::Take() {
  if (taken_) return;
  taken_ = true;
  ++g_holds;
}

void TransferLinkHold::End(bool endedWell) {
  if (!taken_) return;
  taken_ = false;
  --g_holds;
  g_lastHoldEndedWell = endedWell;
}

bool LinkHeldByTransfer() { return g_holds > 0; }

// A difference seen during a hold is remembered and answered with false. The first call after the
// hold returns true for it if the last hold ended well, even when differs is false by then;
// otherwise the debt is dropped and differs alone decides.
bool HeldImageRead::ReadNow(bool differs) {
  if (LinkHeldByTransfer()) {
    if (differs) owed_ = true;
    return false;
  }
  if (owed_) {
    owed_ = false;
    if (g_lastHoldEndedWell) return true;
  }
  return differs;
}

TQueueWaitForm::TQueueWaitForm(TComponent* AOwner, const wchar_t* name) : TTransferWaitForm(AOwner, name) {}

// With a Max of 20 and n = 1, the bar stands at 1 for 20 entries and at 16 for 5.
void TQueueWaitForm::Timer_comTimer(TObject*) {
  const int count = DrvQueueCount();
  const int n = DrvLink().ImageReadMark.load();
  // Only an impression of progress; in mode 1 n is what the last mode-0
  // wait left.
  ProgressBar_DatTxRx->Position = ProgressBar_DatTxRx->Max() + n - count;
  // Mode 1 looks only for its own command, whatever else is still queued.
  const bool pending = TransferWaitMode == 0 ? count >= n : DrvIsQueued(AwaitedCommand);
  Follow(DrvQueueLeft(), pending, DriveAnswers());
}

const wchar_t* TransferFailedText() { return Tx(kTxtTransferFailed); }

bool WaitSendQueue(const wchar_t* windowName, int n) { return ShowWindow(windowName, 0, n, 0); }

bool WaitQueuedRequest(const wchar_t* windowName, uint8_t c) { return ShowWindow(windowName, 1, 0, c); }

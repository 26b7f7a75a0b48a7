/*
 * Holds the caller in a small modal window until the drive queue has drained far enough or a given
 * command has left it. WaitSendQueue and Vc2WaitRequest both go through ShowWindow, which sets the
 * wait condition and starting figures before it enables the timer. Each tick reads the queue again
 * and closes the window when the wait is over. Completed then decides whether ShowWindow returns
 * true or shows the failure message and returns false.
 */
#include "vc2/main/Vc2formdattxrx.h"

#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/WindowParts.h"
#include "links/LinkMessage.h"
#include "platform/sys/Tick.h"

TVC2Form_DatTxRx* VC2Form_DatTxRx = nullptr;
uint32_t Vc2TransferStallMs = 15000;

namespace {

const LangText4 kTxtDataTransfer = {{L"Trasferimento dati", L"Data transfer", L"Le transfert de données", L"数据传输"}};

const LangText4 kTxtTransferFailed = {{L"Trasferimento dati non riuscito: il drive non risponde",
                                        L"Data transfer failed: the drive does not answer",
                                        L"Échec du transfert de données : le variateur ne répond pas",
                                        L"数据传输失败：驱动器无应答"}};

bool DriveAnswers() { return LinkFlagTest(0, LF0_LINK_UP); }

bool ShowWindow(MsgLine line, uint8_t mode, int n, uint8_t c) {
  // The waits do not nest: a second one while the window is up returns.
  if (VC2Form_DatTxRx) return true;
  VC2Form_DatTxRx = new TVC2Form_DatTxRx(Application);
  TVC2Form_DatTxRx* f = VC2Form_DatTxRx;
  if (line == MsgLine::Afe) f->Name = L"AfeForm_DatTxRx";
  f->TransferWaitMode = mode;
  // A count of zero or less becomes 1, which waits for an empty queue; n = 3 ends the wait with
  // two messages left.
  if (mode == 0)
    DrvLink().ImageReadMark.store(static_cast<uint16_t>(n <= 0 ? 1 : n));
  else
    f->AwaitedCommand = c;
  f->Caption = Vc2TransferCaptionText();
  f->ProgressBar_DatTxRx->Max = DrvQueueCount();
  // The stall clock must start before the timer does, or the first tick would measure from an
  // unset time.
  f->LastCount = DrvQueueCount();
  f->LastProgress = MonotonicMs();
  f->Timer_com->Enabled = true;
  f->ShowModal();
  const bool completed = f->Completed;
  // The pointer is cleared before the message box opens, so a wait started from then on gets a
  // window of its own.
  delete f;
  VC2Form_DatTxRx = nullptr;
  if (!completed) Application->MessageBox(Vc2TransferFailedText(), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
  return completed;
}

}  // namespace

void BuildTransferWaitWindow(TForm* f, const wchar_t* name, TProgressBar*& bar, TTimer*& timer, TNotifyEvent onTimer) {
  f->Name = name;
  f->BorderStyle = bsSizeToolWin;
  f->Position = poDesktopCenter;
  f->ClientWidth = 263;
  f->ClientHeight = 31;
  bar = AlignControl<TProgressBar>(f, f, nullptr, alClient);
  bar->Step = 1;
  timer = new TTimer(f, 30, false, std::move(onTimer));
}

// Growth of the queue restarts the stall clock just as shrinkage does. With the limit at 15000, a
// queue stuck at 4 messages ends the wait 15 seconds after its last change.
bool TransferWaitGoesOn(int count, bool pending, bool answers, int& lastCount, uint64_t& lastMove) {
  const uint64_t now = MonotonicMs();
  if (count != lastCount) {
    lastCount = count;
    lastMove = now;
  }
  return pending && answers && now - lastMove < Vc2TransferStallMs;
}

const wchar_t* Vc2TransferCaptionText() { return Tx(kTxtDataTransfer); }

TVC2Form_DatTxRx::TVC2Form_DatTxRx(TComponent* AOwner) : TForm(AOwner) {
  BuildTransferWaitWindow(this, L"VC2Form_DatTxRx", ProgressBar_DatTxRx, Timer_com,
                          Bind(this, &TVC2Form_DatTxRx::Timer_comTimer));
  OnDestroy = Bind(this, &TVC2Form_DatTxRx::FormDestroy);
}

void TVC2Form_DatTxRx::Timer_comTimer(TObject*) {
  const int count = DrvQueueCount();
  const int n = DrvLink().ImageReadMark.load();
  // Only an impression of progress; in mode 1 n is what the last mode-0
  // wait left.
  ProgressBar_DatTxRx->Position = ProgressBar_DatTxRx->Max() + n - count;
  const bool pending = TransferWaitMode == 0 ? count >= n : DrvIsQueued(AwaitedCommand);
  if (TransferWaitGoesOn(count, pending, DriveAnswers(), LastCount, LastProgress)) return;
  // A link that drops empties the queue: an empty queue without a drive
  // that answers is no completed transfer.
  Completed = !pending && DriveAnswers();
  // ModalResult is mrOk after a failure too; the outcome is carried by Completed alone, so it has
  // to be set before the window closes.
  Timer_com->Enabled = false;
  ModalResult = mrOk;
}

const wchar_t* Vc2TransferFailedText() { return Tx(kTxtTransferFailed); }

bool WaitSendQueue(MsgLine line, int n) { return ShowWindow(line, 0, n, 0); }

bool Vc2WaitRequest(uint8_t c) { return ShowWindow(MsgLine::Vc2, 1, 0, c); }

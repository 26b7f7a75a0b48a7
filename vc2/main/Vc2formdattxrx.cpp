#include "vc2/main/Vc2formdattxrx.h"

#include "core/Settings.h"
#include "links/LinkMessage.h"

TVC2Form_DatTxRx* VC2Form_DatTxRx = nullptr;

namespace {

const wchar_t* const kCaption[4] = {L"Trasferimento dati", L"Data transfer", L"Le transfert de données",
                                    L"数据传输"};

bool DriveAnswers() { return LinkFlagTest(0, LF0_LINK_UP); }

void ShowWindow(uint8_t mode, int n, uint8_t c) {
  // The waits do not nest: a second one while the window is up returns.
  if (VC2Form_DatTxRx) return;
  VC2Form_DatTxRx = new TVC2Form_DatTxRx(Application);
  TVC2Form_DatTxRx* f = VC2Form_DatTxRx;
  f->TransferWaitMode = mode;
  if (mode == 0)
    DrvLink().ImageReadMark.store(static_cast<uint16_t>(n <= 0 ? 1 : n));
  else
    f->AwaitedCommand = c;
  f->Caption = kCaption[UiLang()];
  f->ProgressBar_DatTxRx->Max = DrvQueueCount();
  f->Timer_com->Enabled = true;
  f->ShowModal();
  delete f;
  VC2Form_DatTxRx = nullptr;
}

}  // namespace

TVC2Form_DatTxRx::TVC2Form_DatTxRx(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC2Form_DatTxRx";
  BorderStyle = bsSizeToolWin;
  Position = poDesktopCenter;
  ClientWidth = 263;
  ClientHeight = 31;
  ProgressBar_DatTxRx = new TProgressBar(this);
  ProgressBar_DatTxRx->Parent = this;
  ProgressBar_DatTxRx->Align = alClient;
  ProgressBar_DatTxRx->Step = 1;
  Timer_com = new TTimer(this);
  Timer_com->Enabled = false;
  Timer_com->Interval = 30;
  Timer_com->OnTimer = Bind(this, &TVC2Form_DatTxRx::Timer_comTimer);
  OnDestroy = Bind(this, &TVC2Form_DatTxRx::FormDestroy);
}

void TVC2Form_DatTxRx::Timer_comTimer(TObject*) {
  const int count = DrvQueueCount();
  const int n = DrvLink().ImageReadMark.load();
  // Only an impression of progress; in mode 1 n is what the last mode-0
  // wait left.
  ProgressBar_DatTxRx->Position = ProgressBar_DatTxRx->Max() + n - count;
  bool wait;
  if (TransferWaitMode == 0)
    wait = count >= n && DriveAnswers();
  else
    wait = DrvIsQueued(AwaitedCommand) && DriveAnswers();
  if (wait) return;
  Timer_com->Enabled = false;
  ModalResult = mrOk;
}

void Vc2WaitSendQueue(int n) { ShowWindow(0, n, 0); }

void Vc2WaitRequest(uint8_t c) { ShowWindow(1, 0, c); }

/*
 * Runs two modal waits whose windows poll link counters on a timer and end their own modal loop.
 * Each opener publishes its window in a global pointer before ShowModal and clears it after the
 * delete; that pointer is what turns a nested call away, since messages keep being handled during
 * the wait. The queue wait reports its outcome to the caller, while the communication check
 * returns nothing.
 */
#include "vc1/files/Vc1formdattxrx.h"

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/UiHooks.h"
#include "links/forms/TransferWaitForm.h"
#include "links/msg/QueueProgress.h"

TVC1Form_DatTxRx* VC1Form_DatTxRx = nullptr;
TVC1Form_DatChk* VC1Form_DatChk = nullptr;

namespace {

const LangText4 kTxtCommCheck = {
    {L"Verifica comunicazione", L"Comunication verify", L"Vérification de la communication", L"通信验证"}};

bool Linked() { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) != 0; }
int Queued() { return _VC1.Link.QueueCount.load(); }

}  // namespace

// ================================================================== queue wait
TVC1Form_DatTxRx::TVC1Form_DatTxRx(TComponent* AOwner) : TTransferWaitForm(AOwner, L"VC1Form_DatTxRx") {}

void TVC1Form_DatTxRx::Timer_comTimer(TObject*) {
  const int count = Queued();
  // With Max 20 and Target 1, five queued requests give 16 and one gives 20. The bar is then full
  // but the wait still pending, because it ends below Target.
  ProgressBar_DatTxRx->Position = ProgressBar_DatTxRx->Max() - (count - Target);
  const bool pending = count >= Target;
  Follow(Vc1QueueLeft(), pending, Linked());
}

bool Vc1WaitSendQueue(uint16_t n) {
  if (VC1Form_DatTxRx) return true;
  auto* f = new TVC1Form_DatTxRx(Application);
  VC1Form_DatTxRx = f;
  // The count is never below zero, so a Target of 0 would stay pending even with an empty queue.
  f->Target = n == 0 ? 1 : n;
  f->StartWait(Queued(), Vc1QueueLeft());
  f->ShowModal();
  const bool completed = f->Completed;
  delete f;
  VC1Form_DatTxRx = nullptr;
  if (!completed) CoreMessageBox(TransferFailedText(), LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning);
  return completed;
}

// ================================================================== communication check
TVC1Form_DatChk::TVC1Form_DatChk(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC1Form_DatChk";
  BorderStyle = bsToolWindow;
  Position = poScreenCenter;
  ClientWidth = 334;
  ClientHeight = 37;
  ProgressBar_DatChk = new TProgressBar(this);
  ProgressBar_DatChk->Parent = this;
  ProgressBar_DatChk->Align = alClient;
  ProgressBar_DatChk->Step = 1;
  Timer_com = new TTimer(this, 30, false, Bind(this, &TVC1Form_DatChk::Timer_comTimer));
}

void TVC1Form_DatChk::Timer_comTimer(TObject*) {
  const uint32_t progress = _VC1.Vc1FlashData.CheckWaitedMs.load();
  ProgressBar_DatChk->Position = static_cast<int>(progress);
  // A check cycle that no longer counts (the link went) ends the wait too.
  const bool stalled = Stall.Stalled(progress);
  // Widening to 64 bits keeps a count beyond the int range large instead of negative. Reaching the
  // maximum and stalling both end with mrOk.
  if (static_cast<int64_t>(progress) < ProgressBar_DatChk->Max() && !stalled) return;
  Timer_com->Enabled = false;
  ModalResult = mrOk;
}

void Vc1ShowCommCheck(int32_t maximum, const UnicodeString& caption) {
  if (VC1Form_DatChk) return;
  auto* f = new TVC1Form_DatChk(Application);
  VC1Form_DatChk = f;
  f->Caption = caption;
  f->ProgressBar_DatChk->Max = maximum;
  f->Stall.Start(_VC1.Vc1FlashData.CheckWaitedMs.load());
  // Enabled only after Max and the stall clock are set, since the first tick already tests both.
  f->Timer_com->Enabled = true;
  f->ShowModal();
  delete f;
  VC1Form_DatChk = nullptr;
}

const wchar_t* Vc1CommCheckCaption() { return Tx(kTxtCommCheck); }

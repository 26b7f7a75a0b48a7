// Two small waiting windows of the VC1 line:
//   TVC1Form_DatTxRx  the VC1 send queue draining below a count
//                     (Vc1WaitSendQueue);
//   TVC1Form_DatChk   the elapsed time of the link's communication check
//                     (Vc1ShowCommCheck).
// Both read what the link threads leave on a 30 ms timer and close
// themselves; neither waits for ever: the queue wait ends when the drive
// stops answering (the link's failure path) or when the queue has not
// moved for TransferStallMs, and then says TransferFailedText()
// (the bound and the text every line's transfer windows share). A second
// call while a window is open returns at once. User-interface thread.
#pragma once
#include <cstdint>

#include "links/forms/TransferWaitForm.h"
#include "platform/ui/Vcl.h"

class TVC1Form_DatTxRx : public TTransferWaitForm {
 public:
  explicit TVC1Form_DatTxRx(TComponent* AOwner);
  void Timer_comTimer(TObject* Sender) override;

  uint16_t Target = 1;  // the wait ends below this count
};
extern TVC1Form_DatTxRx* VC1Form_DatTxRx;

class TVC1Form_DatChk : public TForm {
 public:
  explicit TVC1Form_DatChk(TComponent* AOwner);
  TProgressBar* ProgressBar_DatChk;
  TTimer* Timer_com;
  void Timer_comTimer(TObject* Sender);

  TransferStallClock Stall;  // on the check's elapsed count
};
extern TVC1Form_DatChk* VC1Form_DatChk;

// Waits until fewer than n requests (0 counts as 1) are queued. True when
// the queue drained (also when a window was already open); false, said with
// the failure text, when the drive stopped answering or the queue stalled.
bool Vc1WaitSendQueue(uint16_t n);
// Follows the communication check until its elapsed time reaches maximum.
void Vc1ShowCommCheck(int32_t maximum, const UnicodeString& caption);
// "Verifica comunicazione" in the language in use (the frame's caption).
const wchar_t* Vc1CommCheckCaption();

// The transfer progress window: a small modal window with a progress bar
// that the user-interface thread shows while the link thread works off a
// burst of queued messages. Timers and painting of other windows go on
// meanwhile. It closes itself on its 30 ms timer when its condition is met
// or the drive no longer answers; callers that need to know which test the
// link state themselves.
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"

class TVC2Form_DatTxRx : public TForm {
 public:
  explicit TVC2Form_DatTxRx(TComponent* AOwner);
  TProgressBar* ProgressBar_DatTxRx;
  TTimer* Timer_com;
  void Timer_comTimer(TObject* Sender);
  void FormDestroy(TObject*) {}

  uint8_t TransferWaitMode = 0;  // 0 queue length, 1 command code
  uint8_t AwaitedCommand = 0;
};

// The window while it is shown, else null.
extern TVC2Form_DatTxRx* VC2Form_DatTxRx;

// Waits until fewer than n messages are queued (n 0 counts as 1) or the
// drive stops answering. The target is shared with the link: the end of a
// whole-image read lowers it to the queue count + 1 so that the wait ends
// even while other messages remain queued.
void Vc2WaitSendQueue(int n);
// Waits until no message with command code c is queued or the drive stops
// answering.
void Vc2WaitRequest(uint8_t c);

// The transfer progress window: a small modal window with a progress bar
// that the user-interface thread shows while the link thread works off a
// burst of queued messages. Timers and painting of other windows go on
// meanwhile. It closes itself on its 30 ms timer when its condition is met,
// when the drive no longer answers (the link's failure path), or when the
// transfer has made no progress for Vc2TransferStallMs: no transfer waits
// for ever. A transfer that ends without its condition met tells the user
// so ("Trasferimento dati non riuscito ...") and the wait answers false.
#pragma once
#include <cstdint>

#include "links/LinkMessage.h"
#include "platform/ui/Vcl.h"

// The queue-wait window of every line: the small resizable tool window
// with its bar and its 30 ms timer. The line's tick draws the bar, asks
// GoesOn and, when the wait is over, calls Finish.
class TTransferWaitForm : public TForm {
 public:
  TProgressBar* ProgressBar_DatTxRx;
  TTimer* Timer_com;
  virtual void Timer_comTimer(TObject* Sender) = 0;
  void FormDestroy(TObject*) {}

  bool Completed = false;  // the condition was met
  int LastCount = -1;      // queue count at the last progress
  uint64_t LastMove = 0;   // MonotonicMs() of the last progress

  // Captioned, the bar's maximum and the progress from `queued` (the
  // queue's count now), the timer started.
  void StartWait(int queued);

 protected:
  TTransferWaitForm(TComponent* AOwner, const wchar_t* name);
  // Notes when count last moved, and says whether the wait goes on
  // (pending, the drive answers, and not stalled).
  bool GoesOn(int count, bool pending, bool answers);
  // The wait is over: its result, the timer stopped, the window closed.
  void Finish(bool completed);
};

class TVC2Form_DatTxRx : public TTransferWaitForm {
 public:
  explicit TVC2Form_DatTxRx(TComponent* AOwner);
  void Timer_comTimer(TObject* Sender) override;

  uint8_t TransferWaitMode = 0;  // 0 queue length, 1 command code
  uint8_t AwaitedCommand = 0;
};
// "Trasferimento dati" in the language in use (the windows' caption).
const wchar_t* Vc2TransferCaptionText();

// Longest time a transfer may go without progress while the link stays up
// (15 s; tests shorten it).
extern uint32_t Vc2TransferStallMs;
// Four-language message of a transfer that ended through the failure path.
const wchar_t* Vc2TransferFailedText();

// The window while it is shown, else null.
extern TVC2Form_DatTxRx* VC2Form_DatTxRx;

// Waits until fewer than n messages are queued (n 0 counts as 1) or the
// drive stops answering. The target is shared with the link: the end of a
// whole-image read lowers it to the queue count + 1 so that the wait ends
// even while other messages remain queued. The VC2 and AFE lines share the
// queue and the link records; the line only names the window. One window
// at a time for both lines: a wait while it is up returns at once.
bool WaitSendQueue(MsgLine line, int n);
inline bool Vc2WaitSendQueue(int n) { return WaitSendQueue(MsgLine::Vc2, n); }
// Waits until no message with command code c is queued or the drive stops
// answering.
bool Vc2WaitRequest(uint8_t c);

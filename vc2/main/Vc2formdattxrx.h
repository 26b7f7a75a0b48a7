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

class TVC2Form_DatTxRx : public TForm {
 public:
  explicit TVC2Form_DatTxRx(TComponent* AOwner);
  TProgressBar* ProgressBar_DatTxRx;
  TTimer* Timer_com;
  void Timer_comTimer(TObject* Sender);
  void FormDestroy(TObject*) {}

  uint8_t TransferWaitMode = 0;  // 0 queue length, 1 command code
  uint8_t AwaitedCommand = 0;
  bool Completed = false;        // the condition was met
  int LastCount = -1;            // queue count at the last progress
  uint64_t LastProgress = 0;     // tick of the last progress
};

// What the queue-wait windows of every line build alike: the small
// resizable tool window named name with its bar and its stopped 30 ms timer.
void BuildTransferWaitWindow(TForm* f, const wchar_t* name, TProgressBar*& bar, TTimer*& timer, TNotifyEvent onTimer);
// One tick of a queue wait: notes when count last moved, and says whether
// the wait goes on (pending, the drive answers, and not stalled).
bool TransferWaitGoesOn(int count, bool pending, bool answers, int& lastCount, uint64_t& lastMove);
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

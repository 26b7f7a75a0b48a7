// The transfer progress window of every line: a small modal window with a
// progress bar that the user-interface thread shows while the link thread
// works off a burst of queued messages. Timers and painting of other
// windows go on meanwhile. It closes itself on its 30 ms timer when its
// condition is met, when the drive no longer answers (the link's failure
// path), or when the transfer has made no progress for TransferStallMs: no
// transfer waits for ever. Progress is a message that left the queue: a
// chained read keeps its count while it moves, and messages queued behind
// a transfer that stands still are none. A transfer that ends without its condition met tells the user so
// ("Trasferimento dati non riuscito ...") and the wait answers false.
#pragma once
#include <cstdint>

#include "links/msg/LinkMessage.h"
#include "platform/sys/NonCopyable.h"
#include "platform/ui/Vcl.h"

// Longest time a transfer may go without progress while the link stays up
// (15 s; tests shorten it).
extern uint32_t TransferStallMs;

// A send or store window's hold on the link while its transfer runs: the
// main frames start no transfer of their own behind it. A whole-image read
// that a control-source change asked for meanwhile would wait in a window
// of its own, tell the user a second time when the drive goes, and take
// the drive's half-written image into image 0; the frame puts it off
// (HeldImageRead) and makes it once the transfer has ended well. One
// transfer window runs at a time (they are modal); user-interface thread.
class TransferLinkHold : NonCopyable {
 public:
  TransferLinkHold() = default;
  // A hold still taken (the window closed while its transfer ran) ends as
  // not ended well.
  ~TransferLinkHold();
  // The transfer starts (a new one after an end, or again after a loss).
  void Take();
  // The transfer is over; `endedWell`: the drive confirmed all of it.
  void End(bool endedWell);
  bool Taken() const { return taken_; }

 private:
  bool taken_ = false;
};
// Some window's transfer holds the link now.
bool LinkHeldByTransfer();

// The whole-image read a frame's poll makes when the drive reports another
// control source than image 0 holds, put off while a transfer holds the
// link. Once the hold is gone the read put off is made when the transfer
// ended well; after a failed one the drive's source is compared afresh (a
// lost link reads the whole image when it connects again).
class HeldImageRead {
 public:
  // `differs`: the drive's source is not image 0's now. True when the frame
  // is to take the drive's source and read the whole image now.
  bool ReadNow(bool differs);

 private:
  bool owed_ = false;
};

// The stall clock of every transfer window: a transfer goes on while it
// moves and ends once it has stood still for the bound. What moves is the
// window's mark (messages that left a queue, a block send's answered
// chunks and written bytes, a check's count): any change of it is progress
// and starts the clock again.
class TransferStallClock {
 public:
  // The clock started now, at `mark`.
  void Start(uint64_t mark);
  // Notes progress; true once the mark has not changed for `boundMs`.
  bool Stalled(uint64_t mark, uint32_t boundMs = TransferStallMs);

 private:
  uint64_t mark_ = 0;
  uint64_t since_ = 0;  // MonotonicMs() of the last progress
};

// The queue-wait window of every line: the small resizable tool window
// with its bar and its 30 ms timer. The line's tick draws the bar and
// hands its queue to Follow.
class TTransferWaitForm : public TForm {
 public:
  TProgressBar* ProgressBar_DatTxRx;
  TTimer* Timer_com;
  virtual void Timer_comTimer(TObject* Sender) = 0;
  void FormDestroy(TObject*) {}

  bool Completed = false;  // the condition was met
  TransferStallClock Stall;  // on the messages that have left the queue

  // Captioned, the bar's maximum and the progress from `queued` (the
  // queue's count now) and `left` (the messages that have left it), the
  // timer started.
  void StartWait(int queued, uint32_t left);

 protected:
  TTransferWaitForm(TComponent* AOwner, const wchar_t* name);
  // One tick of every line's wait: notes when the queue last moved (`left`,
  // the messages that have left it, counted up); the wait goes on
  // while pending, the drive answers and it has not stalled. Once it ends
  // it is completed only when nothing is pending and the drive still
  // answers (a link that drops may empty its queue).
  void Follow(uint32_t left, bool pending, bool answers);

 private:
  bool GoesOn(uint32_t left, bool pending, bool answers);
  // The wait is over: its result, the timer stopped, the window closed.
  void Finish(bool completed);
};

// The wait on the send queue the USB and Ethernet lines share (the link's
// queue and records), named by the line that waits.
class TQueueWaitForm : public TTransferWaitForm {
 public:
  TQueueWaitForm(TComponent* AOwner, const wchar_t* name);
  void Timer_comTimer(TObject* Sender) override;

  uint8_t TransferWaitMode = 0;  // 0 queue length, 1 command code
  uint8_t AwaitedCommand = 0;
};
// "Trasferimento dati" in the language in use (the windows' caption).
const wchar_t* TransferCaptionText();

// Four-language message of a transfer that ended through the failure path.
const wchar_t* TransferFailedText();

// The window while it is shown, else null.
extern TQueueWaitForm* QueueWaitForm;

// Waits until fewer than n messages are queued (n 0 counts as 1) or the
// drive stops answering. The target is shared with the link: the end of a
// whole-image read lowers it to the queue count + 1 so that the wait ends
// even while other messages remain queued. The lines that share the queue
// and the link records differ only in the window's name. One window at a
// time for all of them: a wait while it is up returns at once.
bool WaitSendQueue(const wchar_t* windowName, int n);
// Waits until no message with command code c is queued or the drive stops
// answering.
bool WaitQueuedRequest(const wchar_t* windowName, uint8_t c);

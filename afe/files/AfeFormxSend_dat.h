// The AFE send window and the sends of whole data sets into the AFE: the
// default data, the live image (the frame's send button) and the store of
// the closing question.
//
// The opener fills the AFE TransferDescriptor (_AFE.Transfer): the staging
// copy, the range (image bytes 28..3659 for every send of the frame), the
// expected length (LengthCopy), flag bits 0 and 1 and the completion
// action, then shows the window. Its send button writes the block in
// chunks (the link layer sends each next chunk when the last one is
// answered) and asks the drive with result block 1 for its stored count
// while fewer than 10 messages are queued. The send is finished only when
// the link sent every chunk (Done), the drive reports the whole count
// stored and its status flag bit 1 (still storing) is clear: then "Scrittura
// terminata" in green and the completion action. A send that makes no
// progress for TransferStallMs, or whose drive stops answering, ends
// with TransferFailedText() and closes the window; no completion action
// runs then. User-interface thread; the link thread moves the descriptor.
#pragma once
#include <cstdint>

#include "core/forms/SendWindowParts.h"
#include "links/forms/TransferWaitForm.h"
#include "platform/ui/Vcl.h"

// The warning stands in a frame panel, the gauge in a panel of its own.
class TAfeFormSend_dat : public TSendDriveWindow {
 public:
  explicit TAfeFormSend_dat(TComponent* AOwner);

  TPanel* Panel_str_speed;
  TPanel* Panel_cornice_testo;
  TPanel* Panel_CGauge_dat_check;

  void FormShow(TObject* Sender);
  void BitBtn_send_allClick(TObject* Sender) override;
  void Timer_monitor_serialeTimer(TObject* Sender) override;

  // A send is running / the previous tick saw a compatible link.
  uint8_t SendingActive = 0;
  uint8_t SendOnline = 0;
  // The gauge: the drive's stored count of its total.
  uint32_t GaugeMax = 0, GaugeValue = 0;
  // A send ended with every chunk out and every byte stored / failed.
  bool Finished = false;
  bool Failed = false;
  // When the running send (its answered chunks, the stored count) last
  // moved.
  TransferStallClock Stall;  // on BlockSendMark
  TransferLinkHold Hold;     // taken while a send runs
};
extern TAfeFormSend_dat* AfeFormSend_dat;

// Called every 10 ms by the window's timer while it exists.
void AfeSendWindowTick();

// The descriptor for image bytes 28..3659 of the staging copy: flag bits 0
// and 1, Done cleared, the completion action.
void AfePrepareTransferRange(void (*completion)());
// Staging := a copy of image (8184 bytes), the rest of the buffer cleared.
void AfeStageImage(const uint8_t* image);
// The opener's part once the descriptor is filled: the window with its
// title and the red warning "Tutti i dati saranno riscritti!", modally;
// true when a send in it finished.
bool AfeShowSendWindow(const UnicodeString& title);
// Staging := image 0, range and flags as above (completion left as it is).
void PrepareImageTransfer();
// Completion of a send of the live image: the saved copy follows image 0.
void OnImageSent();
// Completion of the default-data send: image 0 takes bytes 28..3659 of the
// staging copy, the page tree and shown page follow, the first-read work
// runs again.
void OnDefaultDataSent();
// The completion steps of a send that replaces image bytes start..end: they
// take the staging copy's bytes, the saved copy follows image 0, the data
// count as unmodified, the page tree (when the control source changed) and
// the shown page follow, and the first-read work and the alarm log run
// again. The subtree is rebuilt when the control source image 0 had before
// the copy differs from the one the tree was built for; with
// compareSentSource, when the one it has after (kept in ControlSource[0]).
void AfeTakeSentImage(uint32_t start, uint32_t end, bool compareSentSource = false);
// The frame's default-data button (only with compatible firmware): defaults
// of the drive's size and voltage class, keeping the drive's energy
// counters at image 348..363.
void AfeSendDefaultData();
// The frame's send button (only with compatible firmware).
void AfeSendLiveImage();
// "Yes" to the closing question: true only when the drive stored every byte.
bool SendImageToDrive();

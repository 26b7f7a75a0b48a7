// Sending whole data sets into the connected VC2 drive as one block
// transfer of image bytes: the offline drive data and motor block (image 1),
// the default data of the frame's default-data button, and the store-all of
// the live image (the frame's store button and "Yes" at closing).
//
// The transfer descriptor is _VC2.Transfer: the sender fills the staging
// copy, the range (start, end, total length; LengthCopy holds the expected
// byte count), the flags (bit 0 store, bit 1 option bit of the last chunk,
// bit 2 the send offers the overwrite-generic-data choice) and the
// completion callback; the link layer sends the chunks and sets Done when
// the last one is acknowledged. The windows then ask the drive for its
// progress (result block 1) until it reports every byte written and is no
// longer busy.
//
// A transfer counts as finished only when the link acknowledged every chunk
// AND the drive reported all bytes written; a queue too full to ask again
// means "not yet", never "finished".
#pragma once
#include <cstdint>

#include "core/forms/SendWindowParts.h"
#include "links/forms/TransferWaitForm.h"
#include "platform/ui/Vcl.h"

class Stbarx;

// ---- merge rules (pure, for the senders and the tests) ------------------------
struct Vc2DriveSendInputs {
  const uint8_t* Offline = nullptr;  // image 1 (8184 bytes)
  const uint8_t* Live = nullptr;     // image 0 (8184 bytes)
  uint16_t Pwm = 0;                  // the frequency to send (scratch word)
  uint16_t I2tTime = 0;              // the drive size row's I2t time
  bool OfflineIsDefault = false;     // image 1 came from the default-data button
};
// The staging image of an offline drive data send: image 1 with what must
// stay the drive's own taken from image 0.
void Vc2BuildDriveSendImage(const Vc2DriveSendInputs& in, uint8_t* out);
// The u16 at byte offset `off` of the drive-size row of `sizeCode` for the
// current model; 0 when there is no such row.
uint16_t Vc2SizeRowWord(uint8_t sizeCode, uint32_t off);

// ---- the senders ----------------------------------------------------------------
// Store-all set-up of the live image: start 28, end 8184, 8156 bytes,
// flags bits 0 and 1, Done cleared; the callback is left as it is.
void Vc2PrepareImageTransfer();
// The frame's store button (BitBtn_invia): only with a compatible drive.
void Vc2StoreAllButton();
// Completion of the store button's transfer: the saved copy follows image 0.
void Vc2OnAllDataSent();
// "Yes" to the closing question: runs the automatic store window. True only
// when the drive confirmed every byte; false (the frame stays open) when the
// drive does not answer, the firmware is incompatible or the transfer did
// not complete.
bool Vc2StoreAllData();
// The frame's default-data button: sends a complete set of defaults.
void Vc2SendDefaultData();
void Vc2OnDefaultDataSent();
// The send buttons of the offline drive data and motor data windows.
void Vc2SendOfflineDriveData();
void Vc2SendOfflineMotorData();
void DriveDataSendComplete();
void MotorDataSendComplete();
// Fills the frame's services (store button, default-data send, store-all).
void Vc2InstallSendServices();
// The descriptor for a range of its staging copy (start to end), its flags
// and completion callback; Done and progress cleared.
void Vc2SetTransferRange(uint32_t start, uint32_t end, uint8_t flags, void (*callback)());
// The send window, modally, with its title and the red warning line; the
// transfer starts when the user presses its send button.
void Vc2ShowSendDriveWindow(const UnicodeString& title, const UnicodeString& warning);
// After new data went into image 0: the control subtree of the page tree
// is rebuilt when the control source changed from `controlSourceBefore`,
// and the shown page is built again and loaded.
void Vc2RefreshMainPageAfterSend(uint16_t controlSourceBefore);

// The scratch word of the descriptor: the PWM frequency a drive data send
// writes (0.1 kHz), set by the sender and by the PWM check dialog.
uint16_t& Vc2PwmScratch();
// Whether image 1 holds the default data of the frame's default-data button
// (taken from the frame's file commands).
bool Vc2OfflineDataIsDefault();

// How long the automatic store window waits without any progress (a chunk
// answered, more bytes reported written) before it gives up (tests shorten
// it).
extern uint32_t Vc2StoreStallMs;

// ---- the progress windows -------------------------------------------------------
class TVC2Form_send_drive : public TSendDriveWindow {
 public:
  explicit TVC2Form_send_drive(TComponent* AOwner);

  TPanel* Panel_str_speed;
  TPanel* Panel_overwrite_generic_data;
  TCheckBox* CheckBox_overwrite_generic_data;
  TPanel* Panel_overwrite_generic_data_on_off;

  void FormShow(TObject* Sender);
  void BitBtn_send_allClick(TObject* Sender) override;
  void CheckBox_overwrite_generic_dataClick(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender) override;

  // A running send that stopped moving (no chunk answered and no more bytes
  // reported written within TransferStallMs) or that lost the link: stopped
  // and reported.
  void StopFailed();

  bool Running = false;
  bool LinkSeen = false;
  bool Finished = false;  // a transfer ended with every byte confirmed
  uint32_t GaugeCount = 0xFFFFFFFF;
  TransferStallClock Stall;  // on BlockSendMark
  TransferLinkHold Hold;     // taken while a send runs
  unsigned Ticks = 0;
};
extern TVC2Form_send_drive* VC2Form_send_drive;

class TVC2Form_send_dat : public TForm, public StoreWindowControls, public TwoCellStatusBar {
 public:
  explicit TVC2Form_send_dat(TComponent* AOwner);
  ~TVC2Form_send_dat() override;

  void FormShow(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void Start();

  bool LinkLost = false;
  bool Finished = false;
  bool FirstChunkPending = false;
  bool Failed = false;
  uint32_t LastTick = 0;
  TransferStallClock Stall;  // on BlockSendMark, bound Vc2StoreStallMs
  TransferLinkHold Hold;     // taken from the start to the end of the store
  uint32_t LastProgress = 0xFFFFFFFF;
  unsigned Ticks = 0;
};
extern TVC2Form_send_dat* VC2Form_send_dat;

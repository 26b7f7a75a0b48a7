// The VC1 line's data downloads and their progress windows:
//   TVC1Form_send_dat    the store of all data that closing and
//                        disconnecting ask for (starts at once, closes
//                        itself a second after the drive reports the end);
//   TVC1Form_send_drive  a block of drive data (send button, default data,
//                        offline data), started by its send button;
//   TVC1Form_send_motor  the 60-byte motor record (CMD_SEND_DATA).
//
// The windows queue requests through the serial link (links/serial/sercom.h) and
// read, on a fast timer, what the link thread left: the chunks follow each
// other on their acknowledgements (_VC1.Link.Transfer), the drive's
// progress count arrives in result block 1 (_VC1.Link.Results). A transfer
// is complete when the count reaches the opener's target and the drive's
// busy bit (status flag bit 3) is clear.
//
// Every wait is bounded: a transfer whose count does not move for
// TransferStallMs (the one bound of every line's transfer windows) ends
// with TransferFailedText() and its window closes; "complete" is then
// never shown. A download in the drive or motor window whose link goes is
// over too: TransferFailedText() once, the window left open for a new send
// once the link is back. Closing a window while its download runs asks first; once
// closed, the download is still followed (bounded the same way) and its
// completion still updates the images, so image and drive never silently
// differ. User-interface thread only.
#pragma once
#include <cstdint>

#include "core/forms/SendWindowParts.h"
#include "platform/ui/Vcl.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/model/Vc1Image.h"

class Stbarx;

// ---- staging -----------------------------------------------------------------------
// Fills the transfer for a block of view 6 (drive order): range
// [start, end), target count 2 x length + 2 (4824 for the whole image),
// the completion callback (null: none), the chunk-continued flag cleared.
void Vc1StageBlockTransfer(uint16_t start, uint16_t end, void (*completion)());
// The target count of the staged transfer.
uint16_t Vc1TransferTarget();

// ---- the openers ---------------------------------------------------------------------
// Store of all data (closing, disconnecting): the live image in drive order,
// bytes 28..2407, in TVC1Form_send_dat. Stored only when the drive reported
// the end; Failed (said with the failure text) when the link is down or
// the progress stalled; TimedOut after limitMs in all; Cancelled when the
// user closed the window first.
Vc1StoreResult Vc1ShowSaveAllData(uint32_t limitMs);
// The frame's send button: the live image, completion Vc1OnDriveDataSent.
void Vc1SendDriveDataWindow();
// The frame's default-data button: view 6 holds the defaults (drive
// order); completion Vc1OnDefaultsSent.
void Vc1SendDefaultDataWindow();
// The drive-data window with a headline and the staged transfer (also the
// offline editor's and the EEPROM windows').
void Vc1ShowSendDriveWindow(const UnicodeString& headline);
// The motor data editor's send: Vc1MotorEditRecord to the drive.
void Vc1ShowSendMotorWindow();
// Closes the drive and motor windows when open; true when one was.
bool Vc1CloseSendWindows();

// The motor record the motor data editor edits (host order) and its saved
// copy, against which the editor detects changes.
extern Vc1MotorRecord Vc1MotorEditRecord;
extern Vc1MotorRecord Vc1MotorEditSaved;

// A download whose window was closed while it ran: still followed.
bool Vc1TransferFollowed();

// ---- windows -----------------------------------------------------------------------
class TVC1Form_send_dat : public TForm, public StoreWindowControls {
 public:
  explicit TVC1Form_send_dat(TComponent* AOwner);
  ~TVC1Form_send_dat() override;

  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void StartDownload();

  bool LinkLost = false;
  bool Done = false;
  bool Stalled = false;
  bool TimedOut = false;
  uint32_t LimitMs = kVc1StoreLimitMs;
  uint64_t StartedAt = 0;
  uint64_t LastIncomplete = 0;
  uint64_t LastChange = 0;
  int ShownCount = -1;
};
extern TVC1Form_send_dat* VC1Form_send_dat;

// BitBtn_send_all is BitBtn_continua of the motor window.
class TVC1Form_send_drive : public TSendDriveWindow {
 public:
  // motor: the motor window (CMD_SEND_DATA of the edited record).
  TVC1Form_send_drive(TComponent* AOwner, bool motor);

  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void BitBtn_send_allClick(TObject* Sender) override;
  void Timer_monitor_serialeTimer(TObject* Sender) override;

  const bool Motor;
  bool WasLinked = false;
  bool Sending = false;
  bool Finished = false;  // the last download ended with the drive's end
  unsigned Completions = 0;
  uint64_t LastChange = 0;
  int ShownCount = -1;
};
extern TVC1Form_send_drive* VC1Form_send_drive;
extern TVC1Form_send_drive* VC1Form_send_motor;
using TVC1Form_send_motor = TVC1Form_send_drive;

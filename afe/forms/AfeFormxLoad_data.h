// The AFE offline data editor: TAfeForm_load_data, the modal window in which
// an AFE parameter set (default data or an .ivt file) is edited in image 1
// through the AFE page tree of view 1, saved, printed and sent to the
// connected AFE.
//
// It is the drive data window every line shares
// (core/forms/OfflineDataForm.h) with the AFE line's record: AFE images
// and file format, defaults of the drive's size and class, the AFE page
// tree, the AFE link and state cells, the AFE send. The frame's "defaults" and file-open
// commands (afe/files/AfeFileCommands.h) run it through
// g_AfeFrameServices.ShowOfflineEditor, filled by AfeInstallOfflineEditor.
//
// The send writes image bytes 28..3659 of a copy of image 1 in which what
// must stay the drive's own is taken from image 0; image 1 itself stays as
// loaded or edited. User-interface thread.
#pragma once
#include <cstdint>

#include "core/forms/OfflineDataForm.h"

class TAfeForm_load_data : public TLineDriveDataForm {
  using TLineDriveDataForm::TLineDriveDataForm;
};
// The AFE window open now.
extern TOfflineDataForm* AfeForm_load_data;

// The AFE line's part of the window.
const OfflineDriveLine& AfeOfflineDriveLine();

// ---- the send ----------------------------------------------------------------
struct AfeOfflineSendInputs {
  const uint8_t* Offline = nullptr;  // image 1 (8184 bytes)
  const uint8_t* Live = nullptr;     // image 0 (8184 bytes)
  uint16_t Pwm = 0;                  // the PWM frequency to write (0.1 kHz)
  uint16_t I2tTime = 0;              // the I2t time of the drive's size row
};
// The image to send (8184 bytes into out): image 1 with the PWM frequency
// and I2t time given, the drive's voltage class (bits 1..2 of byte 56) and
// energy counters (348..363), the CANopen bit (byte 92 bit 4) following the
// control source (offset 94), and, for data of another voltage class, the
// drive's voltage thresholds (38..45) and braking-resistor data (364..373).
void AfeBuildOfflineSendImage(const AfeOfflineSendInputs& in, uint8_t* out);
// The editor's send button: only with compatible firmware; asks for a
// change of voltage class, runs the PWM check of g_AfeFrameServices and
// shows the send window.
void AfeSendOfflineData();
// Completion of that send: image 0 takes the bytes sent, the frame's tree
// and page follow, the first-read work and the alarm log run again.
void AfeOfflineSendDone();

// Fills g_AfeFrameServices.ShowOfflineEditor. The program (app/wiring)
// and the tests call this one installation.
void AfeInstallOfflineEditor();

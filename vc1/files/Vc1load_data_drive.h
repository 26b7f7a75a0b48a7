// The VC1 offline drive data editor TVC1Form_load_data_drive: VC1 drive
// data (an .ivt file or default data) edited in image 1 through the VC1
// page tree of view 1, saved, printed and sent to the connected drive.
//
// It is the drive data window every line shares
// (core/forms/OfflineDataForm.h) with the VC1 line's record: the VC1 images
// (2412 bytes) and file format, the defaults of the drive's size and
// voltage class, the VC1 tree, the VC1 link and alarm cells, the drive's
// power-on bit refusing the send, and the VC1 send. The frame's file
// buttons (vc1/files/Vc1FileCommands.h) run it through
// g_Vc1FrameServices.ShowOfflineDriveEditor, filled by
// Vc1InstallOfflineEditors.
//
// The send writes bytes 28..2407 of a copy of image 1 in which the drive's
// voltage class stays the drive's and, for data of another class, its
// voltage thresholds and braking-resistor data as well; image 1 itself
// stays as loaded or edited. User-interface thread.
#pragma once
#include <cstdint>

#include "core/forms/OfflineDataForm.h"

class TVC1Form_load_data_drive : public TLineDriveDataForm {
  using TLineDriveDataForm::TLineDriveDataForm;
};
// The VC1 window open now.
extern TOfflineDataForm* VC1Form_load_data_drive;

// The VC1 line's part of the window.
const OfflineDriveLine& Vc1OfflineDriveLine();

// Default data of the connected drive's size and voltage class (the ones
// the frame took from the drive's image) into image.
void Vc1DefaultsOfConnectedDrive(uint8_t* image);

// The image to send (kVc1ImageSize bytes into out, host order): the offline
// image with the live image's voltage class (bits 0..1 of byte 64) and,
// when the classes differ, the live voltage thresholds and hystereses
// (38..45) and braking-resistor data (54..63).
void Vc1BuildOfflineSendImage(const uint8_t* offline, const uint8_t* live, uint8_t* out);
// The editor's send button: only with compatible firmware; asks for a
// change of voltage class, then the send window for bytes 28..2407.
void Vc1SendOfflineDriveData();
// Completion of that send: the live image takes the bytes sent, the frame's
// tree and page follow, the image-receipt steps and the alarm log run again.
void Vc1OnFileDataSent();

// Fills g_Vc1FrameServices.ShowOfflineDriveEditor and ShowMotorEditor (the
// motor data editor, vc1/files/Vc1load_motor.h). The program
// (app/wiring) and the tests call this one installation.
void Vc1InstallOfflineEditors();

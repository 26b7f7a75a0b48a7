// What ties the cam editor's working copy to the drive, without windows:
// the cam data of an image, the comparison behind "Modificato", the
// bus-owned test, the send's transfer set-up and its end, and taking the
// drive's cam data while a fieldbus master owns the parameters.
//
// The images and the transfer descriptor are the line's (g_CamLine's
// records, cam/CamLine.h), read and written under its lock; everything
// else runs on the user-interface thread. Without the line's records the
// image data read as empty and nothing is written.
#pragma once
#include <cstdint>

#include "core/CamRecords.h"
#include "core/Globvar.h"

// Image offsets of the cam data.
constexpr uint32_t kCamDataStart = kCamDataImageOffset;                   // 3260
constexpr uint32_t kCamDataEnd = kCamDataImageOffset + sizeof(CamData);  // 5324

struct CamLineRecords;
// The line's records (null: none installed).
const CamLineRecords* CamRecords();

// The cam data of image 0..5 (4: the read-back copy of the live image).
CamData CamImageData(unsigned image);
void CamPutImageData(unsigned image, const CamData& cams);

// True when the cams of image differ from the working copy, or the cam
// being edited differs from its place in the working copy.
bool CamDataDiffers(const AppCamRecord& cam, const CamData& image);

// The fieldbus master owns the drive's parameters: live view, drive
// connected with compatible firmware (rights bit 0), the tool does not
// command it (rights bit 3 clear) and it is commanded over a bus.
bool CamBusOwned(uint16_t viewIndex, uint16_t rights, uint8_t busControlState);
// The same for the current records.
bool CamBusOwnedNow();
// The link runs and the drive answers in normal communication.
bool CamLinkRunning();

// The send: the edits of the current cam stored, the transfer descriptor
// set to the cam block (store flag, 3260..5324, 2064 bytes) with a cleared
// transmit image holding the working copy, and `done` as its completion.
void CamPrepareSend(AppCamRecord& cam, void (*done)());
// A send the drive confirmed: the working copy becomes the live image's
// cams, the frame's unsaved-data marker and "Modificato" are cleared.
void CamSendConfirmed(AppCamRecord& cam);

enum class CamDriveChange : uint8_t { None, Taken, Refused };
// Bus-owned following, the comparison step: when the read-back cams differ
// from the live image's (or their counts from the snapshot), they become
// the live image's and the working copy. Counts that do not fit the pool
// are refused and change nothing.
CamDriveChange CamTakeDriveData(AppCamRecord& cam);

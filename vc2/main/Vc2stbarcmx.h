// Status bars of the VC2 line: the cell painters (drive state, run state,
// DC bus, firmware, hardware, auto-save; the COM and alarm cells of the
// tool windows; the link cell is the USB and Ethernet links' own,
// links/forms/LinkStateCell.h), the main frame's cell table, and the names
// of the drive's 32 error bits. Painters only read global state.
#pragma once
#include <cstdint>

#include "core/forms/Stbar.h"
#include "links/forms/LinkStateCell.h"
#include "platform/sys/Str.h"

class TImage;

void PaintDriveStateCell(TImage* image, StbarCell** cells, uint16_t index);
void PaintRunStateCell(TImage* image, StbarCell** cells, uint16_t index);
void PaintDcBusCell(TImage* image, StbarCell** cells, uint16_t index);
void PaintFirmwareCell(TImage* image, StbarCell** cells, uint16_t index);
void PaintHardwareCell(TImage* image, StbarCell** cells, uint16_t index);
void PaintAutoSaveCell(TImage* image, StbarCell** cells, uint16_t index);
void PaintComCell(TImage* image, StbarCell** cells, uint16_t index);
void PaintAlarmCell(TImage* image, StbarCell** cells, uint16_t index);

void PaintNoticeCell(TImage* image, StbarCell** cells, uint16_t index);

// The main frame's cells: 0 link, 1 drive state, 2 run state, 3 DC bus,
// 4 firmware, 5 hardware, 6 auto-save, 7 the frame's notice
// (Vc2FrameState.RemoteNotice).
StbarCell** Vc2MainStatusCells();
constexpr uint16_t kVc2NoticeCell = 7;
// The text of a remote-control notice in the UI language ("" for none).
UnicodeString Vc2RemoteNoticeText(uint8_t notice);

// Names of the drive error bits: row = bit, then language, 32 characters
// and a terminator. Rows 29 and 30 follow the machine function
// (Vc2SetMachineAlarmNames).
constexpr unsigned kDriveAlarmNameWidth = 33;
extern wchar_t DriveAlarmNames[32][4][kDriveAlarmNameWidth];
// The name of error bit `bit` in the UI language ("-----" beyond 31).
UnicodeString DriveAlarmName(unsigned bit);
// Rows 29 and 30 for a winder function (true) or the servo press (false).
void Vc2SetMachineAlarmNames(bool winder);
// The winder's names of rows 29 and 30 ("Avv./Svolg. Com", "Allar.
// Svolg./Guidaf."), `which` 0 or 1, in language `lang`.
const wchar_t* Vc2WinderAlarmName(unsigned which, unsigned lang);

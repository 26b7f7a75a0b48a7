// What the VC1 bus control pages ("Controllo" under "ModBus" and under
// "CanOpen CiA402") share: the drive's control and status words as its
// status record reports them, the two hex rows that show them, and the
// captions of the page's group and of its two bit tables.
// User-interface thread only.
#pragma once
#include <cstdint>

#include "pages/PagePattern.h"

struct Vc1DriveWords {
  uint16_t status, control;
  int8_t mode;  // the drive's mode of operation, the high byte of the second word
};
// Read under the image lock.
Vc1DriveWords Vc1ReadDriveWords();

// The "Control Word[Hex]" and "Status Word[Hex]" rows, in that order, at the
// bottom of what the group holds so far.
void NewVc1DriveWordRows(TPageFrame& page, TWinControl* group, TPanel*& controlStr, TPanel*& controlDat,
                         TPanel*& statusStr, TPanel*& statusDat);

// The group's title and the captions of the control and status word tables.
void ShowVc1DriveWordCaptions(TGroupBox* group, TGroupBox* controlWord, TGroupBox* statusWord);

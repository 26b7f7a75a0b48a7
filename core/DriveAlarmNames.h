// The drive's own names of its alarm bits 0..27, which the VC1 and the VC2
// drives share (Italian, English, French, Chinese). Each line adds what is
// its own beyond bit 27. Constant; any thread.
#pragma once

constexpr unsigned kDriveAlarmSharedNames = 28;
extern const wchar_t* const kDriveAlarmNamesShared[kDriveAlarmSharedNames][4];

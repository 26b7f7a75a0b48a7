// The drive's own names of its alarm bits 0..27, which the VC1 and the VC2
// drives share (Italian, English, French, Chinese). Each line adds what is
// its own beyond bit 27. Constant; any thread.
#pragma once
#include <cstdint>

constexpr unsigned kDriveAlarmSharedNames = 28;
extern const wchar_t* const kDriveAlarmNamesShared[kDriveAlarmSharedNames][4];

// The CiA 301 emergency code each drive alarm 0..31 sends (the AFE uses
// the same table); alarms 4, 5 and 10 send none and carry 0.
constexpr unsigned kDriveEmcyCodeCount = 32;
extern const uint16_t kDriveEmcyCodes[kDriveEmcyCodeCount];

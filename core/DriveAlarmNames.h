// The drive's own names of its alarm bits 0..27, which the VC1 and the VC2
// drives share (Italian, English, French, Chinese). Each line adds what is
// its own beyond bit 27. Constant; any thread.
#pragma once
#include <cstdint>

constexpr unsigned kDriveAlarmSharedNames = 28;
extern const wchar_t* const kDriveAlarmNamesShared[kDriveAlarmSharedNames][4];

// Bits 28..31 as the drive names them until a machine function renames 29
// and 30 (28 DC bus half, 29..31 the servo press' own).
constexpr unsigned kDriveAlarmNameCount = 32;
extern const wchar_t* const kDriveAlarmNamesOwn[kDriveAlarmNameCount - kDriveAlarmSharedNames][4];
// The name of bit `bit` (0..31) in language `lang` (0..3) before any
// machine function renames it; null beyond either range.
const wchar_t* DriveAlarmDefaultName(unsigned bit, unsigned lang);

// The CiA 301 emergency code each drive alarm 0..31 sends (the AFE uses
// the same table); alarms 4, 5 and 10 send none and carry 0.
constexpr unsigned kDriveEmcyCodeCount = 32;
extern const uint16_t kDriveEmcyCodes[kDriveEmcyCodeCount];

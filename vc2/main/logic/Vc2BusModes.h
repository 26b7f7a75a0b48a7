// Value mappings of the fieldbus control sources that the fieldbus pages,
// the main frame and the print list share: CiA 402 modes of operation and
// PROFIdrive operating modes to the index of their mode lists and back, a
// CANopen emergency code to the drive alarm it reports, a PDO transmission
// type to its text, and the two CiA 402 option-code lists (motion profile
// type, torque profile type).
//
// Static constant data, no window code; any thread may call these. Every
// index a caller gets back may be passed to the matching name function,
// which answers "-----" for an index without a text, so a value read from a
// drive or a file never indexes past a list.
#pragma once
#include <cstdint>

// ---- CiA 402 modes of operation (object 6060h, image 7128, signed byte) ---------

// Entries of the mode list; the index kCiA402CustomerAxisIndex (mode -30,
// the customer axis mode of the main frame's customer toolbar) has no text.
constexpr unsigned kCiA402ModeCount = 14;
constexpr uint16_t kCiA402CustomerAxisIndex = 14;

// 1..8 for modes 2, 3, 4, 6, 7, 8, 9, 10; 9..13 for -1..-5; 14 for -30; 0 for
// any other mode (1 included).
uint16_t CiA402ModeToIndex(int16_t mode);
// The mode of a list index; 1 for an index not listed.
int16_t CiA402IndexToMode(uint16_t index);
// "[1]Position Mode" .. "[-5]Yarn winding" in the UI language (or the one
// given); "-----" from kCiA402ModeCount on.
const wchar_t* CiA402ModeName(unsigned index);
const wchar_t* CiA402ModeNameLang(unsigned index, unsigned lang);

// ---- PROFIdrive operating modes (image 7328, i16) ---------------------------------

constexpr unsigned kPrfNetModeCount = 8;

// 1 for 2, 2 for 3, 3..7 for -4..-8, 0 for any other mode (1 included).
uint16_t PrfNetModeToIndex(int16_t mode);
// The mode of a list index; 1 for an index not listed.
int16_t PrfNetIndexToMode(uint16_t index);
// "[1]Velocity mode 1" .. "[-8]Yarn winding"; "-----" from kPrfNetModeCount on.
const wchar_t* PrfNetModeName(unsigned index);
const wchar_t* PrfNetModeNameLang(unsigned index, unsigned lang);

// ---- CANopen emergency codes --------------------------------------------------------

constexpr unsigned kEmcyAlarmCount = 32;

// The drive alarm 0..31 whose emergency code equals the whole 32-bit error
// field (an entry whose upper half, the CiA 301 additional information, is
// not 0 matches none); -1 when none does. The drive models share one table.
// A field of 0 means "no error" and gives -1, although three alarms that
// send no emergency carry 0 in the table.
int EmcyCodeToAlarmIndex(uint32_t code);
// The code of alarm 0..31; 0 beyond.
uint16_t EmcyAlarmCode(unsigned alarm);

// ---- PDO transmission type --------------------------------------------------------

constexpr unsigned kTransmissionTypeCount = 7;

// 0 for 0, 1 for 1..240, 2 for 241..251, 3..6 for 252..255.
uint8_t TransmissionTypeIndex(uint8_t type);
// "(Acyclic-Sync)" .. "(Async-Device)"; "-----" from kTransmissionTypeCount on.
const wchar_t* TransmissionTypeText(unsigned index);
const wchar_t* TransmissionTypeTextLang(unsigned index, unsigned lang);

// ---- CiA 402 option codes ------------------------------------------------------------

// Motion profile type (6086h): -1 -> 0, 0 -> 1, 3 -> 2, any other -> 0.
uint16_t ProfileTypeToIndex(int16_t type);
// 0 -> -1, 2 -> 3, any other index -> 0.
int16_t IndexToProfileType(uint16_t index);
// Two-valued option code (torque profile type 6088h): -1 -> 0, 0 -> 1, any
// other -> 0.
uint16_t OptionCodeToIndex2(int16_t code);

// Value mappings of the fieldbus control sources that the fieldbus pages,
// the main frame and the print list share: CiA 402 modes of operation and
// PROFIdrive operating modes to the index of their mode lists and back, a
// CANopen emergency code to the drive alarm it reports. (The PDO
// transmission types are in core/forms/ParamDisplay.h, the CiA 402 option
// codes in core/Utx.h.)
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

// ---- Profibus operating modes (the same field) -------------------------------------

constexpr unsigned kPrfBusModeCount = 6;

// 1 for 2, 2..5 for -1..-4, 0 for any other mode (1 and -5 included: the
// mode lists have six entries, so no mode gives an index past them).
uint16_t PrfBusModeToIndex(int16_t mode);
// The mode of a list index; 1 for an index not listed.
int16_t PrfBusIndexToMode(uint16_t index);
// "[ 1]Digital speed" .. "[-4]ServoPress"; "-----" from kPrfBusModeCount on.
const wchar_t* PrfBusModeName(unsigned index);
const wchar_t* PrfBusModeNameLang(unsigned index, unsigned lang);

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

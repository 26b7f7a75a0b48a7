/*
 * Translates fieldbus operating modes to list positions and back, gives the text for a position,
 * and matches emergency codes with drive alarms. Each profile has a table of mode values and a
 * table of names that share one order, so an entry added, removed or moved in one needs the same
 * change in the other. The functions are plain lookups that keep no state: an unknown mode becomes
 * position 0, and a position outside the list becomes mode 1 or the placeholder text. The name
 * functions without a language argument pass the current UI language on.
 */
#include "vc2/main/logic/Vc2BusModes.h"

#include "core/DriveAlarmNames.h"
#include "core/Settings.h"

namespace {

constexpr const wchar_t* kNone = L"-----";

// A text of a list in the four languages: Italian, English, French, Chinese.
using Names4 = const wchar_t* [4];

// The index is tested before the list is read. A language number of 4 or more falls back to column
// 1, English.
const wchar_t* Pick(const Names4* list, unsigned count, unsigned index, unsigned lang) {
  return index < count ? list[index][lang < 4 ? lang : 1u] : kNone;
}

// ---- CiA 402 -------------------------------------------------------------------------

constexpr int16_t kCiA402Modes[kCiA402ModeCount + 1] = {1, 2, 3, 4, 6, 7, 8, 9, 10, -1, -2, -3, -4, -5, -30};

// The CiA 402 mode names are the profile's own; the drive keeps them in
// every language.
const wchar_t* const kCiA402Names[kCiA402ModeCount] = {
    L"[1]Position Mode",
    L"[2]Velocity Mode",
    L"[3]Prof. Vel. Mode",
    L"[4]Torque Mode",
    L"[6]Homing Mode",
    L"[7]Interpolated Mode",
    L"[8]Cyclic Sync Position Mode",
    L"[9]Cyclic Sync Velocity Mode",
    L"[10]Cyclic Sync Torque Mode",
    L"[-1]GearBox Mode",
    L"[-2]ServoPress Mode",
    L"[-3]ServoCylinder",
    L"[-4]Win/Unw/W.guid",
    L"[-5]Yarn winding",
};

// ---- PROFIdrive ---------------------------------------------------------------------

constexpr int16_t kPrfNetModes[kPrfNetModeCount] = {1, 2, 3, -4, -5, -6, -7, -8};

// Row i names kPrfNetModes[i]; the number in brackets is text only and must be kept equal to that
// mode by hand.
const Names4 kPrfNetNames[kPrfNetModeCount] = {
    {L"[1]Velocità modo 1", L"[1]Velocity mode 1", L"[1]Vitesse mode 1", L"[1]速度模式1"},
    {L"[2]Posizionatore", L"[2]Positioner", L"[2]Positionneur", L"[2]定位器"},
    {L"[3]Velocità modo 3", L"[3]Velocity mode 3", L"[3]Vitesse mode 3", L"[3]速度模式3"},
    {L"[-4]ServoPressa", L"[-4]ServoPress", L"[-4]Servo-presse", L"[-4]伺服压机"},
    {L"[-5]ServoCylinder", L"[-5]ServoCylinder", L"[-5]Servo-vérin", L"[-5]伺服油缸"},
    {L"[-6]Asse Elettrico", L"[-6]GearBox Mode", L"[-6]Arbre électrique", L"[-6]电子齿轮"},
    {L"[-7]Avv/Svol/Guida", L"[-7]Win/Unw/W.guid", L"[-7]Enr/Dér/Guide-fil", L"[-7]收卷/放卷/导丝"},
    {L"[-8]Zettatura", L"[-8]Yarn winding", L"[-8]Ourdissage", L"[-8]整经"},
};

// The same number can mean another position than under Profinet: -4 is position 5 here and
// position 3 there.
constexpr int16_t kPrfBusModes[kPrfBusModeCount] = {1, 2, -1, -2, -3, -4};

const Names4 kPrfBusNames[kPrfBusModeCount] = {
    {L"[ 1]Velocità digitale", L"[ 1]Digital speed", L"[ 1]Vitesse numérique", L"[ 1]数字速度"},
    {L"[ 2]Posizionatore", L"[ 2]Positioner", L"[ 2]Positionneur", L"[ 2]定位器"},
    {L"[-1]Velocità analogica", L"[-1]Analog speed", L"[-1]Vitesse analogique", L"[-1]模拟速度"},
    {L"[-2]Coppia digitale", L"[-2]Digital torque", L"[-2]Couple numérique", L"[-2]数字转矩"},
    {L"[-3]Coppia analogica", L"[-3]Analog torque", L"[-3]Couple analogique", L"[-3]模拟转矩"},
    {L"[-4]ServoPressa", L"[-4]ServoPress", L"[-4]Servo-presse", L"[-4]伺服压机"},
};

// ---- Emergency codes ------------------------------------------------------------------

// Alarm i sends code i (core/DriveAlarmNames.h).
const uint16_t (&kEmcyCodes)[kEmcyAlarmCount] = kDriveEmcyCodes;

// N is deduced from the array, so the search covers the whole table, and the first match wins. The
// value must have the table's element type, or the deduction of T fails.
template <typename T, unsigned N>
uint16_t IndexOf(const T (&table)[N], T value, uint16_t fallback) {
  for (unsigned i = 0; i < N; ++i)
    if (table[i] == value) return static_cast<uint16_t>(i);
  return fallback;
}

}  // namespace

// The way back is not exact for unlisted modes: 5 gives position 0, which CiA402IndexToMode turns
// into 1.
uint16_t CiA402ModeToIndex(int16_t mode) { return IndexOf(kCiA402Modes, mode, 0); }

// The comparison includes the customer axis position, as the mode table has one entry more than
// the name table: 14 gives -30 here but has no name.
int16_t CiA402IndexToMode(uint16_t index) {
  return index <= kCiA402CustomerAxisIndex ? kCiA402Modes[index] : int16_t{1};
}

// The language is ignored because there is one set of names; the parameter keeps the call alike
// for the three profiles.
const wchar_t* CiA402ModeNameLang(unsigned index, unsigned) {
  return index < kCiA402ModeCount ? kCiA402Names[index] : kNone;
}
const wchar_t* CiA402ModeName(unsigned index) { return CiA402ModeNameLang(index, UiLang()); }

uint16_t PrfNetModeToIndex(int16_t mode) { return IndexOf(kPrfNetModes, mode, 0); }

int16_t PrfNetIndexToMode(uint16_t index) { return index < kPrfNetModeCount ? kPrfNetModes[index] : int16_t{1}; }

const wchar_t* PrfNetModeNameLang(unsigned index, unsigned lang) {
  return Pick(kPrfNetNames, kPrfNetModeCount, index, lang);
}
const wchar_t* PrfNetModeName(unsigned index) { return PrfNetModeNameLang(index, UiLang()); }

uint16_t PrfBusModeToIndex(int16_t mode) { return IndexOf(kPrfBusModes, mode, 0); }

int16_t PrfBusIndexToMode(uint16_t index) { return index < kPrfBusModeCount ? kPrfBusModes[index] : int16_t{1}; }

const wchar_t* PrfBusModeNameLang(unsigned index, unsigned lang) {
  return Pick(kPrfBusNames, kPrfBusModeCount, index, lang);
}
const wchar_t* PrfBusModeName(unsigned index) { return PrfBusModeNameLang(index, UiLang()); }

int EmcyCodeToAlarmIndex(uint32_t code) {
  // Zero must be refused before the search, or it would match the first alarm whose table entry is
  // 0. The full 32 bits are compared: cutting the code to 16 bits would let a field with
  // additional information match.
  if (code == 0 || code > 0xFFFF) return -1;
  for (unsigned i = 0; i < kEmcyAlarmCount; ++i)
    if (kEmcyCodes[i] == code) return static_cast<int>(i);
  return -1;
}

// A result of 0 therefore means either an alarm that sends no emergency or a number outside the
// table.
uint16_t EmcyAlarmCode(unsigned alarm) { return alarm < kEmcyAlarmCount ? kEmcyCodes[alarm] : uint16_t{0}; }

// The alarm word of a VC1 drive (Vc1StatusRecord::AlarmWord, bit n = alarm
// n): which alarms are faults, the first active alarm the status bar, the
// alarm window and the firmware window show, and the ascending list of
// active alarms. Bits 0..27 are named; bit 27 ("AL-I2t Motore") is a fault
// like the others of the mask and is scanned with them, so it never passes
// for a warning or for "no alarm".
//
// The ...Of functions are pure; Vc1FirstAlarmCode reads the live status
// record under _VC1.ImageLock (user-interface thread).
#pragma once
#include <cstdint>

// Faults: bits 0..13, 17 and 20..27; warnings: 14, 15, 16, 18 and 19.
constexpr uint32_t kVc1AlarmFaultMask = 0x0FF23FFF;
// Bits 0..27 carry named alarms.
constexpr unsigned kVc1AlarmBitCount = 28;
// Added to the bit number of an alarm that is a fault.
constexpr uint8_t kVc1AlarmFaultFlag = 0x80;
// The first-alarm code of an alarm word whose set bits are all above 27
// (shown as "-----").
constexpr uint8_t kVc1AlarmUnnamed = 28;

// True when alarm bit `bit` (0..31) is a fault.
inline bool Vc1AlarmIsFault(unsigned bit) { return bit < 32 && ((kVc1AlarmFaultMask >> bit) & 1u) != 0; }

// 0 for a zero word; else the lowest set bit n among 0..27, with
// kVc1AlarmFaultFlag added when it is a fault; kVc1AlarmUnnamed when only
// bits above 27 are set. A fault at bit 0 gives 0x80, never 0.
uint8_t Vc1FirstAlarmCodeOf(uint32_t alarmWord);
// Vc1FirstAlarmCodeOf of the connected drive's alarm word.
uint8_t Vc1FirstAlarmCode();

// The active alarms among bits 0..27 in ascending order, one entry each:
// the bit number, with kVc1AlarmFaultFlag for a fault. Writes at most
// kVc1AlarmBitCount entries and returns their count.
unsigned Vc1ActiveAlarmsOf(uint32_t alarmWord, uint8_t* entries);

/*
 * Turns an alarm word into one-byte entries, the bit number plus a fault flag; the live reader
 * copies the word under the lock and scans it after release.
 */
#include "vc1/main/Vc1Alarm.h"

#include <mutex>

#include "core/Globvar.h"

uint8_t Vc1FirstAlarmCodeOf(uint32_t alarmWord) {
  if (alarmWord == 0) return 0;
  // The lowest bit wins over severity: 0x00104000 has bits 14 and 20 set and gives 14, a warning,
  // although bit 20 is a fault.
  for (unsigned bit = 0; bit < kVc1AlarmBitCount; ++bit)
    if ((alarmWord >> bit) & 1u) return static_cast<uint8_t>(bit | (Vc1AlarmIsFault(bit) ? kVc1AlarmFaultFlag : 0));
  return kVc1AlarmUnnamed;
}

uint8_t Vc1FirstAlarmCode() {
  uint32_t word;
  {
    std::lock_guard<std::mutex> lk(_VC1.ImageLock);
    word = _VC1.Status.AlarmWord;
  }
  return Vc1FirstAlarmCodeOf(word);
}

unsigned Vc1ActiveAlarmsOf(uint32_t alarmWord, uint8_t* entries) {
  unsigned count = 0;
  if (!entries) return 0;
  for (unsigned bit = 0; bit < kVc1AlarmBitCount; ++bit)
    if ((alarmWord >> bit) & 1u)
      entries[count++] = static_cast<uint8_t>(bit | (Vc1AlarmIsFault(bit) ? kVc1AlarmFaultFlag : 0));
  return count;
}

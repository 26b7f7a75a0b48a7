// The first active alarm of a VC1 drive and the list of active alarms:
// faults carry 0x80, bit 27 is a fault like the rest of the mask, and only
// bits above 27 give the unnamed code 28.
#include <gtest/gtest.h>

#include <mutex>

#include "core/Globvar.h"
#include "vc1/main/Vc1Alarm.h"

TEST(Vc1Alarm, FirstAlarmCodeOfTheWord) {
  struct Case {
    uint32_t word;
    uint8_t code;
  };
  const Case cases[] = {
      {0x00000000, 0},         {0x00004000, 14},           // a warning alone
      {0x00000001, 0x80},         // a fault at bit 0 is not "no alarm"
      {0x08000000, 0x80 | 27},    // "AL-I2t Motore" is a fault
      {0x10000000, 28},           // only bits above 27
      {0xF0000000, 28},        {0x00044000, 14},           // the lowest bit wins, warning or fault
      {0x00024000, 14},        {0x00020000 | 0x10000000, 0x80 | 17},
      {0x00080000, 19},           // warnings: 14, 15, 16, 18, 19
      {0x00100000, 0x80 | 20},
  };
  for (const Case& c : cases) EXPECT_EQ(Vc1FirstAlarmCodeOf(c.word), c.code) << std::hex << "word 0x" << c.word;
}

TEST(Vc1Alarm, TheLiveCodeReadsTheConnectedDrivesWord) {
  {
    std::lock_guard<std::mutex> lk(_VC1.ImageLock);
    _VC1.Status.AlarmWord = 0x08000000;
  }
  EXPECT_EQ(Vc1FirstAlarmCode(), 0x80 | 27);
  {
    std::lock_guard<std::mutex> lk(_VC1.ImageLock);
    _VC1.Status.AlarmWord = 0;
  }
  EXPECT_EQ(Vc1FirstAlarmCode(), 0);
}

TEST(Vc1Alarm, ActiveAlarmsInBitOrderWithTheFaultMark) {
  uint8_t entries[32] = {};
  EXPECT_EQ(Vc1ActiveAlarmsOf(0, entries), 0u);
  EXPECT_EQ(Vc1ActiveAlarmsOf(0x1C004001, entries), 4u);  // 0, 14, 26, 27; 28 left out
  EXPECT_EQ(entries[0], 0x80);
  EXPECT_EQ(entries[1], 14);
  EXPECT_EQ(entries[2], 0x80 | 26);
  EXPECT_EQ(entries[3], 0x80 | 27);
  EXPECT_EQ(Vc1ActiveAlarmsOf(0xFFFFFFFF, entries), 28u);
  EXPECT_EQ(entries[27], 0x80 | 27);
  EXPECT_EQ(Vc1ActiveAlarmsOf(0xFFFFFFFF, nullptr), 0u);
}

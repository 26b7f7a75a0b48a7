/*
 * Feeds raw EtherCAT register values to the decoding functions and compares the resulting numbers
 * and display texts with fixed tables. Each test calls the functions directly with literal inputs
 * and shares no state with the others, so their order does not matter. The text functions take a
 * language number as last argument: 3 selects Chinese, while 0 and 1 give English wherever they
 * are tried here. Texts are compared as std::wstring, because two wide-character pointers would
 * compare by address instead of by content.
 */
#include <gtest/gtest.h>

#include <string>

#include "pages/fieldbus/logic/EcatDecode.h"

namespace {

// The lower 31 bits are the magnitude, so 0x80000005 is -5, not the two's complement value.
// Negative zero reads as 0, and the lowest possible result is -2147483647.
TEST(EcatDecodeTest, SignMagnitudeTakesBit31AsTheSign) {
  const std::pair<uint32_t, int32_t> cases[] = {{0x80000005u, -5},         {0x00000005u, 5},           {0x80000000u, 0},
                                                {0x7FFFFFFFu, 2147483647}, {0xFFFFFFFFu, -2147483647}, {0u, 0}};
  for (auto [value, want] : cases) EXPECT_EQ(SignMagnitudeToInt(value), want) << std::hex << value;
}

// Only the low four bits count and the lowest set one wins: 6 has bits 1 and 2 set and gives 1.
// With none of them set, as in 0 or 0xF0, the index falls back to 1.
TEST(EcatDecodeTest, AlStateIndexTakesTheLowestStateBit) {
  const std::pair<uint8_t, uint8_t> cases[] = {{0, 1}, {1, 0}, {2, 1}, {4, 2}, {6, 1}, {8, 3},
                                               {12, 2}, {0x0F, 0}, {0xF0, 1}, {0x18, 3}};
  // The cast prints the input as a number; a uint8_t would be streamed as a character.
  for (auto [bits, idx] : cases) EXPECT_EQ(AlStateIndex(bits), idx) << int(bits);
}

// Same choice as the index: 0x12 drops bit 4 and leaves 2, Pre-Operational, which is also the name
// for 0.
TEST(EcatDecodeTest, AlStateNameFollowsTheLowestStateBit) {
  const std::pair<uint8_t, std::wstring> cases[] = {{0x08, L"Operational"},     {0x04, L"Safe-Operational"},
                                                    {0x12, L"Pre-Operational"}, {0x01, L"Init"},
                                                    {0x00, L"Pre-Operational"}, {0x03, L"Init"}};
  for (auto& [status, want] : cases) EXPECT_EQ(EcatAlStateText(status, 1), want) << int(status);
  EXPECT_EQ(std::wstring(EcatAlStateText(0x08, 0)), L"Operational");
  EXPECT_EQ(std::wstring(EcatAlStateText(0x08, 3)), L"运行");
}

// 0x60 is the last code with a text; from 0x61 up the result is hyphens, not the no-code text.
TEST(EcatDecodeTest, AlStatusCodeTextsCoverCodesUpTo60h) {
  const std::pair<uint16_t, std::wstring> cases[] = {{0x0000, L"No error Any Current state"},
                                                     {0x0003, L"Null-code Status"},
                                                     {0x0010, L"Null-code Status"},
                                                     {0x0011, L"Invalid requested state change"},
                                                     {0x0023, L"Slave needs SAFEOP"},
                                                     {0x0016, L"Invalid mailbox configuration"},
                                                     {0x001B, L"Sync manager watchdog"},
                                                     {0x002F, L"No-code Status"},
                                                     {0x0037, L"DC Sync1 Cycle Time"},
                                                     {0x0043, L"MBX_COE"},
                                                     {0x004F, L"MBX_VOE"},
                                                     {0x0051, L"EEPROM error"},
                                                     {0x005F, L"No-code Status"},
                                                     {0x0060, L"Slave restarted locally"},
                                                     {0x0061, L"-----"},
                                                     {0xFFFF, L"-----"}};
  for (auto& [code, want] : cases) EXPECT_EQ(AlStatusCodeText(code, 1), want) << std::hex << code;
}

TEST(EcatDecodeTest, AlStatusCodeTextsAreEnglishExceptInChinese) {
  for (uint8_t lang : {0, 1, 2}) EXPECT_EQ(std::wstring(AlStatusCodeText(0x1B, lang)), L"Sync manager watchdog");
  EXPECT_EQ(std::wstring(AlStatusCodeText(0x1B, 3)), L"同步管理器看门狗");
  EXPECT_EQ(std::wstring(AlStatusCodeText(0x23, 3)), L"从站需要 SAFEOP");
  EXPECT_EQ(std::wstring(AlStatusCodeText(0x60, 3)), L"从站已本地重启");
  // The hyphens for codes beyond the table are the same in Chinese.
  EXPECT_EQ(std::wstring(AlStatusCodeText(0x61, 3)), L"-----");
}

// The filler text changes between 0x10 and 0x11. The rows 0x02 and 0x4F check that codes with
// their own text inside those ranges keep it.
TEST(EcatDecodeTest, CodesWithoutATextOfTheirOwnReadNullCodeUpTo10hAndNoCodeAbove) {
  const struct {
    uint16_t code;
    const wchar_t* english;
    const wchar_t* chinese;
  } cases[] = {{0x03, L"Null-code Status", L"空代码状态"},  {0x10, L"Null-code Status", L"空代码状态"},
               {0x2E, L"No-code Status", L"无代码状态"},    {0x40, L"No-code Status", L"无代码状态"},
               {0x4E, L"No-code Status", L"无代码状态"},    {0x5F, L"No-code Status", L"无代码状态"},
               {0x4F, L"MBX_VOE", L"MBX_VOE"},                {0x02, L"No memory", L"内存不足"}};
  for (const auto& c : cases) {
    EXPECT_EQ(std::wstring(AlStatusCodeText(c.code, 1)), c.english) << std::hex << c.code;
    EXPECT_EQ(std::wstring(AlStatusCodeText(c.code, 3)), c.chinese) << std::hex << c.code;
  }
}

TEST(EcatDecodeTest, SyncTypesOutsideTheTableShowHyphens) {
  EXPECT_EQ(std::wstring(EcatSyncTypeText(0, 1)), L"[0] Free Run");
  EXPECT_EQ(std::wstring(EcatSyncTypeText(1, 1)), L"[1] SM2 event");
  EXPECT_EQ(std::wstring(EcatSyncTypeText(2, 0)), L"[2] DC Sync0");
  for (uint16_t v : {3, 7, 0xFFFF}) EXPECT_EQ(std::wstring(EcatSyncTypeText(v, 1)), L"-----") << v;
}

// Bits 0-1 hold the mode and bits 2-3 the direction. 0x26 is 0010 0110 in binary: mode 2,
// direction 1.
TEST(EcatDecodeTest, SyncManagerControlDecodesModeDirectionAndBits) {
  struct Case {
    uint8_t control;
    const wchar_t* mode;
    const wchar_t* direction;
    const wchar_t* bits456;
  };
  const Case cases[] = {{0x26, L"[2] Mailbox", L"[1] Write", L"010"},
                        {0x64, L"[0] Buffered", L"[1] Write", L"011"},
                        {0x00, L"[0] Buffered", L"[0] Read", L"000"},
                        {0x0F, L"[3] Reserved", L"[3] Reserved", L"000"},
                        {0x79, L"[1] Reserved", L"[2] Reserved", L"111"}};
  for (const Case& c : cases) {
    EXPECT_EQ(std::wstring(SmOperationModeText(c.control, 1)), c.mode) << int(c.control);
    EXPECT_EQ(std::wstring(SmDirectionText(c.control, 1)), c.direction) << int(c.control);
    // Joined lowest bit first, so 0x64, with bits 5 and 6 set, reads 011.
    const std::wstring bits =
        std::wstring(EcatBitText(c.control, 4)) + EcatBitText(c.control, 5) + EcatBitText(c.control, 6);
    EXPECT_EQ(bits, c.bits456) << int(c.control);
  }
}

// The index counts from 0 but the text from 1, so index 3 shows 4 and index 4 is already outside
// the table.
TEST(EcatDecodeTest, CommunicationTypesAreFixedPerSyncManager) {
  EXPECT_EQ(std::wstring(SmCommTypeText(0, 1)), L"1 Mailbox receive (master to slave)");
  EXPECT_EQ(std::wstring(SmCommTypeText(3, 1)), L"4 Process data input (slave to master)");
  EXPECT_EQ(std::wstring(SmCommTypeText(4, 1)), L"-----");
}

TEST(EcatDecodeTest, WatchdogTimeInWholeMilliseconds) {
  struct Case {
    uint16_t divider, time;
    uint32_t ms;
  };
  // 2500 x 40 ns x 1000 is exactly 100 ms: no rounding down to 99.
  const Case cases[] = {{2498, 1000, 100},     {0, 1, 0}, {0, 0, 0}, {2498, 0, 0}, {2498, 1, 0}, {2498, 10, 1},
                        {65535, 65535, 171798}};
  // The divider counts plus 2, and fractions are dropped: 2498 with time 1 is 0.1 ms and gives 0.
  // The largest inputs make 65537 x 65535 x 40 ns, about 171798.69 ms; that nanosecond count
  // exceeds 32 bits, so a narrower calculation in nanoseconds would wrap.
  for (const Case& c : cases) EXPECT_EQ(EcatWatchdogMs(c.divider, c.time), c.ms) << c.divider << " " << c.time;
  EXPECT_EQ(EcatWatchdogMsText(2498, 1000), L"100 ms");
  EXPECT_EQ(EcatWatchdogMsText(0, 1), L"0 ms");
}

}  // namespace

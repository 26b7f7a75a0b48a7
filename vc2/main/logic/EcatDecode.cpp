/*
 * Turns raw EtherCAT slave values into display text and numbers: AL state and status code, sync
 * type, sync manager control bits, single bits, sign-magnitude integers and the watchdog time. The
 * text functions reduce or check the raw value to get a table row, then take the language column,
 * mostly through Lang4. Out-of-range sync types, status codes and sync manager numbers give
 * kEcatNoText instead of a null pointer. Apart from the watchdog text, which is a new string, the
 * texts are pointers to constant literals, so callers must not free or modify them. Nothing here
 * keeps changing state.
 */
#include "vc2/main/logic/EcatDecode.h"

#include "vc2/main/logic/Vc2Logic.h"

// Shared placeholder for a value that has no table row; it is the same in the four languages.
const wchar_t* const kEcatNoText = L"-----";

namespace {

// The columns are Italian, English, French and Chinese, in that order, and a language of 4 or more
// falls back to column 1, English. The parameter is a reference to an array of exactly four texts,
// so passing a row with another number of columns does not compile.
const wchar_t* Lang4(const wchar_t* const (&texts)[4], uint8_t language) { return texts[language < 4 ? language : 1]; }

// Rows are the positions 0 to 3 that EcatAlStateIndex yields, not the raw AL status. EtherCAT
// codes these states as 1, 2, 4 and 8, so the raw byte cannot index the table directly.
const wchar_t* const kAlStates[4][4] = {
    {L"Init", L"Init", L"Init", L"初始化"},
    {L"Pre-Operational", L"Pre-Operational", L"Pre-Operational", L"预运行"},
    {L"Safe-Operational", L"Safe-Operational", L"Safe-Operational", L"安全运行"},
    {L"Operational", L"Operational", L"Operational", L"运行"},
};

// Row n is the text of AL status code n.
const wchar_t* const kAlCodes[kAlStatusCodeCount] = {
    L"No error Any Current state",                                     // 00h
    L"Unspecified error",                                              // 01h
    L"No memory",                                                      // 02h
    L"Null-code Status",
    L"Null-code Status",
    L"Null-code Status",     // 03h..05h
    L"Null-code Status",
    L"Null-code Status",
    L"Null-code Status",     // 06h..08h
    L"Null-code Status",
    L"Null-code Status",
    L"Null-code Status",     // 09h..0Bh
    L"Null-code Status",
    L"Null-code Status",
    L"Null-code Status",     // 0Ch..0Eh
    L"Null-code Status",
    L"Null-code Status",                          // 0Fh, 10h
    L"Invalid requested state change",                                 // 11h
    L"Unknown requested state",                                        // 12h
    L"Bootstrap not supported",                                        // 13h
    L"No valid firmware",                                              // 14h
    L"Invalid mailbox configuration",                                  // 15h
    L"Invalid mailbox configuration",                                  // 16h
    L"Invalid sync manager configuration",                             // 17h
    L"No valid inputs available",                                      // 18h
    L"No valid outputs",                                               // 19h
    L"Synchronization error",                                          // 1Ah
    L"Sync manager watchdog",                                          // 1Bh
    L"Invalid Sync Manager Types",                                     // 1Ch
    L"Invalid Output Configuration",                                   // 1Dh
    L"Invalid Input Configuration",                                    // 1Eh
    L"Invalid Watchdog Configuration",                                 // 1Fh
    L"Slave needs cold start",                                         // 20h
    L"Slave needs INIT",                                               // 21h
    L"Slave needs PREOP",                                              // 22h
    L"Slave needs SAFEOP",                                             // 23h
    L"Invalid input mapping",                                          // 24h
    L"Invalid output mapping",                                         // 25h
    L"Inconsistent settings",                                          // 26h
    L"Free-Run not supported",                                         // 27h
    L"Synchronization not supported",                                  // 28h
    L"Free-Run needs 3 buffer mode",                                   // 29h
    L"Background watchdog",                                            // 2Ah
    L"No valid inputs and outputs",                                    // 2Bh
    L"Fatal Sync error",                                               // 2Ch
    L"No Sync error",                                                  // 2Dh
    L"No-code Status",
    L"No-code Status",                              // 2Eh, 2Fh
    L"Invalid DC SYNCH Configuration",                                 // 30h
    L"Invalid DC Latch Configuration",                                 // 31h
    L"PLL Error",                                                      // 32h
    L"Invalid DC IO Error",                                            // 33h
    L"Invalid DC Timeout Error",                                       // 34h
    L"DC invalid Sync Cycle Time",                                     // 35h
    L"DC Sync0 Cycle Time",                                            // 36h
    L"DC Sync1 Cycle Time",                                            // 37h
    L"No-code Status",
    L"No-code Status",
    L"No-code Status",           // 38h..3Ah
    L"No-code Status",
    L"No-code Status",
    L"No-code Status",           // 3Bh..3Dh
    L"No-code Status",
    L"No-code Status",
    L"No-code Status",           // 3Eh..40h
    L"MBX_AOE",
    L"MBX_EOE",
    L"MBX_COE",
    L"MBX_FOE",
    L"MBX_SOE",        // 41h..45h
    L"No-code Status",
    L"No-code Status",
    L"No-code Status",           // 46h..48h
    L"No-code Status",
    L"No-code Status",
    L"No-code Status",           // 49h..4Bh
    L"No-code Status",
    L"No-code Status",
    L"No-code Status",           // 4Ch..4Eh
    L"MBX_VOE",                                                        // 4Fh
    L"EEPROM no access",                                               // 50h
    L"EEPROM error",                                                   // 51h
    L"No-code Status",
    L"No-code Status",
    L"No-code Status",           // 52h..54h
    L"No-code Status",
    L"No-code Status",
    L"No-code Status",           // 55h..57h
    L"No-code Status",
    L"No-code Status",
    L"No-code Status",           // 58h..5Ah
    L"No-code Status",
    L"No-code Status",
    L"No-code Status",           // 5Bh..5Dh
    L"No-code Status",
    L"No-code Status",                              // 5Eh, 5Fh
    L"Slave restarted locally",                                        // 60h
};

// Chinese counterpart of kAlCodes, with the same row for the same code. AlStatusCodeText checks
// the code once and then indexes either table, so a row inserted, removed or moved in one must be
// changed in the other too. Codes without a text of their own keep a filler row, since dropping
// one would shift the later texts onto wrong codes. If the tables had fewer rows than
// kAlStatusCodeCount, the compiler would fill the rest with null pointers without an error.
const wchar_t* const kAlCodesZh[kAlStatusCodeCount] = {
    L"无错误 任意当前状态",                                            // 00h
    L"未指定错误",                                                     // 01h
    L"内存不足",                                                       // 02h
    L"空代码状态",
    L"空代码状态",
    L"空代码状态",                       // 03h..05h
    L"空代码状态",
    L"空代码状态",
    L"空代码状态",                       // 06h..08h
    L"空代码状态",
    L"空代码状态",
    L"空代码状态",                       // 09h..0Bh
    L"空代码状态",
    L"空代码状态",
    L"空代码状态",                       // 0Ch..0Eh
    L"空代码状态",
    L"空代码状态",                                      // 0Fh, 10h
    L"无效的状态切换请求",                                             // 11h
    L"未知的请求状态",                                                 // 12h
    L"不支持引导状态",                                                 // 13h
    L"无有效固件",                                                     // 14h
    L"无效的邮箱配置",                                                 // 15h
    L"无效的邮箱配置",                                                 // 16h
    L"无效的同步管理器配置",                                           // 17h
    L"无有效输入",                                                     // 18h
    L"无有效输出",                                                     // 19h
    L"同步错误",                                                       // 1Ah
    L"同步管理器看门狗",                                               // 1Bh
    L"无效的同步管理器类型",                                           // 1Ch
    L"无效的输出配置",                                                 // 1Dh
    L"无效的输入配置",                                                 // 1Eh
    L"无效的看门狗配置",                                               // 1Fh
    L"从站需要冷启动",                                                 // 20h
    L"从站需要 INIT",                                                  // 21h
    L"从站需要 PREOP",                                                 // 22h
    L"从站需要 SAFEOP",                                                // 23h
    L"无效的输入映射",                                                 // 24h
    L"无效的输出映射",                                                 // 25h
    L"设置不一致",                                                     // 26h
    L"不支持自由运行",                                                 // 27h
    L"不支持同步",                                                     // 28h
    L"自由运行需要三缓冲模式",                                         // 29h
    L"后台看门狗",                                                     // 2Ah
    L"无有效输入和输出",                                               // 2Bh
    L"致命同步错误",                                                   // 2Ch
    L"无同步错误",                                                     // 2Dh
    L"无代码状态",
    L"无代码状态",                                      // 2Eh, 2Fh
    L"无效的 DC 同步配置",                                             // 30h
    L"无效的 DC 锁存配置",                                             // 31h
    L"PLL 错误",                                                       // 32h
    L"无效的 DC IO 错误",                                              // 33h
    L"无效的 DC 超时错误",                                             // 34h
    L"DC 同步周期时间无效",                                            // 35h
    L"DC Sync0 周期时间",                                              // 36h
    L"DC Sync1 周期时间",                                              // 37h
    L"无代码状态",
    L"无代码状态",
    L"无代码状态",                       // 38h..3Ah
    L"无代码状态",
    L"无代码状态",
    L"无代码状态",                       // 3Bh..3Dh
    L"无代码状态",
    L"无代码状态",
    L"无代码状态",                       // 3Eh..40h
    L"MBX_AOE",
    L"MBX_EOE",
    L"MBX_COE",
    L"MBX_FOE",
    L"MBX_SOE",        // 41h..45h
    L"无代码状态",
    L"无代码状态",
    L"无代码状态",                       // 46h..48h
    L"无代码状态",
    L"无代码状态",
    L"无代码状态",                       // 49h..4Bh
    L"无代码状态",
    L"无代码状态",
    L"无代码状态",                       // 4Ch..4Eh
    L"MBX_VOE",                                                        // 4Fh
    L"EEPROM 无法访问",                                                // 50h
    L"EEPROM 错误",                                                    // 51h
    L"无代码状态",
    L"无代码状态",
    L"无代码状态",                       // 52h..54h
    L"无代码状态",
    L"无代码状态",
    L"无代码状态",                       // 55h..57h
    L"无代码状态",
    L"无代码状态",
    L"无代码状态",                       // 58h..5Ah
    L"无代码状态",
    L"无代码状态",
    L"无代码状态",                       // 5Bh..5Dh
    L"无代码状态",
    L"无代码状态",                                      // 5Eh, 5Fh
    L"从站已本地重启",                                                 // 60h
};

// Row n is sync type n, and the number in brackets repeats the row index, so the order must not
// change. EcatSyncTypeText sends values from kEcatSyncTypeCount upwards to the placeholder.
const wchar_t* const kSyncTypes[kEcatSyncTypeCount][4] = {
    {L"[0] Free Run", L"[0] Free Run", L"[0] Free Run", L"[0] 自由运行"},
    {L"[1] SM2 event", L"[1] SM2 event", L"[1] SM2 event", L"[1] SM2 事件"},
    {L"[2] DC Sync0", L"[2] DC Sync0", L"[2] DC Sync0", L"[2] DC Sync0"},
};

// Indexed by the two lowest bits of the sync manager control byte. The reserved rows are needed:
// with four rows each 2-bit value has a text, which is why SmOperationModeText does without a
// range check.
const wchar_t* const kOperationModes[4][4] = {
    {L"[0] Buffered", L"[0] Buffered", L"[0] Buffered", L"[0] 缓冲"},
    {L"[1] Reserved", L"[1] Reserved", L"[1] Reserved", L"[1] 保留"},
    {L"[2] Mailbox", L"[2] Mailbox", L"[2] Mailbox", L"[2] 邮箱"},
    {L"[3] Reserved", L"[3] Reserved", L"[3] Reserved", L"[3] 保留"},
};

// Indexed by bits 2 and 3 of the same control byte, again with a row for each 2-bit value. Read
// and write are named from the side of the EtherCAT master.
const wchar_t* const kDirections[4][4] = {
    {L"[0] Read", L"[0] Read", L"[0] Read", L"[0] 读"},
    {L"[1] Write", L"[1] Write", L"[1] Write", L"[1] 写"},
    {L"[2] Reserved", L"[2] Reserved", L"[2] Reserved", L"[2] 保留"},
    {L"[3] Reserved", L"[3] Reserved", L"[3] Reserved", L"[3] 保留"},
};

// Indexed by sync manager number from 0, while the number in the text starts at 1: sync manager 2
// gives "3 Process data output (master to slave)". The text follows from the position alone, that
// is, the usual mailbox and process data assignment, and not from a value read from the slave.
const wchar_t* const kCommTypes[4][4] = {
    {L"1 Mailbox ricezione (master to slave)", L"1 Mailbox receive (master to slave)",
     L"1 Réception mailbox (maître vers esclave)", L"1 邮箱接收 (主站到从站)"},
    {L"2 Mailbox invio (slave to master)", L"2 Mailbox send (slave to master)", L"2 Envoi mailbox (esclave vers maître)",
     L"2 邮箱发送 (从站到主站)"},
    {L"3 Dati Processo output (master to slave)", L"3 Process data output (master to slave)",
     L"3 Sortie données process (maître vers esclave)", L"3 过程数据输出 (主站到从站)"},
    {L"4 Dati Processo input (slave to master)", L"4 Process data input (slave to master)",
     L"4 Entrée données process (esclave vers maître)", L"4 过程数据输入 (从站到主站)"},
};

}  // namespace

// Converts a number stored as a sign bit (bit 31) plus a 31-bit magnitude, which is not two's
// complement, so a plain cast would give a wrong negative value. For example, 0x80000005 becomes
// -5 and 0x00000005 stays 5.
int32_t SignMagnitudeToInt(uint32_t value) {
  const int32_t magnitude = static_cast<int32_t>(value & 0x7FFFFFFFu);
  // The magnitude is at most 0x7FFFFFFF, so the negation cannot overflow. Negative zero,
  // 0x80000000, comes out as plain 0.
  return (value & 0x80000000u) ? -magnitude : magnitude;
}

const wchar_t* EcatAlStateText(uint8_t alStatus, uint8_t language) {
  // There is no range check here: the lookup relies on EcatAlStateIndex returning 0 to 3 for
  // whatever status byte it is given.
  return Lang4(kAlStates[EcatAlStateIndex(alStatus)], language);
}

const wchar_t* AlStatusCodeText(uint16_t code, uint8_t language) {
  if (code >= kAlStatusCodeCount) return kEcatNoText;
  // Only language 3 has its own table. Italian, French and unknown languages get the English text,
  // which matches the fallback of Lang4. With code 1Bh, language 3 gives the Chinese watchdog text
  // and any other gives "Sync manager watchdog".
  return language == 3 ? kAlCodesZh[code] : kAlCodes[code];
}

const wchar_t* EcatSyncTypeText(uint16_t value, uint8_t language) {
  // The value is tested before the table is indexed, because it is a full 16-bit word and only the
  // first few values have a row.
  return value < kEcatSyncTypeCount ? Lang4(kSyncTypes[value], language) : kEcatNoText;
}

// Takes the whole control byte and masks it itself, so callers pass the byte unshifted, the same
// one as for SmDirectionText. A control byte of 26h has 2 in its low bits and gives "[2] Mailbox".
const wchar_t* SmOperationModeText(uint8_t control, uint8_t language) {
  return Lang4(kOperationModes[control & 3u], language);
}

const wchar_t* SmDirectionText(uint8_t control, uint8_t language) {
  // The shift drops the two mode bits, and the mask then removes the bits above the direction. The
  // same 26h shifts to 9, which masks to 1 and gives "[1] Write".
  return Lang4(kDirections[(control >> 2) & 3u], language);
}

const wchar_t* SmCommTypeText(unsigned syncManager, uint8_t language) {
  // The number is unsigned, so one comparison covers the whole check; a fifth or later sync
  // manager gets the placeholder.
  return syncManager < 4 ? Lang4(kCommTypes[syncManager], language) : kEcatNoText;
}

// Bit 0 is the least significant: value 5 gives "1" for bit 2 and "0" for bit 1. The bit number is
// tested first because shifting a 32-bit value by 32 or more is undefined; such a bit reads as
// "0".
const wchar_t* EcatBitText(uint32_t value, unsigned bit) { return bit < 32 && ((value >> bit) & 1u) ? L"1" : L"0"; }

// Computes the watchdog time in whole milliseconds from the divider and time registers. Divider
// 2498 and time 1000 give 2500 x 1000 x 40 = 100,000,000 ns, which is 100 ms. A time of 0 gives 0.
// The divider is widened before the multiplication so that the whole product is formed in 64 bits:
// at the largest inputs it is about 1.7e11 ns, far beyond 32 bits.
uint32_t EcatWatchdogMs(uint16_t divider, uint16_t time) {
  // (divider + 2) x 40 ns per count; whole numbers keep 100 ms from
  // truncating to 99 the way a floating product can.
  const uint64_t ns = (static_cast<uint64_t>(divider) + 2u) * time * 40u;
  // The division rounds down, so a time below one millisecond becomes 0: divider 2498 with time 1
  // is 100,000 ns. The largest result is 171798, so the narrowing cast loses nothing.
  return static_cast<uint32_t>(ns / 1000000u);
}

// Formats the rounded-down result, so a short but nonzero watchdog time reads "0 ms", just like a
// time register of 0. The unit is the same in each language, hence no language parameter.
std::wstring EcatWatchdogMsText(uint16_t divider, uint16_t time) {
  return std::to_wstring(EcatWatchdogMs(divider, time)) + L" ms";
}

/*
 * Turns raw register values into display texts and numbers, using constant tables and plain
 * arithmetic. The functions keep no state, and the texts returned as pointers are string literals
 * that the caller must not free. Values that can exceed a table are checked before indexing, while
 * bit fields are masked to the table's size. Texts with four languages go through Lang4; the AL
 * status codes have only an English and a Chinese text and choose between them themselves.
 */
#include "pages/fieldbus/logic/EcatDecode.h"

// A const at namespace scope is local to its file by default; the extern declaration in the
// included header is what makes this one visible to other files.
const wchar_t* const kEcatNoText = L"-----";

// The scan starts at bit 0, so the lowest set bit wins: 0x08 gives 3, 0x0C gives 2. Bits above 3
// are ignored, so 0x10 gives 1 just as 0 does.
uint8_t AlStateIndex(uint8_t bits) {
  for (uint8_t b = 0; b < 4; ++b)
    if (bits & (1u << b)) return b;
  return 1;
}

namespace {

// A language above 3 falls back to index 1, English. The parameter is a reference to an array of
// exactly four, so a row of another length does not compile.
const wchar_t* Lang4(const wchar_t* const (&texts)[4], uint8_t language) { return texts[language < 4 ? language : 1]; }

// The rows follow the bit numbers AlStateIndex returns, so their order must not change.
const wchar_t* const kAlStates[4][4] = {
    {L"Init", L"Init", L"Init", L"初始化"},
    {L"Pre-Operational", L"Pre-Operational", L"Pre-Operational", L"预运行"},
    {L"Safe-Operational", L"Safe-Operational", L"Safe-Operational", L"安全运行"},
    {L"Operational", L"Operational", L"Operational", L"运行"},
};

// The AL status codes that have a text of their own, in code order; a code
// between them reads "Null-code Status" up to 10h and "No-code Status" above.
struct AlCodeText {
  uint16_t code;
  // Shown for every language but 3.
  const wchar_t* text;
  const wchar_t* textZh;
};
// The search compares each entry, so gaps do no harm and the first of two equal codes would win. A
// code must stay below kAlStatusCodeCount (97, one past 0x60) or its text is never reached.
const AlCodeText kAlCodes[] = {
    {0x00, L"No error Any Current state", L"无错误 任意当前状态"},
    {0x01, L"Unspecified error", L"未指定错误"},
    {0x02, L"No memory", L"内存不足"},
    {0x11, L"Invalid requested state change", L"无效的状态切换请求"},
    {0x12, L"Unknown requested state", L"未知的请求状态"},
    {0x13, L"Bootstrap not supported", L"不支持引导状态"},
    {0x14, L"No valid firmware", L"无有效固件"},
    {0x15, L"Invalid mailbox configuration", L"无效的邮箱配置"},
    {0x16, L"Invalid mailbox configuration", L"无效的邮箱配置"},
    {0x17, L"Invalid sync manager configuration", L"无效的同步管理器配置"},
    {0x18, L"No valid inputs available", L"无有效输入"},
    {0x19, L"No valid outputs", L"无有效输出"},
    {0x1A, L"Synchronization error", L"同步错误"},
    {0x1B, L"Sync manager watchdog", L"同步管理器看门狗"},
    {0x1C, L"Invalid Sync Manager Types", L"无效的同步管理器类型"},
    {0x1D, L"Invalid Output Configuration", L"无效的输出配置"},
    {0x1E, L"Invalid Input Configuration", L"无效的输入配置"},
    {0x1F, L"Invalid Watchdog Configuration", L"无效的看门狗配置"},
    {0x20, L"Slave needs cold start", L"从站需要冷启动"},
    {0x21, L"Slave needs INIT", L"从站需要 INIT"},
    {0x22, L"Slave needs PREOP", L"从站需要 PREOP"},
    {0x23, L"Slave needs SAFEOP", L"从站需要 SAFEOP"},
    {0x24, L"Invalid input mapping", L"无效的输入映射"},
    {0x25, L"Invalid output mapping", L"无效的输出映射"},
    {0x26, L"Inconsistent settings", L"设置不一致"},
    {0x27, L"Free-Run not supported", L"不支持自由运行"},
    {0x28, L"Synchronization not supported", L"不支持同步"},
    {0x29, L"Free-Run needs 3 buffer mode", L"自由运行需要三缓冲模式"},
    {0x2A, L"Background watchdog", L"后台看门狗"},
    {0x2B, L"No valid inputs and outputs", L"无有效输入和输出"},
    {0x2C, L"Fatal Sync error", L"致命同步错误"},
    {0x2D, L"No Sync error", L"无同步错误"},
    {0x30, L"Invalid DC SYNCH Configuration", L"无效的 DC 同步配置"},
    {0x31, L"Invalid DC Latch Configuration", L"无效的 DC 锁存配置"},
    {0x32, L"PLL Error", L"PLL 错误"},
    {0x33, L"Invalid DC IO Error", L"无效的 DC IO 错误"},
    {0x34, L"Invalid DC Timeout Error", L"无效的 DC 超时错误"},
    {0x35, L"DC invalid Sync Cycle Time", L"DC 同步周期时间无效"},
    {0x36, L"DC Sync0 Cycle Time", L"DC Sync0 周期时间"},
    {0x37, L"DC Sync1 Cycle Time", L"DC Sync1 周期时间"},
    {0x41, L"MBX_AOE", L"MBX_AOE"},
    {0x42, L"MBX_EOE", L"MBX_EOE"},
    {0x43, L"MBX_COE", L"MBX_COE"},
    {0x44, L"MBX_FOE", L"MBX_FOE"},
    {0x45, L"MBX_SOE", L"MBX_SOE"},
    {0x4F, L"MBX_VOE", L"MBX_VOE"},
    {0x50, L"EEPROM no access", L"EEPROM 无法访问"},
    {0x51, L"EEPROM error", L"EEPROM 错误"},
    {0x60, L"Slave restarted locally", L"从站已本地重启"},
};
// Compared only after the table search has failed: 0x05 reads "Null-code Status", 0x2E "No-code
// Status".
constexpr uint16_t kLastNullCode = 0x10;

// Raising kEcatSyncTypeCount without adding a row would leave null pointers here, which
// EcatSyncTypeText would then return.
const wchar_t* const kSyncTypes[kEcatSyncTypeCount][4] = {
    {L"[0] Free Run", L"[0] Free Run", L"[0] Free Run", L"[0] 自由运行"},
    {L"[1] SM2 event", L"[1] SM2 event", L"[1] SM2 event", L"[1] SM2 事件"},
    {L"[2] DC Sync0", L"[2] DC Sync0", L"[2] DC Sync0", L"[2] DC Sync0"},
};

// The index is a two-bit field, so four rows cover every value and no range check is needed.
const wchar_t* const kOperationModes[4][4] = {
    {L"[0] Buffered", L"[0] Buffered", L"[0] Buffered", L"[0] 缓冲"},
    {L"[1] Reserved", L"[1] Reserved", L"[1] Reserved", L"[1] 保留"},
    {L"[2] Mailbox", L"[2] Mailbox", L"[2] Mailbox", L"[2] 邮箱"},
    {L"[3] Reserved", L"[3] Reserved", L"[3] Reserved", L"[3] 保留"},
};

const wchar_t* const kDirections[4][4] = {
    {L"[0] Read", L"[0] Read", L"[0] Read", L"[0] 读"},
    {L"[1] Write", L"[1] Write", L"[1] Write", L"[1] 写"},
    {L"[2] Reserved", L"[2] Reserved", L"[2] Reserved", L"[2] 保留"},
    {L"[3] Reserved", L"[3] Reserved", L"[3] Reserved", L"[3] 保留"},
};

// The numbers in the texts start at 1 but the index at 0: sync manager 0 reads "1 Mailbox
// receive".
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

// 0x80000005 gives -5. Masking off the sign bit first keeps the magnitude at 0x7FFFFFFF or less,
// so the negation cannot overflow.
int32_t SignMagnitudeToInt(uint32_t value) {
  const int32_t magnitude = static_cast<int32_t>(value & 0x7FFFFFFFu);
  return (value & 0x80000000u) ? -magnitude : magnitude;
}

const wchar_t* EcatAlStateText(uint8_t alStatus, uint8_t language) {
  return Lang4(kAlStates[AlStateIndex(alStatus)], language);
}

const wchar_t* AlStatusCodeText(uint16_t code, uint8_t language) {
  // Must come before the search and the fallbacks: without it 0x61 would read "No-code Status"
  // instead of "-----".
  if (code >= kAlStatusCodeCount) return kEcatNoText;
  for (const AlCodeText& c : kAlCodes)
    if (c.code == code) return language == 3 ? c.textZh : c.text;
  if (code <= kLastNullCode) return language == 3 ? L"空代码状态" : L"Null-code Status";
  return language == 3 ? L"无代码状态" : L"No-code Status";
}

const wchar_t* EcatSyncTypeText(uint16_t value, uint8_t language) {
  return value < kEcatSyncTypeCount ? Lang4(kSyncTypes[value], language) : kEcatNoText;
}

// Only bits 1:0 count: control 0x26 gives 2, "[2] Mailbox".
const wchar_t* SmOperationModeText(uint8_t control, uint8_t language) {
  return Lang4(kOperationModes[control & 3u], language);
}

// The shift drops the mode bits: control 0x26 gives 1, "[1] Write".
const wchar_t* SmDirectionText(uint8_t control, uint8_t language) {
  return Lang4(kDirections[(control >> 2) & 3u], language);
}

const wchar_t* SmCommTypeText(unsigned syncManager, uint8_t language) {
  return syncManager < 4 ? Lang4(kCommTypes[syncManager], language) : kEcatNoText;
}

// The range test comes first because shifting a 32-bit value by 32 or more is undefined; such a
// bit reads "0".
const wchar_t* EcatBitText(uint32_t value, unsigned bit) { return bit < 32 && ((value >> bit) & 1u) ? L"1" : L"0"; }

// Divider 2498 gives a base of 100000 ns, and with time 1000 the result is 100 ms. The cast makes
// the whole product 64 bits wide: at the largest inputs it is about 172 x 10^9 ns, too much for 32
// bits.
uint32_t EcatWatchdogMs(uint16_t divider, uint16_t time) {
  // (divider + 2) x 40 ns per count; whole numbers keep 100 ms from
  // truncating to 99 the way a floating product can.
  const uint64_t ns = (static_cast<uint64_t>(divider) + 2u) * time * 40u;
  // The division drops any part of a millisecond, so divider 0 with time 1 (80 ns) gives 0. The
  // largest result, 171798, fits the return type.
  return static_cast<uint32_t>(ns / 1000000u);
}

std::wstring EcatWatchdogMsText(uint16_t divider, uint16_t time) {
  return std::to_wstring(EcatWatchdogMs(divider, time)) + L" ms";
}

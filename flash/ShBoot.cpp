/*
 * Drives a microcontroller's serial boot mode from two threads that meet in a table of steps.
 * ShBootTxStep runs the step at BootStep, which sends a frame through Exchange and waits;
 * ShBootRxStep hands the received bytes to the same step's matcher, which releases the waiting
 * side. A step that returns 1 moves the table on and runs the next entry function, while 0 means
 * the same step is called again. The boot programs must be loaded first, and ShBootBeginRun clears
 * the restart count and the stop flag that would otherwise keep a new run idle.
 */
#include "flash/ShBoot.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "flash/Vc1FlashLink.h"
#include "links/msg/Comxline.h"
#include "links/serial/sercom.h"
#include "platform/io/SerialPort.h"
#include "platform/sys/FileRead.h"
#include "platform/sys/Files.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

const ShBootProgramFile kShBootProgramFiles[4] = {
    {L"vc1_boot_program.bin", 2172},
    {L"vc1_boot_stage.bin", 985},
    {L"vc1_boot_erase.bin", 1297},
    {L"vc1_boot_write.bin", 1429},
};

using comx::Be32;
using comx::PutBe32;

namespace {

const LangText4 kTxtProgramMissing = {{
    L"Programma di boot mancante:\n%s\nSenza i quattro programmi di boot la scrittura tramite boot mode non è "
    L"possibile.",
    L"Boot program missing:\n%s\nWithout the four boot programs the boot-mode download is not possible.",
    L"Programme de boot manquant :\n%s\nSans les quatre programmes de boot, le téléchargement en mode boot est "
    L"impossible.",
    L"缺少引导程序：\n%s\n没有这四个引导程序，无法通过引导模式下载。"}};
const LangText4 kTxtProgramSize = {{
    L"Programma di boot con dimensione errata:\n%s\nDimensione attesa: %u byte.",
    L"Boot program of the wrong size:\n%s\nExpected size: %u bytes.",
    L"Programme de boot de taille incorrecte :\n%s\nTaille attendue : %u octets.",
    L"引导程序大小错误：\n%s\n应为 %u 字节。"}};

// Indexed by ShProgram, in the same order as kShBootProgramFiles; the steps send straight from
// these vectors.
std::vector<uint8_t> g_programs[4];
std::atomic<bool> g_programsLoaded{false};

Vc1FlashDataRecord& F() { return _VC1.Vc1FlashData; }
Vc1LinkState& L() { return _VC1.Link; }

// Transmit buffer (transmit thread only).
uint8_t g_tx[4000];
// Written by the transmit thread before it sends, because the matcher may need it as soon as the
// first answer byte arrives.
std::atomic<uint32_t> g_expect{0};  // echo length or verify chunk
// The bytes the echo matcher compares with, copied under their lock: the
// transmit thread fills g_tx with the next chunk while the receive thread
// may still be checking a late echo of the last one.
std::mutex g_echoLock;
uint8_t g_echo[sizeof g_tx];
uint8_t g_verify[kShVerifyMax];     // data of the last accepted read
// Last RTS level set here, kept so that a change of baud rate can pass the same level on instead
// of disturbing the line.
std::atomic<uint8_t> g_rts{0};
std::atomic<uint8_t> g_baudAnswer{0};  // 1 acknowledged, 2 refused
std::atomic<unsigned> g_restarts{0};
// Set when the restarts are used up. ShBootTxStep then only idles until ShBootBeginRun clears it.
std::atomic<bool> g_stopped{false};
// Decides which error a run that is given up reports: once erasing has begun, the drive's old
// contents can no longer be counted on.
std::atomic<bool> g_eraseBegan{false};

TSerialPort* Port() {
  TSerialPort* p = SerialPort();
  return p && p->IsOpen() ? p : nullptr;
}

void SetStatus(uint16_t bits, bool on) {
  if (on)
    F().FlashStatusBits.fetch_or(bits);
  else
    F().FlashStatusBits.fetch_and(static_cast<uint16_t>(~bits));
}

void Progress(uint32_t colour, uint32_t total) {
  FlashProgressRecord& p = F().FlashProgress;
  p.Colour.store(colour);
  p.Total.store(total);
  p.Position.store(0);
  p.LastDrawn.store(0);
}
void Advance() { F().FlashProgress.Position.fetch_add(1); }

bool SetLine(uint32_t baud, bool dtr) { return SerialSetLine(baud, g_rts.load(), dtr ? 1 : 0, false); }

// Without an open port this neither waits nor records the level, so g_rts keeps the last level
// really requested from a port.
void SetRtsLevel(uint8_t level, uint32_t waitMs) {
  TSerialPort* p = Port();
  if (!p) return;
  p->SetRts(level != 0);
  g_rts.store(level);
  Sleep(waitMs);
}

// An answer accepted after its time-out leaves a release behind. It must be used up here, or the
// next exchange would take it for its own answer.
void DrainSignal() {
  while (SerialWaitReply(0)) {
  }
}

void Purge() {
  if (TSerialPort* p = Port()) p->Purge();
}

// The common exchange rule: true when the matcher accepted the answer.
bool Exchange(const uint8_t* frame, std::size_t n, uint32_t waitMs) {
  // One attempt only: the repeat comes from the step returning 0 and being called again in the
  // next cycle. The old signal is drained and the receive reset requested before the frame goes
  // out, so that a fast answer is not thrown away with the old bytes.
  Vc1LinkState& l = L();
  DrainSignal();
  l.RxResetRequest.store(1);
  if (TSerialPort* p = Port()) {
    std::size_t written = 0;
    if (n) p->Write(frame, n, written, 1000);
  }
  if (SerialWaitReply(waitMs)) {
    l.Tries.store(2);
    l.LinkFlags[0].fetch_or(VC1_LF0_LINKED);
    return true;
  }
  Purge();
  // After a success Tries is 2, so time-outs take it to 1 and to 0, and the third in a row
  // restarts the run. Steps entered with 3 get one attempt more.
  const uint8_t tries = l.Tries.load();
  if (tries > 0) {
    l.Tries.store(static_cast<uint8_t>(tries - 1));
  } else {
    ShBootRestart();
  }
  return false;
}

// Must come before the Exchange that sends these bytes. Copy and length change under one lock, so
// the matcher cannot pair a new length with old bytes. n must not exceed the size of g_echo.
void ExpectEcho(const uint8_t* sent, uint32_t n) {
  std::lock_guard<std::mutex> g(g_echoLock);
  std::memcpy(g_echo, sent, n);
  g_expect.store(n);
}

bool ExchangeBytes(std::initializer_list<uint8_t> bytes, uint32_t waitMs) {
  std::size_t n = 0;
  for (uint8_t b : bytes) g_tx[n++] = b;
  return Exchange(g_tx, n, waitMs);
}

// A command frame with its sum byte.
bool ExchangeCommand(std::initializer_list<uint8_t> bytes, uint32_t waitMs) {
  std::size_t n = 0;
  for (uint8_t b : bytes) g_tx[n++] = b;
  g_tx[n] = ShBootSum(g_tx, n);
  return Exchange(g_tx, n + 1, waitMs);
}

// The frame is a four-byte size with the high byte first, the program and a sum byte over both.
// The largest one sent this way has 1429 + 5 = 1434 bytes, well within g_tx.
bool ExchangeProgram(ShProgram which) {
  const std::vector<uint8_t>& prog = g_programs[which];
  const uint32_t size = static_cast<uint32_t>(prog.size());
  PutBe32(g_tx, size);
  std::memcpy(g_tx + 4, prog.data(), size);
  g_tx[4 + size] = ShBootSum(g_tx, 4 + size);
  const uint32_t n = size + 5;
  return Exchange(g_tx, n, ShBootLongWaitMs(n, L().BaudRate.load()));
}

bool SumIsZero(const uint8_t* d, std::size_t n) { return ShBootSum(d, n) == 0; }

// [code][n][n bytes][sum] adding up to 0.
ShMatch DataReply(const uint8_t* d, uint16_t n, uint8_t code) {
  if (n < 3 || d[0] != code) return ShMatch::Keep;
  // The second byte counts the data, so a reply with 02 there is complete at 5 bytes. Until then
  // the bytes are kept and the next read can add to them.
  const std::size_t want = std::size_t{d[1]} + 3;
  if (n < want) return ShMatch::Keep;
  return n == want && SumIsZero(d, want) ? ShMatch::Accept : ShMatch::Keep;
}

ShMatch OneByte(const uint8_t* d, uint16_t n, uint8_t b) {
  return n == 1 && d[0] == b ? ShMatch::Accept : ShMatch::Keep;
}

// ------------------------------------------------------------ entries
void EnterBitRate() {
  // Entry of steps 1 and 2, which both work in two phases told apart by SubState. Step 1 leaves
  // SubState at 1, so without this reset step 2 would skip sending the program size.
  Vc1LinkState& l = L();
  l.Tries.store(3);
  F().SubState.store(0);
  std::memset(g_tx, 0, sizeof g_tx);
  // The receive thread empties its buffer and restarts its gap timing.
  l.RxResetRequest.store(1);
}

void EnterWriting() {
  Vc1CdxResetProgress();
  F().EraseIndex.store(0);
}

void EnterErase() {
  F().EraseIndex.store(0);
  F().ProgrammingTickBase = GetTickCount();
  g_eraseBegan.store(true);
}

void EnterProgramming() {
  Vc1FlashDataRecord& f = F();
  Progress(kVc1ProgressWrite, f.RecordCount.load());
  f.RecordIndex.store(0);
  // Set here already, although the reading back starts only at step 17; EnterVerify sets it again
  // when verification is on.
  f.VerifyAddress = f.ImageStart;
  f.ProgrammingTickBase = GetTickCount();
}

bool VerifyOn() { return (Settings.Vc1Options & OPT_VC1_VERIFY) != 0; }

// Bytes from the start address to the end address included.
uint32_t VerifyTotal() { return F().ImageEnd - F().ImageStart + 1; }

void EnterVerify() {
  // With verification off the phase and progress stay as step 16 left them, and Step17 finishes at
  // once.
  if (!VerifyOn()) return;
  Vc1FlashDataRecord& f = F();
  f.FlashPhase.store(3);
  // Step17 idles while this bit is set, so a mismatch left from before would block the new
  // verification.
  f.FlashErrorBits.fetch_and(~VC1_FE_VERIFY);
  Progress(kVc1ProgressVerify, VerifyTotal());
  f.VerifyAddress = f.ImageStart;
}

// ------------------------------------------------------------ steps
int Step0() {
  // Completes even without an open port; the time-outs of the following steps then lead to the
  // restart limit.
  if (Port()) {
    F().FlashPhase.store(1);
    F().SubState.store(0);
    RtsPulseLowHigh();
    SetLine(kShBootBaud, false);
    Sleep(20);
    Progress(kVc1ProgressSetup, kShSetupSteps);
  }
  return 1;
}

// Each attempt of the first phase pulses the lines again through ShBootReset before sending the
// zeros. Once they are answered, SubState 1 makes later calls send only 55, with no further reset.
int Step1() {
  if (F().SubState.load() == 0) {
    ShBootReset();
    if (ExchangeBytes({0x00, 0x00, 0x00}, 20)) F().SubState.store(1);
    return 0;
  }
  if (!ExchangeBytes({0x55}, 100)) return 0;
  Advance();
  return 1;
}
ShMatch Match1(const uint8_t* d, uint16_t n) {
  // In the second phase anything that does not start with AA is discarded rather than kept, so a
  // late 00 from the first phase cannot stay at the front of the buffer and hide the AA.
  if (F().SubState.load() == 0) return n >= 1 && d[0] == 0x00 ? ShMatch::Accept : ShMatch::Keep;
  return n >= 1 && d[0] == 0xAA ? ShMatch::Accept : ShMatch::Discard;
}

// First sends the size, high byte first, then the program in echoed chunks, one per call. 2172
// bytes make 155 chunks of 14 and a last one of 2. The offset moves only after a matching echo, so
// a time-out sends the same chunk again.
int Step2() {
  Vc1FlashDataRecord& f = F();
  const std::vector<uint8_t>& prog = g_programs[SH_BOOT_PROGRAM];
  const uint32_t size = static_cast<uint32_t>(prog.size());
  if (f.SubState.load() == 0) {
    const uint8_t sizeBytes[2] = {static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)};
    ExpectEcho(sizeBytes, 2);
    if (ExchangeBytes({sizeBytes[0], sizeBytes[1]}, 100)) {
      f.SubState.store(1);
      f.BootProgramOffset = 0;
    }
    return 0;
  }
  const uint32_t chunk = std::min<uint32_t>(kShBootChunk, size - f.BootProgramOffset);
  f.ChunkLength = chunk;
  std::memcpy(g_tx, prog.data() + f.BootProgramOffset, chunk);
  ExpectEcho(g_tx, chunk);
  // A full chunk gives 4 x 14 = 56, so the lower limit of 100 ms is what applies.
  const uint32_t wait = std::max<uint32_t>(4 * chunk, 100);
  L().ReplyTimeout.store(wait);
  if (!Exchange(g_tx, chunk, wait)) return 0;
  f.BootProgramOffset += chunk;
  Advance();
  if (f.BootProgramOffset >= size) {
    // The extra count belongs to the size exchange. With step 1, the 156 chunks and one each for
    // steps 3, 4, 5, 6, 8 and 9 the progress reaches exactly kShSetupSteps, 164.
    Advance();
    return 1;
  }
  return 0;
}
ShMatch MatchEcho(const uint8_t* d, uint16_t n) {
  std::lock_guard<std::mutex> g(g_echoLock);
  const uint32_t want = g_expect.load();
  // An empty read is no echo, and its buffer may be no buffer at all.
  if (n == 0 || n < want) return ShMatch::Keep;
  // Only the expected length is compared, so bytes after the echo do not prevent a match.
  return std::memcmp(d, g_echo, want) == 0 ? ShMatch::Accept : ShMatch::Keep;
}

// Sends nothing: it only listens for the AA that follows the boot program.
int Step3() {
  if (!Exchange(nullptr, 0, 200)) return 0;
  Advance();
  return 1;
}
ShMatch MatchAA(const uint8_t* d, uint16_t n) { return OneByte(d, n, 0xAA); }
ShMatch MatchAck(const uint8_t* d, uint16_t n) { return OneByte(d, n, 0x06); }

int Step4() {
  if (!ExchangeBytes({0x27}, 200)) return 0;
  Advance();
  return 1;
}
ShMatch Match37(const uint8_t* d, uint16_t n) { return DataReply(d, n, 0x37); }

int Step5() {
  if (!ExchangeCommand({0x11, 0x01, 0x03}, 200)) return 0;
  Advance();
  return 1;
}

int Step6() {
  g_baudAnswer.store(0);
  // The rate travels in hundreds: 576 is sent as 02 40 and the clock 1200 as 04 B0. The 07 counts
  // the bytes between itself and the sum.
  constexpr uint16_t rate = kShWriteBaud / 100;
  constexpr uint16_t clock = 1200;  // 12.00 MHz
  if (!ExchangeCommand({0x3F, 0x07, rate >> 8, rate & 0xFF, clock >> 8, clock & 0xFF, 0x02, 0x04, 0x02}, 200))
    return 0;
  // The matcher accepts a refusal as well as an acknowledgement, so a successful exchange is not
  // enough; the status bit tells them apart. The port changes speed only now, since the answer
  // still comes at the old rate.
  if (F().FlashStatusBits.load() & VC1_FS_BAUD_SET) {
    SetLine(kShWriteBaud, false);
    Sleep(10);
    Advance();
    return 1;
  }
  // The restart comes first because ShBootReset clears all status bits and would wipe the refusal
  // set after it.
  ShBootRestart();
  SetStatus(VC1_FS_BAUD_REFUSED, true);
  return 0;
}
ShMatch MatchBaud(const uint8_t* d, uint16_t n) {
  if (n == 1 && d[0] == 0x06) {
    SetStatus(VC1_FS_BAUD_SET, true);
    SetStatus(VC1_FS_BAUD_REFUSED, false);
    F().FlashErrorBits.fetch_and(~VC1_FE_BITRATE);
    return ShMatch::Accept;
  }
  if (n == 2 && d[0] == 0xBF) {
    SetStatus(VC1_FS_BAUD_SET, false);
    // Kept in the error bits, which a restart does not clear; a later acknowledgement of the rate
    // removes it.
    F().FlashErrorBits.fetch_or(VC1_FE_BITRATE);
    return ShMatch::Accept;
  }
  return ShMatch::Keep;
}

int Step7() { return ExchangeBytes({0x4F}, 100) ? 1 : 0; }
ShMatch Match5F(const uint8_t* d, uint16_t n) { return DataReply(d, n, 0x5F); }

int Step8() {
  if (!ExchangeBytes({0x4F}, 200)) return 0;
  Advance();
  return 1;
}
// Accepts a bare 06 as well as the 5F data reply, unlike the matcher of step 7.
ShMatch Match5FOrAck(const uint8_t* d, uint16_t n) {
  return OneByte(d, n, 0x06) == ShMatch::Accept ? ShMatch::Accept : DataReply(d, n, 0x5F);
}

int Step9() {
  if (!ExchangeBytes({0x40}, 200)) return 0;
  Advance();
  return 1;
}

int Step10() {
  if (!ExchangeProgram(SH_STAGE_PROGRAM)) return 0;
  SetStatus(VC1_FS_SETUP_OK, true);
  return 1;
}

int Step11() { return ExchangeBytes({0x48}, 200) ? 1 : 0; }
int Step12() { return ExchangeProgram(SH_ERASE_PROGRAM) ? 1 : 0; }

constexpr uint8_t kEraseBlocks[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xFF};

// Sends one block number per call and moves on only when it is acknowledged. The call that finds
// index 13 completes the step without sending and restores the two retries.
int Step13() {
  Vc1FlashDataRecord& f = F();
  const uint32_t i = f.EraseIndex.load();
  if (i >= std::size(kEraseBlocks)) {
    L().Tries.store(2);
    return 1;
  }
  if (ExchangeCommand({0x48, 0x01, kEraseBlocks[i]}, 300)) f.EraseIndex.store(i + 1);
  return 0;
}

int Step14() { return ExchangeBytes({0x43}, 200) ? 1 : 0; }
int Step15() {
  if (!ExchangeProgram(SH_WRITE_PROGRAM)) return 0;
  F().RecordIndex.store(0);
  return 1;
}

// Sends one 128-byte record per call: command, four address bytes, data and sum make 134 bytes.
// The index rises only after the acknowledgement, so a time-out repeats the same record.
int Step16() {
  Vc1FlashDataRecord& f = F();
  const uint32_t count = std::min<uint32_t>(f.RecordCount.load(), Vc1FlashDataRecord::kRecords);
  const uint32_t i = f.RecordIndex.load();
  if (i < count) {
    g_tx[0] = 0x43;
    PutBe32(g_tx + 1, f.Records[i].Address);
    std::memcpy(g_tx + 5, f.Records[i].Data, 128);
    g_tx[133] = ShBootSum(g_tx, 133);
    if (Exchange(g_tx, 134, 100)) {
      f.RecordIndex.store(i + 1);
      f.FlashProgress.Position.store(i + 1);
    }
    return 0;
  }
  // Reached on the call after the last acknowledged record, or at once for an empty image. The
  // phase returns to 1 here only without verification, since otherwise EnterVerify sets it to 3.
  SetStatus(VC1_FS_WRITTEN, true);
  f.FileDateLoaded = f.FileDateNow;
  if (!VerifyOn()) {
    f.FlashProgress.Position.store(count);
    f.FlashPhase.store(1);
  }
  return 1;
}

// The byte the image holds at an address: its record's, or the erased
// value where no record holds it.
uint8_t ImageByte(uint32_t address, uint32_t& hint) {
  // The binary search needs the records in ascending address order, each starting on a 128-byte
  // boundary. Address 0x1234 looks for the record at 0x1200 and takes its byte 0x34. The hint
  // remembers the last record found, so neighbouring addresses need no new search.
  const Vc1FlashDataRecord& f = F();
  const uint32_t count = std::min<uint32_t>(f.RecordCount.load(), Vc1FlashDataRecord::kRecords);
  const uint32_t base = address & ~0x7Fu;
  if (hint < count && f.Records[hint].Address == base) return f.Records[hint].Data[address & 0x7F];
  uint32_t lo = 0, hi = count;
  while (lo < hi) {
    const uint32_t mid = (lo + hi) / 2;
    if (f.Records[mid].Address < base)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo < count && f.Records[lo].Address == base) {
    hint = lo;
    return f.Records[lo].Data[address & 0x7F];
  }
  return 0xFF;
}

int Step17() {
  Vc1FlashDataRecord& f = F();
  if (!VerifyOn()) return 1;
  // Computed in 64 bits so that an end address of 0xFFFFFFFF does not wrap to 0.
  const uint64_t endExclusive = uint64_t{f.ImageEnd} + 1;
  if (f.VerifyAddress >= endExclusive) {
    SetStatus(VC1_FS_VERIFIED, true);
    f.FlashProgress.Position.store(VerifyTotal());
    f.FlashPhase.store(1);
    return 1;
  }
  // After a mismatch the step neither completes nor reads on; it idles here until the bit is
  // cleared.
  if (f.FlashErrorBits.load() & VC1_FE_VERIFY) {
    Sleep(5);
    return 0;
  }
  // One read per call. An image of 5000 bytes takes reads of 2048, 2048 and 904 bytes.
  const uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(endExclusive - f.VerifyAddress, kShVerifyMax));
  f.VerifyChunk = static_cast<uint16_t>(chunk);
  g_expect.store(chunk);
  g_tx[0] = 0x52;
  g_tx[1] = 0x09;
  g_tx[2] = 0x01;
  PutBe32(g_tx + 3, f.VerifyAddress);
  PutBe32(g_tx + 7, chunk);
  g_tx[11] = ShBootSum(g_tx, 11);
  // The wait follows the size of the answer, not of the 12-byte request: 2048 bytes at 57600 baud
  // allow 1211 ms. The matcher fills g_verify before it accepts, so the data is complete once this
  // returns true.
  if (!Exchange(g_tx, 12, ShBootLongWaitMs(chunk, L().BaudRate.load()))) return 0;
  uint32_t hint = 0;
  for (uint32_t k = 0; k < chunk; ++k) {
    if (g_verify[k] != ImageByte(f.VerifyAddress + k, hint)) {
      f.FlashErrorBits.fetch_or(VC1_FE_VERIFY);
      return 0;
    }
  }
  f.VerifyAddress += chunk;
  f.FlashProgress.Position.store(f.VerifyAddress - f.ImageStart);
  return 0;
}
// The answer is 52, a four-byte length, the data and a sum byte, so 2048 data bytes arrive as
// 2054. A length other than the one requested is not accepted, which also keeps the copy within
// g_verify.
ShMatch MatchRead(const uint8_t* d, uint16_t n) {
  const uint32_t want = g_expect.load();
  if (n < 5 || d[0] != 0x52) return ShMatch::Keep;
  if (Be32(d + 1) != want) return ShMatch::Keep;
  if (n < want + 6) return ShMatch::Keep;
  if (n != want + 6 || !SumIsZero(d, want + 6)) return ShMatch::Keep;
  std::memcpy(g_verify, d + 5, want);
  return ShMatch::Accept;
}

int Step18() { return ExchangeBytes({0x4F}, 100) ? 1 : 0; }

// Restores the configured baud rate, or 57600 if none is set, and pulses RTS back to low. The
// linked flag is cleared before link mode 1 is stored, so the normal link does not start out
// marked as linked.
int Step19() {
  Vc1LinkState& l = L();
  const uint32_t baud = Settings.SerialBaudRate ? Settings.SerialBaudRate : kShWriteBaud;
  SerialSetLine(baud, g_rts.load(), 0, true);
  SerialClearQueue();
  RtsPulseHighLow();
  l.LinkFlags[0].fetch_and(static_cast<uint8_t>(~VC1_LF0_LINKED));
  F().FlashPhase.store(0);
  l.LinkMode.store(1);
  l.RequestedMode.store(1);
  return 1;
}

}  // namespace

// Indexed by BootStep. Steps without a matcher ignore received bytes. The empty last row lets
// ShBootTxStep look at the entry after step 19 and recognise the end.
const ShBootStep ShBootStepTable[kShBootSteps + 1] = {
    {Step0, nullptr, nullptr},
    {Step1, Match1, EnterBitRate},
    {Step2, MatchEcho, EnterBitRate},
    {Step3, MatchAA, nullptr},
    {Step4, Match37, nullptr},
    {Step5, MatchAck, nullptr},
    {Step6, MatchBaud, nullptr},
    {Step7, Match5F, nullptr},
    {Step8, Match5FOrAck, nullptr},
    {Step9, MatchAck, nullptr},
    {Step10, MatchAck, nullptr},
    {Step11, MatchAck, EnterWriting},
    {Step12, MatchAck, nullptr},
    {Step13, MatchAck, EnterErase},
    {Step14, MatchAck, nullptr},
    {Step15, MatchAck, nullptr},
    {Step16, MatchAck, EnterProgramming},
    {Step17, MatchRead, EnterVerify},
    {Step18, Match5F, nullptr},
    {Step19, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
};

ShProgramsStatus ShBootLoadPrograms(UnicodeString& problemPath) {
  UnicodeString home = _VxCm.HomeFolder;
  if (home.empty()) home = GetAppHomeFolder();
  // Files go into local buffers first, so a failure on any of them leaves the programs loaded
  // earlier unchanged.
  std::vector<uint8_t> read[4];
  for (int i = 0; i < 4; ++i) {
    const UnicodeString path = home + L"/" + kShBootProgramFiles[i].Name;
    // A program is read only when it is no larger than it must be.
    const FileRead r = ReadFileUpTo(path, kShBootProgramFiles[i].Size, read[i]);
    if (r == FileRead::Failed) {
      problemPath = path;
      return ShProgramsStatus::Missing;
    }
    if (r == FileRead::TooLarge || read[i].size() != kShBootProgramFiles[i].Size) {
      problemPath = path;
      return ShProgramsStatus::WrongSize;
    }
  }
  // Not while a run sends them.
  if (_VC1.Link.LinkMode.load() != 0 || _VC1.Link.LinkState.load() != kLinkRunning)
    for (int i = 0; i < 4; ++i) g_programs[i].swap(read[i]);
  g_programsLoaded.store(true);
  return ShProgramsStatus::Ok;
}

bool ShBootProgramsLoaded() { return g_programsLoaded.load(); }

void ShBootForgetPrograms() {
  g_programsLoaded.store(false);
  for (auto& p : g_programs) p.clear();
}

UnicodeString ShBootProgramsMessage(ShProgramsStatus status, const UnicodeString& path) {
  UnicodeString text = Tx(status == ShProgramsStatus::WrongSize ? kTxtProgramSize : kTxtProgramMissing);
  const std::size_t at = text.find(L"%s");
  if (at != UnicodeString::npos) text.replace(at, 2, path);
  const std::size_t u = text.find(L"%u");
  if (u != UnicodeString::npos) {
    uint32_t want = 0;
    // The expected size is found by comparing the end of the path with the known names: a path
    // ending in vc1_boot_erase.bin gives 1297. The text for a missing file has no %u and skips
    // this.
    for (const auto& p : kShBootProgramFiles)
      if (path.size() >= std::wcslen(p.Name) && path.compare(path.size() - std::wcslen(p.Name), UnicodeString::npos,
                                                              p.Name) == 0)
        want = p.Size;
    text.replace(u, 2, std::to_wstring(want));
  }
  return text;
}

// Example: 11 01 03 add up to 15, so the sum byte is EB and the whole frame adds up to 0 modulo
// 256.
uint8_t ShBootSum(const uint8_t* data, std::size_t n) {
  uint8_t s = 0;
  for (std::size_t i = 0; i < n; ++i) s = static_cast<uint8_t>(s + data[i]);
  return static_cast<uint8_t>(0u - s);
}

uint32_t ShBootLongWaitMs(uint32_t n, uint32_t baud) {
  // A rate of 0 would divide by zero; the slow boot rate gives the longer wait instead.
  if (baud == 0) baud = kShBootBaud;
  return static_cast<uint32_t>(10.0 / baud * 2 * 1000 * n + 500);
}

void RtsPulseLowHigh() {
  if (!Port()) return;
  SetRtsLevel(0, 20);
  SetRtsLevel(1, 20);
}

void RtsPulseHighLow() {
  if (!Port()) return;
  SetRtsLevel(1, 20);
  SetRtsLevel(0, 20);
  Sleep(200);
}

// Does the low-high pulse and then the high-low one, ending with RTS low and a 200 ms pause.
void PulseRtsReset() {
  if (!Port()) return;
  SetRtsLevel(0, 20);
  SetRtsLevel(1, 20);
  Sleep(20);
  SetRtsLevel(1, 20);
  SetRtsLevel(0, 20);
  Sleep(200);
}

uint8_t ShBootRtsLevel() { return g_rts.load(); }

// Clears status and progress and pulses the lines, but leaves BootStep, the error bits and the
// restart count alone. ShBootRestart moves the step back itself, and Step1 can call this without
// losing its place.
void ShBootReset() {
  Vc1FlashDataRecord& f = F();
  f.FlashStatusBits.store(0);
  f.WriteFinishedShown = 0;
  f.FlashPhase.store(1);
  f.SubState.store(0);
  RtsPulseLowHigh();
  SetLine(kShBootBaud, true);
  Sleep(20);
  Progress(kVc1ProgressSetup, kShSetupSteps);
}

void ShBootRestart() {
  // fetch_add returns the old count, so calls that find 0, 1 or 2 restart the run and the fourth
  // call gives up.
  if (g_restarts.fetch_add(1) >= kShBootMaxRestarts) {
    // Nothing answers: leave the drive alone and let the window tell.
    g_stopped.store(true);
    F().FlashErrorBits.fetch_or(g_eraseBegan.load() ? VC1_FE_INCOMPLETE : VC1_FE_GIVEN_UP);
    return;
  }
  ShBootReset();
  F().BootStep.store(0);
  F().Finished.store(0);
  L().LinkFlags[0].fetch_and(static_cast<uint8_t>(~VC1_LF0_LINKED));
}

void ShBootBeginRun() {
  g_restarts.store(0);
  g_stopped.store(false);
  g_eraseBegan.store(false);
  g_rts.store(0);
}

// The call that gives up also raises the counter, to 4, so the result is limited to the restarts
// really made.
unsigned ShBootRestarts() { return std::min<unsigned>(g_restarts.load(), kShBootMaxRestarts); }

void ShBootTxStep() {
  Vc1FlashDataRecord& f = F();
  const uint16_t i = f.BootStep.load();
  // Finished is set here only at the end of the table. A stopped run or unloaded programs just
  // idle, with a short sleep so that the thread does not spin.
  if (g_stopped.load() || i >= kShBootSteps || !ShBootStepTable[i].Step || !g_programsLoaded.load()) {
    if (i >= kShBootSteps || !ShBootStepTable[i].Step) f.Finished.store(1);
    Sleep(5);
    return;
  }
  // If BootStep changed while the step ran, as a restart does, its result is dropped; storing i +
  // 1 would undo the jump back to step 0.
  if (ShBootStepTable[i].Step() != 1 || f.BootStep.load() != i) return;
  const uint16_t next = static_cast<uint16_t>(i + 1);
  f.BootStep.store(next);
  if (ShBootStepTable[next].Step) {
    if (ShBootStepTable[next].Entry) ShBootStepTable[next].Entry();
  } else {
    f.Finished.store(1);
  }
}

void ShBootRxStep(uint8_t* buffer, uint16_t& count) {
  const uint16_t i = F().BootStep.load();
  if (i >= kShBootSteps || !ShBootStepTable[i].Match) return;
  switch (ShBootStepTable[i].Match(buffer, count)) {
    case ShMatch::Accept:
      // The count is cleared before the release, so the answer is already consumed when the
      // transmit thread wakes. Keep leaves the bytes in place for the next read to extend.
      count = 0;
      if (L().ReplySemaphore) L().ReplySemaphore->Release();
      break;
    case ShMatch::Discard: count = 0; break;
    case ShMatch::Keep: break;
  }
}

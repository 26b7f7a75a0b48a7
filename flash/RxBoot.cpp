/*
 * Programs a microcontroller in its USB boot mode, as a state machine that the link cycle drives
 * one call at a time. RxBootCycle looks up the current step in RxBootStepTable and calls its send
 * function, which does at most one exchange and returns 1 when the step is complete. Commands,
 * acknowledgements and progress go through the shared image record and the link's buffers. Any
 * failed exchange closes the pipes and sends the run back to the sync, up to a restart limit. The
 * last part supplies the pipes themselves, two handles sharing one reference-counted USB device.
 */
#include "flash/RxBoot.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "flash/DevFlashFile.h"
#include "links/Debugx.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/usbcom.h"
#include "platform/io/Usb.h"
#include "platform/sys/Str.h"
#include "platform/sys/Tick.h"

namespace {

constexpr uint8_t kSync = 0x55;
constexpr uint8_t kSyncAck = 0xE6;
constexpr uint8_t kSyncSkip = 0x80;
constexpr uint8_t kAck = 0x06;
constexpr uint8_t kEraseAck = 0x26;
constexpr uint32_t kOrange = 0x0080FF;
constexpr uint32_t kGreen = 0x8000;
constexpr uint32_t kReopenPauseMs = 100;
constexpr uint32_t kEndPauseMs = 100;

// These bits share RxBootFlags with RXB_GIVEN_UP (0x20) of the header, so a new one must avoid
// that value as well.
enum : uint8_t { RXB_ERASE = 0x01, RXB_BLOCKS = 0x02, RXB_PROGRAM = 0x04, RXB_SKIP = 0x08, RXB_DONE = 0x10 };
enum : uint8_t { FSF_FINISHED = 0x10, FSF_BITRATE = 0x80 };

// Link-thread state of a run.
std::atomic<uint8_t> g_finished{0};
std::atomic<unsigned> g_restarts{0};
// The next block to erase; kept outside SendErase because each call erases just one block.
uint16_t g_block = 0;
bool g_endSent = false;
RxBootInquiry g_inquiry;

_UsbFlshDat& Img() { return DevFlashImage(); }
UsbLinkContext& Link() { return UsbLink(); }
bool PipesOpen() { return Link().Pipe01File && Link().Pipe02File; }

void Progress(uint32_t colour, uint32_t total, uint32_t position) {
  FlashProgressRecord& p = Img().FlashProgress;
  p.Colour = colour;
  p.Total = total;
  p.Position = position;
}

void Pause(uint32_t ms) { UsbCyclePause(ms); }

// A failed exchange: the pipes closed and the run reset, counted.
void Fail() {
  // The order matters: RxBootReset clears all of RxBootFlags, so the given-up bit has to be stored
  // after it. The counter is not part of that reset. Failures one to three give counts 1 to 3 and
  // a new run; the fourth gives 4 > 3 and stops.
  RxBootClose();
  RxBootReset();
  if (g_restarts.fetch_add(1) + 1 > kRxBootMaxRestarts) {
    // The device keeps failing: stop, and let the window say so.
    Img().RxBootFlags.store(RXB_GIVEN_UP);
  }
}

// Writes the frame and reads one reply; true when it came in time and its
// first byte is `ack` (0: any byte). On failure the run starts again.
bool Exchange(const uint8_t* frame, uint32_t length, uint8_t ack, uint32_t ms = kRxBootTimeoutMs, uint8_t ack2 = 0) {
  UsbLinkContext& u = Link();
  uint32_t written = 0, received = 0;
  int error = 0;
  // A short write is a failure too, since the device would be left waiting for the rest of the
  // frame.
  bool ok = UsbFileWrite(frame, length, written, error, ms) == UsbXferResult::Done && written == length;
  if (ok)
    ok = UsbFileRead(u.ReceiveBuffer, kRxBootBufferSize, received, error, ms) == UsbXferResult::Done && received >= 1;
  u.ReceivedLength = ok ? received : 0;
  // ack2 allows a second valid answer, as the sync needs; with ack2 at 0 only ack passes.
  if (ok && ack && u.ReceiveBuffer[0] != ack && !(ack2 && u.ReceiveBuffer[0] == ack2)) ok = false;
  if (!ok) {
    Fail();
    return false;
  }
  LinkFlagSet(0, LF0_LINK_UP);
  u.LastReceivedLength.store(received);
  return true;
}

// Steps 0..4 move the bar while the run is not finished.
void SetupProgress() {
  if (!g_finished.load()) ++Img().FlashProgress.Position;
}

uint32_t RecordCount() { return std::min<uint32_t>(Img().RecordCount.load(), _UsbFlshDat::kRecords); }

// ------------------------------------------------------------ steps
int SendSync(uint8_t arg) {
  uint8_t* t = Link().TransmitBuffer;
  t[0] = arg;
  if (!Exchange(t, 1, kSyncAck, kRxBootTimeoutMs, kSyncSkip)) return 0;
  // The answer decides whether steps 1 to 4 talk to the device. The bit is cleared as well as set,
  // so it reflects this sync alone.
  if (Link().ReceiveBuffer[0] == kSyncSkip)
    Img().RxBootFlags.fetch_or(RXB_SKIP);
  else
    Img().RxBootFlags.fetch_and(static_cast<uint8_t>(~RXB_SKIP));
  SetupProgress();
  return 1;
}

bool Skipping() { return (Img().RxBootFlags.load() & RXB_SKIP) != 0; }

int SendInquiry(uint8_t arg) {
  // Returning 1 without an exchange lets the step count as complete, so the cycle moves on to the
  // next one.
  if (Skipping()) return 1;
  uint8_t* t = Link().TransmitBuffer;
  t[0] = arg;
  if (!Exchange(t, 1, 0x30)) return 0;
  RxBootInquiry parsed{};
  // A well-formed reply that lists no device is also a failure, because the device select step
  // takes its code from entry 0.
  if (!RxBootParseInquiry(Link().ReceiveBuffer, Link().ReceivedLength, parsed) || parsed.Count == 0) {
    Fail();
    return 0;
  }
  // Stored only once parsed and not empty, so SendDeviceSelect can rely on Devices[0].
  g_inquiry = parsed;
  SetupProgress();
  return 1;
}

int SendDeviceSelect(uint8_t) {
  if (Skipping()) return 1;
  uint8_t* t = Link().TransmitBuffer;
  t[0] = 0x10;
  t[1] = 0x04;
  std::memcpy(t + 2, g_inquiry.Devices[0].Code, 4);
  // The sum covers the six bytes before it: command, length 4 and the four code bytes.
  t[6] = RxBootSum(t, 6);
  if (!Exchange(t, 7, kAck)) return 0;
  SetupProgress();
  return 1;
}

int SendClockMode(uint8_t) {
  if (Skipping()) return 1;
  uint8_t* t = Link().TransmitBuffer;
  t[0] = 0x11;
  t[1] = 0x01;
  t[2] = 0x00;
  t[3] = RxBootSum(t, 3);
  if (!Exchange(t, 4, kAck)) return 0;
  SetupProgress();
  return 1;
}

int SendBitRate(uint8_t) {
  if (Skipping()) return 1;
  uint8_t* t = Link().TransmitBuffer;
  // This step takes two calls. The first sends the new rate, sets FSF_BITRATE and returns 0 to
  // stay on the step; the second sends the confirmation byte, clears the bit and returns 1.
  if (!(Img().FlashStatusFlags.load() & FSF_BITRATE)) {
    // 115200 / 100, 12.00 MHz as 1200, two ratios 8 and 4.
    const uint8_t frame[] = {0x3F, 0x07, 0x04, 0x80, 0x04, 0xB0, 0x02, 0x08, 0x04};
    std::memcpy(t, frame, sizeof frame);
    t[9] = RxBootSum(t, 9);
    if (!Exchange(t, 10, kAck)) return 0;
    Img().FlashStatusFlags.fetch_or(FSF_BITRATE);
    SetupProgress();
    return 0;
  }
  t[0] = kAck;
  if (!Exchange(t, 1, kAck)) return 0;
  Img().FlashStatusFlags.fetch_and(static_cast<uint8_t>(~FSF_BITRATE));
  SetupProgress();
  return 1;
}

// Clears a confirmation still pending, so that the step begins with the rate frame and not with
// the confirmation.
void EnterBitRate() { Img().FlashStatusFlags.fetch_and(static_cast<uint8_t>(~FSF_BITRATE)); }

// Clears both erase bits and the block number, so SendErase begins with its first command; the bar
// now counts blocks.
void EnterErase() {
  Progress(kOrange, kRxBootEraseBlocks, 0);
  Img().ContainerTransferPhase.store(1);
  Img().RxBootFlags.fetch_and(static_cast<uint8_t>(~(RXB_ERASE | RXB_BLOCKS)));
  g_block = 0;
}

// Called once per cycle until it returns 1: the 0x40 command, the 0x48 command, then one 0x58
// frame for each block. The two flag bits record which commands have been acknowledged.
int SendErase(uint8_t) {
  _UsbFlshDat& f = Img();
  uint8_t* t = Link().TransmitBuffer;
  const uint8_t flags = f.RxBootFlags.load();
  if (!(flags & RXB_ERASE)) {
    t[0] = 0x40;
    if (!Exchange(t, 1, kEraseAck, kRxBootEraseTimeoutMs)) return 0;
    f.RxBootFlags.fetch_or(RXB_ERASE);
    return 0;
  }
  if (!(flags & RXB_BLOCKS)) {
    t[0] = 0x48;
    if (!Exchange(t, 1, kAck)) return 0;
    f.RxBootFlags.fetch_or(RXB_BLOCKS);
    g_block = 0;
    return 0;
  }
  // Block numbers 0 to 37 go out one by one; at 38 the value becomes 0xFF, which ends the erase.
  // That last frame is 58 01 FF with the sum A8.
  const uint8_t block = g_block < kRxBootEraseBlocks ? static_cast<uint8_t>(g_block) : 0xFF;
  t[0] = 0x58;
  t[1] = 0x01;
  t[2] = block;
  t[3] = RxBootSum(t, 3);
  if (!Exchange(t, 4, kAck)) return 0;
  if (block == 0xFF) {
    f.RxBootFlags.fetch_and(static_cast<uint8_t>(~RXB_BLOCKS));
    return 1;
  }
  // Advanced only after the acknowledgement, so the bar shows blocks really erased and reaches 38
  // of 38 after block 37.
  ++g_block;
  f.FlashProgress.Position = g_block;
  return 0;
}

// Runs once when the erase is complete. Setting CurrentIndex to 0 here means a restarted run
// writes the image from its first record again, which it must, as the erase has been repeated.
void EnterProgram() {
  _UsbFlshDat& f = Img();
  f.ProgrammingSeconds = 0;
  f.ProgrammingStartTick = GetTickCount();
  f.FlashPhase.store(2);
  Progress(kGreen, RecordCount(), 0);
  f.ContainerTransferPhase.store(2);
  f.RxBootFlags.fetch_and(static_cast<uint8_t>(~RXB_PROGRAM));
  f.FlashStatusFlags.fetch_and(static_cast<uint8_t>(~FSF_FINISHED));
  f.CurrentIndex.store(0);
  g_endSent = false;
}

// One 1 KiB frame from record `index` on; the number of records it took.
uint32_t BuildProgramFrame(uint8_t* t, uint32_t index, uint32_t count) {
  const _UsbFlshDat& f = Img();
  // Rounds the address down to its 1 KiB page, the unit of a frame.
  const uint32_t base = f.Records[index].Address & ~0x3FFu;
  t[0] = 0x50;
  byteorder::PutBe32(t + 1, base);
  uint32_t taken = 0;
  for (uint32_t slot = 0; slot < 4; ++slot) {
    uint8_t* d = t + 5 + 256 * slot;
    const uint32_t next = index + taken;
    // A record is taken only if it starts exactly at this slot; otherwise the slot is filled with
    // 0xFF and the same record is tried at the next. Records at 0x1000, 0x1100 and 0x1300 fill
    // slots 0, 1 and 3, slot 2 is filler, and the result is 3.
    if (next < count && f.Records[next].Address == base + 256 * slot) {
      std::memcpy(d, f.Records[next].Data, 256);
      ++taken;
    } else {
      std::memset(d, 0xFF, 256);
    }
  }
  // One command byte, four address bytes and 1024 data bytes make 1029; the sum is byte 1030.
  t[1029] = RxBootSum(t, 1029);
  return taken;
}

// Takes one call for the 0x43 selection, one for each 1 KiB frame and a last one for the end
// frame, which alone returns 1.
int SendProgram(uint8_t) {
  _UsbFlshDat& f = Img();
  uint8_t* t = Link().TransmitBuffer;
  if (!(f.RxBootFlags.load() & RXB_PROGRAM)) {
    t[0] = 0x43;
    if (!Exchange(t, 1, kAck)) return 0;
    f.RxBootFlags.fetch_or(RXB_PROGRAM);
    return 0;
  }
  const uint32_t count = RecordCount();
  const uint32_t index = f.CurrentIndex.load();
  if (index < count) {
    uint32_t taken = BuildProgramFrame(t, index, count);
    if (!Exchange(t, 1030, kAck)) return 0;
    // A record the frame could not place (out of order) is passed over
    // rather than sent for ever.
    if (taken == 0) taken = 1;
    // Moved on only after the frame was acknowledged, by the number of records it carried and not
    // by a fixed four.
    f.CurrentIndex.store(index + taken);
    f.FlashProgress.Position = std::min(index + taken, count);
    Pause(kRxBootProgramPauseMs);
    return 0;
  }
  // The end frame is a 0x50 command with address 0xFFFFFFFF and no data; its sum is 0xB4.
  t[0] = 0x50;
  t[1] = t[2] = t[3] = t[4] = 0xFF;
  t[5] = RxBootSum(t, 5);
  if (!Exchange(t, 6, kAck)) return 0;
  f.FlashStatusFlags.fetch_or(FSF_FINISHED);
  f.FileDateLoaded = f.FileDateNow;
  f.RxBootFlags.fetch_and(static_cast<uint8_t>(~RXB_PROGRAM));
  f.FlashProgress.Position = count;
  f.CurrentIndex.store(0);
  Pause(kEndPauseMs);
  return 1;
}

// Hands the link back: the queue is emptied and the link-up flag cleared before mode 1 is
// requested. The restart count is zeroed so that a later run has its full number of attempts.
int Finish(uint8_t) {
  if (PipesOpen()) {
    LinkRecords& l = DrvLink();
    DevClearQueue();
    LinkFlagClear(0, LF0_LINK_UP);
    Img().FlashPhase.store(0);
    l.LinkMode.store(1);
    l.RequestedLinkMode.store(1);
    l.ModeChanged.store(1);
  }
  g_restarts.store(0);
  Img().RxBootFlags.fetch_or(RXB_DONE);
  return 1;
}

void OpenPipes() {
  UsbOpenPipeFiles();
  UsbDriverIoctl(Link().Pipe02File);
  UsbDriverIoctl(Link().Pipe01File);
}

}  // namespace

// A send function returns 1 to move on; any other result leaves the step to be called again, or to
// the reset a failure made. An entry function runs when the step before it completes, so one given
// to step 0 would not run. RxBootCycle limits the step to 8, the place of the closing null entry;
// adding a step means changing that limit too.
const RxBootStep RxBootStepTable[] = {
    {&SendSync, kSync, nullptr, nullptr},
    {&SendInquiry, 0x20, nullptr, nullptr},
    {&SendDeviceSelect, 0, nullptr, nullptr},
    {&SendClockMode, 0, nullptr, nullptr},
    {&SendBitRate, 0, nullptr, &EnterBitRate},
    {&SendErase, 0, nullptr, &EnterErase},
    {&SendProgram, 0, nullptr, &EnterProgram},
    {&Finish, 0, nullptr, nullptr},
    {nullptr, 0, nullptr, nullptr},
};

// Chosen so that a frame and its sum byte add up to 0 mod 256: 58 01 05 add up to 0x5E, the sum
// byte is 0xA2, and the total is 0x100.
uint8_t RxBootSum(const uint8_t* frame, std::size_t length) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < length; ++i) sum += frame[i];
  return static_cast<uint8_t>(0u - sum);
}

bool RxBootParseInquiry(const uint8_t* r, uint32_t length, RxBootInquiry& out) {
  // Parsed aside and handed over whole: a refused reply leaves nothing filled.
  out = RxBootInquiry{};
  if (length < 3 || r[0] != 0x30) return false;
  // The length byte leaves out the first byte, itself and the sum byte, hence the 3. Bytes
  // received beyond this whole are ignored.
  const uint32_t whole = uint32_t{r[1]} + 3;
  if (whole > length) return false;
  unsigned sum = 0;
  for (uint32_t i = 0; i < whole; ++i) sum += r[i];
  if ((sum & 0xFF) != 0) return false;
  // Entries: a length byte, the 4-byte device code, the product name.
  const uint32_t end = whole - 1;  // the sum byte
  uint32_t at = 3;
  // Further devices a reply announces are not read, as the result has room for two.
  const unsigned devices = std::min<unsigned>(r[2], 2);
  RxBootInquiry parsed{};
  for (unsigned d = 0; d < devices; ++d) {
    if (at >= end) return false;
    const uint32_t n = r[at];
    // An entry holds at least its four code bytes and must end before the sum byte.
    if (n < 4 || at + 1 + n > end) return false;
    RxBootDevice& dev = parsed.Devices[d];
    const uint32_t nameLength = n - 4;
    // The name keeps its terminating zero; a longer one is no reply of ours.
    if (nameLength >= sizeof dev.Name) return false;
    std::memcpy(dev.Code, r + at + 1, 4);
    std::memcpy(dev.Name, r + at + 5, nameLength);
    parsed.Count = static_cast<uint8_t>(d + 1);
    at += 1 + n;
  }
  out = parsed;
  return true;
}

const RxBootInquiry& RxBootLastInquiry() { return g_inquiry; }

void RxBootClose() {
  UsbClosePipeFiles();
  LinkFlagClear(0, LF0_LINK_UP);
  DevClearQueue();
}

// Leaves the restart count alone, because Fail calls this and then counts. It does clear
// RXB_GIVEN_UP, so after a given-up run this call is what lets the cycle work again.
void RxBootReset() {
  _UsbFlshDat& f = Img();
  f.FlashStatusFlags.store(0);
  f.RxBootFlags.store(0);
  f.FlashPhase.store(1);
  Progress(kOrange, 14, 0);
  f.RxBootStep.store(0);
  g_finished.store(0);
}

void RxBootResetRestarts() {
  g_restarts.store(0);
  g_finished.store(0);
}

void RxBootCycle() {
  _UsbFlshDat& f = Img();
  if (f.RxBootFlags.load() & RXB_GIVEN_UP) {
    Pause(1);
    return;
  }
  // After the last step the cycle only keeps writing the sync byte, without reading a reply or
  // judging the result.
  if (g_finished.load()) {
    uint8_t sync = kSync;
    uint32_t written = 0;
    int error = 0;
    UsbFileWrite(&sync, 1, written, error, kRxBootTimeoutMs);
    Pause(1);
    return;
  }
  if (!PipesOpen()) {
    // The run starts again at the sync once the pipes are open; pipes that
    // do not open count as a failed run.
    RxBootClose();
    // Also drops progress made before the pipes were lost; a run is not resumed in the middle. The
    // reset happens on each such cycle, but opening is tried, and a failure counted, only while
    // the link is running.
    RxBootReset();
    if (DrvLink().LinkState.load() == kLinkRunning) {
      Pause(kReopenPauseMs);
      OpenPipes();
      if (!PipesOpen()) Fail();
    }
    return;
  }
  const uint16_t step = std::min<uint16_t>(f.RxBootStep.load(), 8);
  const RxBootStep& s = RxBootStepTable[step];
  if (!s.send) {
    g_finished.store(1);
    return;
  }
  // Must return before the step is stored: after a failure RxBootReset has already set it to 0,
  // and storing step + 1 would undo that.
  if (s.send(s.arg) != 1) return;
  const uint16_t next = static_cast<uint16_t>(step + 1);
  f.RxBootStep.store(next);
  // The next step's preparation runs now, while its first exchange waits for the next cycle. After
  // Finish the next entry is the null one, which marks the run finished.
  if (RxBootStepTable[next].send) {
    if (RxBootStepTable[next].entry) RxBootStepTable[next].entry();
  } else {
    g_finished.store(1);
  }
}

// ------------------------------------------------------------ the pipes
namespace {

struct BootPipe {
  bool write;
};

// Guards the opening and closing of the device that both pipes share; g_pipeRefs counts the
// handles given out.
std::mutex g_pipeLock;
TUsbDevice* g_device = nullptr;
uint8_t g_in = 0, g_out = 0;
int g_pipeRefs = 0;
BootPipe g_pipes[2] = {{false}, {true}};

// The first pipe opened also opens the device, claims interface 0 and finds both bulk endpoints;
// the second only adds a reference. On failure the new device is deleted and g_device stays null,
// so a later call starts afresh.
void* OpenPipe(const wchar_t* path, const wchar_t* suffix) {
  if (!path || !suffix) return nullptr;
  const std::wstring s(suffix);
  const bool write = s == L"PIPE01";
  if (!write && s != L"PIPE02") return nullptr;
  std::lock_guard<std::mutex> lk(g_pipeLock);
  if (!g_device) {
    auto* d = new TUsbDevice();
    UsbInterfaceInfo info;
    if (!d->Open(WideToUtf8(path)) || !d->ClaimInterface(0) || !d->QueryInterface(info)) {
      delete d;
      return nullptr;
    }
    info.FindPipes();
    if (!info.bulkIn || !info.bulkOut) {
      delete d;
      return nullptr;
    }
    g_device = d;
    g_in = info.bulkIn;
    g_out = info.bulkOut;
  }
  ++g_pipeRefs;
  return &g_pipes[write ? 1 : 0];
}

void ClosePipe(void* file) {
  if (!file) return;
  std::lock_guard<std::mutex> lk(g_pipeLock);
  // The device goes only with the last handle, so closing one pipe leaves the other usable.
  if (g_pipeRefs > 0 && --g_pipeRefs == 0) {
    delete g_device;
    g_device = nullptr;
  }
}

UsbXferResult ReadPipe(void* file, void* buffer, uint32_t count, uint32_t& received, int& error, uint32_t ms) {
  received = 0;
  error = 0;
  TUsbDevice* d = g_device;
  // Refuses the write pipe's handle, as WritePipe refuses the read pipe's; each handle works in
  // one direction.
  if (!file || !d || static_cast<BootPipe*>(file)->write) return UsbXferResult::Error;
  std::size_t n = 0;
  // StopEvent is passed along so that a stop of the link can end the wait before ms has run out.
  const IoResult r = d->BulkRead(g_in, buffer, count, n, ms, UsbLink().StopEvent);
  received = static_cast<uint32_t>(n);
  if (r == IoResult::Error) error = d->LastError();
  return r;
}

UsbXferResult WritePipe(void* file, const void* buffer, uint32_t count, uint32_t& written, int& error, uint32_t ms) {
  written = 0;
  error = 0;
  TUsbDevice* d = g_device;
  if (!file || !d || !static_cast<BootPipe*>(file)->write) return UsbXferResult::Error;
  std::size_t n = 0;
  const IoResult r = d->BulkWrite(g_out, buffer, count, n, ms, UsbLink().StopEvent);
  written = static_cast<uint32_t>(n);
  if (r == IoResult::Error) error = d->LastError();
  return r;
}

// The pipe reset of the boot driver: nothing is left pending here.
int PipeIoctl(void* file) { return file ? 1 : 0; }

}  // namespace

// Only fills the hook table; no device is touched until the link opens a pipe through it.
void RxBootInstallDriver() {
  UsbBootDriver& b = UsbBootDriverHooks();
  b.openPipe = &OpenPipe;
  b.closePipe = &ClosePipe;
  b.read = &ReadPipe;
  b.write = &WritePipe;
  b.ioctl = &PipeIoctl;
}

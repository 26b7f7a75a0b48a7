/*
 * Turns calls into link messages for the drive: a builder checks its guard, takes a message of
 * fixed length from ComxNewMessage, fills the payload from byte 2 on and passes it to DrvEnqueue.
 * Variable writes, image transfers, polled reads and the connect sequence go to the shared Comx
 * functions, with Vc2Line binding them to the _VC2 records, lock and callbacks. The loader
 * transfer is a state machine in which repeated DrvFwStep calls move ContainerTransferPhase from 0
 * to 3 and DrvFwFinish then drops the link state. Image and status data shared with other threads
 * is reached under _VC2.ImageLock.
 */
#include "links/msg/MessageRequests.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/Brand.h"
#include "core/Crc16.h"
#include "core/DevDict.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/VarDescriptor.h"
#include "links/msg/Comxline.h"
#include "links/msg/DeviceCodes.h"
#include "links/msg/FlashProgress.h"
#include "links/msg/ImageHandoff.h"
#include "links/msg/LinkLine.h"
#include "platform/sys/Tick.h"

// DrvIdentify sends these three bytes and Vc2Line hands the same array to the shared connect code,
// so both work from one version.
const uint8_t ProgramDataVersion[3] = {kVc2DataVersionMajor, kVc2DataVersionMinor, kVc2DataVersionRevision};

using comx::PutBe16;
using comx::PutLe16;
using comx::PutLe32;

namespace {

// The length of 3 counts two header bytes and the value. Returns 0 when no message could be had,
// in which case nothing is queued.
uint8_t SendOneByte(uint8_t command, uint8_t value) {
  if (LinkMessage* m = ComxNewMessage(command, 3)) {
    m->data[2] = value;
    DrvEnqueue(m, 0);
    return 1;
  }
  return 0;
}

// Starts or restarts a dump. A file left open by an earlier run is closed first so its handle is
// not lost, and the expected address is set before the request goes out, so the state is ready
// when the reply comes.
void DumpStart(DumpState& d, uint32_t address, void (*request)(uint32_t)) {
  if (d.File) {
    std::fclose(d.File);
    d.File = nullptr;
  }
  d.ExpectedAddress = address;
  d.Chunks = 0;
  request(address);
}

// The line state a fresh identity clears besides the generator flag.
void Vc2ClearOnConnect() {
  _VC2.I2tTestEnable = 0;
  _VC2.RemoteControlWord = 0;
}

// Wrapped as a function so that the line reads the view shown at the time of the call, not the one
// at the time the line was built.
uint16_t Vc2ViewIndex() { return _VxCm.CurrentViewIndex; }

}  // namespace

// One shared instance, created with its default callbacks on the first call. It is returned by
// reference, so a callback replaced here takes effect from the next use.
MsgLinkHost& DrvHost() {
  static MsgLinkHost host;
  return host;
}

// ---------------------------------------------------------------- guards
bool DrvLinkRunning() { return DrvLink().LinkState.load() == kLinkRunning; }
bool DrvLinkUp() { return LinkFlagTest(0, LF0_LINK_UP); }
bool DrvLinkReady() {
  return DrvLinkUp() && !(DrvLink().StatusFlags.load() & 0x01) && DrvLink().LinkMode.load() == 1;
}
bool DrvPollingAllowed() { return DrvLinkReady() && LinkFlagTest(1, LF1_NORMAL_COM); }

// An installed callback takes precedence; the stored source 0 is the fallback.
uint16_t DrvActiveControlSource() {
  if (DevHost().activeControlSource) return DevHost().activeControlSource();
  return _VxCm._DrvAfeCm.ControlSource[0];
}

// ---------------------------------------------------------------- builders
void DrvIdentify() {
  // Needs only a running link, not LF0_LINK_UP, because this request belongs to the connect
  // procedure that comes before normal traffic.
  if (!DrvLinkRunning()) return;
  if (LinkMessage* m = ComxNewMessage(CMD_CONNECT, 5)) {
    std::memcpy(m->data + 2, ProgramDataVersion, 3);
    DrvEnqueue(m, 0);
  }
}

void DrvSendPoll() {
  if (!DrvLinkRunning()) return;
  if (LinkMessage* m = ComxNewMessage(CMD_POLL, 2)) DrvEnqueue(m, 0);
}

void DrvTerminalSend(uint8_t character) {
  // Asks for link up but not link ready, so characters still go out while status bit 0 is set or
  // LinkMode is not 1.
  if (!DrvLinkRunning() || !DrvLinkUp()) return;
  SendOneByte(CMD_TERMINAL, character);
}

void DrvWriteVar(const void* field, int merge, bool store, uint16_t controlSource) {
  ComxWriteVar(Vc2Line(), field, merge, store, controlSource);
}

void DrvWriteVarFlag(const void* field, bool store) { DrvWriteVar(field, 1, store, DrvActiveControlSource()); }

void DrvSendVar(const void* field) { DrvWriteVarFlag(field, (Settings.DriveOptions & OPT_AUTOSAVE) != 0); }

// Sends two variables whose addresses lie 4 bytes apart, as two separate writes, so the drive can
// briefly hold the new first value with the old second one.
void DrvSendVarPair(const void* field) {
  DrvSendVar(field);
  DrvSendVar(static_cast<const uint8_t*>(field) + 4);
}

void DrvSendVarSel(const void* field, uint16_t controlSource) {
  DrvWriteVar(field, 1, (Settings.DriveOptions & OPT_AUTOSAVE) != 0, controlSource);
}

void DrvSendVarNoSave(const void* field) { DrvWriteVarFlag(field, false); }

void DrvSetProc(uint8_t code, uint16_t value) {
  if (!DrvLinkReady()) return;
  if (LinkMessage* m = ComxNewMessage(CMD_SET_PROC, 5)) {
    m->data[2] = code;
    // Low byte first: 0x0102 goes out as 02 01.
    PutLe16(m->data + 3, value);
    DrvEnqueue(m, 0);
  }
}

void DrvRequestBlock(uint8_t code) {
  if (!DrvLinkReady()) return;
  SendOneByte(CMD_REQ_BLOCK, code);
}

void DrvWriteBlockChunk(TransferDescriptor& t) { ComxWriteBlockChunk(Vc2Line(), t); }

void DrvWriteImageRange(const void* field, uint16_t length) { ComxWriteImageRange(Vc2Line(), field, length, true); }
void DrvWriteImageRangeNoSave(const void* field, uint16_t length) {
  ComxWriteImageRange(Vc2Line(), field, length, false);
}

void DrvReadImage(uint16_t offset, uint16_t& count) { ComxReadImage(Vc2Line(), offset, count); }
void DrvStartImageRead() {
  // The drop has to come before the start; the other way round it would remove the first chunk
  // just queued, which carries the same command.
  DrvDropCommand(CMD_READ_BLOCK);
  ComxStartImageRead(Vc2Line());
}

void DrvScopeData() {
  if (!DrvLinkReady()) return;
  if (LinkMessage* m = ComxNewMessage(CMD_SCOPE_DATA, 4)) {
    // High byte first, unlike the little-endian process value: position 0x0102 goes out as 01 02.
    PutBe16(m->data + 2, _OscxVar.DriveReadPos.load());
    DrvEnqueue(m, 0);
  }
}

namespace {

// Start and stop carry the same 8 bytes: header, one signal code per channel in bytes 2 to 5, time
// base in bytes 6 and 7. Without a host callback the code is the low byte of the signal id, so id
// 0x0103 gives 03.
void ScopeCommand(uint8_t command) {
  if (!DrvLinkUp() || (DrvLink().StatusFlags.load() & 0x01) || DrvLink().LinkMode.load() != 1) return;
  LinkMessage* m = ComxNewMessage(command, 8);
  if (!m) return;
  for (int ch = 0; ch < 4; ++ch) {
    m->data[2 + ch] = DrvHost().scopeSignalCode
                          ? DrvHost().scopeSignalCode(ch)
                          : static_cast<uint8_t>(_OscxVar.LiveConfig.Channel[ch].SignalId & 0xFF);
  }
  PutBe16(m->data + 6, _OscxVar.TimeBaseCode);
  DrvEnqueue(m, 0);
}

}  // namespace

void DrvScopeStart() { ScopeCommand(CMD_SCOPE_START); }
void DrvScopeStop() { ScopeCommand(CMD_SCOPE_STOP); }

// Sub-type 0 sends the whole generator setup in one message, with enable and waveform as single
// bytes. The other sub-types send one setting, widened to 16 bits, so changing one value does not
// resend the rest.
void DrvWaveGen(uint8_t subType) {
  if (!DrvLinkReady()) return;
  const uint8_t enable = _OscxVar.WaveGenEnabled ? 1 : 0;
  if (subType == 0) {
    LinkMessage* m = ComxNewMessage(CMD_WAVEGEN, 11);
    if (!m) return;
    m->data[2] = 0;
    m->data[3] = enable;
    m->data[4] = Settings.GenWaveform;
    PutBe16(m->data + 5, Settings.GenPeriod);
    PutBe16(m->data + 7, Settings.GenCurrentAmplitude);
    PutBe16(m->data + 9, Settings.GenSpeedAmplitude);
    DrvEnqueue(m, 0);
    return;
  }
  uint16_t value = 0;
  switch (subType) {
    case 1: value = enable; break;
    case 2: value = Settings.GenWaveform; break;
    case 3: value = Settings.GenPeriod; break;
    case 4: value = Settings.GenCurrentAmplitude; break;
    case 5: value = Settings.GenSpeedAmplitude; break;
    default: value = 0; break;
  }
  LinkMessage* m = ComxNewMessage(CMD_WAVEGEN, 5);
  if (!m) return;
  m->data[2] = subType;
  PutBe16(m->data + 3, value);
  DrvEnqueue(m, 0);
}

void DrvReadAlarmLog() {
  if (!DrvLinkReady()) return;
  if (LinkMessage* m = ComxNewMessage(CMD_READ_ALARM_LOG, 2)) DrvEnqueue(m, 0);
}

// ---------------------------------------------------------------- polled reads
int DrvReadList(const WatchItem* items, uint16_t count, uint8_t mode) {
  return ComxReadList(Vc2Line(), items, count, mode);
}
int DrvReadObject(const WatchItem* item, uint8_t mode) { return ComxReadObject(Vc2Line(), item, mode); }
void DrvForgetReadList() { ComxForgetReadList(Vc2Line()); }
void DrvForgetObjectRead() { ComxForgetObjectRead(Vc2Line()); }
void DrvForgetReadsOf(const WatchItem* items, uint16_t count) { ComxForgetReadsOf(Vc2Line(), items, count); }
bool DrvReadListOutstanding() { return ComxReadListOutstanding(Vc2Line()); }
bool DrvObjectReadOutstanding() { return ComxObjectReadOutstanding(Vc2Line()); }
bool DrvTakeObject(const WatchItem* item, void* out, uint16_t length) {
  return ComxTakeObject(Vc2Line(), item, out, length);
}

// ---------------------------------------------------------------- dumps
void DrvReadFlash(uint32_t address) {
  if (!DrvLinkReady()) return;
  if (LinkMessage* m = ComxNewMessage(CMD_READ_FLASH, 6)) {
    PutLe32(m->data + 2, address);
    DrvEnqueue(m, 0);
  }
}

void DrvReadEeprom(uint32_t address) {
  if (!DrvLinkReady()) return;
  if (LinkMessage* m = ComxNewMessage(CMD_READ_EEPROM, 6)) {
    PutLe32(m->data + 2, address);
    DrvEnqueue(m, 0);
  }
}

void DrvFlashDumpStart() { DumpStart(DrvLink().FlashDump, 0xFFF80000u, &DrvReadFlash); }
void DrvEepromDumpStart() { DumpStart(DrvLink().EepromDump, 0x100000u, &DrvReadEeprom); }

// ---------------------------------------------------------------- firmware
namespace {
// A firmware-container command of `length` bytes with its sub-code, sent
// alone (exclusive); none while the link is down or no message is free.
LinkMessage* NewContainerMessage(uint16_t length, uint8_t subCode) {
  if (!DrvLinkUp()) return nullptr;
  LinkMessage* m = ComxNewMessage(CMD_FW_CONTAINER, length);
  if (!m) return nullptr;
  m->data[2] = subCode;
  m->flags |= MSG_EXCLUSIVE;
  return m;
}
}  // namespace

void DrvFwStart(uint8_t step) {
  if (LinkMessage* m = NewContainerMessage(4, 0)) {
    m->data[3] = step;
    DrvEnqueue(m, 0);
  }
}

void DrvFwStatus() { DrvEnqueue(NewContainerMessage(3, 3), 0); }

// Sends one flash record at container position offset and moves offset past what was sent. Block 0
// also carries a 128-byte container header: 9 + 128 + 260 = 397 bytes against 9 + 260 = 269 for
// the others. With 260-byte records the offsets run 0, 388, 648. When no message is available,
// offset stays as it was.
void DrvFwBlock(uint32_t index, uint32_t& offset) {
  const uint32_t count = DrvFlashRecordCount();
  // Keeps the record access in range; with no records loaded even block 0 sends nothing.
  if (index >= count) return;
  _UsbFlshDat& f = _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat;
  const bool first = index == 0;
  LinkMessage* m = NewContainerMessage(first ? 397 : 269, 1);
  if (!m) return;
  // The position is written before offset is advanced below, so the message names where this block
  // begins.
  PutLe32(m->data + 3, offset);
  PutLe16(m->data + 7, first ? 388 : 260);
  uint8_t* p = m->data + 9;
  if (first) {
    uint8_t* h = p;
    h[0] = 1;
    h[1] = 0;
    PutLe32(h + 16, 0x00102000u);
    PutLe32(h + 20, count);
    // Covers all records, not just the one in this message, so the complete image must be loaded
    // before block 0 is built.
    PutLe16(h + 24, Crc16Modbus(f.Records, static_cast<std::size_t>(count) * sizeof(FlashRecord)));
    // Must be the last header field written: it covers bytes 0 to 125, including the record count
    // and the record checksum above.
    PutLe16(h + 126, Crc16Modbus(h, 126));
    p += 128;
    offset += 128;
  }
  std::memcpy(p, &f.Records[index], sizeof(FlashRecord));
  offset += sizeof(FlashRecord);
  DrvEnqueue(m, 0);
}

void DrvFwEnd() {
  if (LinkMessage* m = NewContainerMessage(3, 2)) {
    // Marks the message as having no reply; DrvFwStep accordingly moves to phase 3 without asking
    // for the loader status.
    m->noReply = 1;
    DrvEnqueue(m, 0);
  }
}

// One call performs one step and returns. Phase 0 resets the state and sends start step 0, phase 1
// sends the remaining start steps, phase 2 the records, phase 3 finishes. In phases 1 and 2, bit 0
// of LoaderStatus decides: while it is clear the call only asks for the status, once set the next
// step goes out.
void DrvFwStep() {
  ComCtrlRecord& c = _VxCm._DrvAfeCm._Comx._ComCtrl;
  _UsbFlshDat& f = c.UsbFlshDat;
  const uint32_t count = DrvFlashRecordCount();
  switch (f.ContainerTransferPhase.load()) {
    case 0: {
      // Fresh transfer state.
      c.ElapsedMs.store(0);
      c.StartTick.store(GetTickCount());
      f.FlashPhase.store(2);
      c.StepIndex.store(0);
      f.CurrentAddress.store(f.ImageStart);
      f.FlashStatusFlags.fetch_and(static_cast<uint8_t>(~0x30));
      DrvSetFlashProgress(0x80FF, 18, 0, -1);
      DrvClearStatusBits(0x04);
      f.ContainerTransferPhase.store(1);
      // Cleared before the first start step, so that a bit left from an earlier transfer cannot
      // let step 1 go out early.
      c.LoaderStatus.fetch_and(static_cast<uint8_t>(~0x01));
      c.StepIndex.store(0);
      DrvFwStart(0);
      break;
    }
    case 1: {
      if (!(c.LoaderStatus.load() & 0x01)) {
        DrvFwStatus();
      } else if (c.StepIndex.load() + 1u < 18u) {
        // Start steps run from 0 to 17: StepIndex 16 still gives step 17, while at 17 the sum
        // reaches 18 and the records begin.
        const uint16_t step = static_cast<uint16_t>(c.StepIndex.load() + 1);
        c.StepIndex.store(step);
        f.FlashProgress.Position = step;
        DrvFwStart(static_cast<uint8_t>(step));
      } else {
        // The count is unsigned, so the test for zero keeps count - 1 from wrapping to 0xFFFFFFFF.
        DrvSetFlashProgress(0x8000, count ? count - 1 : 0, 0, -1);
        // From here StepIndex counts records instead of start steps. Record 0 is sent below, so
        // phase 2 goes on with record 1.
        c.StepIndex.store(0);
        f.ContainerTransferPhase.store(2);
        c.ByteOffset.store(0);
        // DrvFwBlock advances a plain integer, while ByteOffset is atomic; hence the local copy
        // that is stored back afterwards.
        uint32_t offset = 0;
        DrvFwBlock(0, offset);
        c.ByteOffset.store(offset);
      }
      break;
    }
    case 2: {
      if (!(c.LoaderStatus.load() & 0x01)) {
        DrvFwStatus();
      } else if (c.StepIndex.load() + 1u < count) {
        // With 3 records this branch sends 1 and 2; at StepIndex 2 the sum equals the count and
        // the end command follows.
        const uint16_t step = static_cast<uint16_t>(c.StepIndex.load() + 1);
        c.StepIndex.store(step);
        uint32_t offset = c.ByteOffset.load();
        DrvFwBlock(step, offset);
        c.ByteOffset.store(offset);
        f.FlashProgress.Position = step;
      } else {
        DrvFwEnd();
        // Finishing waits for the next call, so the link flags are not cleared in the same step
        // that queues the end command.
        f.ContainerTransferPhase.store(3);
      }
      break;
    }
    case 3:
      DrvFwFinish();
      break;
    default:
      break;
  }
}

// Ends the transfer by putting the link back to its unconnected state in mode 1. With LF0_LINK_UP
// clear, DrvLinkReady fails, so builders guarded by it stay silent until the flag is set again.
void DrvFwFinish() {
  _UsbFlshDat& f = _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat;
  LinkRecords& l = DrvLink();
  LinkFlagClear(0, LF0_LINK_UP | LF0_IDENTITY_OK | LF0_IDENTITY_FRESH);
  // An image read not yet taken in would set its flag again after this.
  Vc2ImageHandoff().DropWaiting();
  LinkFlagClear(1, LF1_IMAGE_READ | LF1_NORMAL_COM);
  DrvForgetReadList();
  f.FlashPhase.store(0);
  l.LinkMode.store(1);
  l.RequestedLinkMode.store(1);
  l.ModeChanged.store(1);
  // Phase 0 clears this bit together with 0x20, so it does not carry over into a new transfer.
  f.FlashStatusFlags.fetch_or(0x10);
}

// ---------------------------------------------------------------- connect
void DrvLinkStart() { ComxLinkStart(Vc2Line()); }

// Built on the first call and shared from then on. The values are matched to the ComxLine members
// by position alone, so their order here must follow the declaration there.
const ComxLine& Vc2Line() {
  static const ComxLine line{
      _VC2.ImageLock, _VC2.DriveImage, _VC2.ImageAssembly, &_VC2.StateFlags, _VC2.Transfer,
      140,         // control type
      1352, 1014,  // block-write chunk: Ethernet / USB
      true,        // chunks are exclusive
      1024, 1017,  // image-read count: Ethernet / USB
      10,          // connect procedure
      &DrvIdentify, &Vc2ClearOnConnect, &Vc2ImageHandoff, _VC2.Replies, ProgramDataVersion, &Vc2ViewIndex,
  };
  return line;
}

namespace {

// The drives the USB device list offers on the VC2 line, and their tags.
bool Vc2UsbCodeSuits(uint32_t code) {
  // Vc2UsbModelTag lists the same four codes; a drive added to only one of them is either not
  // offered or shown with the error tag.
  return code == kDevCodeTor0 || code == kDevCodeTord || code == kDevCodeGav || code == kDevCodeYol;
}

// The tags are consecutive text ids from BRAND_DEVICE_TAG_0, so the offsets 0 to 3 depend on the
// order of those texts.
UnicodeString Vc2UsbModelTag(uint32_t code) {
  switch (code) {
    case kDevCodeTor0: return BrandText(BRAND_DEVICE_TAG_0 + 0);
    case kDevCodeTord: return BrandText(BRAND_DEVICE_TAG_0 + 1);
    case kDevCodeGav: return BrandText(BRAND_DEVICE_TAG_0 + 2);
    case kDevCodeYol: return BrandText(BRAND_DEVICE_TAG_0 + 3);
    default: return BrandText(BRAND_DEVICE_TAG_ERR);
  }
}

// The drive's name in the VC2 image.
constexpr std::size_t kVc2NameOffsetInImage = 1280;

// Status, name and identity are copied under one hold of the lock, so the status and image cannot
// change between the copies. The name is 12 raw bytes with no terminator added.
void Vc2DriveReport(uint16_t& statusWord, DriveIdentity& identity, char (&imageName)[12]) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  uint8_t st[2];
  std::memcpy(st, &_VC2.Status, 2);
  // Puts the word together low byte first whatever the host's byte order: bytes 34 12 give 0x1234.
  statusWord = static_cast<uint16_t>(st[0] | (st[1] << 8));
  std::memcpy(imageName, _VC2.DriveImage[0] + kVc2NameOffsetInImage, sizeof imageName);
  identity = DrvLink().Identity;
}

}  // namespace

// The VC2 status bits the firmware steps clear (links/msg/FlashProgress.h).
void DrvClearStatusBits(uint8_t mask) {
  // The record and its atomic copy are updated under the same lock, because DrvLinkReady tests the
  // copy and the two must agree. Mask 0x04 turns flags 0x07 into 0x03.
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  _VC2.Status.Flags = static_cast<uint8_t>(_VC2.Status.Flags & ~mask);
  DrvLink().StatusFlags.store(_VC2.Status.Flags);
}

// Over USB the line's exchange cycle and drives; over Ethernet the wider
// header and the Ethernet limits, and no USB drive of its own.
const LinkLine& Vc2UsbLinkLine() {
  static const LinkLine line{false, UsbCycleKind::Vc2Messages, &Vc2UsbCodeSuits, &Vc2UsbModelTag, &Vc2DriveReport};
  return line;
}

const LinkLine& Vc2EthernetLinkLine() {
  static const LinkLine line{true, UsbCycleKind::None, nullptr, nullptr, &Vc2DriveReport};
  return line;
}

// A single instance over image 0, using the same lock as the other image accesses. Vc2Line passes
// this function on, so the waiting read that DrvFwFinish drops is the one the shared code handed
// in.
ImageHandoff& Vc2ImageHandoff() {
  static ImageHandoff h(_VC2.ImageLock, &_VC2.DriveImage[0][0], kDriveImageSize, 6);
  return h;
}

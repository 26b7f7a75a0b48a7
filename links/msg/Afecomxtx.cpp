#include "links/msg/Afecomxtx.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/Brand.h"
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
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"

using comx::PutLe16;

namespace {

constexpr uint8_t kDictSlot = 1;

bool AutoSave() { return (Settings.DriveOptions & OPT_AUTOSAVE) != 0; }

// Ends a comparison dump: the file closed, the counters back at 0.
void DictDumpReset(AfeLayerRecord& r) {
  if (r.DumpFile) std::fclose(r.DumpFile);
  r.DumpFile = nullptr;
  r.DumpRow = 0;
  r.DumpRows.store(0);
}

// The line state a fresh identity clears besides the generator flag.
void AfeClearOnConnect() {
  AfeLayer().I2tTestEnable.store(0);
  _VxCm.VirtualInputWord = 0;
  AfeLayer().RemoteControlWord.store(0);
}

// The AFE line's own data version; its drive's firmware major must match.
const uint8_t kAfeDataVersion[3] = {kAfeDataVersionMajor, kAfeDataVersionMinor, kAfeDataVersionRevision};

uint16_t AfeViewIndex() { return _VxCm.CurrentViewIndex; }

}  // namespace

AfeLayerRecord& AfeLayer() {
  static AfeLayerRecord record{};
  return record;
}

void AfeLayerReset() {
  AfeLayerRecord& r = AfeLayer();
  DictDumpReset(r);
  r.Identity = CanIdentityRecord{};
  r.I2tTestEnable.store(0);
  r.RemoteControlWord.store(0);
  std::memset(r.ResultBlock1, 0, sizeof r.ResultBlock1);
  std::memset(r.I2t, 0, sizeof r.I2t);
  std::memset(r.CanText1, 0, sizeof r.CanText1);
  std::memset(r.CanText2, 0, sizeof r.CanText2);
  std::memset(r.CanRecord, 0, sizeof r.CanRecord);
  std::memset(r.PhaseCalState, 0, sizeof r.PhaseCalState);
  std::memset(r.PhaseCalResult, 0, sizeof r.PhaseCalResult);
  r.LastResetTick.store(0);
}

uint8_t* AfeControlWordField() { return _AFE.Live.Bytes + kAfeLiveControlWord; }

// ---------------------------------------------------------------- builders
void AfeIdentify() {
  if (!DrvLinkRunning()) return;
  if (LinkMessage* m = ComxNewMessage(CMD_CONNECT, 3)) {
    m->data[2] = 8;
    AfeEnqueue(m, 0);
  }
}

void AfeSendPoll() { DrvSendPoll(); }
void AfeTerminalSend(uint8_t character) { DrvTerminalSend(character); }

void AfeWriteVar(const void* field, int merge, bool store, uint16_t controlSource) {
  ComxWriteVar(AfeLine(), field, merge, store, controlSource);
}

void AfeSendVarDirect(const void* field) { AfeWriteVar(field, 1, AutoSave(), DrvActiveControlSource()); }
void AfeSendVar(const void* field) { AfeSendVarDirect(field); }
void AfeSendVarWrap(const void* field) { AfeSendVarDirect(field); }
void AfeSendVarSel(const void* field, uint16_t controlSource) { AfeWriteVar(field, 1, AutoSave(), controlSource); }

void AfeSetProc(uint8_t code, uint16_t value) { DrvSetProc(code, value); }
void AfeRequestBlock(uint8_t code) { DrvRequestBlock(code); }
void AfeReadAlarmLog() { DrvReadAlarmLog(); }
void AfeScopeData() { DrvScopeData(); }
void AfeScopeStart() { DrvScopeStart(); }
void AfeScopeStop() { DrvScopeStop(); }
void AfeWaveGen(uint8_t subType) { DrvWaveGen(subType); }
void AfeReadFlash(uint32_t address) { DrvReadFlash(address); }
void AfeReadEeprom(uint32_t address) { DrvReadEeprom(address); }

void AfeWriteBlockChunk(TransferDescriptor& t) { ComxWriteBlockChunk(AfeLine(), t); }
void AfeWriteImageRange(const void* field, uint16_t length) { ComxWriteImageRange(AfeLine(), field, length, true); }
void AfeReadImage(uint16_t offset, uint16_t& count) { ComxReadImage(AfeLine(), offset, count); }

// ---------------------------------------------------------------- polled reads
int AfeReadList(const WatchItem* items, uint16_t count, uint8_t mode) {
  return ComxReadList(AfeLine(), items, count, mode);
}
int AfeReadObject(const WatchItem* item, uint8_t mode) { return ComxReadObject(AfeLine(), item, mode); }
void AfeForgetReadList() { ComxForgetReadList(AfeLine()); }
void AfeForgetObjectRead() { ComxForgetObjectRead(AfeLine()); }
void AfeForgetReadsOf(const WatchItem* items, uint16_t count) { ComxForgetReadsOf(AfeLine(), items, count); }
bool AfeReadListOutstanding() { return ComxReadListOutstanding(AfeLine()); }
bool AfeObjectReadOutstanding() { return ComxObjectReadOutstanding(AfeLine()); }
bool AfeTakeObject(const WatchItem* item, void* out, uint16_t length) {
  return ComxTakeObject(AfeLine(), item, out, length);
}

// ---------------------------------------------------------------- dictionary dump
void AfeReadDictEntry() {
  if (!DrvLinkReady()) return;
  const std::vector<VarKeyEntry>& keys = AfeIndex().keys[kDictSlot];
  const uint32_t row = AfeLayer().DumpRow;
  if (row >= keys.size()) return;
  if (LinkMessage* m = ComxNewMessage(CMD_READ_DICT_ENTRY, 5)) {
    PutLe16(m->data + 2, keys[row].key);
    m->data[4] = keys[row].sub;
    AfeEnqueue(m, 0);
  }
}

void AfeDictDumpStart() {
  DictDumpReset(AfeLayer());
  AfeReadDictEntry();
}

// ---------------------------------------------------------------- connect
void AfeLinkStart() { ComxLinkStart(AfeLine()); }

// The AFE keeps no separate assembly buffer: image 5 is its read assembly.
// Its reads and block writes stay within USB limits on every link, and a
// block-write chunk does not hold the queue.
const ComxLine& AfeLine() {
  static const ComxLine line{
      _AFE.ImageLock, _AFE.DriveImage, _AFE.DriveImage[5], nullptr, _AFE.Transfer,
      160,         // control type
      1014, 1014,  // block-write chunk on every link
      false,       // chunks are not exclusive
      1017, 1017,  // image-read count on every link
      5,           // connect procedure
      &AfeIdentify, &AfeClearOnConnect, &AfeImageHandoff, _AFE.Replies, kAfeDataVersion, &AfeViewIndex,
  };
  return line;
}

namespace {

// The AFE drive the USB device list offers, and its tag.
bool AfeUsbCodeSuits(uint32_t code) { return code == kDevCodeAfe; }
UnicodeString AfeUsbModelTag(uint32_t code) {
  return code == kDevCodeAfe ? BrandText(BRAND_AFE_TAG) : BrandText(BRAND_DEVICE_TAG_ERR);
}

// The drive's name in the AFE image.
constexpr std::size_t kAfeNameOffsetInImage = 212;

void AfeDriveReport(uint16_t& statusWord, DriveIdentity& identity, char (&imageName)[12]) {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  statusWord = static_cast<uint16_t>(_AFE._AfeApp.Status.Bytes[0] | (_AFE._AfeApp.Status.Bytes[1] << 8));
  std::memcpy(imageName, _AFE.DriveImage[0] + kAfeNameOffsetInImage, sizeof imageName);
  identity = DrvLink().Identity;
}

}  // namespace

void AfeClearStatusBits(uint8_t mask) {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  uint8_t& flags = _AFE._AfeApp.Status.Bytes[0];
  flags = static_cast<uint8_t>(flags & ~mask);
  DrvLink().StatusFlags.store(flags);
}

const LinkLine& AfeLinkLine() {
  static const LinkLine line{false, UsbCycleKind::AfeMessages, &AfeUsbCodeSuits, &AfeUsbModelTag, &AfeDriveReport};
  return line;
}

ImageHandoff& AfeImageHandoff() {
  static ImageHandoff h(_AFE.ImageLock, &_AFE.DriveImage[0][0], kDriveImageSize, 6);
  return h;
}

// ---------------------------------------------------------------- AFE frame
void AfeWriteControlWord(uint16_t value) {
  uint8_t* f = AfeControlWordField();
  // A word the drive has no key for on this bus is not sent: it says so,
  // and the word keeps the value last sent.
  if (!ComxWriteReaches(f, DrvActiveControlSource())) {
    ComxShowNoAddressNotice();
    return;
  }
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    PutLe16(f, value);
  }
  AfeSendVarDirect(f);
}

namespace {

uint16_t AfeControlWord() {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  const uint8_t* f = AfeControlWordField();
  return static_cast<uint16_t>(f[0] | (f[1] << 8));
}

}  // namespace

void AfeResetAlarm() {
  const uint16_t source = DrvActiveControlSource();
  const uint8_t mode = _AFE._AfeApp.AlarmResetMode;
  AfeLayerRecord& r = AfeLayer();
  if (source == kBusModbus && mode == 1) {
    const unsigned bit = _AFE._AfeApp.AlarmResetBit;
    if (bit >= 16) return;  // a bit the word does not have
    const uint16_t mask = static_cast<uint16_t>(1u << bit);
    _VxCm.VirtualInputWord = static_cast<uint16_t>(_VxCm.VirtualInputWord & ~mask);
    AfeSetProc(3, _VxCm.VirtualInputWord);
    _VxCm.VirtualInputWord = static_cast<uint16_t>(_VxCm.VirtualInputWord | mask);
    AfeSetProc(3, _VxCm.VirtualInputWord);
    r.LastResetTick.store(GetTickCount());
    return;
  }
  if (source == kBusModbus && mode != 0) return;
  if ((source >= kBusCanOpen && source <= kBusEtherNetIp) || source == kBusModbus) {
    // The two writes are a pulse: the second must not replace the first
    // in the queue, so they are queued without value merging.
    uint8_t* f = AfeControlWordField();
    // No pulse, and no time noted, where the word cannot reach the drive.
    if (!ComxWriteReaches(f, source)) {
      ComxShowNoAddressNotice();
      return;
    }
    const uint16_t w = AfeControlWord();
    for (uint16_t v : {static_cast<uint16_t>(w & ~0x02), static_cast<uint16_t>(w | 0x02)}) {
      {
        std::lock_guard<std::mutex> lk(_AFE.ImageLock);
        PutLe16(f, v);
      }
      AfeWriteVar(f, 0, AutoSave(), source);
    }
    r.LastResetTick.store(GetTickCount());
  }
}

/*
 * Builds the requests to the drive, queues them, and steers the firmware transfer and the setup of
 * a new link. A builder tests a guard such as DrvLinkReady, gets a message with its header from
 * NewMessage, fills the bytes from 2 on and passes it to DrvEnqueue; a request that fails the
 * guard is dropped without an error. The variable images and the records of outstanding reads are
 * shared with the reply handlers under ImageLock. Those handlers call back into DrvFwStep,
 * DrvReadFlash and DrvReadEeprom for the next piece, so expected addresses and read states must be
 * set before the request is queued.
 */
#include "links/Drvcomxtx.h"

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
#include "platform/sys/Tick.h"

const uint8_t ProgramDataVersion[3] = {kVc2DataVersionMajor, kVc2DataVersionMinor, kVc2DataVersionRevision};

namespace {

const LangText4 kTxtAddressOutOfRange = {
    {L"Indirizzo fuori campo", L"Address out of range", L"Adresse hors limites", L"地址超出范围"}};
const LangText4 kTxtSizeOutOfRange = {
    {L"Dimensione fuori campo", L"Size out of range", L"Taille hors limites", L"大小超出范围"}};

constexpr uint32_t kImageSize = kVc2ImageSize;

bool Ethernet() { return Settings.DeviceType == 2; }

// A message of `length` bytes with its header word; null when the layout of
// the current DeviceType cannot state the length.
LinkMessage* NewMessage(uint8_t command, uint16_t length) {
  // The length includes the two header bytes, so payload starts at data[2] and a message without
  // payload has length 2. Callers must test for null.
  if (length > MsgMaxLength(Settings.DeviceType)) return nullptr;
  LinkMessage* m = LinkMessageNew(length);
  if (m) DrvPutHeader(m->data, length, command);
  return m;
}

void PutLe16(uint8_t* p, uint32_t v) {
  // Written byte by byte, so the host's byte order does not matter: 0x1234 becomes 34 12 here and
  // 12 34 in PutBe16. Commands differ in the order they use, so the two must not be swapped.
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
void PutBe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>((v >> 8) & 0xFF);
  p[1] = static_cast<uint8_t>(v & 0xFF);
}
void PutLe32(uint8_t* p, uint32_t v) {
  PutLe16(p, v & 0xFFFF);
  PutLe16(p + 2, v >> 16);
}

// Image offset of an address inside image 0, or -1.
long Image0Offset(const void* field) {
  const auto* a = static_cast<const uint8_t*>(field);
  const uint8_t* base = _VC2.DriveImage[0];
  // Only the start address is tested. A caller that copies a range from here must check its end
  // against kImageSize itself.
  if (a < base || a >= base + kImageSize) return -1;
  return static_cast<long>(a - base);
}

uint8_t SendOneByte(uint8_t command, uint8_t value) {
  // Has no link guard of its own; both callers test the link first.
  if (LinkMessage* m = NewMessage(command, 3)) {
    m->data[2] = value;
    DrvEnqueue(m, 0);
    return 1;
  }
  return 0;
}

uint32_t FlashRecordCount() {
  const uint32_t n = _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat.RecordCount.load();
  // The limit keeps the record index and the checksum over all records inside the array, whatever
  // count was loaded.
  return std::min<uint32_t>(n, _UsbFlshDat::kRecords);
}

void SetProgress(uint32_t phase, uint32_t maximum, uint32_t position, int32_t fourth) {
  FlashProgressRecord& p = _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat.FlashProgress;
  p.Colour = phase;
  p.Total = maximum;
  p.Position = position;
  p.LastDrawn = fourth;
}

void ClearStatusBit(uint8_t mask) {
  // The record and its atomic copy change under one lock, so a status reply parsed at the same
  // time cannot leave them different.
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  _VC2.Status.Flags = static_cast<uint8_t>(_VC2.Status.Flags & ~mask);
  DrvLink().StatusFlags.store(_VC2.Status.Flags);
}

void DumpStart(DumpState& d, uint32_t address, void (*request)(uint32_t)) {
  // Ends a dump still in progress. The file itself is created when the reply for the start address
  // arrives.
  if (d.File) {
    std::fclose(d.File);
    d.File = nullptr;
  }
  // Must precede the request, because the reply handler ignores an address other than the expected
  // one.
  d.ExpectedAddress = address;
  d.Chunks = 0;
  request(address);
}

}  // namespace

DrvLinkHost& DrvHost() {
  // Created on the first call and shared by later ones. Hooks may be unset, so the callers here
  // test them before use.
  static DrvLinkHost host;
  return host;
}

// ---------------------------------------------------------------- guards
bool DrvLinkRunning() { return DrvLink().LinkState.load() == 2; }
bool DrvLinkUp() { return LinkFlagTest(0, LF0_LINK_UP); }
bool DrvLinkReady() {
  // Ready means the link is up, the drive is not in its boot loader (status bit 0) and the link
  // mode is 1.
  return DrvLinkUp() && !(DrvLink().StatusFlags.load() & 0x01) && DrvLink().LinkMode.load() == 1;
}
// Polling also waits for LF1_NORMAL_COM, which DrvLinkStart and DrvFwFinish clear, so cyclic reads
// pause while a link is set up again.
bool DrvPollingAllowed() { return DrvLinkReady() && LinkFlagTest(1, LF1_NORMAL_COM); }

uint16_t DrvActiveControlSource() {
  // The hook takes precedence over the stored control source.
  if (DevHost().activeControlSource) return DevHost().activeControlSource();
  return _VxCm._DrvAfeCm.ControlSource[0];
}

// ---------------------------------------------------------------- builders
void DrvIdentify() {
  // Asks for a running link rather than a ready one, since the identity is needed before the link
  // can become ready.
  if (!DrvLinkRunning()) return;
  if (LinkMessage* m = NewMessage(CMD_CONNECT, 5)) {
    std::memcpy(m->data + 2, ProgramDataVersion, 3);
    DrvEnqueue(m, 0);
  }
}

void DrvSendPoll() {
  if (!DrvLinkRunning()) return;
  if (LinkMessage* m = NewMessage(CMD_POLL, 2)) DrvEnqueue(m, 0);
}

void DrvTerminalSend(uint8_t character) {
  if (!DrvLinkRunning() || !DrvLinkUp()) return;
  SendOneByte(CMD_TERMINAL, character);
}

void DrvWriteVar(const void* field, int merge, bool store, uint16_t controlSource) {
  if (!DrvLinkReady() || _VxCm.CurrentViewIndex != 0) return;
  VarWriteDescriptor d;
  // The hook turns the field address into the eight descriptor bytes; without it, or when it
  // refuses the field, nothing is sent.
  if (!DrvHost().buildWriteDescriptor || !DrvHost().buildWriteDescriptor(field, d, controlSource)) return;
  d.setStoreFlag(store);
  if (store) {
    // A stored value is also copied from image 0 to the same offset in image 2, at most four
    // bytes. A field outside image 0, or one that would cross the image end, skips the copy but is
    // still sent.
    const long off = Image0Offset(field);
    const uint32_t size = std::min<uint32_t>(d.size(), 4);
    if (off >= 0 && static_cast<uint32_t>(off) + size <= kImageSize) {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      std::memcpy(_VC2.DriveImage[2] + off, _VC2.DriveImage[0] + off, size);
    }
  }
  if (LinkMessage* m = NewMessage(CMD_WRITE_VAR, 10)) {
    std::memcpy(m->data + 2, d.bytes, 8);
    DrvEnqueue(m, merge);
  }
}

void DrvWriteVarFlag(const void* field, bool store) { DrvWriteVar(field, 1, store, DrvActiveControlSource()); }

// The autosave option decides whether the drive is told to store the value as well.
void DrvSendVar(const void* field) { DrvWriteVarFlag(field, (Settings.Vc2Options & OPT_AUTOSAVE) != 0); }

void DrvSendVarPair(const void* field) {
  DrvSendVar(field);
  // The partner variable lies four bytes behind the first one.
  DrvSendVar(static_cast<const uint8_t*>(field) + 4);
}

void DrvSendVarSel(const void* field, uint16_t controlSource) {
  // As DrvSendVar, but with the control source given by the caller instead of the active one.
  DrvWriteVar(field, 1, (Settings.Vc2Options & OPT_AUTOSAVE) != 0, controlSource);
}

void DrvSendVarNoSave(const void* field) { DrvWriteVarFlag(field, false); }

void DrvSetProc(uint8_t code, uint16_t value) {
  if (!DrvLinkReady()) return;
  if (LinkMessage* m = NewMessage(CMD_SET_PROC, 5)) {
    m->data[2] = code;
    PutLe16(m->data + 3, value);
    DrvEnqueue(m, 0);
  }
}

void DrvRequestBlock(uint8_t code) {
  // The answer arrives in DrvOnRequestBlock, which takes the block code from the reply, not from
  // this request.
  if (!DrvLinkReady()) return;
  SendOneByte(CMD_REQ_BLOCK, code);
}

void DrvWriteBlockChunk(TransferDescriptor& t) {
  if (!DrvLinkReady()) return;
  // The range must lie in the staging image and the chunk inside the range.
  if (t.EndOffset > kImageSize || t.StartOffset > t.CurrentOffset || t.CurrentOffset >= t.EndOffset) return;
  // The payload limit per message; seven more bytes go to the header, offset, length and flags.
  const uint32_t max = Ethernet() ? 1352 : 1014;
  const uint32_t left = t.EndOffset - t.CurrentOffset;
  uint32_t chunk;
  uint8_t flags;
  // Flag 0x01 marks the first chunk and 0x02 the last. A range of 2500 bytes with a limit of 1014
  // goes out as 1014, 1014 and 472 with flags 1, 0 and 2; a range that fits one chunk carries both
  // bits. Bits 0x04 and 0x08 pass on the transfer flags with the last chunk.
  if (left > max) {
    chunk = max;
    flags = 0;
  } else {
    chunk = left;
    flags = 0x02;
    if (t.Flags.load() & 0x01) flags |= 0x04;
    if (t.Flags.load() & 0x02) flags |= 0x08;
  }
  if (t.CurrentOffset == t.StartOffset) flags |= 0x01;
  LinkMessage* m = NewMessage(CMD_WRITE_BLOCK, static_cast<uint16_t>(chunk + 7));
  if (!m) return;
  // Records what was sent. CurrentOffset is not moved here, so calling again without moving it
  // repeats the same chunk.
  t.ChunkLength = chunk;
  PutBe16(m->data + 2, t.CurrentOffset);
  PutBe16(m->data + 4, chunk);
  m->data[6] = flags;
  // An external staging image, when set, replaces the descriptor's own buffer; offsets are the
  // same in both.
  const uint8_t* staging = t.StagingImage ? t.StagingImage : t.Staging;
  std::memcpy(m->data + 7, staging + t.CurrentOffset, chunk);
  m->flags |= MSG_EXCLUSIVE;
  DrvEnqueue(m, 0);
}

namespace {

void WriteImageRange(const void* field, uint16_t length, bool store) {
  const long off = Image0Offset(field);
  if (off < 0) {
    CoreMessageBox(Tx(kTxtAddressOutOfRange), LangText(TXT_ATTENZIONE), kMbYesNoCancel | kMbIconWarning);
    return;
  }
  // On Ethernet the limit exceeds one chunk, so 1400 bytes go out as 1352 and 48. Otherwise an
  // accepted range fits a single chunk.
  const uint32_t limit = Ethernet() ? 1452 : 1014;
  if (length >= limit || static_cast<uint32_t>(off) + length > kImageSize) {
    CoreMessageBox(Tx(kTxtSizeOutOfRange), LangText(TXT_ATTENZIONE), kMbYesNoCancel | kMbIconWarning);
    return;
  }
  TransferDescriptor& t = _VC2.Transfer;
  // Bit 0x01 makes the last chunk carry flag 0x04, which is the one difference between the saving
  // and non-saving variants.
  t.Flags.store(store ? 0x01 : 0x00);
  t.StartOffset = static_cast<uint32_t>(off);
  t.EndOffset = t.StartOffset + length;
  t.TotalLength = length;
  t.LengthCopy = length;
  t.CurrentOffset = t.StartOffset;
  t.ChunkLength = 0;
  t.Progress.store(0);
  t.Callback = nullptr;
  // Null makes DrvWriteBlockChunk read from t.Staging, which is filled just below.
  t.StagingImage = nullptr;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // The chunks are cut from this copy, so changes to image 0 during the transfer do not mix into
    // the range.
    std::memcpy(t.Staging + off, _VC2.DriveImage[0] + off, length);
  }
  // The range counts as done only once its last chunk is answered; an
  // empty range has nothing to send.
  t.Done.store(length == 0 ? 1 : 0);
  if (length) DrvWriteBlockChunk(t);
}

}  // namespace

void DrvWriteImageRange(const void* field, uint16_t length) { WriteImageRange(field, length, true); }
void DrvWriteImageRangeNoSave(const void* field, uint16_t length) { WriteImageRange(field, length, false); }

void DrvReadImage(uint16_t offset, uint16_t& count) {
  const uint16_t max = Ethernet() ? 1024 : 1017;
  // The reduced count goes back to the caller even if the link is not ready and nothing is sent.
  // DrvLinkStart relies on this for ExpectedCount.
  if (count > max) count = max;
  if (!DrvLinkReady()) return;
  if (LinkMessage* m = NewMessage(CMD_READ_BLOCK, 6)) {
    PutLe16(m->data + 2, offset);
    PutLe16(m->data + 4, count);
    DrvEnqueue(m, 0);
  }
}

void DrvScopeData() {
  if (!DrvLinkReady()) return;
  if (LinkMessage* m = NewMessage(CMD_SCOPE_DATA, 4)) {
    // Asks from the position reached so far; DrvOnScopeData moves it when chunks are accepted.
    PutBe16(m->data + 2, _OscxVar.DriveReadPos.load());
    DrvEnqueue(m, 0);
  }
}

namespace {

void ScopeCommand(uint8_t command) {
  // The same three conditions as DrvLinkReady.
  if (!DrvLinkUp() || (DrvLink().StatusFlags.load() & 0x01) || DrvLink().LinkMode.load() != 1) return;
  LinkMessage* m = NewMessage(command, 8);
  if (!m) return;
  for (int ch = 0; ch < 4; ++ch) {
    // One code byte per channel, from the hook if there is one, otherwise the low byte of the
    // configured signal number. The time base follows in bytes 6 and 7.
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

void DrvWaveGen(uint8_t subType) {
  if (!DrvLinkReady()) return;
  const uint8_t enable = _OscxVar.WaveGenEnabled ? 1 : 0;
  // Sub type 0 sends all settings in one message; 1 to 5 send a single value in the same order,
  // and any other sub type sends 0.
  if (subType == 0) {
    LinkMessage* m = NewMessage(CMD_WAVEGEN, 11);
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
  LinkMessage* m = NewMessage(CMD_WAVEGEN, 5);
  if (!m) return;
  m->data[2] = subType;
  PutBe16(m->data + 3, value);
  DrvEnqueue(m, 0);
}

void DrvReadAlarmLog() {
  if (!DrvLinkReady()) return;
  if (LinkMessage* m = NewMessage(CMD_READ_ALARM_LOG, 2)) DrvEnqueue(m, 0);
}

// ---------------------------------------------------------------- polled reads
int DrvReadList(const WatchItem* items, uint16_t count, uint8_t mode) {
  // The result is 0 only while an earlier list is still outstanding, so the caller can try again
  // later. It is 1 in all other cases, including those where nothing was sent.
  if (!DrvPollingAllowed()) return 1;
  LinkRecords& l = DrvLink();
  LinkMessage* m = nullptr;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    if (l.ReadList.Items || l.ReadList.Count) return 0;
    if (!items || count == 0) return 1;
    uint32_t n = count;
    if (mode == 1) {
      // In mode 1 a four-byte item takes two entries. Twenty items of which ten are four bytes
      // wide give 30 entries and a message of 94 bytes; with thirteen of them the 33 entries are
      // refused.
      for (uint16_t i = 0; i < count; ++i) {
        if (VarSize(items[i].attr) == 4) ++n;
      }
    }
    // The reply's presence bitmap has 32 bits: a longer list cannot be read.
    if (n > 32) return 1;
    m = NewMessage(CMD_READ_LIST, static_cast<uint16_t>(4 + 3 * n));
    if (!m) return 1;
    // The low two mode bits share a byte with the entry count: mode 1 with 30 entries gives 0x5E.
    // The third mode bit goes into the next byte.
    m->data[2] = static_cast<uint8_t>(((mode & 3) << 6) | (n & 0x3F));
    m->data[3] = static_cast<uint8_t>((mode >> 2) & 1);
    uint8_t* p = m->data + 4;
    for (uint16_t i = 0; i < count; ++i) {
      PutLe16(p, items[i].busKey);
      p[2] = items[i].sub;
      p += 3;
      if (mode == 1 && VarSize(items[i].attr) == 4) {
        // The second entry of a four-byte item addresses the key just below its own, with sub
        // index 0.
        PutLe16(p, static_cast<uint16_t>(items[i].busKey - 1));
        p[2] = 0;
        p += 3;
      }
    }
    // Recorded after the message exists, so a failed allocation leaves no list outstanding, and
    // before it is queued, so the reply finds it. The pointer is kept, not the items: they must
    // outlive the reply or be released through DrvForgetReadsOf.
    l.ReadList.Items = items;
    l.ReadList.Count = count;
    l.ReadList.Header = static_cast<uint16_t>(((mode << 6) & 0x1FF) | (n & 0x3F));
  }
  // Queued without the image lock held; a list the queue drops is forgotten
  // by the next status reply.
  DrvEnqueue(m, 0);
  return 1;
}

int DrvReadObject(const WatchItem* item, uint8_t mode) {
  if (!DrvPollingAllowed()) return 1;
  LinkRecords& l = DrvLink();
  LinkMessage* m = nullptr;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // One object read at a time, with the same meaning of the results as in DrvReadList.
    if (l.ObjectRead.Item || l.ObjectRead.ExpectedLength) return 0;
    if (!item) return 1;
    m = NewMessage(CMD_READ_OBJECT, 9);
    if (!m) return 1;
    // The low three mode bits sit at bits 6 to 8, so mode 2 gives 0x80. The word is kept in the
    // read state as well as sent.
    const uint16_t modeWord = static_cast<uint16_t>((mode & 7) << 6);
    PutLe16(m->data + 2, modeWord);
    PutLe16(m->data + 4, item->busKey);
    m->data[6] = item->sub;
    PutLe16(m->data + 7, item->objectLength);
    l.ObjectRead.Item = item;
    l.ObjectRead.ExpectedLength = item->objectLength;
    l.ObjectRead.ModeWord = modeWord;
  }
  DrvEnqueue(m, 0);
  return 1;
}

void DrvForgetReadList() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  // Frees the slot, so the next DrvReadList can send again.
  DrvLink().ReadList = ReadListState{};
}

void DrvForgetObjectRead() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  DrvLink().ObjectRead = ObjectReadState{};
}

void DrvForgetReadsOf(const WatchItem* items, uint16_t count) {
  if (!items) return;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  LinkRecords& l = DrvLink();
  // To be called before an item array goes away. The list is matched by its start address, the
  // single object by lying anywhere inside the array.
  if (l.ReadList.Items == items) l.ReadList = ReadListState{};
  if (l.ObjectRead.Item >= items && l.ObjectRead.Item < items + count) l.ObjectRead = ObjectReadState{};
}

bool DrvReadListOutstanding() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return DrvLink().ReadList.Items != nullptr || DrvLink().ReadList.Count != 0;
}

// ---------------------------------------------------------------- dumps
void DrvReadFlash(uint32_t address) {
  if (!DrvLinkReady()) return;
  if (LinkMessage* m = NewMessage(CMD_READ_FLASH, 6)) {
    PutLe32(m->data + 2, address);
    DrvEnqueue(m, 0);
  }
}

void DrvReadEeprom(uint32_t address) {
  if (!DrvLinkReady()) return;
  if (LinkMessage* m = NewMessage(CMD_READ_EEPROM, 6)) {
    PutLe32(m->data + 2, address);
    DrvEnqueue(m, 0);
  }
}

// The start addresses here and in the next line must equal those in the reply handlers, which
// create the dump file when they see them.
void DrvFlashDumpStart() { DumpStart(DrvLink().FlashDump, 0xFFF80000u, &DrvReadFlash); }
void DrvEepromDumpStart() { DumpStart(DrvLink().EepromDump, 0x100000u, &DrvReadEeprom); }

// ---------------------------------------------------------------- firmware
void DrvFwStart(uint8_t step) {
  // The firmware commands test only that the link is up: DrvLinkReady is false while the boot
  // loader runs, and they must still go out then. Byte 2 selects the action: 0 start step, 1 data
  // block, 2 end, 3 status query.
  if (!DrvLinkUp()) return;
  if (LinkMessage* m = NewMessage(CMD_FW_CONTAINER, 4)) {
    m->data[2] = 0;
    m->data[3] = step;
    m->flags |= MSG_EXCLUSIVE;
    DrvEnqueue(m, 0);
  }
}

void DrvFwStatus() {
  if (!DrvLinkUp()) return;
  if (LinkMessage* m = NewMessage(CMD_FW_CONTAINER, 3)) {
    m->data[2] = 3;
    m->flags |= MSG_EXCLUSIVE;
    DrvEnqueue(m, 0);
  }
}

void DrvFwBlock(uint32_t index, uint32_t& offset) {
  const uint32_t count = FlashRecordCount();
  // When nothing is sent, offset stays unchanged.
  if (!DrvLinkUp() || index >= count) return;
  _UsbFlshDat& f = _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat;
  const bool first = index == 0;
  // Nine bytes of head and a 260-byte record make 269; the first block adds a 128-byte header.
  // These fixed sizes hold only while a FlashRecord is 260 bytes long.
  LinkMessage* m = NewMessage(CMD_FW_CONTAINER, first ? 397 : 269);
  if (!m) return;
  m->data[2] = 1;
  PutLe32(m->data + 3, offset);
  PutLe16(m->data + 7, first ? 388 : 260);
  uint8_t* p = m->data + 9;
  if (first) {
    uint8_t* h = p;
    h[0] = 1;
    h[1] = 0;
    PutLe32(h + 16, 0x00102000u);
    PutLe32(h + 20, count);
    // This checksum covers all records, not just the one sent here.
    PutLe16(h + 24, Crc16Modbus(f.Records, static_cast<std::size_t>(count) * sizeof(FlashRecord)));
    // Computed last, because it covers the 126 header bytes before it, including the record count
    // and the record checksum.
    PutLe16(h + 126, Crc16Modbus(h, 126));
    p += 128;
    offset += 128;
  }
  std::memcpy(p, &f.Records[index], sizeof(FlashRecord));
  // The offset counts header and records: it goes from 0 to 388 after the first block and to 648
  // after the second.
  offset += sizeof(FlashRecord);
  m->flags |= MSG_EXCLUSIVE;
  DrvEnqueue(m, 0);
}

void DrvFwEnd() {
  if (!DrvLinkUp()) return;
  if (LinkMessage* m = NewMessage(CMD_FW_CONTAINER, 3)) {
    m->data[2] = 2;
    m->flags |= MSG_EXCLUSIVE;
    // Marks the message as one without an answer, so no reply should be awaited for it.
    m->noReply = 1;
    DrvEnqueue(m, 0);
  }
}

void DrvFwStep() {
  ComCtrlRecord& c = _VxCm._DrvAfeCm._Comx._ComCtrl;
  _UsbFlshDat& f = c.UsbFlshDat;
  const uint32_t count = FlashRecordCount();
  // Each call does one step of the transfer. State 0 resets the counters, 1 runs the 18 start
  // steps, 2 sends the records and 3 closes the transfer. DrvOnFwContainer calls this for each
  // firmware reply, so the reply to one request triggers the next.
  switch (c.TransferState.load()) {
    case 0: {
      // Fresh transfer state.
      c.ElapsedMs.store(0);
      c.StartTick.store(GetTickCount());
      c.Busy.store(2);
      c.StepIndex.store(0);
      f.CurrentAddress.store(f.ImageStart);
      c.ResultFlags.fetch_and(static_cast<uint8_t>(~0x30));
      SetProgress(0x80FF, 18, 0, -1);
      ClearStatusBit(0x04);
      c.TransferState.store(1);
      // Clears the ready bit left from an earlier transfer, so that state 1 goes on only after the
      // loader has reported it anew.
      c.LoaderStatus.fetch_and(static_cast<uint8_t>(~0x01));
      c.StepIndex.store(0);
      DrvFwStart(0);
      break;
    }
    case 1: {
      // Not ready yet: the status is queried, and its reply leads back here with a new
      // LoaderStatus.
      if (!(c.LoaderStatus.load() & 0x01)) {
        DrvFwStatus();
      } else if (c.StepIndex.load() + 1u < 18u) {
        const uint16_t step = static_cast<uint16_t>(c.StepIndex.load() + 1);
        c.StepIndex.store(step);
        f.FlashProgress.Position = step;
        DrvFwStart(static_cast<uint8_t>(step));
      } else {
        SetProgress(0x8000, count ? count - 1 : 0, 0, -1);
        c.StepIndex.store(0);
        c.TransferState.store(2);
        c.ByteOffset.store(0);
        uint32_t offset = 0;
        DrvFwBlock(0, offset);
        // DrvFwBlock advances the offset it is given; it is kept here for the next record.
        c.ByteOffset.store(offset);
      }
      break;
    }
    case 2: {
      if (!(c.LoaderStatus.load() & 0x01)) {
        DrvFwStatus();
      } else if (c.StepIndex.load() + 1u < count) {
        const uint16_t step = static_cast<uint16_t>(c.StepIndex.load() + 1);
        c.StepIndex.store(step);
        uint32_t offset = c.ByteOffset.load();
        DrvFwBlock(step, offset);
        c.ByteOffset.store(offset);
        f.FlashProgress.Position = step;
      } else {
        DrvFwEnd();
        // The end command has no reply, so finishing is left to a further call of this function.
        c.TransferState.store(3);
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

void DrvFwFinish() {
  ComCtrlRecord& c = _VxCm._DrvAfeCm._Comx._ComCtrl;
  LinkRecords& l = DrvLink();
  // Dropping the link and identity flags makes DrvLinkStart identify the drive anew, since its
  // firmware has changed.
  LinkFlagClear(0, LF0_LINK_UP | LF0_IDENTITY_OK | LF0_IDENTITY_FRESH);
  LinkFlagClear(1, LF1_IMAGE_READ | LF1_NORMAL_COM);
  // A list still outstanding would make DrvReadList refuse new ones.
  DrvForgetReadList();
  c.Busy.store(0);
  l.LinkMode.store(1);
  l.RequestedLinkMode.store(1);
  l.ModeChanged.store(1);
  // One of the two result bits that state 0 clears at the start of a transfer.
  c.ResultFlags.fetch_or(0x10);
}

// ---------------------------------------------------------------- connect
void DrvLinkStart() {
  LinkRecords& l = DrvLink();
  // Meant to be called repeatedly: until the identity is accepted it asks again, but not while a
  // request is still queued.
  if (!LinkFlagTest(0, LF0_IDENTITY_OK)) {
    LinkFlagClear(0, LF0_IDENTITY_FRESH);
    if (!DrvIsQueued(CMD_CONNECT)) DrvIdentify();
  }
  if (LinkFlagTest(0, LF0_LINK_UP) && !(l.StatusFlags.load() & 0x01) && LinkFlagTest(0, LF0_IDENTITY_FRESH)) {
    // Clearing the bit at once makes the setup run a single time per identity reply.
    LinkFlagClear(0, LF0_IDENTITY_FRESH);
    LinkFlagClear(1, LF1_IMAGE_READ | LF1_NORMAL_COM);
    _VC2.I2tTestEnable = 0;
    _VC2.RemoteControlWord = 0;
    _OscxVar.WaveGenEnabled = 0;
    // Old requests go first; clearing the queue later would also remove the requests added below.
    if (DrvQueueCount() > 0) DrvClearQueue();
    DrvSetProc(10, 0);
    // Sends the enable value, which was set to 0 just above, so the wave generator is switched off
    // in the drive too.
    DrvWaveGen(1);
    ImageReadState& r = l.ImageRead;
    r.ExpectedOffset = 0;
    // Starts as the whole image and is cut by DrvReadImage, through the reference, to what one
    // request can ask for.
    r.ExpectedCount = static_cast<uint16_t>(kImageSize);
    // Set before the request is queued, so the read state is complete when the first block
    // arrives.
    r.Active = true;
    DrvReadImage(0, r.ExpectedCount);
  }
}

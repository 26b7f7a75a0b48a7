/*
 * Builds the requests sent to the drive and starts the exchanges that the handlers in
 * links/Afecomxrx.cpp carry on. A typical builder checks the link, gets a message from NewMessage,
 * fills in the bytes after the two-byte header and hands it to AfeEnqueue; others pass straight to
 * their Drv counterparts. Where a reply must be matched to its request, the expected state is
 * recorded before queueing, so that even a quick reply finds it. AfeLinkStart is the entry to all
 * this: it obtains an identity, then clears old work and begins the image read.
 */
#include "links/Afecomxtx.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/DevDict.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/VarDescriptor.h"
#include "links/Drvcomxtx.h"
#include "links/LinkMessage.h"
#include "platform/sys/Tick.h"

namespace {

const LangText4 kTxtAddressOutOfRange = {
    {L"Indirizzo fuori campo", L"Address out of range", L"Adresse hors limites", L"地址超出范围"}};
const LangText4 kTxtSizeOutOfRange = {
    {L"Dimensione fuori campo", L"Size out of range", L"Taille hors limites", L"大小超出范围"}};

constexpr uint32_t kImageSize = kVc2ImageSize;
constexpr uint32_t kChunkMax = 1014;
constexpr uint16_t kReadMax = 1017;
constexpr uint8_t kDictSlot = 1;

// Returns null when the length exceeds what the device type allows or no message can be made;
// callers then drop the request. The length counts the two header bytes.
LinkMessage* NewMessage(uint8_t command, uint16_t length) {
  if (length > MsgMaxLength(Settings.DeviceType)) return nullptr;
  LinkMessage* m = LinkMessageNew(length);
  if (m) AfePutHeader(m->data, length, command);
  return m;
}

void PutLe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
void PutBe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>((v >> 8) & 0xFF);
  p[1] = static_cast<uint8_t>(v & 0xFF);
}

// Turns a pointer into image 0 into its byte offset, or -1 when it points elsewhere.
long Image0Offset(const void* field) {
  const auto* a = static_cast<const uint8_t*>(field);
  const uint8_t* base = _AFE.DriveImage[0];
  if (a < base || a >= base + kImageSize) return -1;
  return static_cast<long>(a - base);
}

bool AutoSave() { return (Settings.Vc2Options & OPT_AUTOSAVE) != 0; }

}  // namespace

AfeLayerRecord& AfeLayer() {
  // One record for the whole program, built on first use. The function itself takes no lock, so
  // fields shared between threads need their own protection.
  static AfeLayerRecord record{};
  return record;
}

void AfeLayerReset() {
  AfeLayerRecord& r = AfeLayer();
  // An unfinished dump may still have its file open; it must be closed before the pointer is
  // cleared.
  if (r.DumpFile) std::fclose(r.DumpFile);
  r.DumpFile = nullptr;
  r.DumpRow = 0;
  r.DumpRows.store(0);
  r.Identity = CanIdentityRecord{};
  r.I2tTestEnable.store(0);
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
  if (LinkMessage* m = NewMessage(CMD_CONNECT, 3)) {
    m->data[2] = 8;
    AfeEnqueue(m, 0);
  }
}

void AfeSendPoll() { DrvSendPoll(); }
void AfeTerminalSend(uint8_t character) { DrvTerminalSend(character); }

void AfeWriteVar(const void* field, int merge, bool store, uint16_t controlSource) {
  // Nothing is sent unless the link is ready and view 0 is current, nor when the host supplies no
  // descriptor for the field.
  if (!DrvLinkReady() || _VxCm.CurrentViewIndex != 0) return;
  VarWriteDescriptor d;
  if (!DrvHost().buildWriteDescriptor || !DrvHost().buildWriteDescriptor(field, d, controlSource)) return;
  d.setStoreFlag(store);
  if (store) {
    const long off = Image0Offset(field);
    const uint32_t size = std::min<uint32_t>(d.size(), 4);
    // Copies the value to image 2 only if the field lies wholly in image 0; one that starts two
    // bytes before the end with size 4 is left out. Larger values are limited to four bytes.
    if (off >= 0 && static_cast<uint32_t>(off) + size <= kImageSize) {
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      std::memcpy(_AFE.DriveImage[2] + off, _AFE.DriveImage[0] + off, size);
    }
  }
  if (LinkMessage* m = NewMessage(CMD_WRITE_VAR, 10)) {
    std::memcpy(m->data + 2, d.bytes, 8);
    // A merge of 0 keeps this write separate in the queue, which AfeResetAlarm depends on; the
    // AfeSendVar functions pass 1.
    AfeEnqueue(m, merge);
  }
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

void AfeWriteBlockChunk(TransferDescriptor& t) {
  if (!DrvLinkReady()) return;
  // Keeps the copy below inside the image and makes sure at least one byte is left to send.
  if (t.EndOffset > kImageSize || t.StartOffset > t.CurrentOffset || t.CurrentOffset >= t.EndOffset) return;
  const uint32_t left = t.EndOffset - t.CurrentOffset;
  uint32_t chunk;
  uint8_t flags;
  if (left > kChunkMax) {
    chunk = kChunkMax;
    flags = 0;
  } else {
    chunk = left;
    // Bit 1 marks the last chunk, and the two transfer options travel with that chunk alone. With
    // option 0x01, 1200 bytes go out as 1014 with flags 0x01 and 186 with 0x06; a transfer that
    // fits in one chunk has 0x07.
    flags = 0x02;
    if (t.Flags.load() & 0x01) flags |= 0x04;
    if (t.Flags.load() & 0x02) flags |= 0x08;
  }
  if (t.CurrentOffset == t.StartOffset) flags |= 0x01;
  LinkMessage* m = NewMessage(CMD_WRITE_BLOCK, static_cast<uint16_t>(chunk + 7));
  if (!m) return;
  // Set only once a message exists and before it is queued, because AfeOnWriteBlock ignores
  // replies while this is zero.
  t.ChunkLength = chunk;
  // High byte first here, unlike the offset and count in AfeReadImage.
  PutBe16(m->data + 2, t.CurrentOffset);
  PutBe16(m->data + 4, chunk);
  m->data[6] = flags;
  // Either buffer is addressed by image offset, so the data must sit at its image position and not
  // at the start of the buffer.
  const uint8_t* staging = t.StagingImage ? t.StagingImage : t.Staging;
  std::memcpy(m->data + 7, staging + t.CurrentOffset, chunk);
  AfeEnqueue(m, 0);
}

void AfeWriteImageRange(const void* field, uint16_t length) {
  const long off = Image0Offset(field);
  if (off < 0) {
    CoreMessageBox(Tx(kTxtAddressOutOfRange), LangText(TXT_ATTENZIONE), kMbYesNoCancel | kMbIconWarning);
    return;
  }
  const uint32_t limit = Settings.DeviceType == 2 ? 1452 : 1014;
  // The limit itself is refused: 1013 bytes pass and 1014 do not, unless the device type is 2,
  // where up to 1451 pass and may need two chunks.
  if (length >= limit || static_cast<uint32_t>(off) + length > kImageSize) {
    CoreMessageBox(Tx(kTxtSizeOutOfRange), LangText(TXT_ATTENZIONE), kMbYesNoCancel | kMbIconWarning);
    return;
  }
  // There is a single shared transfer and it is reset here without looking at its state, so an
  // earlier one has to be finished before this is called.
  TransferDescriptor& t = _AFE.Transfer;
  t.Flags.store(0x01);
  t.StartOffset = static_cast<uint32_t>(off);
  t.EndOffset = t.StartOffset + length;
  t.TotalLength = length;
  t.LengthCopy = length;
  t.CurrentOffset = t.StartOffset;
  t.ChunkLength = 0;
  t.Progress.store(0);
  t.Callback = nullptr;
  t.StagingImage = nullptr;
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    // Takes a snapshot, so that edits to image 0 between two chunks cannot mix old and new values
    // in one transfer.
    std::memcpy(t.Staging + off, _AFE.DriveImage[0] + off, length);
  }
  // An empty range is done at once, since no chunk goes out and no reply would ever complete it.
  // For the rest, Done must be 0 before the first chunk, or its reply would be ignored.
  t.Done.store(length == 0 ? 1 : 0);
  if (length) AfeWriteBlockChunk(t);
}

void AfeReadImage(uint16_t offset, uint16_t& count) {
  // Cuts the caller's own variable, not a copy: AfeOnReadBlock compares the reply's count with it,
  // and an uncut value would never match. It happens even if the link is not ready.
  if (count > kReadMax) count = kReadMax;
  if (!DrvLinkReady()) return;
  if (LinkMessage* m = NewMessage(CMD_READ_BLOCK, 6)) {
    PutLe16(m->data + 2, offset);
    PutLe16(m->data + 4, count);
    AfeEnqueue(m, 0);
  }
}

// ---------------------------------------------------------------- polled reads
int AfeReadList(const WatchItem* items, uint16_t count, uint8_t mode) {
  // Returns 0 only when an earlier list read is still outstanding, so the caller can try again.
  // The 1 covers a queued request as well as one given up for good or not allowed now.
  if (!DrvPollingAllowed()) return 1;
  LinkRecords& l = DrvLink();
  LinkMessage* m = nullptr;
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    if (l.ReadList.Items || l.ReadList.Count) return 0;
    if (!items || count == 0) return 1;
    // Counts entries on the wire, not items: in mode 1 a four-byte item takes two. Sizes 2, 4, 2
    // make 4 entries and a message of 4 + 3 * 4 = 16 bytes.
    uint32_t n = count;
    if (mode == 1) {
      for (uint16_t i = 0; i < count; ++i) {
        if (VarSize(items[i].attr) == 4) ++n;
      }
    }
    if (n > 32) return 1;  // the reply's bitmap has 32 bits
    m = NewMessage(CMD_READ_LIST, static_cast<uint16_t>(4 + 3 * n));
    if (!m) return 1;
    // The lower two mode bits share this byte with the entry count, and the third goes into the
    // next byte. Mode 1 with 4 entries gives 0x44 and 0x00.
    m->data[2] = static_cast<uint8_t>(((mode & 3) << 6) | (n & 0x3F));
    m->data[3] = static_cast<uint8_t>((mode >> 2) & 1);
    uint8_t* p = m->data + 4;
    for (uint16_t i = 0; i < count; ++i) {
      PutLe16(p, items[i].busKey);
      p[2] = items[i].sub;
      p += 3;
      if (mode == 1 && VarSize(items[i].attr) == 4) {
        // The second entry of a four-byte item asks for the key just below the first, with
        // sub-index 0.
        PutLe16(p, static_cast<uint16_t>(items[i].busKey - 1));
        p[2] = 0;
        p += 3;
      }
    }
    // Only the pointer is kept, so the items must stay alive until the reply arrives or
    // AfeForgetReadsOf is called.
    l.ReadList.Items = items;
    l.ReadList.Count = count;
    // Keeps the mode in bits 6 to 8, where AfeOnReadList looks for it to decide how bitmap bits
    // map to items.
    l.ReadList.Header = static_cast<uint16_t>(((mode << 6) & 0x1FF) | (n & 0x3F));
  }
  // Queued after the lock is released. If the queue loses the request, AfeOnStatus later notices
  // and frees the slot.
  AfeEnqueue(m, 0);
  return 1;
}

int AfeReadObject(const WatchItem* item, uint8_t mode) {
  if (!DrvPollingAllowed()) return 1;
  LinkRecords& l = DrvLink();
  LinkMessage* m = nullptr;
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    // One object read at a time, with the same return values as AfeReadList: 0 asks the caller to
    // retry.
    if (l.ObjectRead.Item || l.ObjectRead.ExpectedLength) return 0;
    if (!item) return 1;
    m = NewMessage(CMD_READ_OBJECT, 9);
    if (!m) return 1;
    const uint16_t modeWord = static_cast<uint16_t>((mode & 7) << 6);
    PutLe16(m->data + 2, modeWord);
    PutLe16(m->data + 4, item->busKey);
    m->data[6] = item->sub;
    PutLe16(m->data + 7, item->objectLength);
    l.ObjectRead.Item = item;
    l.ObjectRead.ExpectedLength = item->objectLength;
    l.ObjectRead.ModeWord = modeWord;
  }
  AfeEnqueue(m, 0);
  return 1;
}

void AfeForgetReadList() {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  DrvLink().ReadList = ReadListState{};
}

void AfeForgetObjectRead() {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  DrvLink().ObjectRead = ObjectReadState{};
}

// Call before an item array is freed or changed. The list read is matched by the array's start,
// the object read by any item inside the range, as it points at a single item.
void AfeForgetReadsOf(const WatchItem* items, uint16_t count) {
  if (!items) return;
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  LinkRecords& l = DrvLink();
  if (l.ReadList.Items == items) l.ReadList = ReadListState{};
  if (l.ObjectRead.Item >= items && l.ObjectRead.Item < items + count) l.ObjectRead = ObjectReadState{};
}

bool AfeReadListOutstanding() {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  return DrvLink().ReadList.Items != nullptr || DrvLink().ReadList.Count != 0;
}

// ---------------------------------------------------------------- dictionary dump
void AfeReadDictEntry() {
  if (!DrvLinkReady()) return;
  const std::vector<VarKeyEntry>& keys = AfeIndex().keys[kDictSlot];
  const uint32_t row = AfeLayer().DumpRow;
  if (row >= keys.size()) return;
  if (LinkMessage* m = NewMessage(CMD_READ_DICT_ENTRY, 5)) {
    // Sends the low 16 bits of the key, the same part that AfeOnDictEntry prints as the index.
    PutLe16(m->data + 2, keys[row].key);
    m->data[4] = keys[row].sub;
    AfeEnqueue(m, 0);
  }
}

void AfeDictDumpStart() {
  AfeLayerRecord& r = AfeLayer();
  // A restart drops a dump in progress. The new file is not opened here but when the first reply
  // comes in.
  if (r.DumpFile) std::fclose(r.DumpFile);
  r.DumpFile = nullptr;
  r.DumpRow = 0;
  r.DumpRows.store(0);
  AfeReadDictEntry();
}

// ---------------------------------------------------------------- connect
void AfeLinkStart() {
  LinkRecords& l = DrvLink();
  // Meant to be called repeatedly. Until an identity is accepted, the fresh mark is removed and a
  // new request is queued unless one is already waiting.
  if (!LinkFlagTest(0, LF0_IDENTITY_OK)) {
    LinkFlagClear(0, LF0_IDENTITY_FRESH);
    if (!AfeIsQueued(CMD_CONNECT)) AfeIdentify();
  }
  // Clearing the fresh mark inside makes this block run once per identity, not on every call.
  if (LinkFlagTest(0, LF0_LINK_UP) && !(l.StatusFlags.load() & 0x01) && LinkFlagTest(0, LF0_IDENTITY_FRESH)) {
    LinkFlagClear(0, LF0_IDENTITY_FRESH);
    LinkFlagClear(1, LF1_IMAGE_READ | LF1_NORMAL_COM);
    AfeLayer().I2tTestEnable.store(0);
    _VxCm.VirtualInputWord = 0;
    _VC2.RemoteControlWord = 0;
    _OscxVar.WaveGenEnabled = 0;
    // Old requests go first; clearing the queue any later would also discard the ones added below.
    if (DrvQueueCount() > 0) AfeClearQueue();
    AfeSetProc(5, 0);
    AfeWaveGen(1);
    ImageReadState& r = l.ImageRead;
    r.ExpectedOffset = 0;
    r.ExpectedCount = static_cast<uint16_t>(kImageSize);
    // The read state has to be complete before the request goes out, because AfeOnReadBlock drops
    // replies while Active is false. AfeReadImage then cuts ExpectedCount to what it really asks
    // for.
    r.Active = true;
    AfeReadImage(0, r.ExpectedCount);
  }
}

// ---------------------------------------------------------------- AFE frame
void AfeWriteControlWord(uint16_t value) {
  uint8_t* f = AfeControlWordField();
  {
    // Released before sending, since AfeWriteVar takes the same lock when autosave is on.
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    PutLe16(f, value);
  }
  AfeSendVarDirect(f);
}

namespace {

uint16_t AfeControlWord() {
  // Both bytes are read under the lock, so a write in progress cannot yield half of an old word
  // and half of a new one.
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  const uint8_t* f = AfeControlWordField();
  return static_cast<uint16_t>(f[0] | (f[1] << 8));
}

}  // namespace

void AfeResetAlarm() {
  const uint16_t source = DrvActiveControlSource();
  const uint8_t mode = _AFE._AfeApp.AlarmResetMode;
  AfeLayerRecord& r = AfeLayer();
  if (source == 1 && mode == 1) {
    const unsigned bit = _AFE._AfeApp.AlarmResetBit;
    if (bit >= 16) return;  // a bit the word does not have
    const uint16_t mask = static_cast<uint16_t>(1u << bit);
    // Clears and then sets the chosen bit, sending the word each time, to give a rising edge. With
    // bit 3 and a word of 0x0008 the drive is sent 0x0000, then 0x0008; the bit stays set
    // afterwards.
    _VxCm.VirtualInputWord = static_cast<uint16_t>(_VxCm.VirtualInputWord & ~mask);
    AfeSetProc(3, _VxCm.VirtualInputWord);
    _VxCm.VirtualInputWord = static_cast<uint16_t>(_VxCm.VirtualInputWord | mask);
    AfeSetProc(3, _VxCm.VirtualInputWord);
    r.LastResetTick.store(GetTickCount());
    return;
  }
  // From here on, source 1 goes further only in mode 0.
  if (source == 1 && mode != 0) return;
  if ((source >= 2 && source <= 6) || source == 1) {
    // The two writes are a pulse: the second must not replace the first
    // in the queue, so they are queued without value merging.
    uint8_t* f = AfeControlWordField();
    // Read once, so both writes differ in bit 1 alone: 0x0007 is sent as 0x0005, then 0x0007.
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

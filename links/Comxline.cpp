/*
 * Builds the requests that two drive lines send through a common queue and applies the replies to
 * the line's images and read records. A request built here comes from ComxNewMessage, is filled
 * from byte 2 on and goes to DrvEnqueue; ComxDispatchReply hands a reply to the handler for its
 * type. Block transfers advance reply by reply, since the handler of one chunk asks for the next.
 * A polled read leaves a record of what was asked, which its reply handler needs, so one list and
 * one object can be outstanding at a time. Images and read records are accessed under line.lock.
 */
#include "links/Comxline.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/VarDescriptor.h"
#include "links/Drvcomxtx.h"
#include "links/LinkMessage.h"
#include "platform/sys/Files.h"
#include "platform/sys/Str.h"

using comx::PutBe16;
using comx::PutLe16;

namespace {

const LangText4 kTxtAddressOutOfRange = {
    {L"Indirizzo fuori campo", L"Address out of range", L"Adresse hors limites", L"地址超出范围"}};
const LangText4 kTxtSizeOutOfRange = {
    {L"Dimensione fuori campo", L"Size out of range", L"Taille hors limites", L"大小超出范围"}};

constexpr uint32_t kImageSize = kVc2ImageSize;

// Read at each call, so the chunk and read limits follow a change of DeviceType at once.
bool Ethernet() { return Settings.DeviceType == 2; }

}  // namespace

// ---------------------------------------------------------------- requests
// Both lines share one queue and one header layout (that of the settings'
// DeviceType), so their messages are built and queued the same way.
LinkMessage* ComxNewMessage(uint8_t command, uint16_t length) {
  // The length counts the whole message, including the two header bytes before the payload. Null
  // comes back for a length above the device type's limit or when no message could be made, so
  // each caller tests the result.
  if (length > MsgMaxLength(Settings.DeviceType)) return nullptr;
  LinkMessage* m = LinkMessageNew(length);
  if (m) DrvPutHeader(m->data, length, command);
  return m;
}

// Turns a pointer into the live image into a byte offset, or -1 when it points elsewhere. Only the
// start is checked: a caller that goes on to use several bytes must check the end itself.
long ComxImage0Offset(const ComxLine& line, const void* field) {
  const auto* a = static_cast<const uint8_t*>(field);
  const uint8_t* base = line.image[0];
  if (a < base || a >= base + kImageSize) return -1;
  return static_cast<long>(a - base);
}

// Sends one variable, and only while the link is ready and view 0 is shown. The descriptor's eight
// bytes become the payload after the header; merge is passed on to the queue.
void ComxWriteVar(const ComxLine& line, const void* field, int merge, bool store, uint16_t controlSource) {
  if (!DrvLinkReady() || _VxCm.CurrentViewIndex != 0) return;
  VarWriteDescriptor d;
  if (!DrvHost().buildWriteDescriptor || !DrvHost().buildWriteDescriptor(field, d, controlSource)) return;
  d.setStoreFlag(store);
  if (store) {
    // A stored value is also copied to image 2, so that this image agrees with the live one for
    // the field. A field outside image 0, or one whose bytes would run past the image end, is
    // still sent but not copied.
    const long off = ComxImage0Offset(line, field);
    const uint32_t size = std::min<uint32_t>(d.size(), 4);
    if (off >= 0 && static_cast<uint32_t>(off) + size <= kImageSize) {
      std::lock_guard<std::mutex> lk(line.lock);
      std::memcpy(line.image[2] + off, line.image[0] + off, size);
    }
  }
  if (LinkMessage* m = ComxNewMessage(CMD_WRITE_VAR, 10)) {
    std::memcpy(m->data + 2, d.bytes, 8);
    DrvEnqueue(m, merge);
  }
}

// Sends the chunk at CurrentOffset without moving that offset; ComxOnWriteBlock moves it when the
// answer arrives. A range of 1000 bytes from offset 100 with a limit of 400 goes out as 400 bytes
// at 100, 400 at 500 and 200 at 900.
void ComxWriteBlockChunk(const ComxLine& line, TransferDescriptor& t) {
  if (!DrvLinkReady()) return;
  // The range must lie in the staging image and the chunk inside the range.
  if (t.EndOffset > kImageSize || t.StartOffset > t.CurrentOffset || t.CurrentOffset >= t.EndOffset) return;
  const uint32_t max = Ethernet() ? line.chunkMaxEthernet : line.chunkMax;
  const uint32_t left = t.EndOffset - t.CurrentOffset;
  uint32_t chunk;
  uint8_t flags;
  // A remainder exactly equal to the limit takes the other branch and is the last chunk, so no
  // empty chunk follows.
  if (left > max) {
    chunk = max;
    flags = 0;
  } else {
    chunk = left;
    flags = 0x02;
    // The transfer's own flag bits 0 and 1 travel as 0x04 and 0x08, and only with the last chunk.
    if (t.Flags.load() & 0x01) flags |= 0x04;
    if (t.Flags.load() & 0x02) flags |= 0x08;
  }
  // A range that fits in one chunk is both first and last: with transfer flag bit 0 set its flag
  // byte is 0x02 + 0x04 + 0x01 = 0x07.
  if (t.CurrentOffset == t.StartOffset) flags |= 0x01;
  LinkMessage* m = ComxNewMessage(CMD_WRITE_BLOCK, static_cast<uint16_t>(chunk + 7));
  if (!m) return;
  // Set before the message is queued, because the reply handler adds it to CurrentOffset and
  // ignores an answer while it is 0. If no message could be made, it is left alone.
  t.ChunkLength = chunk;
  // Offset and length are big-endian here, unlike the little-endian ones of the block read
  // request.
  PutBe16(m->data + 2, t.CurrentOffset);
  PutBe16(m->data + 4, chunk);
  m->data[6] = flags;
  // Both sources are indexed by image offset, not from the start of the range.
  const uint8_t* staging = t.StagingImage ? t.StagingImage : t.Staging;
  std::memcpy(m->data + 7, staging + t.CurrentOffset, chunk);
  if (line.exclusiveChunks) m->flags |= MSG_EXCLUSIVE;
  DrvEnqueue(m, 0);
}

// Starts a transfer of part of the live image. Both checks come before the descriptor is touched,
// so a refused range leaves it as it was; the user gets a message box.
void ComxWriteImageRange(const ComxLine& line, const void* field, uint16_t length, bool store) {
  const long off = ComxImage0Offset(line, field);
  if (off < 0) {
    CoreMessageBox(Tx(kTxtAddressOutOfRange), LangText(TXT_ATTENZIONE), kMbYesNoCancel | kMbIconWarning);
    return;
  }
  const uint32_t limit = Ethernet() ? 1452 : 1014;
  // The length must stay below the limit, not merely reach it: 1013 bytes pass and 1014 are
  // refused when the line is not on Ethernet.
  if (length >= limit || static_cast<uint32_t>(off) + length > kImageSize) {
    CoreMessageBox(Tx(kTxtSizeOutOfRange), LangText(TXT_ATTENZIONE), kMbYesNoCancel | kMbIconWarning);
    return;
  }
  TransferDescriptor& t = line.transfer;
  t.Flags.store(store ? 0x01 : 0x00);
  t.StartOffset = static_cast<uint32_t>(off);
  t.EndOffset = t.StartOffset + length;
  t.TotalLength = length;
  t.LengthCopy = length;
  t.CurrentOffset = t.StartOffset;
  t.ChunkLength = 0;
  t.Progress.store(0);
  t.Callback = nullptr;
  // With no separate staging image set, ComxWriteBlockChunk takes its bytes from t.Staging, which
  // is filled just below.
  t.StagingImage = nullptr;
  {
    std::lock_guard<std::mutex> lk(line.lock);
    // The chunks are cut from this copy, so edits to the live image during the transfer do not mix
    // into it.
    std::memcpy(t.Staging + off, line.image[0] + off, length);
  }
  // The range counts as done only once its last chunk is answered; an
  // empty range has nothing to send.
  t.Done.store(length == 0 ? 1 : 0);
  if (length) ComxWriteBlockChunk(line, t);
}

// Caps a read at what one reply may carry on this line. With a limit of 500, a remainder of 1200
// bytes is asked for as 500, 500 and 200.
uint16_t ComxReadCount(const ComxLine& line, uint16_t count) {
  const uint16_t max = Ethernet() ? line.readMaxEthernet : line.readMax;
  return count > max ? max : count;
}

void ComxReadImage(const ComxLine& line, uint16_t offset, uint16_t& count) {
  // The capped count is written back to the caller even when the link is not ready and nothing is
  // sent.
  count = ComxReadCount(line, count);
  if (!DrvLinkReady()) return;
  if (LinkMessage* m = ComxNewMessage(CMD_READ_BLOCK, 6)) {
    PutLe16(m->data + 2, offset);
    PutLe16(m->data + 4, count);
    DrvEnqueue(m, 0);
  }
}

// ---------------------------------------------------------------- polled reads
int ComxReadList(const ComxLine& line, const WatchItem* items, uint16_t count, uint8_t mode) {
  if (!DrvPollingAllowed()) return 1;
  LinkRecords& l = DrvLink();
  LinkMessage* m = nullptr;
  {
    std::lock_guard<std::mutex> lk(line.lock);
    if (l.ReadList.Items || l.ReadList.Count) return 0;
    if (!items || count == 0) return 1;
    uint32_t n = count;
    if (mode == 1) {
      for (uint16_t i = 0; i < count; ++i) {
        // In mode 1 a four-byte item takes two entries. Three items, one of them four bytes wide,
        // give n = 4 and a message of 4 + 3 * 4 = 16 bytes.
        if (VarSize(items[i].attr) == 4) ++n;
      }
    }
    // The reply's presence bitmap has 32 bits: a longer list cannot be read.
    if (n > 32) return 1;
    m = ComxNewMessage(CMD_READ_LIST, static_cast<uint16_t>(4 + 3 * n));
    if (!m) return 1;
    // The low two mode bits sit above the six-bit entry count and the third goes into the next
    // byte. Mode 1 with four entries gives 0x44.
    m->data[2] = static_cast<uint8_t>(((mode & 3) << 6) | (n & 0x3F));
    m->data[3] = static_cast<uint8_t>((mode >> 2) & 1);
    uint8_t* p = m->data + 4;
    for (uint16_t i = 0; i < count; ++i) {
      PutLe16(p, items[i].busKey);
      p[2] = items[i].sub;
      p += 3;
      if (mode == 1 && VarSize(items[i].attr) == 4) {
        // The second entry of a four-byte item uses the bus key one below the first and sub 0. It
        // must follow its partner directly, since ComxOnReadList counts the two bits as
        // neighbours.
        PutLe16(p, static_cast<uint16_t>(items[i].busKey - 1));
        p[2] = 0;
        p += 3;
      }
    }
    // Recorded before the message is queued, so the reply handler finds the list however soon the
    // answer comes.
    l.ReadList.Items = items;
    l.ReadList.Count = count;
    // Keeps all three mode bits together above the count; ComxOnReadList takes the mode from here
    // to know whether four-byte items used two bits.
    l.ReadList.Header = static_cast<uint16_t>(((mode << 6) & 0x1FF) | (n & 0x3F));
  }
  // Queued without the image lock held; a list the queue drops is forgotten
  // by the next status reply.
  DrvEnqueue(m, 0);
  return 1;
}

// Follows the same pattern as ComxReadList: 0 means an object read is still outstanding, 1 means
// sent or given up. The item is kept by pointer until its reply.
int ComxReadObject(const ComxLine& line, const WatchItem* item, uint8_t mode) {
  if (!DrvPollingAllowed()) return 1;
  LinkRecords& l = DrvLink();
  LinkMessage* m = nullptr;
  {
    std::lock_guard<std::mutex> lk(line.lock);
    if (l.ObjectRead.Item || l.ObjectRead.ExpectedLength) return 0;
    if (!item) return 1;
    m = ComxNewMessage(CMD_READ_OBJECT, 9);
    if (!m) return 1;
    const uint16_t modeWord = static_cast<uint16_t>((mode & 7) << 6);
    PutLe16(m->data + 2, modeWord);
    PutLe16(m->data + 4, item->busKey);
    m->data[6] = item->sub;
    PutLe16(m->data + 7, item->objectLength);
    l.ObjectRead.Item = item;
    // The reply must announce exactly this length, otherwise ComxOnReadObject copies nothing.
    l.ObjectRead.ExpectedLength = item->objectLength;
    l.ObjectRead.ModeWord = modeWord;
  }
  DrvEnqueue(m, 0);
  return 1;
}

void ComxForgetReadList(const ComxLine& line) {
  std::lock_guard<std::mutex> lk(line.lock);
  DrvLink().ReadList = ReadListState{};
}

void ComxForgetObjectRead(const ComxLine& line) {
  std::lock_guard<std::mutex> lk(line.lock);
  DrvLink().ObjectRead = ObjectReadState{};
}

// To be called before an array of items goes away. A late reply then finds no record and writes
// through no stale pointer.
void ComxForgetReadsOf(const ComxLine& line, const WatchItem* items, uint16_t count) {
  if (!items) return;
  std::lock_guard<std::mutex> lk(line.lock);
  LinkRecords& l = DrvLink();
  if (l.ReadList.Items == items) l.ReadList = ReadListState{};
  // The object read may concern any element of the array, so the range is tested, whereas a list
  // is recognised by its first item.
  if (l.ObjectRead.Item >= items && l.ObjectRead.Item < items + count) l.ObjectRead = ObjectReadState{};
}

bool ComxReadListOutstanding(const ComxLine& line) {
  std::lock_guard<std::mutex> lk(line.lock);
  return DrvLink().ReadList.Items != nullptr || DrvLink().ReadList.Count != 0;
}

// ---------------------------------------------------------------- connect
void ComxLinkStart(const ComxLine& line) {
  LinkRecords& l = DrvLink();
  if (!LinkFlagTest(0, LF0_IDENTITY_OK)) {
    LinkFlagClear(0, LF0_IDENTITY_FRESH);
    // A connect request still in the queue is not doubled.
    if (!DrvIsQueued(CMD_CONNECT)) line.identify();
  }
  if (LinkFlagTest(0, LF0_LINK_UP) && !(l.StatusFlags.load() & 0x01) && LinkFlagTest(0, LF0_IDENTITY_FRESH)) {
    // Cleared first so that later calls do not restart the sequence until a new identity arrives.
    LinkFlagClear(0, LF0_IDENTITY_FRESH);
    LinkFlagClear(1, LF1_IMAGE_READ | LF1_NORMAL_COM);
    line.clearOnConnect();
    _OscxVar.WaveGenEnabled = 0;
    // The queue is emptied before the three requests below are made; clearing it later would drop
    // them.
    if (DrvQueueCount() > 0) DrvClearQueue();
    DrvSetProc(line.connectProcedure, 0);
    DrvWaveGen(1);
    ComxStartImageRead(line);
  }
}

void ComxStartImageRead(const ComxLine& line) {
  // The read state is the reply handler's: it is set under the line's lock
  // before the first request can be answered.
  uint16_t count = ComxReadCount(line, static_cast<uint16_t>(kImageSize));
  {
    std::lock_guard<std::mutex> lk(line.lock);
    ImageReadState& r = DrvLink().ImageRead;
    r.ExpectedOffset = 0;
    r.ExpectedCount = count;
    r.Active = true;
  }
  ComxReadImage(line, 0, count);
}

// ---------------------------------------------------------------- replies
bool ComxDispatchReply(const ComxReplyHandler* handlers, uint16_t count, const uint8_t* reply, uint32_t length) {
  if (!reply || length < 2) return false;
  const uint8_t code = DrvMsgType(reply);
  if (code >= count) return false;
  handlers[code](reply, length);
  return true;
}

void ComxForgetLostReads(const ComxLine& line) {
  // A read list whose request is gone will get no reply: let the pages send
  // the next one. The same for an object read (its request may have been
  // dropped by a full queue).
  if (ComxReadListOutstanding(line) && !DrvIsQueued(CMD_READ_LIST)) ComxForgetReadList(line);
  bool objectOutstanding;
  {
    std::lock_guard<std::mutex> lk(line.lock);
    objectOutstanding = DrvLink().ObjectRead.Item != nullptr || DrvLink().ObjectRead.ExpectedLength != 0;
  }
  if (objectOutstanding && !DrvIsQueued(CMD_READ_OBJECT)) ComxForgetObjectRead(line);
}

// The line is recognised by the address of its lock: the AFE image lock selects the AFE counters,
// any other the VC2 ones.
ReplyCounters& ComxReplies(const ComxLine& line) { return &line.lock == &_AFE.ImageLock ? _AFE.Replies : _VC2.Replies; }

// Collects the image chunk by chunk in the assembly buffer and requests the next piece until the
// image is complete. The live images stay unchanged until then, so they never hold part of a read.
void ComxOnReadBlock(const ComxLine& line, const uint8_t* reply, uint32_t length) {
  LinkRecords& l = DrvLink();
  ImageReadState& r = l.ImageRead;
  uint8_t* a = line.assembly;
  ByteCursor c(reply, length);
  c.skip(2);
  const uint16_t off = c.le16();
  const uint16_t cnt = c.le16();
  const std::span<const uint8_t> data = c.bytes(cnt);
  bool complete = false;
  uint16_t nextOffset;
  uint16_t nextCount;
  {
    // The user-interface thread starts reads (ComxStartImageRead): the
    // state is read and moved on under the same lock.
    std::lock_guard<std::mutex> lk(line.lock);
    if (!r.Active) return;
    // A cut chunk counts as short and, like a mismatching one, is asked
    // for again.
    const bool whole = ReadWhole(c, ComxReplies(line).Short);
    const bool fits = whole && cnt > 0 && static_cast<uint32_t>(off) + cnt <= kImageSize;
    // Only the awaited chunk is taken. A repeated reply carries an old offset, changes nothing and
    // leads to another request for the expected one.
    if (fits && off == r.ExpectedOffset && cnt == r.ExpectedCount) {
      std::memcpy(a + off, data.data(), cnt);
      r.ExpectedOffset = static_cast<uint16_t>(off + cnt);
      complete = r.ExpectedOffset >= kImageSize;
      if (!complete) r.ExpectedCount = ComxReadCount(line, static_cast<uint16_t>(kImageSize - r.ExpectedOffset));
    }
    if (complete) {
      r.Active = false;
      // Byte 2 alone decides: when it is 0, both version bytes are filled from this program's data
      // version.
      if (a[2] == 0) {
        a[2] = ProgramDataVersion[0];
        a[3] = ProgramDataVersion[1];
      }
      // Values above 8 become 0 before the copies are made, so all three images receive the
      // corrected byte.
      if (a[line.controlTypeOffset] > 8) a[line.controlTypeOffset] = 0;
      std::memcpy(line.image[0], a, kImageSize);
      std::memcpy(line.image[2], a, kImageSize);
      std::memcpy(line.image[4], a, kImageSize);
      if (line.stateFlags) *line.stateFlags = static_cast<uint8_t>(*line.stateFlags & ~0x40);
    }
    nextOffset = r.ExpectedOffset;
    nextCount = r.ExpectedCount;
  }
  if (complete) {
    l.PageRefreshMark.store(255);
    LinkFlagSet(1, LF1_IMAGE_READ);
    // The added one makes the mark 1 even when the queue is empty.
    l.ImageReadMark.store(static_cast<uint16_t>(DrvQueueCount() + 1));
    return;
  }
  // Next chunk, or the same one again when this one did not match.
  ComxReadImage(line, nextOffset, nextCount);
}

// Puts the 17 log bytes at offset 4 of images 0 and 2. A short reply leaves both images and the
// flag untouched.
void ComxOnAlarmLog(const ComxLine& line, const uint8_t* reply, uint32_t length) {
  ByteCursor c(reply, length);
  c.skip(2);
  const std::span<const uint8_t> log = c.bytes(17);
  if (!ReadWhole(c, ComxReplies(line).Short)) return;
  {
    std::lock_guard<std::mutex> lk(line.lock);
    std::memcpy(line.image[0] + 4, log.data(), log.size());
    std::memcpy(line.image[2] + 4, log.data(), log.size());
  }
  LinkFlagSet(1, LF1_ALARM_LOG);
}

void ComxOnWriteBlock(const ComxLine& line) {
  TransferDescriptor& t = line.transfer;
  // Only the answer to a chunk that is out moves the transfer on.
  if (t.ChunkLength == 0 || t.Done.load()) return;
  // With chunks of 400 in a range of 1000 bytes, the progress after each answer is 400, 800 and
  // 1000; the last is no longer below TotalLength and ends the transfer.
  t.CurrentOffset += t.ChunkLength;
  t.ChunkLength = 0;
  if (t.CurrentOffset - t.StartOffset < t.TotalLength) {
    ComxWriteBlockChunk(line, t);
  } else {
    t.Done.store(1);
  }
}

// Works in two passes, first locating the values and then copying them, so that a short reply
// cannot leave some items updated and others not.
void ComxOnReadList(const ComxLine& line, const uint8_t* reply, uint32_t length) {
  std::lock_guard<std::mutex> lk(line.lock);
  ReadListState& rl = DrvLink().ReadList;
  if (rl.Items && rl.Count) {
    ByteCursor c(reply, length);
    c.skip(2);
    const uint32_t bitmap = c.le32();
    const bool pairs = ((rl.Header >> 6) & 7) == 1;
    // The values of the items whose bit is set, in order; the bitmap has
    // 32 bits, so at most 32 values.
    struct Value {
      const WatchItem* item;
      std::span<const uint8_t> bytes;
    } values[32];
    uint32_t taken = 0;
    uint32_t j = 0;
    for (uint16_t i = 0; i < rl.Count && j < 32; ++i) {
      const WatchItem& it = rl.Items[i];
      const uint32_t size = VarSize(it.attr);
      // Only items whose bit is set have bytes in the reply, so the cursor advances for those
      // alone. With pairs and sizes 2, 4, 2 the items test bits 0, 1 and 3; without pairs they
      // test 0, 1 and 2.
      if ((bitmap >> j) & 1u) values[taken++] = Value{&it, c.bytes(std::min<uint32_t>(size, 4))};
      if (pairs && size == 4) ++j;  // its second register
      ++j;
    }
    // A reply too short for its bitmap changes nothing; the list stays
    // outstanding until the next status reply finds its request gone.
    if (!ReadWhole(c, ComxReplies(line).Short)) return;
    for (uint32_t k = 0; k < taken; ++k) {
      // An item without a read-back target still had its bytes consumed above, which keeps the
      // later values aligned.
      if (values[k].item->readBack)
        std::memcpy(values[k].item->readBack, values[k].bytes.data(), values[k].bytes.size());
    }
  }
  rl = ReadListState{};
}

void ComxOnReadObject(const ComxLine& line, const uint8_t* reply, uint32_t length) {
  std::lock_guard<std::mutex> lk(line.lock);
  ObjectReadState& o = DrvLink().ObjectRead;
  if (o.Item && o.ExpectedLength) {
    ByteCursor c(reply, length);
    c.skip(2);
    const uint16_t n = c.le16();
    // On a length mismatch no data is taken; the reply then ends the read without copying, so the
    // next object can be asked for.
    const std::span<const uint8_t> data = c.bytes(n == o.ExpectedLength ? n : 0);
    if (!ReadWhole(c, ComxReplies(line).Short)) return;  // outstanding as for a read list
    if (n == o.ExpectedLength && o.Item->readBack) std::memcpy(o.Item->readBack, data.data(), n);
  }
  o = ObjectReadState{};
}

void ComxIdentityCopy(CanIdentityRecord& can, const DriveIdentity& id) {
  can.DeviceCode = id.DeviceCode;
  can.HardwareVersion = id.HardwareVersion;
  // Clearing first leaves no remains of a longer earlier name behind the new one.
  std::memset(can.Name, 0, sizeof can.Name);
  for (std::size_t i = 0; i < sizeof can.Name && i < sizeof id.Name && id.Name[i]; ++i) can.Name[i] = id.Name[i];
  std::memset(can.VersionText, 0, sizeof can.VersionText);
  // Minor and build are padded to two digits: 1, 2 and 3 give "Software Vers: 1.02.03".
  std::snprintf(can.VersionText, sizeof can.VersionText, "Software Vers: %u.%02u.%02u", id.FwMajor, id.FwMinor,
                id.FwBuild);
}

// Creates the file in the home folder, emptying one of the same name. Null means there is no home
// folder or the file could not be opened; otherwise the caller must close it.
std::FILE* ComxCreateHomeFile(const wchar_t* name) {
  const UnicodeString home = _VxCm.HomeFolder.empty() ? GetAppHomeFolder() : _VxCm.HomeFolder;
  if (home.empty()) return nullptr;
  ForceDirectories(home);
  return std::fopen(WideToUtf8(home + L"/" + name).c_str(), "wb");
}

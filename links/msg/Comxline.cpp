#include "links/msg/Comxline.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/VarDescriptor.h"
#include "links/msg/ImageHandoff.h"
#include "links/msg/LinkLine.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/LinkMessageGroup.h"
#include "links/msg/MessageRequests.h"
#include "links/msg/RangePoll.h"
#include "platform/sys/Files.h"
#include "platform/sys/Str.h"

using comx::Le16;
using comx::PutBe16;
using comx::PutLe16;

namespace {

const LangText4 kTxtAddressOutOfRange = {
    {L"Indirizzo fuori campo", L"Address out of range", L"Adresse hors limites", L"地址超出范围"}};
const LangText4 kTxtSizeOutOfRange = {
    {L"Dimensione fuori campo", L"Size out of range", L"Taille hors limites", L"大小超出范围"}};

// A write the drive could not take: its value lies outside the image and
// the bus in use has no key of the drive's for it.
const LangText4 kTxtNoDriveAddress = {
    {L"Questo valore non ha un indirizzo noto al drive sul bus in uso: non viene inviato. "
     L"Una tabella del costruttore del drive (dict/*.dict, vedi README) lo fornisce.",
     L"This value has no address known to the drive on the bus in use: it is not sent. "
     L"A drive maker's table (dict/*.dict, see README) supplies it.",
     L"Cette valeur n'a pas d'adresse connue du variateur sur le bus utilisé : elle n'est pas envoyée. "
     L"Une table du fabricant du variateur (dict/*.dict, voir README) la fournit.",
     L"该值在当前总线上没有驱动器已知的地址：不发送。驱动器制造商的表（dict/*.dict，见 README）可提供该地址。"}};
std::atomic<bool> g_noAddressShown{false};

constexpr uint32_t kImageSize = kDriveImageSize;

bool Ethernet() { return LinkLineInUse().ethernet; }

RangePoll g_listRange;
RangePoll g_objectRange;
// The list polls' range plan and whole plans (under the line's lock, like
// g_listRange).
RangePlan g_listPlan;
ListPlans g_listPlans;

// Reads whose state is set but whose request may not be in the queue yet.
// A status reply taken in that moment must not count them as lost, or the
// read's own reply would find its state gone and the page keep the old
// value. Counting a read too early only leaves a lost read to the next
// status reply.
std::atomic<int> g_readsBeingQueued{0};
struct QueuingRead {
  QueuingRead() { g_readsBeingQueued.fetch_add(1); }
  ~QueuingRead() { g_readsBeingQueued.fetch_sub(1); }
  QueuingRead(const QueuingRead&) = delete;
  QueuingRead& operator=(const QueuingRead&) = delete;
};

// Queues a poll's message (when it has one) and its block reads together
// (the caller holds nothing). A poll's few messages are gathered on the
// stack, a longer one's in a list the thread keeps: a poll a tick
// allocates nothing.
void QueueBlocks(const std::vector<std::pair<uint16_t, uint16_t>>& blocks, LinkMessage* first = nullptr) {
  constexpr std::size_t kFew = 8;
  LinkMessage* few[kFew];
  thread_local std::vector<LinkMessage*> many;
  LinkMessage** ms = few;
  if (blocks.size() + 1 > kFew) {
    many.resize(blocks.size() + 1);
    ms = many.data();
  }
  std::size_t n = 0;
  if (first) ms[n++] = first;
  for (const auto& [offset, count] : blocks) {
    if (LinkMessage* m = ComxNewMessage(CMD_READ_BLOCK, 6)) {
      PutLe16(m->data + 2, offset);
      PutLe16(m->data + 4, count);
      ms[n++] = m;
    }
  }
  if (n) DrvEnqueueTogether(ms, n);
}

// A block reply that belongs to a range poll ([offset][count] little-endian
// behind the header, then the bytes). Called with the line's lock held.
bool TakeRangeReply(RangePoll& p, const uint8_t* reply, uint32_t length) {
  if (!p.Outstanding() || length < 6) return false;
  const uint16_t off = Le16(reply + 2);
  const uint16_t cnt = Le16(reply + 4);
  if (6u + cnt > length) return false;
  return TakeRangeBlock(p, off, cnt, reply + 6);
}

}  // namespace

void ComxResetNoAddressNotice() { g_noAddressShown.store(false); }

void ComxShowNoAddressNotice() {
  if (!g_noAddressShown.exchange(true))
    CoreMessageBox(Tx(kTxtNoDriveAddress), LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning);
}

// The hint of a value shown as "-----" because the bus in use has no key of
// the drive's for it (the same cause as the notice above).
const LangText4 kComxNoDriveKeyHint = {
    {L"L'indirizzo di questo valore nel drive non è noto sul bus in uso: il valore non viene letto. "
     L"Una tabella del costruttore del drive (dict/*.dict, vedi README) lo fornisce.",
     L"The drive's address of this value is not known on the bus in use: the value is not read. "
     L"A drive maker's table (dict/*.dict, see README) supplies it.",
     L"L'adresse de cette valeur dans le variateur n'est pas connue sur le bus utilisé : la valeur n'est pas lue. "
     L"Une table du fabricant du variateur (dict/*.dict, voir README) la fournit.",
     L"该值在驱动器中的地址在当前总线上未知：不读取该值。驱动器制造商的表（dict/*.dict，见 README）可提供该地址。"}};

bool ComxWriteReaches(const void* field, uint16_t controlSource) {
  uint32_t offset = 0, length = 0;
  return !DrvHost().writeRoute || DrvHost().writeRoute(field, controlSource, offset, length) != DevWriteRoute::None;
}

bool ComxTakeRangeReply(const uint8_t* reply, uint32_t length) {
  return TakeRangeReply(g_listRange, reply, length) || TakeRangeReply(g_objectRange, reply, length);
}

// ---------------------------------------------------------------- requests
// Both lines share one queue and one header layout (that of the settings'
// DeviceType), so their messages are built and queued the same way.
LinkMessage* ComxNewMessage(uint8_t command, uint16_t length) {
  if (length > MsgMaxLength(Settings.DeviceType)) return nullptr;
  LinkMessage* m = LinkMessageNew(length);
  if (m) DrvPutHeader(m->data, length, command);
  return m;
}

long ComxImage0Offset(const ComxLine& line, const void* field) {
  const auto* a = static_cast<const uint8_t*>(field);
  const uint8_t* base = line.image[0];
  if (a < base || a >= base + kImageSize) return -1;
  return static_cast<long>(a - base);
}

void ComxWriteVar(const ComxLine& line, const void* field, int merge, bool store, uint16_t controlSource) {
  if (!DrvLinkReady() || line.viewIndex() != 0) return;
  uint32_t offset = 0, length = 0;
  const DevWriteRoute route =
      DrvHost().writeRoute ? DrvHost().writeRoute(field, controlSource, offset, length) : DevWriteRoute::ByKey;
  if (route == DevWriteRoute::None) {
    // Said once per run, so that a control that cannot reach the drive is
    // not silent (and a repeated one does not pile up boxes).
    ComxShowNoAddressNotice();
    return;
  }
  if (route == DevWriteRoute::ByOffset) {
    ComxWriteVarByOffset(line, offset, length, store);
    return;
  }
  VarWriteDescriptor d;
  if (!DrvHost().buildWriteDescriptor || !DrvHost().buildWriteDescriptor(field, d, controlSource)) return;
  d.setStoreFlag(store);
  if (store) {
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

void ComxWriteVarByOffset(const ComxLine& line, uint32_t offset, uint32_t length, bool store) {
  if (!DrvLinkReady() || length == 0 || offset + length > kImageSize) return;
  // A data file on its way to the drive owns the transfer descriptor; its
  // chunks would be taken for this write's and the other way round.
  const TransferDescriptor& t = line.transfer;
  if (t.Callback && !t.Done.load()) return;
  if (store) {
    std::lock_guard<std::mutex> lk(line.lock);
    std::memcpy(line.image[2] + offset, line.image[0] + offset, length);
  }
  ComxWriteImageRange(line, line.image[0] + offset, static_cast<uint16_t>(length), store);
}

namespace {

// The next chunk of the transfer as a message, or null (no chunk left,
// nothing valid to send). Called under line.lock: the descriptor's offsets
// and chunk length are set on the user-interface thread when a write starts
// and moved on by the link thread when a chunk is answered.
LinkMessage* ChunkMessageLocked(const ComxLine& line, TransferDescriptor& t) {
  // The range must lie in the staging image and the chunk inside the range.
  if (t.EndOffset > kImageSize || t.StartOffset > t.CurrentOffset || t.CurrentOffset >= t.EndOffset) return nullptr;
  const uint32_t max = Ethernet() ? line.chunkMaxEthernet : line.chunkMax;
  const uint32_t left = t.EndOffset - t.CurrentOffset;
  uint32_t chunk;
  uint8_t flags;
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
  LinkMessage* m = ComxNewMessage(CMD_WRITE_BLOCK, static_cast<uint16_t>(chunk + 7));
  if (!m) return nullptr;
  t.ChunkLength = chunk;
  PutBe16(m->data + 2, t.CurrentOffset);
  PutBe16(m->data + 4, chunk);
  m->data[6] = flags;
  const uint8_t* staging = t.StagingImage ? t.StagingImage : t.Staging;
  std::memcpy(m->data + 7, staging + t.CurrentOffset, chunk);
  if (line.exclusiveChunks) m->flags |= MSG_EXCLUSIVE;
  return m;
}

}  // namespace

void ComxWriteBlockChunk(const ComxLine& line, TransferDescriptor& t) {
  if (!DrvLinkReady()) return;
  LinkMessage* m;
  {
    std::lock_guard<std::mutex> lk(line.lock);
    m = ChunkMessageLocked(line, t);
  }
  if (m) DrvEnqueue(m, 0);
}

void ComxWriteImageRange(const ComxLine& line, const void* field, uint16_t length, bool store) {
  const long off = ComxImage0Offset(line, field);
  if (off < 0) {
    CoreMessageBox(Tx(kTxtAddressOutOfRange), LangText(TXT_ATTENZIONE), kMbYesNoCancel | kMbIconWarning);
    return;
  }
  const uint32_t limit = Ethernet() ? 1452 : 1014;
  if (length >= limit || static_cast<uint32_t>(off) + length > kImageSize) {
    CoreMessageBox(Tx(kTxtSizeOutOfRange), LangText(TXT_ATTENZIONE), kMbYesNoCancel | kMbIconWarning);
    return;
  }
  TransferDescriptor& t = line.transfer;
  LinkMessage* first = nullptr;
  {
    // One block under the lock: the reply to an earlier write's chunk,
    // handled on the link thread meanwhile, sees the old range or the new
    // one whole.
    std::lock_guard<std::mutex> lk(line.lock);
    t.Flags.store(store ? 0x01 : 0x00);
    t.StartOffset = static_cast<uint32_t>(off);
    t.EndOffset = t.StartOffset + length;
    t.TotalLength = length;
    t.LengthCopy = length;
    t.CurrentOffset = t.StartOffset;
    t.ChunkLength = 0;
    t.Progress.store(0);
    t.Callback = nullptr;
    t.StagingImage = nullptr;
    std::memcpy(t.Staging + off, line.image[0] + off, length);
    // The range counts as done only once its last chunk is answered; an
    // empty range has nothing to send.
    t.Done.store(length == 0 ? 1 : 0);
    if (length && DrvLinkReady()) first = ChunkMessageLocked(line, t);
  }
  if (first) DrvEnqueue(first, 0);
}

uint16_t ComxReadCount(const ComxLine& line, uint16_t count) {
  const uint16_t max = Ethernet() ? line.readMaxEthernet : line.readMax;
  return count > max ? max : count;
}

void ComxReadImage(const ComxLine& line, uint16_t offset, uint16_t& count) {
  count = ComxReadCount(line, count);
  if (!DrvLinkReady()) return;
  if (LinkMessage* m = ComxNewMessage(CMD_READ_BLOCK, 6)) {
    PutLe16(m->data + 2, offset);
    PutLe16(m->data + 4, count);
    DrvEnqueue(m, 0);
  }
}

// ---------------------------------------------------------------- polled reads
namespace {

// A polled read's request and the block reads that go out with it.
struct PolledRead {
  LinkMessage* request = nullptr;
  std::vector<std::pair<uint16_t, uint16_t>> blocks;
};

// What every polled read does around its own part: nothing while polling is
// not allowed; `build` sets the read's state and fills `read` under the
// line's lock, answering 0 (nothing queued) while an earlier read is still
// out; the request and blocks are queued once the lock is let go, counted
// as being queued until then.
template <class Build>
int QueuePolledRead(const ComxLine& line, Build build) {
  if (!DrvPollingAllowed()) return 1;
  const QueuingRead queuing;
  // Kept by the thread from one poll to the next (no allocation a tick).
  thread_local PolledRead read;
  read.request = nullptr;
  read.blocks.clear();
  {
    std::lock_guard<std::mutex> lk(line.lock);
    if (build(DrvLink(), read) == 0) return 0;
  }
  if (read.request || !read.blocks.empty()) QueueBlocks(read.blocks, read.request);
  return 1;
}

}  // namespace

namespace {

// The plan of a list read with `mode` in blocks of at most `max` bytes: the
// entries of the drive's keys (a 4-byte value in mode 1 also names its
// other half), the targets of the values read by image offset and their
// blocks. Under the line's lock.
void PlanReadList(ListPlan& plan, const WatchItem* items, uint16_t count, uint8_t mode, uint16_t max) {
  uint32_t n = 0;
  for (uint16_t i = 0; i < count; ++i) {
    if (items[i].route != kWatchByKey) continue;
    ++n;
    if (mode == 1 && VarSize(items[i].attr) == 4) ++n;
  }
  // The reply's presence bitmap has 32 bits: a longer list cannot be read.
  if (n > 32) {
    plan.unreadable = true;
    return;
  }
  const auto byOffset = [](const WatchItem& item, RangeTarget& t) {
    if (item.route != kWatchByOffset) return false;
    const uint32_t bytes = std::min<uint32_t>(std::max<uint32_t>(VarSize(item.attr), 1), 4);
    if (item.imageOffset + bytes > kImageSize) return false;
    t = {item.imageOffset, static_cast<uint16_t>(bytes), item.readBack};
    return true;
  };
  // The targets sorted and covered through the range plan, which keeps the
  // blocks of lists whose targets are the same.
  if (const RangePlan::Kept* range = PlanRange(g_listPlan, items, count, max, byOffset)) {
    plan.targets = range->targets;
    plan.blocks = range->blocks;
  }
  if (n == 0) return;
  plan.keyed = static_cast<uint16_t>(n);
  plan.header = static_cast<uint16_t>(((mode << 6) & 0x1FF) | (n & 0x3F));
  plan.entries.resize(2 + 3 * n);
  uint8_t* p = plan.entries.data();
  p[0] = static_cast<uint8_t>(((mode & 3) << 6) | (n & 0x3F));
  p[1] = static_cast<uint8_t>((mode >> 2) & 1);
  p += 2;
  for (uint16_t i = 0; i < count; ++i) {
    // Only variables the drive knows by their key are in the list.
    if (items[i].route != kWatchByKey) continue;
    PutLe16(p, items[i].busKey);
    p[2] = items[i].sub;
    p += 3;
    if (mode == 1 && VarSize(items[i].attr) == 4) {
      PutLe16(p, static_cast<uint16_t>(items[i].busKey - 1));
      p[2] = 0;
      p += 3;
    }
  }
}

}  // namespace

int ComxReadList(const ComxLine& line, const WatchItem* items, uint16_t count, uint8_t mode) {
  return QueuePolledRead(line, [&](LinkRecords& l, PolledRead& read) {
    if (l.ReadList.Items || l.ReadList.Count || g_listRange.Outstanding()) return 0;
    if (!items || count == 0) return 1;
    // The block size follows the transport in use (the settings' DeviceType).
    const uint16_t max = ComxReadCount(line, static_cast<uint16_t>(kImageSize));
    const ListPlan& plan = PlanList(g_listPlans, items, count, (uint32_t{mode} << 16) | max,
                                    [&](ListPlan& p) { PlanReadList(p, items, count, mode, max); });
    if (plan.unreadable) return 1;
    if (StartPlannedPoll(g_listRange, plan)) read.blocks = plan.blocks;
    if (plan.keyed == 0) return 1;
    LinkMessage* m = ComxNewMessage(CMD_READ_LIST, static_cast<uint16_t>(2 + plan.entries.size()));
    if (!m) {
      g_listRange.Clear();
      read.blocks.clear();
      return 1;
    }
    std::memcpy(m->data + 2, plan.entries.data(), plan.entries.size());
    l.ReadList.Items = items;
    l.ReadList.Count = count;
    l.ReadList.Header = plan.header;
    // A list the queue drops is forgotten by the next status reply.
    read.request = m;
    return 1;
  });
}

int ComxReadObject(const ComxLine& line, const WatchItem* item, uint8_t mode) {
  return QueuePolledRead(line, [&](LinkRecords& l, PolledRead& read) {
    if (l.ObjectRead.Item || l.ObjectRead.ExpectedLength || g_objectRange.Outstanding()) return 0;
    if (!item || item->route == kWatchLeftOut) return 1;
    if (item->route == kWatchByOffset) {
      // The object's bytes from the variable's image offset on.
      const uint32_t end =
          std::min<uint32_t>(static_cast<uint32_t>(item->imageOffset) + item->objectLength, kImageSize);
      if (end <= item->imageOffset) return 1;
      // One target, one block over it: set in the poll's own vectors, which
      // keep their room from one read to the next.
      const auto length = static_cast<uint16_t>(end - item->imageOffset);
      g_objectRange.Clear();
      g_objectRange.targets.push_back({item->imageOffset, length, item->readBack});
      g_objectRange.blocks.emplace_back(item->imageOffset, length);
      g_objectRange.items = item;
      g_objectRange.count = 1;
      read.blocks = g_objectRange.blocks;
      return 1;
    }
    LinkMessage* m = ComxNewMessage(CMD_READ_OBJECT, 9);
    if (!m) return 1;
    const uint16_t modeWord = static_cast<uint16_t>((mode & 7) << 6);
    PutLe16(m->data + 2, modeWord);
    PutLe16(m->data + 4, item->busKey);
    m->data[6] = item->sub;
    PutLe16(m->data + 7, item->objectLength);
    l.ObjectRead.Item = item;
    l.ObjectRead.ExpectedLength = item->objectLength;
    l.ObjectRead.ModeWord = modeWord;
    read.request = m;
    return 1;
  });
}

void ComxForgetReadList(const ComxLine& line) {
  std::lock_guard<std::mutex> lk(line.lock);
  DrvLink().ReadList = ReadListState{};
  g_listRange.Clear();
}

void ComxForgetObjectRead(const ComxLine& line) {
  std::lock_guard<std::mutex> lk(line.lock);
  DrvLink().ObjectRead = ObjectReadState{};
  g_objectRange.Clear();
}

void ComxForgetReadsOf(const ComxLine& line, const WatchItem* items, uint16_t count) {
  if (!items) return;
  std::lock_guard<std::mutex> lk(line.lock);
  LinkRecords& l = DrvLink();
  if (l.ReadList.Items == items) l.ReadList = ReadListState{};
  if (l.ObjectRead.Item >= items && l.ObjectRead.Item < items + count) l.ObjectRead = ObjectReadState{};
  if (g_listRange.items == items) g_listRange.Clear();
  if (g_objectRange.items >= items && g_objectRange.items < items + count) g_objectRange.Clear();
}

bool ComxObjectReadOutstanding(const ComxLine& line) {
  std::lock_guard<std::mutex> lk(line.lock);
  return DrvLink().ObjectRead.Item != nullptr || DrvLink().ObjectRead.ExpectedLength != 0 ||
         g_objectRange.Outstanding();
}

bool ComxTakeObject(const ComxLine& line, const WatchItem* item, void* out, uint16_t length) {
  if (!item || !item->readBack || !out || length == 0) return false;
  std::lock_guard<std::mutex> lk(line.lock);
  std::memcpy(out, item->readBack, length);
  return true;
}

bool ComxReadListOutstanding(const ComxLine& line) {
  std::lock_guard<std::mutex> lk(line.lock);
  return DrvLink().ReadList.Items != nullptr || DrvLink().ReadList.Count != 0 || g_listRange.Outstanding();
}

// ---------------------------------------------------------------- connect
void ComxLinkStart(const ComxLine& line) {
  LinkRecords& l = DrvLink();
  if (!LinkFlagTest(0, LF0_IDENTITY_OK)) {
    LinkFlagClear(0, LF0_IDENTITY_FRESH);
    if (!DrvIsQueued(CMD_CONNECT)) line.identify();
  }
  if (LinkFlagTest(0, LF0_LINK_UP) && !(l.StatusFlags.load() & 0x01) && LinkFlagTest(0, LF0_IDENTITY_FRESH)) {
    LinkFlagClear(0, LF0_IDENTITY_FRESH);
    {
      // An image of the connection before, not yet taken in, is not this
      // one's: it never announces itself after the flags below are cleared.
      std::lock_guard<std::mutex> lk(line.lock);
      line.handoff().Drop();
    }
    LinkFlagClear(1, LF1_IMAGE_READ | LF1_NORMAL_COM);
    line.clearOnConnect();
    _OscxVar.WaveGenEnabled = 0;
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
    line.handoff().Drop();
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
  bool listByKey, objectByKey, ranges;
  {
    std::lock_guard<std::mutex> lk(line.lock);
    listByKey = DrvLink().ReadList.Items != nullptr || DrvLink().ReadList.Count != 0;
    objectByKey = DrvLink().ObjectRead.Item != nullptr || DrvLink().ObjectRead.ExpectedLength != 0;
    ranges = g_listRange.Outstanding() || g_objectRange.Outstanding();
    // Read after the states: a read that is no longer being queued is in
    // the queue, or was sent.
    if (g_readsBeingQueued.load() != 0) return;
  }
  if (!listByKey && !objectByKey && !ranges) return;
  // The queue looked at once for the three (each status reply comes here).
  const uint64_t bit = 1;
  const uint64_t queued = DrvQueuedCommands((listByKey ? bit << CMD_READ_LIST : 0) |
                                            (objectByKey ? bit << CMD_READ_OBJECT : 0) |
                                            (ranges ? bit << CMD_READ_BLOCK : 0));
  if (listByKey && !(queued & (bit << CMD_READ_LIST))) ComxForgetReadList(line);
  if (objectByKey && !(queued & (bit << CMD_READ_OBJECT))) ComxForgetObjectRead(line);
  // Block reads of a range poll that the queue no longer holds.
  if (ranges && !(queued & (bit << CMD_READ_BLOCK))) {
    std::lock_guard<std::mutex> lk(line.lock);
    g_listRange.Clear();
    g_objectRange.Clear();
  }
}

ReplyCounters& ComxReplies(const ComxLine& line) { return line.replies; }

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
    const bool imageChunk =
        r.Active && length >= 6 && Le16(reply + 2) == r.ExpectedOffset && Le16(reply + 4) == r.ExpectedCount;
    if (!imageChunk && ComxTakeRangeReply(reply, length)) return;
    if (!r.Active) return;
    // A cut chunk counts as short and, like a mismatching one, is asked
    // for again.
    const bool whole = ReadWhole(c, ComxReplies(line).Short);
    const bool fits = whole && cnt > 0 && static_cast<uint32_t>(off) + cnt <= kImageSize;
    if (fits && off == r.ExpectedOffset && cnt == r.ExpectedCount) {
      std::memcpy(a + off, data.data(), cnt);
      r.ExpectedOffset = static_cast<uint16_t>(off + cnt);
      complete = r.ExpectedOffset >= kImageSize;
      if (!complete) r.ExpectedCount = ComxReadCount(line, static_cast<uint16_t>(kImageSize - r.ExpectedOffset));
    }
    if (complete) {
      r.Active = false;
      if (a[2] == 0) {
        a[2] = line.dataVersion[0];
        a[3] = line.dataVersion[1];
      }
      if (a[line.controlTypeOffset] > 8) a[line.controlTypeOffset] = 0;
      // The views and the news of them reach the user-interface thread
      // together (links/msg/ImageHandoff.h).
      ImageHandoff& h = line.handoff();
      for (const unsigned view : {0u, 2u, 4u}) h.Write(view, 0, a, kImageSize);
      if (line.stateFlags) *line.stateFlags = static_cast<uint8_t>(*line.stateFlags & ~0x40);
      h.AnnounceStore(l.PageRefreshMark, 255);
      h.AnnounceSet(l.LinkFlags[1], LF1_IMAGE_READ);
      h.AnnounceStore(l.ImageReadMark, static_cast<uint16_t>(DrvQueueCount() + 1));
    }
    nextOffset = r.ExpectedOffset;
    nextCount = r.ExpectedCount;
  }
  if (complete) return;
  // Next chunk, or the same one again when this one did not match.
  ComxReadImage(line, nextOffset, nextCount);
}

void ComxOnAlarmLog(const ComxLine& line, const uint8_t* reply, uint32_t length) {
  ByteCursor c(reply, length);
  c.skip(2);
  const std::span<const uint8_t> log = c.bytes(17);
  if (!ReadWhole(c, ComxReplies(line).Short)) return;
  std::lock_guard<std::mutex> lk(line.lock);
  ImageHandoff& h = line.handoff();
  h.Write(0, 4, log.data(), static_cast<uint32_t>(log.size()));
  h.Write(2, 4, log.data(), static_cast<uint32_t>(log.size()));
  h.AnnounceSet(DrvLink().LinkFlags[1], LF1_ALARM_LOG);
}

void ComxOnWriteBlock(const ComxLine& line) {
  TransferDescriptor& t = line.transfer;
  LinkMessage* next = nullptr;
  {
    std::lock_guard<std::mutex> lk(line.lock);
    // Only the answer to a chunk that is out moves the transfer on.
    if (t.ChunkLength == 0 || t.Done.load()) return;
    t.CurrentOffset += t.ChunkLength;
    t.ChunkLength = 0;
    if (t.CurrentOffset - t.StartOffset >= t.TotalLength) {
      t.Done.store(1);
      return;
    }
    if (DrvLinkReady()) next = ChunkMessageLocked(line, t);
  }
  if (next) DrvEnqueue(next, 0);
}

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
      if (it.route != kWatchByKey) continue;  // not in the request
      const uint32_t size = VarSize(it.attr);
      if ((bitmap >> j) & 1u) values[taken++] = Value{&it, c.bytes(std::min<uint32_t>(size, 4))};
      if (pairs && size == 4) ++j;  // its second register
      ++j;
    }
    // A reply too short for its bitmap changes nothing; the list stays
    // outstanding until the next status reply finds its request gone.
    if (!ReadWhole(c, ComxReplies(line).Short)) return;
    for (uint32_t k = 0; k < taken; ++k)
      CopyToReadBack(values[k].item->readBack, values[k].bytes.data(), values[k].bytes.size());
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
    const std::span<const uint8_t> data = c.bytes(n == o.ExpectedLength ? n : 0);
    if (!ReadWhole(c, ComxReplies(line).Short)) return;  // outstanding as for a read list
    if (n == o.ExpectedLength) CopyToReadBack(o.Item->readBack, data.data(), n);
  } else {
    // Its read was forgotten (the page went away, the link was lost): the
    // bytes have nowhere to go.
    ++ComxReplies(line).Unexpected;
  }
  o = ObjectReadState{};
}

void ComxIdentityCopy(CanIdentityRecord& can, const DriveIdentity& id) {
  can.DeviceCode = id.DeviceCode;
  can.HardwareVersion = id.HardwareVersion;
  std::memset(can.Name, 0, sizeof can.Name);
  for (std::size_t i = 0; i < sizeof can.Name && i < sizeof id.Name && id.Name[i]; ++i) can.Name[i] = id.Name[i];
  std::memset(can.VersionText, 0, sizeof can.VersionText);
  std::snprintf(can.VersionText, sizeof can.VersionText, "Software Vers: %u.%02u.%02u", id.FwMajor, id.FwMinor,
                id.FwBuild);
}

std::FILE* ComxCreateHomeFile(const wchar_t* name) {
  const UnicodeString home = _VxCm.HomeFolder.empty() ? GetAppHomeFolder() : _VxCm.HomeFolder;
  if (home.empty()) return nullptr;
  ForceDirectories(home);
  return std::fopen(WideToUtf8(home + L"/" + name).c_str(), "wb");
}

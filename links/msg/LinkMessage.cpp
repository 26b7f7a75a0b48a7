#include "links/msg/LinkMessage.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <new>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/KeptBlocks.h"
#include "links/msg/LinkLine.h"
#include "links/msg/LinkMessageGroup.h"
#include "links/msg/LinkRest.h"
#include "links/msg/QueueInsert.h"
#include "links/msg/QueueProgress.h"
#include "platform/sys/Sync.h"

// ---------------------------------------------------------------- header word
bool MsgWideHeader(uint8_t deviceType) { return LinkLineOf(deviceType).ethernet; }

uint16_t MsgHeaderWord(uint8_t command, uint16_t length, uint8_t deviceType) {
  if (MsgWideHeader(deviceType)) return static_cast<uint16_t>((command << 11) | (length & 0x7FF));
  return static_cast<uint16_t>((command << 10) | (length & 0x3FF));
}

void MsgPutHeader(uint8_t* data, uint16_t length, uint8_t command, uint8_t deviceType) {
  const uint16_t w = MsgHeaderWord(command, length, deviceType);
  data[0] = static_cast<uint8_t>(w & 0xFF);
  data[1] = static_cast<uint8_t>(w >> 8);
}

uint8_t MsgType(const uint8_t* data, uint8_t deviceType) {
  return static_cast<uint8_t>(MsgWideHeader(deviceType) ? data[1] >> 3 : data[1] >> 2);
}

uint16_t MsgLength(const uint8_t* data, uint8_t deviceType) {
  const uint16_t w = static_cast<uint16_t>(data[0] | (data[1] << 8));
  return static_cast<uint16_t>(MsgWideHeader(deviceType) ? w & 0x7FF : w & 0x3FF);
}

uint16_t MsgMaxLength(uint8_t deviceType) { return MsgWideHeader(deviceType) ? 2047 : 1023; }

void DrvPutHeader(uint8_t* data, uint16_t length, uint8_t command) {
  MsgPutHeader(data, length, command, Settings.DeviceType);
}
uint8_t DrvMsgType(const uint8_t* data) { return MsgType(data, Settings.DeviceType); }
uint16_t DrvMsgLength(const uint8_t* data) { return MsgLength(data, Settings.DeviceType); }

// ---------------------------------------------------------------- messages
// The record and its bytes in one block: a message is made and freed for
// every request the frame and the pages queue (several each frame tick),
// one allocation instead of two. Freed blocks are kept for the next
// messages of their size class, a few a class: a firmware transfer makes
// and frees a message every exchange (each record of the image), and a
// frame tick queues several reads at once (a read list, an object read,
// the block reads of their values outside the keys) that are freed one by
// one as their replies come; the next tick's then take the blocks these
// left instead of the allocator's. Any thread.
namespace {

constexpr uint16_t kClassCapacity[] = {32, 272, 2047};  // requests, firmware records, the rest
constexpr std::size_t kClasses = sizeof kClassCapacity / sizeof kClassCapacity[0];
// More than a tick's requests of one class are in flight at once.
KeptBlocks<LinkMessage, 8> g_spare[kClasses];
std::atomic<uint64_t> g_blocksMade{0};

std::size_t ClassOf(uint16_t length) {
  std::size_t c = 0;
  while (kClassCapacity[c] < length) ++c;
  return c;
}

void FreeBlock(LinkMessage* m) {
  m->~LinkMessage();
  ::operator delete(m);
}

}  // namespace

LinkMessage* LinkMessageNew(uint16_t length) {
  if (length < 2 || length > 2047) return nullptr;
  const std::size_t c = ClassOf(length);
  void* block = g_spare[c].Take();
  if (block) {
    static_cast<LinkMessage*>(block)->~LinkMessage();
  } else {
    block = ::operator new(sizeof(LinkMessage) + kClassCapacity[c], std::nothrow);
    if (!block) return nullptr;
    g_blocksMade.fetch_add(1, std::memory_order_relaxed);
  }
  auto* m = new (block) LinkMessage{};
  m->data = reinterpret_cast<uint8_t*>(m + 1);
  std::memset(m->data, 0, length);
  m->length = length;
  m->capacity = kClassCapacity[c];
  return m;
}

void LinkMessageFree(LinkMessage* m) {
  if (!m) return;
  if (!g_spare[ClassOf(m->capacity)].Keep(m)) FreeBlock(m);
}

void LinkMessageFreeSpares() {
  for (KeptBlocks<LinkMessage, 8>& kept : g_spare) kept.FreeAll(FreeBlock);
}

uint64_t LinkMessageBlocksMade() { return g_blocksMade.load(std::memory_order_relaxed); }

// ---------------------------------------------------------------- the queue
LinkRecords& DrvLink() { return _VxCm._DrvAfeCm._Comx; }
SendQueue& LinkQueue() { return DrvLink().Queue; }

namespace {

std::atomic<uint32_t> g_left{0};  // messages that have left the queue

// The datagram rounds, under the queue's lock: a message is marked sent
// while its sentRound is the current round, so a new datagram forgets the
// marks of one that got no answer without a walk over the queue.
uint32_t g_round = 0;
// Messages of the current round still marked: a walk for them ends at the
// last one.
std::size_t g_marked = 0;

bool IsSent(const LinkMessage* m) { return g_round != 0 && m->sentRound == g_round; }

void Mark(LinkMessage* m) {
  m->sentRound = g_round;
  ++g_marked;
}

void Unmark(LinkMessage* m) {
  if (!IsSent(m)) return;
  m->sentRound = 0;
  if (g_marked) --g_marked;
}

constexpr uint32_t kLockWaitMs = 20;
constexpr int kLockTries = 3;
constexpr int kDatagramLockTries = 4;
constexpr uint16_t kIdleRingFree = 500;

uint8_t Cmd(const LinkMessage* m) { return MsgType(m->data, Settings.DeviceType); }

// How many queued messages carry each command code, kept as they are
// linked and unlinked under the lock: the link thread asks which reads are
// still queued with every status reply, and this answers without the lock.
std::atomic<uint16_t> g_queuedOf[64];

void Linked(LinkMessage* m) {
  m->queuedCode = static_cast<uint8_t>(Cmd(m) & 63);
  g_queuedOf[m->queuedCode].fetch_add(1);
}

void Unlinked(const LinkMessage* m) { g_queuedOf[m->queuedCode].fetch_sub(1); }

// The holds of the lock taken by the threads that run the exchanges: in
// all, since the thread's last send, and the sends that came after three
// or more.
thread_local bool t_countHolds = false;
thread_local uint32_t t_holdsSinceSend = 0;
std::atomic<uint64_t> g_linkHolds{0};
std::atomic<uint64_t> g_sendsCrowded{0};
std::atomic<uint64_t> g_sendsCarrying{0};

// The queue's lock, held for one step of the queue.
class QueueHold {
 public:
  QueueHold(SendQueue& q, int tries) : lock_(*q.Lock, kLockWaitMs, tries) {
    if (lock_ && t_countHolds) {
      g_linkHolds.fetch_add(1, std::memory_order_relaxed);
      ++t_holdsSinceSend;
    }
  }
  explicit operator bool() const { return static_cast<bool>(lock_); }

 private:
  TSemaphoreLock lock_;
};

bool WriteHold(MsgLine line) {
  const uint8_t f = DrvLink().StatusFlags.load();
  return line == MsgLine::Vc2 ? (f & 0x08) != 0 : (f & 0x02) != 0;
}

bool LinkReadyForIdleBlock() {
  LinkRecords& l = DrvLink();
  return (l.LinkFlags[0].load() & LF0_LINK_UP) && !(l.StatusFlags.load() & 0x01) && l.LinkMode.load() == 1;
}

// A message unlinked under the lock: freed, unless the link thread is still
// sending it; then DrvDropHead or the next DrvNextRequest frees it.
void Discard(SendQueue& q, LinkMessage* m) {
  if (m && m == q.InTransfer) {
    q.InTransferOrphaned = true;
    return;
  }
  LinkMessageFree(m);
}

void FreeOrphan(SendQueue& q) {
  if (q.InTransferOrphaned) {
    LinkMessageFree(q.InTransfer);
    q.InTransfer = nullptr;
    q.InTransferOrphaned = false;
  }
}

void CountDown(SendQueue& q) {
  const uint16_t c = q.Count.load();
  q.Count.store(c > 0 ? static_cast<uint16_t>(c - 1) : 0);
}

// Unlinks m whose predecessor is prev (null for the head).
void Unlink(SendQueue& q, LinkMessage* prev, LinkMessage* m) {
  if (prev) {
    prev->next = m->next;
  } else {
    q.Head = m->next;
  }
  if (q.Tail == m) q.Tail = prev;
  m->next = nullptr;
  if (!q.Head) q.Tail = nullptr;
  Unmark(m);
  Unlinked(m);
  CountDown(q);
  g_left.fetch_add(1);
}

LinkMessage* PollMessage(SendQueue& q) {
  if (q.PollMessage) MsgPutHeader(q.PollMessage->data, 2, CMD_POLL, Settings.DeviceType);
  return q.PollMessage;
}

// Lock held. A CMD_REQ_BLOCK for the pending terminal text when the ring is
// nearly full, in front of everything queued; otherwise the poll message.
LinkMessage* IdleMessage(SendQueue& q, MsgLine line) {
  if (TerminalRingFree(DrvLink().TerminalRing) < kIdleRingFree) {
    if (LinkReadyForIdleBlock() && q.Count.load() < kSendQueueMax) {
      if (LinkMessage* m = LinkMessageNew(3)) {
        MsgPutHeader(m->data, 3, CMD_REQ_BLOCK, Settings.DeviceType);
        m->data[2] = line == MsgLine::Vc2 ? 3 : 2;
        m->next = q.Head;
        q.Head = m;
        if (!q.Tail) q.Tail = m;
        Linked(m);
        q.Count.fetch_add(1);
        return m;
      }
    }
    return q.PollMessage;
  }
  return PollMessage(q);
}

bool IsWrite(uint8_t cmd) { return cmd == CMD_WRITE_VAR || cmd == CMD_WRITE_BLOCK; }

LinkMessage* NextRequest(MsgLine line) {
  SendQueue& q = LinkQueue();
  if (!q.Lock) return nullptr;
  // Nothing queued, nothing in transfer (only this thread sets it) and
  // room in the text ring: the keep-alive, without the lock. A message on
  // its way in goes with the next exchange.
  if (q.Count.load() == 0 && !q.InTransfer && q.PollMessage &&
      TerminalRingFree(DrvLink().TerminalRing) >= kIdleRingFree)
    return PollMessage(q);
  QueueHold lock(q, kLockTries);
  if (!lock) return nullptr;
  FreeOrphan(q);
  LinkMessage* m = nullptr;
  if (!q.Head) {
    m = IdleMessage(q, line);
  } else if (!WriteHold(line)) {
    m = q.Head;
  } else {
    const uint8_t head = Cmd(q.Head);
    if (head == CMD_TERMINAL || !IsWrite(head)) {
      m = q.Head;
    } else {
      LinkMessage* prev = q.Head;
      LinkMessage* t = q.Head->next;
      while (t && Cmd(t) != CMD_TERMINAL) {
        prev = t;
        t = t->next;
      }
      if (t) {
        prev->next = t->next;
        if (q.Tail == t) q.Tail = prev;
        t->next = q.Head;
        q.Head = t;
        m = t;
      } else {
        m = IdleMessage(q, line);
      }
    }
  }
  q.InTransfer = (m && m != q.PollMessage) ? m : nullptr;
  return m;
}

// Lock held: links m in (or merges it, or refuses it when the queue is
// full). True when the queue took it as a message of its own.
bool Append(SendQueue& q, LinkMessage* m, int merge, uint16_t position) {
  if (q.Count.load() >= kSendQueueMax) {
    q.Refused.fetch_add(1);
    LinkMessageFree(m);
    return false;
  }
  m->next = nullptr;
  if (merge == 1 && m->length >= 10 && Cmd(m) == CMD_WRITE_VAR && q.Count.load() >= 2 && q.Head) {
    // The head may be in transfer: only the messages behind it are merged.
    for (LinkMessage* t = q.Head->next; t; t = t->next) {
      if (t->length >= 10 && Cmd(t) == CMD_WRITE_VAR && std::memcmp(t->data + 2, m->data + 2, 4) == 0) {
        if (std::memcmp(t->data + 6, m->data + 6, 4) != 0) std::memcpy(t->data + 6, m->data + 6, 4);
        LinkMessageFree(m);
        return false;
      }
    }
  }
  QueueInsertAt(q.Head, q.Tail, m, position);
  Linked(m);
  q.Count.fetch_add(1);
  return true;
}

// The messages in order under one hold of the lock, one wake for all.
void EnqueueAll(LinkMessage* const* ms, std::size_t n, int merge, uint16_t position) {
  SendQueue& q = LinkQueue();
  if (!q.Lock) {
    for (std::size_t i = 0; i < n; ++i) LinkMessageFree(ms[i]);
    return;
  }
  bool taken = false;
  {
    QueueHold lock(q, kLockTries);
    if (!lock) {
      for (std::size_t i = 0; i < n; ++i)
        if (ms[i]) {
          q.Refused.fetch_add(1);
          LinkMessageFree(ms[i]);
        }
      return;
    }
    for (std::size_t i = 0; i < n; ++i)
      if (ms[i]) taken |= Append(q, ms[i], merge, position);
  }
  // A resting link sends it now. Woken once the lock is let go: woken
  // under it, the link would sleep again on the lock straight away.
  if (taken) LinkRestWake(LinkRestQueue::Drv);
}

void Enqueue(LinkMessage* m, int merge, uint16_t position) {
  if (m) EnqueueAll(&m, 1, merge, position);
}

}  // namespace

void LinkQueueOpen() {
  SendQueue& q = LinkQueue();
  if (!q.Lock) q.Lock = new TSemaphore(1, 1);
  DrvCreatePollMessage();
}

void LinkQueueClose() {
  SendQueue& q = LinkQueue();
  DrvClearQueue();
  if (q.Lock) {
    QueueHold lock(q, kLockTries);
    FreeOrphan(q);
    q.InTransfer = nullptr;
  }
  DrvFreePollMessage();
  delete q.Lock;
  q.Lock = nullptr;
  LinkMessageFreeSpares();
}

void DrvEnqueue(LinkMessage* m, int merge) { Enqueue(m, merge, 0); }
void DrvEnqueueTogether(LinkMessage* const* ms, std::size_t count) { EnqueueAll(ms, count, 0, 0); }
void DrvEnqueueAt(LinkMessage* m, int merge, uint16_t position) { Enqueue(m, merge, position); }
void AfeEnqueue(LinkMessage* m, int merge) { Enqueue(m, merge, 0); }

uint32_t DrvQueueLeft() { return g_left.load(); }

LinkMessage* DrvNextRequest() { return NextRequest(MsgLine::Vc2); }
LinkMessage* AfeNextRequest() { return NextRequest(MsgLine::Afe); }

void DrvDropHead() {
  SendQueue& q = LinkQueue();
  if (!q.Lock) return;
  QueueHold lock(q, kLockTries);
  if (!lock) return;
  if (q.InTransferOrphaned) {
    // Already unlinked by another thread: the head is a message not yet sent.
    FreeOrphan(q);
    return;
  }
  q.InTransfer = nullptr;
  if (!q.Head) return;
  LinkMessage* m = q.Head;
  Unlink(q, nullptr, m);
  LinkMessageFree(m);
}

bool DrvIsQueued(uint8_t command) {
  SendQueue& q = LinkQueue();
  if (!q.Lock) return false;
  QueueHold lock(q, kLockTries);
  if (!lock) return false;
  for (LinkMessage* m = q.Head; m; m = m->next) {
    if (Cmd(m) == command) return true;
  }
  return false;
}

uint64_t DrvQueuedCommands(uint64_t mask) {
  if (!LinkQueue().Lock) return 0;
  uint64_t found = 0;
  for (uint64_t left = mask; left != 0; left &= left - 1) {
    const int c = std::countr_zero(left);
    if (g_queuedOf[c].load() != 0) found |= uint64_t{1} << c;
  }
  return found;
}

void LinkQueueCountHoldsOfThisThread() {
  t_countHolds = true;
  t_holdsSinceSend = 0;
}

void LinkQueueNoteSend(bool carriesQueued) {
  if (!t_countHolds) return;
  if (carriesQueued) g_sendsCarrying.fetch_add(1, std::memory_order_relaxed);
  if (t_holdsSinceSend >= 3) g_sendsCrowded.fetch_add(1, std::memory_order_relaxed);
  t_holdsSinceSend = 0;
}

LinkQueueHoldCounts LinkQueueHoldCountsNow() {
  return {g_linkHolds.load(std::memory_order_relaxed), g_sendsCarrying.load(std::memory_order_relaxed),
          g_sendsCrowded.load(std::memory_order_relaxed)};
}

void DrvDropCommand(uint8_t command) {
  SendQueue& q = LinkQueue();
  if (!q.Lock) return;
  QueueHold lock(q, kLockTries);
  if (!lock) return;
  LinkMessage* prev = nullptr;
  LinkMessage* m = q.Head;
  while (m) {
    LinkMessage* next = m->next;
    if (Cmd(m) == command) {
      Unlink(q, prev, m);
      Discard(q, m);
    } else {
      prev = m;
    }
    m = next;
  }
}

void DrvClearQueue() {
  SendQueue& q = LinkQueue();
  if (!q.Lock) return;
  QueueHold lock(q, kLockTries);
  if (!lock) return;
  LinkMessage* m = q.Head;
  while (m) {
    LinkMessage* next = m->next;
    m->next = nullptr;
    Unmark(m);
    Unlinked(m);
    Discard(q, m);
    m = next;
  }
  q.Head = q.Tail = nullptr;
  q.Count.store(0);
  g_marked = 0;
}

void DrvCreatePollMessage() {
  SendQueue& q = LinkQueue();
  if (q.PollMessage) return;
  LinkMessage* m = LinkMessageNew(2);
  if (!m) return;
  MsgPutHeader(m->data, 2, CMD_POLL, Settings.DeviceType);
  q.PollMessage = m;
}

void DrvFreePollMessage() {
  SendQueue& q = LinkQueue();
  LinkMessageFree(q.PollMessage);
  q.PollMessage = nullptr;
}

uint16_t DrvQueueCount() { return LinkQueue().Count.load(); }

// ---------------------------------------------------------------- datagrams
void DatagramSetLength(uint8_t* h, uint16_t length) {
  const uint16_t w = static_cast<uint16_t>(((h[0] | (h[1] << 8)) & 0xF800) | (length & 0x7FF));
  h[0] = static_cast<uint8_t>(w & 0xFF);
  h[1] = static_cast<uint8_t>(w >> 8);
}

uint16_t DatagramLength(const uint8_t* h) { return static_cast<uint16_t>((h[0] | (h[1] << 8)) & 0x7FF); }

void DatagramSetSequence(uint8_t* h, uint8_t sequence, bool disconnect) {
  uint16_t w = static_cast<uint16_t>((h[0] | (h[1] << 8)) & 0x7FF);
  w = static_cast<uint16_t>(w | ((sequence & 0xF) << 11) | (disconnect ? 0x8000 : 0));
  h[0] = static_cast<uint8_t>(w & 0xFF);
  h[1] = static_cast<uint8_t>(w >> 8);
}

uint8_t DatagramSequence(const uint8_t* h) { return static_cast<uint8_t>((h[1] >> 3) & 0xF); }
bool DatagramDisconnect(const uint8_t* h) { return (h[1] & 0x80) != 0; }
uint8_t DatagramOrder(const uint8_t* h) { return h[2]; }

namespace {

bool AwaitsAnswer(const LinkMessage* m) { return IsSent(m) && !m->noReply && Cmd(m) != CMD_SCOPE_DATA; }

// The end message and, while the capture is polled, a CMD_SCOPE_DATA at
// pos; the datagram's length into its header and `length`.
void EndDatagram(uint8_t* buffer, std::size_t pos, uint8_t dt, uint16_t& length) {
  MsgPutHeader(buffer + pos, 2, CMD_POLL, dt);
  pos += 2;
  if (LinkFlagTest(1, LF1_NORMAL_COM) && _OscxVar.CaptureRunning.load()) {
    const uint16_t rp = _OscxVar.DriveReadPos.load();
    MsgPutHeader(buffer + pos, 4, CMD_SCOPE_DATA, dt);
    buffer[pos + 2] = static_cast<uint8_t>(rp >> 8);
    buffer[pos + 3] = static_cast<uint8_t>(rp & 0xFF);
    pos += 4;
  }
  length = static_cast<uint16_t>(pos);
  DatagramSetLength(buffer, length);
}

constexpr std::size_t kTrailer = 2 + 4;  // end message and the capture request

// Lock held: a new round, its messages copied and marked.
void PackLocked(SendQueue& q, uint8_t* buffer, std::size_t cap, uint16_t& length, uint8_t* carried, std::size_t max,
                std::size_t& count) {
  const uint8_t dt = Settings.DeviceType;
  const bool hold = WriteHold(MsgLine::Vc2);
  // Marks of an exchange that got no answer are forgotten: only what goes
  // out now is dropped when this datagram is answered.
  if (++g_round == 0) g_round = 1;
  g_marked = 0;
  count = 0;
  std::size_t pos = 3;
  int looked = 0;
  for (LinkMessage* m = q.Head; m && looked < 10; m = m->next, ++looked) {
    const uint8_t cmd = MsgType(m->data, dt);
    if (cmd == CMD_SCOPE_DATA) {
      Mark(m);  // a fresh one is appended below
      continue;
    }
    const bool ends = (m->flags & MSG_EXCLUSIVE) || IsWrite(cmd);
    if (hold && ends) break;
    // A datagram never passes its maximum length; the rest waits.
    if (pos + m->length + kTrailer > cap) break;
    std::memcpy(buffer + pos, m->data, m->length);
    pos += m->length;
    Mark(m);
    if (AwaitsAnswer(m)) {
      m->answerSlot = static_cast<uint8_t>(count);
      if (carried && count < max) carried[count] = cmd;
      ++count;
    }
    if (ends) break;
  }
  EndDatagram(buffer, pos, dt, length);
}

}  // namespace

bool DrvPackDatagram(uint8_t* buffer, std::size_t bufferSize, uint16_t& length, uint8_t* carried, std::size_t max,
                     std::size_t& count, std::size_t& marked) {
  count = 0;
  marked = 0;
  if (!buffer || bufferSize < 3 + kTrailer) return false;
  const std::size_t cap = std::min<std::size_t>(bufferSize, kDatagramMax);
  SendQueue& q = LinkQueue();
  if (!q.Lock) return false;
  if (q.Count.load() == 0) {
    // Nothing queued (a message on its way in goes with the next datagram):
    // nothing to mark, and no marks of an earlier round are left to forget,
    // since their messages would still be queued.
    EndDatagram(buffer, 3, Settings.DeviceType, length);
    return true;
  }
  QueueHold lock(q, kDatagramLockTries);
  if (!lock) return false;
  std::size_t all = 0;
  PackLocked(q, buffer, cap, length, carried, max, all);
  count = std::min(all, max);
  marked = g_marked;
  return true;
}

bool DrvPackDatagram(uint8_t* buffer, std::size_t bufferSize, uint16_t& length) {
  std::size_t count = 0, marked = 0;
  return DrvPackDatagram(buffer, bufferSize, length, nullptr, 0, count, marked);
}

void DrvDropSent() {
  SendQueue& q = LinkQueue();
  if (!q.Lock) return;
  QueueHold lock(q, kDatagramLockTries);
  if (!lock) return;
  while (q.Head && IsSent(q.Head)) {
    LinkMessage* m = q.Head;
    Unlink(q, nullptr, m);
    Discard(q, m);
  }
  if (!q.Head) q.Count.store(0);
}

void DrvSentCommands(uint8_t* out, std::size_t max, std::size_t& count) {
  count = 0;
  SendQueue& q = LinkQueue();
  if (!q.Lock || !out) return;
  QueueHold lock(q, kDatagramLockTries);
  if (!lock) return;
  for (LinkMessage* m = q.Head; m && count < max; m = m->next) {
    if (AwaitsAnswer(m)) out[count++] = Cmd(m);
  }
}

void DrvDropAnswered(const bool* answered, std::size_t count) {
  SendQueue& q = LinkQueue();
  if (!q.Lock) return;
  QueueHold lock(q, kDatagramLockTries);
  if (!lock) return;
  LinkMessage* prev = nullptr;
  LinkMessage* m = q.Head;
  // The marked messages lie at the head, or behind few others: the walk
  // ends with the last of them.
  while (m && g_marked != 0) {
    LinkMessage* next = m->next;
    bool drop = false;
    if (IsSent(m)) {
      if (AwaitsAnswer(m)) {
        drop = answered && m->answerSlot < count && answered[m->answerSlot];
      } else {
        drop = true;
      }
      Unmark(m);
    }
    if (drop) {
      Unlink(q, prev, m);
      Discard(q, m);
    } else {
      prev = m;
    }
    m = next;
  }
}

// ---------------------------------------------------------------- text ring
uint16_t TerminalRingFree(const TerminalTextRing& ring) {
  constexpr unsigned kSize = TerminalTextRing::kSize;
  const unsigned w = ring.WritePos.load() % kSize;
  const unsigned r = ring.ReadPos.load() % kSize;
  return static_cast<uint16_t>(w < r ? r - w : r - w + kSize);
}

uint16_t TerminalRingWrite(TerminalTextRing& ring, const void* text, std::size_t n) {
  constexpr unsigned kSize = TerminalTextRing::kSize;
  const auto* src = static_cast<const uint8_t*>(text);
  // One byte always stays free: equal positions mean an empty ring.
  const unsigned room = TerminalRingFree(ring) - 1u;
  const unsigned take = static_cast<unsigned>(std::min<std::size_t>(n, room));
  if (take < n) ring.LostBytes.fetch_add(static_cast<uint32_t>(n - take));
  const unsigned w = ring.WritePos.load() % kSize;
  const unsigned first = std::min(take, kSize - w);
  std::memcpy(ring.Data + w, src, first);
  std::memcpy(ring.Data, src + first, take - first);
  ring.WritePos.store(static_cast<uint16_t>((w + take) % kSize), std::memory_order_release);
  return static_cast<uint16_t>(take);
}

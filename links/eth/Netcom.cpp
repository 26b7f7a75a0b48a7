#include "links/eth/Netcom.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/Settings.h"
#include "links/eth/SckNet.h"
#include "links/eth/Scknetclx.h"
#include "links/eth/netifx.h"
#include "links/msg/ImageHandoff.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/LinkRate.h"
#include "links/msg/LinkRest.h"
#include "links/msg/MessageReplies.h"
#include "links/msg/MessageRequests.h"
#include "links/usb/UsbExchange.h"
#include "platform/io/Udp.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

namespace {

NetLinkConfig g_config;
NetUiHooks g_hooks;
std::mutex g_stateLock;
SckTrd* g_thread = nullptr;  // user-interface thread only
uint64_t g_lastSent = 0;     // socket thread only: requests of the last datagram
// The rest before a bare keep-alive (links/msg/LinkRest.h); socket thread only.
uint64_t g_exchangeStart = 0;  // MonotonicMs at the start of the last exchange
bool g_restAllowed = false;    // it was answered whole and brought no drive text

// The datagram in flight: its sequence number, the requests it and the one
// before carried (replies of that one may straggle in), when it went and
// how long its answer is waited for.
struct Sent {
  uint8_t seq = 0;
  uint64_t inFlight = 0;
  uint64_t atMs = 0;
  uint32_t timeout = 0;
  // Queued messages it carried (answered or not): none, and no answer
  // drops anything from the queue.
  std::size_t marked = 0;
};

// A datagram that carried only the keep-alive, sent when the link may
// rest: its answer is read when the rest ends, so that the thread wakes
// once a keep-alive datagram and not once more for the answer. Socket
// thread only; forgotten when a link starts.
bool g_answerOwed = false;
Sent g_owed;
// Where the connected drive was discovered (network order): besides the
// address it was pointed at since, the one address its claim reply may
// come from (a drive that did not take a new address answers from there).
std::atomic<uint32_t> g_foundAt{0};

constexpr uint32_t kHeaderSize = 3;
constexpr uint8_t kEthLayout = 2;  // header words in the 11-bit length layout
constexpr uint32_t kClaimSize = 41;
constexpr uint32_t kClaimReplySize = 13;
// Bytes kept from one read of the socket; what does not fit waits for the
// next read.
constexpr uint32_t kBatchMax = 16 * kDatagramMax;
constexpr uint32_t kScratch = 2048;
constexpr uint64_t kMinCycleMs = 1;  // a drive next door answers in microseconds: no spin

LinkRecords& Link() { return DrvLink(); }

uint8_t Seq(const uint8_t* h) { return DatagramSequence(h); }

bool Valid(uint16_t length) { return length >= 2 && length <= kDatagramMax; }

// A datagram of the claimed drive: its address, from any port but its
// discovery port (a drive may move its data exchange to another port at
// any time; the link follows it).
bool FromClaimedDrive(const UdpPeer& from) {
  const EthLinkState& e = EthState();
  if (from.address != e.DestAddress.load()) return false;
  return from.port != g_config.DiscoveryPort.load();
}

// One packet as the drive sent it: datagrams back to back, each whole and
// filled exactly by its messages.
enum class PacketCheck : uint8_t { Whole, Short, Damaged };

// `datagrams` (when given) gets how many datagrams a whole packet holds.
PacketCheck CheckPacket(const uint8_t* p, uint32_t n, uint32_t* datagrams = nullptr) {
  uint32_t at = 0;
  if (n == 0) return PacketCheck::Damaged;
  if (datagrams) *datagrams = 0;
  while (at < n) {
    if (n - at < kHeaderSize) return PacketCheck::Short;
    const uint16_t len = DatagramLength(p + at);
    if (len < kHeaderSize || len > kDatagramMax) return PacketCheck::Damaged;
    if (len > n - at) return PacketCheck::Short;
    uint32_t q = at + kHeaderSize;
    const uint32_t end = at + len;
    while (q < end) {
      if (end - q < 2) return PacketCheck::Damaged;
      const uint16_t ml = MsgLength(p + q, kEthLayout);
      if (ml < 2 || ml > end - q) return PacketCheck::Damaged;
      q += ml;
    }
    at = end;
    if (datagrams) ++*datagrams;
  }
  return PacketCheck::Whole;
}

void LinkDown() {
  EthLinkState& e = EthState();
  e.TimeoutCount.store(0);
  LinkFlagClear(0, LF0_LINK_UP);
  DevRateMeter().ExchangeCount.store(0);
  // An image read not yet taken in would set its flag again after this.
  Vc2ImageHandoff().DropWaiting();
  LinkFlagClear(1, LF1_IMAGE_READ | LF1_NORMAL_COM);
  LinkFlagClear(0, LF0_IDENTITY_OK | LF0_IDENTITY_FRESH | LF0_FW_COMPATIBLE);
  e.EthFlags.fetch_or(ETH_CLAIM);
  DrvClearQueue();
  // A drive that comes back may answer from another port.
  e.DestPortLearned.store(0);
}

void OnTimeout() {
  EthLinkState& e = EthState();
  // Pending reads are forgotten so that the pages may ask again.
  DrvForgetReadList();
  DrvForgetObjectRead();
  const uint8_t c = e.TimeoutCount.load();
  if (c >= 4) {
    LinkDown();
  } else {
    e.TimeoutCount.store(static_cast<uint8_t>(c + 1));
  }
}

// The end of the link's life: tell the drive (when it is ours), empty the
// queue, and look for drives again outside the fixed-IP mode.
int DisconnectStep(TUdpSocket* s, uint8_t* buf, uint32_t size) {
  EthLinkState& e = EthState();
  const bool fixed = e.FixedIpLink.load() != 0;
  const bool claimed = fixed || !(e.EthFlags.load() & ETH_CLAIM);
  const bool busy = (Link().IdentityFlags.load() & IDF_BUSY) != 0;
  if (claimed && !busy) {
    const uint32_t n = NetBuildDisconnectDatagram(buf, size, e.SendSequence.load());
    if (n) s->SendTo(e.DestAddress.load(), e.DestPort.load(), buf, n);
  }
  DrvClearQueue();
  Link().LinkState.store(kLinkCreated);
  if (!fixed) NetStartDiscovery(2);
  return 1;
}

// The command codes of the messages of a datagram being sent.
uint64_t NetRequestsOf(const uint8_t* d, uint32_t n) {
  uint64_t mask = 0;
  uint32_t q = kHeaderSize;
  while (q + 2 <= n) {
    const uint16_t ml = MsgLength(d + q, kEthLayout);
    if (ml < 2 || ml > n - q) break;
    mask |= uint64_t{1} << MsgType(d + q, kEthLayout);
    q += ml;
  }
  return mask;
}

// Matches the replies dispatched so far to the requests waiting for them,
// in order; true when every request has its answer.
bool NetMatchAnswers(const uint8_t* pending, std::size_t count, const std::vector<uint8_t>& replies,
                     bool* answered) {
  // The replies taken so far: at most one a request, so at most 16 (no
  // buffer of the replies' size cleared on every exchange).
  std::size_t used[16];
  std::size_t usedCount = 0;
  auto isUsed = [&](std::size_t k) { return std::find(used, used + usedCount, k) != used + usedCount; };
  bool all = true;
  for (std::size_t i = 0; i < count; ++i) {
    answered[i] = false;
    for (std::size_t k = 0; k < replies.size(); ++k) {
      const uint8_t rep = replies[k];
      const bool fits = DrvReplyAnswers(pending[i], rep) ||
                        ((pending[i] == CMD_POLL || pending[i] == CMD_FW_CONTAINER) && DrvReplyUnsolicited(rep, false));
      if (fits && !isUsed(k)) {
        if (usedCount < 16) used[usedCount++] = k;
        answered[i] = true;
        break;
      }
    }
    all = all && answered[i];
  }
  return all;
}

bool DisconnectRequested() { return (EthState().EthFlags.load() & ETH_DISCONNECT) != 0; }

// The datagrams of one read: offset and length (cut at the end of the
// read for the last one).
struct Gram {
  uint32_t offset;
  uint32_t length;
  bool whole;
};

bool SplitDatagrams(const uint8_t* buf, uint32_t total, std::vector<Gram>& grams) {
  grams.clear();
  uint32_t p = 0;
  while (p < total) {
    if (total - p < 2) return false;
    const uint16_t len = DatagramLength(buf + p);
    if (!Valid(len)) return false;
    const bool whole = len <= total - p;
    grams.push_back(Gram{p, whole ? len : total - p, whole});
    p += len;
  }
  return true;
}

uint8_t OrderByte(const uint8_t* buf, const Gram& g) { return g.length >= kHeaderSize ? buf[g.offset + 2] : 0; }

// The sequence the read starts from: the one from which the others lie
// closest ahead, going round the 16 numbers (ties: the first datagram's).
uint8_t OldestSequence(const uint8_t* buf, const std::vector<Gram>& grams, std::size_t count) {
  uint8_t best = Seq(buf + grams[0].offset);
  int bestSpan = 16;
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t ref = Seq(buf + grams[i].offset);
    int span = 0;
    for (std::size_t k = 0; k < count; ++k) span = std::max(span, (Seq(buf + grams[k].offset) - ref) & 15);
    if (span < bestSpan) {
      bestSpan = span;
      best = ref;
    }
  }
  return best;
}

}  // namespace

// ---------------------------------------------------------------- shared state
bool NetIsUnicast(uint32_t a) {
  const uint8_t* o = reinterpret_cast<const uint8_t*>(&a);  // network order: first octet first
  if (a == 0 || a == 0xFFFFFFFFu) return false;
  if (o[0] == 0) return false;                 // "this network"
  if (o[0] >= 224) return false;               // multicast, reserved, 255.255.255.255
  return a != g_config.BroadcastAddress.load();  // the broadcast the link sends to
}

NetLinkConfig& NetConfig() { return g_config; }

void NetConfigDefaults() {
  const NetLinkConfig d;
  g_config.BroadcastAddress.store(d.BroadcastAddress.load());
  g_config.DiscoveryPort.store(d.DiscoveryPort.load());
  g_config.DataPort.store(d.DataPort.load());
  g_config.LinkUpTimeoutMs.store(d.LinkUpTimeoutMs.load());
  g_config.LinkDownTimeoutMs.store(d.LinkDownTimeoutMs.load());
  g_config.ClaimWaitMs.store(d.ClaimWaitMs.load());
  g_config.DiscoveryWaitMs.store(d.DiscoveryWaitMs.load());
}

NetUiHooks& NetHooks() { return g_hooks; }
EthLinkState& EthState() { return _VxCm._DrvAfeCm._Comx.Eth; }
std::mutex& NetStateLock() { return g_stateLock; }

DriveListEntry NetSelectedDrive() {
  std::lock_guard<std::mutex> lk(g_stateLock);
  return EthState().SelectedDrive;
}

AdapterEntry NetSelectedAdapter() {
  std::lock_guard<std::mutex> lk(g_stateLock);
  return EthState().SelectedAdapter;
}

bool NetFixedIpMode() { return (Settings.EthFixedIp & 0x01) != 0; }

uint32_t NetNoAnswerBoundMs() {
  // A claim waits ClaimWaitMs and then pauses 100 ms; an exchange waits
  // LinkDownTimeoutMs while the link is not up.
  return 5 * std::max(g_config.ClaimWaitMs.load() + 100, g_config.LinkDownTimeoutMs.load());
}

// ---------------------------------------------------------------- link layer
void NetLinkStart() {
  EthState().LocalPort.store(0);
  NetWatcherStart();
}

void NetLinkStop() {
  SckTrdStop(g_thread);
  NetWatcherStop();
  NetWaitDiscoveries(2000);
}

SckTrd* NetSocketThread() { return g_thread; }

NetConnectResult NetConnect(int driveIndex) {
  EthLinkState& e = EthState();
  LinkRecords& l = Link();
  const AdapterEntry adapter = NetSelectedAdapter();
  if (NetAdapterCount() == 0 || adapter.Address == 0) return NetConnectResult::NoAdapter;
  // A connect over a running link ends that one first.
  if (g_thread) NetDisconnect();

  l.IdentityFlags.fetch_and(static_cast<uint8_t>(~IDF_BUSY));
  l.LinkMode.store(1);
  l.RequestedLinkMode.store(1);
  DrvClearQueue();
  LinkFlagClear(0, 0x03);
  e.EthFlags.fetch_and(static_cast<uint8_t>(~(ETH_DISCONNECT | ETH_SET_IP)));
  const bool fixed = NetFixedIpMode();
  // The socket thread reads the mode of its own connection, not the
  // settings the windows may change.
  e.FixedIpLink.store(fixed ? 1 : 0);
  DriveListEntry chosen{};
  {
    std::lock_guard<std::mutex> lk(g_stateLock);
    e.SelectedDrive = DriveListEntry{};
    if (!fixed) {
      const uint16_t n = std::min<uint16_t>(e.DiscoveredCount.load(), kMaxDiscoveredDrives);
      if (driveIndex < 0 || driveIndex >= n) return NetConnectResult::NoDrive;
      chosen = e.DriveList[driveIndex];
    }
  }

  LinkFlagClear(0, LF0_IDENTITY_OK | LF0_IDENTITY_FRESH | LF0_FW_COMPATIBLE);
  LinkFlagClear(1, LF1_NORMAL_COM);
  l.UsbFailCount.store(0);
  _VxCm.VirtualInputWord = 0;
  DrvForgetReadList();
  DrvForgetObjectRead();
  e.SendSequence.store(0);
  e.RecvSequence.store(0);
  g_answerOwed = false;  // an earlier link's keep-alive is not answered on this one
  uint32_t dest;
  if (fixed) {
    dest = IpFromHostOrder(Settings.EthDriveIp);
    g_foundAt.store(0);
    std::lock_guard<std::mutex> lk(g_stateLock);
    e.SelectedDrive.Address = dest;
  } else {
    dest = chosen.Address;
    {
      std::lock_guard<std::mutex> lk(g_stateLock);
      e.SelectedDrive = chosen;
    }
    g_foundAt.store(chosen.Address);
    e.EthFlags.fetch_or(ETH_CLAIM);
  }
  e.DestAddress.store(dest);
  e.DestPort.store(g_config.DataPort.load());
  e.DestPortLearned.store(0);
  e.TimeoutCount.store(0);
  e.ReplyTimeout.store(static_cast<uint16_t>(g_config.LinkDownTimeoutMs.load()));

  DrvStartDecodeModel();
  auto* t = new SckTrd(true, &NetExchangeCycle, TThreadPriority::tpTimeCritical);
  t->Bind(adapter.Address, e.LocalPort.load());
  e.LocalPort.store(t->LocalPort());
  l.LinkState.store(kLinkRunning);
  g_thread = t;
  t->Start();
  LinkFlagSet(0, LF0_ETH_CONNECT);
  return NetConnectResult::Started;
}

void NetDisconnect() {
  LinkRecords& l = Link();
  if (g_thread) {
    EthState().EthFlags.fetch_or(ETH_DISCONNECT);
    if (g_thread->Event()) g_thread->Event()->Set();
    // Let the cycle in progress (or the next one) send the disconnect
    // datagram; it sets LinkState 1 when it has.
    const uint64_t limit = g_config.LinkUpTimeoutMs.load() + g_config.ClaimWaitMs.load() + 1000;
    const uint64_t start = MonotonicMs();
    while (l.LinkState.load() == kLinkRunning && MonotonicMs() - start < limit) Sleep(1);
  }
  SckTrdStop(g_thread);
  l.LinkMode.store(1);
  l.RequestedLinkMode.store(1);
  l.LinkState.store(kLinkStopped);
  l.LinkRate.store(0.0f);
  LinkFlagClear(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
  LinkFlagClear(1, LF1_NORMAL_COM);
  l.ModeChanged.store(1);
}

void NetRetargetDrive(int driveIndex, uint32_t imageAddress) {
  EthLinkState& e = EthState();
  const uint32_t address = IpFromHostOrder(imageAddress);
  {
    std::lock_guard<std::mutex> lk(g_stateLock);
    const uint16_t n = std::min<uint16_t>(e.DiscoveredCount.load(), kMaxDiscoveredDrives);
    if (driveIndex >= 0 && driveIndex < n) {
      e.DriveList[driveIndex].Address = address;
      e.SelectedDrive = e.DriveList[driveIndex];
    } else {
      // The list is being searched again: the connected drive moves.
      e.SelectedDrive.Address = address;
    }
  }
  e.DestAddress.store(address);
  NetFillDriveCombo();
  e.EthFlags.fetch_or(ETH_CLAIM);
}

bool NetDriveHeldByOther() { return (Link().IdentityFlags.load() & IDF_BUSY) != 0; }
void NetClearBusy() { Link().IdentityFlags.fetch_and(static_cast<uint8_t>(~IDF_BUSY)); }

// ---------------------------------------------------------------- builders
uint32_t NetBuildClaimRequest(uint8_t* buf, uint32_t size, const uint8_t mac[6], bool setIp,
                              const AdapterEntry& adapter) {
  if (!buf || size < kClaimSize) return 0;
  MsgPutHeader(buf, kClaimSize, 1, kEthLayout);
  std::memcpy(buf + 2, mac, 6);
  buf[8] = setIp ? 1 : 0;
  std::memcpy(buf + 9, &adapter, sizeof adapter);
  return kClaimSize;
}

uint32_t NetBuildDisconnectDatagram(uint8_t* buf, uint32_t size, uint8_t sequence) {
  if (!buf || size < 5) return 0;
  buf[0] = buf[1] = 0;
  DatagramSetLength(buf, 5);
  DatagramSetSequence(buf, sequence, true);
  buf[2] = 0;
  MsgPutHeader(buf + 3, 2, CMD_POLL, kEthLayout);
  return 5;
}

// ---------------------------------------------------------------- claim
void NetClaimDrive(TUdpSocket* s, TEvent* event, uint8_t* buf, uint32_t size) {
  if (!s || !buf || size < kClaimSize) return;
  EthLinkState& e = EthState();
  const DriveListEntry target = NetSelectedDrive();
  const AdapterEntry adapter = NetSelectedAdapter();
  // What this claim carries: a save may raise the set-IP flag while the
  // claim is out, and that request must outlive this claim's end.
  const bool setIp = (e.EthFlags.load() & ETH_SET_IP) != 0;
  const uint32_t n = NetBuildClaimRequest(buf, size, target.Mac, setIp, adapter);
  if (!s->SendTo(g_config.BroadcastAddress.load(), g_config.DiscoveryPort.load(), buf, n)) return;
  if (s->WaitReadable(g_config.ClaimWaitMs.load(), event) != IoResult::Done) return;
  std::size_t got = 0;
  UdpPeer from;
  if (s->ReceiveFrom(buf, size, got, from, 0) != IoResult::Done) return;
  // Only the drive claimed, at the address it was found at (or was
  // pointed at since), may answer.
  const bool fromDrive = from.address == target.Address || from.address == g_foundAt.load();
  if (got < kClaimReplySize || std::memcmp(buf + 2, target.Mac, 6) != 0 || !fromDrive) {
    if (got >= kClaimReplySize && std::memcmp(buf + 2, target.Mac, 6) == 0) e.ForeignDatagrams.fetch_add(1);
    Sleep(100);  // another drive's answer, or none: the claim stays needed
    return;
  }
  const uint8_t status = buf[8];
  LinkRecords& l = Link();
  uint32_t address;
  std::memcpy(&address, buf + 9, 4);
  const bool acceptance = !(status & 0x01) || (status & 0x04) || setIp;
  if (acceptance && !(status & 0x04) && (address != from.address || !NetIsUnicast(address))) {
    // The data would go elsewhere than to the drive that answered: refused.
    e.ForeignDatagrams.fetch_add(1);
    Sleep(100);
    return;
  }
  if (acceptance) {
    l.IdentityFlags.fetch_and(static_cast<uint8_t>(~IDF_BUSY));
    if (status & 0x04) {
      e.EthFlags.fetch_or(ETH_SET_IP);
      Sleep(200);
      return;
    }
    e.DestAddress.store(address);
    // A fresh claim starts a fresh exchange on the drive's data port.
    e.DestPort.store(g_config.DataPort.load());
    e.DestPortLearned.store(0);
    std::lock_guard<std::mutex> lk(g_stateLock);
    e.SelectedDrive.Address = address;
  } else {
    l.IdentityFlags.fetch_or(IDF_BUSY);
  }
  e.EthFlags.fetch_and(static_cast<uint8_t>(~(ETH_CLAIM | (setIp ? ETH_SET_IP : 0))));
  Sleep(100);
}

// ---------------------------------------------------------------- exchange
namespace {

// Waits for the answer to the datagram `sent` and hands its replies on.
// The queued messages it carried wait for their answers: the exchange is
// complete only when each has one; unanswered ones stay queued and go
// again, answered ones are dropped even when the exchange times out.
// `sleepFirst`: the link runs back to back (a capture, a transfer, a run of
// queued messages): the shortest cycle is spent before the first look at
// the socket, not after the answer (a drive next door has answered by
// then), so that the wait and the answer share one wake. Otherwise the
// answer is waited for on the socket and taken as soon as it comes.
// `lookFirst`: the answer is likely there already (after the sleep, or a
// keep-alive answered during a rest): read before any wait. `pending`:
// the commands the datagram carried that wait for an answer
// (from the pack, in the hold of the queue's lock that marked them), at
// most 16.
void AwaitAnswer(TUdpSocket* s, TEvent* event, const Sent& sent, const uint8_t* pending, std::size_t pendingCount,
                 bool sleepFirst, bool lookFirst) {
  LinkRecords& l = Link();
  EthLinkState& e = EthState();
  bool answered[16] = {};
  thread_local std::vector<uint8_t> replies;  // reused: no allocation per exchange
  replies.clear();
  // A datagram that carried no queued message leaves nothing to drop: the
  // queue's lock is not taken for it.
  auto dropAnswered = [&] {
    if (sent.marked) DrvDropAnswered(answered, pendingCount);
  };

  if (sleepFirst) Sleep(static_cast<uint32_t>(kMinCycleMs));
  bool look = sleepFirst || lookFirst;  // the first pass reads what is there without a wait
  // The last reading of the clock: the rate meter takes it rather than
  // reading the clock again.
  uint64_t now = sent.atMs;
  for (;;) {
    const bool looking = look;
    look = false;
    // A look takes what is there without a wait: the clock is read only
    // before a wait (the answer that is there is taken, however late).
    IoResult r = IoResult::Done;
    if (!looking) {
      now = MonotonicMs();
      const uint64_t elapsed = now - sent.atMs;
      if (elapsed >= sent.timeout) {
        dropAnswered();
        OnTimeout();
        break;
      }
      r = s->WaitReadable(static_cast<uint32_t>(sent.timeout - elapsed), event);
    }
    if (r == IoResult::Done) {
      uint8_t highest = e.RecvSequence.load();
      bool damaged = false;
      const uint32_t got = NetReceiveReplies(*s, highest, sent.inFlight, &damaged, &replies);
      if (looking && got == 0 && !damaged) continue;  // nothing yet: that was no wait
      LinkRateUpdateAt(got, now);
      if (got == 0 && damaged) {
        // A cut or damaged answer is no answer: the messages stay queued
        // and go again with the next datagram.
        dropAnswered();
        OnTimeout();
        break;
      }
      if (got == 0) continue;  // nothing of the claimed drive: wait on
      e.RecvSequence.store(highest);
      DevRateMeter().ExchangeCount.fetch_add(1);
      LinkFlagSet(0, LF0_LINK_UP);
      const bool complete = NetMatchAnswers(pending, pendingCount, replies, answered);
      if (highest == sent.seq && complete) {
        dropAnswered();
        e.TimeoutCount.store(0);
        g_restAllowed = std::none_of(replies.begin(), replies.end(),
                                     [](uint8_t t) { return t != CMD_POLL && DrvReplyUnsolicited(t, false); });
        break;
      }
      continue;
    }
    if (r == IoResult::Stopped) {
      // Woken without data (a disconnect or a stop): what was sent counts
      // as answered.
      if (sent.marked) DrvDropSent();
      e.TimeoutCount.store(0);
      LinkRateUpdateAt(0, now);
      if (DisconnectRequested() || l.LinkState.load() != kLinkRunning) break;
      continue;
    }
    if (r == IoResult::Error) {
      Sleep(1);
      continue;
    }
    LinkRateUpdateAt(0, now);
    dropAnswered();
    OnTimeout();
    break;
  }
}

}  // namespace

int NetExchangeCycle(TUdpSocket* s, TEvent* event, uint32_t, uint16_t, uint8_t* buf, uint32_t size) {
  LinkRecords& l = Link();
  EthLinkState& e = EthState();
  if (l.LinkState.load() != kLinkRunning || !s || !s->IsOpen() || !buf || size < kHeaderSize + 6) {
    Sleep(1);
    return 2;
  }
  if (DisconnectRequested()) {
    g_answerOwed = false;
    return DisconnectStep(s, buf, size);
  }
  if (l.IdentityFlags.load() & IDF_BUSY) {
    Sleep(1);
    return 2;
  }
  if (!e.FixedIpLink.load() && (e.EthFlags.load() & ETH_CLAIM)) {
    g_answerOwed = false;  // a lost link's answer is no longer awaited
    NetClaimDrive(s, event, buf, size);
    return 2;
  }

  DrvLinkStart();
  const uint8_t requested = l.RequestedLinkMode.load();
  if (l.LinkMode.load() != requested) {
    if (l.LinkMode.load() == 1 && requested == 0) DrvClearQueue();
    l.LinkMode.store(requested);
    l.ModeChanged.store(1);
  }
  if (l.LinkMode.load() == 0 && (l.IdentityFlags.load() & IDF_LOADER_OVER_LINK) && !DrvIsQueued(CMD_FW_CONTAINER))
    DrvFwStep();

  // Only the keep-alive would go: wait for the next frame tick or a message.
  // Armed only when it may rest: a busy link is not woken by every message
  // (nor while a capture or a read list keeps it busy: each message queued
  // then cost the queuing thread a wake and the link a reset).
  const bool mayRest = g_restAllowed && DrvLinkIdle(false, false);
  if (mayRest) LinkRestArm(LinkRestQueue::Drv);
  // A datagram that follows a rest answers what woke the link: its answer is
  // taken when it comes. One that follows the last answer at once keeps the
  // shortest cycle.
  bool rested = false;
  if (mayRest && DrvLinkStaysIdle(false) && LinkRest(LinkRestQueue::Drv, event, g_exchangeStart)) {
    rested = true;
    if (DisconnectRequested()) {
      g_answerOwed = false;
      return DisconnectStep(s, buf, size);
    }
    if (l.LinkState.load() != kLinkRunning) return 2;
  }
  // The keep-alive datagram sent before the rest is answered by now.
  if (g_answerOwed) {
    g_answerOwed = false;
    // It carried no message (else it was not deferred): nothing to match.
    AwaitAnswer(s, event, g_owed, nullptr, 0, false, true);
    if (DisconnectRequested()) return DisconnectStep(s, buf, size);
    // Its time-outs may have taken the link down: the next cycle claims.
    if (l.LinkState.load() != kLinkRunning || (!e.FixedIpLink.load() && (e.EthFlags.load() & ETH_CLAIM))) return 2;
  }
  // The last answer brought no drive text: the next keep-alive may rest.
  const bool mayDefer = g_restAllowed;
  g_exchangeStart = MonotonicMs();
  g_restAllowed = false;

  uint16_t length = 0;
  // The commands carried that wait for an answer, taken in the pack's own
  // hold of the queue's lock.
  uint8_t carried[16];
  std::size_t carriedCount = 0;
  std::size_t marked = 0;
  if (!DrvPackDatagram(buf, size, length, carried, sizeof carried, carriedCount, marked)) {
    // The queue was busy: a bare datagram keeps the exchange going.
    buf[0] = buf[1] = 0;
    MsgPutHeader(buf + kHeaderSize, 2, CMD_POLL, kEthLayout);
    length = kHeaderSize + 2;
    DatagramSetLength(buf, length);
  }
  buf[2] = 0;

  const bool up = LinkFlagTest(0, LF0_LINK_UP);
  Sent sent;
  sent.marked = marked;
  sent.seq = up ? static_cast<uint8_t>((e.SendSequence.load() + 1) & 15) : 0;
  sent.timeout = up ? g_config.LinkUpTimeoutMs.load() : g_config.LinkDownTimeoutMs.load();
  e.SendSequence.store(sent.seq);
  e.ReplyTimeout.store(static_cast<uint16_t>(sent.timeout));
  DatagramSetSequence(buf, sent.seq, false);
  // Replies split over several datagrams may straggle into the next
  // exchange: the requests of the datagram before stay answerable.
  const uint64_t sentNow = NetRequestsOf(buf, length);
  sent.inFlight = sentNow | g_lastSent;
  g_lastSent = sentNow;
  // A failed send is not treated apart: the wait times out.
  s->SendTo(e.DestAddress.load(), e.DestPort.load(), buf, length);
  DevRateMeter().Sent.fetch_add(1, std::memory_order_relaxed);
  LinkQueueNoteSend(marked != 0);
  // Its answer is waited for from the start of the exchange, a few
  // microseconds before it went: one reading of the clock for both.
  sent.atMs = g_exchangeStart;

  // Only the keep-alive went, on a link that may rest: answered during
  // the rest, read after it. The read lists were looked at before the rest
  // when it was allowed (a list that goes out since queues its message).
  if (up && mayDefer && carriedCount == 0 &&
      (mayRest ? DrvLinkStaysIdle(false) : DrvLinkIdle(false, false))) {
    g_owed = sent;
    g_answerOwed = true;
    g_restAllowed = true;
    return 2;
  }
  AwaitAnswer(s, event, sent, carried, carriedCount, !rested, false);
  if (DisconnectRequested()) return DisconnectStep(s, buf, size);
  return 2;
}

// ---------------------------------------------------------------- receive
namespace {

// Dispatches datagrams already checked whole (each filled exactly by its
// messages), in the order they lie in.
void DispatchWhole(const uint8_t* buf, uint32_t total, uint8_t& highest, uint64_t inFlight,
                   std::vector<uint8_t>* dispatched) {
  // The reply codes the requests in flight allow, worked out once a read
  // and not once a reply.
  const uint64_t expected = DrvRepliesExpected(inFlight, false);
  bool first = true;
  uint32_t at = 0;
  while (at + kHeaderSize <= total) {
    const uint8_t* g = buf + at;
    const uint32_t end = at + DatagramLength(g);
    const uint8_t seq = Seq(g);
    if (first || seq > highest) highest = seq;
    first = false;
    uint32_t q = at + kHeaderSize;
    while (q + 2 <= end) {
      const uint16_t ml = MsgLength(buf + q, kEthLayout);
      if (ml < 2 || ml > end - q) break;
      const uint8_t type = MsgType(buf + q, kEthLayout);
      const bool allowed = type < 64 ? ((expected >> type) & 1u) != 0 : DrvReplyExpected(inFlight, type, false);
      if (type < DrvReplyTable.Count && allowed) {
        DrvReplyTable.Handler[type](buf + q, ml);
        // The status replies after the identity decode with the drive's model.
        if (type == CMD_CONNECT) DrvNoteIdentityModel();
        if (dispatched) dispatched->push_back(type);
      } else {
        _VC2.Replies.Unexpected.fetch_add(1);
      }
      q += ml;
    }
    at = end;
  }
}

// The datagram slots of the socket thread's reads, set up once.
constexpr std::size_t kSlots = kBatchMax / kScratch;
struct ReadSlots {
  std::vector<uint8_t> scratch = std::vector<uint8_t>(kSlots * kScratch);
  UdpDatagram slots[kSlots];
  ReadSlots() {
    for (std::size_t i = 0; i < kSlots; ++i) {
      slots[i].data = scratch.data() + i * kScratch;
      slots[i].cap = kScratch;
    }
  }
};

}  // namespace

uint32_t NetReceiveReplies(TUdpSocket& s, uint8_t& highest, uint64_t inFlight, bool* damaged,
                           std::vector<uint8_t>* dispatched) {
  thread_local std::vector<uint8_t> batch;
  if (batch.size() < kBatchMax) batch.resize(kBatchMax);
  EthLinkState& e = EthState();
  ReplyCounters& counters = _VC2.Replies;
  thread_local ReadSlots read;
  UdpDatagram* const slots = read.slots;
  uint32_t n = 0;
  uint32_t grams = 0;  // datagrams kept
  bool bad = false;
  UdpPeer last;
  while (n + kScratch <= kBatchMax) {
    // One call takes every datagram that waits (as many as the batch still
    // holds whole); fewer than asked means the socket is empty.
    const std::size_t want = (kBatchMax - n) / kScratch;
    const int got = s.ReceiveWaiting(slots, want);
    if (got <= 0) break;
    for (int i = 0; i < got; ++i) {
      const UdpDatagram& d = slots[i];
      if (!FromClaimedDrive(d.from)) {
        e.ForeignDatagrams.fetch_add(1);
        continue;
      }
      if (d.size == 0) continue;
      last = d.from;
      // Every packet is checked on its own, so that a cut one cannot take
      // the head of the next for its rest.
      uint32_t inPacket = 0;
      const PacketCheck c = CheckPacket(d.data, static_cast<uint32_t>(d.size), &inPacket);
      if (c != PacketCheck::Whole) {
        bad = true;
        if (c == PacketCheck::Short) {
          counters.Short.fetch_add(1);
        } else {
          counters.Dropped.fetch_add(1);
        }
        continue;
      }
      std::memcpy(batch.data() + n, d.data, d.size);
      n += static_cast<uint32_t>(d.size);
      grams += inPacket;
    }
    if (static_cast<std::size_t>(got) < want) break;
  }
  // The drive answers from the port it chooses; later datagrams go there.
  if (last.address == e.DestAddress.load() && last.port != 0) {
    e.DestPort.store(last.port);
    e.DestPortLearned.store(1);
  }
  if (bad) {
    // Nothing of a read with a damaged packet is taken: its requests go
    // again, and no handler sees half an answer.
    e.DroppedReads.fetch_add(1);
    if (damaged) *damaged = true;
    return 0;
  }
  if (n == 0) return 0;
  // A single datagram (most reads) is in order as it is.
  if (grams > 1 && !NetOrderDatagrams(n, batch.data())) {
    e.DroppedReads.fetch_add(1);
    if (damaged) *damaged = true;
    return 0;
  }
  // Each packet was checked whole above, and ordering moves whole datagrams.
  DispatchWhole(batch.data(), n, highest, inFlight, dispatched);
  return n;
}

bool NetDispatchDatagrams(const uint8_t* buf, uint32_t total, uint8_t& highest, uint64_t inFlight,
                          std::vector<uint8_t>* dispatched) {
  thread_local std::vector<Gram> grams;  // reused: no allocation per exchange
  grams.clear();
  if (!buf || !SplitDatagrams(buf, total, grams)) return false;
  // A datagram cut short, or one whose messages do not fill it exactly,
  // makes the read no answer at all.
  for (const Gram& g : grams) {
    if (!g.whole || CheckPacket(buf + g.offset, g.length) != PacketCheck::Whole) return false;
  }
  DispatchWhole(buf, total, highest, inFlight, dispatched);
  return true;
}

bool NetOrderDatagrams(uint32_t total, uint8_t* buf) {
  thread_local std::vector<Gram> grams;
  grams.clear();
  if (!buf || total == 0 || !SplitDatagrams(buf, total, grams)) return false;
  // A datagram cut by the end of the read keeps its place at the end.
  const std::size_t sortable = grams.back().whole ? grams.size() : grams.size() - 1;
  if (sortable < 2) return true;
  const uint8_t oldest = OldestSequence(buf, grams, sortable);
  auto key = [&](const Gram& g) { return (((Seq(buf + g.offset) - oldest) & 15) << 8) | OrderByte(buf, g); };
  std::vector<Gram> sorted(grams);
  std::stable_sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sortable),
                   [&](const Gram& a, const Gram& b) { return key(a) < key(b); });
  bool moved = false;
  for (std::size_t i = 0; i < sortable; ++i) moved = moved || sorted[i].offset != grams[i].offset;
  if (!moved) return true;
  const std::vector<uint8_t> copy(buf, buf + total);
  uint32_t p = 0;
  for (const Gram& g : sorted) {
    std::memcpy(buf + p, copy.data() + g.offset, g.length);
    p += g.length;
  }
  return true;
}

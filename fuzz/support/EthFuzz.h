// The Ethernet link's receive side on real loopback sockets (nothing leaves
// 127.0.0.0/8), shared by the eth_receive target (data datagrams) and the
// eth_claim target (claim and discovery replies, slower: the claim waits
// as the link does).
//
// Data input: byte 0 the scene (bit 0 the drive's port already learned,
// bit 1 polling, bit 2 a capture running); then datagrams
// [control][length LE16][bytes], control bits 0..1 the sender (the claimed
// drive, another port of its address, a stranger address), bit 2 read the
// socket now, bit 3 set the datagram length field to the bytes sent.
// NetReceiveReplies reads them as the exchange does.
// Claim input: byte 0 even: byte 1 (bit 0 set-IP asked, bit 1 put the
// target's MAC into the reply, bit 2 the reply comes from a stranger), the
// rest is the claim reply, waiting when NetClaimDrive runs. Byte 0 odd:
// replies [length LE16][bytes] that a drive sends back to the discovery
// request of NetDiscoverDrives.
//
// Checks: the link records (fuzz/support/ComxFuzz.h), a stranger's
// datagram always counted as foreign and never taken, the destination
// address kept by data, the drive's port learned only from the drive's
// address, an accepted claim restarting on the data port, the discovered
// list bounded, sorted and made of the replies' addresses and MACs.
#pragma once
#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "fuzz/support/ComxFuzz.h"
#include "links/eth/Netcom.h"
#include "links/eth/Scknetclx.h"
#include "platform/io/Udp.h"

namespace ethfuzz {

inline TUdpSocket g_pc, g_drive, g_other, g_stranger, g_sink;
inline const uint8_t kDriveMac[6] = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};

// The list's order: the MAC read as a number with its last byte most
// significant.
inline uint64_t MacKey(const DriveListEntry& d) {
  uint64_t k = 0;
  for (int b = 5; b >= 0; --b) k = (k << 8) | d.Mac[b];
  return k;
}

inline uint32_t Stranger() { return IpMake(127, 0, 0, 3); }

inline void Drain(TUdpSocket& s) {
  uint8_t buf[4096];
  std::size_t got = 0;
  UdpPeer from;
  for (int i = 0; i < 10000 && s.ReceiveFrom(buf, sizeof buf, got, from, 0) == IoResult::Done; ++i) {
  }
}

inline void ResetEth() {
  EthLinkState& e = EthState();
  e.DestAddress.store(IpLoopback());
  e.DestPort.store(NetConfig().DataPort.load());
  e.DestPortLearned.store(0);
  e.ForeignDatagrams.store(0);
  e.DroppedReads.store(0);
  e.EthFlags.store(0);
  e.TimeoutCount.store(0);
  e.DiscoveredCount.store(0);
  std::lock_guard<std::mutex> lk(NetStateLock());
  e.SelectedDrive = DriveListEntry{};
  e.SelectedDrive.Address = IpLoopback();
  std::memcpy(e.SelectedDrive.Mac, kDriveMac, 6);
  e.SelectedAdapter = AdapterEntry{};
  e.SelectedAdapter.Address = IpLoopback();
}

inline void ReceiveAll(uint8_t& highest) {
  for (int i = 0; i < 1000 && g_pc.WaitReadable(0) == IoResult::Done; ++i) {
    NetReceiveReplies(g_pc, highest);
    FUZZ_CHECK(highest < 16);
  }
}

inline void DataMode(comxfuzz::Scene& s, FuzzInput& in) {
  const uint8_t scene = in.Byte();
  EthLinkState& e = EthState();
  if (scene & 1) {
    e.DestPort.store(g_drive.LocalPort());
    e.DestPortLearned.store(1);
  }
  if (scene & 2) LinkFlagSet(1, LF1_NORMAL_COM);
  if (scene & 4) {
    _OscxVar.CaptureRunning.store(1);
    _OscxVar.DriveRingSize.store(256);
  }
  TUdpSocket* senders[4] = {&g_drive, &g_drive, &g_other, &g_stranger};
  uint32_t strangers = 0, sent = 0;
  uint8_t highest = 0;
  int unread = 0;
  while (in.Left() >= 3) {
    const uint8_t control = in.Byte();
    const uint16_t length = static_cast<uint16_t>(in.Le16() % 2100);
    std::size_t n = 0;
    const uint8_t* p = in.Take(length, n);
    std::vector<uint8_t> gram(p, p + n);
    if ((control & 8) && n >= 2) DatagramSetLength(gram.data(), static_cast<uint16_t>(std::min<std::size_t>(n, 2047)));
    const int who = control & 3;
    if (who == 3) ++strangers;
    ++sent;
    FUZZ_CHECK(senders[who]->SendTo(IpLoopback(), g_pc.LocalPort(), gram.data(), gram.size()));
    // Read at least every 32 datagrams, so that none is lost to a full
    // socket buffer (the counts below rely on every one arriving).
    if ((control & 4) || ++unread >= 32) {
      ReceiveAll(highest);
      unread = 0;
    }
    comxfuzz::CheckRecords(s);
  }
  ReceiveAll(highest);
  comxfuzz::CheckRecords(s);
  // A stranger is never heard; the drive's address from another port may
  // be, until the drive's own port is learned (then the drive's other
  // datagrams are foreign too).
  FUZZ_CHECK(e.ForeignDatagrams.load() >= strangers);
  FUZZ_CHECK(e.ForeignDatagrams.load() <= sent);
  FUZZ_CHECK(e.DestAddress.load() == IpLoopback());
  const uint16_t port = e.DestPort.load();
  FUZZ_CHECK(port == NetConfig().DataPort.load() || port == g_drive.LocalPort() || port == g_other.LocalPort());
}

inline void ClaimMode(comxfuzz::Scene& s, FuzzInput& in) {
  const uint8_t flags = in.Byte();
  EthLinkState& e = EthState();
  e.EthFlags.store(ETH_CLAIM | ((flags & 1) ? ETH_SET_IP : 0));
  std::size_t n = 0;
  const uint8_t* p = in.Take(2048, n);
  std::vector<uint8_t> reply(p, p + n);
  if ((flags & 2) && n >= 8) std::memcpy(reply.data() + 2, kDriveMac, 6);
  TUdpSocket& from = (flags & 4) ? g_stranger : g_drive;
  FUZZ_CHECK(from.SendTo(IpLoopback(), g_pc.LocalPort(), reply.data(), reply.size()));
  uint8_t buf[2048];
  NetClaimDrive(&g_pc, nullptr, buf, sizeof buf);
  comxfuzz::CheckRecords(s);
  if (!(e.EthFlags.load() & ETH_CLAIM)) {
    // Accepted (or held by another PC): a fresh exchange from the data port.
    FUZZ_CHECK(e.DestPort.load() == NetConfig().DataPort.load());
    FUZZ_CHECK(e.DestPortLearned.load() == 0);
  }
  Drain(g_pc);
}

inline void DiscoveryMode(FuzzInput& in) {
  std::vector<std::vector<uint8_t>> replies;
  while (in.Left() >= 2 && replies.size() < 120) {
    const uint16_t length = static_cast<uint16_t>(in.Le16() % 2100);
    std::size_t n = 0;
    const uint8_t* p = in.Take(length, n);
    replies.emplace_back(p, p + n);
  }
  std::thread drive([&] {
    // Answer the request (which arrives at the discovery port) from the
    // drive's socket, to wherever it came from.
    uint8_t req[64];
    std::size_t got = 0;
    UdpPeer from;
    if (g_sink.ReceiveFrom(req, sizeof req, got, from, 5000) != IoResult::Done) return;
    for (const auto& r : replies) g_drive.SendTo(from.address, from.port, r.data(), r.size());
  });
  NetDiscoverDrives(IpLoopback(), 40);
  drive.join();
  const auto found = NetDiscoveredDrives();
  FUZZ_CHECK(found.size() == EthState().DiscoveredCount.load());
  FUZZ_CHECK(found.size() <= kMaxDiscoveredDrives);
  FUZZ_CHECK(found.size() <= replies.size());
  std::set<std::vector<uint8_t>> keys;
  for (const auto& r : replies)
    if (r.size() >= 16) keys.insert(std::vector<uint8_t>(r.begin() + 6, r.begin() + 16));
  for (std::size_t i = 0; i < found.size(); ++i) {
    std::vector<uint8_t> k(found[i].Mac, found[i].Mac + 6);
    const auto* a = reinterpret_cast<const uint8_t*>(&found[i].Address);
    k.insert(k.end(), a, a + 4);
    FUZZ_CHECK(keys.count(k) == 1);
    if (i) FUZZ_CHECK(MacKey(found[i - 1]) <= MacKey(found[i]));
  }
}


inline void Initialize() {
  FuzzHome();
  for (TUdpSocket* s : {&g_pc, &g_drive, &g_other, &g_sink}) {
    if (!s->Create() || !s->Bind(IpLoopback(), 0)) FuzzFail("loopback socket", __FILE__, __LINE__);
  }
  if (!g_stranger.Create() || !g_stranger.Bind(Stranger(), g_drive.LocalPort()))
    FuzzFail("loopback socket 127.0.0.3", __FILE__, __LINE__);
}

inline int Run(bool claimSide, const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzInput in(data, size);
  comxfuzz::Scene s;
  s.afe = false;
  // The link records of a connected VC2 over Ethernet.
  static const uint8_t kScene[3] = {1, 0, 0};
  FuzzInput none(kScene, sizeof kScene);
  comxfuzz::SetUp(s, none);
  NetConfig().BroadcastAddress.store(IpLoopback());
  NetConfig().DiscoveryPort.store(g_sink.LocalPort());
  NetConfig().DataPort.store(g_drive.LocalPort() == 1 ? 2 : 1);
  NetConfig().ClaimWaitMs.store(200);
  ResetEth();
  if (!claimSide) {
    DataMode(s, in);
  } else if (in.Byte() % 2 == 0) {
    ClaimMode(s, in);
  } else {
    DiscoveryMode(in);
  }
  Drain(g_pc);
  Drain(g_sink);
  comxfuzz::TearDown(s);
  return 0;
}

}  // namespace ethfuzz

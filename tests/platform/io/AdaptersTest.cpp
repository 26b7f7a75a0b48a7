/*
 * Checks adapter listing, the text parsers behind gateway and name server lookup, and the watcher
 * for address changes. The parsers take their input as strings, so those cases give the same
 * answer on any machine, while the listing test reads the real loopback adapter. The notifier and
 * watcher tests share one pattern: a wait with a long time-out must end early once a stop is asked
 * for. The last test starts its watcher inside a private network namespace and carries the results
 * out of the thread to be judged after the join.
 */
#include "platform/io/Adapters.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/io/Udp.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

namespace {

// Both name and address must match, so a "lo" that has no address yet counts as absent. The result
// points into the caller's vector and is valid only as long as that list is.
const NetAdapter* FindLoopback(const std::vector<NetAdapter>& list) {
  for (const auto& a : list)
    if (a.name == "lo" && a.address == IpLoopback()) return &a;
  return nullptr;
}

TEST(AdaptersTest, ListHoldsTheLoopbackAdapter) {
  const auto list = NetEnumAdapters();
  const NetAdapter* lo = FindLoopback(list);
  ASSERT_NE(lo, nullptr);
  EXPECT_TRUE(lo->loopback);
  EXPECT_TRUE(lo->up);
  EXPECT_GT(lo->index, 0u);
  EXPECT_EQ(lo->index, if_nametoindex("lo"));
  EXPECT_EQ(lo->netmask, IpMake(255, 0, 0, 0));
  EXPECT_EQ(lo->prefixLength, 8);
  EXPECT_EQ(lo->dhcpServer, 0u);
  EXPECT_EQ(lo->flags, 0u);
  const uint8_t zero[6] = {};
  EXPECT_EQ(std::memcmp(lo->mac, zero, 6), 0);
  for (const auto& a : list) {
    EXPECT_FALSE(a.name.empty());
    // Mask and prefix must agree on whatever adapters the machine has, not just on loopback.
    EXPECT_EQ(NetMaskFromPrefix(a.prefixLength), a.netmask) << a.name;
  }
}

TEST(AdaptersTest, MasksAndPrefixes) {
  // Each pair is checked in both directions. For 23 the third octet keeps 23 - 16 = 7 leading
  // ones, which is 254. 0 and 32 are the edges, where a plain 32-bit shift by 32 would be
  // undefined.
  const std::pair<uint8_t, uint32_t> cases[] = {
      {0, IpMake(0, 0, 0, 0)},           {8, IpMake(255, 0, 0, 0)},       {16, IpMake(255, 255, 0, 0)},
      {23, IpMake(255, 255, 254, 0)},    {24, IpMake(255, 255, 255, 0)},  {30, IpMake(255, 255, 255, 252)},
      {32, IpMake(255, 255, 255, 255)},
  };
  for (auto [prefix, mask] : cases) {
    EXPECT_EQ(NetMaskFromPrefix(prefix), mask) << int(prefix);
    EXPECT_EQ(NetPrefixLength(mask), prefix) << int(prefix);
  }
}

TEST(AdaptersTest, GatewayFromTheRouteTable) {
  // Addresses are hex words whose lowest byte is the first octet: 0101A8C0 gives C0 A8 01 01, or
  // 192.168.1.1. In Flags, bit 1 means up and bit 2 means gateway, so 0002 is a gateway route that
  // is down. The first eth0 row is a subnet route, which the parser must pass over to reach the
  // default one.
  const std::string routes =
      "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
      "eth1\t00000000\t0100000A\t0003\t0\t0\t200\t00000000\t0\t0\t0\n"
      "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
      "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
      "eth2\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n"
      "garbage line\n"
      // Words the kernel never writes are no route: wider than 32 bits, signed, prefixed.
      "eth3\t00000000\t10101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
      "eth4\t00000000\t-1\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
      "eth5\t0x0\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
  EXPECT_EQ(NetParseDefaultGateway(routes, "eth0"), IpMake(192, 168, 1, 1));
  EXPECT_EQ(NetParseDefaultGateway(routes, "eth1"), IpMake(10, 0, 0, 1));
  EXPECT_EQ(NetParseDefaultGateway(routes, "eth2"), 0u);  // route not up
  EXPECT_EQ(NetParseDefaultGateway(routes, "wlan0"), 0u);
  EXPECT_EQ(NetParseDefaultGateway("", "eth0"), 0u);
  for (const char* iface : {"eth3", "eth4", "eth5"}) EXPECT_EQ(NetParseDefaultGateway(routes, iface), 0u) << iface;
}

TEST(AdaptersTest, RouteWordsAreBareHexOfAtMostEightDigits) {
  const std::pair<const char*, uint32_t> taken[] = {
      {"0", 0u}, {"0101A8C0", 0x0101A8C0u}, {"ffffFFFF", 0xFFFFFFFFu}, {"00000003", 3u}, {"aB", 0xABu},
  };
  for (auto [word, value] : taken) {
    // Starts at 1 so that the word "0" passes only if the output is really written.
    uint32_t v = 1;
    EXPECT_TRUE(NetParseRouteWord(word, v)) << word;
    EXPECT_EQ(v, value) << word;
  }
  // "100000000" is 2^32, one more than fits. The prefixed and signed words are ones strtoul would
  // accept in base 16.
  for (const char* word : {"", "100000000", "0x0", "-1", "+1", "12 4", "G0"}) {
    uint32_t v = 0;
    EXPECT_FALSE(NetParseRouteWord(word, v)) << word;
  }
}

TEST(AdaptersTest, NameServerSkipsLoopbackResolvers) {
  EXPECT_EQ(NetParseNameServer("# generated\nsearch lan\nnameserver 127.0.0.53\nnameserver fe80::1\n"
                               "nameserver 192.168.1.1\nnameserver 8.8.8.8\n"),
            IpMake(192, 168, 1, 1));
  EXPECT_EQ(NetParseNameServer("nameserver 127.0.0.53\n"), 0u);
  EXPECT_EQ(NetParseNameServer(""), 0u);
  EXPECT_EQ(NetParseNameServer("nameserver\n"), 0u);
}

TEST(AddressWatcherTest, NotifierWaitEndsOnStopOrTimeout) {
  // The second pass leaves the notifier unopened: Wait must keep to its time-out and its stop
  // event even then.
  for (bool open : {true, false}) {
    SCOPED_TRACE(open ? "netlink" : "without notifications");
    TNetChangeNotifier n;
    if (open && !n.Open()) continue;  // not permitted here: only the degraded case
    TEvent stop(true, false);
    uint64_t t0 = MonotonicMs();
    const IoResult r = n.Wait(100, &stop);
    // Another process may change an address meanwhile; either is fine.
    EXPECT_TRUE(r == IoResult::Timeout || r == IoResult::Done);
    std::thread setter([&] {
      Sleep(100);
      stop.Set();
    });
    t0 = MonotonicMs();
    IoResult s;
    // Done only means that a change was seen, so the wait is repeated until it ends for another
    // reason.
    do s = n.Wait(30000, &stop);
    while (s == IoResult::Done);
    EXPECT_EQ(s, IoResult::Stopped);
    // Far above the setter's 100 ms, to allow for a slow machine, yet half the 30 s time-out, so
    // passing shows that the event ended the wait.
    EXPECT_LT(MonotonicMs() - t0, 15000u);
    setter.join();
  }
}

TEST(AddressWatcherTest, StopsPromptly) {
  TNetAddressWatcher w;
  ASSERT_TRUE(w.Start([] {}, TThreadPriority::tpNormal));
  // A second Start is refused while the first run is active, and that run goes on.
  EXPECT_FALSE(w.Start([] {}));
  EXPECT_TRUE(w.Running());
  const uint64_t t0 = MonotonicMs();
  w.Stop();
  EXPECT_LT(MonotonicMs() - t0, 15000u);
  EXPECT_FALSE(w.Running());
  // Can be started again.
  ASSERT_TRUE(w.Start([] {}, TThreadPriority::tpNormal));
  w.Stop();
}

// Changes are made in a network namespace of the test's own, so nothing
// on the machine is touched. Where namespaces are not permitted the test
// is skipped.
TEST(AddressWatcherTest, ReportsAnAddressChange) {
  std::atomic<int> calls{0};
  // The thread only records its outcome here, since GTEST_SKIP inside the lambda would leave just
  // the lambda. The join orders these plain variables; the counter is atomic because the callback
  // bumps it.
  std::string skip;
  std::vector<NetAdapter> before, after;
  bool notifying = false;
  TEvent changed(true, false);
  std::thread t([&] {
    // unshare moves only the calling thread, which is why this runs in a thread of its own.
    // Threads started from it later inherit the new namespace.
    if (unshare(CLONE_NEWNET) != 0) {
      skip = std::string("no private network namespace: ") + std::strerror(errno);
      return;
    }
    before = NetEnumAdapters();
    TNetAddressWatcher w;
    w.Start(
        [&] {
          ++calls;
          changed.Set();
        },
        TThreadPriority::tpNormal);
    notifying = w.Notifying();
    // Bring the namespace's own loopback adapter up: a link and an address change.
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq ifr{};
    std::strcpy(ifr.ifr_name, "lo");
    // The current flags are read first so that setting IFF_UP keeps the others.
    ioctl(s, SIOCGIFFLAGS, &ifr);
    ifr.ifr_flags |= IFF_UP;
    const bool up = ioctl(s, SIOCSIFFLAGS, &ifr) == 0;
    close(s);
    if (!up) {
      skip = "cannot configure the private namespace";
      w.Stop();
      return;
    }
    // The result is not checked here; the call count decides after the join.
    if (notifying) changed.Wait(10000);
    after = NetEnumAdapters();
    w.Stop();
  });
  t.join();
  if (!skip.empty()) GTEST_SKIP() << skip;
  EXPECT_EQ(FindLoopback(before), nullptr);  // down and without address at first
  EXPECT_NE(FindLoopback(after), nullptr);
  // Placed after the list checks, which must hold even without notifications.
  if (!notifying) GTEST_SKIP() << "rtnetlink notifications not permitted";
  // Link and address changes may be reported separately, so more than one call is fine.
  EXPECT_GE(calls.load(), 1);
}

}  // namespace

/*
 * Exercises IPv4 text conversion and UDP sockets over loopback only. The fixture binds a server
 * and a client to ports picked by the kernel, and the tests send from one to the other, then check
 * payload, sender, truncation and how a wait ends. Reads come in three forms: waiting with a
 * time-out and optional stop event, a single read with time-out 0, and a batch read into
 * caller-owned slots. Tests that expect several datagrams poll with a deadline, as a send that has
 * returned need not mean the data can be read yet.
 */
#include "platform/io/Udp.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

namespace {

TEST(IpTextTest, FormatAndParse) {
  EXPECT_EQ(IpFormat(IpMake(192, 168, 1, 10)), "192.168.1.10");
  EXPECT_EQ(IpFormat(IpMake(0, 0, 0, 0)), "0.0.0.0");
  EXPECT_EQ(IpFormat(IpMake(255, 255, 255, 255)), "255.255.255.255");
  // Network order: the first octet is the first byte in memory.
  const uint32_t a = IpMake(10, 20, 30, 40);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&a)[0], 10);
  // The octets 10, 20, 30, 40 are 0A, 14, 1E, 28 in hex, with the first octet highest.
  EXPECT_EQ(IpToHostOrder(a), 0x0A141E28u);
  EXPECT_EQ(IpFromHostOrder(0xC0A8010Au), IpMake(192, 168, 1, 10));
  // The whole 127.x.x.x block counts as loopback, not just 127.0.0.1.
  EXPECT_TRUE(IpIsLoopback(IpMake(127, 9, 8, 7)));
  EXPECT_FALSE(IpIsLoopback(IpMake(128, 0, 0, 1)));

  struct Case {
    const char* text;
    bool ok;
    uint32_t value;
  };
  // Leading zeros are decimal, so "010" is 10 and not octal 8, but an octet has at most three
  // digits: "0004" is refused although its value would fit. Spaces and signs, which strtol would
  // skip or take, are refused too.
  const Case cases[] = {
      {"192.168.1.10", true, IpMake(192, 168, 1, 10)},
      {"127.0.0.1", true, IpMake(127, 0, 0, 1)},
      {"000.010.1.255", true, IpMake(0, 10, 1, 255)},
      {"256.1.1.1", false, 0},
      {"1.2.3", false, 0},
      {"1.2.3.4.5", false, 0},
      {"1..3.4", false, 0},
      {" 1.2.3.4", false, 0},
      {"1.2.3.4 ", false, 0},
      {"+1.2.3.4", false, 0},
      {"1.2.3.0004", false, 0},
      {"a.b.c.d", false, 0},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    uint32_t v = 0xDEADBEEF;
    EXPECT_EQ(IpParse(c.text, v), c.ok) << c.text;
    // The value is checked only on success; what a failed parse leaves in v is not laid down here.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// Port 0 lets the kernel choose a free port, so test runs side by side do not collide. The client
// is bound as well, which gives it a known port to compare with the sender the server reports.
class UdpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Create());
    ASSERT_TRUE(server_.Bind(IpLoopback(), 0));
    ASSERT_NE(server_.LocalPort(), 0);
    ASSERT_TRUE(client_.Create());
    ASSERT_TRUE(client_.Bind(IpLoopback(), 0));
  }
  TUdpSocket server_, client_;
};

TEST_F(UdpTest, RoundTripOnLoopback) {
  EXPECT_EQ(server_.LocalAddress(), IpLoopback());
  const std::string req = "ping";
  ASSERT_TRUE(client_.SendTo(IpLoopback(), server_.LocalPort(), req.data(), req.size()));
  char buf[64];
  std::size_t got = 0;
  UdpPeer from;
  ASSERT_EQ(server_.ReceiveFrom(buf, sizeof buf, got, from, 5000), IoResult::Done);
  EXPECT_EQ(std::string(buf, got), req);
  EXPECT_EQ(from.address, IpLoopback());
  EXPECT_EQ(from.port, client_.LocalPort());

  // The reply goes to the address and port just received, which shows that the reported peer can
  // be used as a destination unchanged.
  ASSERT_TRUE(server_.SendTo(from.address, from.port, "pong!", 5));
  ASSERT_EQ(client_.WaitReadable(5000), IoResult::Done);
  // Asking for the size leaves the datagram queued: the receive after it still gets all 5 bytes,
  // and only then does the size drop to 0.
  EXPECT_EQ(client_.NextDatagramSize(), 5u);
  ASSERT_EQ(client_.ReceiveFrom(buf, sizeof buf, got, from, 5000), IoResult::Done);
  EXPECT_EQ(std::string(buf, got), "pong!");
  EXPECT_EQ(from.port, server_.LocalPort());
  EXPECT_EQ(client_.NextDatagramSize(), 0u);
}

TEST_F(UdpTest, ReceiveTimesOutAndStopEventEndsIt) {
  char buf[16];
  std::size_t got = 0;
  UdpPeer from;
  uint64_t t0 = MonotonicMs();
  EXPECT_EQ(server_.ReceiveFrom(buf, sizeof buf, got, from, 150), IoResult::Timeout);
  // Ten milliseconds under the time-out, to leave room for clock rounding.
  EXPECT_GE(MonotonicMs() - t0, 140u);

  TEvent stop(false, false);
  std::thread setter([&] {
    Sleep(100);
    stop.Set();
  });
  t0 = MonotonicMs();
  EXPECT_EQ(server_.ReceiveFrom(buf, sizeof buf, got, from, 30000, &stop), IoResult::Stopped);
  EXPECT_LT(MonotonicMs() - t0, 15000u);
  setter.join();
  EXPECT_FALSE(stop.IsSet());  // auto-reset: taken by the wait
}

// A read without a wait takes what is pending, one datagram a call, cut
// datagrams flagged, and then says there is nothing (never blocks).
TEST_F(UdpTest, ReadWithoutWaitDrainsWhatIsPending) {
  const std::string big(300, 'y');
  ASSERT_TRUE(client_.SendTo(IpLoopback(), server_.LocalPort(), "a", 1));
  ASSERT_TRUE(client_.SendTo(IpLoopback(), server_.LocalPort(), big.data(), big.size()));
  ASSERT_EQ(server_.WaitReadable(5000), IoResult::Done);
  char buf[100];
  std::size_t got = 0;
  UdpPeer from;
  // Starts true, so the check after the first read proves that the call clears the flag for a
  // datagram that fits.
  bool truncated = true;
  ASSERT_EQ(server_.ReceiveFrom(buf, sizeof buf, got, from, 0, nullptr, &truncated), IoResult::Done);
  EXPECT_EQ(std::string(buf, got), "a");
  EXPECT_FALSE(truncated);
  EXPECT_EQ(from.port, client_.LocalPort());
  // Loopback delivers in order; the second may still be on its way.
  const uint64_t t0 = MonotonicMs();
  IoResult r;
  // Only Timeout is retried; Done or an error leaves the loop at once, and the deadline keeps a
  // lost datagram from hanging the test.
  while ((r = server_.ReceiveFrom(buf, sizeof buf, got, from, 0, nullptr, &truncated)) == IoResult::Timeout &&
         MonotonicMs() - t0 < 5000)
    Sleep(1);
  ASSERT_EQ(r, IoResult::Done);
  EXPECT_EQ(got, sizeof buf);
  EXPECT_TRUE(truncated);
  // The 200 bytes cut from the second datagram are gone. They must not turn up as a further read.
  EXPECT_EQ(server_.ReceiveFrom(buf, sizeof buf, got, from, 0), IoResult::Timeout);
  EXPECT_EQ(got, 0u);
}

// Everything that waits comes in one call, in order, each with its sender
// and a cut one flagged; an empty socket gives 0, a closed one -1.
TEST_F(UdpTest, ReceiveWaitingTakesAllPendingDatagramsInOneCall) {
  const std::string big(300, 'z');
  ASSERT_TRUE(client_.SendTo(IpLoopback(), server_.LocalPort(), "one", 3));
  ASSERT_TRUE(client_.SendTo(IpLoopback(), server_.LocalPort(), big.data(), big.size()));
  ASSERT_TRUE(client_.SendTo(IpLoopback(), server_.LocalPort(), "three", 5));
  uint8_t bufs[4][100];
  UdpDatagram slots[4];
  // The slots only point at these buffers. They are set up once and used for each call in the
  // loop, so ReceiveWaiting must leave data and cap as they are.
  for (int i = 0; i < 4; ++i) {
    slots[i].data = bufs[i];
    slots[i].cap = sizeof bufs[i];
  }
  std::vector<std::string> seen;
  const uint64_t t0 = MonotonicMs();
  while (seen.size() < 3 && MonotonicMs() - t0 < 5000) {
    const int n = server_.ReceiveWaiting(slots, 4);
    // A -1 ends the test here instead of polling on until the deadline.
    ASSERT_GE(n, 0);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(slots[i].from.port, client_.LocalPort());
      // The sizes are 3, 100 and 5, and only the 300-byte datagram fills its slot. The test for
      // 100 would not do for a datagram of exactly that length, which fits without a cut.
      EXPECT_EQ(slots[i].truncated, slots[i].size == 100) << i;
      // Copied out at once, because the next call writes into the same buffers.
      seen.emplace_back(reinterpret_cast<char*>(slots[i].data), slots[i].size);
    }
    if (n == 0) Sleep(1);
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "one");
  EXPECT_EQ(seen[1], big.substr(0, 100));
  EXPECT_EQ(seen[2], "three");
  EXPECT_EQ(server_.ReceiveWaiting(slots, 4), 0);
  // With no slots an open socket gives 0, as when nothing waits; -1 is kept for failure.
  EXPECT_EQ(server_.ReceiveWaiting(slots, 0), 0);
  TUdpSocket closed;
  EXPECT_EQ(closed.ReceiveWaiting(slots, 4), -1);
}

// The same cut as in the read without a wait, but through a call that may block. The flag starts
// false here, so it must be set by the call.
TEST_F(UdpTest, LongDatagramIsCutAndFlagged) {
  std::string big(300, 'x');
  ASSERT_TRUE(client_.SendTo(IpLoopback(), server_.LocalPort(), big.data(), big.size()));
  char buf[100];
  std::size_t got = 0;
  UdpPeer from;
  bool truncated = false;
  ASSERT_EQ(server_.ReceiveFrom(buf, sizeof buf, got, from, 5000, nullptr, &truncated), IoResult::Done);
  EXPECT_EQ(got, sizeof buf);
  EXPECT_TRUE(truncated);
}

TEST(UdpBindTest, RefusesTheAllOnesAddressAndReportsTheChosenPort) {
  TUdpSocket s;
  ASSERT_TRUE(s.Create());
  EXPECT_TRUE(s.SetReuseAddr(true));
  EXPECT_TRUE(s.SetBroadcast(true));
  // All ones reads the same in either byte order. The refusal must leave the socket open and
  // unbound, since the next Bind uses it again.
  EXPECT_FALSE(s.Bind(0xFFFFFFFFu, 0));
  EXPECT_EQ(s.LastError(), EINVAL);
  ASSERT_TRUE(s.Bind(IpLoopback(), 0));
  const uint16_t port = s.LocalPort();
  EXPECT_NE(port, 0);
  s.Close();
  EXPECT_FALSE(s.IsOpen());
  EXPECT_FALSE(s.SendTo(IpLoopback(), port, "x", 1));
  // The same port can be bound again once it is free.
  TUdpSocket again;
  ASSERT_TRUE(again.Create());
  EXPECT_TRUE(again.Bind(IpLoopback(), port));
  EXPECT_EQ(again.LocalPort(), port);
}

// A "broadcast" to a settable address: the loopback network's broadcast
// address where the kernel allows it, else a unicast loopback address.
// Nothing here ever goes to 255.255.255.255 or a real adapter.
TEST(UdpBroadcastTest, BroadcastToTheLoopbackNetwork) {
  TUdpSocket rx;
  ASSERT_TRUE(rx.Create());
  ASSERT_TRUE(rx.SetReuseAddr(true));
  uint32_t target = IpMake(127, 255, 255, 255);
  // Whether this bind succeeds picks the path: true tries a real broadcast, false goes straight to
  // unicast.
  bool broadcast = rx.Bind(target, 0);
  if (!broadcast) {
    // The fallback starts from a fresh socket, so nothing set on the first one carries over.
    rx.Close();
    ASSERT_TRUE(rx.Create());
    target = IpLoopback();
    ASSERT_TRUE(rx.Bind(target, 0));
  }
  const uint16_t port = rx.LocalPort();
  TUdpSocket tx;
  ASSERT_TRUE(tx.Create());
  ASSERT_TRUE(tx.Bind(IpLoopback(), 0));
  if (broadcast) {
    // Without SO_BROADCAST the kernel refuses a broadcast destination.
    EXPECT_FALSE(tx.SendTo(target, port, "d", 1));
    // EACCES shows that the send failed for want of the permission and not for lack of a route.
    EXPECT_EQ(tx.LastError(), EACCES);
    ASSERT_TRUE(tx.SetBroadcast(true));
    broadcast = tx.SendTo(target, port, "discover", 8);
    if (!broadcast) {
      // The kernel does not route it: fall back to unicast loopback.
      rx.Close();
      // Binding to port 0 again may give another port, so the value saved in port is stale from
      // here on. The unicast send below therefore asks rx for its port.
      ASSERT_TRUE(rx.Create());
      target = IpLoopback();
      ASSERT_TRUE(rx.Bind(target, 0));
    }
  }
  // Reached from both fallbacks: the broadcast address could not be bound, or the send to it
  // failed.
  if (!broadcast) {
    ASSERT_TRUE(tx.SendTo(target, rx.LocalPort(), "discover", 8));
  }
  char buf[16];
  std::size_t got = 0;
  UdpPeer from;
  ASSERT_EQ(rx.ReceiveFrom(buf, sizeof buf, got, from, 5000), IoResult::Done);
  // This is the first datagram rx sees, so the refused "d" was not delivered.
  EXPECT_EQ(std::string(buf, got), "discover");
  EXPECT_TRUE(IpIsLoopback(from.address));
  EXPECT_EQ(from.port, tx.LocalPort());
}

}  // namespace

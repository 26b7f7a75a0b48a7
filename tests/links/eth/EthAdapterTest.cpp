// The PC's adapter list, the saved adapter, the watcher, and the socket
// thread's own behaviour.
#include <atomic>

#include "EthFixture.h"

namespace {

// Checks how the Ethernet link turns the PC's network addresses into a list, picks one by the
// saved MAC and IP and follows changes while it runs, then how its socket thread binds, refuses an
// address and stops. The adapter tests edit the vector behind Source() and have it read again by a
// refresh call or the poked watcher. A change the watcher notices takes two steps: the watcher
// moves the selection and raises ETH_ADAPTERS_CHANGED, then NetAdapterChanged clears the flag,
// saves a changed choice and calls the window hooks. The socket tests run WaitingCycle as the
// thread's work.
const uint8_t kMacA[6] = {0x02, 0, 0, 0, 0, 0x0A};
const uint8_t kMacB[6] = {0x02, 0, 0, 0, 0, 0x0B};

// A function static can be reached from the captureless lambda given to NetSetAdapterSource. Its
// content outlives a test, so SetUp assigns it anew.
std::vector<NetAdapter>& Source() {
  static std::vector<NetAdapter> s;
  return s;
}

class EthAdapterTest : public EthTest {
 protected:
  void SetUp() override {
    // The base SetUp installs and lists its own two addresses, so it has to run before this source
    // replaces them.
    EthTest::SetUp();
    Source() = {LoopAdapter(IpLoopback(), kMacA, 8, "lo"), LoopAdapter(IpMake(127, 0, 0, 5), kMacA, 8, "lo"),
                LoopAdapter(IpMake(127, 0, 0, 6), kMacA, 16, "lo"),
                LoopAdapter(IpMake(127, 1, 0, 9), kMacB, 24, "a-rather-long-adapter-name")};
    NetSetAdapterSource([] { return Source(); });
    NetRefreshAdapterList();
  }
};

TEST_F(EthAdapterTest, OneRecordPerAddressWithoutTheLoopbackHost) {
  const auto list = NetAdapterList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(NetAdapterCount(), 3);
  EXPECT_EQ(NetCountIpv4Addresses(Source()), 3);
  EXPECT_EQ(list[0].Entry.Address, IpMake(127, 0, 0, 5));
  EXPECT_EQ(list[1].Entry.Address, IpMake(127, 0, 0, 6));
  EXPECT_EQ(list[1].Entry.Mask, IpMake(255, 255, 0, 0));
  EXPECT_EQ(list[2].Entry.Mask, IpMake(255, 255, 255, 0));
  EXPECT_TRUE(std::equal(kMacB, kMacB + 6, list[2].Entry.Mac));
  EXPECT_STREQ(list[2].AdapterName, "a-rather-long-adapter-name");
  EXPECT_EQ(Utf16FieldToWide(list[2].FriendlyName, 150), L"a-rather-long-adapter-name");

  EXPECT_EQ(NetRefreshAdapterList(), 0) << "nothing changed";
  Source().pop_back();
  EXPECT_EQ(NetRefreshAdapterList(), 1);
  EXPECT_EQ(NetAdapterCount(), 2);
}

TEST_F(EthAdapterTest, TheSavedAddressChoosesAmongTheAddressesOfOneAdapter) {
  std::memcpy(Settings.EthAdapterMac, kMacA, 6);
  Settings.EthAdapterIp = IpMake(127, 0, 0, 6);
  EXPECT_EQ(NetFindSavedAdapter(), 1);
  Settings.EthAdapterIp = IpMake(10, 0, 0, 1);  // gone: the adapter's first address
  EXPECT_EQ(NetFindSavedAdapter(), 0);
  std::memcpy(Settings.EthAdapterMac, kMacB, 6);
  EXPECT_EQ(NetFindSavedAdapter(), 2);
}

TEST_F(EthAdapterTest, AMissingSavedAdapterSelectsTheFirstAndBecomesTheSavedOne) {
  const uint8_t gone[6] = {0x02, 9, 9, 9, 9, 9};
  std::memcpy(Settings.EthAdapterMac, gone, 6);
  Settings.EthAdapterIp = IpMake(10, 9, 9, 9);
  NetRefreshAdapters();
  EXPECT_EQ(E().SelectedAdapterIndex.load(), 0);
  EXPECT_EQ(NetSelectedAdapter().Address, IpMake(127, 0, 0, 5));
  EXPECT_TRUE(std::equal(kMacA, kMacA + 6, Settings.EthAdapterMac));
  EXPECT_EQ(Settings.EthAdapterIp, IpMake(127, 0, 0, 5));
}

TEST_F(EthAdapterTest, WithoutAddressesNothingIsSelectedAndNothingConnects) {
  Source().clear();
  NetRefreshAdapters();
  EXPECT_EQ(NetAdapterCount(), 0);
  EXPECT_EQ(NetSelectedAdapter().Address, 0u);
  EXPECT_FALSE(NetStartDiscovery(0));
  EXPECT_EQ(NetConnect(0), NetConnectResult::NoAdapter);
  // EthFixedIp does not change the answer: without a PC address NetConnect still ends in
  // NoAdapter.
  Settings.EthFixedIp = 1;
  EXPECT_EQ(NetConnect(0), NetConnectResult::NoAdapter);
}

TEST_F(EthAdapterTest, TheWatcherFollowsAChangeAndTheTimerRefreshesTheWindows) {
  std::memcpy(Settings.EthAdapterMac, kMacB, 6);
  Settings.EthAdapterIp = IpMake(127, 1, 0, 9);
  NetRefreshAdapters();
  ASSERT_EQ(E().SelectedAdapterIndex.load(), 2);
  NetLinkStart();
  ASSERT_TRUE(NetWatcherRunning());

  // Static, so that the captureless hooks below can write them, and set again by hand because a
  // repeated run would find the old values. The start value -1 is no index, which tells "not
  // called" from a refill with index 0.
  static std::atomic<int> refilled{-1};
  static std::atomic<int> repaints{0};
  refilled = -1;
  repaints = 0;
  NetHooks().adaptersChanged = [](int index) { refilled = index; };
  NetHooks().repaintStatusBars = [] { repaints++; };

  // The saved adapter gets a second address, listed in front of its first.
  Source().insert(Source().end() - 1, LoopAdapter(IpMake(127, 0, 0, 7), kMacB, 8, "a-rather-long-adapter-name"));
  NetWatcherPoke();
  ASSERT_TRUE(WaitUntil([] { return (E().EthFlags.load() & ETH_ADAPTERS_CHANGED) != 0; }));
  EXPECT_EQ(NetSelectedAdapter().Address, IpMake(127, 1, 0, 9)) << "the same adapter again";
  NetAdapterChanged();
  EXPECT_EQ(E().EthFlags.load() & ETH_ADAPTERS_CHANGED, 0);
  EXPECT_EQ(refilled.load(), 3);
  EXPECT_EQ(repaints.load(), 1);

  // The saved adapter unplugged: the first record, remembered by the timer.
  Source().pop_back();
  Source().pop_back();
  NetWatcherPoke();
  ASSERT_TRUE(WaitUntil([] { return (E().EthFlags.load() & ETH_ADAPTERS_CHANGED) != 0; }));
  EXPECT_EQ(NetSelectedAdapter().Address, IpMake(127, 0, 0, 5));
  EXPECT_EQ(Settings.EthAdapterIp, IpMake(127, 1, 0, 9)) << "the watcher does not write the settings";
  NetAdapterChanged();
  // The settings follow the selection here, in NetAdapterChanged, and not when the watcher moved
  // it.
  EXPECT_EQ(Settings.EthAdapterIp, IpMake(127, 0, 0, 5));
  EXPECT_TRUE(std::equal(kMacA, kMacA + 6, Settings.EthAdapterMac));
  EXPECT_EQ(refilled.load(), 0);

  NetAdapterChanged();  // nothing new: no refresh
  EXPECT_EQ(repaints.load(), 2);
  // EthStopLink in TearDown calls NetLinkStop again, so stopping must also work on a link that is
  // already stopped.
  NetLinkStop();
  EXPECT_FALSE(NetWatcherRunning());
}

// ---------------------------------------------------------------- socket thread
std::atomic<int> g_cycles{0};

// Stands in for the link's exchange. It counts its entry before it waits, so a test that sees the
// count rise knows the thread has reached this cycle; the wait is long enough that a quick return
// has to come from ev.
int WaitingCycle(TUdpSocket* s, TEvent* ev, uint32_t, uint16_t, uint8_t*, uint32_t) {
  g_cycles++;
  s->WaitReadable(20000, ev);
  return 2;
}

class SckTrdTest : public EthTest {};

// Port 0 lets the system choose, and LocalPort reports the choice. The first thread object is
// stopped before the second binds the same address and port, so that its socket no longer holds
// them. Neither thread is started, so SckTrdStop must cope with that too; it also sets the
// caller's pointer to null.
TEST_F(SckTrdTest, BindingWithPortZeroKeepsTheSystemsPortForTheNextBind) {
  auto* t = new SckTrd(true, &WaitingCycle, TThreadPriority::tpNormal);
  ASSERT_TRUE(t->HasSocket());
  t->Bind(PcAddress(), 0);
  const uint16_t port = t->LocalPort();
  EXPECT_NE(port, 0);
  EXPECT_EQ(t->LocalAddress(), PcAddress());
  SckTrdStop(t);
  EXPECT_EQ(t, nullptr);

  t = new SckTrd(true, &WaitingCycle, TThreadPriority::tpNormal);
  t->Bind(PcAddress(), port);
  EXPECT_EQ(t->LocalPort(), port);
  EXPECT_TRUE(CoreMessages().empty());
  SckTrdStop(t);
}

TEST_F(SckTrdTest, TheBroadcastAddressIsRefused) {
  auto* t = new SckTrd(true, &WaitingCycle, TThreadPriority::tpNormal);
  t->Bind(0xFFFFFFFFu, 0);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Invalid IP Address!");
  EXPECT_EQ(CoreMessages()[0].Caption, L"Error");
  // Masked, because the flags may hold other bits beside the icon.
  EXPECT_EQ(CoreMessages()[0].Flags & kMbIconError, kMbIconError);
  // The refused bind leaves the socket without a port.
  EXPECT_EQ(t->LocalPort(), 0);
  delete t;
}

TEST_F(SckTrdTest, StoppingEndsTheWaitingCycleAndStartsNoOther) {
  g_cycles = 0;
  auto* t = new SckTrd(true, &WaitingCycle, TThreadPriority::tpTimeCritical);
  t->Bind(PcAddress(), 0);
  // Set to running first, so that the kLinkStopped checked at the end shows a real change of
  // state.
  L().LinkState.store(kLinkRunning);
  t->Start();
  // Stopping before the first cycle has begun would not show that a wait gets ended.
  ASSERT_TRUE(WaitUntil([] { return g_cycles.load() == 1; }));
  const uint64_t start = MonotonicMs();
  SckTrdStop(t);
  EXPECT_LT(MonotonicMs() - start, 5000u) << "the wait was not ended";
  // Still 1: the thread left after the interrupted cycle instead of calling WaitingCycle once
  // more.
  EXPECT_EQ(g_cycles.load(), 1);
  EXPECT_EQ(L().LinkState.load(), kLinkStopped);
}

}  // namespace

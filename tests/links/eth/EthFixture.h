// Fresh records, an open send queue, DeviceType 2 and a loopback PC
// adapter (127.0.0.2) for every test; helpers to wait on the link.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "links/eth/Netcom.h"
#include "links/eth/SckNet.h"
#include "links/eth/Scknetclx.h"
#include "links/eth/netifx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageReplies.h"
#include "links/msg/MessageRequests.h"
#include "platform/io/Adapters.h"
#include "platform/io/Udp.h"
#include "platform/sys/Tick.h"
#include "tests/links/LinkTestSupport.h"
#include "tests/support/CoreMessageLog.h"
#include "tests/support/WaitUntil.h"

// The dictionary's stand-in, the control source left out.
inline bool EthFakeDescriptor(const void* address, VarWriteDescriptor& d, uint16_t) {
  return FakeImageDescriptor(address, d);
}

// A datagram of the exchange: length, sequence, read order, then the messages.
inline Bytes EthGram(uint8_t seq, uint8_t order, const std::vector<Bytes>& messages) {
  Bytes d(3, 0);
  for (const Bytes& m : messages) d.insert(d.end(), m.begin(), m.end());
  DatagramSetLength(d.data(), static_cast<uint16_t>(d.size()));
  DatagramSetSequence(d.data(), seq, false);
  d[2] = order;
  return d;
}

// A status reply (48 bytes) whose alarm word tells it apart.
inline Bytes EthStatusMsg(uint32_t alarm) {
  Bytes m(50, 0);
  MsgPutHeader(m.data(), 50, CMD_POLL, 2);
  std::memcpy(m.data() + 2 + 4, &alarm, 4);
  return m;
}

inline const uint8_t kPcMac[6] = {0x02, 0x00, 0x00, 0x00, 0x00, 0xAA};

inline NetAdapter LoopAdapter(uint32_t address, const uint8_t mac[6], uint8_t prefix = 8, const char* name = "lo") {
  NetAdapter a;
  a.name = name;
  a.index = 1;
  a.address = address;
  a.prefixLength = prefix;
  a.netmask = NetMaskFromPrefix(prefix);
  std::memcpy(a.mac, mac, 6);
  a.up = a.running = true;
  return a;
}

// Points the Ethernet link at a drive on loopback (the simulated drives):
// its discovery and data ports, the loopback broadcast address when the
// drive listens for broadcasts (else its unicast address), and two loopback
// adapters; opens the queue and lists the adapters.
inline void EthPointLinkAtLoopbackDrive(uint16_t discoveryPort, uint16_t dataPort, bool driveHearsBroadcast) {
  NetHooks() = NetUiHooks{};
  NetConfigDefaults();
  NetConfig().BroadcastAddress.store(driveHearsBroadcast ? IpMake(127, 255, 255, 255) : IpLoopback());
  NetConfig().DiscoveryPort.store(discoveryPort);
  NetConfig().DataPort.store(dataPort);
  NetSetAdapterSource([] {
    return std::vector<NetAdapter>{LoopAdapter(IpLoopback(), kPcMac), LoopAdapter(IpMake(127, 0, 0, 2), kPcMac)};
  });
  LinkQueueOpen();
  NetRefreshAdapters();
}

// Stops the Ethernet link and its searches and puts back what a test set:
// adapters, queue, hooks, settings.
inline void EthStopLink() {
  NetDisconnect();
  NetLinkStop();
  EXPECT_TRUE(NetWaitDiscoveries(10000));
  NetSetAdapterSource({});
  NetFreeAdapters();
  LinkQueueClose();
  NetHooks() = NetUiHooks{};
  NetConfigDefaults();
}

class EthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshLinkRecords(2);
    InstallCoreMessageLog();
    DrvHost().buildWriteDescriptor = &EthFakeDescriptor;
    NetHooks() = NetUiHooks{};
    NetConfigDefaults();
    // Never the real broadcast address or a real adapter.
    NetConfig().BroadcastAddress.store(IpMake(127, 255, 255, 255));
    NetConfig().DiscoveryPort.store(1);
    NetConfig().DataPort.store(1);
    NetSetAdapterSource([] {
      return std::vector<NetAdapter>{LoopAdapter(IpLoopback(), kPcMac), LoopAdapter(PcAddress(), kPcMac)};
    });
    LinkQueueOpen();
    NetRefreshAdapters();
  }

  void TearDown() override {
    EthStopLink();
    DropLinkRecords();
  }

  static uint32_t PcAddress() { return IpMake(127, 0, 0, 2); }
  static LinkRecords& L() { return DrvLink(); }
  static EthLinkState& E() { return EthState(); }
  static bool LinkUp() { return LinkFlagTest(0, LF0_LINK_UP); }
  static bool ImageRead() { return LinkFlagTest(1, LF1_IMAGE_READ); }
};

// The simulated VC2 drive on loopback, found and connected over Ethernet
// (DeviceType 2), with the whole image read and the oscilloscope's hooks
// installed, as the main frame leaves things after a connect.
#pragma once
#include <memory>

#include "scope/core/OscHooks.h"
#include "sim/vc2/SimVc2Drive.h"
#include "tests/links/eth/EthFixture.h"
#include "tests/scope/ScopeFixture.h"

namespace scopetest {

class EthScopeTest : public EthTest {
 protected:
  static constexpr uint32_t kLong = 20000;  // generous: a loaded machine is slow, a hang is not

  void SetUp() override {
    EthTest::SetUp();
    OscSortCatalogues();
    guard_ = std::make_unique<CatalogueGuard>();
    ASSERT_TRUE(sim_.StartEthernet());
    EthPointLinkAtLoopbackDrive(sim_.DiscoveryPort(), sim_.DataPort(),
                                sim_.Drive().BroadcastListening(sim_.DiscoveryPort()));
    Connect();
    OscInstallHooks();
  }
  void TearDown() override {
    _OscxVar.CaptureRunning.store(0);
    EthTest::TearDown();
    guard_.reset();
    g_OscDefaultsHooks = OscDefaultsHooks{};
  }
  // Discovery, claim, identity and image; then normal exchanges. The flag
  // of an earlier connection's image read is cleared first, so the wait is
  // for this connection's.
  void Connect() {
    LinkFlagClear(1, LF1_IMAGE_READ | LF1_NORMAL_COM);
    ASSERT_TRUE(NetStartDiscovery(0));
    ASSERT_TRUE(WaitUntil([] { return NetTakeDiscoveryFinished(); }, kLong));
    ASSERT_EQ(NetDiscoveredDrives().size(), 1u);
    ASSERT_EQ(NetConnect(0), NetConnectResult::Started);
    ASSERT_TRUE(WaitUntil([] { return LinkFlagTest(1, LF1_IMAGE_READ); }, kLong)) << "image not read";
    LinkFlagSet(1, LF1_NORMAL_COM);
  }
  TSimVc2Drive sim_;
  std::unique_ptr<CatalogueGuard> guard_;
};

}  // namespace scopetest

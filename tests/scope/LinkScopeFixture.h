// The simulated VC2 drive connected over a link (USB or Ethernet) with the
// whole image read, the program's start-up wiring (each line's oscilloscope
// record) and the oscilloscope's hooks installed, as the main frame leaves
// things after a connect. The catalogues are kept and put back, and
// the hooks removed, after each test.
#pragma once
#include <memory>

#include "scope/core/OscHooks.h"
#include "sim/vc2/SimVc2Drive.h"
#include "tests/links/eth/EthFixture.h"
#include "tests/links/usb/UsbFixture.h"
#include "tests/scope/ScopeFixture.h"
#include "tests/support_wiring/ProgramServices.h"

namespace scopetest {

// Link: the link fixture; ConnectDrive starts the drive and connects.
template <class Link>
class LinkScopeTest : public Link {
 protected:
  static constexpr uint32_t kLong = 20000;  // generous: a loaded machine is slow, a hang is not

  void SetUp() override {
    Link::SetUp();
    OscSortCatalogues();
    guard_ = std::make_unique<CatalogueGuard>();
    ConnectDrive();
    // Each line's oscilloscope record, as the program installs it.
    wiring_ = std::make_unique<testwiring::ProgramServices>();
    OscInstallHooks();
  }
  void TearDown() override {
    _OscxVar.CaptureRunning.store(0);
    Link::TearDown();  // also puts DrvHost back
    wiring_.reset();
    guard_.reset();
    g_OscDefaultsHooks = OscDefaultsHooks{};
    Vc1Hooks() = Vc1LinkHooks{};
  }
  virtual void ConnectDrive() = 0;

  TSimVc2Drive sim_;
  std::unique_ptr<CatalogueGuard> guard_;
  std::unique_ptr<testwiring::ProgramServices> wiring_;
};

class UsbScopeTest : public LinkScopeTest<UsbTest> {
 protected:
  void ConnectDrive() override {
    Start(1);
    ASSERT_TRUE(sim_.StartUsb());
    UsbListPrepare(&combo_);
    ASSERT_TRUE(ConnectAndRead());
    LinkFlagSet(1, LF1_NORMAL_COM);  // as the main frame does after the image read
  }
};

// DeviceType 2: found by discovery on loopback and claimed.
class EthScopeTest : public LinkScopeTest<EthTest> {
 protected:
  void ConnectDrive() override {
    ASSERT_TRUE(sim_.StartEthernet());
    EthPointLinkAtLoopbackDrive(sim_.DiscoveryPort(), sim_.DataPort(),
                                sim_.Drive().BroadcastListening(sim_.DiscoveryPort()));
    Connect();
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
};

}  // namespace scopetest

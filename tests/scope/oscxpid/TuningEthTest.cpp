// Closing the tuning window with the generator on over Ethernet: the same
// bounded wait for the off request as over USB (loopback only).
#include "links/Debugx.h"
#include "platform/ui/UiTest.h"
#include "scope/Oscx/Oscx.h"
#include "scope/OscxPid/Oscx_pid_set.h"
#include "tests/support_wiring/ProgramServices.h"
#include "tests/links/eth/EthFixture.h"
#include "tests/scope/oscxpid/TuningClose.h"
#include "tests/sim/vc2/SimVc2Drive.h"

namespace {

// Brings the link up step by step, because each stage uses the result of the one before: the
// simulated drive listens, discovery finds exactly one drive, index 0 of that list is connected,
// the image is read and the compatibility flag follows. A failed ASSERT in SetUp skips the test
// body, but TearDown still runs.
class TuningEth : public EthTest {
 protected:
  std::unique_ptr<testwiring::ProgramServices> wiring_;
  void SetUp() override {
    EthTest::SetUp();
    UiTest::EnsureApplication();
    boxes_ = std::make_unique<UiTest::MessageBoxRecorder>();
    OscSettingsDefaults();
    wiring_ = std::make_unique<testwiring::ProgramServices>();
    ASSERT_TRUE(sim_.StartEthernet());
    EthPointLinkAtLoopbackDrive(sim_.DiscoveryPort(), sim_.DataPort(),
                                sim_.Drive().BroadcastListening(sim_.DiscoveryPort()));
    ASSERT_TRUE(NetStartDiscovery(0));
    ASSERT_TRUE(WaitUntil([] { return NetTakeDiscoveryFinished(); }));
    ASSERT_EQ(NetDiscoveredDrives().size(), 1u);
    ASSERT_EQ(NetConnect(0), NetConnectResult::Started);
    ASSERT_TRUE(WaitUntil(ImageRead));
    ASSERT_TRUE(WaitUntil([] { return LinkFlagTest(0, LF0_FW_COMPATIBLE); }));
    LinkFlagSet(1, LF1_NORMAL_COM);  // what the main frame does next
  }
  // The window is closed while the services and the message-box recorder still exist, and the
  // Ethernet link goes down last, so a close that still has to send finds a link.
  void TearDown() override {
    OscPidCloseWindow();
    wiring_.reset();
    boxes_.reset();
    EthTest::TearDown();
  }
  TSimVc2Drive sim_;
  std::unique_ptr<UiTest::MessageBoxRecorder> boxes_;
};

TEST_F(TuningEth, ClosingWithTheGeneratorOnWaitsUntilTheOffRequestIsAnswered) {
  CloseWithTheGeneratorOn(sim_, *boxes_);
}

}  // namespace

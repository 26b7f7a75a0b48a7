// The positioning test inside the program: the VC2 main frame connected
// over USB to the simulated drive, the window opened as the oscilloscope
// opens it. The frame's virtual-input band, its remote button, the
// reconnection that prepares the drive again and the shutdown that gives
// it back while the link still runs.
#include <mutex>

#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/vc2/main/frame/FrameFixture.h"
#include "vc2/commissioning/Vc2InstallCommissioning.h"
#include "vc2/commissioning/Vc2pos_quote_test.h"

namespace {

// Connect() waits for this flag to be set, and the reconnection test waits for it to clear.
bool NormalCom() { return LinkFlagTest(1, LF1_NORMAL_COM); }

class PosTestFrame : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    sim_.SetStatusBit(9, 1, true);  // not under remote control
    sim_.SetImageU16(218, 0);
  }
  // Also runs when a failed ASSERT left the window open, so the form is freed before the base
  // fixture is torn down. After a test that closed the window itself, this is a second call.
  void TearDown() override {
    FreePosQuoteTestForm();
    Vc2FrameTest::TearDown();
  }
  // Takes the first entry of the port list, so the list must already be filled. It does not start
  // the simulator, which lets a test call it again after a disconnect.
  bool Connect() {
    Frame()->ComboBox_com->ItemIndex = 0;
    UiTest::Click(Frame()->BitBtn_connect);
    return PumpUntil(NormalCom);
  }
  bool StartAndConnect() {
    if (!sim_.StartUsb()) return false;
    Start(1, 2);
    if (!PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000)) return false;
    return Connect();
  }
  // Requests are queued, so a test drains the queue before it reads the drive's image or its
  // recorded procedures.
  bool Idle() {
    return PumpUntil([] { return DrvQueueCount() == 0; }, 10000);
  }
  // Searches one snapshot of the recorded procedures from index `from` on; a `from` at or past the
  // end finds nothing.
  bool SawProc(uint8_t code, uint16_t value, std::size_t from) {
    const auto all = sim_.Procedures();
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i].code == code && all[i].value == value) return true;
    return false;
  }
  TSimVc2Drive sim_;
};

TEST_F(PosTestFrame, TheBandIsLockedWhileOpenAndTheRemoteButtonGoesBackOnlyWhenItWasUp) {
  UiTest::MessageBoxRecorder boxes;
  for (const bool remoteBefore : {false, true}) {
    // Only the first pass (false) connects; on the second the `||` stops early and the same
    // connection is used again.
    ASSERT_TRUE(remoteBefore || StartAndConnect());
    ASSERT_TRUE(Idle());
    Frame()->SpeedButton_bus_remote->Down = remoteBefore;
    OscOpenPositioningTest();
    TVC2Form_pos_quote_test* w = VC2Form_pos_quote_test;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Frame()->SpeedButton_bus_remote->Down());
    ASSERT_NE(Frame()->ToolBar_io_power_operational, nullptr);
    EXPECT_FALSE(Frame()->ToolBar_io_power_operational->Enabled());
    ASSERT_TRUE(Idle());
    // Taken once the opening's requests are done: with 7 procedures recorded by then, the search
    // starts at index 7 and sees only what closing sent.
    const std::size_t mark = sim_.Procedures().size();
    FreePosQuoteTestForm();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Frame()->SpeedButton_bus_remote->Down(), remoteBefore);
    EXPECT_EQ(SawProc(3, 1, mark), !remoteBefore);
    EXPECT_TRUE(Frame()->ToolBar_io_power_operational->Enabled());
  }
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(PosTestFrame, AReconnectionPreparesTheDriveAgain) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(StartAndConnect());
  OscOpenPositioningTest();
  ASSERT_NE(VC2Form_pos_quote_test, nullptr);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(sim_.ImageU16(146), 12);
  UiTest::Click(Frame()->BitBtn_disconnect);
  ASSERT_TRUE(PumpUntil([] { return !NormalCom(); }));
  // Cleared so that a 12 read later can only come from a new write, not from the first
  // preparation.
  sim_.SetImageU16(146, 0);  // the drive restarted meanwhile
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(PumpUntil([&] { return sim_.ImageU16(146) == 12; })) << "prepared again";
  EXPECT_NE(VC2Form_pos_quote_test, nullptr);
}

TEST_F(PosTestFrame, TheFramesShutdownGivesTheDriveBackWhileTheLinkRuns) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(StartAndConnect());
  ASSERT_TRUE(Idle());
  const std::vector<uint8_t> before = sim_.ReadImage(0, kDriveImageSize);
  OscOpenPositioningTest();
  ASSERT_TRUE(Idle());
  // Without this difference the final comparison would pass even if opening had changed nothing.
  EXPECT_NE(sim_.ReadImage(0, kDriveImageSize), before);
  Frame()->Shutdown();
  EXPECT_EQ(VC2Form_pos_quote_test, nullptr);
  EXPECT_FALSE(PosTestRestorePending());
  // No Idle() comes after Shutdown(), so the restore must be complete when Shutdown() returns.
  EXPECT_EQ(sim_.ReadImage(0, kDriveImageSize), before);
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace

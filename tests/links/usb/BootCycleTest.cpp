// The VC2 cycle while the drive runs its boot loader: the start steps, the
// firmware records and the end, against the simulated drive's loader.
#include "UsbFixture.h"
#include "links/usb/UsbBootFlash.h"

namespace {

class BootCycle : public UsbTest {
 protected:
  void SetUp() override {
    UsbTest::SetUp();
    ASSERT_TRUE(OpenBootLoader(1, sim_));
    _UsbFlshDat& f = _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat;
    for (uint32_t i = 0; i < 3; ++i) {
      f.Records[i].Address = 0x00100000u + 256 * i;
      std::memset(f.Records[i].Data, static_cast<int>(i + 1), 256);
    }
    f.RecordCount.store(3);
  }

  // The start values sent so far.
  std::vector<int> Starts() {
    std::vector<int> v;
    for (const auto& m : sim_.Received(CMD_FW_CONTAINER)) {
      if (m.bytes.size() == 4 && m.bytes[2] == 0) v.push_back(m.bytes[3]);
    }
    return v;
  }

  TSimVc2Drive sim_;
};

}  // namespace

TEST_F(BootCycle, FailedStartStepRestartsTheTransfer) {
  ComCtrlRecord& c = _VxCm._DrvAfeCm._Comx._ComCtrl;
  sim_.SetBootStepResult(2);
  for (int i = 0; i < 20 && Starts().size() < 2; ++i) DrvUsbCycle();
  ASSERT_EQ(Starts(), (std::vector<int>{4, 5}));
  sim_.SetBootStepResult(3);
  for (int i = 0; i < 20 && Starts().size() < 3; ++i) DrvUsbCycle();
  ASSERT_EQ(Starts(), (std::vector<int>{4, 5, 6}));
  sim_.SetBootStepResult(2);
  for (int i = 0; i < 20 && Starts().size() < 4; ++i) DrvUsbCycle();
  EXPECT_EQ(Starts(), (std::vector<int>{4, 5, 6, 4}));
  EXPECT_EQ(c.UsbFlshDat.ContainerTransferPhase.load(), 1);
}

TEST_F(BootCycle, WholeTransferEndsBackInNormalMode) {
  ComCtrlRecord& c = _VxCm._DrvAfeCm._Comx._ComCtrl;
  sim_.SetBootStepResult(2);
  for (int i = 0; i < 300 && !(c.UsbFlshDat.FlashStatusFlags.load() & 0x10); ++i) DrvUsbCycle();
  EXPECT_TRUE(c.UsbFlshDat.FlashStatusFlags.load() & 0x10);
  const auto starts = Starts();
  ASSERT_EQ(starts.size(), 34u);
  EXPECT_EQ(starts.front(), 4);
  EXPECT_EQ(starts.back(), 37);
  EXPECT_EQ(sim_.FirmwareRecords(), 3u);
  EXPECT_EQ(sim_.FirmwareUpdates(), 1u);
  // Record 0 is marked as the first one.
  const auto fw = sim_.Received(CMD_FW_CONTAINER);
  int records = 0;
  for (const auto& m : fw) {
    if (m.bytes.size() == 263) {
      EXPECT_EQ(m.bytes[2], records == 0 ? 0x11 : 0x01);
      ++records;
    }
  }
  EXPECT_EQ(records, 3);
  EXPECT_EQ(DrvLink().LinkMode.load(), 1);
  EXPECT_EQ(c.UsbFlshDat.FlashPhase.load(), 0);
  // The end message is not answered: a short pause, then the device is
  // closed while the drive restarts.
  EXPECT_NE(std::find(Pauses().begin(), Pauses().end(), 200u), Pauses().end());

  // Back to normal: the next cycles identify the drive again.
  for (int i = 0; i < 50 && !LinkFlagTest(0, LF0_IDENTITY_OK); ++i) DrvUsbCycle();
  EXPECT_TRUE(LinkFlagTest(0, LF0_IDENTITY_OK));
}

TEST_F(BootCycle, FirmwareThatDoesNotFitIsRefused) {
  UsbCycleHost().firmwareFitsDrive = nullptr;
  ComCtrlRecord& c = _VxCm._DrvAfeCm._Comx._ComCtrl;
  for (int i = 0; i < 5 && !(c.UsbFlshDat.FlashStatusFlags.load() & 0x02); ++i) DrvUsbCycle();
  EXPECT_TRUE(c.UsbFlshDat.FlashStatusFlags.load() & 0x02);
  EXPECT_TRUE(Starts().empty());
  EXPECT_EQ(DrvLink().LinkMode.load(), 1);
}

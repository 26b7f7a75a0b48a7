// The transfer through the boot loader on both lines (one engine): block
// preparation, records, end, refusals, the wait for each result and the
// time-out of a loader that never comes, against the simulated drive.
#include "UsbFixture.h"
#include "links/usb/UsbBootFlash.h"

namespace {

// The tick source is a lambda without captures, so the tick it returns has to live outside the
// tests.
uint32_t g_now = 0;

class LoaderTransfer : public UsbTest, public ::testing::WithParamInterface<SimLine> {
 protected:
  LoaderTransfer() : sim_(GetParam()) {}

  void SetUp() override {
    UsbTest::SetUp();
    ASSERT_TRUE(OpenBootLoader(Afe() ? 3 : 1, sim_));
    SetRecords(1);
  }

  void TearDown() override {
    // The fixed tick is removed first, because the base class then disconnects and stops the link,
    // which should not run on a clock that stands still.
    SetTickSource(nullptr);
    UsbTest::TearDown();
  }

  bool Afe() const { return GetParam() == SimLine::Afe; }
  _UsbFlshDat& Img() { return _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat; }
  ComCtrlRecord& Ctrl() { return _VxCm._DrvAfeCm._Comx._ComCtrl; }

  // Each record has its own address and fill byte: record 2 lies at 0xFFF80200 and is filled with
  // 3. The count is stored once the contents are in place.
  void SetRecords(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      Img().Records[i].Address = 0xFFF80000u + 256 * i;
      std::memset(Img().Records[i].Data, static_cast<int>(i + 1), 256);
    }
    Img().RecordCount.store(n);
  }

  void Cycle() { Afe() ? AfeUsbCycle() : DrvUsbCycle(); }
  // The condition is tested before each cycle and once more after the last, so one that already
  // holds costs no cycle.
  template <class Pred>
  bool CycleUntil(Pred p, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (p()) return true;
      Cycle();
    }
    return p();
  }

  std::vector<SimVc2Message> Fw() { return sim_.Received(CMD_FW_CONTAINER); }
  // A preparation request is four bytes long with 0 in byte 2; byte 3 carries the block number.
  std::vector<int> Prepares() {
    std::vector<int> v;
    for (const auto& m : Fw())
      if (m.bytes.size() == 4 && m.bytes[2] == 0) v.push_back(m.bytes[3]);
    return v;
  }
  int Records() {
    int n = 0;
    // A record message is 263 bytes: three of header, four of address and 256 of data.
    for (const auto& m : Fw()) n += m.bytes.size() == 263;
    return n;
  }

  TSimVc2Drive sim_;
};

}  // namespace

TEST_P(LoaderTransfer, OneRecordImageSendsBlocksTheFirstRecordAndTheEnd) {
  ASSERT_TRUE(CycleUntil([&] { return (Img().FlashStatusFlags.load() & 0x10) != 0; }));
  std::vector<int> blocks;
  // Blocks 4 to 37 are 34 messages at positions 0 to 33, which puts the only record at 34 and the
  // end request at 35.
  for (int b = 4; b <= 37; ++b) blocks.push_back(b);
  EXPECT_EQ(Prepares(), blocks);
  const auto fw = Fw();
  std::vector<std::size_t> sizes;
  for (const auto& m : fw) sizes.push_back(m.bytes.size());
  ASSERT_GE(fw.size(), 36u);
  EXPECT_EQ(fw[34].bytes.size(), 263u);
  EXPECT_EQ(fw[34].bytes[2], 0x11);
  EXPECT_EQ(Le32(fw[34].bytes, 3), 0xFFF80000u);
  EXPECT_EQ(fw[35].bytes.size(), 3u);
  EXPECT_EQ(fw[35].bytes[2], 2);
  EXPECT_EQ(sim_.FirmwareRecords(), 1u);
  EXPECT_EQ(sim_.FirmwareUpdates(), 1u);
  EXPECT_EQ(DrvLink().LinkMode.load(), 1);
  EXPECT_EQ(Img().FlashPhase.load(), 0);
}

TEST_P(LoaderTransfer, PreparationProgressRunsFromZeroTo33) {
  // The start values lie outside the expected result, so the test also fails if phase 1 is never
  // seen.
  uint32_t lowest = 1000, highest = 0;
  for (int i = 0; i < 400 && Img().ContainerTransferPhase.load() != 2; ++i) {
    Cycle();
    if (Img().ContainerTransferPhase.load() == 1) {
      // The total is 33, not 34, because progress counts the steps from block 4 to block 37.
      EXPECT_EQ(Img().FlashProgress.Total.load(), 33u);
      lowest = std::min(lowest, Img().FlashProgress.Position.load());
      highest = std::max(highest, Img().FlashProgress.Position.load());
    }
  }
  EXPECT_EQ(lowest, 0u);
  EXPECT_EQ(highest, 33u);
}

TEST_P(LoaderTransfer, RefusedBlockTenStartsOverFromPhaseZero) {
  ASSERT_TRUE(CycleUntil([&] { return !Prepares().empty() && Prepares().back() == 9; }));
  // Result 3 is a refusal. It is set once block 9 has gone out, so that block 10 is the one to
  // meet it.
  sim_.SetBootStepResult(3);
  ASSERT_TRUE(CycleUntil([&] { return Prepares().back() == 10; }));
  ASSERT_TRUE(CycleUntil([&] { return Img().ContainerTransferPhase.load() == 0; }, 20));
  // Acceptance must be back before the retry, or block 4 would be refused as well.
  sim_.SetBootStepResult(2);
  ASSERT_TRUE(CycleUntil([&] { return Prepares().back() == 4; }, 20));
  EXPECT_EQ(Img().ContainerTransferPhase.load(), 1);
}

TEST_P(LoaderTransfer, RecordZeroIsAnsweredBeforeRecordOneGoes) {
  SetRecords(3);
  ASSERT_TRUE(CycleUntil([&] { return !Prepares().empty() && Prepares().back() == 37; }));
  // Block 37 is accepted; the loader will not judge record 0 yet.
  sim_.SetBootStepResult(0);
  // Without a verdict the transfer has to stand still: twenty cycles pass, and record 0 is still
  // the only one sent.
  for (int i = 0; i < 20; ++i) Cycle();
  EXPECT_EQ(Records(), 1);
  EXPECT_EQ(Img().ContainerTransferPhase.load(), 2);
  // Its verdict comes with a later status.
  sim_.SetBootStepResult(2);
  sim_.SetStatusBit(0, 5, true);
  ASSERT_TRUE(CycleUntil([&] { return (Img().FlashStatusFlags.load() & 0x10) != 0; }));
  EXPECT_EQ(sim_.FirmwareRecords(), 3u);
}

TEST_P(LoaderTransfer, ALoaderThatNeverComesIsReportedOnceAfterTwoSeconds) {
  g_now = 100000;
  // The tick is fixed before the request is made, so the two seconds pass only when the test moves
  // g_now.
  SetTickSource([] { return g_now; });
  sim_.SetBootLoader(false);
  // The drive is out of its loader and will not enter it on a restart, so the wait can end only by
  // time-out.
  sim_.SetRestartIntoLoader(false);
  Ctrl().RequestFlags.store(0x02);
  // The request to leave has the same three-byte form as the end of a transfer.
  auto ends = [&] {
    int n = 0;
    for (const auto& m : Fw()) n += m.bytes.size() == 3;
    return n;
  };
  ASSERT_TRUE(CycleUntil([&] { return ends() == 1; }, 20));
  // Cycles alone must not bring the report, as the tick has not moved; 2001 ms then passes the
  // limit by one.
  for (int i = 0; i < 10; ++i) Cycle();
  EXPECT_FALSE(Ctrl().RequestFlags.load() & 0x04);
  g_now += 2001;
  ASSERT_TRUE(CycleUntil([&] { return (Ctrl().RequestFlags.load() & 0x04) != 0; }, 10));
  // The report stays for the window; no second leave request goes out.
  for (int i = 0; i < 20; ++i) Cycle();
  EXPECT_TRUE(Ctrl().RequestFlags.load() & 0x04);
  EXPECT_EQ(ends(), 1);
}

TEST_P(LoaderTransfer, RestartOnlySendsJustTheEnd) {
  // SetUp has already loaded a record, yet flag 0x08 skips preparation and records and sends only
  // the end, which takes the drive out of its loader.
  Ctrl().RequestFlags.store(0x08);
  ASSERT_TRUE(CycleUntil([&] { return (Img().FlashStatusFlags.load() & 0x10) != 0; }, 50));
  EXPECT_TRUE(Prepares().empty());
  EXPECT_EQ(Records(), 0);
  EXPECT_FALSE(sim_.BootLoader());
}

INSTANTIATE_TEST_SUITE_P(Lines, LoaderTransfer, ::testing::Values(SimLine::Vc2, SimLine::Afe),
                         [](const ::testing::TestParamInfo<SimLine>& i) {
                           return std::string(i.param == SimLine::Afe ? "Afe" : "Vc2");
                         });

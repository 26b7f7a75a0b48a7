// A dead-time run end to end: the window, the real USB link and its thread,
// the simulated drive running its scripted procedure.
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/vc2/commissioning/ProcUsbFixture.h"
#include "vc2/commissioning/Vc2formxdeadtimecmp.h"
#include "tests/vc2/commissioning/FreeWindow.h"

namespace {

// Follows the dead-time window through a complete run, a silent drive, an alarm and a refused
// start. SetUp connects, gives the simulated drive a known table and shows the window, so a test
// has only to script a disturbance, wait for Start and click it. The window changes when TickUntil
// calls its monitor handler on this thread. The table must reach offset 5472 of the host's image
// when a run completes and leave it untouched when one aborts; the image is read under ImageLock.
class DeadTimeUsb : public ProcUsbTest {
 protected:
  void SetUp() override {
    UsbTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(ConnectDrive());
    table_.resize(256);
    // The byte wraps at 256: i=37 gives 262, stored as 6. As 7 is odd, all 256 values differ, so a
    // misplaced chunk cannot pass the comparison.
    for (int i = 0; i < 256; ++i) table_[i] = static_cast<uint8_t>(i * 7 + 3);
    sim_.SetProcTable(table_);
    w_ = new TVC2FormDeadTimeCmp(nullptr);
    VC2FormDeadTimeCmp = w_;
    w_->Timer_monitor_seriale->Enabled = false;  // ticked below, on this thread
    w_->FormShow(nullptr);
  }
  void TearDown() override {
    // The window is closed while the link is still up, then the base takes the link down.
    CloseWindow(w_, VC2FormDeadTimeCmp);
    ProcUsbTest::TearDown();
  }
  // Ticks the window every few milliseconds until cond holds.
  bool TickUntil(const std::function<bool()>& cond, uint32_t ms = 20000) {
    return WaitUntil(cond, ms, [this] {
      w_->Timer_monitor_serialeTimer(nullptr);
      Sleep(2);
    });
  }
  UnicodeString Message() const { return MessageText(w_->RichEdit_taratura); }
  bool ImageHasTable() {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    return std::memcmp(_VC2.DriveImage[0] + 5472, table_.data(), 256) == 0;
  }
  Bytes ImageTable() {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    return Bytes(_VC2.DriveImage[0] + 5472, _VC2.DriveImage[0] + 5728);
  }

  TVC2FormDeadTimeCmp* w_ = nullptr;
  Bytes table_;
};

TEST_F(DeadTimeUsb, ARunCopiesTheDrivesTableAtCompletion) {
  ASSERT_TRUE(TickUntil([this] { return w_->BitBtn_start->Enabled(); }));
  UiTest::Click(w_->BitBtn_start);
  ASSERT_TRUE(w_->Run.S.Running);
  ASSERT_TRUE(TickUntil([this] { return !w_->Run.S.Running; }));
  EXPECT_TRUE(ImageHasTable());
  EXPECT_EQ(Message(), L"Acquisizione \"tempi morti\" Ok!");
  EXPECT_EQ(w_->Panel_Rs2_dat->Caption(), L"0.62500");
  const auto procs = sim_.Procedures();
  ASSERT_FALSE(procs.empty());
  EXPECT_EQ(procs.back().code, 15);
  EXPECT_EQ(procs.back().value, 1);
  EXPECT_GE(sim_.ProcStep(), 16u);
}

TEST_F(DeadTimeUsb, ADriveFallingSilentMidRunGivesOneAbortAndCopiesNothing) {
  // Copied before the run, since the abort is judged by the image being the same afterwards,
  // whatever it held.
  const Bytes before = ImageTable();
  sim_.SetProcSilentAt(6);
  ASSERT_TRUE(TickUntil([this] { return w_->BitBtn_start->Enabled(); }));
  UiTest::Click(w_->BitBtn_start);
  // Waits up to 30 s instead of 20, as the window has to notice the silence by itself.
  ASSERT_TRUE(TickUntil([this] { return !w_->Run.S.Running; }, 30000));
  EXPECT_EQ(Message(), UnicodeString(ProcAbortText()));
  EXPECT_TRUE(w_->BitBtn_close->Enabled());
  EXPECT_EQ(ImageTable(), before);
  // Once: more ticks while the drive stays silent show it no more.
  w_->RichEdit_taratura->Clear();
  // The message was cleared first, so an abort reported again within these 600 ms would be seen.
  const uint64_t until = MonotonicMs() + 600;
  TickUntil([until] { return MonotonicMs() >= until; });
  EXPECT_EQ(Message(), L"");
  EXPECT_EQ(ImageTable(), before);
}

}  // namespace

namespace {

TEST_F(DeadTimeUsb, AnAlarmMidRunAbortsAtTheNextBlock) {
  const Bytes before = ImageTable();
  sim_.SetProcAlarmAt(4, 0x40);
  ASSERT_TRUE(TickUntil([this] { return w_->BitBtn_start->Enabled(); }));
  UiTest::Click(w_->BitBtn_start);
  ASSERT_TRUE(TickUntil([this] { return !w_->Run.S.Running; }));
  EXPECT_EQ(Message(), UnicodeString(ProcAbortText()));
  EXPECT_EQ(ImageTable(), before);
  // Stop does nothing while the alarm lasts.
  UiTest::Click(w_->BitBtn_stop);
  // Looks at the queue rather than at the drive: the click must not even queue a procedure
  // command.
  EXPECT_FALSE(DrvIsQueued(CMD_SET_PROC));
  EXPECT_EQ(Message(), UnicodeString(ProcAbortText()));
}

TEST_F(DeadTimeUsb, ARefusedStartKeepsTheWindowWaitingUntilStop) {
  sim_.SetProcRefuse(true);
  ASSERT_TRUE(TickUntil([this] { return w_->BitBtn_start->Enabled(); }));
  UiTest::Click(w_->BitBtn_start);
  // Five requests received show that the window keeps asking although the drive never started the
  // procedure.
  ASSERT_TRUE(TickUntil([this] { return sim_.ReceivedCount(CMD_REQ_BLOCK) >= 5; }));
  EXPECT_TRUE(w_->Run.S.Running) << "no time-out ends the wait";
  EXPECT_FALSE(sim_.ProcRunning());
  EXPECT_TRUE(w_->BitBtn_stop->Enabled()) << "Stop is usable while the run flag is set";
  UiTest::Click(w_->BitBtn_stop);
  EXPECT_FALSE(w_->Run.S.Running);
  // The click clears Running at once, but the stop still has to reach the drive, so its arrival is
  // waited for.
  ASSERT_TRUE(WaitUntil([this] { return sim_.Procedures().back().value == 0; }));
  EXPECT_EQ(sim_.Procedures().back().code, 15);
}

}  // namespace

// The USB link's rest while it carries nothing but the keep-alive: one
// keep-alive a frame tick, answered during the rest (one wake-up each), a
// queued write leaves at once, a request queued meanwhile gets its own
// reply, and a drive that stops answering is still detected at the fifth
// failure.
#include <cstring>

#include "UsbFixture.h"
#include "tests/links/LinkWakes.h"
#include "tests/links/RestTiming.h"
#include "tests/links/Vc2TestVariable.h"

namespace {

// The bus key of a field is its offset in image 0, Modbus column, two bytes.
bool OffsetDescriptor(const void* address, VarWriteDescriptor& d, uint16_t) {
  return FakeImageDescriptor(address, d, 1);
}

class UsbRest : public UsbTest {
 protected:
  void SetUp() override {
    UsbTest::SetUp();
    DrvHost().buildWriteDescriptor = &OffsetDescriptor;
    Start(1);
    ASSERT_TRUE(sim_.StartUsb());
    sim_.AddVariable(1, kVarOffset, 0, kVarOffset, 2);
    sim_.SetReplyHook([logs = logs_](const SimVc2Message& r, std::vector<Bytes>&) {
      if (r.command == CMD_POLL) logs->polls.Note();
      if (r.command == CMD_WRITE_VAR) logs->writes.Note();
    });
    UsbListPrepare(&combo_);
    ASSERT_EQ(Items().size(), 1u);
  }
  void TearDown() override {
    UsbTest::TearDown();
    sim_.SetReplyHook(nullptr);
  }
  TSimVc2Drive sim_;
  // The hook holds the logs: the drive's thread may still call it after
  // the fixture's members are gone.
  std::shared_ptr<ArrivalLogs> logs_ = std::make_shared<ArrivalLogs>();
  ArrivalLog& polls_ = logs_->polls;
  ArrivalLog& writes_ = logs_->writes;
};

}  // namespace

TEST_F(UsbRest, AnIdleLinkSendsOneKeepAliveAFrameTick) {
  ASSERT_TRUE(ConnectForWindows());
  const std::size_t from = polls_.Count();
  ASSERT_TRUE(WaitUntil([&] { return polls_.Count() >= from + 61; }));
  const double median = Median(polls_.Intervals(from));
  EXPECT_GE(median, 15.0);
  EXPECT_LE(median, 25.0);
  EXPECT_EQ(DrvLink().UsbFailCount.load(), 0);
}

TEST_F(UsbRest, AWriteQueuedDuringARestLeavesAtOnce) {
  ASSERT_TRUE(ConnectForWindows());
  ExpectWritesQueuedInRestsLeaveAtOnce(
      polls_, writes_,
      [](int k) {
        const uint16_t v = static_cast<uint16_t>(k);
        std::lock_guard<std::mutex> lk(_VC2.ImageLock);
        std::memcpy(_VC2.DriveImage[0] + kVarOffset, &v, 2);
      },
      [] { DrvSendVar(&_VC2.DriveImage[0][kVarOffset]); });
  EXPECT_EQ(sim_.ImageU16(kVarOffset), 20);
}

TEST_F(UsbRest, ADriveThatFallsSilentWhileTheLinkRestsIsClosedAtTheFifthFailure) {
  ASSERT_TRUE(ConnectForWindows());
  const std::size_t from = polls_.Count();
  ASSERT_TRUE(WaitUntil([&] { return polls_.Count() >= from + 5; }));
  const unsigned connects = sim_.ReceivedCount(CMD_CONNECT);
  const uint64_t silent = MonotonicMs();
  sim_.Drive().DropReplies(5);
  // Five reply time-outs of 400 ms; no rest after a failed exchange.
  ASSERT_TRUE(WaitUntil([&] { return sim_.ReceivedCount(CMD_CONNECT) > connects; }));
  EXPECT_LT(MonotonicMs() - silent, 5u * 400u + 1500u);
  ASSERT_TRUE(WaitUntil([] { return LinkFlagTest(1, LF1_IMAGE_READ) && LinkFlagTest(0, LF0_IDENTITY_OK); }));
}

TEST_F(UsbRest, TextTheDriveIsStillSendingKeepsTheFullPace) {
  ASSERT_TRUE(ConnectForWindows());
  const std::size_t idle = polls_.Count();
  ASSERT_TRUE(WaitUntil([&] { return polls_.Count() >= idle + 3; }));
  // Each keep-alive answered with text is followed at once by the next.
  for (int k = 0; k < 30; ++k) sim_.QueueText("line " + std::to_string(k) + "\r\n");
  const std::size_t from = polls_.Count();
  ASSERT_TRUE(WaitUntil([&] { return sim_.PendingTexts() == 0; }));
  const std::size_t to = polls_.Count();
  ASSERT_GE(to - from, 25u);
  std::vector<double> gaps = polls_.Intervals(from);
  gaps.resize(to - from - 1);
  EXPECT_LT(Median(gaps), 5.0);
  // Then the link rests again.
  ASSERT_TRUE(WaitUntil([&] { return polls_.Count() >= to + 21; }));
  EXPECT_GE(Median(polls_.Intervals(to)), 15.0);
}

// The keep-alive goes before the rest and its reply, a USB frame later, is
// read when the rest ends: the link thread wakes once a keep-alive, not
// once for the reply and again for the end of the rest.
TEST_F(UsbRest, AnIdleLinkWakesOnceAKeepAlive) {
  ASSERT_TRUE(ConnectForWindows());
  sim_.Drive().DelayReplies(1);  // a full-speed device answers in the next frame
  std::size_t from = polls_.Count();
  ASSERT_TRUE(WaitUntil([&] { return polls_.Count() >= from + 5; }));
  from = polls_.Count();
  const long wakes = LinkThreadWakes();
  ASSERT_TRUE(WaitUntil([&] { return polls_.Count() >= from + 50; }));
  const double perKeepAlive = static_cast<double>(LinkThreadWakes() - wakes) / static_cast<double>(polls_.Count() - from);
  EXPECT_LT(perKeepAlive, 1.5);
  EXPECT_EQ(DrvLink().UsbFailCount.load(), 0);
}

// A request queued while a keep-alive's reply is still to be read gets its
// own reply: a read list (answered only by its own code) queued at once,
// 5 and 15 ms into rests is answered each time, and no exchange fails.
TEST_F(UsbRest, ARequestQueuedWhileAKeepAliveIsOwedGetsItsOwnReply) {
  ASSERT_TRUE(ConnectForWindows());
  sim_.Drive().DelayReplies(1);
  ExpectTestVariableReadsQueuedInRestsAnswered(polls_, sim_);
  EXPECT_EQ(DrvLink().UsbFailCount.load(), 0);
  EXPECT_EQ(_VC2.Replies.Unexpected.load(), 0u);
}

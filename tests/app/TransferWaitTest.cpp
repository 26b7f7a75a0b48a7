// The transfer window fails as soon as the link drops: on each line that
// waits on the send queue, connected to the simulated drive, the drive
// reports another control source (the frame reads its whole image behind
// the window) and falls silent as the read begins. The link gives up
// after its retries; the window closes then, long before the stall bound
// of a link that stays up, and tells the user the transfer failed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ProgramStartFixture.h"
#include "core/ByteOrder.h"
#include "links/forms/TransferWaitForm.h"
#include "platform/sys/Tick.h"

namespace {

struct WaitLine {
  const char* name;
  uint8_t deviceType;
  SimLine sim;
  uint32_t controlSourceAt;  // the ControlSource word in the drive's image
};

// The lines that wait on the send queue.
const WaitLine kLines[] = {{"Vc2", kDeviceVc2Usb, SimLine::Vc2, 90}, {"Afe", kDeviceAfe, SimLine::Afe, 94}};

class TransferWaitTest : public ProgramStartTest, public ::testing::WithParamInterface<WaitLine> {};

constexpr uint32_t kStall = 400;  // a short stall bound
constexpr int kBlockMs = 150;     // a slow drive's delay of each image block

// The program's stall bound, set to `ms` while this lives.
class StallBound {
 public:
  explicit StallBound(uint32_t ms) : before_(TransferStallMs) { TransferStallMs = ms; }
  ~StallBound() { TransferStallMs = before_; }
  StallBound(const StallBound&) = delete;
  StallBound& operator=(const StallBound&) = delete;

 private:
  uint32_t before_;
};

TEST_P(TransferWaitTest, TheWindowFailsAtOnceWhenTheLinkDropsNotAfterTheStall) {
  const WaitLine& l = GetParam();
  ASSERT_EQ(TransferStallMs, 15000u) << "the program's own stall bound";
  TSimVc2Drive* sim = PlugUsbDrive(l.sim);
  ASSERT_NE(sim, nullptr);
  ASSERT_TRUE(StartConnected(l.deviceType));
  UiTest::ClickMenu(form_->Menu_Italiano);

  UiTest::MessageBoxRecorder boxes;
  bool shown = false;
  uint64_t shownAt = 0;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    if (!dynamic_cast<TQueueWaitForm*>(&f) || shown) return;
    shown = true;
    shownAt = MonotonicMs();
    // Left open: the window's own timer has to close it.
  });
  // From the first request of the whole image's read on, the drive answers
  // nothing more, whatever it is asked (the hook owns its state: the
  // drive's thread may call it after the test).
  auto silent = std::make_shared<std::atomic<bool>>(false);
  sim->SetReplyHook([silent](const SimVc2Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (m.command == CMD_READ_BLOCK && m.bytes.size() >= 6 && byteorder::Le16(&m.bytes[4]) >= 512) silent->store(true);
    if (silent->load()) replies.clear();
  });
  sim->SetImageU16(l.controlSourceAt, 2);
  ASSERT_TRUE(PumpUntil([&] { return shown; }, 10000));
  // The window's end is told at once.
  ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 20000));
  const uint64_t took = MonotonicMs() - shownAt;
  EXPECT_EQ(QueueWaitForm, nullptr);
  // The link gives up within a few of its 400 ms exchanges; a wait for the
  // 15 s stall would take all of it.
  EXPECT_LT(took, 10000u);
  EXPECT_EQ(boxes.Calls.front().Text, L"Trasferimento dati non riuscito: il drive non risponde");
  EXPECT_EQ(boxes.Calls.front().Caption, L"Attenzione");
}

// The stall bound counts time without progress, not the transfer's length:
// with a short bound, a whole-image read whose every block the drive
// answers late (the read goes on for several bounds, one block at a time,
// the queue's count standing at one) ends completed with nothing said; a
// read the drive leaves unanswered while it answers everything else ends
// within about two bounds, told as failed (the link, which gives up only
// after its retries, is still up then).
class TransferStallTest : public TransferWaitTest {
 protected:
  // The drive reports another control source and its whole image is read
  // behind the window, each block answered late (moving) or never
  // (frozen): how long the window stood, from its showing to its closing.
  void ReadTheImageBehindTheWindow(bool moving) {
    const WaitLine& l = GetParam();
    TSimVc2Drive* sim = PlugUsbDrive(l.sim);
    ASSERT_NE(sim, nullptr);
    ASSERT_TRUE(StartConnected(l.deviceType));
    UiTest::ClickMenu(form_->Menu_Italiano);
    const StallBound bound(kStall);
    uint64_t shownAt = 0;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      if (dynamic_cast<TQueueWaitForm*>(&f) && !shownAt) shownAt = MonotonicMs();
    });
    // The hook owns its state: the drive's thread may call it after the test.
    auto reading = std::make_shared<std::atomic<bool>>(true);
    sim->SetReplyHook([reading, moving](const SimVc2Message& m, std::vector<std::vector<uint8_t>>& replies) {
      // The image's blocks (a page's block reads are short).
      if (m.command != CMD_READ_BLOCK || m.bytes.size() < 6 || byteorder::Le16(&m.bytes[4]) < 512 || !reading->load())
        return;
      if (moving)
        std::this_thread::sleep_for(std::chrono::milliseconds(kBlockMs));
      else
        replies.clear();
    });
    blocksBefore = sim->ReceivedCount(CMD_READ_BLOCK);
    sim->SetImageU16(l.controlSourceAt, 2);
    ASSERT_TRUE(PumpUntil([&] { return shownAt != 0; }, 10000));
    uint64_t closedAt = 0;
    ASSERT_TRUE(PumpUntil([&] {
      if (!closedAt && QueueWaitForm == nullptr) closedAt = MonotonicMs();
      return closedAt != 0;
    }, 20000));
    reading->store(false);
    took = closedAt - shownAt;
  }
  UiTest::MessageBoxRecorder boxes;
  unsigned blocksBefore = 0;
  uint64_t took = 0;
};

TEST_P(TransferStallTest, AReadThatKeepsMovingOutlastsTheStallBound) {
  ReadTheImageBehindTheWindow(true);
  if (HasFatalFailure()) return;
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? WideToUtf8(boxes.Last().Text.c_str()) : "");
  EXPECT_GT(took, 2 * kStall) << "the read outlasted the bound";
  EXPECT_GE(sim_->ReceivedCount(CMD_READ_BLOCK) - blocksBefore, 9u);
  EXPECT_TRUE(PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); }, 10000));
}

TEST_P(TransferStallTest, AFrozenReadEndsWithinTwoStallBounds) {
  ReadTheImageBehindTheWindow(false);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 5000));
  EXPECT_EQ(boxes.Calls.front().Text, L"Trasferimento dati non riuscito: il drive non risponde");
  EXPECT_GE(took + 50, kStall);
  EXPECT_LT(took, 2 * kStall) << "ended by the stall bound, not by the link giving up";
}

INSTANTIATE_TEST_SUITE_P(Lines, TransferStallTest,
                         ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Lines, TransferWaitTest,
                         ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

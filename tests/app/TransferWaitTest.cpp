// The transfer window fails as soon as the link drops: on each line that
// waits on the send queue, connected to the simulated drive, the drive
// reports another control source (the frame reads its whole image behind
// the window) and falls silent as the read begins. The link gives up
// after its retries; the window closes then, long before the stall bound
// of a link that stays up, and tells the user the transfer failed.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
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

class TransferWaitTest : public ProgramStartTest, public ::testing::WithParamInterface<WaitLine> {};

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

INSTANTIATE_TEST_SUITE_P(Lines, TransferWaitTest,
                         ::testing::Values(WaitLine{"Vc2", kDeviceVc2Usb, SimLine::Vc2, 90},
                                           WaitLine{"Afe", kDeviceAfe, SimLine::Afe, 94}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

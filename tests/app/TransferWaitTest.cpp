// The transfer window fails as soon as the link drops: on each line that
// waits on the send queue, connected to the simulated drive, the drive
// reports another control source (the frame reads its whole image behind
// the window) and falls silent while the window is up. The link gives up
// after its retries; the window closes then, long before the stall bound
// of a link that stays up, and tells the user the transfer failed.
#include <gtest/gtest.h>

#include <string>

#include "ProgramStartFixture.h"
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
  uint64_t silentAt = 0;
  UiTest::ModalAnswerer modal([&, sim](TForm& f) {
    if (!dynamic_cast<TQueueWaitForm*>(&f) || shown) return;
    shown = true;
    // The drive answers nothing more, whatever it is asked.
    for (unsigned c = 0; c < 256; ++c) sim->SetSilent(static_cast<uint8_t>(c), true);
    silentAt = MonotonicMs();
    // Left open: the window's own timer has to close it.
  });
  // The image's blocks go unanswered from the start of the read.
  sim->SetSilent(CMD_READ_BLOCK, true);
  sim->SetImageU16(l.controlSourceAt, 2);
  ASSERT_TRUE(PumpUntil([&] { return shown; }, 10000));
  // The window's end is told at once.
  ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 20000));
  const uint64_t took = MonotonicMs() - silentAt;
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

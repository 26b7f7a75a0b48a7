// The drive keeps sending the program new images while a page shows the
// live one: each control source the drive switches to makes the frame read
// the whole image again, and meanwhile the page's and the frame's timers
// read the live image as they always do. Every image the drive sent
// reaches the live view (scripts/tsan.sh runs this program: the link
// thread's copy of a finished image and the pages' reads of the live view
// never race).
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "afe/pages/Afefrm_resistenza_fren.h"
#include "afe/tree/AfePageTree.h"
#include "links/LinkMessage.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"

namespace {

// Where the AFE keeps its control source, and bytes no page or frame step
// writes: where each image says which one it is.
constexpr uint32_t kControlSourceOffset = 94;
constexpr uint32_t kMarkOffset = 6000;

uint32_t LiveU32(int view, uint32_t offset) {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  uint32_t v;
  std::memcpy(&v, _AFE.DriveImage[view] + offset, 4);
  return v;
}

using AfeImageUpdateTest = AfeUsbFrameTest;

TEST_F(AfeImageUpdateTest, EveryImageTheDriveSendsReachesTheLiveViewWhileAPageShowsIt) {
  sim_.SetImageU16(kControlSourceOffset, 1);
  ASSERT_TRUE(StartConnected());
  // Its timer syncs its editors with the live image at every tick.
  Open(AfeBrakingResistorNode());
  ASSERT_NE(AfeFrame_resistenza_fren(0), nullptr);
  UiTest::ProcessMessagesFor(200);

  for (uint32_t round = 1; round <= 6; ++round) {
    SCOPED_TRACE(round);
    const uint32_t mark = 0x5A000000u + round;
    const uint16_t source = round % 2 ? 0 : 1;
    sim_.SetImageU32(kMarkOffset, mark);
    sim_.SetImageU16(kControlSourceOffset, source);
    ASSERT_TRUE(Pump([&] { return LiveU32(0, kMarkOffset) == mark && LinkFlagTest(1, LF1_NORMAL_COM); }))
        << "the image the drive sent reaches the live view";
    EXPECT_EQ(LiveU32(0, kControlSourceOffset) & 0xFFFF, source);
    EXPECT_EQ(LiveU32(2, kMarkOffset), mark) << "the saved copy with it";
  }
}

}  // namespace

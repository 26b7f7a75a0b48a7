// The drive keeps sending the program new images while a page shows the
// live one: each control source the drive switches to makes the frame read
// the whole image again, and meanwhile the page's and the frame's timers
// read the live image as they always do. Every image the drive sent
// reaches the live view (scripts/tsan.sh runs this program: the link
// thread's copy of a finished image and the pages' reads of the live view
// never race).
#include <mutex>

#include "FrameFixture.h"
#include "dict/Vc2Fields.h"
#include "links/LinkMessage.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/Vc2frm_limiti.h"

namespace {

// Bytes no page or frame step writes: where each image says which one it is.
constexpr uint32_t kMarkOffset = 6000;

uint32_t LiveU32(uint32_t offset) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  uint32_t v;
  std::memcpy(&v, _VC2.DriveImage[0] + offset, 4);
  return v;
}

class Vc2ImageUpdateTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    sim_.SetStatusBit(9, 1, true);  // not under remote control
    sim_.SetImageU16(kVc2OffControlSource, 1);
  }
  TSimVc2Drive sim_;
};

TEST_F(Vc2ImageUpdateTest, EveryImageTheDriveSendsReachesTheLiveViewWhileAPageShowsIt) {
  ASSERT_TRUE(sim_.StartUsb());
  Start(1, 2);
  ASSERT_TRUE(PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000));
  Frame()->ComboBox_com->ItemIndex = 0;
  UiTest::Click(Frame()->BitBtn_connect);
  ASSERT_TRUE(PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); }));
  // The limits page, opened from its tree entry: its timer syncs its
  // editors with the live image at every tick.
  TTreeNode* limits = nullptr;
  for (TTreeNode* n = Tree()->Items->GetFirstNode(); n && !limits; n = n->GetNext()) {
    const auto* page = static_cast<const PageNode*>(n->GetData());
    if (page && page->PageLoad == &Vc2frm_limiti::PageLoad) limits = n;
  }
  ASSERT_NE(limits, nullptr);
  UiTest::SelectTreeNode(Tree(), limits);
  UiTest::ProcessMessagesFor(200);

  for (uint32_t round = 1; round <= 6; ++round) {
    SCOPED_TRACE(round);
    const uint32_t mark = 0x5A000000u + round;
    const uint16_t source = round % 2 ? 0 : 1;
    sim_.SetImageU32(kMarkOffset, mark);
    sim_.SetImageU16(kVc2OffControlSource, source);
    ASSERT_TRUE(PumpUntil([&] { return LiveU32(kMarkOffset) == mark && LinkFlagTest(1, LF1_NORMAL_COM); }))
        << "the image the drive sent reaches the live view";
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    EXPECT_EQ(ImgU16(_VC2.DriveImage[0], kVc2OffControlSource), source);
    EXPECT_EQ(std::memcmp(_VC2.DriveImage[0] + kMarkOffset, _VC2.DriveImage[2] + kMarkOffset, 4), 0)
        << "the saved copy with it";
  }
}

}  // namespace

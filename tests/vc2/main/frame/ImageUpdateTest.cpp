// The drive keeps sending the program new images while a page shows the
// live one (tests/sim/vc2/SimSourceSwitchImages.h): every image the drive
// sent reaches the live view. scripts/tsan.sh runs this program: the link
// thread's copy of a finished image and the pages' reads of the live view
// never race.
#include "FrameFixture.h"
#include "tests/sim/vc2/SimSourceSwitchImages.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/regulators/Vc2frm_limiti.h"

namespace {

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
  SimSwitchSourceForNewImages(sim_, kVc2OffControlSource, _VC2.ImageLock, _VC2.DriveImage,
                              [](const std::function<bool()>& cond) { return PumpUntil(cond); },
                              [this](unsigned lang) {
                                UiTest::ClickMenu(lang ? form_->Menu_Inglese : form_->Menu_Italiano);
                              });
}

}  // namespace


// The drive keeps sending the program new images while a page shows the
// live one (tests/sim/vc2/SimSourceSwitchImages.h): every image the drive
// sent reaches the live view. scripts/tsan.sh runs this program: the link
// thread's copy of a finished image and the pages' reads of the live view
// never race.
#include <gtest/gtest.h>

#include "afe/pages/Afefrm_resistenza_fren.h"
#include "afe/tree/AfePageTree.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
#include "tests/sim/vc2/SimSourceSwitchImages.h"

namespace {

// Where the AFE keeps its control source.
constexpr uint32_t kControlSourceOffset = 94;

using AfeImageUpdateTest = AfeUsbFrameTest;

TEST_F(AfeImageUpdateTest, EveryImageTheDriveSendsReachesTheLiveViewWhileAPageShowsIt) {
  sim_.SetImageU16(kControlSourceOffset, 1);
  ASSERT_TRUE(StartConnected());
  // Its timer syncs its editors with the live image at every tick.
  Open(AfeBrakingResistorNode());
  ASSERT_NE(AfeFrame_resistenza_fren(0), nullptr);
  UiTest::ProcessMessagesFor(200);
  SimSwitchSourceForNewImages(sim_, kControlSourceOffset, _AFE.ImageLock, _AFE.DriveImage,
                              [](const std::function<bool()>& cond) { return Pump(cond); },
                              [this](unsigned lang) {
                                UiTest::ClickMenu(lang ? form_->Menu_Inglese : form_->Menu_Italiano);
                              });
}

}  // namespace

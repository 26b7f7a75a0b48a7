// The drive keeps sending the program new images while a page shows the
// live one: each bus type chosen live on the field-bus page makes the link
// read the whole image again, and meanwhile the page's and the frame's
// timers read the live image as they always do. Every image the drive sent
// reaches the live view (scripts/tsan.sh runs this program: the link
// thread's copy of a finished image and the pages' reads of the live view
// never race).
#include <cstring>
#include <mutex>
#include <vector>

#include "vc1/main/FrameFixture.h"

using namespace vc1frame;

namespace {

// Bytes no page or frame step writes, the same four so that the image's
// turn into host order leaves them where they are: where each image says
// which one it is.
constexpr uint32_t kMarkOffset = 2000;

bool ViewMarked(int view, uint8_t mark) {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  const uint8_t* p = _VC1.DriveImage[view] + kMarkOffset;
  return p[0] == mark && p[1] == mark && p[2] == mark && p[3] == mark;
}

using Vc1ImageUpdate = Vc1FrameTest;

TEST_F(Vc1ImageUpdate, EveryImageTheDriveSendsReachesTheLiveViewWhileAPageShowsIt) {
  TVC1Frame_field_bus* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenFieldBusPageUnderRemote(page));
  for (uint8_t round = 1; round <= 6; ++round) {
    SCOPED_TRACE(round);
    const uint8_t mark = static_cast<uint8_t>(0xA0 + round);
    sim->Drive().WithImage([mark](std::vector<uint8_t>& img) { std::memset(img.data() + kMarkOffset, mark, 4); });
    // The other bus type each time: the page reads the whole image again
    // behind the queue's window.
    const int type = page->ComboBox_bus_control_type->ItemIndex == 1 ? 2 : 1;
    // Meanwhile the user switches the language back and forth: each switch
    // shows the page's values again from the live image.
    UiTest::ModalAnswerer reloads([&](TForm& w) {
      const uint64_t start = MonotonicMs();
      for (unsigned i = 0; w.ModalResult() == mrNone && MonotonicMs() - start < 10000; ++i) {
        UiTest::ClickMenu(i % 2 ? form_->Menu_Italiano : form_->Menu_Inglese);
        UiTest::ProcessMessagesFor(2);
      }
    });
    UiTest::SelectComboItem(page->ComboBox_bus_control_type, type);
    UiTest::ClickMenu(form_->Menu_Italiano);
    ASSERT_TRUE(PumpUntil([&] { return ViewMarked(0, mark) && ImageValid(); }))
        << "the image the drive sent reaches the live view";
    EXPECT_TRUE(ViewMarked(2, mark)) << "the saved copy with it";
    EXPECT_EQ(page->ComboBox_bus_control_type->ItemIndex, type);
  }
}

}  // namespace

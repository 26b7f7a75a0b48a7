// A page opened from a block while the main frame shows the same page: the
// page has one instance per view, so after the block window closed the
// page is built again in the frame's page area.
#include "core/PageNode.h"
#include "vc2/files/Vc2BlockForm.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/main/frame/FrameFixture.h"

namespace {

int g_creates = 0, g_loads = 0;
TWinControl* g_host = nullptr;
void Create(uint8_t, TWinControl* host) {
  ++g_creates;
  g_host = host;
}
uint8_t Destroy(uint8_t view) {
  g_host = nullptr;
  return view;
}
void Load(uint8_t) { ++g_loads; }
const PageNode kPage{nullptr, nullptr, 0, 0, kPageAllModels, &Create, &Destroy, &Load, nullptr, nullptr, nullptr};
const PageNode kOther{nullptr, nullptr, 0, 0, kPageAllModels, &Create, &Destroy, &Load, nullptr, nullptr, nullptr};

class Vc2BlockFrameTest : public Vc2FrameTest {};

}  // namespace

TEST_F(Vc2BlockFrameTest, ThePageAreaShowsThePageAgainAfterTheBlockWindowClosed) {
  Start(1, 2);
  Frame()->Timer_com->Enabled = false;
  Frame()->Timer_ctrl->Enabled = false;
  ASSERT_EQ(g_Vc2FrameServices.ShowBlockDialog, &Vc2OpenBlockPage);
  const PageNode* before = _VC2.CurrentPageNode[0];
  _VC2.CurrentPageNode[0] = &kPage;
  g_creates = g_loads = 0;
  UiTest::ModalAnswerer modal([](TForm& f) { f.ModalResult = mrCancel; });
  Vc2FrameState.BlockDialogPage = &kPage;
  g_Vc2FrameServices.ShowBlockDialog(&kPage, 0);
  EXPECT_EQ(g_creates, 2);
  EXPECT_EQ(g_host, Frame()->ScrollBox_Menu);
  // Another page in the block window leaves the page area alone.
  g_creates = 0;
  g_host = Frame()->ScrollBox_Menu;
  Vc2FrameState.BlockDialogPage = &kOther;
  g_Vc2FrameServices.ShowBlockDialog(&kOther, 0);
  EXPECT_EQ(g_creates, 1);
  _VC2.CurrentPageNode[0] = before;
}

// The control diagram and its block window as the user reaches them: the
// VC1 frame connected to the simulated drive, the control page's diagram
// drawn through the pages' redraw entry, a double click on the motor block
// opening the block window through the frame's service (filled by the
// program's start-up wiring) with the motor page at the page's own size, and a
// selector row clicked on the live diagram reaching the drive's image. The
// control pages themselves register the same image and scroll box.
#include "tests/vc1/main/FrameFixture.h"
#include "tests/vc1/pages/BlockWindowSeen.h"
#include "vc1/diagram/Vc1BlockForm.h"
#include "vc1/diagram/Vc1ControlDiagrams.h"
#include "vc1/pages/VC1Frm_motore.h"
#include "vc1/pages/Vc1PageParts.h"

using namespace vc1frame;
using namespace vc1diag;

namespace {

class BlockWindowFrame : public Vc1FrameTest {
 protected:
  void SetUp() override {
    Vc1FrameTest::SetUp();
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      PutBe16(img, vc1off::ControlType, 1);  // Modbus control
      PutBe16(img, kVc1OffMdbControlMode, 0);
      PutBe16(img, kVc1OffSpeedFlags, 0x04);
      PutBe16(img, kVc1OffFilterFlags, 0);
      PutBe16(img, kVc1OffMainSpeedRef, 0);
      PutBe16(img, kVc1OffAuxSpeedRef, 0);
    });
    DriveFollowsItsBus();
    Vc1DiagramState = {};
  }
  void TearDown() override {
    Vc1SetControlDiagramPage(0, 1, nullptr, nullptr);
    delete pageForm;
    Vc1FrameTest::TearDown();
  }
  // Where a control page keeps its diagram: a scroll box with the image.
  void MakeDiagramHost() {
    pageForm = new TForm(nullptr);
    pageForm->SetBounds(0, 0, 900, 500);
    box = new TScrollBox(pageForm);
    box->Parent = pageForm;
    box->Align = alClient;
    image = new TImage(pageForm);
    image->Parent = box;
    pageForm->Show();
    Vc1SetControlDiagramPage(0, 1, image, box);
  }
  void MoveTo(const Vc1DiagramBlock& b, int dx, int dy) {
    Vc1BlockDiagramMouseMove(image->Canvas, Vc1ControlDiagramFor(0), Vc1DiagramState.OriginX[0] + b.X + dx,
                             Vc1DiagramState.OriginY[0] + b.Y + dy);
  }

  TForm* pageForm = nullptr;
  TScrollBox* box = nullptr;
  TImage* image = nullptr;
};

TEST_F(BlockWindowFrame, ADoubleClickOnTheMotorOpensItsPageInTheBlockWindow) {
  ASSERT_NE(Open(), nullptr);
  ConnectOnline();
  MakeDiagramHost();
  Vc1DrawPageDiagram();
  MoveTo(Motor, 45, 45);
  ASSERT_EQ(Vc1DiagramState.Highlighted[0], &Motor);
  BlockWindowSeen seen;
  UiTest::ModalAnswerer modal(SeeBlockWindow(seen));
  Vc1BlockDiagramClick(image->Canvas);
  EXPECT_TRUE(seen.window);
  EXPECT_TRUE(seen.hosted && seen.blockPage) << "the motor page lives in the window's panel";
  ASSERT_GT(seen.pageSize.Width, 0);
  EXPECT_EQ(seen.width, seen.pageSize.Width + 7);
  EXPECT_EQ(seen.height, seen.groupHeight + seen.pageSize.Height + 28);
  EXPECT_EQ(seen.close, L"Chiudi");
  // Closed: the page instance is gone, the block page forgotten, the
  // highlight cleared.
  EXPECT_EQ(VC1Frame_motore(0), nullptr);
  EXPECT_EQ(Vc1BlockPage, nullptr);
  EXPECT_EQ(VC1Form_block_dat, nullptr);
  EXPECT_EQ(Vc1DiagramState.Highlighted[0], nullptr);
}

TEST_F(BlockWindowFrame, WithoutTheWindowServiceTheDoubleClickSaysSo) {
  ASSERT_NE(Open(), nullptr);
  g_Vc1FrameServices.ShowBlockDialog = nullptr;
  ConnectOnline();
  MakeDiagramHost();
  Vc1DrawPageDiagram();
  MoveTo(RegV, 45, 35);
  UiTest::MessageBoxRecorder boxes;
  Vc1BlockDiagramClick(image->Canvas);
  EXPECT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(Vc1BlockPage, nullptr);
}

TEST_F(BlockWindowFrame, ARowClickedOnTheLiveDiagramReachesTheDrive) {
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  // The user takes the drive over: its Modbus settings may be edited.
  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([] { return Vc1SelectorEditable(&Main, 0); }, 5000));
  MakeDiagramHost();
  Vc1DrawPageDiagram();
  MoveTo(Main, 55, 21 + 74 * 2 / 3 + 12);  // the middle of row 2 ("Frequenza")
  ASSERT_EQ(Main.HoverRow, 2);
  Vc1BlockDiagramRefresh(image, box, Vc1ControlDiagramFor(0), 0);
  EXPECT_TRUE(PumpUntil(
      [&] {
        return sim->Drive().ReadImage(kVc1OffMainSpeedRef, 2) == std::vector<uint8_t>{0x00, 0x02};
      },
      10000));
}

}  // namespace

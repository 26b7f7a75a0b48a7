// The control type pages as the user reaches them: the VC1 frame connected
// to the simulated drive, the page opened from its tree entry. Under I/O
// control the page does not poll: a control type the drive changed shows
// when the frame reads the image again (a new connection), the diagram
// drawn anew; a type chosen on the page reaches the drive; a double click
// on a block opens the block window with that block's page.
#include <algorithm>

#include "tests/vc1/main/FrameFixture.h"
#include "tests/vc1/pages/BlockWindowSeen.h"
#include "vc1/diagram/Vc1BlockForm.h"
#include "vc1/diagram/Vc1ControlDiagrams.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_control.h"
#include "vc1/pages/VC1Frm_inout_control.h"
#include "vc1/pages/VC1Frm_motore.h"

using namespace vc1frame;
using namespace vc1diag;

namespace {

class ControlTypeFrame : public Vc1FrameTest {
 protected:
  void SetUp() override {
    Vc1FrameTest::SetUp();
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      PutBe16(img, vc1off::ControlType, 0);  // I/O control
      PutBe16(img, kVc1OffIoControlMode, 0);
    });
    DriveFollowsItsBus();
    Vc1DiagramState = {};
  }
  // The diagram's pixels, sampled on a grid.
  static std::vector<TColor> Pixels(TImage* image) {
    std::vector<TColor> out;
    for (int y = 0; y < image->Height(); y += 5)
      for (int x = 0; x < image->Width(); x += 5) out.push_back(image->Canvas->Pixels[x][y]);
    return out;
  }
};

TEST_F(ControlTypeFrame, IoPageRedrawsForTheDrivesTypeSendsAChoiceAndOpensABlockWindow) {
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  ASSERT_TRUE(OpenEntry(f, nullptr, L"Tipo Controllo"));
  TVC1Frame_inout_control* page = VC1Frame_inout_control(0);
  ASSERT_NE(page, nullptr) << "the page replaces the stub";
  EXPECT_EQ(page->Panel_type_control->Caption, L"Controllo In Out");
  ASSERT_EQ(page->ComboBox_type_control->Items->Count(), 3);
  EXPECT_EQ(page->ComboBox_type_control->ItemIndex, 0);
  const std::vector<TColor> speed = Pixels(page->Image_block_control);
  EXPECT_NE(std::count(speed.begin(), speed.end(), speed.front()), static_cast<std::ptrdiff_t>(speed.size()))
      << "opening the page drew the diagram";

  // The drive's control type changes; the frame reads the image on the
  // next connection and the page shows the torque diagram.
  sim->Drive().WithImage([](std::vector<uint8_t>& img) { PutBe16(img, kVc1OffIoControlMode, 1); });
  UiTest::Click(f->BitBtn_disconnect);
  ASSERT_TRUE(PumpUntil([] { return !ImageValid(); }, 5000));
  ConnectOnline();
  page = VC1Frame_inout_control(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->ComboBox_type_control->ItemIndex == 1; }, 5000));
  const std::vector<TColor> torque = Pixels(page->Image_block_control);
  EXPECT_NE(torque, speed) << "the torque diagram is drawn";

  // The user chooses the speed type: only 118 is written, the diagram is
  // the speed one again.
  const uint16_t busType = sim->Drive().ReadImage(vc1off::ControlType, 2)[1];
  UiTest::SelectComboItem(page->ComboBox_type_control, 0);
  EXPECT_TRUE(PumpUntil(
      [&] {
        return sim->Drive().ReadImage(kVc1OffIoControlMode, 2) == std::vector<uint8_t>{0x00, 0x00};
      },
      10000));
  EXPECT_EQ(sim->Drive().ReadImage(vc1off::ControlType, 2)[1], busType);
  EXPECT_EQ(Pixels(page->Image_block_control), speed);

  // A double click on the motor block opens the block window with the
  // motor page, titled by the page's caption.
  TImage* image = page->Image_block_control;
  UiTest::MouseMove(image, Vc1DiagramState.OriginX[0] + Motor.X + 45, Vc1DiagramState.OriginY[0] + Motor.Y + 45);
  ASSERT_EQ(Vc1DiagramState.Highlighted[0], &Motor);
  BlockWindowSeen seen;
  UiTest::ModalAnswerer modal(SeeBlockWindow(seen));
  UiTest::DblClick(image);
  EXPECT_TRUE(seen.window);
  EXPECT_TRUE(seen.hosted);
  ASSERT_NE(Motor.Page, nullptr);
  EXPECT_EQ(seen.title, PageCaption(*Motor.Page, 0));
  EXPECT_NE(seen.title, UiTest::ProgramFileName());
  EXPECT_EQ(VC1Frame_motore(0), nullptr) << "closed with its window";
  EXPECT_NE(VC1Frame_inout_control(0), nullptr) << "the control page stays";
}

// Under Modbus control the page polls: a choice reaches the drive as 0401h
// alone, and a type and selector the drive changed are taken and drawn.
TEST_F(ControlTypeFrame, ModbusPageSendsAChoiceAndFollowsTheDrivesTypeAndSelectors) {
  sim->Drive().WithImage([](std::vector<uint8_t>& img) {
    PutBe16(img, vc1off::ControlType, 1);  // Modbus control
    PutBe16(img, kVc1OffMdbControlMode, 0);
    PutBe16(img, 792, 0);
  });
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  // The user takes the drive over: its Modbus settings may be edited.
  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(OpenEntry(f, L"ModBus", L"Tipo Controllo"));
  TVC1Frame_mdb_control* page = VC1Frame_mdb_control(0);
  ASSERT_NE(page, nullptr) << "the page replaces the stub";
  EXPECT_EQ(page->GetParent(), f->ScrollBox_Menu);
  ASSERT_EQ(page->ComboBox_type_control->Items->Count(), 4);
  EXPECT_EQ(page->ComboBox_type_control->ItemIndex, 0);
  const std::vector<TColor> speed = Pixels(page->Image_block_control);
  ASSERT_TRUE(PumpUntil([&] { return page->ComboBox_type_control->Enabled(); }, 5000));

  // "[2]Asse Elettrico": stored, drawn with nothing highlighted, sent.
  Vc1DiagramState.Highlighted[0] = &Motor;
  UiTest::SelectComboItem(page->ComboBox_type_control, 2);
  EXPECT_EQ(Vc1DiagramState.Highlighted[0], nullptr);
  EXPECT_NE(Pixels(page->Image_block_control), speed);
  EXPECT_TRUE(PumpUntil(
      [&] {
        return sim->Drive().ReadImage(kVc1OffMdbControlMode, 2) == std::vector<uint8_t>{0x00, 0x02};
      },
      10000));
  EXPECT_EQ(sim->Drive().ReadImage(vc1off::ControlType, 2), (std::vector<uint8_t>{0x00, 0x01}));

  // The user gives the drive back (the page takes the drive's values only
  // then); the drive goes back to speed and changes 0800h: the page takes
  // both and draws the speed diagram again.
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([] { return (_VC1.EditRightsWord & 0x08) == 0; }, 5000));
  sim->Drive().WithImage([](std::vector<uint8_t>& img) {
    PutBe16(img, kVc1OffMdbControlMode, 0);
    PutBe16(img, 792, 1);
  });
  EXPECT_TRUE(PumpUntil([&] { return page->ComboBox_type_control->ItemIndex == 0; }, 10000));
  EXPECT_EQ(Vc1ImageU16(_VC1.DriveImage[0], 792), 1u);
  EXPECT_EQ(page->LastSeen[4], 1u);
  EXPECT_EQ(Pixels(page->Image_block_control), speed);
}

}  // namespace

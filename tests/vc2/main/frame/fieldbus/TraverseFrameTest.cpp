// The traverse pages reached as the user reaches them, with the frame
// connected over USB to the simulated drive: "ModBus > Zettatura" with its
// "Impostazioni" and "Ricerca Origine", a reference distance typed on the
// page landing in the drive and the drive's measured distance shown; the
// test box and "Reset" following the rights the frame composes; and the
// "Zettatura" block of control type 8 opening the page in the block window.
#include <cstring>
#include <string>

#include "FieldbusFrameFixture.h"
#include "core/Globvar.h"
#include "tests/vc2/TraverseMakerTable.h"
#include "vc2/files/Vc2BlockForm.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/machine/Vc2frm_Zet_HomePos.h"
#include "vc2/machine/Vc2frm_Zettatura.h"
#include "vc2/main/Vc2Diagram.h"
#include "vc2/main/logic/ControlDiagrams.h"
#include "vc2/pages/control/Vc2frm_inout_control.h"

namespace {

std::vector<uint8_t> U32(uint32_t v) {
  std::vector<uint8_t> b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}
uint32_t LiveU32(const TSimVc2Drive& sim, std::size_t off) {
  const std::vector<uint8_t> live = sim.Live();
  uint32_t v = 0;
  std::memcpy(&v, live.data() + off, 4);
  return v;
}

class TraverseFrameTest : public Vc2FieldbusFrameTest {
 protected:
  void SetUp() override {
    Vc2FieldbusFrameTest::SetUp();
    sim_.SetImageU32(5996, 1000);
    sim_.SetImageU16(6002, 500);
    sim_.SetImageU16(1640, 0);
  }
};

TEST_F(TraverseFrameTest, TheThreeNodesOpenBuiltPagesAndAReferenceDistanceReachesTheDrive) {
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive: its parameters may be edited
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Zettatura", L"Impostazioni"}));
  EXPECT_NE(VC2Frame_Zet_Setting(0), nullptr);
  ASSERT_TRUE(OpenPage({L"ModBus", L"Zettatura", L"Ricerca Origine"}));
  TVC2Frame_Zet_HomePos* homing = VC2Frame_Zet_HomePos(0);
  ASSERT_NE(homing, nullptr);
  EXPECT_EQ(homing->ComboBox_hp_modo->Items->Count, 36);
  ASSERT_TRUE(OpenPage({L"ModBus", L"Zettatura"}));
  TVC2Frame_Zettatura* page = VC2Frame_Zettatura(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(VC2Frame_Zet_HomePos(0), nullptr) << "the page shown before goes away";

  auto* distance = static_cast<PageEditorT<uint32_t>*>(page->Editors().at(1).get())->Memo();
  ASSERT_TRUE(PumpUntil([&] { return distance->Memo->Enabled(); }, 5000));
  EXPECT_EQ(distance->Memo->Text(), L"1000");
  UiTest::TypeText(distance->Memo, L"123456");
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU32(5996) == 123456u; }, 5000));
  // The measured distance has no key the drive knows in the built-in
  // tables: never read, it shows hyphens.
  ASSERT_TRUE(sim_.WriteLive(2412, U32(4711)));
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(page->Panel_DistGiriMisMM_dat->Caption(), L"-----");
}

// A drive maker's table giving the measured distance the register pair
// its drive knows.
class TraverseMakerTableFrameTest : public TraverseFrameTest {
 protected:
  void SetUp() override {
    TraverseFrameTest::SetUp();
    std::string error;
    ASSERT_TRUE(ApplyTraverseMakerTable(error))
        << error;
    sim_.AddVariable(1, kTraverseMeasuredRegister - 1, 0, 2412, 4, true);
    sim_.AddVariable(1, kTraverseMeasuredRegister, 0, 2412, 4, true);
  }
  void TearDown() override {
    TraverseFrameTest::TearDown();
    DevResetUserTables();
  }
};

TEST_F(TraverseMakerTableFrameTest, TestBoxAndResetFollowTheRightsTheFrameComposesAndResetClearsTheDrivesDistance) {
  ASSERT_TRUE(sim_.WriteLive(2412, U32(999)));
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Zettatura"}));
  TVC2Frame_Zettatura* page = VC2Frame_Zettatura(0);
  ASSERT_NE(page, nullptr);
  // Linked with compatible firmware, the drive under its fieldbus: no bit 3.
  ASSERT_TRUE(PumpUntil([] { return (_VxCm.EditRightsWord & 1) != 0; }, 5000));
  EXPECT_EQ(_VxCm.EditRightsWord & 8, 0);
  EXPECT_FALSE(page->CheckBox_ZetTestDistanzaMis->Enabled());
  EXPECT_FALSE(page->BitBtn_reset->Enabled());

  // The tool takes the drive over: bits 0 and 3.
  sim_.SetStatusBit(9, 1, false);
  ASSERT_TRUE(PumpUntil([&] { return page->BitBtn_reset->Enabled(); }, 5000));
  EXPECT_TRUE(page->CheckBox_ZetTestDistanzaMis->Enabled());
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_DistGiriMisMM_dat->Caption() == L"999"; }, 5000));
  UiTest::Click(page->BitBtn_reset);
  EXPECT_TRUE(PumpUntil([&] { return LiveU32(sim_, 2412) == 0; }, 5000));
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_DistGiriMisMM_dat->Caption() == L"0"; }, 5000));
  UiTest::Click(page->CheckBox_ZetTestDistanzaMis);
  EXPECT_TRUE(PumpUntil([&] { return (sim_.ImageU16(56) & 0x20) != 0; }, 5000));
}

TEST_F(TraverseFrameTest, TheYarnBlockOfControlTypeEightOpensTheTraversePageInTheBlockWindow) {
  sim_.SetImageU16(140, 8);
  ASSERT_TRUE(StartFieldbus(0));
  ASSERT_TRUE(OpenPage({L"Tipo Controllo"}));
  TVC2Frame_inout_control* control = Vc2frm_inout_control::Instance(0);
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(PumpUntil([] { return Image0U16(140) == 8; }));
  bool hosted = false;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    TVC2Frame_Zettatura* page = VC2Frame_Zettatura(0);
    auto* window = dynamic_cast<TVC2Form_block_dat*>(&f);
    hosted = page && window && page->Parent() == window->Panel_block_dat;
    f.ModalResult = mrCancel;
  });
  const int x = DiagramState.OriginX[0] + cdblocks::YarnBlock.X + 20;
  const int y = DiagramState.OriginY[0] + cdblocks::YarnBlock.Y + 20;
  UiTest::MouseMove(control->Image_block_control, x, y);
  ASSERT_EQ(DiagramState.Selected[0], &cdblocks::YarnBlock);
  UiTest::DblClick(control->Image_block_control);
  EXPECT_EQ(modal.Calls, 1);
  EXPECT_TRUE(hosted);
}

}  // namespace

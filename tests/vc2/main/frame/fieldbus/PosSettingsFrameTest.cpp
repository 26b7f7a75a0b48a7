// The position settings and positioning-on-input pages reached from their
// tree entries with the frame connected over USB to the simulated drive:
// "ModBus > Pos. Impostazioni" opens the position-loop page; under Profibus
// the settings page below "Posizionatore" ticks the limits into bit 0 of
// the drive's flags byte 7894 and nothing else; under Profinet "Pos. -
// Input x" opens the Profinet positioning-on-input page, whose mode reaches
// the drive's 1780.
#include "FieldbusFrameFixture.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_ctrl.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_par.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_tac.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Pos.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Pos_Inx_Tac.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Pos_Crtl.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Pos_Crtl.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Pos_Inx_Tac.h"
#include "vc2/pages/Vc2PageUnits.h"

namespace {

class PosSettingsFrameTest : public Vc2FieldbusFrameTest {
 protected:
  uint8_t SimByte(uint32_t off) const { return sim_.ImageU8(off); }
  // The node opens its built page (not the stub) in the page host.
  void ExpectPage(std::initializer_list<std::wstring> path, PageUnit& unit) {
    SCOPED_TRACE(unit.Name);
    ASSERT_TRUE(OpenPage(path));
    TPageFrame* page = unit.Instance(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetParent(), Frame()->ScrollBox_Menu);
    EXPECT_EQ(Vc2StubPageInstance(unit.Name, 0), nullptr);
  }
};

TEST_F(PosSettingsFrameTest, EveryPageOfTheModbusAndIoTreesOpensFromItsNode) {
  ASSERT_TRUE(StartFieldbus(1));
  ExpectPage({L"ModBus", L"Posizionatore", L"Parametri Pos"}, Vc2frm_mdb_pos_par::Unit());
  ExpectPage({L"ModBus", L"Posizionatore", L"Pos. - Input x"}, Vc2frm_mdb_pos_tac::Unit());
}

TEST_F(PosSettingsFrameTest, EveryPageOfTheProfibusTreeOpensFromItsNode) {
  ASSERT_TRUE(StartFieldbus(5));
  ExpectPage({L"Profidrive", L"Posizionatore"}, Vc2frm_PrfBus_Pos::Unit());
  ExpectPage({L"Profidrive", L"Posizionatore", L"Pos. - Input x"}, Vc2frm_PrfBus_Pos_Inx_Tac::Unit());
}

TEST_F(PosSettingsFrameTest, EveryPageOfTheProfinetTreeOpensFromItsNode) {
  ASSERT_TRUE(StartFieldbus(4));
  ExpectPage({L"Profidrive", L"Posizionatore", L"Pos. Impostazioni"}, Vc2frm_PrfNet_Pos_Crtl::Unit());
  ExpectPage({L"Profidrive", L"Pos. Impostazioni"}, Vc2frm_mdb_pos_ctrl::Unit());
}

TEST_F(PosSettingsFrameTest, ModbusPositionSettingsOpensThePositionLoopPage) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Pos. Impostazioni"}));
  auto* page = VC2Frame_mdb_pos_ctrl(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Vc2StubPageInstance("Vc2frm_mdb_pos_ctrl", 0), nullptr);
  EXPECT_EQ(page->GetParent(), Frame()->ScrollBox_Menu);
  EXPECT_EQ(page->GroupBox_Pos_Crtl->Caption(), L"Pos. Impostazioni");
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(PosSettingsFrameTest, ProfibusLimitsTickedOnTheSettingsPageChangeOnlyBitZeroOfTheDrivesFlags) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU8(7894, 0x04);  // rounding by time, set on the positioner page
  sim_.SetImageU8(7895, 0x01);
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive: the flags may be edited
  ASSERT_TRUE(StartFieldbus(5));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Posizionatore", L"Pos. Impostazioni"}));
  auto* page = VC2Frame_PrfBus_Pos_Crtl(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Vc2StubPageInstance("Vc2frm_PrfBus_Pos_Crtl", 0), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->CheckBox_enable_limit_pos->Enabled(); }, 5000));
  EXPECT_EQ(page->Panel_posflg_lim_pos->Caption(), L"04h");
  UiTest::Click(page->CheckBox_enable_limit_pos);
  EXPECT_TRUE(PumpUntil([&] { return SimByte(7894) == 0x05; }, 5000)) << int(SimByte(7894));
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(SimByte(7894), 0x05);
  EXPECT_EQ(SimByte(7895), 0x01);
  EXPECT_EQ(page->Panel_posflg_torque_lim->Caption(), L"05h");
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(PosSettingsFrameTest, ProfinetPositioningOnInputOpensItsPageAndTheModeReachesTheDrive) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(1780, 0x0010);
  sim_.SetStatusBit(9, 1, false);
  ASSERT_TRUE(StartFieldbus(4));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Posizionatore", L"Pos. - Input x"}));
  auto* page = VC2Frame_PrfNet_Pos_Inx_Tac(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Vc2StubPageInstance("Vc2frm_PrfNet_Pos_Inx_Tac", 0), nullptr);
  EXPECT_TRUE(page->CheckBox_enable_inx_tac->Checked());
  ASSERT_TRUE(PumpUntil([&] { return page->ComboBox_pos_inx_tac_set->Enabled(); }, 5000));
  UiTest::SelectComboItem(page->ComboBox_pos_inx_tac_set, 1);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(1780) == 0x0090; }, 5000)) << sim_.ImageU16(1780);
  EXPECT_TRUE(page->FlowPanel_InputXRampDec->Visible());
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace

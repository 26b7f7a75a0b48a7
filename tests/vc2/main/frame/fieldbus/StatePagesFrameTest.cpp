// The state-machine pages opened from their tree entries with the frame
// connected over USB to the simulated drive: the status word the drive
// reports lights its state.
#include "FieldbusFrameFixture.h"
#include "platform/ui/PaintCounter.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_stm.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_stm.h"

namespace {

// The status word bytes of the status record the drive sends with each poll.
bool SetStatusWord(TSimVc2Drive& sim, uint16_t sw) {
  return sim.SetStatusBytes(8, {static_cast<uint8_t>(sw), static_cast<uint8_t>(sw >> 8)});
}

}  // namespace

TEST_F(Vc2FieldbusFrameTest, TheCiA402PageShowsTheStateTheDriveReports) {
  // The frame's own lookups under these sources may warn once; the boxes
  // are answered here and are not this page's.
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(StartFieldbus(2));
  ASSERT_TRUE(OpenPage({L"CanOpen CiA402"}));
  TVC2Frame_CanDS402_stm* page = VC2Frame_CanDS402_stm(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(SetStatusWord(sim_, 0x0237));
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_state_machine_dat->Caption() == L"Operation enabled"; }, 5000))
      << std::wstring(page->Panel_state_machine_dat->Caption());
  EXPECT_EQ(page->Panel_status_word->Caption(), L"0237h");
}

TEST_F(Vc2FieldbusFrameTest, TheModbusPageIsTheRootOfTheEtherNetIpSubtreeToo) {
  // The frame's own lookups under these sources may warn once; the boxes
  // are answered here and are not this page's.
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(StartFieldbus(6));
  ASSERT_TRUE(OpenPage({L"Ethernet-IP"}));
  TVC2Frame_mdb_stm* page = VC2Frame_mdb_stm(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(SetStatusWord(sim_, 0x0201));
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_state_machine_dat->Caption() == L"Potenza On"; }, 5000))
      << std::wstring(page->Panel_state_machine_dat->Caption());
}

// A new state is drawn by the diagram's picture (and the panels whose text
// changed), not by the group box the picture lies in: the diagram draws
// every pixel of its picture.
TEST_F(Vc2FieldbusFrameTest, ANewStateDrawsNothingOfTheGroupBoxBeneathTheDiagram) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(StartFieldbus(2));
  ASSERT_TRUE(OpenPage({L"CanOpen CiA402"}));
  TVC2Frame_CanDS402_stm* page = VC2Frame_CanDS402_stm(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(SetStatusWord(sim_, 0x0237));
  ASSERT_TRUE(PumpUntil([&] { return page->Panel_state_machine_dat->Caption() == L"Operation enabled"; }, 5000));
  UiTest::ProcessMessagesFor(300);
  UiTest::PaintCounter counter;
  ASSERT_TRUE(SetStatusWord(sim_, 0x0233));
  ASSERT_TRUE(PumpUntil([&] { return page->Panel_state_machine_dat->Caption() == L"Switched on"; }, 5000))
      << std::wstring(page->Panel_state_machine_dat->Caption());
  UiTest::ProcessMessagesFor(200);
  EXPECT_GE(counter.PaintsOf(page->Image_block_control), 1) << counter.Describe();
  EXPECT_TRUE(counter.PaintedRectsOf(page->GroupBox_state_machine).empty()) << counter.Describe();
}

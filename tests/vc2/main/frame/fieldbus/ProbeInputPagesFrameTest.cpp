// The EtherNet/IP inputs page and the two touch probe pages opened from
// their tree entries with the frame connected over USB to the simulated
// drive: what the user chooses lands in the drive's image, and a position
// the drive latches appears on the page.
#include "FieldbusFrameFixture.h"
#include "links/msg/LinkMessage.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_TouchProbe.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_input.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_input.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_TouchProbe.h"

namespace {

// Each test seeds the simulated drive before the connection is started, opens the page, and works
// one control as a user would. Data then travels from control to page to link to drive, so the
// drive's image is polled with a time limit instead of being read once. The page pointer is
// fetched only after the tree entry has been opened. The number given to the start selects the
// control source: 2 for CANopen, 4 for Profinet, 6 for EtherNet/IP.
class ProbeInputPagesFrameTest : public Vc2FieldbusFrameTest {};

TEST_F(ProbeInputPagesFrameTest, EthernetIpFunctionChosenOnInput1LandsInTheDrive) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(5866, 0);
  sim_.SetImageU16(5870, 2);  // input 3 "Measuring position"
  sim_.SetStatusBit(9, 1, false);
  ASSERT_TRUE(StartFieldbus(6));
  // Counted after the start, so a box raised while connecting is not held against the page.
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"Ethernet-IP", L"Ingressi"}));
  TVC2Frame_EIP_input* page = VC2Frame_EIP_input(0);
  ASSERT_NE(page, nullptr);
  // Input 3 must show its seeded function first, so that the choice below is made on a page that
  // already holds the drive's values.
  ASSERT_TRUE(PumpUntil([&] { return page->FunctionCombos[3]->ItemIndex() == 2; }, 5000));
  ASSERT_TRUE(page->FunctionCombos[1]->Enabled());
  UiTest::SelectComboItem(page->FunctionCombos[1], 2);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(5866) == 2; }, 5000));
  // Only input 1 was touched, yet input 3 goes from 2 to 0: a function sits on one input at a
  // time, so choosing it again moves it.
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(5870) == 0; }, 5000));
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(ProbeInputPagesFrameTest, CanOpenTouchProbeEnableReachesTheDriveAndALatchedPositionAppears) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(7154, 0x0200);  // probe 2 continuous: not a bit of the page
  sim_.SetStatusBit(9, 1, false);
  ASSERT_TRUE(StartFieldbus(2));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"CanOpen CiA402", L"Touch probe"}));
  TVC2Frame_CanDS402_TouchProbe* page = VC2Frame_CanDS402_TouchProbe(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->Panel_touch_probe_function_dat->Caption() == L"0200h"; }, 5000))
      << page->Panel_touch_probe_function_dat->Caption();
  ASSERT_TRUE(page->Probes[0].Enable->Enabled());
  UiTest::Click(page->Probes[0].Enable);
  // The click adds bit 0 and must keep bit 9, which the page does not offer: 0x0200 becomes
  // 0x0201.
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(7154) == 0x0201; }, 5000)) << sim_.ImageU16(7154);

  // The drive latches probe 1's positive edge at -123456.
  const int32_t pos = -123456;
  std::vector<uint8_t> bytes(4);
  std::memcpy(bytes.data(), &pos, 4);
  // The value is negative to prove a signed reading; taken as unsigned, the same four bytes would
  // show 4294843840.
  ASSERT_TRUE(sim_.WriteLive(Vc2Fields::kTouchProbePos1Pos.offset, bytes));
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_touch_probe_pos_dat[0]->Caption() == L"-123456"; }, 5000))
      << page->Panel_touch_probe_pos_dat[0]->Caption();
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(ProbeInputPagesFrameTest, ProfidriveTouchProbeSourceChangesTheDrivesWord) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(7872, 0x0000);
  sim_.SetStatusBit(9, 1, false);
  ASSERT_TRUE(StartFieldbus(4));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Touch probe"}));
  TVC2Frame_PrfDrv_TouchProbe* page = VC2Frame_PrfDrv_TouchProbe(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->Probes[1].SettingCombo->Enabled());
  UiTest::SelectComboItem(page->Probes[1].SettingCombo, 1);
  // Checked without waiting, since the page shows the new word as soon as the choice is handled;
  // the drive's copy follows over the link and is polled.
  EXPECT_EQ(page->Panel_touch_probe_function_dat->Caption(), L"0400h");
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(7872) == 0x0400; }, 5000)) << sim_.ImageU16(7872);
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(ProbeInputPagesFrameTest, CanOpenInputsPageOpensFromItsTreeEntryAndWritesAProbeInput) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU8(7207, 3);  // I.6 "3)Touch probe 1"
  sim_.SetStatusBit(9, 1, false);
  ASSERT_TRUE(StartFieldbus(2));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"CanOpen CiA402", L"Ingressi"}));
  TVC2Frame_CanDS402_input* page = VC2Frame_CanDS402_input(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->InputSetCombos[3]->ItemIndex() == 3; }, 5000));
  ASSERT_TRUE(page->InputSetCombos[4]->Enabled());
  UiTest::SelectComboItem(page->InputSetCombos[4], 3);
  // Each input has its own byte here, so function 3 moves from 7207 to 7208, and both must hold in
  // the same check.
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU8(7208) == 3 && sim_.ImageU8(7207) == 0; }, 5000));
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace

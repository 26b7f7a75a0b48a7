// The inputs pages opened from their tree entries with the frame connected
// over USB to the simulated drive: the functions chosen land in the drive's
// image in the order of the rules, a Profibus level reaches the drive's
// setting word, and the input word follows the drive's inputs.
#include "FieldbusFrameFixture.h"
#include "links/msg/LinkMessage.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_input.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_input.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_input.h"

namespace {

class BusInputPagesFrameTest : public Vc2FieldbusFrameTest {};

TEST_F(BusInputPagesFrameTest, ModbusInputFunctionAndClearedInputsLandInTheDriveInRuleOrder) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(6414, 4);  // I.0 "Power/Operat."
  sim_.SetImageU16(6424, 1);  // I.5 "Switch On"
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive: functions may be chosen
  ASSERT_TRUE(StartFieldbus(1));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"ModBus", L"Ingressi"}));
  TVC2Frame_mdb_input* page = VC2Frame_mdb_input(0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->FunctionCombos[0]->ItemIndex(), 4);
  ASSERT_TRUE(page->FunctionCombos[3]->Enabled());
  sim_.ClearLog();
  UiTest::SelectComboItem(page->FunctionCombos[3], 1);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(6420) == 1; }, 5000));
  EXPECT_EQ(sim_.ImageU16(6424), 0);
  EXPECT_EQ(sim_.ImageU16(6414), 0);
  EXPECT_EQ(WrittenOffsets(sim_), (std::vector<uint32_t>{6424, 6414, 6420}));

  // The drive's inputs change: the input word follows them.
  ASSERT_TRUE(sim_.SetStatusBytes(26, {0xA5, 0x01}));
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_digital_inputs_dat->Caption() == L"01A5h"; }, 5000))
      << page->Panel_digital_inputs_dat->Caption();

  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(BusInputPagesFrameTest, ProfibusLimitSwitchLevelReachesTheDrivesSettingWordByOffset) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(7892, 0x0020);  // bit 5: the control options page's
  sim_.SetStatusBit(9, 1, false);
  ASSERT_TRUE(StartFieldbus(5));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Ingressi"}));
  TVC2Frame_PrfBus_input* page = VC2Frame_PrfBus_input(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->ComboBox_fine_corsa_CW_volt->Enabled());
  sim_.ClearLog();
  UiTest::SelectComboItem(page->ComboBox_fine_corsa_CW_volt, 1);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(7892) == 0x0024; }, 5000)) << sim_.ImageU16(7892);
  // The word has a register of our own numbering only: the link writes it
  // by its image offset.
  bool byOffset = false;
  for (const SimVc2Message& m : sim_.Received())
    if (m.command == CMD_WRITE_BLOCK && m.bytes.size() >= 7 && (m.bytes[2] << 8 | m.bytes[3]) == 7892) byOffset = true;
  EXPECT_TRUE(byOffset);
  ASSERT_TRUE(sim_.SetStatusBytes(26, {0x0F, 0x00}));
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_digital_inputs_dat->Caption() == L"000Fh"; }, 5000))
      << page->Panel_digital_inputs_dat->Caption();
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(BusInputPagesFrameTest, ProfinetFieldbusIoSelectionMovesFromI0ToI1InTheDrive) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU8(7381, 6);    // I.0 "6)FielBus/IO selection"
  sim_.SetImageU16(142, 25);   // and its digital input
  sim_.SetStatusBit(9, 1, false);
  ASSERT_TRUE(StartFieldbus(4));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Ingressi"}));
  TVC2Frame_PrfNet_input* page = VC2Frame_PrfNet_input(0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->InputSetCombos[0]->ItemIndex(), 6);
  ASSERT_TRUE(page->InputSetCombos[1]->Enabled());
  sim_.ClearLog();
  UiTest::SelectComboItem(page->InputSetCombos[1], 6);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU8(7382) == 6; }, 5000));
  EXPECT_EQ(sim_.ImageU8(7381), 0);
  EXPECT_EQ(sim_.ImageU16(142), 0);
  EXPECT_EQ(sim_.ImageU16(144), 25);
  EXPECT_EQ(WrittenOffsets(sim_), (std::vector<uint32_t>{7381, 142, 144, 158, 7382}));
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace

// The control-word pages (CiA 402, Modbus, EtherNet/IP) on the shared
// control-word frame: bit names by mode and by operating class, the mode
// and control-type choices, the fields the class follows, link loss and
// return, the save button and its progress requests, the reactive power
// row and view 1.
#include <string>

#include "PageFixture.h"
#include "WriteChecks.h"
#include "platform/sys/Str.h"
#include "platform/ui/UiTest.h"

using namespace pagetest;

namespace {

using Can = TVC2Frame_CanDS402_Ctrl;
using Mdb = TVC2Frame_mdb_ctrl;
using Eip = TVC2Frame_EIP_Ctrl;
// Offsets into the drive image. Writes of the mode and the control type carry this bare offset as
// their place, whereas the save request adds kPlaceLive to it.
constexpr uint32_t kMode = Vc2Fields::kModesOfOperation.offset;
constexpr uint32_t kSave = Vc2Fields::kSaveDriveData.offset;
constexpr uint32_t kType = Vc2Fields::kModBusControl.offset;
constexpr uint32_t kSpeedType = Vc2Fields::kType_1592.offset;

using CtrlWordPagesTest = PageTest;

// ---- CiA 402 ------------------------------------------------------------------------------

TEST_F(CtrlWordPagesTest, CiA402FollowsTheDrivesModeAndNamesItsBits) {
  SetControlSource(2);
  // The arguments are the mode or control type, then the status word, then the control word, as
  // the two panels checked below show.
  SetStatus(7, 0x1237, 0x001F);
  Can* p = Open<Can>(Vc2frm_CanDS402_Ctrl::Unit());
  ASSERT_NE(p, nullptr);
  Run(Vc2frm_CanDS402_Ctrl::Unit(), 30);
  // The mode is a signed byte, so it is read as int8_t; negative modes occur in the tests below.
  EXPECT_EQ(static_cast<int8_t>(_VC2.DriveImage[0][kMode]), 7);
  EXPECT_EQ(p->ComboBox_modes_of_operation->Text(), L"[7]Interpolated Mode");
  EXPECT_EQ(Bit(*p->Words, 0, 4), L"Enable ip mode");
  EXPECT_EQ(Bit(*p->Words, 1, 12), L"Ip mode active");
  EXPECT_EQ(p->Panel_control_word_dat->Caption(), L"001Fh");
  EXPECT_EQ(p->Panel_status_word_dat->Caption(), L"1237h");

  // While the tool commands the drive the page keeps its own mode.
  _VxCm.BusControlState = 0x30;
  // The words stay the same and just the mode changes, so anything that moves on the page is due
  // to the mode.
  SetStatus(1, 0x1237, 0x001F);
  Run(Vc2frm_CanDS402_Ctrl::Unit(), 30);
  EXPECT_EQ(static_cast<int8_t>(_VC2.DriveImage[0][kMode]), 7);
  _VxCm.BusControlState = 0x20;
  // The fake drive already reports mode 1, so giving control back to the bus is enough for the
  // page to catch up and rename its bits.
  Run(Vc2frm_CanDS402_Ctrl::Unit(), 30);
  EXPECT_EQ(p->ComboBox_modes_of_operation->Text(), L"[1]Position Mode");
  EXPECT_EQ(Bit(*p->Words, 0, 4), L"New set-point");
}

TEST_F(CtrlWordPagesTest, ChoosingGearBoxWritesMinusOneAndRenamesTheBitsAtTheNextRefresh) {
  SetControlSource(2);
  SetStatus(7, 0, 0);
  Can* p = Open<Can>(Vc2frm_CanDS402_Ctrl::Unit());
  Run(Vc2frm_CanDS402_Ctrl::Unit(), 30);
  link->Clear();
  // Item 9 stands for mode -1, so the item number is not the mode.
  UiTest::SelectComboItem(p->ComboBox_modes_of_operation, 9);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kMode);
  // One byte is compared: -1 in eight bits is 0xFF.
  EXPECT_EQ(w[0].value & 0xFF, 0xFFu);
  // The names are redrawn by the refresh, not by the combo's handler, so a tick must pass before
  // they are checked.
  Tick(Vc2frm_CanDS402_Ctrl::Unit());
  EXPECT_EQ(Bit(*p->Words, 0, 4), L"Enable axis");
  EXPECT_EQ(Bit(*p->Words, 0, 9), L"Shift");
}

TEST_F(CtrlWordPagesTest, TheCustomerAxisModeDrawsGreyHyphenRowsAndSelectsNoItem) {
  SetControlSource(2);
  // -30 travels as the byte 226 and is read back as int8_t.
  SetStatus(static_cast<uint8_t>(-30), 0x0237, 0x000F);
  Can* p = Open<Can>(Vc2frm_CanDS402_Ctrl::Unit());
  Run(Vc2frm_CanDS402_Ctrl::Unit(), 30);
  EXPECT_EQ(static_cast<int8_t>(_VC2.DriveImage[0][kMode]), -30);
  // A mode without an item must leave the combo empty. Falling back to item 0 would show a mode
  // the drive is not in.
  EXPECT_EQ(p->ComboBox_modes_of_operation->ItemIndex(), -1);
  for (std::size_t word : {0u, 1u}) {
    for (unsigned bit = 0; bit < 16; ++bit) {
      EXPECT_EQ(Bit(*p->Words, word, bit), L"-----") << word << " " << bit;
      // Defined is checked beside the text, because a row with no meaning has to be marked as such
      // as well as show hyphens.
      EXPECT_FALSE(Defined(*p->Words, word, bit));
    }
  }
  // The words themselves are still shown.
  EXPECT_EQ(p->Panel_control_word_dat->Caption(), L"000Fh");
}

TEST_F(CtrlWordPagesTest, EtherCatHidesThePowerOnSettingAndTheVoltageSettingMovesUp) {
  for (uint16_t cs : {2, 3}) {
    SetControlSource(cs);
    Can* p = Open<Can>(Vc2frm_CanDS402_Ctrl::Unit());
    EXPECT_EQ(p->Panel_mode_state_power_on->Visible(), cs == 2);
    // With the power-on panel hidden the voltage panel closes the gap, moving up 28 pixels from 86
    // to 58.
    EXPECT_EQ(p->Panel_mode_voltage_enabled->GetTop(), cs == 2 ? 86 : 58);
    // Destroyed so that the next control source is applied to a newly built page.
    Vc2frm_CanDS402_Ctrl::Unit().PageDestroy(0);
  }
}

TEST_F(CtrlWordPagesTest, ASettingBitWritesTheWholeByteAndBothFlagPanelsShowIt) {
  SetControlSource(2);
  // Bits 0 and 1 are set beforehand, so a write that carried just the new bit would lose them and
  // be noticed.
  SetLive(Vc2Fields::kCanOpenSettingFlags2.offset, 0x0003);
  Can* p = Open<Can>(Vc2frm_CanDS402_Ctrl::Unit());
  EXPECT_EQ(p->Panel_flg_mode_state_power_on->Caption(), L"03h");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_mode_voltage_enabled, 1);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, Vc2Fields::kCanOpenSettingFlags2.offset);
  // The choice sets bit 5: 0x03 with 0x20 added is 0x23. The mask keeps to the one byte of the
  // field.
  EXPECT_EQ(w[0].value & 0xFF, 0x23u);
  EXPECT_EQ(p->Panel_flg_mode_state_power_on->Caption(), L"23h");
  // Both settings live in the same byte, so the panel beside each one has to change whichever
  // combo was used.
  EXPECT_EQ(p->Panel_flg__mode_voltage_enabled->Caption(), L"23h");
}

TEST_F(CtrlWordPagesTest, ALinkLossGreysTheTablesOnceAndTheFirstRefreshWithTheLinkBackRedrawsThem) {
  SetControlSource(2);
  SetStatus(1, 0x0237, 0x000F);
  // The raw value has three decimals: 560000 is shown as 560.000.
  const uint32_t bus = 560000;
  SetDriveLive(Vc2Fields::kDCBusVoltage.offset, &bus, 4);
  Can* p = Open<Can>(Vc2frm_CanDS402_Ctrl::Unit());
  Run(Vc2frm_CanDS402_Ctrl::Unit(), 100);
  EXPECT_EQ(p->Panel_DC_Bus_dat->Caption(), L"560.000");
  link->SetNormalCom(false);
  Tick(Vc2frm_CanDS402_Ctrl::Unit());
  EXPECT_FALSE(p->Words->Online());
  EXPECT_EQ(p->Panel_control_word_dat->Caption(), L"----");
  EXPECT_EQ(p->Panel_status_word_dat->Caption(), L"----");
  EXPECT_EQ(p->Panel_DC_Bus_dat->Caption(), L"-----");
  // Draws counts table redraws. It is taken after the tables have turned grey, so the next tick
  // without a link must leave it unchanged.
  const uint32_t draws = p->Words->Draws;
  Tick(Vc2frm_CanDS402_Ctrl::Unit());
  EXPECT_EQ(p->Words->Draws, draws) << "greyed once";
  link->SetNormalCom(true);
  Tick(Vc2frm_CanDS402_Ctrl::Unit());
  EXPECT_TRUE(p->Words->Online());
  // One redraw for each of the two tables. The words are the same as before the loss, so a refresh
  // that looked for changed words alone would leave the tables grey.
  EXPECT_EQ(p->Words->Draws, draws + 2) << "both tables at the first refresh, words unchanged";
  EXPECT_EQ(p->Panel_control_word_dat->Caption(), L"000Fh");
  EXPECT_EQ(p->Panel_DC_Bus_dat->Caption(), L"560.000");
}

// ---- Modbus --------------------------------------------------------------------------------

TEST_F(CtrlWordPagesTest, ModbusNamesFollowTheControlTypeTheDriveReportsEvenWhenNoWordChanged) {
  SetStatus(4, 0x0223, 0x0013);  // electronic cam
  Mdb* p = Open<Mdb>(Vc2frm_mdb_ctrl::Unit());
  Run(Vc2frm_mdb_ctrl::Unit(), 30);
  EXPECT_EQ(Bit(*p->Words, 0, 4), L"Start Cam");
  EXPECT_EQ(Bit(*p->Words, 1, 5), L"Cam execution");
  EXPECT_EQ(p->Panel_control_word_dat->Caption(), L"0013h");
  // Kept to prove that a new control type redraws the tables although both words stay as they
  // were.
  const uint32_t draws = p->Words->Draws;
  SetStatus(0, 0x0223, 0x0013);  // speed, same words
  Tick(Vc2frm_mdb_ctrl::Unit());
  EXPECT_GT(p->Words->Draws, draws);
  EXPECT_EQ(Bit(*p->Words, 0, 4), L"Reserved");
  // "Reserved" is a name without a function, so the row counts as undefined although it has text.
  EXPECT_FALSE(Defined(*p->Words, 0, 4));
  EXPECT_EQ(Bit(*p->Words, 0, 10), L"Reverse speed");
}

TEST_F(CtrlWordPagesTest, TheSpeedReferenceTypeFollowsTheDriveOnlyWhileTheDriveFollowsItsBus) {
  SetStatus(0, 0, 0);
  // Set in the drive alone; the image must stay 0 until the page is allowed to follow it.
  link->SetDriveU16(kSpeedType, 3);
  _VxCm.BusControlState = 0x30;  // the tool commands the drive
  Mdb* p = Open<Mdb>(Vc2frm_mdb_ctrl::Unit());
  Run(Vc2frm_mdb_ctrl::Unit(), 200);
  // 200 ms is enough for the value to arrive, as the same wait shows further down, so 0 here means
  // it was held back.
  EXPECT_EQ(Img(0, kSpeedType), 0u);
  EXPECT_EQ(p->Words->SetShown(), 0u);
  _VxCm.BusControlState = 0x20;
  Run(Vc2frm_mdb_ctrl::Unit(), 200);
  EXPECT_EQ(Img(0, kSpeedType), 3u);
  // The names used for speed control depend on the reference type as well: type 0 uses set 0 and
  // type 3 uses set 9, where bit 4 becomes a selection bit.
  EXPECT_EQ(p->Words->SetShown(), 9u);
  EXPECT_EQ(Bit(*p->Words, 0, 4), L"Bit0 - Selection");
}

TEST_F(CtrlWordPagesTest, SaveWritesOnceAsksForProgressAfter100MsAndStops200MsAfterTheFlagFell) {
  Mdb* p = Open<Mdb>(Vc2frm_mdb_ctrl::Unit());
  Run(Vc2frm_mdb_ctrl::Unit(), 60);
  link->Clear();
  UiTest::Click(p->BitBtn_FieldBusSave);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  // The save request addresses the live area, so its place is kPlaceLive plus the offset, unlike
  // the mode and control type writes.
  EXPECT_EQ(w[0].place, kPlaceLive + kSave);
  EXPECT_EQ(w[0].key, 0x31D);
  EXPECT_EQ(w[0].value & 0xFFFF, 1u);
  // The drive's flag rises: a read of the page's list brings it.
  uint16_t flag = 1;
  // Plays the drive's part: the click does not raise the flag in the fake drive, so the test does
  // it.
  SetDriveLive(kSave, &flag, 2);
  link->Clear();
  // Waits at most 20 ticks and stops on the first one that shows the flag, so the 100 ms below are
  // measured from the moment the page saw it.
  for (int i = 0; i < 20 && p->Panel_FieldBusSave_dat->Caption() != L"1"; ++i) {
    Tick(Vc2frm_mdb_ctrl::Unit());
    link->Pump();
  }
  ASSERT_EQ(p->Panel_FieldBusSave_dat->Caption(), L"1");
  // 90 ms stays inside the delay, and the 30 ms after the check bring the total to 120 ms, just
  // past it.
  Run(Vc2frm_mdb_ctrl::Unit(), 90);
  EXPECT_TRUE(link->Of(CMD_REQ_BLOCK).empty()) << "nothing in the first 100 ms";
  Run(Vc2frm_mdb_ctrl::Unit(), 30);
  ASSERT_FALSE(link->Of(CMD_REQ_BLOCK).empty());
  EXPECT_EQ(link->Of(CMD_REQ_BLOCK)[0].code, 1);
  flag = 0;
  SetDriveLive(kSave, &flag, 2);
  // Lets the page read the cleared flag; the 200 ms of further requests run from when it saw the
  // 0.
  Run(Vc2frm_mdb_ctrl::Unit(), 60);
  ASSERT_EQ(p->Panel_FieldBusSave_dat->Caption(), L"0");
  link->Clear();
  // The log was cleared after the flag fell, so a request found now belongs to the time after it.
  Run(Vc2frm_mdb_ctrl::Unit(), 100);
  EXPECT_FALSE(link->Of(CMD_REQ_BLOCK).empty()) << "still asked for after the flag fell";
  // With the 60 ms and the 100 ms before, this makes 260 ms since the flag was cleared, past the
  // 200 ms; the clear that follows drops the last requests.
  Run(Vc2frm_mdb_ctrl::Unit(), 100);
  link->Clear();
  Run(Vc2frm_mdb_ctrl::Unit(), 200);
  EXPECT_TRUE(link->Of(CMD_REQ_BLOCK).empty());
  // The end of the save must not trigger a second write.
  EXPECT_TRUE(link->Writes().empty());
}

TEST_F(CtrlWordPagesTest, TheReactivePowerRowNeedsServiceAccess) {
  // The row belongs to the frame the three pages share, so each is opened through that base type
  // and must behave alike.
  for (PageUnit* u : {&Vc2frm_mdb_ctrl::Unit(), &Vc2frm_EIP_Ctrl::Unit(), &Vc2frm_CanDS402_Ctrl::Unit()}) {
    for (uint8_t flags : {0, 1}) {
      _VxCm.ServiceModeFlags = flags;
      auto* p = Open<TVC2CtrlWordFrame>(*u);
      EXPECT_EQ(p->Panel_PwrQ_str->Visible(), flags == 1) << u->Name;
      EXPECT_TRUE(p->Panel_PwrP_str->Visible()) << u->Name;
      u->PageDestroy(0);
    }
  }
  // The flag is global and the loop leaves it at 1, so it is put back.
  _VxCm.ServiceModeFlags = 0;
}

TEST_F(CtrlWordPagesTest, View1ShowsPlaceholdersADisabledSaveAndPollsNothing) {
  Mdb* p = Open<Mdb>(Vc2frm_mdb_ctrl::Unit(), 1);
  EXPECT_EQ(p->Panel_control_word_dat->Caption(), L"----");
  EXPECT_EQ(p->Panel_status_word_aux_dat->Caption(), L"----");
  // The placeholders differ in length by kind: four hyphens for a word, three for the save flag,
  // five for a power value.
  EXPECT_EQ(p->Panel_FieldBusSave_dat->Caption(), L"---");
  EXPECT_EQ(p->Panel_PwrP_dat->Caption(), L"-----");
  EXPECT_FALSE(p->BitBtn_FieldBusSave->Enabled());
  EXPECT_FALSE(p->Timer_com->Enabled());
  // A click on the disabled button must go nowhere, which the check for no requests covers
  // together with the stopped timer.
  UiTest::Click(p->BitBtn_FieldBusSave);
  ExpectNoRequests(*link);
}

// ---- EtherNet/IP ----------------------------------------------------------------------------

TEST_F(CtrlWordPagesTest, EipShowsTheControlWordInHexAndNamesItsBitsByClass) {
  SetControlSource(6);
  SetStatus(2, 0x0203, 0x000F);  // electric axis
  Eip* p = Open<Eip>(Vc2frm_EIP_Ctrl::Unit());
  Run(Vc2frm_EIP_Ctrl::Unit(), 30);
  EXPECT_EQ(p->Panel_control_word_dat->Caption(), L"000Fh");
  // The table keeps the word it last drew, so the hex caption and the bit rows are checked to
  // agree.
  EXPECT_EQ(p->Words->Words()[0].shown, 0x000F);
  EXPECT_EQ(Bit(*p->Words, 0, 4), L"Enable axis");
  // The class changes while both words stay the same, so the new name cannot come from a changed
  // word.
  SetStatus(3, 0x0203, 0x000F);  // positioner
  Tick(Vc2frm_EIP_Ctrl::Unit());
  EXPECT_EQ(Bit(*p->Words, 0, 4), L"Start Position");
  // A control type past the nine: every row grey "-----".
  SetStatus(12, 0x0203, 0x000F);
  Tick(Vc2frm_EIP_Ctrl::Unit());
  // Three words here, while the CiA 402 test checks two.
  for (std::size_t word : {0u, 1u, 2u})
    for (unsigned bit = 0; bit < 16; ++bit) EXPECT_EQ(Bit(*p->Words, word, bit), L"-----") << word << " " << bit;
}

TEST_F(CtrlWordPagesTest, EipControlTypeBeyondEightSelectsNoItemAndAChoiceWritesTheField) {
  SetControlSource(6);
  // The list has nine items, 0 to 8, so 12 matches none and the combo must stay empty.
  SetLive(kType, 12);
  Eip* p = Open<Eip>(Vc2frm_EIP_Ctrl::Unit());
  EXPECT_EQ(p->ComboBox_type_control->ItemIndex(), -1);
  ASSERT_EQ(p->ComboBox_type_control->Items->GetCount(), 9);
  EXPECT_EQ(p->ComboBox_type_control->Items->GetStrings(4), L"[4]Electr. Cam");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_type_control, 4);
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kType);
  EXPECT_EQ(w[0].value & 0xFFFF, 4u);
  // The image takes the choice at once, without waiting for the drive to report it.
  EXPECT_EQ(Img(0, kType), 4u);
}

}  // namespace

// The PROFIdrive pages of the Profibus and Profinet trees: the control pages
// (mode list, bit names by mode, the mode the drive reports, power-on bit,
// save, reactive power), the control options pages (reactions, out-lock,
// ramp profile, fault reaction shared with the Modbus page, first read),
// the speed reference pages, the velocity mode page and the moving average
// page (window code, signedness of its values, view 1).
#include <string>

#include "PageFixture.h"
#include "WriteChecks.h"
#include "platform/sys/Str.h"
#include "platform/ui/UiTest.h"
#include "vc2/main/logic/Vc2WordBits.h"

using namespace pagetest;

namespace {

using BusCtrl = TVC2Frame_PrfBus_Ctrl;
using NetCtrl = TVC2Frame_PrfNet_Ctrl;
using CtrlVar = TVC2PrfCtrlVarFrame;
// Byte offset of the field inside a view's drive image. The link reports the place of an ordinary
// write as this same number, so one constant serves to seed the image, to read it back and to
// check what was sent.
constexpr uint32_t kMode = Vc2Fields::kOperatingMode.offset;
// This word is shared: the power-on state is bit 0 and the ramp bit is bit 1. A page that changes
// one of them has to send the other back unchanged.
constexpr uint32_t kFlag = Vc2Fields::kFlag.offset;
constexpr uint32_t kSave = Vc2Fields::kSaveDriveData.offset;

class PrfPagesTest : public PageTest {
 protected:
  template <class T>
  static MemoUpDwx<T>* Memo(const TPageFrame& p, std::size_t i) {
    return static_cast<PageEditorT<T>*>(p.Editors()[i].get())->Memo();
  }
};

// ---- bit names ------------------------------------------------------------------------------

TEST(PrfWordBits, NamesByModeAndTheNeutralSetOfAModeWithoutNames) {
  // One lookup and what it must give. The set is an index into the table's groups of names, not an
  // operating mode; the mode-to-set mapping is checked further down. In these rows lang 0 gives
  // the Italian text and 1 the English one.
  struct Case {
    Vc2WordTable table;
    std::size_t set;
    unsigned bit, lang;
    const wchar_t* name;
    // False for "Device-specific" as well as for "-----": a bit can have a text to show and still
    // not count as defined.
    bool defined;
  };
  const Case cases[] = {
      {Vc2WordTable::PrfBusControl, 1, 4, 1, L"Not Reject Position", true},
      {Vc2WordTable::PrfBusControl, 0, 4, 1, L"Enable Ramp Generator", true},
      {Vc2WordTable::PrfBusControl, 3, 4, 0, L"Device-specific", false},
      {Vc2WordTable::PrfBusControl, 5, 6, 0, L"Abilita riferimento", true},
      {Vc2WordTable::PrfBusStatus1, 5, 11, 0, L"Sottopressione", true},
      {Vc2WordTable::PrfBusStatus1, 1, 13, 1, L"Drive Stopped", true},
      {Vc2WordTable::PrfBusStatus2, 1, 0, 1, L"Measuring position", true},
      {Vc2WordTable::PrfBusStatus2, 0, 0, 1, L"Device-specific", false},
      {Vc2WordTable::PrfNetControl, 0, 1, 1, L"No Coast Stop", true},
      {Vc2WordTable::PrfNetControl, 6, 15, 1, L"Jog[Wire-guide] Speed -", true},
      {Vc2WordTable::PrfNetControl, 5, 13, 0, L"Ricerca Origine", true},
      {Vc2WordTable::PrfNetStatus1, 6, 14, 0, L"Fine Corsa CW[G]", true},
      {Vc2WordTable::PrfNetStatus1, 4, 15, 1, L"Overpressure", true},
      {Vc2WordTable::PrfNetStatus1, 1, 0, 1, L"Ready To Switch ON", true},
      {Vc2WordTable::PrfNetStatus2, 3, 12, 1, L"Bit0 Sign of Life", true},
      {Vc2WordTable::PrfNetStatus2, 1, 0, 1, L"Measuring position", true},
      // Past the six or eight sets: the neutral set.
      {Vc2WordTable::PrfBusControl, 6, 0, 1, L"-----", false},
      {Vc2WordTable::PrfNetStatus1, 8, 0, 1, L"-----", false},
  };
  for (const Case& c : cases) {
    // The std::wstring on one side makes this a comparison of characters. Two wchar_t pointers
    // would be compared by address.
    EXPECT_EQ(std::wstring(Vc2WordBitName(c.table, c.set, c.bit, c.lang)), c.name)
        << static_cast<int>(c.table) << " set " << c.set << " bit " << c.bit;
    EXPECT_EQ(Vc2WordBitDefined(c.table, c.set, c.bit), c.defined) << c.name;
  }
  // The set count is also the first index that falls to the neutral set: 6 here and 8 on Profinet,
  // the two indexes used in the last rows above.
  EXPECT_EQ(Vc2WordSetCount(Vc2WordTable::PrfBusStatus2), 6u);
  EXPECT_EQ(Vc2WordSetCount(Vc2WordTable::PrfNetStatus2), 8u);
  // Modes to sets: -5 has no names on Profibus; a mode the map does not
  // list takes the first mode's names, as the map gives it index 0.
  EXPECT_EQ(Vc2PrfBusWordSet(2), 1u);
  EXPECT_EQ(Vc2PrfBusWordSet(-4), 5u);
  // 6 is one past the last Profibus set (0 to 5), so a name lookup with this result gives "-----".
  // That differs from an unlisted mode such as 7, which gets real names from set 0.
  EXPECT_EQ(Vc2PrfBusWordSet(-5), 6u);
  EXPECT_EQ(Vc2PrfBusWordSet(7), 0u);
  EXPECT_EQ(Vc2PrfBusWordSet(0), 0u);
  EXPECT_EQ(Vc2PrfNetWordSet(-8), 7u);
  EXPECT_EQ(Vc2PrfNetWordSet(-1), 0u);
}

// ---- control pages ---------------------------------------------------------------------------

TEST_F(PrfPagesTest, ProfibusPositionerWritesTwoAndRenamesTheThreeTablesAtTheNextRefresh) {
  // Source 5 goes with the Profibus pages in these tests and 4 with the Profinet ones.
  SetControlSource(5);
  SetImg(0, kMode, 1);
  // The first argument is the mode the drive reports and the last its control word, shown below as
  // 047Fh. The mode stays 1 for the whole test, so the later change of names can come only from
  // the user's choice.
  SetStatus(1, 0x0237, 0x047F);
  BusCtrl* p = Open<BusCtrl>(Vc2frm_PrfBus_Ctrl::Unit());
  ASSERT_NE(p, nullptr);
  Run(Vc2frm_PrfBus_Ctrl::Unit(), 30);
  EXPECT_EQ(p->Panel_control_word_dat->Caption(), L"047Fh");
  EXPECT_EQ(Bit(*p->Words, 0, 4), L"Enable Ramp Generator");
  link->Clear();
  // The tool commands the drive: the page keeps the user's choice.
  _VxCm.BusControlState = 0x30;
  // The item index is not the mode. Item 1 stands for mode 2, which takes name set 1, so bit 4 of
  // the control word turns from "Enable Ramp Generator" into "Not Reject Position".
  UiTest::SelectComboItem(p->ComboBox_modes_of_operation, 1);
  ExpectOneWrite16(Writes(), kMode, 2u);
  // The names change in the refresh, not in the selection handler, so a tick is needed before the
  // tables are read.
  Tick(Vc2frm_PrfBus_Ctrl::Unit());
  EXPECT_EQ(Bit(*p->Words, 0, 4), L"Not Reject Position");
  EXPECT_EQ(Bit(*p->Words, 1, 8), L"Pos Following error");
  EXPECT_EQ(Bit(*p->Words, 2, 0), L"Measuring position");
}

TEST_F(PrfPagesTest, ProfibusListFollowsTheDrivesModeOnlyWhileTheDriveFollowsItsBus) {
  SetControlSource(5);
  SetImg(0, kMode, 1);
  // The mode travels as one byte: -4 is 0xFC. The page has to widen it with its sign, giving
  // 0xFFFC in the 16-bit image field; a plain widening would give 252, which is no mode in the
  // list.
  SetStatus(static_cast<uint8_t>(-4), 0, 0);
  _VxCm.BusControlState = 0x30;
  BusCtrl* p = Open<BusCtrl>(Vc2frm_PrfBus_Ctrl::Unit());
  Run(Vc2frm_PrfBus_Ctrl::Unit(), 30);
  EXPECT_EQ(Img(0, kMode), 1);
  // Dropping bit 0x10 from 0x30 is what hands the mode back to the drive. The image, held at 1
  // until now, takes the reported -4 in the next run.
  _VxCm.BusControlState = 0x20;
  Run(Vc2frm_PrfBus_Ctrl::Unit(), 30);
  EXPECT_EQ(static_cast<int16_t>(Img(0, kMode)), -4);
  // -4 is item 5, and its names come from set 5 too.
  EXPECT_EQ(p->ComboBox_modes_of_operation->ItemIndex(), 5);
  EXPECT_EQ(Bit(*p->Words, 0, 8), L"Crtl-Press ON");
  EXPECT_TRUE(link->Writes().empty()) << "following the drive writes nothing";
  // A mode without names: no item, every table "-----".
  SetStatus(static_cast<uint8_t>(-5), 0, 0);
  Run(Vc2frm_PrfBus_Ctrl::Unit(), 30);
  EXPECT_EQ(p->ComboBox_modes_of_operation->ItemIndex(), -1);
  // Word 0 is the control word, 1 and 2 are the two status words. All three must fall to the
  // neutral set together, or the page would mix names of the old mode with a mode that has none.
  for (std::size_t word = 0; word < 3; ++word) EXPECT_EQ(Bit(*p->Words, word, 0), L"-----");
}

TEST_F(PrfPagesTest, InView1TheTablesFollowTheListWithValueZeroAndNothingIsSent) {
  SetControlSource(4);
  SetImg(1, kMode, 1);
  // The second argument opens the page on view 1, which has its own image. No tick is run in this
  // test: the tables follow the selection at once here, unlike the live page.
  NetCtrl* p = Open<NetCtrl>(Vc2frm_PrfNet_Ctrl::Unit(), 1);
  ASSERT_NE(p, nullptr);
  UiTest::SelectComboItem(p->ComboBox_modes_of_operation, 6);
  // The choice is stored in the image of view 1 even though nothing is sent. Item 6 is mode -7,
  // read back as int16_t because the field holds it as 0xFFF9.
  EXPECT_EQ(static_cast<int16_t>(Img(1, kMode)), -7);
  EXPECT_EQ(Bit(*p->Words, 0, 9), L"Shift Speed +");
  EXPECT_FALSE(p->Words->Online());
  for (const auto& word : p->Words->Words()) EXPECT_EQ(word.shown, 0u);
  EXPECT_EQ(p->Panel_status_word_aux_dat->Caption(), L"-----");
  EXPECT_EQ(p->Panel_control_word_dat->Caption(), L"-----");
  EXPECT_EQ(p->Panel_telegram_dat->Caption(), L"---");
  EXPECT_EQ(p->Panel_NumSgnOfLife_dat->Caption(), L"-----");
  EXPECT_FALSE(p->BitBtn_FieldBusSave->Enabled());
  // The click is made on the disabled button on purpose: the check below then covers the save as
  // well as the mode selection.
  UiTest::Click(p->BitBtn_FieldBusSave);
  ExpectNoRequests(*link);
}

TEST_F(PrfPagesTest, ProfinetModeTelegramAndPowerOnFollowTheDrivesFields) {
  SetControlSource(4);
  // The image starts with mode 1 and the simulated drive with 2, so a 2 in the image proves that
  // the page read it from the drive.
  SetImg(0, kMode, 1);
  link->SetDriveU16(kMode, 2);
  link->SetDriveU16(Vc2Fields::kActiveTelegramNum.offset, 111);
  link->SetDriveU16(kFlag, 0x0003);
  NetCtrl* p = Open<NetCtrl>(Vc2frm_PrfNet_Ctrl::Unit());
  Run(Vc2frm_PrfNet_Ctrl::Unit(), 120);
  EXPECT_EQ(Img(0, kMode), 2);
  EXPECT_EQ(p->ComboBox_modes_of_operation->ItemIndex(), 1);
  EXPECT_EQ(Bit(*p->Words, 0, 4), L"Not Reject Traver. Task");
  EXPECT_EQ(p->Panel_telegram_dat->Caption(), L"111");
  // Only bit 0 follows the drive.
  EXPECT_EQ(p->ComboBox_mode_state_power_on->ItemIndex(), 1);
  // The drive's word is 0x0003, yet the panel shows 0001h: the page masks the word down to bit 0
  // before showing it.
  EXPECT_EQ(p->Panel_flg_mode_state_power_on->Caption(), L"0001h");

  // While the tool commands the drive the telegram and the power-on bit
  // still follow it; the mode does not.
  _VxCm.BusControlState = 0x30;
  // All three drive values change at once, so one run shows which of them the page still takes:
  // the telegram goes to 120 and the power-on item to 0, while the mode stays at 2 and not 3.
  link->SetDriveU16(kMode, 3);
  link->SetDriveU16(Vc2Fields::kActiveTelegramNum.offset, 120);
  link->SetDriveU16(kFlag, 0x0000);
  Run(Vc2frm_PrfNet_Ctrl::Unit(), 120);
  EXPECT_EQ(Img(0, kMode), 2);
  EXPECT_EQ(p->Panel_telegram_dat->Caption(), L"120");
  EXPECT_EQ(p->ComboBox_mode_state_power_on->ItemIndex(), 0);
  EXPECT_TRUE(link->Writes().empty());
}

TEST_F(PrfPagesTest, InOperationalSetsBitZeroOf7904AndKeepsTheRampBit) {
  SetControlSource(4);
  // Bit 1 is set beforehand so that its loss would show. The write carries the whole word, 0x0002
  // | 0x0001 = 0x0003; sending a bare 1 would clear the ramp bit in the drive.
  SetLive(kFlag, 0x0002);
  NetCtrl* p = Open<NetCtrl>(Vc2frm_PrfNet_Ctrl::Unit());
  Run(Vc2frm_PrfNet_Ctrl::Unit(), 60);
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_mode_state_power_on, 1);
  ExpectOneWrite16(Writes(), kFlag, 0x0003u);
  EXPECT_EQ(Img(0, kFlag), 0x0003);
}

TEST_F(PrfPagesTest, ProfinetSaveWritesOneAndFollowsTheDrivesFlag) {
  SetControlSource(4);
  NetCtrl* p = Open<NetCtrl>(Vc2frm_PrfNet_Ctrl::Unit());
  Run(Vc2frm_PrfNet_Ctrl::Unit(), 60);
  link->Clear();
  UiTest::Click(p->BitBtn_FieldBusSave);
  // The save request goes to the live area, hence kPlaceLive on top of the offset. The other write
  // checks use the bare offset.
  ExpectOneWrite16(Writes(), kPlaceLive + kSave, 1u);
  uint16_t flag = 1;
  SetDriveLive(kSave, &flag, 2);
  Run(Vc2frm_PrfNet_Ctrl::Unit(), 250);
  EXPECT_TRUE(p->Gauge->Progress.Restarted() || !link->Of(CMD_REQ_BLOCK).empty());
  // While the drive holds its flag at 1 the page keeps asking for it with block requests, which is
  // how it learns that the save has ended.
  EXPECT_FALSE(link->Of(CMD_REQ_BLOCK).empty());
  flag = 0;
  SetDriveLive(kSave, &flag, 2);
  Run(Vc2frm_PrfNet_Ctrl::Unit(), 300);
  // Requests are still allowed in the 200 ms after the flag falls, so the run of 300 is discarded
  // and the next 200 must be silent.
  link->Clear();
  Run(Vc2frm_PrfNet_Ctrl::Unit(), 200);
  EXPECT_TRUE(link->Of(CMD_REQ_BLOCK).empty()) << "the gauge stops 200 ms after the flag fell";
}

TEST_F(PrfPagesTest, TheReactivePowerRowNeedsServiceAccessAndProfibusShowsNoPowers) {
  SetControlSource(4);
  for (uint8_t flags : {0, 1}) {
    _VxCm.ServiceModeFlags = flags;
    auto* p = Open<NetCtrl>(Vc2frm_PrfNet_Ctrl::Unit());
    EXPECT_EQ(p->Panel_PwrQ_str->Visible(), flags == 1);
    // The page is destroyed in each turn so that the next Open builds it under the new flag.
    Vc2frm_PrfNet_Ctrl::Unit().PageDestroy(0);
  }
  // ServiceModeFlags is still 1 from the last turn. The reactive power row is therefore hidden
  // here because of the page itself, not for want of service access.
  auto* b = Open<BusCtrl>(Vc2frm_PrfBus_Ctrl::Unit());
  EXPECT_FALSE(b->Panel_PwrP_str->Visible());
  EXPECT_FALSE(b->Panel_PwrQ_str->Visible());
  // The flag is global and outlives the page, so it is put back before the test ends.
  _VxCm.ServiceModeFlags = 0;
}

// ---- control options -------------------------------------------------------------------------

TEST_F(PrfPagesTest, OutLockSetsBit5ShowsOnInRedAndWritesTheWholeWord) {
  SetControlSource(5);
  constexpr uint32_t kInputs = Vc2Fields::kSettingInputs_7892.offset;
  // Bit 0 is set to show that the click keeps its neighbours: 0x0001 | 0x0020 = 0x0021, in the
  // image and in the word sent.
  SetLive(kInputs, 0x0001);
  CtrlVar* p = Open<CtrlVar>(Vc2frm_PrfBus_Ctrl_Var::Unit());
  ASSERT_NE(p->CheckBox_set_out_lock, nullptr);
  Vc2frm_PrfBus_Ctrl_Var::Unit().PageState(0x09);
  EXPECT_EQ(p->Panel_set_out_lock_on_off->Caption(), L"Off");
  link->Clear();
  UiTest::Click(p->CheckBox_set_out_lock);
  EXPECT_EQ(Img(0, kInputs), 0x0021);
  EXPECT_EQ(p->Panel_set_out_lock_on_off->Caption(), L"On");
  EXPECT_EQ(p->Panel_set_out_lock_on_off->Font->Color, clRed);
  EXPECT_EQ(p->Panel_inset_set_out_lock->Caption(), L"0021h");
  ExpectOneWrite16(Writes(), kInputs, 0x0021u);
  // Without edit rights a click changes nothing.
  link->Clear();
  p->CheckBox_set_out_lock->Enabled = false;
  // If this click got through it would toggle bit 5 off and leave 0x0001, so an unchanged 0x0021
  // shows that it was ignored.
  UiTest::Click(p->CheckBox_set_out_lock);
  EXPECT_EQ(Img(0, kInputs), 0x0021);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(PrfPagesTest, ProfileSSetsBit10Of1466OnlyAndTheFirstReadWaitsAnInterval) {
  SetControlSource(5);
  constexpr uint32_t kFlags2 = Vc2Fields::kSettingFlags2.offset;
  // Bits 0 and 4 belong to other settings in the same word. Choosing item 1 adds 0x0400 and must
  // give 0x0411, not 0x0400.
  SetLive(kFlags2, 0x0011);
  CtrlVar* p = Open<CtrlVar>(Vc2frm_PrfBus_Ctrl_Var::Unit());
  Tick(Vc2frm_PrfBus_Ctrl_Var::Unit());
  EXPECT_TRUE(link->Of(CMD_READ_LIST).empty() && link->Of(CMD_READ_BLOCK).empty()) << "no read at the first tick";
  Run(Vc2frm_PrfBus_Ctrl_Var::Unit(), 100);
  // Needed beside the check of the first tick, which a page that does not read at all would also
  // pass.
  EXPECT_FALSE(link->Requests().empty());
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_EmergenzaTipoRampe, 1);
  EXPECT_EQ(Img(0, kFlags2), 0x0411);
  ExpectOneWrite16(Writes(), kFlags2, 0x0411u);
  EXPECT_EQ(p->Panel_flg2_EmergenzaTipoRampe->Caption(), L"0411h");
}

TEST_F(PrfPagesTest, TorqueLimitReactionWritesTwoAndTheModbusOptionsPageShowsIt) {
  SetControlSource(4);
  constexpr uint32_t kReaction = Vc2Fields::kFaultReactionOptions_6402.offset;
  SetLive(kReaction, 0);
  CtrlVar* p = Open<CtrlVar>(Vc2frm_PrfNet_Ctrl_Var::Unit());
  ASSERT_NE(p->ComboBox_modo_fault_reaction, nullptr);
  // Both buses use the same frame type, but the out-lock controls are created on the Profibus page
  // and stay null on this one. Code working on this frame has to test the pointer first.
  EXPECT_EQ(p->CheckBox_set_out_lock, nullptr);
  EXPECT_EQ(p->ComboBox_modo_fault_reaction->Items->Strings[2], L"[2] Torque limit");
  UiTest::SelectComboItem(p->ComboBox_modo_fault_reaction, 2);
  ExpectOneWrite16(Writes(), kReaction, 2u);
  // The choice outlives the page because it is held in the drive image, not in the frame. The
  // Modbus page opened next finds the 2 there and selects the item of that index.
  Vc2frm_PrfNet_Ctrl_Var::Unit().PageDestroy(0);
  SetControlSource(1);
  auto* m = Open<TVC2Frame_mdb_ctrl_var>(Vc2frm_mdb_ctrl_var::Unit());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->ComboBox_modo_fault_reaction->ItemIndex(), 2);
}

// ---- speed reference pages -------------------------------------------------------------------

TEST_F(PrfPagesTest, TheAccelerationOfTheAnalogPageIsTheCounterClockwiseRampOfTheDigitalPageTheClockwise) {
  SetControlSource(5);
  struct Case {
    // The page under test, the ramp it must write and the ramp it must leave alone.
    PageUnit* unit;
    uint32_t accel, other;
  };
  const Case cases[] = {{&Vc2frm_PrfBus_Vel_Analog::Unit(), Vc2Fields::kAccelCCW.offset, Vc2Fields::kAccelCW.offset},
                        {&Vc2frm_PrfBus_Vel_Digit::Unit(), Vc2Fields::kAccelCW.offset, Vc2Fields::kAccelCCW.offset}};
  for (const Case& c : cases) {
    // Both ramps are cleared in each turn. The first turn leaves 1234 in the counter-clockwise
    // field, which is the field the second turn expects to stay at 0.
    SetImg32(0, c.accel, 0);
    SetImg32(0, c.other, 0);
    auto* p = Open<TVC2PrfBusVelFrame>(*c.unit);
    ASSERT_NE(p, nullptr);
    link->Clear();
    UiTest::TypeText(p->MemoAccel->Memo, L"1234");
    uint32_t v = 0;
    // The ramps are 32-bit values at byte offsets, so they are copied out; reading through a cast
    // pointer could break the alignment and aliasing rules.
    std::memcpy(&v, _VC2.DriveImage[0] + c.accel, 4);
    EXPECT_EQ(v, 1234u) << c.unit->Name;
    std::memcpy(&v, _VC2.DriveImage[0] + c.other, 4);
    EXPECT_EQ(v, 0u) << c.unit->Name;
    const auto w = Writes();
    // One write means that the 32-bit value goes out whole and not as two halves. As an ASSERT it
    // also guards the access to w[0].
    ASSERT_EQ(w.size(), 1u) << c.unit->Name;
    EXPECT_EQ(w[0].place, c.accel) << c.unit->Name;
    c.unit->PageDestroy(0);
  }
}

TEST_F(PrfPagesTest, SpeedPagesOfflineShowHyphensAndNeverPoll) {
  SetControlSource(5);
  for (PageUnit* u : {&Vc2frm_PrfBus_Vel_Analog::Unit(), &Vc2frm_PrfBus_Vel_Digit::Unit()}) {
    auto* p = Open<TVC2PrfBusVelFrame>(*u, 1);
    EXPECT_EQ(p->Panel_speed_dat->Caption(), L"-----") << u->Name;
    EXPECT_FALSE(p->Timer_com->Enabled());
    // The editors exist offline too: view 1 takes away the polling and the live values, not the
    // parameters.
    EXPECT_EQ(p->Editors().size(), 7u);
  }
  ExpectNoRequests(*link);
}

// ---- velocity mode -----------------------------------------------------------------------------

TEST_F(PrfPagesTest, BothVelocityTabsShowOneEditOfTheAcceleration) {
  SetControlSource(4);
  SetImg32(0, Vc2Fields::kAccelCW.offset, 100);
  auto* p = Open<TVC2Frame_PrfNet_Vel_Mode>(Vc2frm_PrfNet_Vel_Mode::Unit());
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->AcEditors.size(), 7u);
  ASSERT_EQ(p->CustomEditors.size(), 7u);
  // The cast is unchecked, so the type must be the one the editor was made with, here the 32-bit
  // acceleration. Index 1 is the same parameter on both tabs.
  auto* ac = static_cast<PageEditorT<uint32_t>*>(p->AcEditors[1])->Memo();
  auto* custom = static_cast<PageEditorT<uint32_t>*>(p->CustomEditors[1])->Memo();
  // Both memos must point to one field. This is what lets an edit on one tab appear on the other,
  // and it is the premise of the rest of the test.
  ASSERT_EQ(ac->Field, custom->Field);
  link->Clear();
  UiTest::TypeText(ac->Memo, L"2500");
  const auto w = Writes();
  // Two editors show the field, but the edit must still reach the drive once.
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, Vc2Fields::kAccelCW.offset);
  p->PageControl_velocity->ActivePageIndex = 1;
  // Lets the messages queued by the tab change run before the other memo is read.
  UiTest::ProcessMessages();
  EXPECT_EQ(custom->Memo->Text(), L"2500");
}

TEST_F(PrfPagesTest, MotorTypeOneLabelsTheAc1Ac4ValuesInMetresPerMinute) {
  SetControlSource(4);
  for (uint16_t motor : {1, 0}) {
    // The motor type is set before the page opens, and the page is destroyed at the end of the
    // turn, so no unit text is carried over from the other type.
    SetImg(0, Vc2Fields::kTypeMotor.offset, motor);
    auto* p = Open<TVC2Frame_PrfNet_Vel_Mode>(Vc2frm_PrfNet_Vel_Mode::Unit());
    Vc2frm_PrfNet_Vel_Mode::Unit().PageTexts(0);
    const std::wstring ref = p->FlowPanel_VelRefValue->Caption();
    const std::wstring accel = p->FlowPanel_prf_vel_accel_AC1_AC4->Caption();
    const std::wstring custom = p->FlowPanel_prf_vel_accel_custom->Caption();
    if (motor == 1) {
      EXPECT_NE(ref.find(L"m/min"), std::wstring::npos) << ref;
      EXPECT_NE(accel.find(L"(m/min)/s"), std::wstring::npos) << accel;
    } else {
      EXPECT_NE(ref.find(L"rpm"), std::wstring::npos) << ref;
      EXPECT_EQ(ref.find(L"m/min"), std::wstring::npos) << ref;
      EXPECT_NE(accel.find(L"rpm/s"), std::wstring::npos) << accel;
    }
    // Checked for both motor types: the choice of unit must not reach the custom tab.
    EXPECT_EQ(custom.find(L"rpm"), std::wstring::npos) << "the custom tab shows no unit: " << custom;
    Vc2frm_PrfNet_Vel_Mode::Unit().PageDestroy(0);
  }
}

TEST_F(PrfPagesTest, TheVelocityModePollsTheListOfTheTabShown) {
  SetControlSource(4);
  auto* p = Open<TVC2Frame_PrfNet_Vel_Mode>(Vc2frm_PrfNet_Vel_Mode::Unit());
  PageRequestCycle ac, custom;
  // BuildCycle looks at the active tab at the moment of the call, so the tab is changed between
  // the two calls and each result goes into its own cycle.
  p->BuildCycle(ac);
  p->PageControl_velocity->ActivePageIndex = 1;
  p->BuildCycle(custom);
  ASSERT_EQ(ac.Count(), 1u);
  ASSERT_EQ(custom.Count(), 1u);
  // The lists are compared by address, so each tab must have its own. The counts then tell them
  // apart: 17 entries for the AC1 to AC4 tab and 10 for the custom one.
  EXPECT_NE(ac.Step(0).list, custom.Step(0).list);
  EXPECT_EQ(ac.Step(0).list->Count(), 17);
  EXPECT_EQ(custom.Step(0).list->Count(), 10);
}

TEST_F(PrfPagesTest, VelocityModeOfflineShowsHyphensInEveryLivePanelAndNeverPolls) {
  SetControlSource(4);
  auto* p = Open<TVC2Frame_PrfNet_Vel_Mode>(Vc2frm_PrfNet_Vel_Mode::Unit(), 1);
  for (TPanel* panel :
       {p->Panel_telegram_dat, p->Panel_NSOLL_A_dat, p->Panel_NSOLL_B_dat, p->Panel_MOMRED_dat, p->Panel_NIST_A_dat,
        p->Panel_NIST_B_dat, p->Panel_MELDW_dat, p->Panel_velocity_actual_value_dat})
    EXPECT_EQ(panel->Caption(), L"-----");
  // The hyphens alone would not prove that polling is off, so the timer and the link are checked
  // as well.
  EXPECT_FALSE(p->Timer_com->Enabled());
  ExpectNoRequests(*link);
}

// ---- moving average ----------------------------------------------------------------------------

TEST_F(PrfPagesTest, MovingAverage128StoresSevenAndSendsItOnce) {
  SetControlSource(5);
  SetLive(Vc2Fields::kMovingAverage.offset, 0);
  auto* p = Open<TVC2Frame_PrfBus_Media>(Vc2frm_PrfBus_Media::Unit());
  ASSERT_EQ(p->ComboBox_media_dat->Items->GetCount(), 8);
  EXPECT_EQ(p->ComboBox_media_dat->Items->Strings[7], L"Moving average 128 data");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_media_dat, 7);
  // The field holds the item index as a code, not the number of data: 128 data is item 7 of 0 to
  // 7, and 7 is what the drive gets.
  EXPECT_EQ(Img(0, Vc2Fields::kMovingAverage.offset), 7);
  ExpectOneWrite16(Writes(), Vc2Fields::kMovingAverage.offset, 7u);
}

TEST_F(PrfPagesTest, MovingAverageOfflineChoosesTheWindowWithoutSendingAndShowsHyphens) {
  SetControlSource(5);
  auto* p = Open<TVC2Frame_PrfBus_Media>(Vc2frm_PrfBus_Media::Unit(), 1);
  UiTest::SelectComboItem(p->ComboBox_media_dat, 3);
  // As with the mode list, a choice in view 1 changes the image of that view and stays there; the
  // link must see no request for it.
  EXPECT_EQ(Img(1, Vc2Fields::kMovingAverage.offset), 3);
  for (TPanel* panel : p->Panel_dat) EXPECT_EQ(panel->Caption(), L"-----");
  ExpectNoRequests(*link);
}

}  // namespace

// The control options pages of CiA 402 and Modbus: option codes through
// their maps (an unknown code shows item 0 and is not rewritten), the
// emergency ramp type on bit 10 of "Setting flags 2", the torque limit's
// decimal, when they read first and how often, and the Modbus page's
// layout under I/O control.
#include "PageFixture.h"
#include "WriteChecks.h"
#include "core/DictFields.h"

using namespace pagetest;

namespace {

using namespace Vc2Fields;

// The helpers read the fake link's recorded requests, so a test calls link->Clear() before the
// step whose traffic it wants to count.
class CtrlOptionsPagesTest : public PageTest {
 protected:
  // Filters by image offset, so a write of some other field does not upset a count made for one
  // field.
  std::vector<FakeRequest> WritesOf(uint32_t place) {
    std::vector<FakeRequest> out;
    for (const FakeRequest& w : Writes())
      if (w.place == place) out.push_back(w);
    return out;
  }
  // Ticks of `ms` in 10 ms steps until the first list read goes out; its
  // time after the start, or 0 when none did.
  uint32_t MsToFirstRead(PageUnit& unit, uint32_t limit) {
    // Starts at 10, which leaves 0 free to mean that nothing was read. The log is looked at as a
    // whole, so a list read recorded before the call would be returned as 10; clear the link
    // first.
    for (uint32_t t = 10; t <= limit; t += 10) {
      Tick(unit);
      link->Pump();
      if (!link->ReadLists().empty()) return t;
    }
    // A caller that checks a lower bound, such as at least 50 ms, also fails on this 0.
    return 0;
  }
};

// ---- CiA 402 -------------------------------------------------------------------------------

TEST_F(CtrlOptionsPagesTest, QuickStopCodesMapToTheirItemsAndAnUnofferedCodeShowsItemZeroUntilChosen) {
  SetControlSource(2);
  // Pairs of code and expected item. The codes have a gap, so from 5 on the item number no longer
  // equals the code: 5 is item 3 and 6 is item 4. The last two, 3 and -1, have no item and fall
  // back to item 0.
  const std::pair<int16_t, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 3}, {6, 4}, {3, 0}, {-1, 0}};
  auto& unit = Vc2frm_CanDS402_Ctrl_Var::Unit();
  for (const auto& [code, item] : cases) {
    // The field is stored as 16 bits, so -1 goes in as 0xFFFF; the check on the image casts back
    // to int16_t to compare it with the signed code.
    SetLive(kQuickStopOptionCode.offset, static_cast<uint16_t>(code));
    unit.PageCreate(0, host);
    auto* page = VC2Frame_CanDS402_Ctrl_Var(0);
    ASSERT_NE(page, nullptr);
    // 200 ms gives the page time to read and refresh, so a rewrite of the unknown code would show
    // up here and not just at creation.
    Run(unit, 200);
    EXPECT_EQ(page->ComboBox_quick_stop_option_code->ItemIndex, item) << code;
    // Showing it wrote nothing and left the code alone.
    EXPECT_TRUE(WritesOf(kQuickStopOptionCode.offset).empty()) << code;
    EXPECT_EQ(static_cast<int16_t>(Img(0, kQuickStopOptionCode.offset)), code);
    unit.PageDestroy(0);
  }
  // Code 3 has no item, but item 3 exists and stands for code 5. A page that wrote the item index
  // instead of the mapped code would send 3 here and fail.
  SetLive(kQuickStopOptionCode.offset, 3);
  unit.PageCreate(0, host);
  auto* page = VC2Frame_CanDS402_Ctrl_Var(0);
  EXPECT_EQ(page->ComboBox_quick_stop_option_code->Items->Get(0), L"[0] Disable drive");
  ASSERT_EQ(page->ComboBox_quick_stop_option_code->Items->Get(3), L"[5] Slow stop ramp(Q.S.)");
  // Drops the requests made while the page opened, so the count below belongs to the choice alone.
  link->Clear();
  UiTest::SelectComboItem(page->ComboBox_quick_stop_option_code, 3);
  const auto w = WritesOf(kQuickStopOptionCode.offset);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value, 5u);
  // 0x605A is the CiA 402 object index of the quick stop option code.
  EXPECT_EQ(w[0].key, 0x605A);
  EXPECT_EQ(Img(0, kQuickStopOptionCode.offset), 5);
}

// Unlike the quick stop combo, these four need no map: the item number itself is the code that
// goes out.
TEST_F(CtrlOptionsPagesTest, OptionCombosWriteTheirItemAsTheCode) {
  SetControlSource(3);
  auto& unit = Vc2frm_CanDS402_Ctrl_Var::Unit();
  auto* page = CreatePage(unit, &VC2Frame_CanDS402_Ctrl_Var);
  // The combos belong to the page just created, so the table must be built after CreatePage and
  // used while that page exists.
  const struct {
    TComboBox* combo;
    DictImageField field;
    int item;
    uint16_t key;
  } cases[] = {{page->ComboBox_abort_connection_option_code, kAbortConOptionCode, 3, 0x6007},
               {page->ComboBox_halt_option_code, kHaltOptionCode_7126, 2, 0x605D},
               {page->ComboBox_disable_operation_option_code, kDisableOperationOptionCode, 1, 0x605C},
               {page->ComboBox_fault_reaction_option_code, kFaultReactionOptions_7188, 3, 0x605E}};
  for (const auto& c : cases) {
    // Cleared for each combo, so exactly one write is expected from each choice.
    link->Clear();
    UiTest::SelectComboItem(c.combo, c.item);
    const auto w = WritesOf(c.field.offset);
    ASSERT_EQ(w.size(), 1u) << std::hex << c.key;
    EXPECT_EQ(w[0].key, c.key);
    EXPECT_EQ(w[0].value, static_cast<uint32_t>(c.item));
  }
}

TEST_F(CtrlOptionsPagesTest, TheSecondRampTypeSetsBit10OnlyAndWritesTheFlagsOnce) {
  SetControlSource(2);
  // Bits 0 and 2 are set as neighbours that must survive, and bit 10 is clear, so the combo starts
  // on item 0.
  SetLive(kSettingFlags2.offset, 0x0005);
  for (PageUnit* unit : {&Vc2frm_CanDS402_Ctrl_Var::Unit()}) {
    unit->PageCreate(0, host);
    auto* page = VC2Frame_CanDS402_Ctrl_Var(0);
    EXPECT_EQ(page->ComboBox_EmergenzaTipoRampe->ItemIndex, 0);
    EXPECT_EQ(page->Panel_flg2_EmergenzaTipoRampe->Caption(), L"0005h");
    EXPECT_EQ(page->ComboBox_EmergenzaTipoRampe->Items->Get(1), L"[1] Profile \"S\"");
    link->Clear();
    UiTest::SelectComboItem(page->ComboBox_EmergenzaTipoRampe, 1);
    // 0x0005 with bit 10 (0x0400) added gives 0x0405; the other bits are carried over because the
    // whole word is written.
    EXPECT_EQ(Img(0, kSettingFlags2.offset), 0x0405);
    EXPECT_EQ(page->Panel_flg2_EmergenzaTipoRampe->Caption(), L"0405h");
    const auto w = WritesOf(kSettingFlags2.offset);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].value, 0x0405u);
  }
}

TEST_F(CtrlOptionsPagesTest, TorqueLimitHasOneDecimalAndTheFirstReadComesOneIntervalAfterOpening) {
  SetControlSource(2);
  // One raw unit is a tenth, so 1000 must be shown as 100.0.
  SetImg(0, kFaultTorqueLimit_7190.offset, 1000);
  auto& unit = Vc2frm_CanDS402_Ctrl_Var::Unit();
  // Must come before PageCreate: a list read sent during creation has to stay in the log, where it
  // would give a time of 10 ms and fail the lower bound.
  link->Clear();
  unit.PageCreate(0, host);
  auto* page = VC2Frame_CanDS402_Ctrl_Var(0);
  EXPECT_EQ(page->MemoTorqueLimit->Memo->Text(), L"100.0");
  const uint32_t first = MsToFirstRead(unit, 300);
  // The window is 50 ms plus two 10 ms steps of slack. A result of 0, no read at all, fails this
  // line.
  EXPECT_GE(first, 50u);
  EXPECT_LE(first, 70u);
  const auto lists = link->ReadLists();
  // MsToFirstRead stops at the first list, so more than one here would mean that a single step
  // sent several.
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].keys.size(), 13u);
  EXPECT_EQ(lists[0].keys.front(), (std::pair<uint16_t, uint8_t>{0x6007, 0}));
}

TEST_F(CtrlOptionsPagesTest, TheDrivesCodesAreFollowedOnlyUnderRemoteFieldbusControl) {
  SetControlSource(2);
  auto& unit = Vc2frm_CanDS402_Ctrl_Var::Unit();
  auto* page = CreatePage(unit, &VC2Frame_CanDS402_Ctrl_Var);
  Run(unit, 200);
  // The tool commands the drive: its changes are not taken.
  _VxCm.BusControlState = 0x30;
  // Changes the value in the fake drive and not in the image, so the combo can follow only after
  // the page has read it.
  link->SetDriveU16(kHaltOptionCode_7126.offset, 2);
  Run(unit, 200);
  EXPECT_EQ(page->ComboBox_halt_option_code->ItemIndex, 0);
  // The drive's value has not changed since, so clearing bit 4 of the state (0x30 to 0x20) is what
  // lets the page take it over.
  _VxCm.BusControlState = 0x20;
  Run(unit, 200);
  EXPECT_EQ(page->ComboBox_halt_option_code->ItemIndex, 2);
  EXPECT_EQ(Img(0, kHaltOptionCode_7126.offset), 2);
  // Taking over a code from the drive must not send it back as a write.
  EXPECT_TRUE(Writes().empty());
}

TEST_F(CtrlOptionsPagesTest, InView1EditsChangeImage1OnlyAndNothingIsRead) {
  SetControlSource(2);
  // Set before the page is created, so the combo shows it at once: code 6 is item 4 in the quick
  // stop map.
  SetImg(1, kQuickStopOptionCode.offset, 6);
  link->Clear();
  auto& unit = Vc2frm_CanDS402_Ctrl_Var::Unit();
  auto* page = CreatePage(unit, &VC2Frame_CanDS402_Ctrl_Var, 1);
  EXPECT_EQ(page->ComboBox_quick_stop_option_code->ItemIndex, 4);
  UiTest::SelectComboItem(page->ComboBox_quick_stop_option_code, 1);
  UiTest::SelectComboItem(page->ComboBox_EmergenzaTipoRampe, 1);
  Run(unit, 300);
  EXPECT_EQ(Img(1, kQuickStopOptionCode.offset), 1);
  // Masked to bit 10, because the test sets no starting value for the rest of the word.
  EXPECT_EQ(Img(1, kSettingFlags2.offset) & 0x0400, 0x0400);
  // Image 0 is the live view's copy; an edit in view 1 that reached it would show here.
  EXPECT_EQ(Img(0, kSettingFlags2.offset) & 0x0400, 0);
  ExpectNoRequests(*link);
}

}  // namespace

namespace {

// ---- Modbus --------------------------------------------------------------------------------

TEST_F(CtrlOptionsPagesTest, ModbusLayoutUnderIoShowsOnlyHaltFaultReactionAndTheEmergencyRamp) {
  auto& unit = Vc2frm_mdb_ctrl_var::Unit();
  // Source 0 is I/O control and gives three parts; source 1 gives six, among them the same three
  // in the same relative order.
  for (uint16_t source : {0, 1}) {
    SCOPED_TRACE(source);
    SetControlSource(source);
    unit.PageCreate(0, host);
    auto* p = VC2Frame_mdb_ctrl_var(0);
    ASSERT_NE(p, nullptr);
    const std::vector<TControl*> want =
        source == 0 ? std::vector<TControl*>{p->GroupBox_halt, p->GroupBox_fault_reaction, p->GroupBox_profilo_rampe}
                    : std::vector<TControl*>{p->FlowPanel_decel_op,
                                             p->GroupBox_halt,
                                             p->GroupBox_timeout_comunicazione,
                                             p->GroupBox_fault_reaction,
                                             p->GroupBox_verification_speed,
                                             p->GroupBox_profilo_rampe};
    // Compares the whole list, so an extra part, a missing one or a changed order fails.
    EXPECT_EQ(p->ShownParts(), want);
    // Stacked in that order, each below the one before.
    for (std::size_t i = 1; i < want.size(); ++i) EXPECT_GE(want[i]->Top(), want[i - 1]->Top() + want[i - 1]->Height());
    // The page is destroyed so that the next pass builds its layout under the other control
    // source.
    unit.PageDestroy(0);
  }
}

TEST_F(CtrlOptionsPagesTest, ModbusOptionsWriteTheirItemAndAValueOutsideShowsItemZeroUnwritten) {
  SetControlSource(1);
  // 7 has no item, while the next two fields hold codes that do, so the fallback to item 0 is
  // tested beside normal values.
  SetLive(kHaltOptionCode_6412.offset, 7);
  SetLive(kComModeTimeout_6410.offset, 2);
  SetLive(kFaultReactionOptions_6402.offset, 1);
  auto& unit = Vc2frm_mdb_ctrl_var::Unit();
  auto* page = CreatePage(unit, &VC2Frame_mdb_ctrl_var);
  Run(unit, 300);
  EXPECT_EQ(page->ComboBox_modo_halt->ItemIndex, 0);
  EXPECT_EQ(page->ComboBox_modo_com_time_out->ItemIndex, 2);
  EXPECT_EQ(page->ComboBox_modo_fault_reaction->ItemIndex, 1);
  EXPECT_EQ(page->ComboBox_modo_fault_reaction->Items->Get(2), L"[2] Torque limit");
  EXPECT_TRUE(Writes().empty());
  // The combo shows item 0 but the image keeps 7: display and stored value may differ until the
  // user chooses.
  EXPECT_EQ(Img(0, kHaltOptionCode_6412.offset), 7);
  const struct {
    TComboBox* combo;
    DictImageField field;
    uint16_t reg;
  } cases[] = {{page->ComboBox_modo_halt, kHaltOptionCode_6412, 0x0419},
               {page->ComboBox_modo_com_time_out, kComModeTimeout_6410, 0x0411},
               {page->ComboBox_modo_fault_reaction, kFaultReactionOptions_6402, 0x0415}};
  // The fault reaction combo already stands on item 1 when it is chosen again, and one write is
  // still expected: a choice is sent even if the value stays the same.
  for (const auto& c : cases) {
    link->Clear();
    UiTest::SelectComboItem(c.combo, 1);
    const auto w = WritesOf(c.field.offset);
    ASSERT_EQ(w.size(), 1u) << std::hex << c.reg;
    EXPECT_EQ(w[0].key, c.reg);
    EXPECT_EQ(w[0].value, 1u);
  }
}

TEST_F(CtrlOptionsPagesTest, ModbusRampTypeTorqueLimitAndTheFirstReadAfter100Ms) {
  SetControlSource(1);
  // Bits 15 and 0 are the neighbours to keep; adding 0x0400 must give 0x8401.
  SetLive(kSettingFlags2.offset, 0x8001);
  SetImg(0, kFaultTorqueLimit_6400.offset, 1000);
  auto& unit = Vc2frm_mdb_ctrl_var::Unit();
  link->Clear();
  unit.PageCreate(0, host);
  auto* page = VC2Frame_mdb_ctrl_var(0);
  EXPECT_EQ(page->MemoTorqueLimit->Memo->Text(), L"100.0");
  const uint32_t first = MsToFirstRead(unit, 400);
  // Twice the first delay of the CiA 402 page, with the same 20 ms of slack.
  EXPECT_GE(first, 100u);
  EXPECT_LE(first, 120u);
  // Then at most every 100 ms.
  link->Clear();
  // 500 ms at one read per 100 ms gives five lists, or four if the phase of the interval falls
  // badly.
  Run(unit, 500);
  link->Pump();
  EXPECT_LE(link->ReadLists().size(), 5u);
  EXPECT_GE(link->ReadLists().size(), 4u);
  link->Clear();
  UiTest::SelectComboItem(page->ComboBox_EmergenzaTipoRampe, 1);
  EXPECT_EQ(Img(0, kSettingFlags2.offset), 0x8401);
  EXPECT_EQ(page->Panel_flg2_EmergenzaTipoRampe->Caption(), L"8401h");
  const auto w = WritesOf(kSettingFlags2.offset);
  ASSERT_EQ(w.size(), 1u);
  // The key is a Modbus register number here, not a CiA object index as on the other page.
  EXPECT_EQ(w[0].key, 0x0222);
  EXPECT_EQ(w[0].value, 0x8401u);
}

TEST_F(CtrlOptionsPagesTest, ModbusOfflineFileUpdatesEveryCombo) {
  SetControlSource(1);
  auto& unit = Vc2frm_mdb_ctrl_var::Unit();
  auto* page = CreatePage(unit, &VC2Frame_mdb_ctrl_var, 1);
  // The images change after the page was created, so the combos can show the new values only
  // through PageLoad.
  SetImg(1, kHaltOptionCode_6412.offset, 2);
  SetImg(1, kComModeTimeout_6410.offset, 1);
  SetImg(1, kFaultReactionOptions_6402.offset, 2);
  // Bit 10 alone, which must select item 1 of the ramp type.
  SetImg(1, kSettingFlags2.offset, 0x0400);
  unit.PageLoad(1);
  EXPECT_EQ(page->ComboBox_modo_halt->ItemIndex, 2);
  EXPECT_EQ(page->ComboBox_modo_com_time_out->ItemIndex, 1);
  EXPECT_EQ(page->ComboBox_modo_fault_reaction->ItemIndex, 2);
  EXPECT_EQ(page->ComboBox_EmergenzaTipoRampe->ItemIndex, 1);
}

}  // namespace

// The Modbus and Profibus torque reference pages and the tension control
// page: one bit of a shared word replaced and the word sent whole, the tab
// of the chosen source, the analog-input-1 list by model and bus, the
// radius filter followed within one poll only while the refresh gate
// allows it, and every page of the issue offline: hyphens, no poll. (The
// measured torque and radius, which the built-in tables give no key of the
// drive's on these pages' buses, are shown from the tree against the
// simulated drive: NoDriveKeyFrameTest.)
#include "PageFixture.h"
#include "WriteChecks.h"

using namespace pagetest;

namespace {

enum : uint32_t {
  kTorqueType = 5364,
  kDriveFlag1 = 1360,
  kMaxAnalogTorque = 7366,
  kDriveFlag2 = 1504,
  kLpFilter = 1596,
};

using TorqueTensionPagesTest = PageTest;

// ---- Modbus torque reference -------------------------------------------------------------

TEST_F(TorqueTensionPagesTest, InsideTorqueSetsBitZeroKeepsTheOthersAndShowsTheInsideTab) {
  SetControlSource(1);
  SetLive(kTorqueType, 0x0010);
  auto* p = Open<TVC2Frame_mdb_torque>(Vc2frm_mdb_torque::Unit());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->PageControl_rif_coppia->ActivePageIndex(), 0);
  EXPECT_EQ(p->Panel_par_cm_trq_flg_dat_rif_torque->Caption(), L"0010h");
  ASSERT_EQ(p->ComboBox_rif_coppia->Items->GetCount(), 2);
  EXPECT_EQ(p->ComboBox_rif_coppia->Items->Strings[1], L"[1]Inside Torque");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_rif_coppia, 1);
  EXPECT_EQ(Img(0, kTorqueType), 0x0011);
  EXPECT_EQ(p->PageControl_rif_coppia->ActivePageIndex(), 1);
  EXPECT_EQ(p->TabSheet_Interna->Caption(), L"Inside");
  EXPECT_EQ(p->Panel_par_cm_trq_flg_dat_rif_torque->Caption(), L"0011h");
  ExpectOneWrite16(Writes(), uint32_t{kTorqueType}, 0x0011u);
}

TEST_F(TorqueTensionPagesTest, TheSourceChosenInTheDriveMovesTheTabWithoutAWrite) {
  SetControlSource(1);
  SetLive(kTorqueType, 0x0000);
  PageUnit& unit = Vc2frm_mdb_torque::Unit();
  auto* p = Open<TVC2Frame_mdb_torque>(unit);
  Run(unit, 100);
  link->SetDriveU16(kTorqueType, 0x0001);
  Run(unit, 150);
  EXPECT_EQ(p->ComboBox_rif_coppia->ItemIndex(), 1);
  EXPECT_EQ(p->PageControl_rif_coppia->ActivePageIndex(), 1);
  // The tab the user then opens stays while the source does not change.
  p->PageControl_rif_coppia->ActivePageIndex = 0;
  Run(unit, 150);
  EXPECT_EQ(p->PageControl_rif_coppia->ActivePageIndex(), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(TorqueTensionPagesTest, TheAnalogInputOneRowFollowsModelAndBus) {
  struct Case {
    uint16_t source;
    unsigned model;
    bool visible;
    const wchar_t* digital;
  };
  const Case cases[] = {{1, 2, true, L"Digital Input 8"},
                        {1, 3, true, L"Digital Input 8"},
                        {1, 1, true, L"Digital Input 6"},
                        {0, 0, true, L"Digital Input 6"},
                        {6, 2, false, L"Digital Input 8"}};
  for (const Case& c : cases) {
    SetControlSource(c.source);
    SetModel(c.model);
    SetLive(kDriveFlag1, 0x0004);
    PageUnit& unit = Vc2frm_mdb_torque::Unit();
    auto* p = Open<TVC2Frame_mdb_torque>(unit);
    EXPECT_EQ(p->Panel_set_type_input_6->Visible(), c.visible) << c.source;
    ASSERT_EQ(p->ComboBox_set_type_input_6->Items->GetCount(), 2);
    EXPECT_EQ(p->ComboBox_set_type_input_6->Items->Strings[1], c.digital) << c.model;
    EXPECT_EQ(p->ComboBox_set_type_input_6->ItemIndex(), 1);
    unit.PageDestroy(0);
  }
}

TEST_F(TorqueTensionPagesTest, TheAnalogInputOneRoleChangesOnlyBitTwoOfDriveFlag1) {
  SetControlSource(1);
  SetLive(kDriveFlag1, 0x8001);
  auto* p = Open<TVC2Frame_mdb_torque>(Vc2frm_mdb_torque::Unit());
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_set_type_input_6, 1);
  EXPECT_EQ(Img(0, kDriveFlag1), 0x8005);
  EXPECT_EQ(p->Panel_flgx_set_type_input_6->Caption(), L"8005h");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kDriveFlag1});
}

// ---- Profibus torque reference -----------------------------------------------------------

TEST_F(TorqueTensionPagesTest, TheProfibusAnalogFullScaleTakesTheSignedRowsLimits) {
  SetControlSource(5);
  SetLive(kMaxAnalogTorque, 100);
  auto* p = Open<TVC2Frame_PrfBus_Torque>(Vc2frm_PrfBus_Torque::Unit());
  ASSERT_EQ(p->Editors().size(), 2u);
  auto* memo = static_cast<PageEditorT<int16_t>*>(p->Editors()[1].get())->Memo();
  link->Clear();
  UiTest::TypeText(memo->Memo, L"251");
  EXPECT_EQ(Img(0, kMaxAnalogTorque), 100);
  EXPECT_GE(boxes->Count(), 1);
  // No minus can be typed into an editor whose minimum is 0.
  UiTest::TypeText(memo->Memo, L"1-");
  EXPECT_EQ(Img(0, kMaxAnalogTorque), 1);
  link->Pump();
  link->Clear();
  UiTest::TypeText(memo->Memo, L"250");
  EXPECT_EQ(Img(0, kMaxAnalogTorque), 250);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value & 0xFFFF, 250u);
}

// ---- tension control ---------------------------------------------------------------------

TEST_F(TorqueTensionPagesTest, TheTensionBoxChangesOnlyBitOneAndWritesTheWord) {
  SetControlSource(2);
  SetLive(kDriveFlag2, 0x0101);
  auto* p = Open<TVC2Frame_CtrlVelTiro>(Vc2frm_CtrlVelTiro::Unit());
  EXPECT_EQ(p->Panel_flg_enable_ctrl_tiro->Caption(), L"0101h");
  EXPECT_FALSE(p->CheckBox_enable_ctrl_tiro->Checked());
  link->Clear();
  UiTest::Click(p->CheckBox_enable_ctrl_tiro);
  EXPECT_EQ(Img(0, kDriveFlag2), 0x0103);
  EXPECT_EQ(p->Panel_flg_enable_ctrl_tiro->Caption(), L"0103h");
  ExpectOneWrite16(Writes(), uint32_t{kDriveFlag2}, 0x0103u);
}

TEST_F(TorqueTensionPagesTest, TheRadiusFilterFollowsTheDriveWithinOnePollOnlyWhileTheGateAllows) {
  SetControlSource(2);
  struct Case {
    uint8_t busControlState;  // bit 4: the tool commands the drive
    bool follows;
  };
  for (const Case& c : {Case{0x20, true}, Case{0x30, false}}) {
    _VxCm.BusControlState = c.busControlState;
    SetLive(kLpFilter, 100);
    PageUnit& unit = Vc2frm_CtrlVelTiro::Unit();
    Open<TVC2Frame_CtrlVelTiro>(unit);
    Run(unit, 100);
    link->SetDriveU16(kLpFilter, 250);
    Run(unit, 70);  // one interval and its answer
    EXPECT_EQ(Img(0, kLpFilter), c.follows ? 250 : 100) << int{c.busControlState};
    EXPECT_TRUE(Writes().empty());
    unit.PageDestroy(0);
  }
}

TEST_F(TorqueTensionPagesTest, TheRadiusRowsNameTheirRoleAndUnit) {
  SetControlSource(4);
  auto* p = Open<TVC2Frame_CtrlVelTiro>(Vc2frm_CtrlVelTiro::Unit());
  const std::wstring fs = p->FlowPanel_raggio_FS->Caption();
  EXPECT_NE(fs.find(L"Max-adc radius"), std::wstring::npos) << fs;
  EXPECT_NE(fs.find(L"mm"), std::wstring::npos) << fs;
  EXPECT_NE(std::wstring(p->FlowPanel_filtro_PB_raggio->Caption()).find(L"Radius filter"), std::wstring::npos);
  EXPECT_EQ(p->Panel_raggio_mis->Parent(), p->FlowPanel_raggio_FS);
  EXPECT_EQ(p->GroupBox_raggio->Caption(), L"Radius (ADC0)");
}

// The page loaded again under a bus that has the key (as the frame loads
// the shown page after reading the drive anew): the measured radius, left
// out under CANopen (its key is a Modbus one), shows the drive's value and
// the hint that said why it had none is gone.
TEST_F(TorqueTensionPagesTest, TheRadiusLosesItsNoKeyHintWhenThePageLoadsUnderABusWithItsKey) {
  SetControlSource(2);
  const uint16_t radius = 300;
  SetDriveLive(724, &radius, 2);
  PageUnit& unit = Vc2frm_CtrlVelTiro::Unit();
  TPanel* panel = Open<TVC2Frame_CtrlVelTiro>(unit)->Panel_raggio_mis;
  Run(unit, 200);
  EXPECT_EQ(panel->Caption(), L"-----");
  ASSERT_TRUE(PageShowsNoKey(panel));
  SetControlSource(1);
  unit.PageLoad(0);
  Run(unit, 200);
  EXPECT_EQ(panel->Caption(), L"300");
  EXPECT_FALSE(PageShowsNoKey(panel));
  EXPECT_FALSE(panel->ShowHint());
}

// ---- every page of the set offline ----------------------------------------------------------

TEST_F(TorqueTensionPagesTest, EveryOfflinePageShowsHyphensInItsLivePanelsAndPollsNothing) {
  struct Case {
    PageUnit* unit;
    uint16_t source;
  };
  const Case cases[] = {{&Vc2frm_CanDS402_Interp::Unit(), 2},     {&Vc2frm_CanDS402_modulo::Unit(), 2},
                        {&Vc2frm_CanDS402_Profile_Vel::Unit(), 2}, {&Vc2frm_CanDS402_Velocity_Mode::Unit(), 3},
                        {&Vc2frm_CanDS402_Torque::Unit(), 2},      {&Vc2frm_mdb_torque::Unit(), 1},
                        {&Vc2frm_PrfBus_Torque::Unit(), 5},        {&Vc2frm_CtrlVelTiro::Unit(), 4}};
  for (const Case& c : cases) {
    SetControlSource(c.source);
    c.unit->PageCreate(1, host);
    TPageFrame* f = c.unit->Instance(1);
    ASSERT_NE(f, nullptr) << c.unit->Name;
    for (const auto& d : f->LiveDisplays()) EXPECT_EQ(d->Panel->Caption(), L"-----") << c.unit->Name;
    EXPECT_FALSE(f->Timer_com->Enabled()) << c.unit->Name;
  }
  ExpectNoRequests(*link);
}

}  // namespace

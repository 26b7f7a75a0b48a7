// The servo-cylinder pages and the press alarm page: precision and the
// maximum-pressure binding, layouts by pump and sensor, the measured
// pressure by precision, the flag panels, the alarm family's enable bits,
// the PID/limits page's current-limit binding and refresh, and what each
// page polls and takes back from the drive.
#include <algorithm>

#include "PageFixture.h"
#include "core/DictFields.h"

using namespace pagetest;

namespace {

// Image offsets as the drive's documentation gives them (the pages take
// theirs from the dictionary, so a row that moves fails here).
enum : uint32_t {
  kOffCurrentLimit = 1376,
  kOffSettingFlags2 = 1466,
  kOffPressFlags = 5384,
  kOffHighAlarm = 5406,
  kOffHighTime = 5408,
  kOffLowAlarm = 5410,
  kOffLowTime = 5412,
  kOffCylFlags = 5728,
  kOffMaxPressure = 5730,
  kOffResistor = 5734,
  kOffSwitchTime = 5736,
  kOffFullScale = 5738,
  kOffOffset = 5740,
  kOffKp = 5742,
  kOffKi = 5744,
  kOffCiaMaxCurrent = 7212,
  kOffPrfCurrentLimit = 7890,
  kLivePressure = 2420,  // received copy right behind
};
const uint32_t kPlacePressure = kPlaceLive + kLivePressure;

class ServoCylinderTest : public PageTest {
 protected:
  void DrivePressure(int16_t v) {
    link->SetReadBackLive(kLivePressure + 2, &v, 2);
    link->SetDrive(kPlacePressure, &v, 2);
  }
  // What a page reads in one whole cycle of its polls: the places of its
  // read lists (by bus key) and the image ranges of its range reads (rows
  // of our own numbering are read by image offset).
  struct Polled {
    std::vector<uint32_t> keyed;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // offset, length
    int lists = 0;
    uint8_t mode = 0xFF;
    bool Covers(uint32_t place) const {
      for (uint32_t k : keyed)
        if (k == place) return true;
      for (auto [off, len] : ranges)
        if (place >= off && place + 2 <= off + len) return true;
      return false;
    }
  };
  Polled Poll(PageUnit& unit) {
    link->Pump();
    unit.PageReadTick = 0;
    Polled p;
    for (int i = 0; i < 4; ++i) {
      Tick(unit, 60);
      for (const FakeRequest& r : link->Pump()) {
        if (r.command == CMD_READ_LIST) {
          ++p.lists;
          p.mode = r.mode;
          p.keyed.insert(p.keyed.end(), r.places.begin(), r.places.end());
        } else if (r.command == CMD_READ_BLOCK) {
          p.ranges.emplace_back(r.offset, r.length);
        }
      }
    }
    return p;
  }
};

// ---------------------------------------------------------------- main page

TEST_F(ServoCylinderTest, BarToTenthsKeepsTheStoredMaximumAndWidensTheEditor) {
  SetImg(0, kOffCylFlags, 0x0001);
  SetImg(0, kOffMaxPressure, 500);
  Create(Vc2frm_pistone::Unit());
  TVC2Frame_pistone* p = VC2Frame_pistone(0);
  EXPECT_EQ(p->MemoMaxPressure->Memo->Text(), L"500");
  EXPECT_EQ(p->MemoMaxPressure->Maximum, 1000);
  UiTest::SelectComboItem(p->ComboBox_press_precision, 1);  // "bar/10"
  EXPECT_EQ(Img(0, kOffCylFlags), 0x0101);
  EXPECT_EQ(Img(0, kOffMaxPressure), 500);
  EXPECT_EQ(p->MemoMaxPressure->Memo->Text(), L"50.0");
  EXPECT_EQ(p->MemoMaxPressure->Decimals, 1);
  EXPECT_EQ(p->MemoMaxPressure->Maximum, 10000);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u) << "only the flag word goes out";
  EXPECT_EQ(w[0].place, uint32_t{kOffCylFlags});
  EXPECT_EQ(w[0].value, 0x0101u);
  // 1000.0 bar is within reach in tenths.
  UiTest::TypeText(p->MemoMaxPressure->Memo, L"1000.0\r", false);
  EXPECT_EQ(Img(0, kOffMaxPressure), 10000);
}

TEST(PressureTextTest, APressureReadsInTenthsOrWholeBar) {
  struct Case {
    int16_t value;
    bool tenths;
    const wchar_t* text;
  };
  for (const Case& c : {Case{-5, true, L"-0.5"}, Case{-5, false, L"-5"}, Case{500, true, L"50.0"},
                        Case{-32768, true, L"-3276.8"}, Case{0, true, L"0.0"}})
    EXPECT_EQ(Vc2PressureText(c.value, c.tenths), c.text) << c.value << " " << c.tenths;
}

TEST_F(ServoCylinderTest, TheOfflineViewShowsNoMeasuredPressure) {
  Create(Vc2frm_pistone::Unit(), 1);
  EXPECT_EQ(VC2Frame_pistone(1)->Panel_press_mis_dat->Caption(), L"-----");
}

TEST_F(ServoCylinderTest, EveryFlagPanelShowsTheWholeWord) {
  SetImg(0, kOffCylFlags, 0x0309);
  Create(Vc2frm_pistone::Unit());
  TVC2Frame_pistone* p = VC2Frame_pistone(0);
  for (TPanel* flag : {p->Panel_flg_press_precision, p->Panel_flg_tipo_pompa, p->Panel_flg_stato_switch_power_on,
                       p->Panel_flg_tipo_sonda_pressione})
    EXPECT_EQ(flag->Caption(), L"0309h");
}

TEST_F(ServoCylinderTest, ThePumpTypeShowsOrHidesTheSwitchRows) {
  SetImg(0, kOffCylFlags, 0x0008);  // 4-quadrant
  Create(Vc2frm_pistone::Unit());
  TVC2Frame_pistone* p = VC2Frame_pistone(0);
  EXPECT_FALSE(p->Panel_stato_switch_power_on->Visible());
  EXPECT_FALSE(p->FlowPanel_TempoCommutazione->Visible());
  EXPECT_EQ(p->GroupBox_Pompa->Height(), p->Panel_tipo_pompa->Top() + p->Panel_tipo_pompa->Height() + 5);
  UiTest::SelectComboItem(p->ComboBox_tipo_pompa, 0);  // 2 switches
  EXPECT_EQ(Img(0, kOffCylFlags), 0x0000);
  EXPECT_TRUE(p->Panel_stato_switch_power_on->Visible());
  EXPECT_TRUE(p->FlowPanel_TempoCommutazione->Visible());
  EXPECT_EQ(p->Panel_stato_switch_power_on->Top(), p->Panel_tipo_pompa->Top() + p->Panel_tipo_pompa->Height());
  EXPECT_EQ(p->FlowPanel_TempoCommutazione->Top(),
            p->Panel_stato_switch_power_on->Top() + p->Panel_stato_switch_power_on->Height());
  EXPECT_GE(p->GroupBox_press_mis->Top(), p->GroupBox_Pompa->Top() + p->GroupBox_Pompa->Height());
}

TEST_F(ServoCylinderTest, TheCurrentProbeShowsTheResistorBelowTheOffset) {
  Create(Vc2frm_pistone::Unit());
  TVC2Frame_pistone* p = VC2Frame_pistone(0);
  EXPECT_FALSE(p->FlowPanel_ResistenzaSondaPress->Visible());
  UiTest::SelectComboItem(p->ComboBox_list_pressure_sensor_type, 1);
  EXPECT_EQ(Img(0, kOffCylFlags), 0x0001);
  EXPECT_TRUE(p->FlowPanel_ResistenzaSondaPress->Visible());
  EXPECT_EQ(p->FlowPanel_ResistenzaSondaPress->Top(),
            p->FlowPanel_press_mis_Offset->Top() + p->FlowPanel_press_mis_Offset->Height());
}

TEST_F(ServoCylinderTest, SwitchBitsAtThreeSelectNoItem) {
  // The two bits allow 3; the list has three items. No item is shown
  // rather than one the drive did not choose, and nothing is written.
  SetImg(0, kOffCylFlags, 0x0C00);
  Create(Vc2frm_pistone::Unit());
  EXPECT_EQ(VC2Frame_pistone(0)->ComboBox_stato_switch_power_on->ItemIndex(), -1);
  EXPECT_TRUE(Writes().empty());
  // Switched from the drive to 2 it shows the third item.
  link->SetReadBackU16(kOffCylFlags, 0x0800);
  Tick(Vc2frm_pistone::Unit());
  EXPECT_EQ(VC2Frame_pistone(0)->ComboBox_stato_switch_power_on->ItemIndex(), 2);
}

TEST_F(ServoCylinderTest, TheDrivesBitsChangeTheLayoutsAndBindingUnderAFieldbusOnly) {
  SetImg(0, kOffMaxPressure, 500);
  SetControlSource(0);  // I/O: the settings are the page's own
  Create(Vc2frm_pistone::Unit());
  PageUnit& unit = Vc2frm_pistone::Unit();
  TVC2Frame_pistone* p = VC2Frame_pistone(0);
  link->SetReadBackU16(kOffCylFlags, 0x0109);
  link->SetReadBackU16(kOffResistor, 250);
  Tick(unit);
  EXPECT_EQ(Img(0, kOffCylFlags), 0x0000);
  EXPECT_NE(Img(0, kOffResistor), 250);

  SetControlSource(1);
  Tick(unit);
  EXPECT_EQ(Img(0, kOffCylFlags), 0x0109);
  EXPECT_EQ(Img(0, kOffResistor), 250);
  EXPECT_EQ(p->ComboBox_tipo_pompa->ItemIndex(), 1);
  EXPECT_FALSE(p->Panel_stato_switch_power_on->Visible());
  EXPECT_TRUE(p->FlowPanel_ResistenzaSondaPress->Visible());
  EXPECT_EQ(p->MemoMaxPressure->Memo->Text(), L"50.0");
  EXPECT_EQ(p->Panel_flg_tipo_sonda_pressione->Caption(), L"0109h");
  EXPECT_TRUE(Writes().empty()) << "taking the drive's settings writes nothing";
}

// ---------------------------------------------------------------- polling of every page

TEST_F(ServoCylinderTest, EachPageReadsItsFieldsAfterMoreThan50Ms) {
  struct Case {
    PageUnit* unit;
    uint16_t cs;
    std::vector<uint32_t> fields;
    std::vector<uint32_t> notRead;
  };
  const Case cases[] = {
      {&Vc2frm_pistone::Unit(),
       1,
       {kOffCylFlags, kOffMaxPressure, kOffResistor, kOffSwitchTime, kOffFullScale, kOffOffset},
       {kOffCurrentLimit}},
      {&Vc2frm_pistone_alarm::Unit(),
       1,
       {kOffCylFlags, kOffHighAlarm, kOffHighTime, kOffLowAlarm, kOffLowTime},
       {kOffPressFlags}},
      {&Vc2frm_press_alarm::Unit(),
       2,
       {kOffPressFlags, kOffHighAlarm, kOffHighTime, kOffLowAlarm, kOffLowTime},
       {kOffCylFlags}},
      {&Vc2frm_pistone_PidLim::Unit(),
       2,
       {kOffSettingFlags2, kOffCylFlags, kOffCurrentLimit, kOffCiaMaxCurrent, kOffKp, kOffKi},
       {kOffPrfCurrentLimit}},
      {&Vc2frm_pistone_PidLim::Unit(),
       3,
       {kOffSettingFlags2, kOffCylFlags, kOffCurrentLimit, kOffCiaMaxCurrent, kOffKp, kOffKi},
       {kOffPrfCurrentLimit}},
      {&Vc2frm_pistone_PidLim::Unit(),
       6,
       {kOffSettingFlags2, kOffCylFlags, kOffCurrentLimit, kOffKp, kOffKi},
       {kOffCiaMaxCurrent, kOffPrfCurrentLimit}},
  };
  for (const Case& c : cases) {
    SetControlSource(c.cs);
    Create(*c.unit);
    link->Pump();
    c.unit->PageReadTick = GetTickCount();
    Tick(*c.unit, 50);
    EXPECT_TRUE(link->Pump().empty()) << c.unit->Name << ": nothing at 50 ms";
    const Polled p = Poll(*c.unit);
    for (uint32_t f : c.fields) EXPECT_TRUE(p.Covers(f)) << c.unit->Name << " " << c.cs << " reads " << f;
    for (uint32_t f : c.notRead) EXPECT_FALSE(p.Covers(f)) << c.unit->Name << " " << c.cs << " leaves " << f;
    for (uint32_t k : p.keyed)
      EXPECT_NE(std::find(c.fields.begin(), c.fields.end(), k), c.fields.end()) << c.unit->Name << " reads " << k;
    // The PID/limits page reads with the live source's column.
    if (p.lists && c.unit == &Vc2frm_pistone_PidLim::Unit()) { EXPECT_EQ(p.mode, DevBusKind(c.cs)) << c.cs; }
    c.unit->PageDestroy(0);
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ServoCylinderTest, AMeasuredPressureNoBusReadsShowsHyphens) {
  // The measured pressure has a register of our own numbering only: no
  // bus reads it, so the pages show no value rather than a stale one.
  for (uint16_t cs : {0, 1, 2, 4, 6}) {
    SetControlSource(cs);
    DrivePressure(7);
    Create(Vc2frm_pistone_alarm::Unit());
    Run(Vc2frm_pistone_alarm::Unit(), 200);
    EXPECT_EQ(VC2Frame_pistone_alarm(0)->Panel_press_mis_dat->Caption(), L"-----") << cs;
    Vc2frm_pistone_alarm::Unit().PageDestroy(0);
  }
}

// ---------------------------------------------------------------- alarm family

TEST_F(ServoCylinderTest, TheOverPressureEnableSetsTheBitOfEachMembersWord) {
  struct Case {
    PageUnit* unit;
    uint32_t word;
    uint16_t over, under;
  };
  for (const Case& c : {Case{&Vc2frm_pistone_alarm::Unit(), kOffCylFlags, 0x0040, 0x0080},
                        Case{&Vc2frm_press_alarm::Unit(), kOffPressFlags, 0x0004, 0x0008}}) {
    SetImg(0, kOffCylFlags, 0x1000);
    SetImg(0, kOffPressFlags, 0x1000);
    SetImg(0, kOffHighAlarm, 120);
    Create(*c.unit);
    auto* p = static_cast<TVC2Frame_pressure_alarm*>(c.unit->Instance(0));
    ASSERT_EQ(p->Editors().size(), 4u);
    EXPECT_EQ(p->Editors()[0]->FieldAddress(), _VC2.DriveImage[0] + kOffHighAlarm) << c.unit->Name;
    EXPECT_EQ(p->Editors()[3]->FieldAddress(), _VC2.DriveImage[0] + kOffLowTime) << c.unit->Name;
    UiTest::Click(p->CheckBox_alarm_enable_over_press);
    EXPECT_EQ(Img(0, c.word), 0x1000 | c.over) << c.unit->Name;
    UiTest::Click(p->CheckBox_alarm_enable_under_press);
    EXPECT_EQ(Img(0, c.word), 0x1000 | c.over | c.under) << c.unit->Name;
    EXPECT_EQ(p->Panel_flg_enable_al_over_press->Caption(), PageHexWord(0x1000 | c.over | c.under));
    const auto w = Writes();
    ASSERT_EQ(w.size(), 2u) << c.unit->Name;
    EXPECT_EQ(w[1].place, c.word);
    EXPECT_EQ(w[1].value, 0x1000u | c.over | c.under);
    link->Clear();
    c.unit->PageDestroy(0);
  }
}

TEST_F(ServoCylinderTest, ADisabledEnableIgnoresClicks) {
  _VxCm.EditRightsWord = 0;
  Create(Vc2frm_pistone_alarm::Unit());
  TVC2Frame_pistone_alarm* p = VC2Frame_pistone_alarm(0);
  EXPECT_FALSE(p->CheckBox_alarm_enable_over_press->Enabled());
  p->CheckBox_alarm_enable_over_pressClick(nullptr);
  EXPECT_EQ(Img(0, kOffCylFlags), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(ServoCylinderTest, TheAlarmPagesTakeTheWordBackUnderTheFollowRuleOnly) {
  SetImg(0, kOffPressFlags, 0x0010);  // tenths
  SetControlSource(0);
  Create(Vc2frm_press_alarm::Unit());
  PageUnit& unit = Vc2frm_press_alarm::Unit();
  TVC2Frame_press_alarm* p = VC2Frame_press_alarm(0);
  link->SetReadBackU16(kOffPressFlags, 0x0004);
  Tick(unit);
  EXPECT_EQ(Img(0, kOffPressFlags), 0x0010);
  SetControlSource(4);
  Tick(unit);
  EXPECT_EQ(Img(0, kOffPressFlags), 0x0004);
  EXPECT_TRUE(p->CheckBox_alarm_enable_over_press->Checked());
  EXPECT_EQ(p->Panel_flg_enable_al_under_press->Caption(), L"0004h");
}

// ---------------------------------------------------------------- PID/limits

TEST_F(ServoCylinderTest, TheCurrentLimitEditorFollowsTheBindingAndTheOfflineViewAlwaysEdits1376) {
  struct Case {
    uint16_t cs, flags;
    uint8_t view;
    uint32_t field;
    int decimals;
    double maximum;
  };
  const Case cases[] = {
      {2, 0x0200, 0, kOffCiaMaxCurrent, 0, 10000}, {3, 0x0000, 0, kOffCurrentLimit, 1, 10000},
      {1, 0x0080, 0, kOffCurrentLimit, 0, 1000},   {6, 0x0200, 0, kOffCurrentLimit, 1, 10000},
      {5, 0x0000, 0, kOffPrfCurrentLimit, 0, 250}, {2, 0x0200, 1, kOffCurrentLimit, 1, 10000},
      {5, 0x0080, 1, kOffCurrentLimit, 0, 1000},
  };
  for (const Case& c : cases) {
    SetControlSource(c.cs);
    SetImg(c.view, kOffSettingFlags2, c.flags);
    Create(Vc2frm_pistone_PidLim::Unit(), c.view);
    TVC2Frame_pistone_PidLim* p = VC2Frame_pistone_PidLim(c.view);
    EXPECT_EQ(static_cast<void*>(p->MemoCurrentLimit->Field), static_cast<void*>(_VC2.DriveImage[c.view] + c.field))
        << c.cs << " view " << int(c.view);
    EXPECT_EQ(p->MemoCurrentLimit->Decimals, c.decimals) << c.cs;
    EXPECT_EQ(p->MemoCurrentLimit->Maximum, c.maximum) << c.cs;
    Vc2frm_pistone_PidLim::Unit().PageDestroy(c.view);
  }
}

TEST_F(ServoCylinderTest, ABindingBitChangedOnTheDriveMovesTheEditorAndItsCaption) {
  SetControlSource(2);
  Create(Vc2frm_pistone_PidLim::Unit());
  TVC2Frame_pistone_PidLim* p = VC2Frame_pistone_PidLim(0);
  const UnicodeString before = p->FlowPanel_limite_corrente->Caption();
  link->SetReadBackU16(kOffSettingFlags2, 0x0200);
  link->SetReadBackU16(kOffCiaMaxCurrent, 4321);
  Tick(Vc2frm_pistone_PidLim::Unit());
  EXPECT_EQ(static_cast<void*>(p->MemoCurrentLimit->Field), static_cast<void*>(_VC2.DriveImage[0] + kOffCiaMaxCurrent));
  EXPECT_EQ(p->MemoCurrentLimit->Memo->Text(), L"4321");
  EXPECT_NE(p->FlowPanel_limite_corrente->Caption(), before);
  // The regulator bit alone is taken; the page's other bits stay.
  SetImg(0, kOffCylFlags, 0x0001);
  link->SetReadBackU16(kOffCylFlags, 0x0200);
  Tick(Vc2frm_pistone_PidLim::Unit());
  EXPECT_EQ(Img(0, kOffCylFlags), 0x0201);
  EXPECT_TRUE(p->CheckBox_enable_pid_pressione->Checked());
  EXPECT_TRUE(Writes().empty());
}

TEST_F(ServoCylinderTest, UnderIoControlThePidLimitsPageRefreshesNothing) {
  SetControlSource(0);
  Create(Vc2frm_pistone_PidLim::Unit());
  link->SetReadBackU16(kOffSettingFlags2, 0x0080);
  link->SetReadBackU16(kOffKp, 77);
  Tick(Vc2frm_pistone_PidLim::Unit());
  EXPECT_EQ(Img(0, kOffSettingFlags2), 0);
  EXPECT_EQ(Img(0, kOffKp), 0);
  UiTest::Click(VC2Frame_pistone_PidLim(0)->CheckBox_enable_pid_pressione);
  EXPECT_EQ(Img(0, kOffCylFlags), 0x0200);
}

}  // namespace

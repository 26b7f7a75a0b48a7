// The alarm modes page: every control edits one bit of AlarmModeWord and
// sends the whole word; the groups follow the drive model; the refresh
// takes only the bits the page shows.
#include "PageFixture.h"

using namespace pagetest;

namespace {

using A = TVC2Frame_modo_allarmi;
// Image offsets as the drive's documentation gives them (the page takes its
// own from the dictionary, so a row that moves fails here).
enum : uint32_t { kOffSizeOptions = 56, kOffAlarmModeWord = 1362, kOffI2tTime = 1464 };

class AlarmModesTest : public OnePageTest<A, Vc2frm_modo_allarmi::Unit> {
 protected:
  void SetUp() override {
    OnePageTest::SetUp();
    SetImg(0, kOffSizeOptions, 0x0001);  // the drive has the voltage-fault alarm
    SetImg(1, kOffSizeOptions, 0x0001);
  }
  uint16_t Word(int view = 0) { return Img(view, kOffAlarmModeWord); }

  // The control of a bit: a combo (selected by index) or a check box.
  struct Ctl {
    unsigned bit;
    TComboBox* A::*combo;
    TCheckBox* A::*box;
  };
  static std::vector<Ctl> Controls() {
    return {{0, &A::ComboBox_modo_al_overvolt, nullptr},
            {1, &A::ComboBox_modo_al_undervolt, nullptr},
            {2, &A::ComboBox_modo_al_i2t_drive, nullptr},
            {3, &A::ComboBox_modo_al_secure_disable, nullptr},
            {5, nullptr, &A::CheckBox_enable_alarm_i2t},
            {6, nullptr, &A::CheckBox_enable_al_mancanza_24V},
            {7, &A::ComboBox_modo_al_mancanza_tensione, nullptr},
            {8, nullptr, &A::CheckBox_enable_al_mancanza_fase},
            {9, nullptr, &A::CheckBox_enable_al_mancanza_tensione},
            {10, &A::ComboBox_modo_al_limit_vel, nullptr},
            {11, &A::ComboBox_type_al_limit_vel, nullptr},
            {12, &A::ComboBox_type_al_secure_disable, nullptr}};
  }
  void Set(const Ctl& c, bool on) {
    if (c.combo)
      UiTest::SelectComboItem(Page()->*c.combo, on ? 1 : 0);
    else if ((Page()->*c.box)->Checked() != on)
      UiTest::Click(Page()->*c.box);
  }
};

TEST_F(AlarmModesTest, EachControlEditsItsBitAndSendsTheWholeWord) {
  SetImg(0, kOffAlarmModeWord, 0x8010);  // bits the page does not show
  Create();
  for (const Ctl& c : Controls()) {
    link->Clear();
    Set(c, true);
    const uint16_t expected = static_cast<uint16_t>(0x8010 | (1u << c.bit));
    EXPECT_EQ(Word(), expected) << "bit " << c.bit;
    const auto w = Writes();
    ASSERT_EQ(w.size(), 1u) << "bit " << c.bit;
    EXPECT_EQ(w[0].place, uint32_t{kOffAlarmModeWord});
    EXPECT_EQ(w[0].value, expected);
    EXPECT_TRUE(w[0].store);
    EXPECT_EQ(Page()->Panel_par_cm_var_alflg_modo_al_overvolt->Caption(), PageHexWord(expected));
    EXPECT_EQ(Page()->Panel_alfg_type_al_limit_vel->Caption(), PageHexWord(expected));
    link->Clear();
    Set(c, false);
    EXPECT_EQ(Word(), 0x8010) << "bit " << c.bit;
    ASSERT_EQ(Writes().size(), 1u);
    // Back to alarm for the secure-disable rows.
    if (c.bit == 12) { EXPECT_TRUE(Page()->Panel_modo_al_secure_disable->Visible()); }
  }
}

TEST_F(AlarmModesTest, CheckBoxesShowOnAndOff) {
  Create();
  UiTest::Click(Page()->CheckBox_enable_alarm_i2t);
  EXPECT_EQ(Page()->Panel_enable_alarm_i2t_on_off->Caption(), L"On");
  UiTest::Click(Page()->CheckBox_enable_alarm_i2t);
  EXPECT_EQ(Page()->Panel_enable_alarm_i2t_on_off->Caption(), L"Off");
}

TEST_F(AlarmModesTest, TheTwoTypeCombosListTheirItemsInOppositeOrders) {
  Settings.UiLanguage = 0;
  Create();
  TComboBox* speed = Page()->ComboBox_type_al_limit_vel;
  TComboBox* secure = Page()->ComboBox_type_al_secure_disable;
  EXPECT_EQ(speed->Items->Strings[0], L"Warning");
  EXPECT_EQ(speed->Items->Strings[1], L"Allarme");
  EXPECT_EQ(secure->Items->Strings[0], L"Allarme");
  EXPECT_EQ(secure->Items->Strings[1], L"Warning");
  UiTest::SelectComboItem(speed, 1);  // "Allarme"
  EXPECT_TRUE(PageBit(Word(), 11));
  UiTest::SelectComboItem(secure, 0);  // "Allarme"
  EXPECT_FALSE(PageBit(Word(), 12));
  UiTest::SelectComboItem(secure, 1);  // "Warning"
  EXPECT_TRUE(PageBit(Word(), 12));
  EXPECT_EQ(Page()->ComboBox_modo_al_overvolt->Items->Strings[0], L"[0] memorizzato");
  EXPECT_EQ(Page()->ComboBox_modo_al_i2t_drive->Items->Strings[1], L"[1]Auto Reset Cicli");
  Settings.UiLanguage = 2;
  unit.PageTexts(0);
  EXPECT_EQ(secure->Items->Strings[1], L"Avertissement");
  EXPECT_EQ(Page()->ComboBox_modo_al_overvolt->Items->Strings[0], L"[0] stockée");
}

TEST_F(AlarmModesTest, ASecureDisableWarningHasNoModeRow) {
  Create();
  EXPECT_TRUE(Page()->Panel_modo_al_secure_disable->Visible());
  const int height = Page()->GroupBox_alarm_secure_disable->Height();
  UiTest::SelectComboItem(Page()->ComboBox_type_al_secure_disable, 1);  // warning
  EXPECT_FALSE(Page()->Panel_modo_al_secure_disable->Visible());
  EXPECT_LT(Page()->GroupBox_alarm_secure_disable->Height(), height);
  UiTest::SelectComboItem(Page()->ComboBox_type_al_secure_disable, 0);
  EXPECT_TRUE(Page()->Panel_modo_al_secure_disable->Visible());
  EXPECT_EQ(Page()->GroupBox_alarm_secure_disable->Height(), height);
}

struct ModelCase {
  unsigned model;
  bool fault, secure, row24V;
};

class AlarmModesModelTest : public AlarmModesTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(AlarmModesModelTest, GroupsFollowTheDriveModel) {
  const ModelCase c = GetParam();
  SetModel(c.model);
  Create();
  A* p = Page();
  EXPECT_TRUE(p->GroupBox_alarm_tensioni->Visible());
  EXPECT_TRUE(p->GroupBox_alarm_I2t->Visible());
  EXPECT_TRUE(p->GroupBox_alarm_limite_vel->Visible());
  EXPECT_TRUE(p->GroupBox_allarme_24V->Visible());
  EXPECT_EQ(p->GroupBox_mancanza_tens_fase_fault->Visible(), c.fault);
  EXPECT_EQ(p->GroupBox_alarm_secure_disable->Visible(), c.secure);
  EXPECT_EQ(p->Panel_modo_al_mancanza_24V->Visible(), c.row24V);
  // Shown groups stand one under the other in form order.
  std::vector<TGroupBox*> shown;
  for (TGroupBox* g : {p->GroupBox_alarm_tensioni, p->GroupBox_mancanza_tens_fase_fault, p->GroupBox_alarm_I2t,
                       p->GroupBox_alarm_secure_disable, p->GroupBox_alarm_limite_vel, p->GroupBox_allarme_24V})
    if (g->Visible()) shown.push_back(g);
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i]->Top(), shown[i - 1]->Top());
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i]->Top(), shown[i - 1]->Top() + shown[i - 1]->Height());
}

INSTANTIATE_TEST_SUITE_P(Models, AlarmModesModelTest,
                         ::testing::Values(ModelCase{0, false, false, false}, ModelCase{1, false, true, false},
                                           ModelCase{2, true, true, true}, ModelCase{3, true, true, true}));

TEST_F(AlarmModesTest, WithoutTheVoltageFaultAlarmItsModeReadsDisabled) {
  Settings.UiLanguage = 0;
  SetModel(2);
  SetImg(0, kOffSizeOptions, 0x0000);
  Create();
  EXPECT_FALSE(Page()->Panel_modo_mancanza_tensione->Visible());
  EXPECT_TRUE(Page()->Panel_modo_mancanza_tensione_disable->Visible());
  EXPECT_EQ(Page()->Panel_modo_mancanza_tensione_disable->Caption(), L" Disabilitato");
}

TEST_F(AlarmModesTest, TheRefreshTakesOnlyTheBitsThePageShows) {
  SetImg(0, kOffAlarmModeWord, 0x0001);
  SetImg(0, kOffI2tTime, 500);
  Create();
  // The drive: bit 0 cleared, bit 5 and bit 12 set, and bits 4, 13..15 that
  // the page does not show; a new I2t time.
  link->SetReadBackU16(kOffAlarmModeWord, 0xF030 | 0x1000);
  link->SetReadBackU16(kOffI2tTime, 1234);
  Tick(unit);
  EXPECT_EQ(Word(), 0x1020);
  EXPECT_EQ(Page()->ComboBox_modo_al_overvolt->ItemIndex(), 0);
  EXPECT_TRUE(Page()->CheckBox_enable_alarm_i2t->Checked());
  EXPECT_EQ(Page()->Panel_enable_alarm_i2t_on_off->Caption(), L"On");
  EXPECT_EQ(Page()->ComboBox_type_al_secure_disable->ItemIndex(), 1);
  EXPECT_FALSE(Page()->Panel_modo_al_secure_disable->Visible());
  EXPECT_EQ(Page()->Panel_par_cm_var_alflg_enable_alarm_i2t->Caption(), L"1020h");
  EXPECT_EQ(Img(0, kOffI2tTime), 1234);
  EXPECT_EQ(Page()->MemoI2tTime->Memo->Text(), L"12.34");
  // Setting the controls from the drive sends nothing back.
  EXPECT_TRUE(Writes().empty());
}

TEST_F(AlarmModesTest, TheWordIsPolledWithTheI2tTime) {
  Create();
  Tick(unit);
  const auto taken = link->Pump();
  // Both Modbus registers are of our own numbering: one range read by image
  // offset covers the two.
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].command, CMD_READ_BLOCK);
  EXPECT_EQ(taken[0].offset, 1362);
  EXPECT_EQ(taken[0].length, 1466 - 1362);
}

TEST_F(AlarmModesTest, NothingIsWrittenWhileThePageFillsItsControls) {
  Create();
  unit.PageReady = 0;
  UiTest::Click(Page()->CheckBox_enable_al_mancanza_fase);
  UiTest::SelectComboItem(Page()->ComboBox_modo_al_undervolt, 1);
  unit.PageReady = 1;
  EXPECT_EQ(Word(), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(AlarmModesTest, ADisabledCheckBoxWritesNothing) {
  Create();
  Page()->CheckBox_enable_al_mancanza_fase->Enabled = false;
  Page()->CheckBox_enable_al_mancanza_fase->Checked = true;  // as a program would
  EXPECT_EQ(Word(), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(AlarmModesTest, OfflineEditsChangeImageOneOnly) {
  Create(1);
  UiTest::SelectComboItem(Page(1)->ComboBox_modo_al_limit_vel, 1);
  UiTest::Click(Page(1)->CheckBox_enable_al_mancanza_tensione);
  EXPECT_EQ(Img(1, kOffAlarmModeWord), (1u << 10) | (1u << 9));
  EXPECT_EQ(Word(0), 0);
  EXPECT_TRUE(Writes().empty());
}

// The word's register is of our own numbering: the drive knows no address
// for it on the bus, so the captions name the alarm alone (no "----").
TEST_F(AlarmModesTest, CaptionsNameTheAlarmAloneWhereTheWordHasNoBusAddress) {
  SetControlSource(1);
  Create();
  EXPECT_EQ(Page()->Panel_modo_al_overvolt->Caption(), L"Over voltage");
  EXPECT_EQ(Page()->GroupBox_modo_alarm->Caption(), L"Alarm Mode");
  EXPECT_TRUE(warnings.empty());
}

}  // namespace

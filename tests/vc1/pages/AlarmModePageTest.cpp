// "Modo Allarmi" of the VC1 line: each combo and the I2t check box change
// only their bit of 184 and send it, the five flag displays follow, a bit
// changed in the drive shows in its control, the secure-disable group only
// for drive models with the input, the I2t time with two decimals.
#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

enum : uint32_t { kOffAlarmMode = 184, kOffI2tTime = 266 };

class AlarmModePage : public Vc1PageTest {
 protected:
  Vc1PageUnit& unit = VC1Frm_modo_allarmi::Unit();
  TVC1Frame_modo_allarmi* Page(uint8_t view = 0) { return VC1Frame_modo_allarmi(view); }
  void SetUp() override {
    Vc1PageTest::SetUp();
    SetLive(kOffAlarmMode, 0x0010);  // storing on
    SetLive(kOffI2tTime, 1234);
  }
  void Create(uint8_t view = 0) {
    unit.PageCreate(view, host);
    ASSERT_NE(Page(view), nullptr);
    Editable(unit);
  }
};

TEST_F(AlarmModePage, EachControlChangesOnlyItsBitAndSendsTheWord) {
  Settings.Vc1Options = OPT_AUTOSAVE | 0x08;  // a model with the secure-disable input
  Create();
  TVC1Frame_modo_allarmi* p = Page();
  EXPECT_EQ(p->MemoI2tTime->Memo->Text(), L"12.34");
  EXPECT_EQ(p->Panel_par_cm_var_alflg_modo_al_undervolt->Caption(), L"0010h");
  EXPECT_EQ(p->ComboBox_modo_al_undervolt->Items->Strings[1], L"[1] auto reset");
  EXPECT_EQ(p->ComboBox_modo_al_i2t_drive->Items->Strings[0], L"[0]Limit - Nom. Curr.");
  struct Case {
    TComboBox* combo;
    uint16_t expect;
  };
  uint16_t word = 0x0010;
  for (const Case& c :
       {Case{p->ComboBox_modo_al_undervolt, 0x0012}, Case{p->ComboBox_modo_al_overvolt, 0x0013},
        Case{p->ComboBox_modo_al_i2t_drive, 0x0017}, Case{p->ComboBox_modo_al_secure_disable, 0x001F}}) {
    link->Clear();
    UiTest::SelectComboItem(c.combo, 1);
    word = c.expect;
    EXPECT_EQ(Img(0, kOffAlarmMode), word);
    const auto w = Writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].place, kOffAlarmMode);
    EXPECT_EQ(w[0].value, word);
  }
  link->Clear();
  UiTest::Click(p->CheckBox_enable_alarm_i2t);
  EXPECT_EQ(Img(0, kOffAlarmMode), 0x003F);
  EXPECT_EQ(Writes().size(), 1u);
  for (TPanel* f : {p->Panel_par_cm_var_alflg_modo_al_overvolt, p->Panel_par_cm_var_alflg_enable_alarm_i2t,
                    p->Panel_par_cm_var_alflg_modo_al_secure_disable})
    EXPECT_EQ(f->Caption(), L"003Fh");
}

TEST_F(AlarmModePage, ABitChangedInTheDriveShowsInItsControl) {
  Create();
  _VC1.EditRightsWord = 0x01;  // the drive follows its bus: its values are taken
  TVC1Frame_modo_allarmi* p = Page();
  Run(unit, 150);
  link->SetDriveU16(kOffAlarmMode, 0x0032);  // undervoltage auto reset, I2t alarm on
  Run(unit, 300);
  EXPECT_EQ(Img(0, kOffAlarmMode), 0x0032);
  EXPECT_EQ(p->ComboBox_modo_al_undervolt->ItemIndex, 1);
  EXPECT_EQ(p->ComboBox_modo_al_overvolt->ItemIndex, 0);
  EXPECT_TRUE(p->CheckBox_enable_alarm_i2t->Checked());
  EXPECT_EQ(p->Panel_par_cm_var_alflg_modo_al_i2t_drive->Caption(), L"0032h");
  EXPECT_TRUE(Writes().empty());
}

TEST_F(AlarmModePage, TheSecureDisableGroupOnlyForModelsWithTheInput) {
  for (uint16_t model : {0x00, 0x08, 0x10}) {
    Settings.Vc1Options = static_cast<uint16_t>(OPT_AUTOSAVE | model);
    Create();
    EXPECT_EQ(Page()->GroupBox_alarm_secure_disable->Visible(), model != 0) << model;
    unit.PageDestroy(0);
  }
}

}  // namespace

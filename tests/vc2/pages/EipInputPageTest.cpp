// The EtherNet/IP inputs page: the twelve functions drawn with their code,
// one input per function ("Null-Off" excepted), code 4 coupled to the
// FieldBus/IO selection, a code past the list, the layout by model, the
// measured speed and the offline view.
#include "InputsPageFixture.h"
#include "core/DictFields.h"
#include "vc2/main/logic/Vc2InputRules.h"

using namespace pagetest;

namespace {

constexpr uint32_t kCode[8] = {5864, 5866, 5868, 5870, 5872, 5874, 5876, 5878};
constexpr uint32_t kLevels = 6430;

class EipInputPageTest : public InputsPageTest<TVC2Frame_EIP_input, Vc2frm_EIP_input::Unit, 6> {
 protected:
  void Choose(TVC2Frame_EIP_input* page, unsigned n, int code) { UiTest::SelectComboItem(page->FunctionCombos[n], code); }
};

TEST_F(EipInputPageTest, ItemsReadCodeDashNameInTheUiLanguage) {
  Settings.UiLanguage = 0;
  EXPECT_EQ(Vc2EipInputItemText(4), L"[04] - Selezione FielBus/IO");
  EXPECT_EQ(Vc2EipInputItemText(11), L"[11] - Velocità mis. [rpm]");
  Settings.UiLanguage = 1;
  EXPECT_EQ(Vc2EipInputItemText(0), L"[00] - Null-Off");
  EXPECT_EQ(Vc2EipInputItemText(6), L"[06] - Limit Switch CW");
  auto* page = Open();
  EXPECT_EQ(page->FunctionCombos[0]->Items->GetCount(), 12);
}

TEST_F(EipInputPageTest, AFunctionHeldElsewhereMovesButNullOffNeverClearsAnother) {
  SetLive(kCode[2], 6);  // input 2 "Limit Switch CW"
  SetLive(kCode[3], 0);
  SetLive(kCode[5], 0);
  auto* page = Open();
  link->Clear();
  Choose(page, 1, 6);
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{kCode[2], kCode[1]}));
  EXPECT_EQ(Img(0, kCode[2]), 0);
  EXPECT_EQ(page->FunctionCombos[2]->ItemIndex, 0);
  EXPECT_EQ(Img(0, kCode[1]), 6);
  EXPECT_EQ(page->Panel_input[2]->Caption(), L"Null-Off");
  EXPECT_EQ(page->Panel_input[1]->Caption(), L"Limit Switch CW");

  // "Null-Off" on input 4 while inputs 3 and 5 are "Null-Off" too.
  Choose(page, 4, 1);
  Writes();
  link->Clear();
  Choose(page, 4, 0);
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{kCode[4]}));
  EXPECT_EQ(Img(0, kCode[3]), 0);
  EXPECT_EQ(Img(0, kCode[1]), 6);
}

TEST_F(EipInputPageTest, SmallModelsLeaveInputs6And7AloneWhenAFunctionMoves) {
  SetModel(0);
  SetImg(0, kCode[7], 2);  // not an input of model 0
  SetLive(kCode[0], 2);
  auto* page = Open();
  EXPECT_FALSE(page->Panel_In[6]->Visible());
  EXPECT_FALSE(page->Panel_In[7]->Visible());
  EXPECT_FALSE(page->Panel_adc_str[2]->Visible());
  EXPECT_FALSE(page->Panel_set_bsk_out2_analog2->Visible());
  link->Clear();
  Choose(page, 3, 2);
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{kCode[0], kCode[3]}));
  EXPECT_EQ(Img(0, kCode[7]), 2);
}

TEST_F(EipInputPageTest, LayoutByModelShowsTheOutput2OptionAboveTheInputsOnModel1) {
  for (unsigned model : {1u, 2u}) {
    SetModel(model);
    auto* page = Open();
    EXPECT_EQ(page->Panel_set_bsk_out2_analog2->Visible(), model == 1);
    EXPECT_EQ(page->Panel_In[7]->Visible(), model == 2);
    EXPECT_EQ(page->Panel_adc_str[2]->Visible(), model == 2);
    if (model == 1) {
      EXPECT_LT(page->Panel_set_bsk_out2_analog2->GetTop(), page->GroupBox_input_digitali->GetTop());
    }
    Vc2frm_EIP_input::Unit().PageDestroy(0);
  }
}

TEST_F(EipInputPageTest, FieldbusIoSelectionCouplesTheInputWithItsLevel) {
  SetLive(kLevels, 0x0008);  // input 3 active high
  SetLive(148, 0);
  SetLive(158, 0);
  auto* page = Open();
  link->Clear();
  Choose(page, 3, kEipFieldbusIoSelect);
  EXPECT_EQ(Img(0, kCode[3]), kEipFieldbusIoSelect);
  EXPECT_EQ(Img(0, 148), FUNC_FIELDBUS_IO_SELECT);
  EXPECT_EQ(Img(0, 158) & 0x0008, 0x0008);
  EXPECT_EQ(Places(Writes()).back(), kCode[3]);

  // Its level is mirrored; another input's level changes only 6430.
  link->Clear();
  UiTest::SelectComboItem(page->ComboBox_input_polarity[3], 0);
  EXPECT_EQ(Img(0, 158) & 0x0008, 0);
  EXPECT_EQ(Places(Writes()).back(), kLevels);
  link->Clear();
  UiTest::SelectComboItem(page->ComboBox_input_polarity[0], 1);
  EXPECT_EQ(Places(Writes()), (std::vector<uint32_t>{kLevels}));
  EXPECT_EQ(Img(0, kLevels), 0x0001);

  // Another function on that input removes the selection everywhere.
  Choose(page, 3, 5);
  EXPECT_EQ(Img(0, 148), 0);
}

TEST_F(EipInputPageTest, ACodePastTheListSelectsNothingAndShowsHyphens) {
  SetLive(kCode[0], 12);
  auto* page = Open();
  EXPECT_EQ(page->FunctionCombos[0]->ItemIndex, -1);
  EXPECT_EQ(page->Panel_input[0]->Caption(), L"-----");
  EXPECT_EQ(Vc2EipInputItemText(12), L"[12] - -----");
  // And one read back from the drive later.
  auto& unit = Vc2frm_EIP_input::Unit();
  Run(unit, 200);
  link->SetDriveU16(kCode[1], 40);
  Run(unit, 400);
  EXPECT_EQ(Img(0, kCode[1]), 40);
  EXPECT_EQ(page->FunctionCombos[1]->ItemIndex, -1);
  EXPECT_EQ(page->Panel_input[1]->Caption(), L"-----");
}

TEST_F(EipInputPageTest, InputSpeedIsNeverStaleWhereTheBusCannotReadIt) {
  auto* page = Open();
  // The measured speed has no EtherNet/IP address: it is not read, and the
  // page says so rather than showing an old value. (With a maker's key it
  // shows in hundredths: NoDriveKeyFrameTest.)
  const uint32_t old = 4200;
  std::memcpy(_VC2.Live.Bytes + Vc2Fields::kInputSpeedMeasured.offset, &old, 4);
  Run(Vc2frm_EIP_input::Unit(), 300);
  EXPECT_EQ(page->Panel_input_vel_mis_rpm_dat->Caption(), L"-----");
  EXPECT_TRUE(PageShowsNoKey(page->Panel_input_vel_mis_rpm_dat));
}

TEST_F(EipInputPageTest, MeasurementBitsWriteTheWholeWord) {
  SetLive(Vc2Fields::kMeasuringPosition.offset, 0x0001);
  auto* page = Open();
  link->Clear();
  UiTest::Click(page->CheckBox_inx_pos_mis_enable);
  UiTest::SelectComboItem(page->ComboBox_inx_pos_mis_mode, 1);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[1].value & 0xFFFF, 0x0281u);
  EXPECT_EQ(page->Panel_inx_pos_mis_enable->Caption(), L"0281h");
  EXPECT_EQ(page->Panel_inx_pos_mis_mode_dat->Caption(), L"0281h");
}

TEST_F(EipInputPageTest, OfflineViewWritesNothingAndShowsHyphens) {
  SetImg(1, kCode[2], 6);
  auto* page = Open(1);
  link->Clear();
  Choose(page, 1, 6);
  EXPECT_EQ(Img(1, kCode[2]), 0);
  EXPECT_EQ(Img(1, kCode[1]), 6);
  EXPECT_TRUE(Writes().empty());
  for (TPanel* p : {page->Panel_digital_inputs_dat, page->Panel_adc_dat[0], page->Panel_input_vel_mis_rpm_dat,
                    page->Panel_pos_cmp_mis1_dat})
    EXPECT_EQ(p->Caption(), L"-----");
}

}  // namespace

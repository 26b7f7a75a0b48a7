// The VC1 torque pages on the recording fake: the Modbus source writes bit
// 0 of the option word only and brings its tab to the front, a source the
// drive changes moves the combo and the word's text but not the tab, one
// decimal on the editors; the CiA 402 profile type through its item map,
// its torque actual value read-only.
#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

enum : uint32_t { kOffOption = 792, kOffFullScale = 794, kOffProfile = 2136, kOffActual = 2098 };

class TorquePages : public Vc1PageTest {
 protected:
  void Editable(Vc1PageUnit& unit) {
    _VC1.EditRightsWord = 0x09;
    unit.PageState(_VC1.EditRightsWord);
  }
};

TEST_F(TorquePages, ChoosingAnalogClearsBitZeroOnlyAndShowsTheAnalogTab) {
  Settings.UiLanguage = 0;
  SetLive(kOffOption, 0x0007);
  auto& unit = VC1Frm_mdb_torque::Unit();
  TVC1Frame_mdb_torque* p = CreatePage(unit, &VC1Frame_mdb_torque);
  ASSERT_NE(p, nullptr);
  Editable(unit);
  EXPECT_EQ(p->PageControl_rif_coppia->GetTabIndex(), 1);
  EXPECT_EQ(p->ComboBox_rif_coppia->ItemIndex, 1);
  EXPECT_EQ(p->Panel_par_cm_trq_flg_dat_rif_torque->Caption(), L"0007h");
  ASSERT_EQ(p->ComboBox_rif_coppia->Items->Count(), 2);
  EXPECT_EQ(p->ComboBox_rif_coppia->Items->Strings[0](), L"[0]Coppia Analogica");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_rif_coppia, 0);
  EXPECT_EQ(Img(0, kOffOption), 0x0006);
  EXPECT_EQ(p->Panel_par_cm_trq_flg_dat_rif_torque->Caption(), L"0006h");
  EXPECT_EQ(p->PageControl_rif_coppia->GetTabIndex(), 0);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].index, 0x0800);
  EXPECT_EQ(w[0].value, 0x0006u);
}

TEST_F(TorquePages, ADriveSourceMovesComboAndTextButNotTheTab) {
  SetLive(kOffOption, 0x0010);
  auto& unit = VC1Frm_mdb_torque::Unit();
  TVC1Frame_mdb_torque* p = CreatePage(unit, &VC1Frame_mdb_torque);
  ASSERT_NE(p, nullptr);
  link->LoadDriveFromImage0();
  link->SetDriveU16(kOffOption, 0x0001);
  link->Clear();
  Run(unit, 300);
  EXPECT_EQ(p->ComboBox_rif_coppia->ItemIndex, 1);
  EXPECT_EQ(Img(0, kOffOption), 0x0011);
  EXPECT_EQ(p->Panel_par_cm_trq_flg_dat_rif_torque->Caption(), L"0011h");
  EXPECT_EQ(p->PageControl_rif_coppia->GetTabIndex(), 0);
  EXPECT_TRUE(Writes().empty()) << "a refresh sends nothing";
}

TEST_F(TorquePages, TheFullScaleHasOneDecimalAndItsLimit) {
  SetLive(kOffFullScale, 2500);
  auto& unit = VC1Frm_mdb_torque::Unit();
  TVC1Frame_mdb_torque* p = CreatePage(unit, &VC1Frame_mdb_torque);
  ASSERT_NE(p, nullptr);
  Editable(unit);
  EXPECT_EQ(p->MemoFullScale->Memo->Text(), L"250.0");
  UiTest::TypeText(p->MemoFullScale->Memo, L"250.1");
  EXPECT_EQ(Img(0, kOffFullScale), 2500);
  UiTest::TypeText(p->MemoFullScale->Memo, L"100.0");
  EXPECT_EQ(Img(0, kOffFullScale), 1000);
}

TEST_F(TorquePages, CiA402ProfileTypeMapsItsItemsAndKeepsAnUnlistedValue) {
  SetControlType(2);
  SetImg(0, kOffProfile, 5);
  SetImg(0, kOffActual, static_cast<uint16_t>(-250));
  auto& unit = VC1Frm_CanDS402_Torque::Unit();
  TVC1Frame_CanDS402_Torque* p = CreatePage(unit, &VC1Frame_CanDS402_Torque);
  ASSERT_NE(p, nullptr);
  Editable(unit);
  EXPECT_EQ(p->ProfileType->Combo->ItemIndex, 0);
  EXPECT_EQ(Img(0, kOffProfile), 5);
  EXPECT_EQ(p->Panel_prf_torque_actual_value_dat->Caption(), L"-250");
  EXPECT_DOUBLE_EQ(p->MemoSlope->Minimum, 1);
  EXPECT_DOUBLE_EQ(p->MemoSlope->Maximum, 25000);
  link->Clear();
  UiTest::SelectComboItem(p->ProfileType->Combo, 1);
  EXPECT_EQ(Img(0, kOffProfile), 0);
  UiTest::SelectComboItem(p->ProfileType->Combo, 0);
  EXPECT_EQ(static_cast<int16_t>(Img(0, kOffProfile)), -1);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].index, 0x6088);
  EXPECT_EQ(w[1].value & 0xFFFF, 0xFFFFu);
  // The torque actual value follows the drive whenever the image was read.
  _VC1.EditRightsWord = 0x09;  // parameters not refreshed
  link->LoadDriveFromImage0();
  link->SetDriveU16(kOffActual, 120);
  Run(unit, 300);
  EXPECT_EQ(p->Panel_prf_torque_actual_value_dat->Caption(), L"120");
}

}  // namespace

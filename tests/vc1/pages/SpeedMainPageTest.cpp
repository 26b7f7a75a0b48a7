// "Velocità Principale" of the VC1 line: the source combo stores and sends
// the source and brings its tab (and its polled list) to the front, a
// source the drive changes moves the combo only and sends nothing, the
// frequency mode writes bits 0 and 1 of 594 only, the editors' decimals
// and limits, the measured speed taken from its two registers.
#include <cstring>

#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

enum : uint32_t { kOffFlags = 594, kOffSource = 596, kOffFilter = 600, kOffOffset = 552, kOffPulses = 592 };

class SpeedMainPage : public Vc1OnePageTest<TVC1Frame_mdb_speed_main, &VC1Frm_mdb_speed_main::Unit> {
 protected:
  void SetUp() override {
    Vc1PageTest::SetUp();
    SetLive(kOffSource, 0);
    SetLive(kOffFlags, 0x0018);
    SetLive(kOffPulses, 1024);
    SetLive(kOffFilter, 10);
  }
};

TEST_F(SpeedMainPage, ChoosingFrequencyStoresTwoShowsItsTabAndPollsItsList) {
  Create();
  Editable(unit);
  TVC1Frame_mdb_speed_main* p = Page();
  EXPECT_EQ(p->PageControl_rif_main_vel->GetTabIndex(), 0);
  ASSERT_EQ(p->ComboBox_rif_main_vel->Items->Count(), 3);
  EXPECT_EQ(p->ComboBox_rif_main_vel->Items->Strings[2](), L"Frequency");
  EXPECT_EQ(p->TabSheet_frequenza->Caption(), L"Frequency");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_rif_main_vel, 2);
  EXPECT_EQ(Img(0, kOffSource), 2);
  EXPECT_EQ(p->PageControl_rif_main_vel->GetTabIndex(), 2);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kOffSource);
  EXPECT_EQ(w[0].value, 2u);
  EXPECT_EQ(w[0].index, 0x0501);
  // The next poll is the frequency list: 596, 592, 594 and the two
  // registers of the measured speed.
  link->Clear();
  Run(unit, 300);
  const auto lists = link->ReadLists();
  ASSERT_FALSE(lists.empty());
  ASSERT_EQ(lists.back().keys.size(), 5u);
  EXPECT_EQ(lists.back().keys[1].first, 0x050A);
  EXPECT_EQ(lists.back().keys[3].first, 0x0307);
  EXPECT_EQ(lists.back().keys[4].first, 0x0308);
}

TEST_F(SpeedMainPage, ASourceFromTheDriveMovesTheComboOnlyAndSendsNothing) {
  SetLive(kOffSource, 1);
  Create();
  TVC1Frame_mdb_speed_main* p = Page();
  EXPECT_EQ(p->PageControl_rif_main_vel->GetTabIndex(), 1);
  link->LoadDriveFromImage0();
  link->SetDriveU16(kOffSource, 2);
  link->SetDriveU16(kOffFlags, 0x0019);
  Run(unit, 300);
  EXPECT_EQ(p->ComboBox_rif_main_vel->ItemIndex, 2);
  EXPECT_EQ(p->PageControl_rif_main_vel->GetTabIndex(), 1) << "the tab shown stays";
  EXPECT_EQ(Img(0, kOffSource), 2);
  // The page filled its combos itself: nothing goes to the drive.
  EXPECT_TRUE(Writes().empty());
}

TEST_F(SpeedMainPage, TheFrequencyModeKeepsTheOtherBitsOfItsWord) {
  SetLive(kOffSource, 2);
  Create();
  Editable(unit);
  TVC1Frame_mdb_speed_main* p = Page();
  EXPECT_EQ(p->ComboBox_rif_freq_modo->ItemIndex, 0);
  EXPECT_EQ(p->Panel_par_cm_vel_flg_dat_freq_modo->Caption(), L"0018h");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_rif_freq_modo, 2);
  EXPECT_EQ(Img(0, kOffFlags), 0x001A);
  EXPECT_EQ(p->Panel_par_cm_vel_flg_dat_freq_modo->Caption(), L"001Ah");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kOffFlags);
  EXPECT_EQ(w[0].value, 0x001Au);
  // A mode from the drive: only bits 0 and 1 are taken.
  _VC1.EditRightsWord = 0x01;
  link->LoadDriveFromImage0();
  link->SetDriveU16(kOffFlags, 0xFF01);
  link->Clear();
  Run(unit, 300);
  EXPECT_EQ(Img(0, kOffFlags), 0x0019);
  EXPECT_EQ(p->ComboBox_rif_freq_modo->ItemIndex, 1);
  EXPECT_EQ(p->Panel_par_cm_vel_flg_dat_freq_modo->Caption(), L"0019h");
  EXPECT_TRUE(Writes().empty());
}

TEST_F(SpeedMainPage, FilterOffsetAndPulsesKeepTheirDecimalsAndLimits) {
  Create();
  Editable(unit);
  TVC1Frame_mdb_speed_main* p = Page();
  EXPECT_EQ(p->MemoFilter->Memo->Text(), L"0.010");
  UiTest::TypeText(p->MemoFilter->Memo, L"0.5");
  EXPECT_EQ(Img(0, kOffFilter), 500);
  UiTest::TypeText(p->MemoFilter->Memo, L"1.001");
  EXPECT_EQ(Img(0, kOffFilter), 500) << "above 1.000 s is refused";
  UiTest::TypeText(p->MemoOffset->Memo, L"12.3");
  int32_t offset = 0;
  std::memcpy(&offset, _VC1.DriveImage[0] + kOffOffset, 4);
  EXPECT_EQ(offset, 123);
  UiTest::SelectTab(p->PageControl_rif_main_vel, 2);
  struct Case {
    const wchar_t* typed;
    uint16_t stored;
  };
  for (const Case& c : {Case{L"127", 1024}, Case{L"16385", 1024}, Case{L"128", 128}, Case{L"16384", 16384}}) {
    UiTest::TypeText(p->MemoPulses->Memo, c.typed);
    EXPECT_EQ(Img(0, kOffPulses), c.stored) << std::wstring(c.typed).size();
  }
}

TEST_F(SpeedMainPage, TheMeasuredSpeedComesFromItsTwoRegisters) {
  Create();
  TVC1Frame_mdb_speed_main* p = Page();
  link->Objects[{0x0307, 0}] = {0xFF, 0xFE};
  link->Objects[{0x0308, 0}] = {0x79, 0x60};
  Run(unit, 300);
  EXPECT_EQ(p->Panel_vel_speed_mis_dat->Caption(), L"-100000");
  EXPECT_NE(std::wstring(p->Panel_vel_speed_mis_str->Caption()).find(L"Measured speed"), std::wstring::npos);
}

TEST_F(SpeedMainPage, TheOfflineViewStoresTheSourceAndSendsNothing) {
  _VxCm.CurrentViewIndex = 1;
  Create(1);
  TVC1Frame_mdb_speed_main* p = Page(1);
  p->ComboBox_rif_main_vel->Enabled = true;
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_rif_main_vel, 1);
  EXPECT_EQ(Img(1, kOffSource), 1);
  EXPECT_EQ(Img(0, kOffSource), 0);
  EXPECT_EQ(p->PageControl_rif_main_vel->GetTabIndex(), 1);
  EXPECT_TRUE(Writes().empty());
}

}  // namespace

// "Velocità Aux" of the VC1 line: the type combo brings its tab to front
// and stores and sends only a new type, the enable writes only bit 2 of
// 594, the polled list follows the tab shown (a 32-bit value as both of its
// registers, taken in host order), the full-scale speed refuses 0.
#include <cstring>

#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

enum : uint32_t { kOffInternal = 568, kOffFlags = 594, kOffType = 598, kOffTorqueFs = 602 };

class AuxSpeedPage : public Vc1OnePageTest<TVC1Frame_mdb_speed_aux, &VC1Frm_mdb_speed_aux::Unit> {
 protected:
  void SetUp() override {
    Vc1PageTest::SetUp();
    SetLive(kOffType, 0);
    SetLive(kOffFlags, 0x0018);  // both ramp bits set
    SetLive(kOffTorqueFs, 1500);
  }
};

TEST_F(AuxSpeedPage, TheTypeBringsItsTabToFrontAndOnlyANewTypeIsSent) {
  Create();
  Editable(unit);
  TVC1Frame_mdb_speed_aux* p = Page();
  EXPECT_EQ(p->PageControl_rif_aux_vel->GetTabIndex(), 0);
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_rif_aux_vel, 2);
  EXPECT_EQ(p->PageControl_rif_aux_vel->GetTabIndex(), 2);
  EXPECT_EQ(Img(0, kOffType), 2);
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kOffType);
  EXPECT_EQ(w[0].value, 2u);
  // The stored type again after looking at another tab: only the tab moves.
  link->Clear();
  UiTest::SelectTab(p->PageControl_rif_aux_vel, 0);
  UiTest::SelectComboItem(p->ComboBox_rif_aux_vel, 2);
  EXPECT_EQ(p->PageControl_rif_aux_vel->GetTabIndex(), 2);
  EXPECT_TRUE(Writes().empty());
}

// The page opens on the tab of the stored type, whichever it is; a type
// the combo has no item for opens the first.
TEST_F(AuxSpeedPage, ThePageOpensOnTheTabOfEveryStoredType) {
  for (uint16_t type : {0, 1, 2, 3}) {
    SCOPED_TRACE(type);
    SetLive(kOffType, type);
    Create();
    EXPECT_EQ(Page()->PageControl_rif_aux_vel->GetTabIndex(), type < 3 ? type : 0);
    unit.PageDestroy(0);
  }
}

TEST_F(AuxSpeedPage, TheEnableWritesOnlyItsBit) {
  Create();
  Editable(unit);
  TVC1Frame_mdb_speed_aux* p = Page();
  link->Clear();
  UiTest::Click(p->CheckBox_enable_aux_speed);
  EXPECT_EQ(Img(0, kOffFlags), 0x001C);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kOffFlags);
  EXPECT_EQ(w[0].value, 0x001Cu);
  EXPECT_EQ(p->Panel_par_cm_vel_flg_dat_enable_aux_speed->Caption(), L"001Ch");
}

TEST_F(AuxSpeedPage, ThePolledListFollowsTheTabAndTakesA32BitValueInHostOrder) {
  SetLive(kOffType, 1);
  Create();
  TVC1Frame_mdb_speed_aux* p = Page();
  EXPECT_EQ(p->PageControl_rif_aux_vel->GetTabIndex(), 1);
  link->SetDriveU32(kOffInternal, 0x00012345u);
  Run(unit, 300);
  const auto lists = link->ReadLists();
  ASSERT_FALSE(lists.empty());
  // 598, the two registers of 568, 594.
  EXPECT_EQ(lists.back().keys.size(), 4u);
  int32_t v = 0;
  std::memcpy(&v, _VC1.DriveImage[0] + kOffInternal, 4);
  EXPECT_EQ(v, 0x12345);
  EXPECT_EQ(dynamic_cast<PageEditorT<int32_t>*>(p->Editors()[2].get())->Memo()->Memo->Text(), L"74565");
  // The drive's type moves the combo only; the tab stays.
  link->SetDriveU16(kOffType, 2);
  Run(unit, 300);
  EXPECT_EQ(p->ComboBox_rif_aux_vel->ItemIndex, 2);
  EXPECT_EQ(p->PageControl_rif_aux_vel->GetTabIndex(), 1);
  EXPECT_EQ(Img(0, kOffType), 2);
}

TEST_F(AuxSpeedPage, TheLimitsOfTheEditors) {
  Create();
  const auto& ed = Page()->Editors();
  ASSERT_EQ(ed.size(), 5u);
  auto* fs = dynamic_cast<PageEditorT<uint32_t>*>(ed[0].get());
  ASSERT_NE(fs, nullptr);
  EXPECT_DOUBLE_EQ(fs->Memo()->Minimum, 1) << "the full-scale speed refuses 0";
  auto* torque = dynamic_cast<PageEditorT<uint16_t>*>(ed[3].get());
  ASSERT_NE(torque, nullptr);
  EXPECT_EQ(torque->Memo()->Memo->Text(), L"150.0");
  EXPECT_DOUBLE_EQ(torque->Memo()->Maximum, 2500);
  auto* offset = dynamic_cast<PageEditorT<int16_t>*>(ed[4].get());
  ASSERT_NE(offset, nullptr);
  EXPECT_DOUBLE_EQ(offset->Memo()->Minimum, -1000);
}

}  // namespace

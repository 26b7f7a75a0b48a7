// The service settings page: the analog-input inversion bit, the Profinet
// conformity bit where the firmware offers it, and the interface chip's
// firmware version.
#include "PageFixture.h"
#include "WriteChecks.h"
#include "vc2/pages/service/Vc2frm_Setting_psw.h"

using namespace pagetest;

namespace {

enum : uint32_t { kOffSizeOptions = 56, kOffFieldbusFlags = 88, kLiveTps1 = 164 };

class SettingPageTest : public OnePageTest<TVC2Frame_Setting_psw, Vc2frm_Setting_psw::Unit> {
 protected:
  void Create(uint8_t view = 0) { CreateAsTheImagesStand(view); }
};

TEST(Tps1Version, BytesOneToThreeWithTheFirstSplitInTwo) {
  EXPECT_EQ(Vc2Tps1VersionText(0x01041700u), L"2.3.4.1 ");  // bytes 0, 23, 4, 1
  EXPECT_EQ(Vc2Tps1VersionText(0x00000700u), L"0.7.0.0 ");
  EXPECT_EQ(Vc2Tps1VersionText(0xFFFFFFFFu), L"25.5.255.255 ");
}

TEST_F(SettingPageTest, TheInversionBitIsEditedAndSentWhole) {
  SetModel(1);
  SetImg(0, kOffSizeOptions, 0x0003);
  Create();
  TVC2Frame_Setting_psw* p = Page();
  EXPECT_TRUE(p->Panel_Analog1Reverse->Visible());
  UiTest::Click(p->CheckBox_Analog1Reverse);
  EXPECT_EQ(Img(0, kOffSizeOptions), 0x0013);
  EXPECT_EQ(p->Panel_Analog1Reverse_on_off->Caption(), L"On");
  ExpectOneWrite(Writes(), uint32_t{kOffSizeOptions}, 0x0013u);
}

TEST_F(SettingPageTest, LargeModelsHideTheInversionRow) {
  SetModel(3);
  Create();
  EXPECT_FALSE(Page()->Panel_Analog1Reverse->Visible());
  EXPECT_TRUE(Page()->GroupBox_Profinet->Visible());
}

TEST_F(SettingPageTest, TheConformityRowOnlyWhereTheFirmwareOffersIt) {
  // No known product on the link: the live drive does not offer it.
  Create();
  EXPECT_FALSE(Page()->Panel_Conform->Visible());
  // The offline view always does; a choice changes image 1 only.
  SetImg(1, kOffFieldbusFlags, 0x0001);
  Create(1);
  TVC2Frame_Setting_psw* p = Page(1);
  EXPECT_TRUE(p->Panel_Conform->Visible());
  EXPECT_EQ(p->ComboBox_prfnet_conform->ItemIndex(), 0);
  EXPECT_EQ(p->ComboBox_prfnet_conform->Items->Strings[1], L"PN-Spec conform");
  UiTest::SelectComboItem(p->ComboBox_prfnet_conform, 1);
  EXPECT_EQ(Img(1, kOffFieldbusFlags), 0x0021);
  EXPECT_EQ(p->Panel_TPS1FwStack_dat->Caption(), kPageNoValue);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(SettingPageTest, TheVersionFollowsTheDrive) {
  Create();
  const uint8_t bytes[4] = {0, 23, 4, 1};
  link->SetReadBackLive(kLiveTps1 + 4, bytes, 4);
  Tick(unit);
  EXPECT_EQ(Page()->Panel_TPS1FwStack_dat->Caption(), L"2.3.4.1 ");
  EXPECT_TRUE(Writes().empty());
}

}  // namespace

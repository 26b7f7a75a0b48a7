// The electronic gearbox trios of the VC1 line on the recording fake: the
// Modbus position type writes bit 0 of the option word only and follows
// bit 0 of the drive's word, a 32-bit value read as its two registers, the
// CiA 402 selectors one byte wide, a selector value outside the items
// kept, the offline view storing without sending, a refresh that moves a
// selector sending nothing, the read-only rows and the phase-shift resend.
#include <cstring>

#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

// The four selector types sit in adjacent single bytes, 2272 to 2275, so a write wider than one
// byte would run into the next selector.
enum : uint32_t {
  kOffOption = 728,
  kOffMdbPulses = 740,
  kOffEngageType = 2272,
  kOffDisengageType = 2273,
  kOffEncoderType = 2274,
  kOffPositionType = 2275,
  kOffCanPulses = 2304,
  kOffPhaseShift = 2324,
  kOffPosition = 2064,
  kOffError = 2224,
};

class GearboxPages : public Vc1PageTest {
 protected:
  static uint8_t Byte(int view, uint32_t off) { return _VC1.DriveImage[view][off]; }
  // Copies the four bytes in the host's order into the image only. The drive's side has to be set
  // separately through the link.
  static void SetImg32(int view, uint32_t off, uint32_t v) { std::memcpy(_VC1.DriveImage[view] + off, &v, 4); }
};

// The selector shows bit 0 and must leave the rest of the word alone. 0012h has bit 0 clear, so
// item 0 is shown; picking item 1 gives 0013h, with bits 1 and 4 kept.
TEST_F(GearboxPages, ModbusPositionTypeWritesAndFollowsBitZeroOfTheOptionWord) {
  SetLive(kOffOption, 0x0012);
  auto& unit = VC1Frm_mdb_gearbox_sgnc::Unit();
  TVC1GearboxDisengageFrame* p = CreatePage(unit, &VC1Frame_mdb_gearbox_sgnc);
  ASSERT_NE(p, nullptr);
  Editable(unit);
  EXPECT_EQ(p->ComboBox_grbx_pos_sgnc_as_rel->ItemIndex, 0);
  EXPECT_EQ(p->Panel_par_cm_vel_flg_dat_pos_sgnc_as_rel->Caption(), L"0012h");
  EXPECT_NE(std::wstring(p->Panel_grbx_pos_sgnc_as_rel->Caption()).find(L"Position type"), std::wstring::npos);
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_grbx_pos_sgnc_as_rel, 1);
  EXPECT_EQ(Img(0, kOffOption), 0x0013);
  EXPECT_EQ(p->Panel_par_cm_vel_flg_dat_pos_sgnc_as_rel->Caption(), L"0013h");
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].index, 0x0700);
  EXPECT_EQ(w[0].value, 0x0013u);

  // The drive's word 00FEh while the page holds 0001h: bit 0 alone is taken,
  // and the refresh that moves the combo sends nothing.
  _VC1.EditRightsWord = 0x01;
  SetLive(kOffOption, 0x0001);
  unit.PageLoad(0);
  // The whole drive is filled from image 0 first and the option word is changed afterwards. In the
  // opposite order the fill would overwrite 00FEh.
  link->LoadDriveFromImage0();
  link->SetDriveU16(kOffOption, 0x00FE);
  link->Clear();
  Run(unit, 300);
  // Bit 0 of 00FEh is 0, so 0001h becomes 0000h. Taking the whole word would have left 00FEh here.
  EXPECT_EQ(Img(0, kOffOption), 0x0000);
  EXPECT_EQ(p->ComboBox_grbx_pos_sgnc_as_rel->ItemIndex, 0);
  EXPECT_EQ(p->Panel_par_cm_vel_flg_dat_pos_sgnc_as_rel->Caption(), L"0000h");
  EXPECT_TRUE(Writes().empty());
}

TEST_F(GearboxPages, ModbusPulsesAreReadAsTwoRegistersHighWordFirst) {
  auto& unit = VC1Frm_mdb_gearbox::Unit();
  TVC1GearboxFrame* p = CreatePage(unit, &VC1Frame_mdb_gearbox);
  ASSERT_NE(p, nullptr);
  link->LoadDriveFromImage0();
  link->SetDriveU32(kOffMdbPulses, 0x000186A0u);  // registers 0706h = 0001h, 0707h = 86A0h
  Run(unit, 300);
  const auto lists = link->ReadLists();
  ASSERT_FALSE(lists.empty());
  bool high = false, low = false;
  // Both registers must be in the same, latest list, since the value is joined from the two: 1 *
  // 65536 + 34464 = 100000. With the halves swapped the editor would show a different number.
  for (const auto& k : lists.back().keys) high |= k.first == 0x0706, low |= k.first == 0x0707;
  EXPECT_TRUE(high && low);
  EXPECT_EQ(p->MemoPulses->Memo->Text(), L"100000");
  // The limit is 2 to the power 28, while the CiA 402 page's pulses stop at 65536.
  EXPECT_DOUBLE_EQ(p->MemoPulses->Maximum, 268435456);
  EXPECT_NE(p->FlowPanel_pos_reach, nullptr);
  EXPECT_EQ(p->Panel_pos_mis_dat, nullptr) << "the Modbus page shows no position actual value";
}

TEST_F(GearboxPages, CiA402SelectorsAreOneByteWide) {
  SetControlType(2);
  _VC1.DriveImage[0][kOffEngageType] = 0;
  // A nonzero neighbour makes a write that is too wide visible: storing 2 as a 16-bit value would
  // change this byte as well.
  _VC1.DriveImage[0][kOffDisengageType] = 0x5A;
  auto& unit = VC1Frm_CanDS402_GearBox_aggc::Unit();
  TVC1GearboxEngageFrame* p = CreatePage(unit, &VC1Frame_CanDS402_GearBox_aggc);
  ASSERT_NE(p, nullptr);
  Editable(unit);
  ASSERT_EQ(p->ComboBox_grbx_mode_aggc->Items->Count(), 3);
  EXPECT_EQ(p->ComboBox_grbx_mode_aggc->Items->Strings[2](), L"[2] Position");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_grbx_mode_aggc, 2);
  EXPECT_EQ(Byte(0, kOffEngageType), 2);
  EXPECT_EQ(Byte(0, kOffDisengageType), 0x5A) << "the next byte is another field";
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].index, 0x2202);
  EXPECT_EQ(w[0].size, 1);
  EXPECT_EQ(w[0].value, 2u);
}

// With 3 in the field no item matches, so the combo shows no selection. Loading must neither
// correct the byte nor send anything; the value changes only when an item is picked.
TEST_F(GearboxPages, ASelectorValueOutsideTheItemsIsKeptUntilTheUserPicks) {
  SetControlType(2);
  _VC1.DriveImage[0][kOffEncoderType] = 3;
  auto& unit = VC1Frm_CanDS402_GearBox::Unit();
  TVC1GearboxFrame* p = CreatePage(unit, &VC1Frame_CanDS402_GearBox);
  ASSERT_NE(p, nullptr);
  Editable(unit);
  EXPECT_EQ(p->ComboBox_grbx_mode_enc->ItemIndex, -1);
  EXPECT_EQ(Byte(0, kOffEncoderType), 3);
  EXPECT_TRUE(Writes().empty());
  UiTest::SelectComboItem(p->ComboBox_grbx_mode_enc, 1);
  EXPECT_EQ(Byte(0, kOffEncoderType), 1);
  EXPECT_DOUBLE_EQ(p->MemoPulses->Maximum, 65536);
}

TEST_F(GearboxPages, TheOfflineViewStoresOnlyAndShowsTheLiveDrivesValues) {
  SetControlType(2);
  SetImg32(0, kOffPosition, static_cast<uint32_t>(-1234));
  SetImg32(0, kOffError, 56);
  // View 1 gets a position of its own, so the caption tells which image was read: -1234 comes from
  // the live image, 999 would come from the offline one.
  SetImg32(1, kOffPosition, 999);
  // The master encoder value is kept in a bus field and not in either image, so it is set apart
  // from the others.
  _VC1.Bus.Object220E = 100000;
  _VxCm.CurrentViewIndex = 1;
  auto& main = VC1Frm_CanDS402_GearBox::Unit();
  TVC1GearboxFrame* m = CreatePage(main, &VC1Frame_CanDS402_GearBox, 1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Panel_pos_mis_dat->Caption(), L"-1234");
  EXPECT_EQ(m->Panel_pos_error_dat->Caption(), L"56");
  EXPECT_EQ(m->Panel_grbx_enc_master_dat->Caption(), L"100000");

  auto& unit = VC1Frm_CanDS402_GearBox_sgnc::Unit();
  TVC1GearboxDisengageFrame* p = CreatePage(unit, &VC1Frame_CanDS402_GearBox_sgnc, 1);
  ASSERT_NE(p, nullptr);
  // The combo is enabled by hand, so the pick tests where the value is stored and not the edit
  // rights.
  p->ComboBox_grbx_pos_sgnc_as_rel->Enabled = true;
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_grbx_pos_sgnc_as_rel, 1);
  EXPECT_EQ(Byte(1, kOffPositionType), 1);
  // The live image's byte stays 0: the offline edit goes to image 1 alone.
  EXPECT_EQ(Byte(0, kOffPositionType), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(GearboxPages, CiA402MainPageFollowsTheLiveRowsAndResendsThePhaseShift) {
  SetControlType(2);
  auto& unit = VC1Frm_CanDS402_GearBox::Unit();
  TVC1GearboxFrame* p = CreatePage(unit, &VC1Frame_CanDS402_GearBox);
  ASSERT_NE(p, nullptr);
  link->LoadDriveFromImage0();
  // This object is set as raw bytes, most significant first. FFFFFF9Ch read as a signed 32-bit
  // number is -100.
  link->Objects[{0x220E, 0}] = {0xFF, 0xFF, 0xFF, 0x9C};  // -100
  link->SetDriveU32(kOffPosition, 777);
  link->SetDriveU32(kOffError, static_cast<uint32_t>(-3));
  Run(unit, 300);
  EXPECT_EQ(p->Panel_grbx_enc_master_dat->Caption(), L"-100");
  EXPECT_EQ(p->Panel_pos_mis_dat->Caption(), L"777");
  EXPECT_EQ(p->Panel_pos_error_dat->Caption(), L"-3");
  EXPECT_FALSE(p->Panel_invia_sfasamento->Visible());
  // The phase shift is put into the image only, after the polling has run, so the 4321 in the
  // write can come only from the image at the moment of the click.
  SetImg32(0, kOffPhaseShift, 4321);
  link->Clear();
  // The handler is called directly, because the panel checked above is hidden.
  p->BitBtn_invia_sfasamentoClick(nullptr);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].index, 0x2210);
  EXPECT_EQ(w[0].value, 4321u);
}

TEST_F(GearboxPages, RightsThatForbidEditingGreySelectorsAndEditors) {
  _VC1.EditRightsWord = 0;
  auto& unit = VC1Frm_mdb_gearbox_sgnc::Unit();
  TVC1GearboxDisengageFrame* p = CreatePage(unit, &VC1Frame_mdb_gearbox_sgnc);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->ComboBox_grbx_mode_sgnc->Enabled());
  EXPECT_FALSE(p->ComboBox_grbx_pos_sgnc_as_rel->Enabled());
  // The editors are held through a common base, so the cast also checks that the third one edits a
  // signed 32-bit value; another type there would give null and stop the test.
  auto* quota = dynamic_cast<PageEditorT<int32_t>*>(p->Editors()[2].get());
  ASSERT_NE(quota, nullptr);
  EXPECT_FALSE(quota->Memo()->Memo->Enabled());
  // The same page is made editable without being created again, so the controls must follow the
  // new rights in place.
  Editable(unit);
  EXPECT_TRUE(p->ComboBox_grbx_mode_sgnc->Enabled());
  EXPECT_TRUE(p->ComboBox_grbx_pos_sgnc_as_rel->Enabled());
  EXPECT_TRUE(quota->Memo()->Memo->Enabled());
}

}  // namespace

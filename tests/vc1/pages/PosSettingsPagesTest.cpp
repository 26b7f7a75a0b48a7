// The VC1 position settings, positioning-on-input and jog pages: each
// enable writes only its own bit of the shared flag field, a disabled
// enable ignores clicks, the drive's flag field is taken whole, the
// editors' limits.
#include <cstring>

#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

// The CANopen flags are a single byte, the Modbus flags a 16-bit word, which is why the panels
// show two and four hex digits.
enum : uint32_t { kOffCiaFlags = 2265, kOffMdbFlags = 670 };

// Finds the page's editor number i and returns its memo. The type must be the one the editor was
// built with, signedness included: with another one the cast fails and the result is null. An
// index past the end throws.
template <class T>
MemoUpDwx<T>* Memo(TPageFrame* p, std::size_t i) {
  auto* e = dynamic_cast<PageEditorT<T>*>(p->Editors().at(i).get());
  return e ? e->Memo() : nullptr;
}

// Pages of two bus types are tested here, so each test sets the control type first and creates the
// pages it needs through their units.
class PosSettingsPages : public Vc1PageTest {
 protected:
  // Clicks `box` and returns the one value written to `place`.
  uint32_t ClickAndSent(TCheckBox* box, uint32_t place) {
    // Earlier writes are dropped so that exactly the click's own write is counted.
    link->Clear();
    UiTest::Click(box);
    const auto w = Writes();
    EXPECT_EQ(w.size(), 1u);
    // EXPECT_EQ goes on after a failure, so this guard keeps w[0] from being read on an empty
    // list. The value returned matches none of the flag values the tests expect.
    if (w.size() != 1) return 0xFFFFFFFFu;
    EXPECT_EQ(w[0].place, place);
    return w[0].value;
  }
};

// Each click must change one bit and send the whole field with the other bits as they were. Under
// CANopen the byte goes 04h, 05h, 07h, back to 06h when the limit is switched off, then 0Eh. Under
// Modbus the word goes 0009h, 000Bh, 000Fh, 001Fh.
TEST_F(PosSettingsPages, EachEnableWritesOnlyItsOwnBitOfTheSharedField) {
  // CiA 402: limits bit 0 and torque bit 1 here, input 1 bit 3; rounding
  // bit 2 stays as the positioner left it.
  SetControlType(2);
  _VC1.DriveImage[0][kOffCiaFlags] = 0x04;
  VC1Frm_CanDS402_Pos_Crtl::Unit().PageCreate(0, host);
  // Opens the page for editing; a disabled check box ignores clicks, and the helper would then see
  // no write.
  Editable(VC1Frm_CanDS402_Pos_Crtl::Unit());
  TVC1Frame_CanDS402_Pos_Crtl* crtl = VC1Frame_CanDS402_Pos_Crtl();
  EXPECT_EQ(ClickAndSent(crtl->CheckBox_enable_pos_limit, kOffCiaFlags), 0x05u);
  EXPECT_EQ(ClickAndSent(crtl->CheckBox_pos_torque_limit, kOffCiaFlags), 0x07u);
  // Both panels show the complete field, so they must agree after either box is clicked.
  EXPECT_EQ(crtl->Panel_posflg_lim_pos->Caption(), L"07h");
  EXPECT_EQ(crtl->Panel_posflg_torque_lim->Caption(), L"07h");
  // The second click on the same box clears bit 0 only: 07h becomes 06h.
  EXPECT_EQ(ClickAndSent(crtl->CheckBox_enable_pos_limit, kOffCiaFlags), 0x06u);
  VC1Frm_CanDS402_Pos_Crtl::Unit().PageDestroy(0);
  VC1Frm_CanDS402_Pos_In1_Tac::Unit().PageCreate(0, host);
  Editable(VC1Frm_CanDS402_Pos_In1_Tac::Unit());
  TVC1Frame_CanDS402_Pos_In1_Tac* in1 = VC1Frame_CanDS402_Pos_In1_Tac();
  // The image outlives the first page, so this one starts from the 06h left there, with the torque
  // bit set on the other page still in it.
  EXPECT_EQ(in1->Panel_flgx_pos->Caption(), L"06h");
  EXPECT_EQ(ClickAndSent(in1->CheckBox_enable_in1_tac, kOffCiaFlags), 0x0Eu);
  VC1Frm_CanDS402_Pos_In1_Tac::Unit().PageDestroy(0);

  // Modbus: limits bit 1, torque bit 2 on the parameters page, input 1
  // bit 4; the reversed bit 0 and rounding bit 3 stay.
  SetControlType(1);
  // The start value 9 is bits 0 and 3, the two that no click here may touch. They are still set in
  // the final 001Fh.
  SetLive(kOffMdbFlags, 0x0009);
  VC1Frm_mdb_pos_par::Unit().PageCreate(0, host);
  Editable(VC1Frm_mdb_pos_par::Unit());
  TVC1Frame_mdb_pos_par* par = VC1Frame_mdb_pos_par();
  EXPECT_EQ(par->Panel_par_pos_flg_dat_enable_limit_pos->Caption(), L"0009h");
  EXPECT_EQ(ClickAndSent(par->CheckBox_limit_pos, kOffMdbFlags), 0x000Bu);
  EXPECT_EQ(ClickAndSent(par->CheckBox_pos_torque_limit, kOffMdbFlags), 0x000Fu);
  VC1Frm_mdb_pos_par::Unit().PageDestroy(0);
  VC1Frm_mdb_pos_in1_tac::Unit().PageCreate(0, host);
  Editable(VC1Frm_mdb_pos_in1_tac::Unit());
  TVC1Frame_mdb_pos_in1_tac* mdbIn1 = VC1Frame_mdb_pos_in1_tac();
  EXPECT_EQ(ClickAndSent(mdbIn1->CheckBox_enable_in1_tac, kOffMdbFlags), 0x001Fu);
  EXPECT_EQ(mdbIn1->Panel_flgx_pos->Caption(), L"001Fh");
}

TEST_F(PosSettingsPages, ADisabledEnableIgnoresClicks) {
  SetControlType(2);
  _VC1.DriveImage[0][kOffCiaFlags] = 0x00;
  VC1Frm_CanDS402_Pos_Crtl::Unit().PageCreate(0, host);
  TVC1Frame_CanDS402_Pos_Crtl* p = VC1Frame_CanDS402_Pos_Crtl();
  // No rights to edit.
  _VC1.EditRightsWord = 0x00;
  // The page takes its rights from this call, so it must follow the change of the rights word; the
  // assertion below makes sure the box is really disabled before it is clicked.
  VC1Frm_CanDS402_Pos_Crtl::Unit().PageState(_VC1.EditRightsWord);
  ASSERT_FALSE(p->CheckBox_enable_pos_limit->GetEnabled());
  link->Clear();
  UiTest::Click(p->CheckBox_enable_pos_limit);
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(_VC1.DriveImage[0][kOffCiaFlags], 0x00);
}

// The value 09h holds the input enable, bit 3, and also bit 0, whose check box is on the position
// control page. The poll must bring in both, although this page has a box for only one.
TEST_F(PosSettingsPages, TheDrivesFlagFieldIsTakenWholeWithinOnePoll) {
  SetControlType(2);
  _VC1.DriveImage[0][kOffCiaFlags] = 0x00;
  Vc1PageUnit& unit = VC1Frm_CanDS402_Pos_In1_Tac::Unit();
  unit.PageCreate(0, host);
  TVC1Frame_CanDS402_Pos_In1_Tac* p = VC1Frame_CanDS402_Pos_In1_Tac();
  EXPECT_FALSE(p->CheckBox_enable_in1_tac->Checked);
  // Image 0 is used to carry 09h into the drive and is then cleared again. The page and the drive
  // now differ, and only the poll can close the gap.
  _VC1.DriveImage[0][kOffCiaFlags] = 0x09;
  link->LoadDriveFromImage0();
  _VC1.DriveImage[0][kOffCiaFlags] = 0x00;
  Run(unit, 130);
  EXPECT_TRUE(p->CheckBox_enable_in1_tac->Checked);
  EXPECT_EQ(_VC1.DriveImage[0][kOffCiaFlags], 0x09);
  EXPECT_EQ(p->Panel_flgx_pos->Caption(), L"09h");
}

// The limits are read from the memos and nothing is typed. The template argument has to match each
// editor's type, and the control type is switched before the Modbus pages are created.
TEST_F(PosSettingsPages, EditorLimits) {
  SetControlType(2);
  VC1Frm_CanDS402_Pos_Crtl::Unit().PageCreate(0, host);
  TVC1Frame_CanDS402_Pos_Crtl* crtl = VC1Frame_CanDS402_Pos_Crtl();
  EXPECT_DOUBLE_EQ(Memo<uint32_t>(crtl, 0)->Minimum, 0) << "the error window accepts 0";
  EXPECT_DOUBLE_EQ(Memo<uint16_t>(crtl, 1)->Minimum, 1);
  EXPECT_DOUBLE_EQ(Memo<uint16_t>(crtl, 1)->Maximum, 10000);
  VC1Frm_CanDS402_Pos_In1_Tac::Unit().PageCreate(0, host);
  TVC1Frame_CanDS402_Pos_In1_Tac* in1 = VC1Frame_CanDS402_Pos_In1_Tac();
  EXPECT_DOUBLE_EQ(Memo<uint32_t>(in1, 0)->Minimum, 0);
  // The largest signed 32-bit number, although the editor's own type is unsigned and could hold
  // about twice as much.
  EXPECT_DOUBLE_EQ(Memo<uint32_t>(in1, 0)->Maximum, 2147483647.0);
  SetControlType(1);
  VC1Frm_mdb_pos_ctrl::Unit().PageCreate(0, host);
  TVC1Frame_mdb_pos_ctrl* ctrl = VC1Frame_mdb_pos_ctrl();
  EXPECT_DOUBLE_EQ(Memo<uint32_t>(ctrl, 0)->Minimum, 1);
  EXPECT_DOUBLE_EQ(Memo<uint16_t>(ctrl, 1)->Minimum, 10);
  VC1Frm_mdb_pos_jog::Unit().PageCreate(0, host);
  TVC1Frame_mdb_pos_jog* jog = VC1Frame_mdb_pos_jog();
  EXPECT_DOUBLE_EQ(Memo<int32_t>(jog, 0)->Minimum, 1) << "the signed jog speed takes only positive values";
  EXPECT_DOUBLE_EQ(Memo<uint32_t>(jog, 1)->Minimum, 1);
  EXPECT_DOUBLE_EQ(Memo<uint32_t>(jog, 2)->Minimum, 1);
}

}  // namespace

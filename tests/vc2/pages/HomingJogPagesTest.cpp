// The homing page in its two configurations (CiA 402 method object 6098h
// with the live position; the Modbus family's 16-bit method with the
// input/output mode row under I/O and Modbus only) and the jog pages of
// every bus: the digital/analog jog choice on bit 5 of "Drive flag3", its
// tab following only the user, and the jog fields shared by every tree.
#include <cstring>

#include "PageFixture.h"
#include "WriteChecks.h"
#include "pages/PageWidgets.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Homing.h"
#include "vc2/fieldbus/canopen/Vc2frm_Can_jog.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_jog_Dg.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_jog_DgAn.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_hp.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_jog.h"
#include "vc2/pages/Vc2PagePattern.h"

using namespace pagetest;

namespace {

// Image offsets and bus keys as the drive's documentation gives them.
enum : uint32_t {
  // One signed byte in the image, unlike kMdbMethod, which the tests read as 16 bits. SetCiaMethod
  // and CiaMethod do the byte access.
  kCiaMethod = 7152,
  kMdbMethod = 1640,
  kHomeShift = 1624,
  kCurrentMax = 1642,
  kPositionFlag1 = 1780,
  kJogSpeed = 1328,
  kJog2 = 1332,
  kJogAccel = 1336,
  kDriveFlag3 = 1590,
  // This offset and the next count from the start of the live record, so the tests add kPlaceLive
  // before handing them to the link. The offsets above go in as they stand.
  kLivePosition = 1040,   // 6064h
  kLiveDistance = 828,    // 20E8h
};
enum : uint16_t { kCanControl = 2, kModbusControl = 1 };

class HomingJogPagesTest : public PageTest {
 protected:
  // One unit per page type. Instances are made per view: view 0 works with the drive, view 1 is
  // the offline page with an image of its own.
  PageUnit& ciaHoming = Vc2frm_CanDS402_Homing::Unit();
  PageUnit& mdbHoming = Vc2frm_mdb_pos_hp::Unit();
  PageUnit& dgan = Vc2frm_mdb_jog_DgAn::Unit();
  PageUnit& dg = Vc2frm_mdb_jog_Dg::Unit();
  PageUnit& canJog = Vc2frm_Can_jog::Unit();
  PageUnit& prfJog = Vc2frm_PrfDrv_jog::Unit();

  // Gives the fields of the homing and jog pages known starting values before a page opens. The
  // jog ramps start at 100 rather than 0 because the jog editors refuse 0; kJogAccel + 4 is the
  // 32-bit field right behind the acceleration.
  void SetUp() override {
    PageTest::SetUp();
    SetCiaMethod(0, 0);
    SetLive(kMdbMethod, 0);
    SetLive(kCurrentMax, 100);
    SetLive(kPositionFlag1, 0);
    SetLive(kDriveFlag3, 0);
    SetLive32(kJogAccel, 100);
    SetLive32(kJogAccel + 4, 100);
    SetLive32(kJogSpeed, 10);
    SetLive32(1628, 10);
    SetLive32(1632, 10);
    SetLive32(1636, 10);
    SetLive(1644, 100);
    SetLive32(1544, 1000);
    SetLive(kCurrentMax, 100);
  }
  // For view 0 the same byte goes into the image, the link's read-back and the drive, so the three
  // agree and a poll has no change to take over. View 1 has no drive behind it, so the image alone
  // is set.
  void SetCiaMethod(int view, int8_t m) {
    _VC2.DriveImage[view][kCiaMethod] = static_cast<uint8_t>(m);
    if (view == 0) {
      link->SetReadBack(kCiaMethod, &m, 1);
      link->SetDrive(kCiaMethod, &m, 1);
    }
  }
  // The cast restores the sign: a stored FCh comes back as -4, not 252.
  static int8_t CiaMethod(int view) { return static_cast<int8_t>(_VC2.DriveImage[view][kCiaMethod]); }
};

// ---------------------------------------------------------------- homing, CiA 402

TEST_F(HomingJogPagesTest, CiaMethodSeventeenSelectsItemNineteenAndItemZeroWritesMinusFourTo6098h) {
  SetControlSource(kCanControl);
  SetCiaMethod(0, 17);
  ciaHoming.PageCreate(0, host);
  auto* p = VC2Frame_CanDS402_Homing(0);
  ASSERT_EQ(p->ComboBox_hp_modo->Items->Count, 36);
  // Item index and method code are different numbers: code 17 sits at item 19, and item 0 stands
  // for code -4.
  EXPECT_EQ(p->ComboBox_hp_modo->ItemIndex, 19);
  EXPECT_EQ(p->ComboBox_hp_modo->Text(), L"17-Switch CCW");
  EXPECT_TRUE(Writes().empty());  // loading writes nothing
  UiTest::SelectComboItem(p->ComboBox_hp_modo, 0);
  EXPECT_EQ(CiaMethod(0), -4);
  const auto w = Writes();
  // ASSERT rather than EXPECT, because the lines below index w[0] and must not run on an empty
  // list.
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kCiaMethod});
  EXPECT_EQ(w[0].key, 0x6098);
  // The object is one byte wide, so the low byte alone is compared; the upper bytes of the
  // recorded value do not matter.
  EXPECT_EQ(static_cast<int8_t>(w[0].value & 0xFF), -4);
}

TEST_F(HomingJogPagesTest, AMethodWithoutItemShowsNoSelectionAndIsNeverWrittenBack) {
  SetControlSource(kCanControl);
  // 31 is a code the combo has no entry for. The page must show that as no selection and must not
  // replace the drive's value with that of some item.
  SetCiaMethod(0, 31);
  ciaHoming.PageCreate(0, host);
  auto* p = VC2Frame_CanDS402_Homing(0);
  EXPECT_EQ(p->ComboBox_hp_modo->ItemIndex, -1);
  EXPECT_EQ(p->ComboBox_hp_modo->Text(), L"");
  Run(ciaHoming, 200);
  EXPECT_EQ(CiaMethod(0), 31);
  // The drive moves to another method without item: still shown as none,
  // kept as the drive has it, never sent.
  int8_t m = 16;
  // Set at the drive and not in the image, so the image can change to 16 only if the page polls
  // and takes the reply.
  link->SetDrive(kCiaMethod, &m, 1);
  Run(ciaHoming, 200);
  EXPECT_EQ(CiaMethod(0), 16);
  EXPECT_EQ(p->ComboBox_hp_modo->ItemIndex, -1);
  EXPECT_TRUE(Writes().empty());
  // A method the drive reports with an item moves the combo.
  m = 35;
  link->SetDrive(kCiaMethod, &m, 1);
  Run(ciaHoming, 200);
  EXPECT_EQ(p->ComboBox_hp_modo->Text(), L"35-Current Pos");
  EXPECT_TRUE(Writes().empty());
}

TEST_F(HomingJogPagesTest, TheCurrentLimitIsShownInTenthsAndRefusedAbove200) {
  SetControlSource(kCanControl);
  SetLive(kCurrentMax, 1500);
  ciaHoming.PageCreate(0, host);
  auto* p = VC2Frame_CanDS402_Homing(0);
  // Editors: home shift, two speeds, acceleration, current, time.
  MemoUpDwx<uint16_t>* current = Editor<uint16_t>(p, 4);
  EXPECT_EQ(current->Memo->Text(), L"150.0");
  const int before = boxes->Count();
  // 250 would be 2500 in tenths, above the limit of 2000. The entry is dropped: the image keeps
  // 1500, the editor goes back to 150.0 and one message box comes up.
  UiTest::TypeText(current->Memo, L"250");
  EXPECT_EQ(Img(0, kCurrentMax), 1500);
  EXPECT_EQ(current->Memo->Text(), L"150.0");
  EXPECT_EQ(boxes->Count(), before + 1);
  // The acceleration takes the whole unsigned range here, 0 included.
  EXPECT_EQ(Editor<uint32_t>(p, 3)->Minimum, 0);
  // 2^32 - 1, which a double holds exactly.
  EXPECT_EQ(Editor<uint32_t>(p, 3)->Maximum, 4294967295.0);
}

TEST_F(HomingJogPagesTest, CiaPositionAndDistanceFollowTheDriveAndTheOfflinePageShowsHyphens) {
  SetControlSource(kCanControl);
  ciaHoming.PageCreate(0, host);
  auto* p = VC2Frame_CanDS402_Homing(0);
  const int32_t pos = -123456;
  // Position and distance are put at the drive in their own widths, 4 and 2 bytes, and reach the
  // panels through the page's polling.
  link->SetDrive(kPlaceLive + kLivePosition, &pos, 4);
  const uint16_t dist = 777;
  link->SetDrive(kPlaceLive + kLiveDistance, &dist, 2);
  Run(ciaHoming, 200);
  EXPECT_EQ(p->Panel_pos_mis_dat->Caption, L"-123456");
  EXPECT_EQ(p->Panel_home_sensorfb_dat->Caption, L"777");
  // While the tool commands the drive, its method is not taken, the
  // position still is.
  _VxCm.BusControlState = 0x30;
  int8_t m = 34;
  link->SetDrive(kCiaMethod, &m, 1);
  const int32_t pos2 = 42;
  link->SetDrive(kPlaceLive + kLivePosition, &pos2, 4);
  Run(ciaHoming, 200);
  // The image keeps the 0 from SetUp although the drive now holds 34, while the position read in
  // the same run moves on to 42.
  EXPECT_EQ(CiaMethod(0), 0);
  EXPECT_EQ(p->Panel_pos_mis_dat->Caption, L"42");
  _VxCm.BusControlState = 0x20;

  SetCiaMethod(1, 17);
  ciaHoming.PageCreate(1, host);
  auto* off = VC2Frame_CanDS402_Homing(1);
  EXPECT_FALSE(off->Timer_com->Enabled);
  EXPECT_EQ(off->Panel_home_sensorfb_dat->Caption, L"---");
  // The position has no placeholder offline: the panel shows the 42 last received for view 0,
  // while the distance panel shows hyphens.
  EXPECT_EQ(off->Panel_pos_mis_dat->Caption, L"42");
  // Drops the requests of the online part, so the empty list below speaks for the offline
  // selection alone.
  link->Clear();
  UiTest::SelectComboItem(off->ComboBox_hp_modo, 20);
  EXPECT_EQ(CiaMethod(1), 18);
  EXPECT_EQ(CiaMethod(0), 0);
  EXPECT_TRUE(Writes().empty());
}

// ---------------------------------------------------------------- homing, Modbus family

TEST_F(HomingJogPagesTest, ModbusEntriesStoreTheirCodeAndTheCurrentLimitIsStoredInTenths) {
  // Here the method is a 16-bit value, so -4 is stored as FFFCh and has to be read back through
  // int16_t. Each selection changes the code and therefore sends a write of its own.
  SetControlSource(kModbusControl);
  mdbHoming.PageCreate(0, host);
  auto* p = VC2Frame_mdb_pos_hp(0);
  struct Case {
    int item;
    int16_t code;
  };
  for (const Case c : {Case{33, 33}, Case{19, 17}, Case{0, -4}}) {
    UiTest::SelectComboItem(p->ComboBox_hp_modo, c.item);
    EXPECT_EQ(static_cast<int16_t>(Img(0, kMdbMethod)), c.code) << c.item;
  }
  UiTest::TypeText(Editor<uint16_t>(p, 4)->Memo, L"200.0");
  EXPECT_EQ(Img(0, kCurrentMax), 2000);
  const auto w = Writes();
  // Three method writes come first, in the order of the cases, then the current. That makes w[0]
  // the code 33 and w[3] the 2000 typed as 200.0.
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0].place, uint32_t{kMdbMethod});
  EXPECT_EQ(w[0].value & 0xFFFF, 33u);
  EXPECT_EQ(w[3].place, uint32_t{kCurrentMax});
  EXPECT_EQ(w[3].value & 0xFFFF, 2000u);
}

TEST_F(HomingJogPagesTest, TheInputOutputModeRowShowsOnlyUnderIoAndModbus) {
  struct Case {
    uint16_t source;
    bool row;
  };
  // The sources 0 and 1 show the row, the other three hide it. The page is created anew for each
  // source and destroyed at the end of the pass, so no layout carries over.
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}, Case{5, false}}) {
    SetControlSource(c.source);
    mdbHoming.PageCreate(0, host);
    auto* p = VC2Frame_mdb_pos_hp(0);
    EXPECT_EQ(p->Panel_hp_in_out_mode->Visible(), c.row) << c.source;
    const int below = p->Panel_hp_modo->Top() + p->Panel_hp_modo->Height();
    // The speed group stands right below the last row shown.
    EXPECT_EQ(p->GroupBox_speed_accel->Top(), c.row ? below + p->Panel_hp_in_out_mode->Height() : below)
        << c.source;
    EXPECT_GT(p->GroupBox_battura_mec->Top(), p->GroupBox_speed_accel->Top());
    mdbHoming.PageDestroy(0);
  }
}

TEST_F(HomingJogPagesTest, TheInputOutputModeChangesBitSixOnlyAndFollowsTheDrive) {
  SetControlSource(kModbusControl);
  // Bits other than bit 6 are set on purpose, so a write that replaced the whole word would show.
  // Setting bit 6 gives 0091h + 0040h = 00D1h.
  SetLive(kPositionFlag1, 0x0091);
  mdbHoming.PageCreate(0, host);
  auto* p = VC2Frame_mdb_pos_hp(0);
  EXPECT_EQ(p->ComboBox_hp_in_out_mode->ItemIndex, 0);
  EXPECT_EQ(p->Panel_flg_hp_in_out_mode->Caption, L"91h");
  UiTest::SelectComboItem(p->ComboBox_hp_in_out_mode, 1);
  EXPECT_EQ(Img(0, kPositionFlag1), 0x00D1);
  EXPECT_EQ(p->Panel_flg_hp_in_out_mode->Caption, L"D1h");
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kPositionFlag1});
  EXPECT_EQ(w[0].value & 0xFFFF, 0x00D1u);
  // Lets the page's own write settle before the drive gets a new value; the Clear after it leaves
  // the last check with nothing but what the drive's change causes.
  Run(mdbHoming, 200);
  link->Clear();
  // The drive clears bit 6 and changes others: only bit 6 is taken.
  link->SetDriveU16(kPositionFlag1, 0x1201);
  Run(mdbHoming, 200);
  // Bit 6 of 1201h is 0, so 00D1h becomes 0091h. The drive's other bits, such as 1000h and 0200h,
  // do not enter the image.
  EXPECT_EQ(Img(0, kPositionFlag1), 0x0091);
  EXPECT_EQ(p->ComboBox_hp_in_out_mode->ItemIndex, 0);
  EXPECT_EQ(p->Panel_flg_hp_in_out_mode->Caption, L"91h");
  EXPECT_TRUE(Writes().empty());
}

// ---------------------------------------------------------------- jog pages

TEST_F(HomingJogPagesTest, AnalogSetsBitFiveSendsOnceAndShowsTheAnalogTab) {
  SetControlSource(kModbusControl);
  SetLive(kDriveFlag3, 0x0101);
  dgan.PageCreate(0, host);
  auto* p = VC2Frame_mdb_jog_DgAn(0);
  EXPECT_EQ(p->PageControl_JogTypeDigitAnalog->ActivePageIndex(), 0);
  EXPECT_EQ(p->ComboBox_JogTypeDigitAnalog->Text(), L"Digital");
  UiTest::SelectComboItem(p->ComboBox_JogTypeDigitAnalog, 1);
  // 0101h with bit 5 (0020h) added. The two bits already set must survive, in the image as well as
  // in the word sent.
  EXPECT_EQ(Img(0, kDriveFlag3), 0x0121);
  EXPECT_EQ(p->Panel_flgx_JogTypeDigitAnalog->Caption, L"0121h");
  EXPECT_EQ(p->PageControl_JogTypeDigitAnalog->ActivePageIndex(), 1);
  ExpectOneWrite16(Writes(), uint32_t{kDriveFlag3}, 0x0121u);
}

TEST_F(HomingJogPagesTest, ADriveChangeOfTheJogTypeMovesTheComboButNotTheTab) {
  SetControlSource(kModbusControl);
  dgan.PageCreate(0, host);
  auto* p = VC2Frame_mdb_jog_DgAn(0);
  Run(dgan, 200);
  link->Clear();
  // 0020h is bit 5 alone, so the drive now reports analog although the user has chosen nothing on
  // the page.
  link->SetDriveU16(kDriveFlag3, 0x0020);
  Run(dgan, 200);
  EXPECT_EQ(Img(0, kDriveFlag3), 0x0020);
  EXPECT_EQ(p->ComboBox_JogTypeDigitAnalog->ItemIndex, 1);
  EXPECT_EQ(p->Panel_flgx_JogTypeDigitAnalog->Caption, L"0020h");
  EXPECT_EQ(p->PageControl_JogTypeDigitAnalog->ActivePageIndex(), 0);
  EXPECT_TRUE(Writes().empty());
  // The next load shows the tab of the bit.
  dgan.PageLoad(0);
  EXPECT_EQ(p->PageControl_JogTypeDigitAnalog->ActivePageIndex(), 1);
}

TEST_F(HomingJogPagesTest, TheOfflineJogChoiceChangesViewOneOnly) {
  SetControlSource(kModbusControl);
  // Bit 2 is set beforehand to prove that the choice adds bit 5 to the word: 0004h becomes 0024h.
  // View 0 keeps its 0000h.
  SetImg(1, kDriveFlag3, 0x0004);
  dgan.PageCreate(1, host);
  auto* p = VC2Frame_mdb_jog_DgAn(1);
  EXPECT_FALSE(p->Timer_com->Enabled);
  UiTest::SelectComboItem(p->ComboBox_JogTypeDigitAnalog, 1);
  EXPECT_EQ(Img(1, kDriveFlag3), 0x0024);
  EXPECT_EQ(Img(0, kDriveFlag3), 0x0000);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(HomingJogPagesTest, ANegativeJogSpeedGoesOutAsSigned32BitsAndAZeroRampIsRefused) {
  SetControlSource(kModbusControl);
  struct Case {
    PageUnit* unit;
    std::size_t accelEditor;
  };
  // Digital/analog: speed, full scale, offset, acceleration, deceleration;
  // digital: speed, acceleration, deceleration; PROFIdrive: Jog1, Jog2, ...
  for (const Case c : {Case{&dgan, 3}, Case{&dg, 1}, Case{&prfJog, 2}}) {
    // Requests of the page before are dropped, so w[0] below is this page's speed write.
    link->Clear();
    SetLive32(kJogAccel, 100);
    SetLive32(kJogSpeed, 0);  // each page changes the speed, so each writes it
    c.unit->PageCreate(0, host);
    TPageFrame* p = c.unit->Instance(0);
    UiTest::TypeText(Editor<int32_t>(p, 0)->Memo, L"1500-");  // the minus goes to the front
    EXPECT_EQ(static_cast<int32_t>(Img32(0, kJogSpeed)), -1500) << c.unit->Name;
    const int before = boxes->Count();
    // The zero ramp is refused: the image keeps the 100 set at the top of the loop and one more
    // message box is counted.
    UiTest::TypeText(Editor<uint32_t>(p, c.accelEditor)->Memo, L"0");
    EXPECT_EQ(Img32(0, kJogAccel), 100u) << c.unit->Name;
    EXPECT_EQ(boxes->Count(), before + 1) << c.unit->Name;
    const auto w = Writes();
    ASSERT_GE(w.size(), 1u) << c.unit->Name;
    EXPECT_EQ(w[0].place, uint32_t{kJogSpeed});
    EXPECT_EQ(w[0].size, 4);
    // -1500 as 32 bits is FFFFFA24h. The size of 4 checks that the sign goes out in full, not just
    // the lower word.
    EXPECT_EQ(w[0].value, static_cast<uint32_t>(-1500));
    c.unit->PageDestroy(0);
  }
}

TEST_F(HomingJogPagesTest, CanOpenJogWritesItsObjectsAndEveryJogPageShowsTheSameFields) {
  SetControlSource(kCanControl);
  canJog.PageCreate(0, host);
  auto* can = VC2Frame_Can_jog(0);
  EXPECT_EQ(can->GroupBox_pos_jog->Caption, L"Jog");
  // The captions are searched, not compared, so the test holds when a label carries more than the
  // name.
  EXPECT_NE(std::wstring(can->FlowPanel_pos_jog_rif2->Caption().c_str()).find(L"Jog2"), std::wstring::npos);
  EXPECT_NE(std::wstring(can->FlowPanel_pos_jog_acc->Caption().c_str()).find(L"Acceleration"), std::wstring::npos);
  UiTest::TypeText(Editor<int32_t>(can, 0)->Memo, L"2500");
  UiTest::TypeText(Editor<int32_t>(can, 1)->Memo, L"700-");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 2u);
  // The two writes come in typing order, each under the CANopen object key of its own field.
  EXPECT_EQ(w[0].key, 0x202C);
  EXPECT_EQ(w[1].key, 0x202D);
  canJog.PageDestroy(0);
  // The Modbus and PROFIdrive pages edit the same jog speed.
  SetControlSource(kModbusControl);
  dgan.PageCreate(0, host);
  // The CANopen page is gone by now, so the 2500 comes from the image, which outlives the pages
  // and is shared by them.
  EXPECT_EQ(Editor<int32_t>(VC2Frame_mdb_jog_DgAn(0), 0)->Memo->Text(), L"2500");
  UiTest::TypeText(Editor<int32_t>(VC2Frame_mdb_jog_DgAn(0), 0)->Memo, L"42-");
  dgan.PageDestroy(0);
  prfJog.PageCreate(0, host);
  EXPECT_EQ(Editor<int32_t>(VC2Frame_PrfDrv_jog(0), 0)->Memo->Text(), L"-42");
  // The -700 was typed on the CANopen page. The digital/analog page in between has no editor for
  // Jog2 and left it alone.
  EXPECT_EQ(Editor<int32_t>(VC2Frame_PrfDrv_jog(0), 1)->Memo->Text(), L"-700");
}

TEST_F(HomingJogPagesTest, JogPagesKeepTheirValuesWhileTheToolCommandsTheDriveButKeepReading) {
  SetControlSource(kCanControl);
  canJog.PageCreate(0, host);
  Run(canJog, 200);
  _VxCm.BusControlState = 0x30;
  link->Clear();
  // The drive's value differs from the image, so a page that took replies in this state would show
  // 999 instead of 0.
  link->SetDriveU32(kJog2, 999);
  Run(canJog, 300);
  EXPECT_EQ(Img32(0, kJog2), 0u);
  // Holding the values back must not stop the polling: new read lists were queued after the Clear.
  EXPECT_FALSE(link->ReadLists().empty());
}

}  // namespace

// The CiA 402 positioning pages: profile type and relative option of the
// profile position page, its per-tab lists; the position settings page's
// encoder reset and limits; the positioning-on-input mode swapping its
// editors; and the byte 201Ah that three of them share, always written
// whole from the image as it is at the moment of the write.
#include <cstring>

#include "PageFixture.h"
#include "pages/PageWidgets.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Pos_Crtl.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Pos_Inx_Tac.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Position.h"
#include "vc2/pages/Vc2PagePattern.h"

using namespace pagetest;

namespace {

// Image offsets as the drive's documentation gives them.
enum : uint32_t {
  kProfileType = 7138,   // 6086h
  kOptionCode = 7226,    // 60F2h
  // One byte wide at an odd offset, so the tests reach it through the byte image, while Img and
  // SetLive serve the 16-bit fields. The bits used below are 0 for the position limits, 1 for the
  // torque limit, 2 for the jerk time and 3 for positioning on input.
  kFlags2 = 7185,        // 201Ah, one byte
  kPositionFlag1 = 1780, // 245Bh
  kTimeout = 1352,
  kMovingAverage = 3082,
  kDecelInputX = 1616,
  // An offset inside the live area: its drive address is kPlaceLive plus this number, while the
  // other offsets here are used as they stand.
  kLiveEncoder2 = 824,   // 204Fh
};

// Gives the three pages fixed starting values. View 0 is the live drive; view 1 is the offline
// image, whose edits must queue no write.
class CiA402PositionPagesTest : public PageTest {
 protected:
  PageUnit& position = Vc2frm_CanDS402_Position::Unit();
  PageUnit& settings = Vc2frm_CanDS402_Pos_Crtl::Unit();
  PageUnit& onInput = Vc2frm_CanDS402_Pos_Inx_Tac::Unit();

  // The refusal tests lean on these values: a rejected entry must leave 100 in the time-out and
  // the deceleration, and 4 in the average.
  void SetUp() override {
    PageTest::SetUp();
    SetControlSource(2);
    SetLive(kProfileType, 0);
    SetLive(kOptionCode, 0);
    SetFlags2(0);
    SetLive(kPositionFlag1, 0);
    SetLive(kTimeout, 100);
    SetLive(kMovingAverage, 4);
    // Four bytes wide, so image, drive and read-back are filled one by one. They must agree,
    // because a poll copies a differing drive value into the image and would blur whether an entry
    // was refused.
    SetImg32(0, kDecelInputX, 100);
    link->SetDriveU32(kDecelInputX, 100);
    link->SetReadBackU32(kDecelInputX, 100);
  }
  // Gives image, read-back and drive the same byte; with a mismatch the next poll would replace
  // the starting value.
  void SetFlags2(uint8_t v) {
    _VC2.DriveImage[0][kFlags2] = v;
    link->SetReadBack(kFlags2, &v, 1);
    link->SetDrive(kFlags2, &v, 1);
  }
  static uint8_t Flags2(int view) { return _VC2.DriveImage[view][kFlags2]; }
};

// ---------------------------------------------------------------- profile position

TEST_F(CiA402PositionPagesTest, JerkLimitedRampWritesThreeAndADriveTwoShowsTheLimitedLinearRamp) {
  position.PageCreate(0, host);
  auto* p = VC2Frame_CanDS402_Position(0);
  ASSERT_EQ(p->ComboBox_pos_type_profilo->Items->Count, 3);
  // The item index is not the stored value: index 2 stores 3, and index 1 stores 0, as the offline
  // test at the end shows.
  UiTest::SelectComboItem(p->ComboBox_pos_type_profilo, 2);
  EXPECT_EQ(p->ComboBox_pos_type_profilo->Text(), L"[ 3] Jerk-limited ramp");
  EXPECT_EQ(Img(0, kProfileType), 3);
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].key, 0x6086);
  EXPECT_EQ(w[0].value & 0xFFFF, 3u);
  // Lets the queued write run its course before the drive changes. Clear then drops the recorded
  // requests, so the last check sees just what the poll caused.
  Run(position, 300);
  link->Clear();
  link->SetDriveU16(kProfileType, 2);
  Run(position, 300);
  EXPECT_EQ(Img(0, kProfileType), 2);
  EXPECT_EQ(p->ComboBox_pos_type_profilo->Text(), L"[-1] Linear ramp(limit)");
  // A value taken from the drive must not be echoed back to it as a write.
  EXPECT_TRUE(Writes().empty());
}

TEST_F(CiA402PositionPagesTest, TheRelativeOptionSetsBitsZeroAndOneOnlyAndUnknownBitsSelectNoItem) {
  // The low two bits are 10, which matches no item, and the upper bits are all set to show that
  // they survive: FFF2h with its low bits replaced by 01 gives FFF1h.
  SetLive(kOptionCode, 0xFFF2);
  position.PageCreate(0, host);
  auto* p = VC2Frame_CanDS402_Position(0);
  EXPECT_EQ(p->ComboBox_RelativeOption->ItemIndex, -1);  // bits 10
  UiTest::SelectComboItem(p->ComboBox_RelativeOption, 1);
  EXPECT_EQ(p->ComboBox_RelativeOption->Text(), L"1-Relative to measured pos.");
  EXPECT_EQ(Img(0, kOptionCode), 0xFFF1);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].key, 0x60F2);
  EXPECT_EQ(w[0].value & 0xFFFF, 0xFFF1u);
  SetLive(kOptionCode, 0x0003);
  // Reloads the open page from the image, with no need to create it again.
  position.PageLoad(0);
  EXPECT_EQ(p->ComboBox_RelativeOption->ItemIndex, -1);  // bits 11
}

TEST_F(CiA402PositionPagesTest, EachTabPollsItsOwnListTheFirstReadOneIntervalAfterOpening) {
  position.PageCreate(0, host);
  auto* p = VC2Frame_CanDS402_Position(0);
  // Two ticks of 10 stay short of the polling interval, so even after the link is pumped no list
  // may have been requested.
  Tick(position, 10);
  Tick(position, 10);
  link->Pump();
  EXPECT_TRUE(link->ReadLists().empty());
  Run(position, 100);
  auto lists = link->ReadLists();
  ASSERT_FALSE(lists.empty());
  // The first tab's list has 12 entries and the second tab's has 6, so the entry count tells which
  // list was read.
  EXPECT_EQ(lists.back().entries, 12);
  p->PageControl_pos_control->ActivePageIndex = 1;
  // Cleared after the tab change, so that no request of the first tab is left for the loop below,
  // which demands 6 entries of every list.
  link->Clear();
  Run(position, 200);
  lists = link->ReadLists();
  ASSERT_FALSE(lists.empty());
  for (const FakeRequest& r : lists) EXPECT_EQ(r.entries, 6);
}

// ---------------------------------------------------------------- the shared byte 201Ah

TEST_F(CiA402PositionPagesTest, TheSharedByteIsWrittenWholeFromTheImageAsItIsAtTheWrite) {
  SetFlags2(0x31);
  position.PageCreate(0, host);
  auto* p = VC2Frame_CanDS402_Position(0);
  EXPECT_EQ(p->Panel_flgx_pos_jerk_time->Caption, L"31h");
  // Another page changed the byte since this one loaded: its bits go out
  // as they are now.
  _VC2.DriveImage[0][kFlags2] = 0x39;
  // Item 1 sets bit 2, so 39h becomes 3Dh. Had the page used the 31h it loaded, the result would
  // be 35h and the other page's bit 3 would be lost.
  UiTest::SelectComboItem(p->ComboBox_pos_jerk_time, 1);
  EXPECT_EQ(Flags2(0), 0x3D);
  EXPECT_EQ(p->Panel_flgx_pos_jerk_time->Caption, L"3Dh");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].key, 0x201A);
  EXPECT_EQ(w[0].value & 0xFF, 0x3Du);
}

TEST_F(CiA402PositionPagesTest, TheByteShowsTwoDigitsOnTwoPagesAndFourOnTheInputPage) {
  SetFlags2(0x08);
  position.PageCreate(0, host);
  EXPECT_EQ(VC2Frame_CanDS402_Position(0)->Panel_flgx_pos_jerk_time->Caption, L"08h");
  // Each page is destroyed before the next is created, so every caption comes from a fresh load of
  // the same byte.
  position.PageDestroy(0);
  settings.PageCreate(0, host);
  EXPECT_EQ(VC2Frame_CanDS402_Pos_Crtl(0)->Panel_posflg_lim_pos->Caption, L"08h");
  settings.PageDestroy(0);
  onInput.PageCreate(0, host);
  auto* in = VC2Frame_CanDS402_Pos_Inx_Tac(0);
  EXPECT_EQ(in->Panel_flgx_enable_inx_tac->Caption, L"0008h");
  // Bit 3, the one set in 08h, is the bit behind this check box.
  EXPECT_TRUE(in->CheckBox_enable_inx_tac->Checked);
}

TEST_F(CiA402PositionPagesTest, EnablingThePositionLimitsKeepsTheOtherBitsAndADriveByteIsTakenWhole) {
  SetFlags2(0x3C);
  settings.PageCreate(0, host);
  auto* p = VC2Frame_CanDS402_Pos_Crtl(0);
  EXPECT_FALSE(p->CheckBox_enable_pos_limit->Checked);
  // Bit 0 is clear in 3Ch, and the click adds it: 3Ch becomes 3Dh with bits 2 to 5 kept.
  UiTest::Click(p->CheckBox_enable_pos_limit);
  EXPECT_EQ(Flags2(0), 0x3D);
  EXPECT_EQ(p->Panel_posflg_lim_pos->Caption, L"3Dh");
  // Two panels of this page show the same byte, so both have to be refreshed by one click.
  EXPECT_EQ(p->Panel_posflg_torque_lim->Caption, L"3Dh");
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value & 0xFF, 0x3Du);
  Run(settings, 300);
  link->Clear();
  // Bit 0 is clear and bit 1 set, so the two check boxes end up opposite. Bits 2 to 5 of the old
  // 3Dh must vanish too, which a merge of the two bytes would not do.
  const uint8_t drive = 0x02;
  link->SetDrive(kFlags2, &drive, 1);
  Run(settings, 300);
  EXPECT_EQ(Flags2(0), 0x02);
  EXPECT_FALSE(p->CheckBox_enable_pos_limit->Checked);
  EXPECT_TRUE(p->CheckBox_pos_torque_limit->Checked);
  EXPECT_EQ(p->Panel_posflg_lim_pos->Caption, L"02h");
  EXPECT_TRUE(Writes().empty());
}

// ---------------------------------------------------------------- position settings

TEST_F(CiA402PositionPagesTest, ResetShowsZeroAndQueuesOneWriteOfEncoder2ButNothingOffline) {
  settings.PageCreate(0, host);
  auto* p = VC2Frame_CanDS402_Pos_Crtl(0);
  const uint16_t count = 1234;
  link->SetDrive(kPlaceLive + kLiveEncoder2, &count, 2);
  Run(settings, 300);
  EXPECT_EQ(p->Panel_Encoder2_dat->Caption, L"1234");
  link->Clear();
  // The fake drive keeps its 1234 although the write of 0 is sent. That separates the zero shown
  // at the click from the value the next poll brings.
  link->ApplyWrites = false;
  UiTest::Click(p->BitBtn_reset_encoder2);
  // Checked before the link runs again: the zero comes from the click itself and not from a
  // reading.
  EXPECT_EQ(p->Panel_Encoder2_dat->Caption, L"0");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].key, 0x204F);
  EXPECT_EQ(w[0].place, kPlaceLive + kLiveEncoder2);
  EXPECT_EQ(w[0].value & 0xFFFF, 0u);
  // The display then follows what the drive reads.
  Run(settings, 300);
  EXPECT_EQ(p->Panel_Encoder2_dat->Caption, L"1234");

  settings.PageCreate(1, host);
  link->Clear();
  // Offline there is no encoder to reset, so the caption must keep the no-value text and not turn
  // to 0.
  UiTest::Click(VC2Frame_CanDS402_Pos_Crtl(1)->BitBtn_reset_encoder2);
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(VC2Frame_CanDS402_Pos_Crtl(1)->Panel_Encoder2_dat->Caption, kPageNoValue);
}

TEST_F(CiA402PositionPagesTest, TimeoutAndMovingAverageOutsideTheirLimitsAreRefused) {
  settings.PageCreate(0, host);
  auto* p = VC2Frame_CanDS402_Pos_Crtl(0);
  // Editors: time-out, window, limits min and max, home offset, average, ...
  const int before = boxes->Count();
  // One value below the range and one above it; the time-out has to stay at its starting 100 both
  // times.
  for (const wchar_t* t : {L"5", L"20000"}) {
    UiTest::TypeText(Editor<uint16_t>(p, 0)->Memo, t);
    EXPECT_EQ(Img(0, kTimeout), 100) << t;
  }
  UiTest::TypeText(Editor<uint16_t>(p, 5)->Memo, L"31");
  EXPECT_EQ(Img(0, kMovingAverage), 4);
  EXPECT_EQ(boxes->Count(), before + 3);
  // 31 was refused and 30 is accepted, so the upper limit of the average is 30 itself.
  UiTest::TypeText(Editor<uint16_t>(p, 5)->Memo, L"30");
  EXPECT_EQ(Img(0, kMovingAverage), 30);
}

// ---------------------------------------------------------------- positioning on input

TEST_F(CiA402PositionPagesTest, DecelerationSetsBitSevenAndSwapsTheEditorsAsADriveChangeDoes) {
  // Bit 7 is clear, which shows the position editors. Choosing item 1 adds 80h: 0151h becomes
  // 01D1h, with bits 0, 4, 6 and 8 untouched.
  SetLive(kPositionFlag1, 0x0151);
  onInput.PageCreate(0, host);
  auto* p = VC2Frame_CanDS402_Pos_Inx_Tac(0);
  EXPECT_TRUE(p->FlowPanel_pos_tac->Visible());
  EXPECT_FALSE(p->FlowPanel_InputXRampDec->Visible());
  UiTest::SelectComboItem(p->ComboBox_pos_inx_tac_set, 1);
  EXPECT_EQ(Img(0, kPositionFlag1), 0x01D1);
  EXPECT_EQ(p->Panel_flgx_pos_inx_tac_set->Caption, L"01D1h");
  EXPECT_FALSE(p->FlowPanel_pos_tac->Visible());
  EXPECT_TRUE(p->FlowPanel_InputXRampDec->Visible());
  // The enclosing panel ends 2 below the editor group that is shown, so its height must be worked
  // out again after each swap.
  EXPECT_EQ(p->Panelsetx->Height(), p->FlowPanel_InputXRampDec->Top() + p->FlowPanel_InputXRampDec->Height() + 2);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].key, 0x245B);
  EXPECT_EQ(w[0].value & 0xFFFF, 0x01D1u);
  Run(onInput, 300);
  link->Clear();
  // Now bit 7 is cleared from the drive's side, so the swap back comes from the poll and not from
  // the combo box.
  link->SetDriveU16(kPositionFlag1, 0x0151);
  Run(onInput, 300);
  EXPECT_TRUE(p->FlowPanel_pos_tac->Visible());
  EXPECT_FALSE(p->FlowPanel_InputXRampDec->Visible());
  EXPECT_EQ(p->ComboBox_pos_inx_tac_set->ItemIndex, 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(CiA402PositionPagesTest, ADecelerationOfOneIsRefusedAndTheInputPageReadsEvery100Ms) {
  SetLive(kPositionFlag1, 0x0080);  // the deceleration editor is the one shown
  onInput.PageCreate(0, host);
  auto* p = VC2Frame_CanDS402_Pos_Inx_Tac(0);
  const int before = boxes->Count();
  UiTest::TypeText(Editor<uint32_t>(p, 1)->Memo, L"1");
  uint32_t v;
  // The image is an array of bytes, so the 32-bit value is copied out instead of being read
  // through a cast pointer.
  std::memcpy(&v, _VC2.DriveImage[0] + kDecelInputX, 4);
  EXPECT_EQ(v, 100u);
  EXPECT_EQ(boxes->Count(), before + 1);
  link->Clear();
  Run(onInput, 1000);
  const auto lists = link->ReadLists();
  // A run of 1000 at one list per 100 gives about ten requests; the range allows up to two fewer
  // but none extra.
  EXPECT_GE(lists.size(), 8u);
  EXPECT_LE(lists.size(), 10u);
}

TEST_F(CiA402PositionPagesTest, TheOfflinePagesShowHyphensAndSendNothing) {
  SetImg(1, kPositionFlag1, 0);
  _VC2.DriveImage[1][kFlags2] = 0x01;
  onInput.PageCreate(1, host);
  auto* p = VC2Frame_CanDS402_Pos_Inx_Tac(1);
  EXPECT_EQ(p->Panel_pos_mis_dat->Caption, kPageNoValue);
  UiTest::Click(p->CheckBox_enable_inx_tac);
  // The click adds bit 3 to the 01h of image 1, giving 09h, while image 0 keeps the 00h from
  // SetUp.
  EXPECT_EQ(Flags2(1), 0x09);
  EXPECT_EQ(Flags2(0), 0x00);
  // Starts from 3 so that item 1, which stores 0, is a real change.
  SetImg(1, kProfileType, 3);
  position.PageCreate(1, host);
  EXPECT_EQ(VC2Frame_CanDS402_Position(1)->Panel_pos_error_dat->Caption, kPageNoValue);
  UiTest::SelectComboItem(VC2Frame_CanDS402_Position(1)->ComboBox_pos_type_profilo, 1);
  EXPECT_EQ(Img(1, kProfileType), 0);
  // Nothing was cleared in between, so this one check covers the edits of both offline pages.
  EXPECT_TRUE(Writes().empty());
}

}  // namespace

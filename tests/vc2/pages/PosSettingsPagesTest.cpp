// The position settings, positioning-parameters, positioner and
// positioning-on-input pages of Modbus, Profibus and Profinet: the encoder
// reset, the flag bits each page owns in 1780, 7894 and 7895 (written from
// the image as it is, followed from the drive whole or bit by bit), the
// rounding rule, the mode layout, the whole 32-bit Profibus speed, the read
// intervals and the offline pages.
#include <cstring>

#include "PageFixture.h"
#include "WriteChecks.h"
#include "pages/PageWidgets.h"
#include "tests/support_pages/MapRecords.h"
#include "vc2/pages/Vc2PagePattern.h"

using namespace pagetest;

namespace {

// Image offsets as the drive's documentation gives them.
enum : uint32_t {
  kErrorWin = 1344,
  kTimeout = 1352,
  kSpeed = 1732,
  kJerk = 1744,
  kPosInputX = 1748,
  kThreshold = 1776,
  kFlag1 = 1780,
  kProfile = 1784,
  kRounding = 1786,
  kPrfProfile = 7888,
  kPrfFlags = 7894,  // one byte
  kPrfEnable = 7895,  // one byte
  // This and the other kLive offsets count within the live data, not the image. As a place on the
  // link they need kPlaceLive added, while image offsets are used as they stand.
  kLiveEncoder2 = 824,
  kLivePosition = 672,
  kLivePrfPosition = 2660,  // PNU 88
  kLiveError = 1048,
};

class PosPagesTest : public PageTest {
 protected:
  PageUnit& loop = Vc2frm_mdb_pos_ctrl::Unit();
  PageUnit& par = Vc2frm_mdb_pos_par::Unit();
  PageUnit& mdbInput = Vc2frm_mdb_pos_tac::Unit();
  PageUnit& pbPos = Vc2frm_PrfBus_Pos::Unit();
  PageUnit& pbSettings = Vc2frm_PrfBus_Pos_Crtl::Unit();
  PageUnit& pbInput = Vc2frm_PrfBus_Pos_Inx_Tac::Unit();
  PageUnit& pnSettings = Vc2frm_PrfNet_Pos_Crtl::Unit();
  PageUnit& pnInput = Vc2frm_PrfNet_Pos_Inx_Tac::Unit();

  void SetUp() override {
    PageTest::SetUp();
    SetLive(kFlag1, 0);
    SetLive(kProfile, 0);
    SetLive(kRounding, 10);
    SetLive(kTimeout, 100);
    SetLive(kPrfProfile, 0);
    SetByte(kPrfFlags, 0);
    SetByte(kPrfEnable, 0);
    SetLive32(kErrorWin, 1000);
    SetLive32(kJerk, 500);
    SetLive32(kSpeed, 10);
    SetLive32(kThreshold, 20);
  }
  // Puts one byte into image 0, the read-back copy and the drive alike, so that no difference is
  // left for the page to follow. The length is 1 because 7894 and 7895 are neighbours: a 16-bit
  // write at 7894 would also overwrite the enable byte.
  void SetByte(uint32_t off, uint8_t v) {
    _VC2.DriveImage[0][off] = v;
    link->SetReadBack(off, &v, 1);
    link->SetDrive(off, &v, 1);
  }
  // How many reads the page had accepted within `ms` (a list goes out as a
  // read list or, for rows without a drive key, as range reads: one poll
  // either way).
  std::size_t PollsIn(PageUnit& unit, uint32_t ms) {
    std::size_t n = 0;
    for (uint32_t t = 0; t < ms; t += 10) {
      // PageReadTick changes when a read is accepted, so comparing it around one tick counts polls
      // whatever kind of request carried them. A step of 10 ms counts at most one poll:
      // PollsIn(unit, 1000) makes 100 ticks.
      const uint32_t before = unit.PageReadTick;
      Tick(unit);
      link->Pump();
      if (unit.PageReadTick != before) ++n;
    }
    return n;
  }
};

// ---------------------------------------------------------------- the encoder reset

TEST_F(PosPagesTest, ResetZeroesTheCountAndItsCopyShowsZeroAndSendsItOnViewZeroOnly) {
  // Under CANopen the drive knows the count by its key (2), so the count is
  // read and its write goes out; under Modbus (1) it has no register on the
  // wire: the page shows "-----", and "Reset" says it cannot send, sends
  // nothing and shows no 0 that never reached the drive.
  maptest::RouteBoxes routed;
  for (uint16_t cs : {2, 1}) {
    for (PageUnit* unit : {&loop, &pnSettings}) {
      SCOPED_TRACE(std::string(unit->Name) + " source " + std::to_string(cs));
      SetControlSource(cs);
      unit->PageCreate(0, host);
      auto* p = static_cast<TVC2PosSettingsFrame*>(unit->Instance(0));
      const uint16_t count = 1234;
      link->SetDrive(kPlaceLive + kLiveEncoder2, &count, 2);
      Run(*unit, 300);
      EXPECT_EQ(p->Panel_Encoder2_dat->Caption, cs == 2 ? L"1234" : kPageNoValue);
      link->Clear();
      // The fake drive no longer takes over writes, so the zero checked below is the page's own
      // doing and not a value read back.
      link->ApplyWrites = false;
      const int boxesBefore = boxes->Count();
      // Four bytes are saved because the count and its copy are two 16-bit words side by side. On
      // a little-endian host the low half is the count and the high half the copy; both must stay
      // unchanged when the reset cannot be sent.
      uint32_t before;
      std::memcpy(&before, _VC2.Live.Bytes + kLiveEncoder2, 4);
      UiTest::Click(p->BitBtn_reset_encoder2);
      EXPECT_EQ(p->Panel_Encoder2_dat->Caption, cs == 2 ? L"0" : kPageNoValue);
      uint16_t shown, copy;
      std::memcpy(&shown, _VC2.Live.Bytes + kLiveEncoder2, 2);
      std::memcpy(&copy, _VC2.Live.Bytes + kLiveEncoder2 + 2, 2);
      EXPECT_EQ(shown, cs == 2 ? 0 : static_cast<uint16_t>(before & 0xFFFF));
      EXPECT_EQ(copy, cs == 2 ? 0 : static_cast<uint16_t>(before >> 16));
      const auto w = Writes();
      if (cs == 2) {
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w[0].place, kPlaceLive + kLiveEncoder2);
        EXPECT_EQ(w[0].value & 0xFFFF, 0u);
        EXPECT_EQ(boxes->Count(), boxesBefore);
      } else {
        EXPECT_TRUE(w.empty());
        EXPECT_EQ(boxes->Count(), boxesBefore + 1);
      }
      link->ApplyWrites = true;

      // View 1 is opened while view 0 is still there: the same button must send nothing from the
      // offline page and leave its hyphens.
      unit->PageCreate(1, host);
      auto* off = static_cast<TVC2PosSettingsFrame*>(unit->Instance(1));
      link->Clear();
      UiTest::Click(off->BitBtn_reset_encoder2);
      EXPECT_TRUE(Writes().empty());
      EXPECT_EQ(off->Panel_Encoder2_dat->Caption, kPageNoValue);
      unit->PageDestroy(0);
      unit->PageDestroy(1);
    }
  }
}

// ---------------------------------------------------------------- Profibus flags byte 7894

TEST_F(PosPagesTest, TickingTheProfibusLimitsSetsBitZeroKeepsTheRoundingBitAndTheByteFollowsTheDriveWhole) {
  // Bit 2 is the rounding bit of the positioner page. It is set beforehand because a write that
  // rebuilt the byte from this page's check boxes alone would lose it; the expected result is 0x04
  // | 0x01 = 0x05.
  SetByte(kPrfFlags, 0x04);
  pbSettings.PageCreate(0, host);
  auto* p = VC2Frame_PrfBus_Pos_Crtl(0);
  EXPECT_EQ(p->Panel_posflg_lim_pos->Caption, L"04h");
  UiTest::Click(p->CheckBox_enable_limit_pos);
  EXPECT_EQ(_VC2.DriveImage[0][kPrfFlags], 0x05);
  EXPECT_EQ(p->Panel_posflg_lim_pos->Caption, L"05h");
  EXPECT_EQ(p->Panel_posflg_torque_lim->Caption, L"05h");
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, static_cast<uint32_t>(kPrfFlags));
  EXPECT_EQ(w[0].value & 0xFF, 0x05u);
  Run(pbSettings, 300);
  link->Clear();
  // 0x0A has bits 1 and 3 set: the position limit box (bit 0) must clear, the torque box (bit 1)
  // must tick, and the rounding bit (bit 2) is taken over as clear. This page copies the whole
  // byte, unlike the positioner.
  const uint8_t drive = 0x0A;
  link->SetDrive(kPrfFlags, &drive, 1);
  Run(pbSettings, 300);
  EXPECT_EQ(_VC2.DriveImage[0][kPrfFlags], 0x0A);
  EXPECT_FALSE(p->CheckBox_enable_limit_pos->Checked);
  EXPECT_TRUE(p->CheckBox_pos_torque_limit->Checked);
  EXPECT_EQ(p->Panel_posflg_torque_lim->Caption, L"0Ah");
  EXPECT_TRUE(Writes().empty());
}

// The positioner takes bit 2 from the drive and keeps the rest of its image: drive 0x02 against
// image 0x01 leaves 0x01, and drive 0x06 gives 0x01 | 0x04 = 0x05.
TEST_F(PosPagesTest, ThePositionerFollowsOnlyTheRoundingBitOfTheFlagsByte) {
  SetByte(kPrfFlags, 0x01);
  pbPos.PageCreate(0, host);
  auto* p = VC2Frame_PrfBus_Pos(0);
  EXPECT_EQ(p->ComboBox_pos_jerk_time->ItemIndex, 0);
  EXPECT_EQ(p->Panel_flgx_pos_jerk_time->Caption, L"01h");
  Run(pbPos, 200);
  // Bits 0 and 1 are the settings page's: the positioner keeps its copy.
  uint8_t drive = 0x02;
  link->SetDrive(kPrfFlags, &drive, 1);
  Run(pbPos, 200);
  EXPECT_EQ(_VC2.DriveImage[0][kPrfFlags], 0x01);
  drive = 0x06;
  link->SetDrive(kPrfFlags, &drive, 1);
  Run(pbPos, 200);
  EXPECT_EQ(_VC2.DriveImage[0][kPrfFlags], 0x05);
  EXPECT_EQ(p->ComboBox_pos_jerk_time->ItemIndex, 1);
  EXPECT_EQ(p->Panel_flgx_pos_jerk_time->Caption, L"05h");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_pos_jerk_time, 0);
  // Item 0 clears bit 2 in the image's byte, 0x05 to 0x01. The drive's bit 1 was not taken into
  // the image, so it does not appear in the result.
  EXPECT_EQ(_VC2.DriveImage[0][kPrfFlags], 0x01);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, static_cast<uint32_t>(kPrfFlags));
}

// ---------------------------------------------------------------- Profibus positioner

TEST_F(PosPagesTest, TheProfibusProfileHasThreeItemsTheModbusOneTwo) {
  pbPos.PageCreate(0, host);
  auto* p = VC2Frame_PrfBus_Pos(0);
  ASSERT_EQ(p->ComboBox_pos_type_profilo->Items->Count, 3);
  EXPECT_EQ(p->ComboBox_pos_type_profilo->Items->Strings[2], L"[2] Profile Trap.");
  UiTest::SelectComboItem(p->ComboBox_pos_type_profilo, 2);
  EXPECT_EQ(Img(0, kPrfProfile), 2);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, static_cast<uint32_t>(kPrfProfile));
  par.PageCreate(0, host);
  EXPECT_EQ(VC2Frame_mdb_pos_par(0)->ComboBox_pos_profile_type->Items->Count, 2);
}

TEST_F(PosPagesTest, AProfibusSpeedAbove16BitsIsStoredAndSentWhole) {
  SetLive32(kSpeed, 0xABCD0010u);  // stale upper bits must not survive
  pbPos.PageCreate(0, host);
  auto* p = VC2Frame_PrfBus_Pos(0);
  link->Clear();
  // 100000 is 0x186A0 and needs 17 bits. If only the low 16 bits were stored, the image would hold
  // 0xABCD86A0, so the stale upper half makes a truncated store visible.
  UiTest::TypeText(Editor<uint32_t>(p, 1)->Memo, L"100000");
  EXPECT_EQ(Img32(0, kSpeed), 100000u);
  ExpectOneWrite(Writes(), static_cast<uint32_t>(kSpeed), 100000u);
}

// ---------------------------------------------------------------- Modbus positioning parameters

TEST_F(PosPagesTest, TempoGreysTheJerkEditorAtOnceInBothViewsAndJerkDoesTheReverse) {
  SetLive(kFlag1, 0x0002);
  SetImg(1, kFlag1, 0x0002);
  for (uint8_t view : {0, 1}) {
    SCOPED_TRACE(view);
    par.PageCreate(view, host);
    auto* p = VC2Frame_mdb_pos_par(view);
    EXPECT_TRUE(p->Jerk->Memo->Enabled());
    EXPECT_FALSE(p->RoundingTime->Memo->Enabled());
    Writes();
    link->Clear();
    UiTest::SelectComboItem(p->ComboBox_pos_jerk_time, 1);
    // Item 1 sets bit 3 and keeps bit 1: 0x0002 | 0x0008 = 0x000A. Three panels show this same
    // word, and each of them has to be refreshed.
    EXPECT_EQ(Img(view, kFlag1), 0x000A);
    EXPECT_FALSE(p->Jerk->Memo->Enabled());
    EXPECT_TRUE(p->RoundingTime->Memo->Enabled());
    for (TPanel* flag : {p->Panel_flgx_pos_jerk_time, p->Panel_par_pos_flg_dat_enable_limit_pos,
                         p->Panel_par_pos_flg_dat_enable_torque_limit})
      EXPECT_EQ(flag->Caption, L"000Ah");
    const auto w = Writes();
    if (view == 0) {
      ASSERT_EQ(w.size(), 1u);
      EXPECT_EQ(w[0].place, static_cast<uint32_t>(kFlag1));
      EXPECT_EQ(w[0].value & 0xFFFF, 0x000Au);
    } else {
      EXPECT_TRUE(w.empty());
    }
    UiTest::SelectComboItem(p->ComboBox_pos_jerk_time, 0);
    EXPECT_TRUE(p->Jerk->Memo->Enabled());
    EXPECT_FALSE(p->RoundingTime->Memo->Enabled());
  }
}

TEST_F(PosPagesTest, AReadBackChangingTheLimitsAndRoundingBitsUpdatesEverythingInOneTick) {
  par.PageCreate(0, host);
  auto* p = VC2Frame_mdb_pos_par(0);
  Run(par, 200);
  // 0x010A sets bits 1, 3 and 8: position limit on, rounding by time, and the torque limit (bit 2)
  // off.
  link->SetDriveU16(kFlag1, 0x010A);
  // One answered read, then the tick that takes it.
  for (int i = 0; i < 20 && Img(0, kFlag1) != 0x010A; ++i) {
    // The loop stops on the tick in which the image takes the new word, so the checks below see
    // the page with no further tick to catch up. 20 is only a bound; if it runs out without the
    // value, the first check fails.
    Tick(par);
    link->Pump();
  }
  EXPECT_EQ(Img(0, kFlag1), 0x010A);
  EXPECT_EQ(p->ComboBox_pos_jerk_time->ItemIndex, 1);
  EXPECT_FALSE(p->Jerk->Memo->Enabled());
  EXPECT_TRUE(p->RoundingTime->Memo->Enabled());
  EXPECT_TRUE(p->CheckBox_limit_pos->Checked);
  EXPECT_FALSE(p->CheckBox_pos_torque_limit->Checked);
  EXPECT_EQ(p->Panel_flgx_pos_jerk_time->Caption, L"010Ah");
  EXPECT_EQ(p->Panel_par_pos_flg_dat_enable_limit_pos->Caption, L"010Ah");
}

TEST_F(PosPagesTest, OnEtherNetIpTheRestartRowGoesAndTheGroupEndsBelowTheEndModeRow) {
  for (uint16_t cs : {1, 6}) {
    SCOPED_TRACE(cs);
    SetControlSource(cs);
    par.PageCreate(0, host);
    auto* p = VC2Frame_mdb_pos_par(0);
    EXPECT_EQ(p->Panel_mode_restart_quota->Visible(), cs != 6);
    // The group ends 4 pixels below the end-mode row under both sources, so hiding the restart row
    // has to shrink the group as well as move the row up.
    EXPECT_EQ(p->GroupBox_quote_setting->Height(),
              p->Panel_mode_end_quota->Top() + p->Panel_mode_end_quota->Height() + 4);
    if (cs == 6)
      EXPECT_EQ(p->Panel_mode_end_quota->Top(), p->Panel_mode_restart_quota->Top());
    else
      EXPECT_GT(p->Panel_mode_end_quota->Top(), p->Panel_mode_restart_quota->Top());
    par.PageDestroy(0);
  }
}

// ---------------------------------------------------------------- Profinet settings

TEST_F(PosPagesTest, TheProfinetSettingsUseBitsOneAndTwoOf1780AndFollowTheTargetWindow) {
  // Bit 7 of this word is the mode chosen on the positioning-on-input pages. Ticking the torque
  // limit here must keep it: 0x0080 | 0x0004 = 0x0084.
  SetLive(kFlag1, 0x0080);
  pnSettings.PageCreate(0, host);
  auto* p = VC2Frame_PrfNet_Pos_Crtl(0);
  UiTest::Click(p->CheckBox_pos_torque_limit);
  EXPECT_EQ(Img(0, kFlag1), 0x0084);
  EXPECT_EQ(p->Panel_posflg_lim_pos->Caption, L"0084h");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, static_cast<uint32_t>(kFlag1));
  Run(pnSettings, 300);
  link->SetDriveU32(kThreshold, 777);
  Run(pnSettings, 200);
  EXPECT_EQ(Img32(0, kThreshold), 777u);
  // Editors: window, time-out, max, min, home offset, target window, time.
  EXPECT_EQ(Editor<uint32_t>(p, 5)->Memo->Text(), L"777");
}

// ---------------------------------------------------------------- positioning on input

TEST_F(PosPagesTest, DecelerationHidesTheDisplacementRowAndThePanelEndsTwoPixelsBelowInBothViews) {
  for (uint8_t view : {0, 1}) {
    SCOPED_TRACE(view);
    // Bit 4 enables positioning on input and bit 7 picks the deceleration mode. Choosing item 1
    // below gives 0x0010 | 0x0080 = 0x0090, which leaves the enable ticked.
    SetImg(view, kFlag1, 0x0010);
    mdbInput.PageCreate(view, host);
    auto* p = static_cast<TVC2PosInputFrame*>(mdbInput.Instance(view));
    EXPECT_TRUE(p->FlowPanel_pos_tac->Visible());
    // The expected height is worked out from the row that is shown, so a panel that kept the
    // height of the other mode's row would fail here or after the switch.
    EXPECT_EQ(p->Panelsetx->Height(), p->FlowPanel_pos_tac->Top() + p->FlowPanel_pos_tac->Height() + 2);
    UiTest::SelectComboItem(p->ComboBox_pos_inx_tac_set, 1);
    EXPECT_EQ(Img(view, kFlag1), 0x0090);
    EXPECT_FALSE(p->FlowPanel_pos_tac->Visible());
    EXPECT_TRUE(p->FlowPanel_InputXRampDec->Visible());
    EXPECT_EQ(p->Panelsetx->Height(),
              p->FlowPanel_InputXRampDec->Top() + p->FlowPanel_InputXRampDec->Height() + 2);
    EXPECT_EQ(p->Panel_flgx_enable_inx_tac->Caption, L"0090h");
    EXPECT_TRUE(p->CheckBox_enable_inx_tac->Checked);
  }
}

TEST_F(PosPagesTest, AProfibusEnableOfTwoShowsTickedTwoClicksStoreZeroThenOneAndSendOnlyTheByte) {
  // The box shows ticked for 2, but the clicks store 0 and then 1: the byte goes 2, 0, 1, and the
  // 2 does not come back.
  SetByte(kPrfEnable, 2);
  // Bit 4 of 1780 is the enable of the Modbus page. It is set here to show that clicking the
  // Profibus box neither changes it nor sends 1780.
  SetLive(kFlag1, 0x0010);
  pbInput.PageCreate(0, host);
  auto* p = VC2Frame_PrfBus_Pos_Inx_Tac(0);
  EXPECT_TRUE(p->CheckBox_enable_inx_tac->Checked);
  EXPECT_EQ(p->GroupBox_Inx_posizionamento->Caption, L"Positioning - Input 7");
  link->ApplyWrites = false;
  UiTest::Click(p->CheckBox_enable_inx_tac);
  EXPECT_EQ(_VC2.DriveImage[0][kPrfEnable], 0);
  UiTest::Click(p->CheckBox_enable_inx_tac);
  EXPECT_EQ(_VC2.DriveImage[0][kPrfEnable], 1);
  EXPECT_EQ(Img(0, kFlag1), 0x0010);
  EXPECT_EQ(p->Panel_flgx_enable_inx_tac->Caption, L"0010h");
  auto w = Writes();
  ASSERT_EQ(w.size(), 2u);
  for (const FakeRequest& r : w) EXPECT_EQ(r.place, static_cast<uint32_t>(kPrfEnable));
  EXPECT_EQ(w[0].value & 0xFF, 0u);
  EXPECT_EQ(w[1].value & 0xFF, 1u);
  link->Clear();
  // The mode is kept apart from the enable: on Profibus too it is bit 7 of 1780, so this write
  // goes to the flag word and not to the enable byte.
  UiTest::SelectComboItem(p->ComboBox_pos_inx_tac_set, 1);
  w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, static_cast<uint32_t>(kFlag1));
  EXPECT_EQ(w[0].value & 0xFFFF, 0x0090u);
}

TEST_F(PosPagesTest, TheModbusEnableIsBitFourAndADriveModeChangeSwapsTheRows) {
  SetLive(kFlag1, 0x0001);
  mdbInput.PageCreate(0, host);
  auto* p = VC2Frame_mdb_pos_tac(0);
  UiTest::Click(p->CheckBox_enable_inx_tac);
  EXPECT_EQ(Img(0, kFlag1), 0x0011);
  Run(mdbInput, 300);
  // 0x0081 differs from 0x0011 in bits 4 and 7, so following it both unticks the box and swaps the
  // displacement row for the deceleration row.
  link->SetDriveU16(kFlag1, 0x0081);
  Run(mdbInput, 200);
  EXPECT_EQ(Img(0, kFlag1), 0x0081);
  EXPECT_FALSE(p->CheckBox_enable_inx_tac->Checked);
  EXPECT_EQ(p->ComboBox_pos_inx_tac_set->ItemIndex, 1);
  EXPECT_TRUE(p->FlowPanel_InputXRampDec->Visible());
  EXPECT_FALSE(p->FlowPanel_pos_tac->Visible());
}

// ---------------------------------------------------------------- intervals and offline pages

TEST_F(PosPagesTest, ReadIntervalsAndTheFirstReadAfterOpening) {
  struct Case {
    PageUnit* unit;
    std::size_t minPolls, maxPolls;  // in one second
    bool waitsFirst;                 // the first read one interval after opening
  };
  // A read goes out once more than the interval has passed, on a 10 ms tick.
  const Case cases[] = {{&mdbInput, 15, 20, false},  {&loop, 15, 20, false},     {&par, 15, 20, false},
                        {&pbPos, 15, 20, false},     {&pbSettings, 15, 20, true}, {&pnSettings, 15, 20, true},
                        {&pbInput, 8, 10, true},     {&pnInput, 8, 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit->Name);
    c.unit->PageReadTick = 0;
    c.unit->PageCreate(0, host);
    // One tick of 10 ms after opening tells the two kinds apart: a page that waits has read
    // nothing yet, the others have already read once.
    EXPECT_EQ(PollsIn(*c.unit, 10), c.waitsFirst ? 0u : 1u);
    // In 1000 ms, 15 to 20 polls mean one every 50 to 67 ms, and 8 to 10 mean one every 100 to 125
    // ms. The range leaves room for an interval being rounded up to the next tick.
    const std::size_t n = PollsIn(*c.unit, 1000);
    EXPECT_GE(n, c.minPolls);
    EXPECT_LE(n, c.maxPolls);
    c.unit->PageDestroy(0);
  }
}

TEST_F(PosPagesTest, EveryOfflinePageShowsHyphensForItsLiveValuesAndPollsNothing) {
  for (PageUnit* unit : {&loop, &pbPos, &pbSettings, &pnSettings, &mdbInput, &pbInput, &pnInput}) {
    SCOPED_TRACE(unit->Name);
    unit->PageCreate(1, host);
    TPageFrame* p = unit->Instance(1);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->Timer_com->Enabled());
    // Without this check the loop below would pass on a page that has no live displays at all.
    ASSERT_FALSE(p->LiveDisplays().empty());
    for (const auto& d : p->LiveDisplays()) EXPECT_EQ(d->Panel->Caption(), kPageNoValue);
    link->Clear();
    // The clock moves by 500 ms, several read intervals, with no Tick called by the test, so a
    // read seen here would come from something still running by itself.
    clock->Advance(500);
    link->Pump();
    EXPECT_TRUE(link->ReadLists().empty());
    EXPECT_TRUE(link->RangeReads().empty());
    unit->PageDestroy(1);
  }
}

TEST_F(PosPagesTest, EveryPageOpensAndPollsUnderEverySourceWithoutADictionaryWarning) {
  for (uint16_t cs = 0; cs <= 6; ++cs) {
    SetControlSource(cs);
    for (PageUnit* unit : {&loop, &par, &mdbInput, &pbPos, &pbSettings, &pbInput, &pnSettings, &pnInput}) {
      SCOPED_TRACE(std::string(unit->Name) + " source " + std::to_string(cs));
      // Which keys exist depends on the control source, so the lists must resolve theirs anew. A
      // resolution kept from the previous source could hide a missing key.
      for (PageWatchList* l : unit->Lists()) l->ForgetResolution();
      unit->PageCreate(0, host);
      Run(*unit, 300);
      EXPECT_FALSE(link->ReadLists().empty() && link->RangeReads().empty());
      unit->PageDestroy(0);
      link->Clear();
      for (const std::wstring& w : warnings) ADD_FAILURE() << std::string(w.begin(), w.end());
      // Warnings are cleared after each page so that each one is reported once, under the unit and
      // source named in the trace.
      warnings.clear();
    }
  }
}

TEST_F(PosPagesTest, ANegativeMeasuredPositionShowsItsSignAndAValueWithoutAKeyShowsHyphens) {
  mdbInput.PageCreate(0, host);
  const int32_t pos = -4321;
  link->SetDrive(kPlaceLive + kLivePosition, &pos, 4);
  Run(mdbInput, 200);
  EXPECT_EQ(VC2Frame_mdb_pos_tac(0)->Panel_pos_mis_dat->Caption, L"-4321");
  // Under Profibus the PROFIdrive position of its own (PNU 88) is read; the
  // following error has no key of the Profibus column: it is left out and
  // shows "-----" with the hint that says why, rather than a value never
  // read.
  SetControlSource(5);
  pbSettings.PageCreate(0, host);
  const int32_t err = -7;
  const int32_t prfPos = -1234;
  // The drive does hold a following error of -7, so the hyphens show that the page did not read
  // it, not that there was nothing to read.
  link->SetDrive(kPlaceLive + kLiveError, &err, 4);
  link->SetDrive(kPlaceLive + kLivePrfPosition, &prfPos, 4);
  Run(pbSettings, 200);
  EXPECT_EQ(VC2Frame_PrfBus_Pos_Crtl(0)->Panel_pos_error_dat->Caption, kPageNoValue);
  EXPECT_TRUE(PageShowsNoKey(VC2Frame_PrfBus_Pos_Crtl(0)->Panel_pos_error_dat));
  EXPECT_EQ(VC2Frame_PrfBus_Pos_Crtl(0)->Panel_pos_mis_dat->Caption, L"-1234");
  EXPECT_FALSE(PageShowsNoKey(VC2Frame_PrfBus_Pos_Crtl(0)->Panel_pos_mis_dat));
}

}  // namespace

// The CiA 402 interpolation, modulo, profile velocity, velocity mode and
// torque pages: read-only values that follow the drive and never write,
// bits of shared words replaced alone and sent whole, the whole flag word
// followed from the drive, the list of the tab shown, editors that refuse
// zero or a value outside the bus's range, a profile type the combo has no
// item for, and the poll kind of the torque page.
#include "PageFixture.h"
#include "WriteChecks.h"

using namespace pagetest;

namespace {

// Image offsets and live places as the drive's documentation gives them.
enum : uint32_t {
  kInterpMode = 7156,
  kInterpPosition = 7160,
  // Read as one 16-bit word, the units are the low byte and the index the high byte, which is how
  // the tests build it.
  kInterpTimeUnits = 7168,  // byte; the time index (signed byte) follows
  kPositionFlag2 = 1782,
  kOptionCode = 7226,
  kModuloMin = 7216,
  kFlags7192 = 7192,
  kAccDeltaSpeed = 7100,
  kDimFactorDen = 7176,
  kTargetTorque = 5370,
  kProfileType = 7144,
  // This and the following places count from the start of the live block. They need kPlaceLive
  // added and are no offsets into DriveImage.
  kVelSensor = 1064,  // live block: 6069h
  kVelDemand = 1072,  // 606Bh
  kVelActual = 1056,  // 606Ch
  kPosActual = 1040,  // 6064h
  kTorqueActual = 832,  // 6077h
};

// Source 2 is only the starting point. Tests that compare sources set their own in each round and
// destroy the page at its end, so that the next round opens a new one.
class CiA402ModePagesTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    SetControlSource(2);
  }
  // Copies the bytes because the offset need not be aligned for an int32_t. The result is signed,
  // so a caller expecting an unsigned value has to cast it; off + 4 must lie within the image.
  static int32_t Img32(int view, uint32_t off) {
    int32_t v;
    std::memcpy(&v, _VC2.DriveImage[view] + off, 4);
    return v;
  }
};

// ---- interpolation -------------------------------------------------------------------------

TEST_F(CiA402ModePagesTest, InterpolationShowsTheTimePeriodAfterLoadAndRefreshAndNeverWrites) {
  PageUnit& unit = Vc2frm_CanDS402_Interp::Unit();
  // The low byte is unsigned and the high byte signed: 200 stays 200 although it exceeds 127,
  // while 0xFD is read as -3.
  SetLive(kInterpTimeUnits, static_cast<uint16_t>(200 | (0xFD << 8)));  // 200 units, index -3
  SetLive(kInterpMode, 0xFFFF);
  auto* p = Open<TVC2Frame_CanDS402_Interp>(unit);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Editors().empty());
  EXPECT_EQ(p->Panel_ip_time_units_dat->Caption(), L"200");
  EXPECT_EQ(p->Panel_ip_time_index_dat->Caption(), L"-3");
  EXPECT_EQ(p->Panel_ip_interpol_mode_select_dat->Caption(), L"-1");
  // Loading and refreshing both have to split the word in the same way, so the captions are
  // checked again after polls of an unchanged drive.
  Run(unit, 200);
  EXPECT_EQ(p->Panel_ip_time_units_dat->Caption(), L"200");
  EXPECT_EQ(p->Panel_ip_time_index_dat->Caption(), L"-3");
  // The drive's new record and position are shown within one poll.
  link->SetDriveU32(kInterpPosition, static_cast<uint32_t>(-70000));
  // The high byte 0xFB is -5 as a signed byte, and 250 must not turn into -6.
  link->SetDriveU16(kInterpTimeUnits, static_cast<uint16_t>(250 | (0xFB << 8)));
  Run(unit, 120);
  EXPECT_EQ(p->Panel_ip_interp_position_dat->Caption(), L"-70000");
  EXPECT_EQ(p->Panel_ip_time_units_dat->Caption(), L"250");
  EXPECT_EQ(p->Panel_ip_time_index_dat->Caption(), L"-5");
  // Shows that polling did take place, without which the absence of writes would prove little.
  EXPECT_FALSE(link->ReadLists().empty());
  EXPECT_TRUE(Writes().empty());
}

TEST_F(CiA402ModePagesTest, InterpolationOfflineShowsTheFilesValuesAndHyphensForTheDrivesOnes) {
  SetImg(1, kInterpTimeUnits, static_cast<uint16_t>(10 | (0xFD << 8)));
  SetImg32(1, kInterpPosition, 1234);
  auto* p = Open<TVC2Frame_CanDS402_Interp>(Vc2frm_CanDS402_Interp::Unit(), 1);
  EXPECT_EQ(p->Panel_ip_time_units_dat->Caption(), L"10");
  EXPECT_EQ(p->Panel_ip_time_index_dat->Caption(), L"-3");
  EXPECT_EQ(p->Panel_ip_interp_position_dat->Caption(), L"1234");
  // Position and error exist only in a running drive. View 1 has no source for them, unlike the
  // interpolation position, which is part of the image.
  EXPECT_EQ(p->Panel_pos_mis_dat->Caption(), L"-----");
  EXPECT_EQ(p->Panel_pos_error_dat->Caption(), L"-----");
}

// ---- modulo ----------------------------------------------------------------------------------

TEST_F(CiA402ModePagesTest, ShortestDistanceSetsBitsSixAndSevenOfTheOptionCodeAndSendsOnce) {
  // Bits 6 and 7 are zero here, hence item 0 at first. Bits 0 and 2 are set to show that a choice
  // leaves them alone.
  SetLive(kOptionCode, 0x0005);
  auto* p = Open<TVC2Frame_CanDS402_modulo>(Vc2frm_CanDS402_modulo::Unit());
  ASSERT_EQ(p->ComboBox_ModuloType->Items->GetCount(), 4);
  EXPECT_EQ(p->ComboBox_ModuloType->ItemIndex(), 0);
  EXPECT_EQ(p->ComboBox_ModuloType->Items->Strings[3], L"[3] Shortest distance");
  EXPECT_EQ(p->ComboBox_ModuloType->Items->Strings[1], L"[1] Negative");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_ModuloType, 3);
  // Item 3 goes into bits 6 and 7 as 3 << 6 = 0xC0, and 0x0005 | 0xC0 = 0x00C5. The word is sent
  // whole, so the kept bits travel along.
  EXPECT_EQ(Img(0, kOptionCode), 0x00C5);
  ExpectOneWrite16(Writes(), uint32_t{kOptionCode}, 0x00C5u);
}

TEST_F(CiA402ModePagesTest, EnablingModuloSetsBitFourAndShowsTheWholeWord) {
  // Bit 0 belongs to something else in the same word and has to survive: 0x0001 | 0x0010 = 0x0011.
  SetLive(kPositionFlag2, 0x0001);
  auto* p = Open<TVC2Frame_CanDS402_modulo>(Vc2frm_CanDS402_modulo::Unit());
  EXPECT_EQ(p->Panel_flg_enable_modulo->Caption(), L"0001h");
  link->Clear();
  UiTest::Click(p->CheckBox_enable_modulo);
  EXPECT_EQ(Img(0, kPositionFlag2), 0x0011);
  EXPECT_EQ(p->Panel_flg_enable_modulo->Caption(), L"0011h");
  ExpectOneWrite16(Writes(), uint32_t{kPositionFlag2}, 0x0011u);
}

TEST_F(CiA402ModePagesTest, ModuloFollowsTheDriveUnderAFieldbusButNotUnderIo) {
  for (uint16_t source : {2, 0}) {
    SetControlSource(source);
    SetLive(kPositionFlag2, 0);
    SetLive(kOptionCode, 0);
    SetImg32(0, kModuloMin, 0);
    // Image, drive and read-back start out equal, so any later difference stems from the drive's
    // change below and not from the setup.
    link->SetDriveU32(kModuloMin, 0);
    link->SetReadBackU32(kModuloMin, 0);
    PageUnit& unit = Vc2frm_CanDS402_modulo::Unit();
    auto* p = Open<TVC2Frame_CanDS402_modulo>(unit);
    // Lets the page take in the zeros first; what follows is then a change of the drive and not
    // its first reading.
    Run(unit, 100);
    link->SetDriveU16(kPositionFlag2, 0x0010);
    // 0x0080 sets bit 7 alone, and 0x80 >> 6 = 2 is the combo item expected under the fieldbus.
    link->SetDriveU16(kOptionCode, 0x0080);
    link->SetDriveU32(kModuloMin, static_cast<uint32_t>(-360));
    Run(unit, 200);
    const bool follows = source != 0;
    EXPECT_EQ(Img(0, kPositionFlag2), follows ? 0x0010 : 0) << source;
    EXPECT_EQ(p->CheckBox_enable_modulo->Checked(), follows) << source;
    EXPECT_EQ(p->ComboBox_ModuloType->ItemIndex(), follows ? 2 : 0) << source;
    EXPECT_EQ(Img32(0, kModuloMin), follows ? -360 : 0) << source;
    EXPECT_TRUE(Writes().empty()) << source;
    unit.PageDestroy(0);
  }
}

// ---- profile velocity ------------------------------------------------------------------------

TEST_F(CiA402ModePagesTest, EnablePositionLimitsSetsBitOneAndBothFlagPanelsShowTheWord) {
  SetLive(kFlags7192, 0x0001);
  auto* p = Open<TVC2Frame_CanDS402_Profile_Vel>(Vc2frm_CanDS402_Profile_Vel::Unit());
  EXPECT_TRUE(p->CheckBox_enable_error_vel->Checked());
  EXPECT_FALSE(p->Limits.CheckBox_speed_pos_limit->Checked());
  link->Clear();
  UiTest::Click(p->Limits.CheckBox_speed_pos_limit);
  // Bit 0 is the speed error box and bit 1 the position limits, so 0x0001 becomes 0x0003. Both
  // panels show the same word and must be redrawn together, though only one box was clicked.
  EXPECT_EQ(Img(0, kFlags7192), 0x0003);
  EXPECT_EQ(p->Limits.Panel_varflg_lim_pos->Caption(), L"0003h");
  EXPECT_EQ(p->Panel_varflg_error_vel->Caption(), L"0003h");
  ExpectOneWrite16(Writes(), uint32_t{kFlags7192}, 0x0003u);
}

TEST_F(CiA402ModePagesTest, ADriveChangeOfAnyBitOf7192RedrawsBothBoxesWithoutAWrite) {
  SetLive(kFlags7192, 0x0000);
  PageUnit& unit = Vc2frm_CanDS402_Profile_Vel::Unit();
  auto* p = Open<TVC2Frame_CanDS402_Profile_Vel>(unit);
  Run(unit, 100);
  // Bits 0 and 1 move the two boxes, and bit 8 belongs to neither. It must still reach the image,
  // because the next click sends the whole word and would otherwise reset it in the drive.
  link->SetDriveU16(kFlags7192, 0x0103);
  Run(unit, 150);
  EXPECT_EQ(Img(0, kFlags7192), 0x0103);  // the whole word
  EXPECT_TRUE(p->CheckBox_enable_error_vel->Checked());
  EXPECT_TRUE(p->Limits.CheckBox_speed_pos_limit->Checked());
  EXPECT_EQ(p->Limits.Panel_varflg_lim_pos->Caption(), L"0103h");
  EXPECT_EQ(p->Panel_varflg_error_vel->Caption(), L"0103h");
  EXPECT_TRUE(Writes().empty());
}

TEST_F(CiA402ModePagesTest, SwitchingToTheDataTabPollsTheFourLiveValuesAtTheNextRead) {
  PageUnit& unit = Vc2frm_CanDS402_Profile_Vel::Unit();
  auto* p = Open<TVC2Frame_CanDS402_Profile_Vel>(unit);
  Run(unit, 100);
  ASSERT_FALSE(link->ReadLists().empty());
  // The tab shown first polls nine entries. The four live values checked below therefore cannot be
  // a leftover of this list.
  EXPECT_EQ(link->ReadLists().back().entries, 9);
  link->Clear();
  p->PageControl_prf_vel_control->ActivePageIndex = 2;
  Run(unit, 60);
  const auto lists = link->ReadLists();
  ASSERT_FALSE(lists.empty());
  const std::vector<uint32_t> live{kPlaceLive + kVelSensor, kPlaceLive + kVelDemand, kPlaceLive + kVelActual,
                                   kPlaceLive + kPosActual};
  // The comparison covers the order too, and the first list after the switch must already be the
  // new one.
  EXPECT_EQ(lists.front().places, live);
  // The drive's values reach their panels.
  link->SetDrive(kPlaceLive + kVelSensor, "\x9C\xFF\xFF\xFF", 4);  // -100
  Run(unit, 120);
  EXPECT_EQ(p->Panel_prf_vel_velocity_sensor_actual_value_dat->Caption(), L"-100");
}

// ---- velocity mode ---------------------------------------------------------------------------

TEST_F(CiA402ModePagesTest, TheDimensionFactorRefusesZeroAndTheMostNegativeValue) {
  SetImg32(0, kDimFactorDen, 7);
  auto* p = Open<TVC2Frame_CanDS402_Velocity_Mode>(Vc2frm_CanDS402_Velocity_Mode::Unit());
  p->PageControl_prf_vel_control->ActivePageIndex = 1;
  link->Clear();
  // A minus typed after the digits goes to the front of the number.
  for (const wchar_t* refused : {L"0", L"2147483648-"}) {
    // The count of message boxes goes on across the rounds, so each refusal is measured against
    // the number before it.
    const int before = boxes->Count();
    UiTest::TypeText(p->MemoDimFactorDen->Memo, refused);
    EXPECT_EQ(Img32(0, kDimFactorDen), 7) << refused;
    EXPECT_GT(boxes->Count(), before) << refused;
  }
  // Refused values write nothing: the drive keeps 7.
  EXPECT_TRUE(Writes().empty());
  link->Clear();  // Writes() took the queue
  UiTest::TypeText(p->MemoDimFactorDen->Memo, L"2147483647-");
  EXPECT_EQ(Img32(0, kDimFactorDen), -2147483647);
  const auto w = Writes();
  ASSERT_FALSE(w.empty());
  // Only the last write is compared, so the test does not depend on how many the typing causes.
  EXPECT_EQ(static_cast<int32_t>(w.back().value), -2147483647);
}

TEST_F(CiA402ModePagesTest, TheAccelerationDeltaSpeedTakesTheWholeUnsignedRange) {
  auto* p = Open<TVC2Frame_CanDS402_Velocity_Mode>(Vc2frm_CanDS402_Velocity_Mode::Unit());
  link->Clear();
  UiTest::TypeText(p->MemoAccDeltaSpeed->Memo, L"4294967295");
  // Img32 returns these bits as -1; the cast makes them 4294967295 again. A field treated as
  // signed would refuse this entry with a message box, hence the check for none.
  EXPECT_EQ(static_cast<uint32_t>(Img32(0, kAccDeltaSpeed)), 4294967295u);
  ExpectOneWrite(Writes(), uint32_t{kAccDeltaSpeed}, 4294967295u);
  EXPECT_EQ(boxes->Count(), 0);
}

TEST_F(CiA402ModePagesTest, NeitherVelocityModeListPollsTheSoftwareLimitsOrTheirFlagWord) {
  PageUnit& unit = Vc2frm_CanDS402_Velocity_Mode::Unit();
  auto* p = Open<TVC2Frame_CanDS402_Velocity_Mode>(unit);
  for (int tab : {0, 1}) {
    p->PageControl_prf_vel_control->ActivePageIndex = tab;
    link->Clear();
    Run(unit, 60);
    const auto lists = link->ReadLists();
    ASSERT_FALSE(lists.empty()) << tab;
    // The two tabs differ in length, eight entries against seven, which also shows that the list
    // really changed with the tab.
    EXPECT_EQ(lists.front().entries, tab == 0 ? 8 : 7);
    for (uint32_t place : lists.front().places)
      for (uint32_t limit : {1752u, 1756u, 1760u, uint32_t{kFlags7192}}) EXPECT_NE(place, limit) << tab;
  }
  // A read of 7192 by another page is followed here.
  link->SetReadBackU16(kFlags7192, 0x0002);
  Run(unit, 20);
  EXPECT_TRUE(p->Limits.CheckBox_speed_pos_limit->Checked());
  EXPECT_EQ(p->Limits.Panel_varflg_lim_pos->Caption(), L"0002h");
  EXPECT_TRUE(Writes().empty());
}

// ---- torque ---------------------------------------------------------------------------------

TEST_F(CiA402ModePagesTest, AProfileTypeWithoutItemShowsImmediateAndIsWrittenOnlyWhenChosen) {
  // 5 has no item, so the combo falls back to item 0. That is display only: the image must keep 5,
  // and nothing may be sent until the user chooses.
  SetLive(kProfileType, 5);
  PageUnit& unit = Vc2frm_CanDS402_Torque::Unit();
  auto* p = Open<TVC2Frame_CanDS402_Torque>(unit);
  EXPECT_EQ(p->ComboBox_torque_profile_type->ItemIndex(), 0);
  EXPECT_EQ(p->ComboBox_torque_profile_type->Items->Strings[0], L"[-1] Immediate");
  Run(unit, 100);
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(Img(0, kProfileType), 5);
  struct Case {
    int item;
    uint16_t stored;
  };
  // Item 1 comes first because item 0 is already shown, and choosing it at once would be no
  // change. The items stand for -1 and 0, so item 0 stores 0xFFFF and item 1 stores 0.
  for (const Case& c : {Case{1, 0x0000}, Case{0, 0xFFFF}}) {
    link->Clear();
    UiTest::SelectComboItem(p->ComboBox_torque_profile_type, c.item);
    EXPECT_EQ(Img(0, kProfileType), c.stored) << c.item;
    const auto w = Writes();
    ASSERT_EQ(w.size(), 1u) << c.item;
    EXPECT_EQ(w[0].place, uint32_t{kProfileType});
    EXPECT_EQ(w[0].value & 0xFFFF, c.stored);
  }
}

TEST_F(CiA402ModePagesTest, TheTargetTorqueIsPerMilleWithoutDecimalsWithinTwoThousandFiveHundred) {
  SetLive(kTargetTorque, 100);
  auto* p = Open<TVC2Frame_CanDS402_Torque>(Vc2frm_CanDS402_Torque::Unit());
  EXPECT_EQ(p->MemoTargetTorque->Memo->Text(), L"100");
  link->Clear();
  // One above the limit. The image keeps 100, and a write caused by the refusal may only carry
  // that old value.
  UiTest::TypeText(p->MemoTargetTorque->Memo, L"2501");
  EXPECT_EQ(Img(0, kTargetTorque), 100);
  EXPECT_GE(boxes->Count(), 1);
  for (const FakeRequest& w : Writes()) EXPECT_EQ(w.value & 0xFFFF, 100u);  // the drive never gets 2501
  link->Clear();  // Writes() took the queue
  UiTest::TypeText(p->MemoTargetTorque->Memo, L"2500-");
  EXPECT_EQ(static_cast<int16_t>(Img(0, kTargetTorque)), -2500);
  const auto w = Writes();
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(w.back().key, 0x6071);
  EXPECT_EQ(static_cast<int16_t>(w.back().value & 0xFFFF), -2500);
}

TEST_F(CiA402ModePagesTest, TheTorquePagePollsWithTheCanOpenKindAndShowsTheActualTorque) {
  for (uint16_t source : {2, 3}) {
    SetControlSource(source);
    PageUnit& unit = Vc2frm_CanDS402_Torque::Unit();
    // The unit and its lists outlive the page of the previous round. What they resolved under
    // source 2 is dropped, so the list is worked out again for source 3.
    for (PageWatchList* l : unit.Lists()) l->ForgetResolution();
    auto* p = Open<TVC2Frame_CanDS402_Torque>(unit);
    link->Clear();
    // The lowest byte comes first: 85 FF is 0xFF85, a signed -123. The length of 2 keeps the
    // string's closing zero out.
    link->SetDrive(kPlaceLive + kTorqueActual, "\x85\xFF", 2);  // -123
    Run(unit, 150);
    const auto lists = link->ReadLists();
    ASSERT_FALSE(lists.empty()) << source;
    // The kind has to be 2 under both sources, although the second round runs with source 3.
    EXPECT_EQ(lists.front().mode, 2) << source;
    EXPECT_EQ(lists.front().entries, 4) << source;
    EXPECT_EQ(p->Panel_prf_torque_actual_value_dat->Caption(), L"-123") << source;
    unit.PageDestroy(0);
  }
}

}  // namespace

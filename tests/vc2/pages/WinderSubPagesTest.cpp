// The pages under "Avv/Svol/Guida": alarm mode and remote alarms, winder
// settings, line encoder, PID and the remote-control page.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "WinderFixture.h"
#include "WriteChecks.h"
#include "MakersTableFixture.h"
#include "core/DevDict.h"
#include "tests/vc2/WinderMakerTable.h"
#include "vc2/machine/Vc2frm_winder_alarm.h"
#include "vc2/machine/Vc2frm_winder_ctrlremote.h"
#include "vc2/machine/Vc2frm_winder_set.h"

using namespace pagetest;

namespace {

// Image offsets as the drive's documentation gives them.
enum : uint32_t {
  kWinderKp = 5742,
  kUnwinderKp = 5418,
  kDancerRef = 5786,
  kPhaseSpeed = 5816,
  // From here on the offsets count from the start of the live area instead of the image. On the
  // link they need kPlaceLive added, while SetLiveBytes adds them to Live.Bytes directly.
  kLiveUnwinderAlarms = 2476,
  kLiveWireGuideAlarms = 2484,
  kLiveStatus = 2452,
  // The last three are the values a slave receives from its winder. The remote-control page shows
  // them in its editors in place of the slave's own image fields.
  kLiveRemoteDancer = 368,
  kLiveRemoteKp = 410,
  kLiveRemotePhase = 432,
};

// With the flag word, role and application type left at 0 by the base class, a test that sets
// nothing more runs as a winder of type 0 with every flag clear.
class WinderSubPagesTest : public WinderTest {
 protected:
  void SetUp() override {
    WinderTest::SetUp();
    for (uint32_t off : {5820u, 5822u, 5824u, 5826u, 5794u, 5796u, 5830u, 5838u, 5840u, 5842u, 5790u, 5792u, 5798u,
                         1588u})
      SetLive(off, 100);
    // The two gains start differently because their lower limits differ: the winder's Kp accepts
    // 0, the unwinder's refuses it.
    SetLive(kWinderKp, 0);
    SetLive(kUnwinderKp, 5);
  }
  // Fills a live value and the n bytes directly behind it with the same data, so both copies agree
  // before a page is created. A 2-byte value at 368 therefore occupies 368 to 371, and n must be
  // the exact size of the field for the second copy to land in its place.
  static void SetLiveBytes(uint32_t off, const void* v, uint32_t n) {
    std::memcpy(_VC2.Live.Bytes + off, v, n);
    std::memcpy(_VC2.Live.Bytes + off + n, v, n);
  }
};

// ---------------------------------------------------------------- alarm mode

TEST_F(WinderSubPagesTest, TheFaultReactionWritesBitSevenAndTheWholeFlagWordShownInEveryFlagPanel) {
  // Bit 2 is the communication alarm mode, so 0x0004 must select item 1 there and leave the fault
  // reaction, bit 7, at item 0.
  SetLive(kFlags, 0x0004);
  Vc2frm_Winder_AlarmMode::Unit().PageCreate(0, host);
  TVC2Frame_Winder_AlarmMode* p = VC2Frame_Winder_AlarmMode(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ComboBox_ModeAlarmCom->ItemIndex, 1);
  EXPECT_EQ(p->ComboBox_FaultReaction->ItemIndex, 0);
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_FaultReaction, 1);
  // The edit merges into the word already present: 0x0004 with 0x0080 gives 0x0084. The click
  // below adds bit 6, 0x0040, which makes 0x00C4. A handler that wrote only its own bit would lose
  // the alarm mode.
  EXPECT_EQ(Img(0, kFlags), 0x0084);
  for (TPanel* flag : {p->Panel_flg_ModeAlarmCom, p->Panel_flg_EnableVelError, p->Panel_flg_FaultReaction})
    EXPECT_EQ(flag->Caption(), L"0084h");
  UiTest::Click(p->CheckBox_EnableVelError);
  EXPECT_EQ(Img(0, kFlags), 0x00C4);
  EXPECT_EQ(p->Panel_EnableVelError_on_off->Caption(), L"On");
  // Both edits are collected at once, so the order counts too. Each write carries the complete
  // word as it stood after its own edit.
  const auto w = Writes();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].place, uint32_t{kFlags});
  EXPECT_EQ(w[0].value & 0xFFFF, 0x0084u);
  EXPECT_EQ(w[1].value & 0xFFFF, 0x00C4u);
  EXPECT_EQ(p->Editors().size(), 4u);
}

// ---------------------------------------------------------------- remote alarms

class WinderRemoteAlarmTest : public WithMakersTable<WinderSubPagesTest, ApplyWinderMakerTable> {
 protected:
  // Changes only the fake drive's word, so a page sees it after a poll, which is why the tests
  // call Run afterwards.
  void DriveWord(uint32_t live, uint32_t v) { link->SetDrive(kPlaceLive + live, &v, 4); }
  PageUnit& unit = Vc2frm_Winder_AlarmRemote::Unit();
};

// In a grid, bit n is on row n + 1, column 1 holds the alarm's name and column 2 its state. Bit 9
// of the unwinder's word is thus row 10 of grid 0, and bit 3 of the wire guide's word is row 4 of
// grid 1.
TEST_F(WinderRemoteAlarmTest, ASetBitIsAnErrorInRedAndAClearOneOkInGreenOnlyInTheGridOfTheApplicationType) {
  DriveWord(kLiveUnwinderAlarms, 1u << 9);
  DriveWord(kLiveWireGuideAlarms, 1u << 3);
  unit.PageCreate(0, host);
  TVC2Frame_Winder_AlarmRemote* p = VC2Frame_Winder_AlarmRemote(0);
  ASSERT_NE(p, nullptr);
  Run(unit, 300);
  // Type 0: the unwinder's grid is live, the wire guide's is not.
  EXPECT_EQ(p->PageControl_AlarmRemote->ActivePage(), p->TabSheet_Svolgitore);
  EXPECT_EQ(p->Panel_SvolgitoreAlarm_dat->Caption(), L"00000200h");
  EXPECT_EQ(p->Panel_GuidafiloAlarm_dat->Caption(), L"-----");
  Vc2AlarmCell on = p->Cell(0, 2, 10);
  EXPECT_EQ(on.Text, L"Error");
  EXPECT_EQ(on.Colour, clRed);
  // The row of bit 8, next to the set one, proves that the rows are not shifted by one.
  Vc2AlarmCell off = p->Cell(0, 2, 9);
  EXPECT_EQ(off.Text, L"Ok");
  EXPECT_EQ(off.Colour, clGreen);
  // The wire guide's word does have bit 3 set in the drive, so these hyphens come from the
  // application type and not from an empty word.
  for (int row = 1; row <= 32; ++row) EXPECT_EQ(p->Cell(1, 2, row).Text, L"-----") << row;
  // The line's own names of bits 29 and 30.
  EXPECT_EQ(p->Cell(0, 1, 30).Text, L"Wind./Unwind. Com");
  EXPECT_EQ(p->Cell(0, 1, 31).Text, L"Unwind./Wire-guide al.");

  // Type 1 from the drive: the wire guide's grid takes over.
  link->SetDriveU16(kAppType, 1);
  Run(unit, 300);
  // The page is not created again: the polled type alone switches the sheet. The unwinder's bit 9
  // is still set in the drive, yet its cell turns to hyphens because its grid is no longer the
  // live one.
  EXPECT_EQ(p->PageControl_AlarmRemote->ActivePage(), p->TabSheet_Guidafilo);
  EXPECT_EQ(p->Cell(1, 2, 4).Text, L"Error");
  EXPECT_EQ(p->Cell(0, 2, 10).Text, L"-----");
  EXPECT_EQ(p->Panel_GuidafiloAlarm_dat->Caption(), L"00000008h");
}

TEST_F(WinderRemoteAlarmTest, AnUnwinderOrAWireGuideShowsHyphensEverywhere) {
  // Only the role is under test here. Application type 2 is the one for which the remote-control
  // page shows both groups, so the type gives no reason to blank either grid.
  for (uint16_t role : {1, 2}) {
    SetLive(kRole, role);
    SetLive(kAppType, 2);
    // Bits 0 to 15 are set, so rows 1 to 16 of the unwinder's grid would read Error if the role
    // were ignored.
    DriveWord(kLiveUnwinderAlarms, 0xFFFF);
    unit.PageCreate(0, host);
    TVC2Frame_Winder_AlarmRemote* p = VC2Frame_Winder_AlarmRemote(0);
    Run(unit, 300);
    EXPECT_EQ(p->Panel_SvolgitoreAlarm_dat->Caption(), L"-----");
    EXPECT_EQ(p->Panel_GuidafiloAlarm_dat->Caption(), L"-----");
    for (int grid : {0, 1})
      for (int row = 1; row <= 32; ++row) EXPECT_EQ(p->Cell(grid, 2, row).Text, L"-----");
    unit.PageDestroy(0);
  }
}

TEST_F(WinderRemoteAlarmTest, AnInactiveWordThatChangesIsPaintedOnceNotOnEveryTick) {
  unit.PageCreate(0, host);
  TVC2Frame_Winder_AlarmRemote* p = VC2Frame_Winder_AlarmRemote(0);
  Run(unit, 200);
  // The count is taken after a first run, which keeps the painting done at creation and by the
  // first polls out of the comparison. Type 0 makes grid 1 the inactive one.
  const uint32_t before = p->GridRepaints[1];
  DriveWord(kLiveWireGuideAlarms, 0x10);
  // The run is long enough for repeated ticks. The changed word may cost one repaint, and later
  // ticks that bring the same word must not add another.
  Run(unit, 600);
  EXPECT_EQ(p->GridRepaints[1], before + 1);
  EXPECT_EQ(p->Panel_GuidafiloAlarm_dat->Caption(), L"-----");
}

TEST_F(WinderSubPagesTest, WithoutAKeyForTheAlarmWordsTheGridsShowHyphens) {
  const uint32_t word = 0x1;
  // The drive does hold a set bit 0, which would be row 1. This fixture applies no maker's table,
  // so the page has no key to ask for the word and must show hyphens instead of a state it never
  // read.
  link->SetDrive(kPlaceLive + kLiveUnwinderAlarms, &word, 4);
  Vc2frm_Winder_AlarmRemote::Unit().PageCreate(0, host);
  TVC2Frame_Winder_AlarmRemote* p = VC2Frame_Winder_AlarmRemote(0);
  Run(Vc2frm_Winder_AlarmRemote::Unit(), 300);
  EXPECT_EQ(p->Cell(0, 2, 1).Text, L"-----");
  EXPECT_EQ(p->Panel_SvolgitoreAlarm_dat->Caption(), L"-----");
}

// ---------------------------------------------------------------- settings, encoder, PID

TEST_F(WinderSubPagesTest, AutomaticStopAloneShowsTheWord0200h) {
  Vc2frm_Winder_AvvolgSet::Unit().PageCreate(0, host);
  TVC2Frame_Winder_AvvolgSet* p = VC2Frame_Winder_AvvolgSet(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Editors().size(), 8u);
  link->Clear();
  UiTest::Click(p->CheckBox_AvvStopAuto);
  // Automatic stop is bit 9. The speed-reverse panel changes as well, although its own box was not
  // touched, because each of these panels shows the whole shared word.
  EXPECT_EQ(Img(0, kFlags), 0x0200);
  EXPECT_EQ(p->Panel_flg_AvvStopAuto->Caption(), L"0200h");
  EXPECT_EQ(p->Panel_flg_SpeedReverse->Caption(), L"0200h");
  ExpectOneWrite16(Writes(), uint32_t{kFlags}, 0x0200u);
}

TEST_F(WinderSubPagesTest, TheLineEncoderTypeIsWrittenAndTheOfflineCopyShowsHyphens) {
  // The stored type is the item index itself: 2 selects the last of the three items, and choosing
  // item 1 writes 1.
  SetLive(1674, 2);
  Vc2frm_Winder_EncoderLinea::Unit().PageCreate(0, host);
  Vc2frm_Winder_EncoderLinea::Unit().PageCreate(1, host);
  TVC2Frame_Winder_EncoderLinea* p = VC2Frame_Winder_EncoderLinea(0);
  TVC2Frame_Winder_EncoderLinea* off = VC2Frame_Winder_EncoderLinea(1);
  EXPECT_EQ(p->ComboBox_grbx_mode_enc->Items->Count, 3);
  EXPECT_EQ(p->ComboBox_grbx_mode_enc->ItemIndex, 2);
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_grbx_mode_enc, 1);
  ExpectOneWrite16(Writes(), 1674u, 1u);
  // The offline view has no live values, so the radii and speeds stay hyphens even while view 0 is
  // connected.
  for (TPanel* d : {off->Panel_AvvolgitoreRaggio_dat, off->Panel_SvolgitoreRaggio_dat, off->Panel_vel_enc_linea_rpm_dat,
                    off->Panel_vel_enc_linea_mms_dat})
    EXPECT_EQ(d->Caption(), L"-----");
}

TEST_F(WinderSubPagesTest, ThePidGainsFollowTheRoleOfTheLastLoadAndTheUnwinderKpRefusesZero) {
  struct Case {
    uint16_t role;
    uint32_t kp;
    bool zeroTaken;
    const wchar_t* group;
  };
  // Role 0 binds the Kp editor to the winder's field, roles 1 and 2 to the unwinder's. The limits
  // follow the binding, which is why the same typed 0 is taken in one case and refused in the
  // others.
  for (const Case c : {Case{0, kWinderKp, true, L"Winder regulator"}, Case{1, kUnwinderKp, false, L"Unwinding regulator"},
                       Case{2, kUnwinderKp, false, L"Unwinding regulator"}}) {
    SetLive(kRole, c.role);
    // Both gains start at 7, valid for either field, so the result tells the outcomes apart: 0
    // means the entry was taken, 7 that it was refused and the old value kept.
    SetLive(kWinderKp, 7);
    SetLive(kUnwinderKp, 7);
    Vc2frm_Winder_PID::Unit().PageCreate(0, host);
    TVC2Frame_Winder_PID* p = VC2Frame_Winder_PID(0);
    EXPECT_EQ(p->MemoKp->Field, reinterpret_cast<uint16_t*>(_VC2.DriveImage[0] + c.kp)) << c.role;
    EXPECT_EQ(p->GroupBox_reg_avvolgitore_svolgitore->Caption(), c.group);
    const int boxes0 = boxes->Count();
    UiTest::TypeText(p->MemoKp->Memo, L"0");
    EXPECT_EQ(Img(0, c.kp), c.zeroTaken ? 0 : 7) << c.role;
    // A refusal opens exactly one message box, and an accepted value opens none.
    EXPECT_EQ(boxes->Count(), boxes0 + (c.zeroTaken ? 0 : 1)) << c.role;
    Vc2frm_Winder_PID::Unit().PageDestroy(0);
  }
  // The binding stays that of the last load when the role changes meanwhile.
  SetLive(kRole, 0);
  Vc2frm_Winder_PID::Unit().PageCreate(0, host);
  TVC2Frame_Winder_PID* p = VC2Frame_Winder_PID(0);
  // Only the image changes here, with no load, so the editor must still point at the winder's Kp.
  // The field is chosen while loading, and code that changes the role has to call PageLoad before
  // the editor edits the other gain.
  SetImg(0, kRole, 1);
  EXPECT_EQ(p->MemoKp->Field, reinterpret_cast<uint16_t*>(_VC2.DriveImage[0] + kWinderKp));
  Vc2frm_Winder_PID::Unit().PageLoad(0);
  EXPECT_EQ(p->MemoKp->Field, reinterpret_cast<uint16_t*>(_VC2.DriveImage[0] + kUnwinderKp));
}

// ---------------------------------------------------------------- remote control

TEST_F(WinderSubPagesTest, AWinderShowsTheGroupsOfItsApplicationTypeWithUnlockedEditors) {
  struct Case {
    uint16_t type;
    bool unwinder, wireGuide;
  };
  // Type 0 shows the unwinder alone, type 1 the wire guide alone and type 2 both. The 9 stands for
  // a value outside the known types, which is treated like 2.
  for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true}, Case{9, true, true}}) {
    SetLive(kAppType, c.type);
    Vc2frm_Winder_CtrlRemote::Unit().PageCreate(0, host);
    TVC2Frame_Winder_CtrlRemote* p = VC2Frame_Winder_CtrlRemote(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GroupBox_Svolgitore->Visible(), c.unwinder) << c.type;
    EXPECT_EQ(p->GroupBox_Guidafilo->Visible(), c.wireGuide) << c.type;
    EXPECT_TRUE(p->CheckBox_CtrlRemSvolg->Visible());
    for (const auto& e : p->Editors()) EXPECT_TRUE(e->Host()->Enabled()) << c.type;
    // Modbus control: the wire-guide mode is the master's, shown as text.
    EXPECT_FALSE(p->ComboBox_ModoGuidafilo->Visible());
    EXPECT_TRUE(p->Panel_ModoGuidafilo_dat->Visible());
    Vc2frm_Winder_CtrlRemote::Unit().PageDestroy(0);
  }
  // With control source 0 the mode is the user's to choose, so the combo box replaces the text
  // panel. The page is created again for the new source, and the type is still 9, which keeps the
  // wire guide's group shown.
  SetControlSource(0);
  Vc2frm_Winder_CtrlRemote::Unit().PageCreate(0, host);
  EXPECT_TRUE(VC2Frame_Winder_CtrlRemote(0)->ComboBox_ModoGuidafilo->Visible());
  EXPECT_FALSE(VC2Frame_Winder_CtrlRemote(0)->Panel_ModoGuidafilo_dat->Visible());
}

TEST_F(WinderSubPagesTest, TheRemoteSwitchOfAWinderWritesBitThree) {
  Vc2frm_Winder_CtrlRemote::Unit().PageCreate(0, host);
  TVC2Frame_Winder_CtrlRemote* p = VC2Frame_Winder_CtrlRemote(0);
  link->Clear();
  UiTest::Click(p->CheckBox_CtrlRemSvolg);
  // From a clear word, bit 3 gives 0x0008, so the panel shows the same number that goes out in the
  // single write.
  EXPECT_EQ(Img(0, kFlags), 0x0008);
  EXPECT_EQ(p->Panel_CtrlRemSvolg_on_off->Caption(), L"On");
  EXPECT_EQ(p->Panel_flg_CtrlRemSvolg->Caption(), L"0008h");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kFlags});
}

TEST_F(WinderSubPagesTest, AnUnwinderShowsThreeGreyedEditorsWithTheWindersValuesAndTheStatusBit) {
  SetLive(kRole, 1);
  // The slave's own reference is 11 and the received one 1234, two values that cannot be confused:
  // the editor must show 12.34, the received number in hundredths.
  SetLive(kDancerRef, 11);
  const int16_t dancer = 1234;
  const uint16_t kp = 77;
  const uint16_t status = 0x0001;
  // These go straight into the live area before the page is created, since this test never polls
  // and the page must pick them up while loading.
  SetLiveBytes(kLiveRemoteDancer, &dancer, 2);
  SetLiveBytes(kLiveRemoteKp, &kp, 2);
  SetLiveBytes(kLiveStatus, &status, 2);
  Vc2frm_Winder_CtrlRemote::Unit().PageCreate(0, host);
  TVC2Frame_Winder_CtrlRemote* p = VC2Frame_Winder_CtrlRemote(0);
  EXPECT_TRUE(p->GroupBox_Svolgitore->Visible());
  EXPECT_FALSE(p->GroupBox_Guidafilo->Visible());
  EXPECT_FALSE(p->CheckBox_CtrlRemSvolg->Visible());
  EXPECT_FALSE(p->Panel_flg_CtrlRemSvolg->Visible());
  EXPECT_NE(std::wstring(p->Panel_CtrlRemSvolg->Caption().c_str()).find(L"Remote control of unwinder data"),
            std::wstring::npos);
  // Editors 0 to 2 are the unwinder's and 3 to 10 the wire guide's. A slave only displays what its
  // winder sends, so its editors are locked.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(p->Editors()[i]->Host()->Enabled()) << i;
  EXPECT_EQ(p->MemoOf(0)->Text(), L"12.34");
  EXPECT_EQ(p->MemoOf(1)->Text(), L"77");
  EXPECT_EQ(Img(0, kDancerRef), 11) << "the winder's values are shown, the image stays";
  // Bit 0 of the live status word drives the switch text of a slave, whereas on a winder the text
  // follows bit 3 of the flag word.
  EXPECT_EQ(p->Panel_CtrlRemSvolg_on_off->Caption(), L"On");
  EXPECT_EQ(p->Panel_Winder_Mode_dat->Caption(), L"Unwinder");

  // The offline copy of a slave: "---" for the switch, hyphens for live values.
  SetImg(1, kRole, 1);
  Vc2frm_Winder_CtrlRemote::Unit().PageCreate(1, host);
  TVC2Frame_Winder_CtrlRemote* off = VC2Frame_Winder_CtrlRemote(1);
  EXPECT_EQ(off->Panel_CtrlRemSvolg_on_off->Caption(), L"---");
  EXPECT_EQ(off->Panel_DancerVoltMis_dat->Caption(), L"-----");
}

// The winder pages' live values as the drive reports them, read through a
// maker's table that names them.
class WinderMonitorLiveTest : public WithMakersTable<WinderSubPagesTest, ApplyWinderMonitorMakerTable> {};

TEST_F(WinderMonitorLiveTest, TheRemotePagesLiveValuesShowTheDrivesNumbersScaledWithTheirSign) {
  // Type 2 shows both groups on a winder, so the unwinder's and the wire guide's live panels can
  // be checked on one page.
  SetLive(kAppType, 2);
  Vc2frm_Winder_CtrlRemote::Unit().PageCreate(0, host);
  TVC2Frame_Winder_CtrlRemote* p = VC2Frame_Winder_CtrlRemote(0);
  ASSERT_NE(p, nullptr);
  // Dancer voltage and wire-guide current are signed hundredths, the two speeds and the position
  // signed whole numbers: -101 as a current reads -1.01. Values just around 0 and 100 check the
  // leading zeros and the sign, and the extremes check that no width is cut.
  const struct Case {
    int16_t dancer, unwinderSpeed;
    int32_t position;
    int16_t current, guideSpeed;
    const wchar_t *dancerText, *unwinderText, *positionText, *currentText, *guideText;
  } cases[] = {
      {0, 1, 2, 3, 4, L"0.00", L"1", L"2", L"0.03", L"4"},
      {99, -1, -2, 100, -4, L"0.99", L"-1", L"-2", L"1.00", L"-4"},
      {101, 32767, 2147483647, -1, -32768, L"1.01", L"32767", L"2147483647", L"-0.01", L"-32768"},
      {-32768, -32768, INT32_MIN, 32767, 32767, L"-327.68", L"-32768", L"-2147483648", L"327.67", L"32767"},
      {-100, 1000, 65536, -101, -1000, L"-1.00", L"1000", L"65536", L"-1.01", L"-1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.positionText);
    link->SetDrive(kPlaceLive + Vc2Fields::kVoltDancer.offset, &c.dancer, 2);
    link->SetDrive(kPlaceLive + Vc2Fields::kMeasuredUnwinderVelocity.offset, &c.unwinderSpeed, 2);
    // The position is the one 4-byte value. 65536 in the last case has its low 16 bits all zero,
    // so a 2-byte read would show 0.
    link->SetDrive(kPlaceLive + Vc2Fields::kMeasuredPosWireGuide.offset, &c.position, 4);
    link->SetDrive(kPlaceLive + Vc2Fields::kMeasuredWireGuideCurrent.offset, &c.current, 2);
    link->SetDrive(kPlaceLive + Vc2Fields::kMeasuredWireGuideVelocity.offset, &c.guideSpeed, 2);
    Run(Vc2frm_Winder_CtrlRemote::Unit(), 300);
    EXPECT_EQ(p->Panel_DancerVoltMis_dat->Caption(), c.dancerText);
    EXPECT_EQ(p->Panel_SvolgitoreVelMis_dat->Caption(), c.unwinderText);
    EXPECT_EQ(p->Panel_GuidafiloPosMis_dat->Caption(), c.positionText);
    EXPECT_EQ(p->Panel_GuidafiloCorMis_dat->Caption(), c.currentText);
    EXPECT_EQ(p->Panel_GuidafiloVelMis_dat->Caption(), c.guideText);
  }
}

// The line encoder page: the radii unsigned tenths, the motor's velocity a
// signed whole number, the line speed signed thousandths.
TEST_F(WinderMonitorLiveTest, TheLineEncoderPagesLiveValuesShowTheDrivesNumbersScaledWithTheirSign) {
  Vc2frm_Winder_EncoderLinea::Unit().PageCreate(0, host);
  TVC2Frame_Winder_EncoderLinea* p = VC2Frame_Winder_EncoderLinea(0);
  ASSERT_NE(p, nullptr);
  // The same bit pattern reads differently by field: 0x8000 as a radius is 32768 tenths, 3276.8,
  // while -32768 as a line speed is -32.768. A radius treated as signed would show a minus here.
  const struct Case {
    uint16_t winder, unwinder;
    int16_t motor, line;
    const wchar_t *winderText, *unwinderText, *motorText, *lineText;
  } cases[] = {
      {0, 9, 0, 1, L"0.0", L"0.9", L"0", L"0.001"},
      {10, 11, -1, -1, L"1.0", L"1.1", L"-1", L"-0.001"},
      {0xFFFF, 0x8000, 32767, 999, L"6553.5", L"3276.8", L"32767", L"0.999"},
      {1000, 1, -32768, -32768, L"100.0", L"0.1", L"-32768", L"-32.768"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.motorText);
    link->SetDrive(kPlaceLive + Vc2Fields::kWinderRadius.offset, &c.winder, 2);
    link->SetDrive(kPlaceLive + Vc2Fields::kUnwinderRadius.offset, &c.unwinder, 2);
    link->SetDrive(kPlaceLive + Vc2Fields::kWinderMotorVelocity.offset, &c.motor, 2);
    link->SetDrive(kPlaceLive + Vc2Fields::kWinderLineSpeed.offset, &c.line, 2);
    // All four values are set before the run, so one stretch of polling has to bring each of them
    // to its own panel.
    Run(Vc2frm_Winder_EncoderLinea::Unit(), 300);
    EXPECT_EQ(p->Panel_AvvolgitoreRaggio_dat->Caption(), c.winderText);
    EXPECT_EQ(p->Panel_SvolgitoreRaggio_dat->Caption(), c.unwinderText);
    EXPECT_EQ(p->Panel_vel_enc_linea_rpm_dat->Caption(), c.motorText);
    EXPECT_EQ(p->Panel_vel_enc_linea_mms_dat->Caption(), c.lineText);
  }
}

TEST_F(WinderSubPagesTest, AWireGuideShowsEightLockedEditorsAndThePhaseShiftWithOneDecimal) {
  SetLive(kRole, 2);
  const int16_t phase = -125;
  SetLiveBytes(kLiveRemotePhase, &phase, 2);
  Vc2frm_Winder_CtrlRemote::Unit().PageCreate(0, host);
  TVC2Frame_Winder_CtrlRemote* p = VC2Frame_Winder_CtrlRemote(0);
  EXPECT_FALSE(p->GroupBox_Svolgitore->Visible());
  EXPECT_TRUE(p->GroupBox_Guidafilo->Visible());
  // The eight wire-guide editors follow the three of the unwinder, hence 3 to 10. The last one is
  // the phase shift, where -125 tenths reads -12.5.
  for (int i = 3; i < 11; ++i) EXPECT_FALSE(p->Editors()[i]->Host()->Enabled()) << i;
  EXPECT_EQ(p->MemoOf(10)->Text(), L"-12.5");
  EXPECT_FALSE(p->ComboBox_hp_modo->Visible());
  EXPECT_TRUE(p->Panel_hp_modo_dat->Visible());
  // Showing the received value does not move the binding: the editor still belongs to the slave's
  // own image field, and only its text comes from the live area.
  EXPECT_EQ(p->Editors()[10]->FieldAddress(), _VC2.DriveImage[0] + kPhaseSpeed);
}

}  // namespace

namespace {

TEST_F(WinderSubPagesTest, ASlaveFollowsTheValuesItReceivesFromItsWinder) {
  SetLive(kRole, 2);
  Vc2frm_Winder_CtrlRemote::Unit().PageCreate(0, host);
  TVC2Frame_Winder_CtrlRemote* p = VC2Frame_Winder_CtrlRemote(0);
  const int16_t phase = -250;
  // Unlike the tests that fill the live area beforehand, this one changes the drive after the page
  // exists, so the new values must arrive by polling and refresh the locked editors.
  link->SetDrive(kPlaceLive + kLiveRemotePhase, &phase, 2);
  const uint16_t stepMode = 1;
  // Live offset 406 holds the wire-guide mode sent by the winder. The value 1 is shown as text
  // because a slave has no choice to make.
  link->SetDrive(kPlaceLive + 406, &stepMode, 2);
  Run(Vc2frm_Winder_CtrlRemote::Unit(), 400);
  EXPECT_EQ(p->MemoOf(10)->Text(), L"-25.0");
  EXPECT_EQ(p->Panel_ModoGuidafilo_dat->Caption(), L"Step mode");
  // The image keeps the drive's own value of the field.
  EXPECT_EQ(Img(0, kPhaseSpeed), 0);
  // Following the winder must not count as an edit, or each received value would be sent back to
  // the drive as a parameter write.
  EXPECT_TRUE(Writes().empty());
}

}  // namespace

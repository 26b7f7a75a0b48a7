// "Dati Motore": the pole pitch read from the drive, the pole combo, the
// editors' limits, the layout by motor type, the two lists by bus type,
// the auto-phasing reset, the refresh from the drive and the exports the
// calibration windows call.
#include "Vc1PageFixture.h"
#include "vc1/pages/Vc1PageFrameHooks.h"

using namespace vc1pagetest;

namespace {

// Image offsets as the drive's documentation gives them (the page takes
// its own from the dictionary, so a row that moves fails here).
enum : uint32_t {
  // Byte offsets into a drive image. The pole pitch fills four bytes, 124 to 127, and goes through
  // the fixture's 32-bit helpers; the other fields are read and set as 16-bit words.
  kOffPolePitch = 124,
  kOffMotorType = 132,
  kOffNominalSpeed = 134,
  kOffNominalVoltage = 142,
  kOffPolePairs = 150,
};

// Runs the motor page alone against the test link, without the VC1 frame. Image 0 belongs to the
// live view and image 1 to the second view, and a test reaches the drive's own copy through the
// link.
class MotorPage : public Vc1OnePageTest<TVC1Frame_motore, &VC1Frm_motore::Unit> {
 protected:

  // Image 0 is filled first and then copied to the drive, so both sides agree when a test starts.
  // A later difference therefore comes from the test itself, either a choice on the page or a
  // value set on the drive.
  void SetUp() override {
    Vc1PageTest::SetUp();
    SetLive(kOffMotorType, 0);
    SetLive(kOffPolePairs, 4);
    SetLive(kOffNominalVoltage, 230);
    SetPolePitch(0, 1000);
    link->LoadDriveFromImage0();
  }
  // The pitch is copied as raw bytes, so the image holds it in the host's byte order. The copy
  // goes to the image alone; nothing reaches the drive until the image is loaded into it.
  static void SetPolePitch(int view, uint32_t v) { std::memcpy(_VC1.DriveImage[view] + kOffPolePitch, &v, 4); }
  static uint32_t PolePitch(int view) {
    uint32_t v;
    std::memcpy(&v, _VC1.DriveImage[view] + kOffPolePitch, 4);
    return v;
  }
};

// The pitch is a whole number shown divided by 1000: 0x00012345 is 74565 and shows as 74.565. The
// first half reads it under Modbus, the second under CANopen, and both must end in the same kind
// of text.
TEST_F(MotorPage, OverModbusThePolePitchOfTheDriveShowsWithThreeDecimals) {
  SetLive(kOffMotorType, 1);
  Create();
  // The drive holds 0x00012345: registers 0x0001 and 0x2345.
  link->SetDriveU32(kOffPolePitch, 0x00012345u);
  // The drive's value was changed after the page was created, so only a poll can bring it into
  // image 0 and the editor.
  Run(unit, 250);
  EXPECT_EQ(PolePitch(0), 0x00012345u);
  EXPECT_EQ(Page()->MemoPolePitch->Memo->Text(), L"74.565");
  EXPECT_TRUE(link->Writes().empty());
  // Under CANopen the same value is one object.
  unit.PageDestroy(0);
  // The bus type changes while no page exists, and the watch lists then drop what they resolved
  // for Modbus. Otherwise the new page could go on polling with the old bus's resolution.
  SetControlType(2);
  for (PageWatchList* l : unit.Lists()) l->ForgetResolution();
  // Image and read-back copy both return to 1000, which removes the 74565 left by the Modbus half.
  // The 1000000 set on the drive below is then a real change for the poll to find.
  SetPolePitch(0, 1000);
  link->SetReadBackU32(kOffPolePitch, 1000);
  Create();
  link->SetDriveU32(kOffPolePitch, 1000000);
  Run(unit, 250);
  EXPECT_EQ(Page()->MemoPolePitch->Memo->Text(), L"1000.000");
}

// The combo counts poles while the image stores pairs. Its 25 items run in steps of two, so item
// 24 is (24 + 1) * 2 = 50 poles and is stored as 25 pairs; the 4 pairs from the set-up show as 8.
TEST_F(MotorPage, PolePairsShowAsPolesAndAChosenPoleCountStoresItsPairs) {
  Create();
  EXPECT_EQ(Page()->ComboBox_poli_motore_rotativo->Items->Count(), 25);
  EXPECT_EQ(Page()->ComboBox_poli_motore_rotativo->Text(), L"8");
  link->Clear();
  UiTest::SelectComboItem(Page()->ComboBox_poli_motore_rotativo, 24);
  EXPECT_EQ(Page()->ComboBox_poli_motore_rotativo->Text(), L"50");
  EXPECT_EQ(Img(0, kOffPolePairs), 25);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kOffPolePairs);
  EXPECT_EQ(link->DriveU16(kOffPolePairs), 25);
}

// Each row types one value at or just past a limit. A pitch of 1000.000 is stored as 1000000 and
// accepted, while 1000.001 would be 1000001 and is refused. For the voltage 9 is refused and 10
// accepted. A refused value leaves the earlier 1000 or 230 in the image.
TEST_F(MotorPage, TypedValuesAreCheckedAgainstThePagesLimits) {
  const struct {
    bool pitch;
    const wchar_t* typed;
    bool accepted;
    uint32_t stored;
  } cases[] = {
      {true, L"1000.000", true, 1000000}, {true, L"1000.001", false, 1000}, {true, L"0.001", true, 1},
      {false, L"9", false, 230},          {false, L"10", true, 10},         {false, L"460", true, 460},
  };
  SetLive(kOffMotorType, 1);  // a linear motor: the pitch is shown
  Create();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::wstring(c.typed));
    // Each row starts again from 1000 and 230, reloaded into the editors. Without this an accepted
    // value from the row before would be what a refused entry leaves behind.
    SetPolePitch(0, 1000);
    SetImg(0, kOffNominalVoltage, 230);
    unit.PageLoad(0);
    link->Clear();
    boxes->Clear();
    if (c.pitch) {
      UiTest::TypeText(Page()->MemoPolePitch->Memo, c.typed);
      EXPECT_EQ(PolePitch(0), c.stored);
    } else {
      UiTest::TypeText(Page()->MemoNominalVoltage->Memo, c.typed);
      EXPECT_EQ(Img(0, kOffNominalVoltage), c.stored);
    }
    // A refusal is reported in exactly one message box, and an accepted value raises none.
    EXPECT_EQ(boxes->Count(), c.accepted ? 0 : 1);
    const auto w = Writes();
    if (c.accepted) {
      ASSERT_EQ(w.size(), 1u);
      EXPECT_EQ(w[0].place, c.pitch ? kOffPolePitch : kOffNominalVoltage);
      if (c.pitch)
        EXPECT_EQ(link->DriveU32(kOffPolePitch), c.stored);
      else
        EXPECT_EQ(link->DriveU16(kOffNominalVoltage), c.stored);
    }
  }
}

int g_layouts[2];  // the frame told of a type change: [0] offline, [1] live

// The set-up leaves a rotary motor, type 0, so the rows begin with type 2 and come back to 0 last.
// Each choice is thus a real change, and the last row proves that the controls hidden by the
// others return.
TEST_F(MotorPage, ThePoleControlsFollowTheMotorType) {
  // The hooks are global and outlive this test, so they are saved here and put back at the end.
  const Vc1PageFrameHooks saved = g_Vc1PageFrame;
  g_layouts[0] = g_layouts[1] = 0;
  // The lambda captures nothing; it can count because the counters stand at namespace scope. They
  // are cleared just above, so the totals belong to this test alone.
  g_Vc1PageFrame.MotorTypeChanged = [](bool live) { ++g_layouts[live ? 1 : 0]; };
  Create();
  const struct {
    int item;
    bool poles, combo, linear, pitch;
    const wchar_t* speedUnit;
  } cases[] = {
      {2, false, true, false, false, L"[rpm]"},  // brushed DC: neither poles nor pitch
      {1, true, false, true, true, L"[mm/s]"},   // linear: fixed "2 " and the pitch
      {0, true, true, false, false, L"[rpm]"},   // rotary: the pole combo again
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    link->Clear();
    UiTest::SelectComboItem(Page()->ComboBox_motor_type, c.item);
    EXPECT_EQ(Img(0, kOffMotorType), c.item);
    EXPECT_EQ(Page()->Panel_poli_motore->Visible(), c.poles);
    // The combo and the fixed linear panel are checked only when the panel around them is shown,
    // since their own state does not matter to the user while it is hidden.
    if (c.poles) {
      EXPECT_EQ(Page()->ComboBox_poli_motore_rotativo->Visible(), c.combo);
      EXPECT_EQ(Page()->Panel_poli_motore_linear->Visible(), c.linear);
    }
    EXPECT_EQ(Page()->FlowPanel_passo_polare->Visible(), c.pitch);
    const std::wstring speed = Page()->FlowPanel_vel_nom->Caption();
    EXPECT_NE(speed.find(c.speedUnit), std::wstring::npos) << speed;
    const auto w = Writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].place, kOffMotorType);
  }
  EXPECT_EQ(Page()->Panel_poli_motore_linear->Caption(), L"2 ");
  // The frame's monitor panels follow each choice of the live view.
  EXPECT_EQ(g_layouts[1], 3);
  EXPECT_EQ(g_layouts[0], 0);
  g_Vc1PageFrame = saved;
}

// Both views have a page open, and the current view index decides which one is in use. The click
// in view 1 must leave the variable and the drive alone; the same click in view 0 clears it and
// sends one write.
TEST_F(MotorPage, TheAutophasingResetWritesTheDriveVariableOnlyFromTheLiveView) {
  Create();
  _VxCm.CurrentViewIndex = 1;
  Create(1);
  link->Clear();
  // A value other than zero, so that a reset from the wrong view would show.
  _VC1.Bus.EncoderAutoPhasing = 7;
  UiTest::Click(Page(1)->BitBtn_reset_encoder_autofasa);
  EXPECT_EQ(_VC1.Bus.EncoderAutoPhasing, 7);
  EXPECT_TRUE(Writes().empty());
  _VxCm.CurrentViewIndex = 0;
  UiTest::Click(Page(0)->BitBtn_reset_encoder_autofasa);
  EXPECT_EQ(_VC1.Bus.EncoderAutoPhasing, 0);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  // The reset goes out as a variable write with its own index, not as a write to a place in the
  // image as the page's fields do.
  EXPECT_EQ(w[0].command, CMD_WRITE_VAR);
  EXPECT_EQ(w[0].index, 0x0160);
  EXPECT_EQ(w[0].value, 0u);
}

// Type 1 is Modbus and takes the drive's change; type 0 has no fieldbus and keeps the page's
// values. With 3 pairs on the drive the combo reads 6 in the first case and stays at 8 in the
// second.
TEST_F(MotorPage, ADriveChangeOfTypeAndPolesReachesTheCombosUnderAFieldbusOnly) {
  for (uint16_t type : {1, 0}) {
    SCOPED_TRACE(type);
    SetControlType(type);
    SetLive(kOffMotorType, 0);
    SetLive(kOffPolePairs, 4);
    // The round before left type 2 and 3 pairs on the drive, so it is loaded again before the page
    // is created.
    link->LoadDriveFromImage0();
    Create();
    link->SetDriveU16(kOffMotorType, 2);
    link->SetDriveU16(kOffPolePairs, 3);
    Run(unit, 250);
    const bool taken = type != 0;
    EXPECT_EQ(Img(0, kOffMotorType), taken ? 2 : 0);
    EXPECT_EQ(Page()->ComboBox_motor_type->ItemIndex(), taken ? 2 : 0);
    // Motor type 2 hides the pole panel, so its visibility tells whether the layout followed the
    // new type too.
    EXPECT_EQ(Page()->Panel_poli_motore->Visible(), !taken);
    EXPECT_EQ(Page()->ComboBox_poli_motore_rotativo->Text(), taken ? L"6" : L"8");
    EXPECT_TRUE(link->Writes().empty()) << "a refresh sends nothing back";
    unit.PageDestroy(0);
  }
}

// Two levels of refresh are told apart: showing the values redraws the editors only, while loading
// also sets the combos and the layout. The image is changed behind the page's back, and neither
// call may send anything to the drive.
TEST_F(MotorPage, TheCalibrationWindowsRedisplayThePage) {
  // Without a page nothing happens.
  Vc1MotorePageShowValues(0);
  Vc1MotorePageLoad(0);
  Create();
  SetPolePitch(0, 2500);
  SetImg(0, kOffMotorType, 1);
  Vc1MotorePageShowValues(0);
  // 2500 in the image divided by 1000, with its three decimals kept.
  EXPECT_EQ(Page()->MemoPolePitch->Memo->Text(), L"2.500");
  EXPECT_EQ(Page()->ComboBox_motor_type->ItemIndex(), 0) << "only the editors";
  Vc1MotorePageLoad(0);
  EXPECT_EQ(Page()->ComboBox_motor_type->ItemIndex(), 1);
  EXPECT_TRUE(Page()->FlowPanel_passo_polare->Visible());
  EXPECT_TRUE(Writes().empty());
}

}  // namespace

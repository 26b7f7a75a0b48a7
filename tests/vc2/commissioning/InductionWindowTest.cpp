// The induction-motor identification window and the curve arithmetic it
// relies on.
#include <cmath>

#include "CalibFixture.h"
#include "scope/Diagramxlt/Diagramxlt.h"
#include "vc2/commissioning/Vc2formxmotimtar.h"
#include "vc2/main/Vc2Commissioning.h"

namespace proctest {
namespace {

// Gives each of the 16 points its own value, 0.001 above the one before, so a result names the
// point it came from: Curve(2.0f, 0.1f, 0.2f) has A[1] = 0.101 and B[2] = 0.202.
MagnetisingCurve Curve(float step, float a0, float b0) {
  MagnetisingCurve c;
  c.Step = step;
  for (int k = 0; k < 16; ++k) {
    c.A[k] = a0 + 0.001f * k;
    c.B[k] = b0 + 0.001f * k;
  }
  return c;
}

TEST(LmCurve, ValueAndStepAcrossTheSteps) {
  const MagnetisingCurve c = Curve(2.0f, 0.1f, 0.2f);
  EXPECT_FLOAT_EQ(LmValue(1.5f, c, false), 0.1f) << "below one step: point 0";
  EXPECT_FLOAT_EQ(LmValue(-1.5f, c, false), 0.1f) << "the magnitude counts";
  EXPECT_FLOAT_EQ(LmValue(4.0f, c, false), c.A[1]) << "exactly 2 steps: point 1";
  // 5 over a step of 2 is 2.5 steps. Point k lies at k + 1 steps, so the value is halfway between
  // points 1 and 2; LmStep below takes the same 2.5 without interpolating and lands on point 2.
  EXPECT_FLOAT_EQ(LmValue(5.0f, c, false), (c.A[1] + c.A[2]) / 2);
  EXPECT_FLOAT_EQ(LmValue(32.0f, c, false), c.A[15]) << "16 steps on: point 15";
  EXPECT_FLOAT_EQ(LmValue(1000.0f, c, true), c.B[15]);
  EXPECT_FLOAT_EQ(LmStep(5.0f, c, true), c.B[2]);
  EXPECT_FLOAT_EQ(LmStep(40.0f, c, true), c.B[15]);
  MagnetisingCurve zero;
  EXPECT_EQ(LmValue(3.0f, zero, false), 0.0f);
  EXPECT_EQ(LmStep(3.0f, zero, false), 0.0f);
}

TEST(LmCurve, ValidationZeroesWhatFailsItsCheck) {
  MagnetisingCurve c = Curve(0.00001f, 0.1f, 0.2f);
  CurveValidity v = ValidateMagnetisingCurve(c);
  EXPECT_FALSE(v.A);
  EXPECT_FALSE(v.B);
  EXPECT_EQ(c.A[3], 0.0f);
  EXPECT_EQ(c.Step, 0.0f);
  c = Curve(1.0f, 0.1f, 0.2f);
  // One bad point is enough to zero the whole of table B, while table A stays as it was.
  c.B[7] = 5.5f;
  v = ValidateMagnetisingCurve(c);
  EXPECT_TRUE(v.A);
  EXPECT_FALSE(v.B);
  EXPECT_EQ(c.B[0], 0.0f);
  EXPECT_FLOAT_EQ(c.A[0], 0.1f) << "table A kept";
  c = Curve(1.0f, 0.1f, 0.2f);
  // Comparisons with NaN are false, so a check written only as "too large" or "too small" would
  // let it through.
  c.A[0] = std::nanf("");
  EXPECT_FALSE(ValidateMagnetisingCurve(c).A);
}

// Sets up the live view with a rated current and the dictionary that field writes need. StartRun
// checks that procedure 16 was started, and the tests then feed the phases of a run as blocks 15,
// with a Tick after each.
class InductionTest : public ProcWindowTest<TVC2FormMotImTar, VC2FormMotImTar> {
 protected:
  void SetUp() override {
    ProcTest::SetUp();
    DevSelectVc2Dictionary();
    SetImg16(0, 222, 1000);  // rated current 10 A
  }
  void TearDown() override {
    // The window goes first, while the hooks and the base fixture it may use are still there; the
    // hooks are global and are reset for the next test.
    Destroy();
    g_Vc2PageRefresh = Vc2PageRefreshHooks{};
    ProcTest::TearDown();
  }
  static void StoreCurve(int view, const MagnetisingCurve& c) { CurveToBytes(c, _VC2.DriveImage[view] + 672); }
  void StartRun() {
    UiTest::Click(w->BitBtn_start);
    ASSERT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{16, 1}}));
    SetTestMode(true);
  }
  static Bytes F32(float f) {
    Bytes b;
    PutF32(b, f);
    return b;
  }
};

TEST_F(InductionTest, OpeningRewritesNeitherTheStoredCurveNorField660) {
  MagnetisingCurve bad = Curve(0.000005f, 0.1f, 0.2f);
  StoreCurve(0, bad);
  SetImg32(0, 656, 500);  // 5.00 A, set by hand (mode 0)
  SetImg32(0, 660, 12345);
  // 132 bytes are the step and two tables of 16 values, 33 floats of 4 bytes.
  uint8_t before[132];
  std::memcpy(before, _VC2.DriveImage[0] + 672, 132);
  Open();
  for (int t = 0; t < 5; ++t) Tick();
  EXPECT_EQ(std::memcmp(before, _VC2.DriveImage[0] + 672, 132), 0);
  EXPECT_EQ(Img32(0, 660), 12345u);
  EXPECT_EQ(w->WorkCurve().Step, 0.0f) << "shown zeroed";
  EXPECT_EQ(w->Panel_Lm_dat->Caption(), L"-----");
  EXPECT_TRUE(WritePlaces().empty());
}

TEST_F(InductionTest, EditingTheCurrentComputesField660AndSendsItOnTheLiveView) {
  StoreCurve(0, Curve(2.0f, 0.1f, 0.2f));
  SetImg32(0, 656, 0);
  Open();
  Tick();
  UiTest::TypeText(w->ImEditor()->Memo, L"2.00");
  Tick();
  EXPECT_EQ(Img32(0, 656), 200u);
  // x = 2 A x 1.4142135 = 2.83 A peak: between points 0 and 1 of table A.
  const float lm = LmValue(2.0f * 1.4142135f, w->WorkCurve(), false);
  // 2.83 / 2 is 1.414 steps, so table A gives 0.1 + 0.414 x 0.001 = 0.100414, stored times 10^5
  // and cut to 10041.
  EXPECT_EQ(Img32(0, 660), static_cast<uint32_t>(lm * 1e5f));
  EXPECT_EQ(WritePlaces(), (std::vector<uint32_t>{656, 660}));
}

TEST_F(InductionTest, OfflineEditsChangeTheOfflineCopyOnly) {
  _VxCm.CurrentViewIndex = 1;
  StoreCurve(1, Curve(2.0f, 0.1f, 0.2f));
  SetImg32(0, 660, 7);
  Open();
  EXPECT_FALSE(w->BitBtn_start->Visible());
  link->SetFwCompatible(false);  // no drive at all
  // 500 ms without a link is past the hold, so the edit shows that the offline view needs no
  // drive.
  Tick(500);
  UiTest::TypeText(w->ImEditor()->Memo, L"2.00");
  Tick();
  EXPECT_EQ(Img32(1, 656), 200u);
  EXPECT_NE(Img32(1, 660), 0u);
  EXPECT_EQ(Img32(0, 660), 7u);
  EXPECT_TRUE(WritePlaces().empty());
}

TEST_F(InductionTest, CompletionWritesTheResultsWithTableAWhenBIsInvalid) {
  SetImg32(0, 656, 300);  // 3 A set by hand
  int refreshed = -1;
  static int* seen;
  seen = &refreshed;
  g_Vc2PageRefresh.MotorIdentEditors = [](uint8_t v) { *seen = v; };
  Open();
  Tick();
  StartRun();
  // Layout of the phase 0 data: the resistance as a float, 8 bytes left at 0, a 16-bit 0, the
  // count 4 and then the four table bytes.
  Bytes p0 = F32(0.5f);
  p0.insert(p0.end(), 8, 0);
  PutLe16(p0, 0);
  p0.push_back(4);
  for (uint8_t b : {1, 2, 3, 4}) p0.push_back(b);
  // The first block of a run names the procedure; its data show from the
  // next block on.
  Deliver(15, IdentBlock(1, 11, 0, 0, p0));
  Tick();
  EXPECT_EQ(w->Panel_Rs_dat->Caption(), L"-----");
  Deliver(15, IdentBlock(1, 11, 0, 0, p0));
  Tick();
  EXPECT_EQ(w->Panel_Rs_dat->Caption(), L"0.50000");
  Deliver(15, IdentBlock(2, 11, 2, 0, F32(0.0025f)));
  Tick();
  MagnetisingCurve c = Curve(1.0f, 0.1f, 0.2f);
  c.B[3] = 6.0f;  // table B fails its check
  Bytes curve(132);
  CurveToBytes(c, curve.data());
  Deliver(15, IdentBlock(3, 11, 4, 0, curve));
  Tick();
  Bytes p5 = F32(1.0f);
  const Bytes tr = F32(0.125f);
  p5.insert(p5.end(), tr.begin(), tr.end());
  p5.push_back(0);
  Deliver(15, IdentBlock(4, 11, 5, 1, p5));
  Tick();
  EXPECT_FALSE(w->Run.S.Running);
  EXPECT_EQ(Img32(0, 652), 5000u);
  EXPECT_EQ(Img32(0, 656), 300u) << "set by hand: kept";
  const float lmA = LmValue(static_cast<float>(300 * 1.4142135 / 100), c, false);
  // The stored 300 is 3.00 A; its peak, 4.243 A, lies 4.243 steps along, so table A gives about
  // 0.10324 and the field 10324.
  EXPECT_EQ(Img32(0, 660), static_cast<uint32_t>(std::trunc(static_cast<double>(lmA) * 1e5)));
  // The expected value is cut the same way as the window's: 0.0025f lies just below 0.0025, so the
  // result is 24999, not 25000.
  EXPECT_EQ(Img32(0, 664), static_cast<uint32_t>(std::trunc(static_cast<double>(0.0025f) * 1e7)));
  EXPECT_EQ(Img32(0, 668), 125000u);
  EXPECT_EQ(_VC2.DriveImage[0][5472 + 3], 4);
  const MagnetisingCurve stored = CurveFromBytes(_VC2.DriveImage[0] + 672);
  EXPECT_FLOAT_EQ(stored.A[2], c.A[2]);
  EXPECT_EQ(stored.B[2], 0.0f) << "the invalid table is stored zeroed";
  EXPECT_EQ(refreshed, 0);
  EXPECT_EQ(w->Panel_Tr_dat->Caption(), L"125.00000");
}

TEST_F(InductionTest, AnImplausibleEstimatedCurrentStopsTheRun) {
  SetImg16(0, 620, 0x10);  // estimated by the drive
  Open();
  Tick();
  // The answer has to be queued before the click, since starting in this mode first puts up a
  // question.
  boxes->Answers.push_back(IDOK);  // "the motor must be free to rotate"
  StartRun();
  Deliver(15, IdentBlock(1, 11, 0, 0, Bytes(15, 0)));
  Tick();
  Deliver(15, IdentBlock(1, 11, 1, 0, F32(3.0f)));  // 3 A < 35 % of 10 A
  Tick();
  EXPECT_EQ(w->Panel_CorImPar->Caption(), L"3.000");
  // The 3 A are shown at once, but the limit of 3.5 A is applied when the next phase arrives, so
  // the run is still going here.
  EXPECT_TRUE(w->Run.S.Running);
  Deliver(15, IdentBlock(2, 11, 2, 0, F32(0.001f)));
  Tick();
  EXPECT_FALSE(w->Run.S.Running);
  EXPECT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{16, 0}}));
  ASSERT_GE(boxes->Count(), 2);
  EXPECT_EQ(boxes->Last().Text, L"Magnetizing current estimate error!\nCheck the rated voltage and rated current setting");
  EXPECT_EQ(Img32(0, 656), 0u);
}

TEST_F(InductionTest, TheModeComboWritesBit4AndSwapsEditorAndEstimate) {
  SetImg16(0, 620, 0x0101);
  Open();
  EXPECT_EQ(w->ComboBox_ImMotModeCorMagnetiz->ItemIndex(), 0);
  EXPECT_TRUE(WritePlaces().empty()) << "showing the mode writes nothing";
  EXPECT_TRUE(w->FlowPanel_CorLmPar->Visible());
  UiTest::SelectComboItem(w->ComboBox_ImMotModeCorMagnetiz, 1);
  // 0x0101 becomes 0x0111: bit 4 is set and the other bits of the field are kept.
  EXPECT_EQ(Img16(0, 620), 0x0111);
  EXPECT_FALSE(w->FlowPanel_CorLmPar->Visible());
  EXPECT_TRUE(w->Panel_CorImPar->Visible());
  EXPECT_EQ(WritePlaces(), (std::vector<uint32_t>{620}));
  // While the drive runs a test the mode cannot change.
  SetTestMode(true);
  Tick();
  EXPECT_FALSE(w->ComboBox_ImMotModeCorMagnetiz->Enabled());
}

TEST_F(InductionTest, CancellingTheQuestionStartsNothing) {
  SetImg16(0, 620, 0x10);
  Open();
  Tick();
  boxes->Answers.push_back(IDCANCEL);
  UiTest::Click(w->BitBtn_start);
  EXPECT_TRUE(ProcCalls().empty());
  EXPECT_FALSE(w->Run.S.Running);
}

}  // namespace
}  // namespace proctest

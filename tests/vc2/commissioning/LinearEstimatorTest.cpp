// The linear position-estimator calibration: the ratio and factor
// arithmetic, and the window over the recording fake of the message layer
// with block 17 through the real reply handler.
#include <algorithm>

#include "CalibFixture.h"
#include "tests/sim/vc2/SimVc2Calib.h"
#include "vc2/commissioning/Vc2CalibLinear.h"
#include "vc2/commissioning/Vc2InstallCommissioning.h"
#include "vc2/main/Vc2Commissioning.h"

namespace proctest {
namespace {

using simvc2::LinearValues;

// Takes the first pair of positions and sensor values up front, as the first ratio and the mm
// factors need no more; the second pairs default to 0.
LinearBlock Values(int64_t p1, int64_t p2, int32_t s1, int32_t s2, int32_t s3 = 0, int32_t s4 = 0, int64_t p3 = 0,
                   int64_t p4 = 0) {
  return {.P1 = p1, .P2 = p2, .S1 = s1, .S2 = s2, .S3 = s3, .S4 = s4, .P3 = p3, .P4 = p4};
}

TEST(LinearRatios, FixedNumeratorForTypeThreeAndDifferencesOtherwise) {
  // For type 3 the numerator is fixed at 1000 and the denominator counts thousandths of a turn of
  // 65536: 131072 gives 2000, 32768 gives 500. The other types take magnitudes of the differences,
  // 15000 + 5000 = 20000, and in the last case the span 0x100000010 keeps its low 32 bits, 16.
  const struct {
    const char* what;
    LinearBlock b;
    uint16_t type;
    uint32_t num1, den1;
  } cases[] = {
      {"type 3, two turns of the sensor", Values(123, -99999, 0, 131072), 3, 1000, 2000},
      {"type 3, backwards, half a turn", Values(0, 0, 32768, 0), 3, 1000, 500},
      {"type 0", Values(-5000, 15000, 300, 100), 0, 20000, 200},
      {"the low 32 bits of the position span", Values(-16, 0x100000000LL, -7, 7), 1, 16, 14},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const LinearRatio r = ComputeLinearRatio1(k.b, k.type);
    EXPECT_EQ(r.Num, k.num1);
    EXPECT_EQ(r.Den, k.den1);
  }
  // P3 and P4 differ by 3000 and P1 and P2 by 500, so the numerator tells which pair was used; the
  // denominator 60 - 10 = 50 comes from S3 and S4.
  const LinearBlock b = Values(100, 600, 0, 0, 10, 60, 1000, 4000);
  EXPECT_EQ(ComputeLinearRatio2(b, 0, true).Num, 3000u) << "manual: P3 and P4";
  EXPECT_EQ(ComputeLinearRatio2(b, 0, false).Num, 500u) << "automatic: P1 and P2 again";
  EXPECT_EQ(ComputeLinearRatio2(b, 0, false).Den, 50u);
}

TEST(LinearMmFactors, LengthTravelAndTheirRefusals) {
  // 1000 is 200000 x 5000 / 10^6; a span of 100 gives 0.5, which ends as 0 and is refused. For
  // type 3 the feed is the travel in hundredths of a mm cut to whole ones, 12345 to 123, so 99
  // gives 0.
  const struct {
    const char* what;
    uint16_t type;
    int64_t span;
    int32_t travel;
    uint32_t length;
    bool ok;
    uint32_t num, feed;
  } cases[] = {
      {"increment length 5000", 0, 200000, 0, 5000, true, 200000, 1000},
      {"type 3: travel 123.45 mm", 3, 200000, 12345, 0, true, 200000, 123},
      {"length 0", 0, 200000, 0, 0, false, 0, 0},
      {"feed rounds to 0", 0, 100, 0, 5000, false, 0, 0},
      {"type 3 travel below 1 mm", 3, 200000, 99, 0, false, 0, 0},
      {"feed past 32 bits", 0, INT64_MAX, 0, 4000000000u, false, 0, 0},
      {"no movement", 3, 0, 12345, 0, false, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const LinearMmFactors f = ComputeLinearMmFactors(Values(0, k.span, 0, 0), k.type, k.travel, k.length);
    EXPECT_EQ(f.Ok, k.ok);
    if (!k.ok) continue;
    EXPECT_EQ(f.Num, k.num);
    EXPECT_EQ(f.Feed, k.feed);
  }
}

int64_t g_sensor = 0;
int g_pidPosLoads = 0;

// Drives the linear calibration window with clicks on one side and block 17 on the other; Block
// delivers and ticks in one step. The two hooks stand in for the position-regulator page: one
// supplies a sensor position, the other counts page loads for view 0.
class LinearTest : public ProcTest {
 protected:
  TVC2Form_tar_pos_est_linear* w = nullptr;

  void SetUp() override {
    ProcTest::SetUp();
    DevSelectVc2Dictionary();
    SetImg16(0, 222, 1000);
    // Both 32-bit halves are non-zero, so the offset fields can be told apart: 0x23456789 goes to
    // 848 and 0x1 to 852.
    g_sensor = 0x0000000123456789LL;
    g_pidPosLoads = 0;
    g_Vc2PageRefresh.PidPosSensorValue = [] { return g_sensor; };
    g_Vc2PageRefresh.PidPosPageLoad = [](uint8_t view) { g_pidPosLoads += view == 0; };
  }
  void TearDown() override {
    Destroy();
    g_Vc2PageRefresh = Vc2PageRefreshHooks{};
    ProcTest::TearDown();
  }
  void Open(bool manual, bool mm = false) {
    // The options are set before the window is built, and the whole byte is replaced, so no other
    // option is left over from an earlier test.
    Settings.DriveOptions = static_cast<uint8_t>((manual ? OPT_LINEAR_CAL_MANUAL : 0) | (mm ? OPT_LINEAR_CAL_MM : 0));
    w = OpenWindow<TVC2Form_tar_pos_est_linear>(VC2Form_tar_pos_est_linear,
                                                [](auto* f) { return f->Timer_monitor_com; });
  }
  void Destroy() { CloseWindow(w, VC2Form_tar_pos_est_linear); }
  void Tick(uint32_t ms = 10) {
    clock->Advance(ms);
    w->MonitorTick();
  }
  void StartRun(uint16_t command) {
    Tick();
    UiTest::Click(w->BitBtn_start);
    ASSERT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{18, command}}));
    SetTestMode(true);
    Tick();
  }
  void Block(uint8_t flags, const LinearValues& v) {
    Deliver(17, simvc2::LinearBlock(flags, v));
    Tick();
  }
  // Copies S1 and S2 to S3 and S4. Automatic mode takes P1 and P2 for both ratios, so both come
  // out equal.
  static LinearValues Auto(int64_t p1, int64_t p2, int32_t s1, int32_t s2) {
    LinearValues v;
    v.P1 = p1;
    v.P2 = p2;
    v.S1 = s1;
    v.S2 = s2;
    v.S3 = s1;
    v.S4 = s2;
    return v;
  }
  // The order of the writes is left open; the tests compare which fields were written.
  static std::vector<uint32_t> Sorted(std::vector<uint32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  UnicodeString Message() const { return MessageText(w->RichEdit_taratura); }
};

TEST_F(LinearTest, AutomaticCompletionWritesRatiosPositionsAndTheOffset) {
  Open(false);
  EXPECT_FALSE(w->BitBtn_save->Visible());
  EXPECT_FALSE(w->SpeedButton_jog_pos->Visible());
  StartRun(1);
  EXPECT_EQ(Message(), L"Data acquisition");
  Block(0, {});
  EXPECT_TRUE(WritePlaces().empty());
  Block(1, Auto(70000, 80000, 300, 100));
  EXPECT_FALSE(w->Run.S.Running);
  // The positions go to 16-bit fields and wrap: 70000 - 65536 = 4464 and 80000 - 65536 = 14464.
  // The ratio is 80000 - 70000 over the magnitude of 100 - 300, so 10000 over 200.
  EXPECT_EQ(Img16(0, 1526), 4464);
  EXPECT_EQ(Img16(0, 1528), static_cast<uint16_t>(80000));
  EXPECT_EQ(Img32(0, 1468), 10000u);
  EXPECT_EQ(Img32(0, 1472), 200u);
  EXPECT_EQ(Img32(0, 3084), 10000u);
  EXPECT_EQ(Img32(0, 3088), 200u);
  EXPECT_EQ(Img32(0, 848), 0x23456789u);
  EXPECT_EQ(Img32(0, 852), 0x1u);
  EXPECT_EQ(Sorted(WritePlaces()), (std::vector<uint32_t>{848, 852, 1468, 1472, 1526, 1528, 3084, 3088}));
  EXPECT_EQ(w->Panel_pos_estern_iniziale->Caption(), L"70000");
  EXPECT_EQ(w->Panel_pos_factor_ext_den1->Caption(), L"200");
  EXPECT_EQ(Message(), L"Procedure completed Ok!");
  EXPECT_EQ(w->ProgressBar_tar_sensor->Position(), 100);
  EXPECT_EQ(g_pidPosLoads, 1);
  // A finished run is evaluated once.
  Deliver(17, simvc2::LinearBlock(1, Auto(1, 2, 3, 4)));
  Tick();
  EXPECT_TRUE(WritePlaces().empty());
}

TEST_F(LinearTest, TheMmOptionWritesThePositionFactorsUnlessTheLengthIsZero) {
  SetImg32(0, 3092, 5000);
  SetImg32(0, 1304, 7);
  SetImg32(0, 1308, 9);
  Open(false, true);
  EXPECT_TRUE(w->CheckBox_PosFattmm->Checked());
  StartRun(1);
  Block(1, Auto(0, 200000, 0, 1000));
  EXPECT_EQ(Img32(0, 1308), 1000u);
  EXPECT_EQ(Img32(0, 1304), 200000u);
  const auto places = WritePlaces();
  EXPECT_NE(std::find(places.begin(), places.end(), 1304u), places.end());
  EXPECT_NE(std::find(places.begin(), places.end(), 1308u), places.end());

  // An increment length of 0: refused, nothing at all is written.
  SetImg32(0, 3092, 0);
  // A value no ratio here would give, so a write of the ratios would be seen even though the mm
  // factors are what fails.
  SetImg32(0, 1468, 5);
  SetTestMode(false);
  StartRun(1);
  Block(1, Auto(0, 300000, 0, 1000));
  EXPECT_TRUE(WritePlaces().empty());
  EXPECT_EQ(Img32(0, 1308), 1000u);
  EXPECT_EQ(Img32(0, 1468), 5u);
  ASSERT_GE(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Position factors in mm cannot be computed: no data written!");
}

TEST_F(LinearTest, AZeroRatioAtAutomaticCompletionWritesNothing) {
  SetImg16(0, 1526, 77);
  Open(false);
  StartRun(1);
  Block(1, Auto(0, 5000, 40, 40));  // the sensor did not move: den 0
  EXPECT_TRUE(WritePlaces().empty());
  EXPECT_EQ(Img16(0, 1526), 77);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Invalid gear ratios (zero value): no data written!");
  EXPECT_NE(Message().find(L"Attention: Incomplete Tuning!"), std::wstring::npos);
}

TEST_F(LinearTest, ADirectionErrorSavesNothing) {
  Open(false);
  StartRun(1);
  // Flags 3 is the completion bit with the error bit 2 added; the run ends but its values are
  // dropped.
  Block(3, Auto(0, 5000, 0, 40));
  EXPECT_TRUE(WritePlaces().empty());
  EXPECT_EQ(Message(), L"Attention: Incomplete Tuning!\r\nDirection error");
  EXPECT_FALSE(w->Run.S.Running);
}

TEST_F(LinearTest, ManualModeMeasuresWhileACalibrationButtonIsDownAndSavesTheRatios) {
  SetImg16(0, 1526, 77);
  Open(true);
  EXPECT_TRUE(w->BitBtn_save->Visible());
  EXPECT_FALSE(w->CheckBox_PosFattmm->Enabled());
  StartRun(3);
  // Jog and calibration buttons re-send the command with their bit.
  UiTest::Click(w->SpeedButton_jog_pos);
  // Command 3 is run (1) and manual (2); the button held adds its own bit, and pressing another
  // replaces it: 3 | 0x04, then 3 | 0x10 without the 0x04.
  EXPECT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{18, 3 | 0x04}}));
  UiTest::Click(w->SpeedButton_tar_pos);
  EXPECT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{18, 3 | 0x10}}));
  EXPECT_EQ(w->Panel_pos_factor_ext_num1->Font->Color(), clBlue);
  LinearValues v;
  v.P1 = -5000;
  v.P2 = 15000;
  v.S1 = 300;
  v.S2 = 100;
  Block(0, v);
  EXPECT_EQ(w->Panel_pos_factor_ext_num1->Caption(), L"20000");
  EXPECT_EQ(w->Panel_pos_factor_ext_den1->Caption(), L"200");
  EXPECT_EQ(w->Panel_pos_factor_ext_num2->Caption(), L"---") << "only the button held measures";
  Tick();
  // Save needs all four ratio values to be non-zero, and the second pair is measured only while
  // the other calibration button is held.
  EXPECT_FALSE(w->BitBtn_save->Enabled()) << "two ratio values are still 0";
  UiTest::Click(w->SpeedButton_tar_neg);
  // Reading the calls drops the command just sent, so the check after Stop sees that one alone.
  ProcCalls();
  v.P3 = 1000;
  v.P4 = 4000;
  v.S3 = 0;
  v.S4 = 30;
  Block(0, v);
  EXPECT_EQ(w->Panel_pos_factor_ext_num2->Caption(), L"3000");
  Tick();
  EXPECT_TRUE(w->BitBtn_save->Enabled());
  // Stop keeps the manual bit and the button held.
  UiTest::Click(w->BitBtn_stop);
  // Stop clears the run bit alone: 0x23 becomes 0x22.
  EXPECT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{18, 0x02 | 0x20}}));
  Tick();
  UiTest::Click(w->BitBtn_save);
  EXPECT_EQ(Sorted(WritePlaces()), (std::vector<uint32_t>{1468, 1472, 3084, 3088}));
  EXPECT_EQ(Img32(0, 3084), 3000u);
  EXPECT_EQ(Img32(0, 3088), 30u);
  EXPECT_EQ(Img16(0, 1526), 77) << "manual mode leaves the positions alone";
  ASSERT_GE(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Data Saved !");
}

TEST_F(LinearTest, ClosingARunSendsZero) {
  Open(true);
  StartRun(3);
  Destroy();
  // Closing sends a plain 0, without the manual bit that Stop would keep.
  EXPECT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{18, 0}}));
}

TEST_F(LinearTest, TheModeComboSwitchesTheLayoutAndIsKept) {
  Open(false);
  UiTest::SelectComboItem(w->ComboBox_SensorLinearTarMode, 1);
  EXPECT_TRUE(LinearCalManualMode());
  EXPECT_TRUE(w->BitBtn_save->Visible());
  EXPECT_EQ(w->Panel_pos_estern_iniziale_str->Font->Color(), TColor(0x808080));
  UiTest::SelectComboItem(w->ComboBox_SensorLinearTarMode, 0);
  EXPECT_FALSE(LinearCalManualMode());
  EXPECT_FALSE(w->BitBtn_save->Visible());
  UiTest::Click(w->CheckBox_PosFattmm);
  EXPECT_TRUE(LinearCalFactorsInMm());
}

TEST_F(ProcTest, ThePositionRegulatorOpenerShowsTheLinearWindow) {
  std::vector<UnicodeString> shown;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    // A modal form returns to its caller once ModalResult is set; without it the opener below
    // would not come back.
    shown.push_back(f.Name());
    f.ModalResult = mrCancel;
  });
  Vc2OpenCommissioning(g_Vc2Commissioning.LinearEstimator);
  EXPECT_EQ(shown, (std::vector<UnicodeString>{L"VC2Form_tar_pos_est_linear"}));
}

}  // namespace
}  // namespace proctest

// Motor page arithmetic: pole pairs, the induction-motor estimate and its
// stages, the estimate column, the V/Hz curve, "Align" and the grid
// editor's limits.
#include "vc2/main/logic/Vc2MotorCalc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Takes raw nameplate units: rpm, 0.01 A, V, 0.01 Ohm, 0.1 Hz and 0.001 of power factor. All six
// arguments have the same type, so swapped values would still compile.
Vc2MotorNameplate Plate(uint16_t speed, uint16_t current, uint16_t voltage, uint16_t resistance, uint16_t frequency,
                        uint16_t pf) {
  Vc2MotorNameplate p;
  p.speed = speed;
  p.current = current;
  p.voltage = voltage;
  p.resistance = resistance;
  p.frequency = frequency;
  p.powerFactor = pf;
  return p;
}

// 400 V, 50.0 Hz, 1440 rpm, 10.00 A, 0.800, 1.00 Ohm.
const Vc2MotorNameplate kPlate = Plate(1440, 1000, 400, 100, 500, 800);

// Looks for NaN or infinity in the listed fields. A field that is not in the list goes unchecked,
// so a new one has to be added by hand.
bool AllFinite(const InductionMotorEstimate& e) {
  for (float v : {e.V, e.n, e.f, e.I, e.Im, e.Ia, e.Rs, e.Rr, e.RrRef, e.Tr, e.Ls, e.Lr, e.Lm, e.Lls, e.Llr, e.Lsig,
                  e.sigma, e.kr, e.cphi, e.sphi, e.s, e.psi})
    if (!std::isfinite(v)) return false;
  return true;
}

TEST(Vc2MotorCalc, PolePairsFromFrequencyAndSpeed) {
  struct Case {
    uint16_t freq, speed;
    uint8_t p;
  };
  // With the frequency in 0.1 Hz the quotient is 6 * freq / speed: 3000 / 1440 = 2.08 gives 2.
  // Results are held within 1 to 40, and speed 0 gives 0. The pair 520 and 12 yields 260, which
  // would become 4 if it were narrowed to uint8_t before the limit was applied.
  for (const Case& c : {Case{500, 1440, 2}, Case{500, 3000, 1}, Case{4000, 100, 40}, Case{520, 12, 40},
                        Case{100, 6000, 1}, Case{500, 1000, 3}, Case{65000, 1, 40}, Case{500, 0, 0}}) {
    EXPECT_EQ(Vc2ImPolePairs(c.freq, c.speed), c.p) << c.freq << " " << c.speed;
  }
}

TEST(Vc2MotorCalc, EstimateOfTheReferenceNameplate) {
  InductionMotorEstimate e;
  uint8_t p = 0;
  EXPECT_EQ(Vc2EstimateInductionMotor(kPlate, e, p), Vc2EstimateStage::Complete);
  EXPECT_EQ(p, 2);
  EXPECT_FLOAT_EQ(e.Ia, 8.0f);
  // Ia = 10 * 0.8 = 8, so Im = sqrt(10² - 8²) = 6.
  EXPECT_NEAR(e.Im, 6.0, 1e-5);
  // Phase voltage over reactance: 400 / sqrt(3) = 230.94, divided by 2π * 50 * 6, is 0.1225 H.
  EXPECT_NEAR(e.Lm, 0.1225, 5e-5);
  EXPECT_NEAR(e.Lsig * 1000, 14.702, 5e-4);
  // Two pole pairs at 50 Hz turn at 1500 rpm, and (1500 - 1440) / 1500 = 0.04.
  EXPECT_NEAR(e.s, 0.04, 1e-6);
  EXPECT_NEAR(e.Rr, 1.1547, 5e-5);
  // Lls and Llr share Lsig in the ratio 3 to 4: 14.702 * 3 / 7 = 6.3009.
  EXPECT_NEAR(e.Lls * 1000, 6.3009, 5e-4);
  EXPECT_NEAR(e.Llr * 1000, 8.4012, 5e-4);
  // Rotor time constant Lr / Rr with Lr = Lm + Llr: 0.13092 / 1.1547 = 0.11338 s.
  EXPECT_NEAR(e.Tr * 1000, 113.38, 5e-3);
  EXPECT_NEAR(e.sigma, 0.1099, 5e-5);
  EXPECT_NEAR(e.kr, 0.9358, 5e-5);
  EXPECT_NEAR(e.RrRef, 1.0113, 5e-5);
  EXPECT_NEAR(e.psi, 1.0396, 5e-5);

  // The column converts for display: Lsig and Tr in thousandths, resistance from 0.01 Ohm to Ohm,
  // and pole pairs to poles, so 2 becomes 4.
  const Vc2EstimateColumn c = Vc2EstimateColumnOf(kPlate, e, p);
  EXPECT_DOUBLE_EQ(c.resistance, 1.0);
  EXPECT_NEAR(c.magnetizingCurrent, 6.0, 1e-5);
  EXPECT_NEAR(c.lm, 0.1225, 5e-5);
  EXPECT_NEAR(c.lsigMilli, 14.702, 5e-4);
  EXPECT_NEAR(c.trMilli, 113.38, 5e-3);
  EXPECT_EQ(c.poles, 4u);
}

TEST(Vc2MotorCalc, NoSlipKeepsTheRotorValuesOfTheLastCompleteEstimate) {
  InductionMotorEstimate e;
  uint8_t p = 0;
  ASSERT_EQ(Vc2EstimateInductionMotor(kPlate, e, p), Vc2EstimateStage::Complete);
  // The estimate is updated in place, so this copy is needed to tell kept values from new ones.
  const InductionMotorEstimate before = e;
  // 50.0 Hz and 3000 rpm: synchronous speed, slip 0.
  const Vc2MotorNameplate sync = Plate(3000, 2000, 400, 100, 500, 800);
  EXPECT_EQ(Vc2EstimateInductionMotor(sync, e, p), Vc2EstimateStage::Inductance);
  EXPECT_EQ(p, 1);
  EXPECT_FLOAT_EQ(e.s, 0.0f);
  EXPECT_NE(e.Lsig, before.Lsig);  // Lm and Lsig follow the new current
  EXPECT_NE(e.Lm, before.Lm);
  // Compared exactly, because these values must be left untouched and not merely come out close.
  EXPECT_EQ(e.Rr, before.Rr);
  EXPECT_EQ(e.Tr, before.Tr);
  EXPECT_EQ(e.Lls, before.Lls);
  EXPECT_EQ(e.Llr, before.Llr);
  EXPECT_EQ(e.psi, before.psi);
}

TEST(Vc2MotorCalc, ImpossibleNameplatesStopEarlyAndStayFinite) {
  struct Case {
    Vc2MotorNameplate plate;
    Vc2EstimateStage stage;
    uint8_t p;
  };
  // The stage tells how far the calculation got. Speed 0 still reaches Inductance, since Lm and
  // Lsig do not need the speed. In the last case 6 pole pairs at 6500 Hz give 65000 rpm, so the
  // slip is 0 again.
  const Case cases[] = {
      {Plate(0, 1000, 400, 100, 500, 800), Vc2EstimateStage::Inductance, 0},   // speed 0: no pole pairs, no slip
      {Plate(1440, 0, 400, 100, 500, 800), Vc2EstimateStage::Inputs, 2},       // no current
      {Plate(1440, 1000, 400, 100, 500, 0), Vc2EstimateStage::Inputs, 2},      // no active current
      {Plate(1440, 1000, 400, 100, 500, 1000), Vc2EstimateStage::Inputs, 2},   // no magnetizing current
      {Plate(1440, 1000, 400, 100, 500, 1500), Vc2EstimateStage::Inputs, 2},   // power factor above 1
      {Plate(1440, 1000, 400, 100, 0, 800), Vc2EstimateStage::Inputs, 1},      // frequency 0
      {Plate(1440, 1000, 0, 100, 500, 800), Vc2EstimateStage::Inputs, 2},      // voltage 0
      {Plate(1440, 1000, 400, 0, 500, 800), Vc2EstimateStage::Complete, 2},    // resistance 0
      {Plate(65000, 60000, 500, 65000, 65000, 999), Vc2EstimateStage::Inductance, 6},
  };
  for (const Case& c : cases) {
    InductionMotorEstimate e;
    // 99 is no possible result, so the check on p also proves that it is written when the estimate
    // stops early.
    uint8_t p = 99;
    EXPECT_EQ(Vc2EstimateInductionMotor(c.plate, e, p), c.stage) << c.plate.speed << "/" << c.plate.powerFactor;
    EXPECT_EQ(p, c.p);
    EXPECT_TRUE(AllFinite(e));
    const Vc2EstimateColumn col = Vc2EstimateColumnOf(c.plate, e, p);
    EXPECT_TRUE(std::isfinite(col.lm) && std::isfinite(col.lsigMilli) && std::isfinite(col.trMilli));
  }
}

// ---- V/Hz

const uint16_t kF[5] = {100, 300, 500, 700, 1000};
// Both axes are in 0.1 %, and here each voltage equals its frequency, so the curve is a straight
// diagonal.
const uint16_t kV[5] = {100, 300, 500, 700, 1000};

TEST(Vc2MotorCalc, VoltageAtFollowsTheLines) {
  struct Case {
    float x;
    double percent;
  };
  // x is a fraction of the rated frequency, the result a percentage. Past the last point the
  // voltage stays level: 1.0945 still gives 100.
  for (const Case& c : {Case{0.0f, 0.0}, Case{0.05f, 5.0}, Case{0.2f, 20.0}, Case{0.6f, 60.0}, Case{0.85f, 85.0},
                        Case{1.0f, 100.0}, Case{1.0945f, 100.0}}) {
    EXPECT_NEAR(static_cast<double>(Vc2VhzVoltageAt(kF, kV, c.x)), c.percent, 1e-3) << c.x;
  }
  // From the origin to point 1: F1 = 200, V1 = 100 gives 5.0 % at 10 %.
  const uint16_t f[5] = {200, 300, 500, 700, 1000};
  const uint16_t v[5] = {100, 300, 500, 700, 1000};
  EXPECT_NEAR(static_cast<double>(Vc2VhzVoltageAt(f, v, 0.1f)), 5.0, 1e-4);
  // A falling segment: signed differences.
  const uint16_t vf[5] = {500, 300, 500, 700, 1000};
  // Halfway between 50.0 % at 10 % and 30.0 % at 30 %: 50 - 20 * 10 / 20 = 40.
  EXPECT_NEAR(static_cast<double>(Vc2VhzVoltageAt(kF, vf, 0.2f)), 40.0, 1e-3);
}

TEST(Vc2MotorCalc, VoltageAtNeverDividesByZero) {
  const uint16_t zeros[5] = {0, 0, 0, 0, 0};
  const uint16_t v[5] = {100, 200, 300, 400, 500};
  for (float x : {0.0f, 0.5f, 1.2f}) {
    const long double c = Vc2VhzVoltageAt(zeros, v, x);
    EXPECT_TRUE(std::isfinite(static_cast<double>(c)));
    // When all points share one frequency the last voltage is used: 500 is 50.0 %.
    EXPECT_NEAR(static_cast<double>(c), 50.0, 1e-9);
  }
  const uint16_t flat[5] = {400, 400, 400, 400, 400};
  EXPECT_NEAR(static_cast<double>(Vc2VhzVoltageAt(flat, v, 0.4f)), 50.0, 1e-9);
}

TEST(Vc2MotorCalc, CurveHasTwoHundredSamplesUpTo109Percent) {
  double s[kVc2VhzCurveSamples];
  Vc2VhzCurve(kF, kV, s);
  EXPECT_DOUBLE_EQ(s[0], 0.0);
  // Samples are 0.55 % apart, so sample 20 lies at 11 %, and the last one, 199, at 109.45 %.
  EXPECT_NEAR(s[20], 11.0, 1e-3);  // 11 % of frequency
  // 182 is the first sample above full frequency: 182 * 0.55 = 100.1 %.
  for (int i = 182; i < kVc2VhzCurveSamples; ++i) EXPECT_NEAR(s[i], 100.0, 1e-6) << i;
}

TEST(Vc2MotorCalc, AlignStraightensTheLaterVoltages) {
  uint16_t v[5] = {100, 200, 520, 610, 1000};
  // The row counts from 1. The line runs from point 2 to the last voltage at 100 % frequency: 200
  // + 200 * 800 / 700 = 428.6, rounded to 429.
  EXPECT_TRUE(Vc2VhzAlign(kF, v, 2));
  EXPECT_EQ(v[0], 100);
  EXPECT_EQ(v[1], 200);
  EXPECT_EQ(v[2], 429);
  EXPECT_EQ(v[3], 657);
  EXPECT_EQ(v[4], 1000);

  // Row 5 changes nothing.
  uint16_t w[5] = {1, 2, 3, 4, 5};
  EXPECT_FALSE(Vc2VhzAlign(kF, w, 5));
  EXPECT_EQ(w[4], 5);

  // Point 5 below 100 % moves onto the line too.
  const uint16_t f[5] = {100, 200, 300, 400, 500};
  uint16_t u[5] = {100, 100, 0, 0, 600};
  // The line ends at frequency 1000 with the old voltage of point 5, 600. That value has to be
  // read before point 5 itself is overwritten.
  EXPECT_TRUE(Vc2VhzAlign(f, u, 1));
  EXPECT_EQ(u[1], 156);  // 100 + 100 * 500 / 900 = 155.56
  EXPECT_EQ(u[4], 322);  // 100 + 400 * 500 / 900 = 322.2
}

TEST(Vc2MotorCalc, AlignOnAPointAtFullFrequencyOrUnorderedPointsStaysInRange) {
  const uint16_t full[5] = {100, 1000, 500, 700, 1000};
  uint16_t v[5] = {100, 200, 300, 400, 500};
  // Point 2 already lies at 1000, so the line would have no width and its slope would divide by
  // zero; nothing is changed.
  EXPECT_FALSE(Vc2VhzAlign(full, v, 2));
  EXPECT_EQ(v[2], 300);
  EXPECT_EQ(v[3], 400);

  // Later points below the chosen one: the line would give negative voltages.
  const uint16_t back[5] = {100, 900, 10, 20, 30};
  uint16_t w[5] = {0, 50, 300, 300, 1000};
  Vc2VhzAlign(back, w, 2);
  for (uint16_t x : w) EXPECT_LE(x, 1000);
  // 50 + (10 - 900) * 950 / 100 = -8405, which has to be limited to 0 before it is stored in a
  // uint16_t.
  EXPECT_EQ(w[2], 0);
}

TEST(Vc2MotorCalc, GridEditorLimitsKeepTheFrequenciesIncreasing) {
  struct Case {
    int col, row, lo, hi;
  };
  // Column 1 is the frequency, kept at least one step away from its neighbours: row 2 may go from
  // 100 + 1 to 500 - 1. Column 2, the voltage, has the full range in both rows checked, as a curve
  // may also fall.
  for (const Case& c : {Case{1, 1, 0, 299}, Case{1, 2, 101, 499}, Case{1, 3, 301, 699}, Case{1, 4, 501, 999},
                        Case{1, 5, 701, 1000}, Case{2, 1, 0, 1000}, Case{2, 5, 0, 1000}}) {
    const Vc2VhzLimits l = Vc2VhzCellLimits(kF, c.col, c.row);
    EXPECT_EQ(l.minimum, c.lo) << c.col << "," << c.row;
    EXPECT_EQ(l.maximum, c.hi) << c.col << "," << c.row;
  }
}

}  // namespace

#include "vc2/main/logic/Vc2MotorCalc.h"

#include <cmath>

namespace {

// 2 pi sqrt(3), with sqrt(3) in single precision; five times it for a fifth
// of the phase impedance.
constexpr double kTwoPiSqrt3 = 10.882795990078362;
constexpr double kTenPiSqrt3 = 54.41397995039181;
constexpr double kSqrt3 = 1.7320508;
constexpr double kSqrt2 = 1.4142135;

// Every step keeps its result in single precision, as the drive tool does.
float F(double v) { return static_cast<float>(v); }

}  // namespace

uint8_t Vc2ImPolePairs(uint16_t rawFrequency, uint16_t rawSpeed) {
  if (rawSpeed == 0) return 0;
  const uint32_t q = static_cast<uint32_t>(rawFrequency) * 6u / rawSpeed;
  if (q == 0) return 1;
  if (q > 40) return 40;
  return static_cast<uint8_t>(q);
}

Vc2EstimateStage Vc2EstimateInductionMotor(const Vc2MotorNameplate& plate, InductionMotorEstimate& e,
                                           uint8_t& polePairs) {
  e.V = F(plate.voltage);
  e.f = F(plate.frequency / 10.0);
  e.n = F(plate.speed);
  e.I = F(plate.current / 100.0);
  e.cphi = F(plate.powerFactor / 1000.0);
  // A power factor above 1 (data that bypassed the editors) has no phase angle.
  e.sphi = e.cphi < 1.0f ? F(std::sqrt(1.0 - static_cast<double>(e.cphi) * e.cphi)) : 0.0f;
  polePairs = Vc2ImPolePairs(plate.frequency, plate.speed);
  e.Rs = F(plate.resistance / 100.0);

  e.Ia = F(static_cast<double>(e.I) * e.cphi);
  e.Im = F(static_cast<double>(e.I) * e.sphi);
  // Without frequency or voltage the inductances would not be finite.
  if (!(e.I > 0 && e.Im > 0 && e.Ia > 0) || !(e.f > 0) || !(e.V > 0)) return Vc2EstimateStage::Inputs;

  e.Lm = F(e.V / (static_cast<double>(e.f) * e.Im * kTwoPiSqrt3));
  e.Lsig = F(e.V / (static_cast<double>(e.f) * e.I * kTenPiSqrt3));
  // The slip needs the pole pairs, which a speed of 0 does not give.
  if (polePairs == 0) return Vc2EstimateStage::Inductance;
  const float t = F(static_cast<double>(e.f) * 60.0);
  e.s = F((static_cast<double>(t) - static_cast<double>(polePairs) * e.n) / t);
  if (!(e.s > 0)) return Vc2EstimateStage::Inductance;

  e.Rr = F(static_cast<double>(e.V) * e.s / (kSqrt3 * e.Ia));
  const double rs2 = static_cast<double>(e.Rs) * e.Rs;
  const double rr2 = static_cast<double>(e.Rr) * e.Rr;
  e.Lls = F(e.Lsig * rs2 / (rs2 + rr2));
  e.Llr = F(static_cast<double>(e.Lsig) - e.Lls);
  e.Ls = F(static_cast<double>(e.Lm) + e.Lls);
  e.Lr = F(static_cast<double>(e.Lm) + e.Llr);
  const double lm2 = static_cast<double>(e.Lm) * e.Lm;
  e.sigma = F(1.0 - lm2 / (static_cast<double>(e.Ls) * e.Lr));
  e.kr = F(static_cast<double>(e.Lm) / e.Lr);
  e.Tr = F(static_cast<double>(e.Lr) / e.Rr);
  e.RrRef = F(lm2 * e.Rr / (static_cast<double>(e.Lr) * e.Lr));
  e.psi = F(static_cast<double>(e.Lm) * e.Im * kSqrt2);
  return Vc2EstimateStage::Complete;
}

Vc2EstimateColumn Vc2EstimateColumnOf(const Vc2MotorNameplate& plate, const InductionMotorEstimate& e,
                                      uint8_t polePairs) {
  Vc2EstimateColumn c;
  c.resistance = plate.resistance / 100.0;
  c.magnetizingCurrent = e.Im;
  c.lm = e.Lm;
  c.lsigMilli = static_cast<double>(e.Lsig) * 1000.0;
  c.trMilli = static_cast<double>(e.Tr) * 1000.0;
  c.poles = 2u * polePairs;
  return c;
}

// ---- V/Hz characteristic ------------------------------------------------------

long double Vc2VhzVoltageAt(const uint16_t freq[kVc2VhzPoints], const uint16_t volt[kVc2VhzPoints], float x) {
  const long double b = static_cast<long double>(x) * 1000.0L;
  int k = 0;  // index of point k+1
  bool found = false;
  for (; k < kVc2VhzPoints - 1; ++k) {
    if (freq[0] > b || (freq[k] <= b && b < freq[k + 1])) {
      found = true;
      break;
    }
  }
  long double c;
  if (!found) {
    c = volt[kVc2VhzPoints - 1];
  } else if (freq[0] > b) {
    c = b * volt[0] / freq[0];
  } else {
    // freq[k] <= b < freq[k + 1]: the difference is never zero.
    const int dv = static_cast<int>(volt[k + 1]) - static_cast<int>(volt[k]);
    const int df = static_cast<int>(freq[k + 1]) - static_cast<int>(freq[k]);
    c = (b - freq[k]) * dv / df + volt[k];
  }
  return c / 10.0L;
}

void Vc2VhzCurve(const uint16_t freq[kVc2VhzPoints], const uint16_t volt[kVc2VhzPoints],
                 double samples[kVc2VhzCurveSamples]) {
  double x = 0;
  for (int i = 0; i < kVc2VhzCurveSamples; ++i) {
    samples[i] = static_cast<double>(Vc2VhzVoltageAt(freq, volt, static_cast<float>(std::fabs(x) / 100.0)));
    x += kVc2VhzCurveSpacing;
  }
}

bool Vc2VhzAlign(const uint16_t freq[kVc2VhzPoints], uint16_t volt[kVc2VhzPoints], int row) {
  if (row < 1 || row >= kVc2VhzPoints) return false;
  const int r = row - 1;
  // A point at 100 % (or beyond) has no line to point 5.
  if (freq[r] >= kVc2VhzFull) return false;
  const double slope = static_cast<double>(static_cast<int>(volt[kVc2VhzPoints - 1]) - static_cast<int>(volt[r])) /
                       static_cast<double>(kVc2VhzFull - freq[r]);
  bool changed = false;
  for (int j = r + 1; j < kVc2VhzPoints; ++j) {
    double v = std::floor((static_cast<int>(freq[j]) - static_cast<int>(freq[r])) * slope + volt[r] + 0.5);
    // Points that are not increasing could take the line outside the range.
    if (v < 0) v = 0;
    if (v > kVc2VhzFull) v = kVc2VhzFull;
    const auto nv = static_cast<uint16_t>(v);
    changed = changed || nv != volt[j];
    volt[j] = nv;
  }
  return changed;
}

Vc2VhzLimits Vc2VhzCellLimits(const uint16_t freq[kVc2VhzPoints], int col, int row) {
  if (col != 1 || row < 1 || row > kVc2VhzPoints) return {0, kVc2VhzFull};
  const int r = row - 1;
  const int lo = r == 0 ? 0 : freq[r - 1] + 1;
  const int hi = r == kVc2VhzPoints - 1 ? kVc2VhzFull : freq[r + 1] - 1;
  return {lo, hi};
}

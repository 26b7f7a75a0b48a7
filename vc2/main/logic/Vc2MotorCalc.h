// Arithmetic of the motor data page without windows: the pole pairs of an
// induction motor from its nameplate, the estimate of its equivalent
// circuit, the values of the estimate column, and the V/Hz characteristic
// (voltage at a frequency, "Align", the limits that keep the frequencies
// increasing). Every function works on raw image values given as
// arguments; nothing here reads or writes an image or a global.
//
// Raw units: speed rpm, current 0.01 A, voltage V, phase resistance
// 0.01 Ohm, frequency 0.1 Hz, power factor 0.001; V/Hz points 0.1 % of the
// nominal frequency and voltage (1000 = 100.0 %).
#pragma once
#include <cstdint>

// The six nameplate fields the estimate reads (image offsets 220, 222, 228,
// 230, 548, 550).
struct Vc2MotorNameplate {
  uint16_t speed = 0;
  uint16_t current = 0;
  uint16_t voltage = 0;
  uint16_t resistance = 0;
  uint16_t frequency = 0;
  uint16_t powerFactor = 0;
  bool operator==(const Vc2MotorNameplate&) const = default;
};

// The equivalent circuit estimated from the nameplate, in single precision
// (SI units: V, rpm, Hz, A, Ohm, s, H).
struct InductionMotorEstimate {
  float V = 0, n = 0, f = 0, I = 0, Im = 0, Ia = 0, Rs = 0, Rr = 0, RrRef = 0, Tr = 0, Ls = 0, Lr = 0, Lm = 0,
        Lls = 0, Llr = 0, Lsig = 0, sigma = 0, kr = 0, cphi = 0, sphi = 0, s = 0, psi = 0;
};

// Pole pairs: q = 60 f / n in integers (raw frequency x 6 / raw speed),
// 1 when q is 0, at most 40. A speed of 0 gives no quotient: 0 (unknown).
uint8_t Vc2ImPolePairs(uint16_t rawFrequency, uint16_t rawSpeed);

// How far an estimate got.
enum class Vc2EstimateStage : uint8_t {
  Inputs,      // only the inputs, Ia and Im: no positive current, or no frequency or voltage
  Inductance,  // also Lm and Lsig: no positive slip (or no speed to take it from)
  Complete,
};

// Fills `out` as far as its inputs allow; the fields a stage does not reach
// keep their values (the last complete estimate). `polePairs` receives
// Vc2ImPolePairs. Nothing that is not finite is ever stored.
Vc2EstimateStage Vc2EstimateInductionMotor(const Vc2MotorNameplate& plate, InductionMotorEstimate& out,
                                           uint8_t& polePairs);

// What the estimate column shows: phase resistance in Ohm, magnetizing
// current in A, Lm in H, Lsig in mH, Tr in ms and the pole count (0 when
// the pole pairs are unknown).
struct Vc2EstimateColumn {
  double resistance = 0, magnetizingCurrent = 0, lm = 0, lsigMilli = 0, trMilli = 0;
  unsigned poles = 0;
};
Vc2EstimateColumn Vc2EstimateColumnOf(const Vc2MotorNameplate& plate, const InductionMotorEstimate& e,
                                      uint8_t polePairs);

// ---- V/Hz characteristic ------------------------------------------------------

constexpr int kVc2VhzPoints = 5;
constexpr uint16_t kVc2VhzFull = 1000;  // 100.0 %

// Voltage of the curve in percent at frequency x (1.0 = 100 %), with
// straight lines between the points, from the origin to point 1 and flat
// after point 5.
long double Vc2VhzVoltageAt(const uint16_t freq[kVc2VhzPoints], const uint16_t volt[kVc2VhzPoints], float x);

// The 200 samples of the drawn curve, 0.55 % of frequency apart from 0.
constexpr int kVc2VhzCurveSamples = 200;
constexpr double kVc2VhzCurveSpacing = 0.55;
void Vc2VhzCurve(const uint16_t freq[kVc2VhzPoints], const uint16_t volt[kVc2VhzPoints],
                 double samples[kVc2VhzCurveSamples]);

// "Align" on point `row` (1..5): the voltages of the later points move onto
// the line from that point to V5 at 100 % frequency, rounded half up and
// kept within 0..1000. Row 5, and a point already at or beyond 100 %
// frequency (no slope), change nothing. Returns whether any voltage changed.
bool Vc2VhzAlign(const uint16_t freq[kVc2VhzPoints], uint16_t volt[kVc2VhzPoints], int row);

// Limits of the grid editor on cell (col 1 frequency, col 2 voltage; row
// 1..5) that keep the frequencies increasing; raw values.
struct Vc2VhzLimits {
  int minimum = 0, maximum = 0;
};
Vc2VhzLimits Vc2VhzCellLimits(const uint16_t freq[kVc2VhzPoints], int col, int row);

/*
 * Evaluates and validates the magnetising curve and converts measured values to integer fields.
 * Comparisons are written negated so that NaN falls into the rejecting or limiting branch.
 */
#include "vc2/commissioning/Vc2MotIdent.h"

#include <cmath>
#include <cstring>
#include <limits>

float LmValue(float x, const MagnetisingCurve& c, bool tableB) {
  const float s = c.Step;
  if (s == 0) return 0;
  const float* p = tableB ? c.B : c.A;
  const float ax = std::fabs(x);
  const float q = ax / s;
  if (!(q < 16)) return p[15];  // also a step that is not a number
  const int k = static_cast<int>(q);
  if (k <= 0) return p[0];
  // With step 2 and x = -5, ax is 5 and k is 2, so the result lies halfway between points 1 and 2.
  return p[k - 1] + (ax - static_cast<float>(k) * s) * (p[k] - p[k - 1]) / s;
}

float LmStep(float x, const MagnetisingCurve& c, bool tableB) {
  const float s = c.Step;
  if (s == 0) return 0;
  const float* p = tableB ? c.B : c.A;
  const float q = x / s;
  // Unlike LmValue the sign of x is kept, so with a positive step a negative current gives point
  // 0.
  if (!(q >= 0)) return p[0];
  return p[q >= 15 ? 15 : static_cast<int>(q)];
}

namespace {

bool TableValid(const float* t) {
  for (int k = 0; k < 16; ++k)
    if (!(t[k] >= 0.00001f && t[k] <= 5.0f)) return false;
  return true;
}

}  // namespace

CurveValidity ValidateMagnetisingCurve(MagnetisingCurve& c) {
  CurveValidity v;
  if (!(c.Step > 0.00001f)) {
    c = MagnetisingCurve{};
    return v;
  }
  v.B = TableValid(c.B);
  if (!v.B) std::memset(c.B, 0, sizeof c.B);
  v.A = TableValid(c.A);
  if (!v.A) std::memset(c.A, 0, sizeof c.A);
  return v;
}

std::optional<uint32_t> ScaledU32(double value, double scale) {
  const double v = std::trunc(value * scale);
  // Truncation comes before the range test, so -0.4 becomes zero and is accepted, while -1 is not.
  if (!(v >= 0) || v > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  return static_cast<uint32_t>(v);
}

std::optional<uint16_t> ScaledU16(double value, double scale) {
  const double v = std::trunc(value * scale);
  if (!(v >= 0) || v > std::numeric_limits<uint16_t>::max()) return std::nullopt;
  return static_cast<uint16_t>(v);
}

std::optional<IpmShortForm> IpmShortResults(float rs, float ld, float lq, float flux) {
  const auto r = ScaledU16(rs, 100);
  const auto l = ScaledU16((static_cast<double>(ld) + lq) / 2, 100000);
  const auto f = ScaledU16(flux, 1000);
  if (!r || !l || !f) return std::nullopt;
  return IpmShortForm{*r, *l, *f};
}

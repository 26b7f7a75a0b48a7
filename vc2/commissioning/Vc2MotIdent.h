// Arithmetic of the motor identification windows, free of controls: the
// magnetising-inductance curve (LmValue, LmStep, the validity check), the
// scaled results written into the image (truncated toward zero, checked
// against the field's range), and the IPM short-form results.
#pragma once
#include <cstdint>
#include <optional>

#include "vc2/commissioning/Vc2ProcBlocks.h"

// Magnetising inductance at current x (single precision): 0 when the step
// is 0; point 0 below one step; point k - 1 at exactly k steps (linear
// between points k - 1 and k above it); point 15 from 16 steps on.
float LmValue(float x, const MagnetisingCurve& c, bool tableB);
// The point at or below x: point min(x / s, 15); 0 when the step is 0.
float LmStep(float x, const MagnetisingCurve& c, bool tableB);

struct CurveValidity {
  bool A = false;
  bool B = false;
};
// A step not above 0.00001 zeroes the whole curve; a table with a point
// outside [0.00001, 5] (or not a number) is zeroed alone.
CurveValidity ValidateMagnetisingCurve(MagnetisingCurve& c);

// value x scale truncated toward zero as a field of the given range;
// nothing when it does not fit (negative, not a number, too large).
std::optional<uint32_t> ScaledU32(double value, double scale);
std::optional<uint16_t> ScaledU16(double value, double scale);

// The IPM results with one synchronous inductance, for the 16-bit fields
// 230 (Rs x 100), 232 ((Ld + Lq) / 2 x 10^5) and 244 (flux x 1000); empty
// when any of the three does not fit its field.
struct IpmShortForm {
  uint16_t Rs, Ls, Flux;
};
std::optional<IpmShortForm> IpmShortResults(float rs, float ld, float lq, float flux);

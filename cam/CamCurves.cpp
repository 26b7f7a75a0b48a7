#include "cam/CamCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

uint16_t ToPoint(double y) {
  y = std::trunc(y);
  if (y < 0) return 0;
  if (y > 65535) return 65535;
  return static_cast<uint16_t>(y);
}

bool InCam(const AppCamRecord& cam, int32_t a, int32_t b) {
  return a >= 0 && b < static_cast<int32_t>(cam.PointCount) && b < static_cast<int32_t>(kCamPoolPoints);
}

// The value of point i as the law starts from it: the chart's key, which
// mirrors the edit buffer; a point the chart does not hold (a count typed
// but not yet applied) comes from the edit buffer itself, never as the 0
// of a missing key.
double EndValue(const AppCamRecord& cam, const CamSampleStore& chart, int32_t i) {
  const uint32_t k = static_cast<uint32_t>(i);
  return k < chart.KeyCount() ? chart.GetKeyValue(k) : cam.EditPoints[k];
}

void Put(AppCamRecord& cam, CamSampleStore& chart, int32_t i, double y, const CamPointHook& hook) {
  const uint16_t v = ToPoint(y);
  cam.EditPoints[i] = v;
  chart.SetKeyValue(v, static_cast<uint32_t>(i));
  if (hook) hook(i, v);
}

void Finish(CamSampleStore& chart) {
  chart.InterpolateLinearAll();
  chart.InterpolateCubicAll();
}

}  // namespace

bool CurveLinear(AppCamRecord& cam, CamSampleStore& chart, int32_t a, int32_t b, const CamPointHook& hook) {
  if (a == b) return false;
  if (b < a) std::swap(a, b);
  if (!InCam(cam, a, b)) return false;
  const double ya = EndValue(cam, chart, a);
  const double yb = EndValue(cam, chart, b);
  // A real step: an integer one would drift below the end value.
  const double step = (yb - ya) / (b - a);
  double y = ya;
  for (int32_t i = a + 1; i < b; ++i) {
    y += step;
    Put(cam, chart, i, y, hook);
  }
  Finish(chart);
  return true;
}

bool CurveCosine(AppCamRecord& cam, CamSampleStore& chart, int32_t a, int32_t b, const CamPointHook& hook) {
  if (a == b) return false;
  if (b < a) std::swap(a, b);
  if (!InCam(cam, a, b)) return false;
  const double ya = EndValue(cam, chart, a);
  const double yb = EndValue(cam, chart, b);
  const double angleStep = std::numbers::pi / (b - a);
  const double half = (yb - ya) / 2;
  double angle = 0;
  for (int32_t i = a + 1; i < b; ++i) {
    angle += angleStep;
    Put(cam, chart, i, (ya + half) - half * std::cos(angle), hook);
  }
  Finish(chart);
  return true;
}

bool CurveParabola(AppCamRecord& cam, CamSampleStore& chart, int32_t a, int32_t m, int32_t b,
                   const CamPointHook& hook) {
  if (a == b) return false;
  if (b < a) std::swap(a, b);
  if (!InCam(cam, a, b) || m <= a || m >= b) return false;
  const double x0 = a, x1 = m, x2 = b;
  const double y0 = EndValue(cam, chart, a);
  const double y1 = EndValue(cam, chart, m);
  const double y2 = EndValue(cam, chart, b);
  const double t = x2 * x2 - x0 * x0 - (x2 - x0) * (x0 + x1);
  const double A = (y2 - y0 - (x2 - x0) * (y1 - y0) / (x1 - x0)) / t;
  const double B = (y1 - y0) / (x1 - x0) - (x0 + x1) * A;
  const double C = y0 - x0 * (x0 * A) - x0 * B;
  for (int32_t i = a + 1; i < b; ++i) {
    const double x = i;
    Put(cam, chart, i, x * x * A + x * B + C, hook);
  }
  Finish(chart);
  return true;
}

CurveRangeLimits ConstrainCurveRange(AppCamRecord& cam) {
  CurveRangeLimits r;
  const int32_t count = std::min<int32_t>(cam.PointCount, kCamPoolPoints);
  if (count < 3) return r;
  r.Valid = true;
  const int32_t last = count - 1;
  // Indices left over from a shorter cam are brought inside first.
  if (cam.CurveStart < 0) {
    cam.CurveStart = 0;
    cam.CurveStartValue = cam.EditPoints[0];
    r.StartMoved = true;
  }
  if (cam.CurveEnd > last || cam.CurveEnd < 2) {
    cam.CurveEnd = cam.CurveEnd > last ? last : 2;
    cam.CurveEndValue = cam.EditPoints[cam.CurveEnd];
    r.EndMoved = true;
  }
  if (cam.CurveInter >= cam.CurveEnd || cam.CurveInter <= cam.CurveStart) {
    cam.CurveInter = cam.CurveInter >= cam.CurveEnd ? cam.CurveEnd - 1 : cam.CurveStart + 1;
    r.InterMoved = true;
  }
  if (cam.CurveStart + 2 > cam.CurveEnd) {
    cam.CurveStart = cam.CurveEnd - 2;
    cam.CurveStartValue = cam.EditPoints[cam.CurveStart];
    r.StartMoved = true;
  }
  // The intermediate stays inside even when the start moved down to it.
  if (cam.CurveInter <= cam.CurveStart) {
    cam.CurveInter = cam.CurveStart + 1;
    r.InterMoved = true;
  }
  if (r.InterMoved) cam.CurveInterValue = cam.EditPoints[cam.CurveInter];
  // The limits of the final indices, so no editor gets a minimum above
  // its maximum.
  r.StartMin = 0;
  r.StartMax = cam.CurveEnd - 2;
  r.InterMin = cam.CurveStart + 1;
  r.InterMax = cam.CurveEnd - 1;
  r.EndMin = cam.CurveStart + 2;
  r.EndMax = last;
  return r;
}

CurveRangeLimits ResetCurveRange(AppCamRecord& cam) {
  if (cam.PointCount < 3) return {};
  cam.CurveStart = 0;
  cam.CurveEnd = cam.PointCount - 1;
  cam.CurveInter = (cam.CurveStart + cam.CurveEnd) >> 1;
  return ConstrainCurveRange(cam);
}

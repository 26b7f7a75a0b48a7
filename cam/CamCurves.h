// Curve laws of the cam editor: a line, a half cosine or a parabola through
// an intermediate point fills the points strictly between a start and an
// end index of the edited cam, from the end values the chart holds (the
// edit buffer's for a point the chart does not hold). Values are computed
// in double precision, truncated toward zero and kept within 0..65535. The
// window shows the results; this is where they are made.
#pragma once
#include <cstdint>
#include <functional>

#include "cam/CamSampleStore.h"
#include "core/Globvar.h"

// Told of every point a law writes (the window's table row follows it).
using CamPointHook = std::function<void(int32_t index, uint16_t value)>;

// Each law writes cam.EditPoints and the chart's keys, then interpolates
// the chart again. Nothing runs (false) when a equals b, when the range
// leaves the edited cam, or (parabola) when m is not strictly inside it.
// b below a is taken as the range from b to a.
bool CurveLinear(AppCamRecord& cam, CamSampleStore& chart, int32_t a, int32_t b, const CamPointHook& hook = {});
bool CurveCosine(AppCamRecord& cam, CamSampleStore& chart, int32_t a, int32_t b, const CamPointHook& hook = {});
bool CurveParabola(AppCamRecord& cam, CamSampleStore& chart, int32_t a, int32_t m, int32_t b,
                   const CamPointHook& hook = {});

// Editor limits after a range change: start in [StartMin, StartMax], and so
// on. Valid is false for a cam of fewer than three points, which leaves no
// range: the indices are then left as they were and no law may run.
struct CurveRangeLimits {
  bool Valid = false;
  int32_t StartMin = 0, StartMax = 0;
  int32_t InterMin = 0, InterMax = 0;
  int32_t EndMin = 0, EndMax = 0;
  // Which indices moved (their values were taken again from EditPoints).
  bool StartMoved = false, InterMoved = false, EndMoved = false;
};

// Keeps 0 <= start, start + 1 <= inter <= end - 1, start + 2 <= end <=
// PointCount - 1: the end first, then the intermediate, then the start.
CurveRangeLimits ConstrainCurveRange(AppCamRecord& cam);
// The whole cam: start 0, end the last point, intermediate in the middle.
CurveRangeLimits ResetCurveRange(AppCamRecord& cam);

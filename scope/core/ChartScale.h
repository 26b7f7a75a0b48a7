// Scale arithmetic shared by the chart classes (the light chart of the tool
// windows, the oscilloscope chart and the cam chart): the round step of a
// value axis, the time-axis step chosen by measuring trial label rows, the
// picture number formats of the labels, the grid rows and the walk of an
// axis's labels and minor ticks, minor-tick subdivisions, the cursor
// readout text and the search of a grid table by pixel. No windows and no
// state: text widths come from a measuring function the caller passes, so
// the same code lays out a screen, a printer page or a test canvas.
//
// Bounds: a span that is not finite or not positive gives no labels (empty
// format), never a loop; trial rows stop at the label-count limit; a step
// that does not advance draws no grid rows or marks.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/sys/Str.h"

namespace chartscale {

// Width in pixels of a label text in the axis font.
using MeasureFn = std::function<int(const UnicodeString&)>;

struct AxisTicks {
  double First = 0;       // lowest label
  double Step = 0;        // distance between labels
  UnicodeString Format;   // "0.", "0.00", "0.###e+"; empty = no labels
  int LabelWidth = 0;     // widest label (value axes)
};

// One grid line of the last drawing: its label value and its pixel (y of a
// horizontal line, x of a vertical one).
struct GridMark {
  double Value = 0;
  int Pixel = 0;
};

// Values this close to zero after a step are zero, so accumulated ticks
// print "0" and never a tiny negative number.
double SnapZero(double v);

// Value axis over bottom..top: labels at least 3 text heights apart on a
// plot of plotHeight pixels (textHeight = height of "0" in the label font).
AxisTicks ValueAxisTicks(double bottom, double top, int plotHeight, int textHeight, const MeasureFn& measure);

// Time axis over bottom..top on a plot of plotWidth pixels, labels at
// least gap pixels apart: the finest step of 10^k, then /5, /4, /2, whose
// measured label row stays narrower than the plot. Empty format when not
// even the coarsest row fits.
AxisTicks TimeAxisTicks(double bottom, double top, int plotWidth, int gap, const MeasureFn& measure);

// Text of v in a picture format: "0." followed by k zeros = fixed point
// with k decimals (none for "0."); "0.###e+" = up to three decimals and a
// signed exponent ("1.235e+4"). A result that rounds to zero has no sign.
UnicodeString FormatPicture(const UnicodeString& format, double v);

// Minor subdivisions between labels pixelsPerStep apart: 5, 4, 3 or 2 when
// each part stays at least 8 pixels, else 1 (no minor ticks).
int MinorSubdivisions(double pixelsPerStep);

// Cursor readout "0.0000000"; "-----" for a value that is not finite.
UnicodeString FormatReadout(double v);

// v in the picture "#,##0" followed by "." and decimals zeros (none for 0):
// thousands grouped with ",", halves away from zero; "-----" for a
// value that is not finite.
UnicodeString FormatGrouped(double v, int decimals);

// A step that moves a label row forward (finite and positive); any other
// step draws no labels, grid lines or ticks, so no walk can stall.
inline bool StepAdvances(double step) { return step > 0 && step < 1e308; }

// Where the values min..max of an axis fall: min at pixel From, max Length
// pixels away from it, upwards (a value axis, pixels decreasing) or to the
// right (a time axis); and how each chart rounds its marks.
struct AxisPlace {
  double From = 0;
  int Length = 0;
  double Min = 0;
  double Max = 0;
  bool Upward = false;
  // A label sits at the position rounded half up (oscilloscope and light
  // charts) or at From plus the distance rounded half up (cam chart).
  bool RoundDistance = false;
  // Minor ticks below the first label and after each label: rounded like a
  // label, or at From plus the distance truncated.
  bool MinorBelowRounded = false;
  bool MinorAfterRounded = false;
  // Pixels are held within +-1048576 so a far zoom never overflows the
  // canvas coordinates.
  int Major(double v) const;
  int Minor(double v, bool belowFirst) const;
};

// The grid rows of an axis: its labels First, First + Step, ... while at
// most place.Max, at most `limit` of them, each with its pixel. Returns how
// many were written; none without labels or without a step that advances.
int GridMarks(const AxisTicks& ticks, const AxisPlace& place, GridMark* out, int limit);

// Every mark of an axis in drawing order: the minor ticks below the first
// label down to place.Min, then each label of `marks` (its major tick) and
// the at most k - 1 minor ticks after it, below the next label and below
// place.Max (k from MinorSubdivisions). f(major, value, pixel).
template <class F>
void ForEachAxisMark(const AxisTicks& ticks, const AxisPlace& place, const GridMark* marks, int count, F&& f) {
  const double r = place.Max - place.Min;
  if (ticks.Format.empty() || !StepAdvances(ticks.Step) || !(r > 0)) return;
  const int k = MinorSubdivisions(place.Length * ticks.Step / r);
  const double minor = ticks.Step / k;
  if (k > 1)
    for (int j = 1; j <= k && ticks.First - j * minor > place.Min; ++j)
      f(false, ticks.First - j * minor, place.Minor(ticks.First - j * minor, true));
  for (int i = 0; i < count; ++i) {
    const double v = marks[i].Value;
    f(true, v, marks[i].Pixel);
    for (int j = 1; j < k; ++j) {
      const double m = v + j * minor;
      if (m >= v + ticks.Step || m >= place.Max) break;
      f(false, m, place.Minor(m, false));
    }
  }
}

// Index of the mark whose pixel equals pixel, or -1. The table runs in
// pixel order, ascending (time grid) or descending (value grid).
int FindGridMark(const GridMark* marks, int count, int pixel);

// Widths of label texts (digits, sign, point and exponent) as the sum of
// their characters' widths, each character measured once by the caller's
// `measure`; a text with a character outside ASCII is measured whole.
// Forget() when the font or the canvas changes.
class LabelWidths {
 public:
  LabelWidths() { Forget(); }
  void Forget() { widths_.fill(-1); }
  template <class Measure>
  int Of(const UnicodeString& s, Measure measure) {
    int w = 0;
    for (wchar_t ch : s) {
      if (ch < 0 || ch >= 128) return measure(s);
      int& cw = widths_[static_cast<std::size_t>(ch)];
      if (cw < 0) cw = measure(UnicodeString(1, ch));
      w += cw;
    }
    return w;
  }

 private:
  std::array<int, 128> widths_;
};

}  // namespace chartscale

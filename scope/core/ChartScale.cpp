/*
 * Picks round label steps for chart axes, turns values into label text and places labels on
 * pixels, keeping no state between calls. ValueAxisTicks chooses its step from the text height,
 * while TimeAxisTicks measures whole trial rows through TimeTrial; both return an AxisTicks whose
 * empty Format means no labels. GridMarks walks those ticks through AxisPlace::Major into a table
 * in pixel order, which FindGridMark then searches. Labels go through FormatPicture, so the text
 * measured for a row is the text of its picture format.
 */
#include "scope/core/ChartScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace chartscale {
namespace {

// 10 to the power of log10(|r|) truncated toward zero.
double DecadeOf(double r) { return std::pow(10.0, std::trunc(std::log10(std::fabs(r)))); }

bool UsableStep(double s) { return std::isfinite(s) && s > 0; }

// Widens char by char, which is right for the ASCII text snprintf writes here but not for
// multi-byte text.
UnicodeString Widen(const std::string& s) { return UnicodeString(s.begin(), s.end()); }

// "0." with -e zeros for e < 0 plus extra, or "0.###e+" outside the bounds.
UnicodeString PictureFor(double step, double a, double b, bool extraZero) {
  // The floor gives the place of the leading digit: a step of 0.05 has e = -2 and so two decimals.
  const int e = static_cast<int>(std::floor(std::log10(std::fabs(step))));
  if (std::abs(e) <= 3 && std::fabs(a) < 1000 && std::fabs(b) < 1000) {
    UnicodeString f = L"0.";
    if (e < 0) f.append(static_cast<std::size_t>(-e), L'0');
    if (extraZero) f += L'0';
    return f;
  }
  return L"0.###e+";
}

bool AllZeroDigits(const std::string& s) {
  for (char c : s)
    if (c >= '1' && c <= '9') return false;
  return true;
}

struct Trial {
  AxisTicks ticks;
  int width = 0;
};

// Lays out one candidate row and reports the width it would need. The divisor affects nothing but
// the format: a quarter step below 1, such as 0.25, needs one decimal more than its exponent
// gives.
Trial TimeTrial(double bottom, double top, double s, int divisor, int plotWidth, int gap, const MeasureFn& measure) {
  Trial t;
  t.ticks.Step = s;
  if (!UsableStep(s)) {
    t.width = plotWidth;  // never fits
    return t;
  }
  // Truncation goes toward zero, so a positive bottom may land one step low: with step 5, 7 gives
  // 5 and is moved to 10, while -7 gives -5 and stays.
  double first = std::trunc(bottom / s) * s;
  if (first < bottom) first += s;
  const double last = std::trunc(top / s) * s;
  const int e = static_cast<int>(std::floor(std::log10(s)));
  t.ticks.First = first;
  t.ticks.Format = PictureFor(s, last, first, divisor == 4 && e < 0);
  // A row that reaches this count is too wide by its gaps alone: 500 pixels with a gap of 40 allow
  // 13 labels, which need at least 520.
  const int limit = (gap > 0 ? plotWidth / gap : plotWidth) + 1;
  int widest = 0, count = 0;
  for (double v = first; v <= top && count < limit; v = SnapZero(v + s), ++count) {
    const int w = measure(FormatPicture(t.ticks.Format, v));
    if (w > widest) widest = w;
  }
  t.ticks.LabelWidth = widest;
  t.width = (widest + gap) * count;
  return t;
}

}  // namespace

double SnapZero(double v) { return std::fabs(v) < 1e-16 ? 0.0 : v; }

AxisTicks ValueAxisTicks(double bottom, double top, int plotHeight, int textHeight, const MeasureFn& measure) {
  AxisTicks a;
  const double r = top - bottom;
  if (!std::isfinite(bottom) || !std::isfinite(top) || !(r > 0)) return a;
  // The number of labels that fit at three text heights apiece.
  const int n = textHeight > 0 ? plotHeight / (3 * textHeight) : 0;
  double p = DecadeOf(r);
  while (UsableStep(p) && n > 10 * r / p) p /= 10;
  bool quarter = false;
  // Takes the finest division whose step count still fits. A span of 250 with room for 10 starts
  // from 100: fifths make 12 steps, quarters make 10, so the step becomes 25.
  if (std::trunc(5 * r / p) <= n) {
    p /= 5;
  } else if (std::trunc(4 * r / p) <= n) {
    p /= 4;
    quarter = true;
  } else if (std::trunc(2 * r / p) <= n) {
    p /= 2;
  }
  if (!UsableStep(p)) return a;
  double first = std::trunc(bottom / p) * p;
  if (first < bottom) first += p;
  a.First = first;
  a.Step = p;
  // A step of 2.5 has exponent 0 and would print without decimals, so a quarter step that is not
  // whole asks for one more; 25 does not.
  a.Format = PictureFor(p, top, first, quarter && p != std::trunc(p));
  // The count limit ends the walk even where adding p no longer changes v.
  const double maxLabels = std::trunc(r / p) + 2;
  int count = 0;
  for (double v = first; v <= top && count < maxLabels; v = SnapZero(v + p), ++count) {
    const int w = measure(FormatPicture(a.Format, v));
    if (w > a.LabelWidth) a.LabelWidth = w;
  }
  return a;
}

AxisTicks TimeAxisTicks(double bottom, double top, int plotWidth, int gap, const MeasureFn& measure) {
  const double r = top - bottom;
  if (!std::isfinite(bottom) || !std::isfinite(top) || r < 0 || plotWidth <= 0) return AxisTicks();
  double p = r == 0 ? 1.0 : DecadeOf(r);
  bool retained = false;
  AxisTicks kept;
  Trial t = TimeTrial(bottom, top, p, 10, plotWidth, gap, measure);
  if (t.width < plotWidth) {
    // Each pass shrinks the step tenfold; the row stops fitting once it
    // holds the label-count limit, so this ends.
    for (int guard = 0; t.width < plotWidth && guard < 400; ++guard) {
      // On leaving the loop t is normally the row that failed, so the last fitting one is saved
      // before the next trial.
      kept = t.ticks;
      retained = true;
      p = t.ticks.Step;
      t = TimeTrial(bottom, top, p / 10, 10, plotWidth, gap, measure);
    }
  } else {
    // The decade row was too wide, so the divisions below start from the whole span instead.
    p = r;
  }
  // A division that fits replaces p, and the next one divides that smaller step: when 10 / 5 = 2
  // fits, the next trial is 0.5, not 2.5.
  for (int d : {5, 4, 2}) {
    t = TimeTrial(bottom, top, p / d, d, plotWidth, gap, measure);
    if (t.width < plotWidth) {
      kept = t.ticks;
      retained = true;
      p = t.ticks.Step;
    }
  }
  if (!retained) return AxisTicks();
  kept.LabelWidth = 0;
  return kept;
}

UnicodeString FormatPicture(const UnicodeString& format, double v) {
  if (!std::isfinite(v)) return L"-----";
  char buf[64];
  if (format == L"0.###e+") {
    // Zero has no finite logarithm and must leave before the exponent is taken.
    if (v == 0) return L"0e+0";
    // Halves round away from zero, as the picture formats do.
    int exp = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    double m = std::round(v / std::pow(10.0, exp) * 1000) / 1000;
    // Rounding can carry into a new digit: 9999.6 becomes 10.000 with exponent 3, then 1 with
    // exponent 4, printed "1e+4".
    if (std::fabs(m) >= 10) {
      m /= 10;
      ++exp;
    }
    std::snprintf(buf, sizeof buf, "%.3f", m);
    std::string mant(buf);
    if (mant.find('.') != std::string::npos) {
      while (!mant.empty() && mant.back() == '0') mant.pop_back();
      if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    std::snprintf(buf, sizeof buf, "%se%c%d", mant.c_str(), exp < 0 ? '-' : '+', std::abs(exp));
    return Widen(buf);
  }
  int decimals = 0;
  const auto dot = format.find(L'.');
  if (dot != UnicodeString::npos)
    for (std::size_t i = dot + 1; i < format.size() && format[i] == L'0'; ++i) ++decimals;
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::fabs(v) < 1e15 ? std::round(v * scale) / scale : v;
  std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  std::string s(buf);
  // A value such as -0.004 with two decimals prints "-0.00"; its sign is dropped.
  if (!s.empty() && s[0] == '-' && AllZeroDigits(s)) s.erase(0, 1);
  return Widen(s);
}

namespace {

constexpr double kPixelLimit = 1048576;

// Applied before the casts to int, since converting a double outside the range of int is
// undefined.
double ClampPixel(double v) { return std::clamp(v, -kPixelLimit, kPixelLimit); }

}  // namespace

// Max must differ from Min. The two roundings part at halves on an upward axis: From 100 and a
// distance of 30.5 give 69 with RoundDistance and 70 without.
int AxisPlace::Major(double v) const {
  const double d = Length * (v - Min) / (Max - Min);
  if (RoundDistance) {
    const double off = std::trunc(ClampPixel(d) + 0.5);
    return static_cast<int>(ClampPixel(Upward ? From - off : From + off));
  }
  return static_cast<int>(ClampPixel(Upward ? From - d : From + d) + 0.5);
}

int AxisPlace::Minor(double v, bool belowFirst) const {
  if (belowFirst ? MinorBelowRounded : MinorAfterRounded) return Major(v);
  const double off = std::trunc(ClampPixel(Length * (v - Min) / (Max - Min)));
  return static_cast<int>(ClampPixel(Upward ? From - off : From + off));
}

// The caller's table must have room for limit entries. Values ascend, so the pixels run one way,
// as FindGridMark needs.
int GridMarks(const AxisTicks& ticks, const AxisPlace& place, GridMark* out, int limit) {
  if (ticks.Format.empty() || !StepAdvances(ticks.Step) || !(place.Max > place.Min)) return 0;
  int n = 0;
  for (double v = ticks.First; v <= place.Max && n < limit; v = SnapZero(v + ticks.Step)) out[n++] = {v, place.Major(v)};
  return n;
}

// Labels 30 pixels apart get 3 parts: fifths would be 6 pixels and quarters 7.5, thirds are 10.
int MinorSubdivisions(double pixelsPerStep) {
  for (int k = 5; k >= 2; --k)
    if (pixelsPerStep / k >= 8) return k;
  return 1;
}

UnicodeString FormatReadout(double v) { return std::isfinite(v) ? FormatPicture(L"0.0000000", v) : L"-----"; }

UnicodeString FormatGrouped(double v, int decimals) {
  if (!std::isfinite(v)) return L"-----";
  decimals = decimals < 0 ? 0 : decimals > 9 ? 9 : decimals;
  // Halves round away from zero, as the picture formats do.
  const double scale = std::pow(10.0, decimals);
  if (std::fabs(v) < 1e15) v = std::round(v * scale) / scale;
  char buf[400];  // the largest double has 309 digits
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s(buf);
  if (!s.empty() && s[0] == '-' && AllZeroDigits(s)) s.erase(0, 1);
  const bool negative = !s.empty() && s[0] == '-';
  // The sign comes off before grouping so that it is not counted as a digit; -123 would otherwise
  // gain a comma.
  if (negative) s.erase(0, 1);
  const std::size_t dot = s.find('.');
  std::string whole = s.substr(0, dot), frac = dot == std::string::npos ? std::string() : s.substr(dot);
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A comma goes where the digits left are a multiple of three: 1234567 gets one before the 2
    // and one before the 5.
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  return Widen((negative ? "-" : "") + grouped + frac);
}

int FindGridMark(const GridMark* marks, int count, int pixel) {
  if (!marks || count <= 0) return -1;
  const bool descending = marks[0].Pixel > marks[count - 1].Pixel;
  int lo = 0, hi = count - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const int p = marks[mid].Pixel;
    if (p == pixel) return mid;
    // In a descending table a smaller pixel lies further on, so the comparison is turned round.
    if ((p < pixel) != descending)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

}  // namespace chartscale

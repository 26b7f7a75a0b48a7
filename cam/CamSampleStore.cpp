/*
 * Keeps the cam's curve as samples: AppendKey lays down the keys in order, the two All methods
 * then fill the samples between them, and MoveKey changes one key and recalculates the segments it
 * touches. A segment is named by the sample index of its first key, a multiple of twenty.
 * Interpolation reads keyValue and writes value, so segments can be recalculated in any order. The
 * cubic takes the final sample as the closing key, so the last key must be appended with last set.
 */
#include "cam/CamSampleStore.h"

#include <cmath>
#include <cstring>

#include "core/Messaggi.h"
#include "core/UiHooks.h"

namespace {
// Signed 64 bits, so W - 1 - 2 * N goes negative for a short cam instead of wrapping round.
constexpr int64_t N = CamSampleStore::kSamplesPerKey;
}  // namespace

UnicodeString CamStoreOverflowText() { return L"Error Num Point OverFlow"; }

CamSampleStore::CamSampleStore(uint32_t capacity) : capacity_(capacity < 2 ? 2 : capacity), ring_(capacity_) {}

void CamSampleStore::Clear() {
  first_ = write_ = 0;
  overflow_ = false;
}

bool CamSampleStore::AppendKey(int32_t value, int32_t keyNo, bool last) {
  // After an overflow the ring would wrap onto the first keys.
  if (overflow_) return false;
  CamSample& k = ring_[write_];
  k.value[0] = k.value[1] = value;
  k.keyValue = value;
  k.isKey = 1;
  k.keyNo = keyNo;
  k.sampleIndex = static_cast<int32_t>(write_);
  write_ = Add(write_, 1);
  // The longest cam just passes: 1024 keys hold 1023 * 20 + 1 = 20461 samples, and 20461 + 20
  // equals capacity_ - 1 = 20481.
  if (SampleCount() + kSamplesPerKey > capacity_ - 1) {
    overflow_ = true;
    CoreMessageBox(CamStoreOverflowText(), LangText(TXT_WARNING), kMbOk | kMbIconWarning);
    return false;
  }
  if (!last) {
    for (uint32_t i = 0; i < kSamplesPerKey - 1; ++i) {
      CamSample& r = ring_[write_];
      std::memset(&r, 0, sizeof r);
      r.sampleIndex = static_cast<int32_t>(write_);
      write_ = Add(write_, 1);
    }
  }
  return true;
}

void CamSampleStore::SetKeyValue(int32_t value, uint32_t keyNo) {
  const uint64_t s = static_cast<uint64_t>(keyNo) * kSamplesPerKey;
  if (s >= SampleCount()) return;
  CamSample& r = Rec(static_cast<uint32_t>(s));
  r.value[0] = r.value[1] = value;
  r.keyValue = value;
}

int32_t CamSampleStore::GetKeyValue(uint32_t keyNo) const {
  const uint64_t s = static_cast<uint64_t>(keyNo) * kSamplesPerKey;
  return s < SampleCount() ? At(static_cast<uint32_t>(s)).keyValue : 0;
}

void CamSampleStore::InterpolateLinearSegment(uint32_t s) {
  if (!HasSegment(s)) return;
  const double a = At(s).keyValue;
  const double b = At(s + kSamplesPerKey).keyValue;
  // With keys 100 and 300, sample 5 gets 100 + 5 * 0.05 * 200 = 150.
  for (uint32_t i = 1; i < kSamplesPerKey; ++i) Rec(s + i).value[0] = a + i * kStep * (b - a);
}

void CamSampleStore::InterpolateCubicSegment(uint32_t s) {
  if (!HasSegment(s)) return;
  const int64_t W = SampleCount();
  const double y0 = Key(0);
  double c = Key(s);
  double p = s >= N ? Key(s - N) : 0;
  double d = Key(s + N);
  double e = s <= W - 1 - 2 * N ? Key(static_cast<uint32_t>(s + 2 * N)) : 0;
  const double v = Key(N) - y0;
  const double u = Key(static_cast<uint32_t>(W - 1 - N)) - y0;
  const double w = Key(static_cast<uint32_t>(W - 1)) - y0;
  p -= y0;
  c -= y0;
  d -= y0;
  e -= y0;
  // The cam repeats: before the first key comes the last-but-one, after the
  // last the second, each moved by the offset between the ends.
  const double pp = s == 0 ? u - w : p;
  const double ee = s == W - 1 - N ? v + w : e;
  // Chord lengths with the key spacing taken as 1. The longer chord is cut to the length of the
  // shorter before the slope is taken, so a steep neighbour pulls the tangent less.
  const double s1 = std::sqrt((c - pp) * (c - pp) + 1);
  const double s2 = std::sqrt((d - c) * (d - c) + 1);
  const double s3 = std::sqrt((ee - d) * (ee - d) + 1);
  double m0, m1, r;
  if (s1 > s2) {
    r = s2 / s1;
    m0 = (d - (c + r * (pp - c))) / (1 + r);
  } else {
    r = s1 / s2;
    m0 = ((c + r * (d - c)) - pp) / (1 + r);
  }
  if (s2 > s3) {
    r = s3 / s2;
    m1 = (ee - (d + r * (c - d))) / (1 + r);
  } else {
    r = s2 / s3;
    m1 = ((d + r * (ee - d)) - c) / (1 + r);
  }
  const double D = d - c;
  // A1 and A0 are the second derivatives at t = 0 and t = 1 that give the slopes m0 and m1 there;
  // B and C then make the curve pass through both keys.
  const double A1 = -2 * (2 * m0 + m1) + 6 * D;
  const double A0 = 2 * (2 * m1 + m0) - 6 * D;
  const double B = D - (A0 - A1) / 6;
  const double C = (c + y0) - A1 / 6;
  for (uint32_t i = 1; i < kSamplesPerKey; ++i) {
    const double t = i * kStep;
    const double t1 = 1 - t;
    Rec(s + i).value[1] = (t * t * t * A0 + t1 * t1 * t1 * A1) / 6 + t * B + C;
  }
}

void CamSampleStore::InterpolateLinearAll() {
  for (uint32_t s = 0; HasSegment(s); s += kSamplesPerKey) InterpolateLinearSegment(s);
}

void CamSampleStore::InterpolateCubicAll() {
  for (uint32_t s = 0; HasSegment(s); s += kSamplesPerKey) InterpolateCubicSegment(s);
}

bool CamSampleStore::MoveKey(int32_t value, uint32_t keyNo) {
  const int64_t W = SampleCount();
  const int64_t s = static_cast<int64_t>(keyNo) * N;
  if (s >= W) return false;
  CamSample& k = Rec(static_cast<uint32_t>(s));
  k.keyValue = value;
  k.value[0] = k.value[1] = value;
  // The last key counts as the first: the ends are joined.
  const int64_t last = W - 1 - N;
  const int64_t b = s == W - 1 ? 0 : s;
  const int64_t d = b < last ? b + N : 0;
  const int64_t e = d < last ? d + N : 0;
  // A cubic segment reads one key before and one after its own two, so a moved key reaches two
  // segments back and one ahead, round the joined ends. With five keys (W = 81, last = 60) key 1
  // gives f1 = 0 and f2 = 60.
  const int64_t f1 = b >= N ? b - N : last;
  const int64_t f2 = f1 >= N ? f1 - N : last;
  for (int64_t seg : {f1, f2, b, d, e})
    if (HasSegment(seg)) InterpolateCubicSegment(static_cast<uint32_t>(seg));
  const int64_t g = s != 0 ? s - N : 0;
  if (g != s && HasSegment(g)) InterpolateLinearSegment(static_cast<uint32_t>(g));
  if (s != W - 1 && HasSegment(s)) InterpolateLinearSegment(static_cast<uint32_t>(s));
  return true;
}

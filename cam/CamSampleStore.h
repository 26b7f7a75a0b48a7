// The cam chart's sample store: a ring of samples, twenty per key (the key
// and nineteen interpolated samples after it), with a piecewise linear
// curve (0) and a smooth cubic one (1) whose ends are joined so the cam
// repeats. Drawing and mouse handling belong to the chart window; this is
// the data they draw.
#pragma once
#include <cstdint>
#include <vector>

#include "core/CamRecords.h"
#include "platform/sys/Str.h"

struct CamSample {
  double value[2];      // linear, cubic
  int32_t keyValue;     // the key's value; meaningful on key samples
  int32_t isKey;
  int32_t keyNo;
  int32_t sampleIndex;  // the record's own ring index
};

class CamSampleStore {
 public:
  static constexpr uint32_t kSamplesPerKey = 20;
  static constexpr double kStep = 1.0 / kSamplesPerKey;
  // The cam editor's capacity: every point of the longest cam the pool
  // allows (1024 keys: 20461 samples, with room for the overflow check).
  static constexpr uint32_t kCamCapacity = kCamPoolPoints * kSamplesPerKey + 2;
  // Records hold two curves; a chart asked for more draws only these.
  static constexpr unsigned kStoredCurves = 2;
  // Point markers and hit regions of the drawing: one per key of the
  // longest cam.
  static constexpr uint32_t kMaxMarkers = kCamPoolPoints;
  // Ticks per axis the drawing computes at most.
  static constexpr unsigned kMaxTicks = 50;

  explicit CamSampleStore(uint32_t capacity = kCamCapacity);

  uint32_t Capacity() const { return capacity_; }
  // Empties the store; sample records keep their old contents.
  void Clear();
  // Appends a key; unless last, reserves its nineteen interpolation
  // samples. When the store is full the overflow message is shown, the key
  // stays without its samples and later keys are refused. False when the
  // key was refused or overflowed.
  bool AppendKey(int32_t value, int32_t keyNo, bool last);
  // Value of key keyNo for both curves; no interpolation. Nothing beyond
  // the stored samples.
  void SetKeyValue(int32_t value, uint32_t keyNo);
  // 0 beyond the stored samples.
  int32_t GetKeyValue(uint32_t keyNo) const;
  // Sets key keyNo and recomputes the segments around it (an edit from the
  // table or a point dragged on the chart). False beyond the stored keys.
  bool MoveKey(int32_t value, uint32_t keyNo);

  void InterpolateLinearSegment(uint32_t s);
  void InterpolateCubicSegment(uint32_t s);
  void InterpolateLinearAll();
  void InterpolateCubicAll();

  uint32_t SampleCount() const { return Sub(write_, first_); }
  uint32_t KeyCount() const { return (SampleCount() + kSamplesPerKey - 1) / kSamplesPerKey; }
  bool Overflowed() const { return overflow_; }
  // x of ring index a counted from ring index origin.
  double SampleX(uint32_t a, uint32_t origin) const { return Sub(a, origin) * kStep; }
  // The i-th stored sample (0 = first).
  const CamSample& At(uint32_t i) const { return ring_[Add(first_, i)]; }

 private:
  uint32_t Add(uint32_t a, uint32_t b) const {
    const uint32_t s = a + b;
    return s >= capacity_ ? s - capacity_ : s;
  }
  uint32_t Sub(uint32_t a, uint32_t b) const { return a < b ? a + capacity_ - b : a - b; }
  CamSample& Rec(uint32_t i) { return ring_[Add(first_, i)]; }
  double Key(uint32_t i) const { return static_cast<double>(static_cast<uint32_t>(At(i).keyValue)); }
  // Segment starting at key sample s has a following key.
  bool HasSegment(int64_t s) const { return s >= 0 && s + kSamplesPerKey + 1 <= SampleCount(); }

  uint32_t capacity_;
  std::vector<CamSample> ring_;
  uint32_t first_ = 0;
  uint32_t write_ = 0;  // ring index
  bool overflow_ = false;
};

// "Error Num Point OverFlow", shown when a key does not fit.
UnicodeString CamStoreOverflowText();

// The capture ring: index arithmetic, the writer pushing an overtaken
// reader, and the reader's side.
#include "ScopeFixture.h"

using namespace scopetest;

namespace {

class Ring : public ScopeTest {};

// Value 3 is offset by 0.5, so a mixed-up channel shows: Sample(41001) holds 41001.5 there.
OscSample Sample(double v) { return OscSample{{v, -v, 2 * v, v + 0.5}}; }

// Pushes one sample with CaptureLock held; the lock is released on return, before the test reads
// the indices.
void PushLocked(const OscSample& s, bool fft) {
  std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
  CaptureRingPush(s, fft);
}

}  // namespace

TEST(RingIndex, AddWrapsOnceAtTheSize) {
  // Both operands lie below the size, so one subtraction is enough: 41000 + 41001 = 82001, less
  // 41002 gives 40999.
  struct Case {
    uint32_t a, b, size, sum;
  } cases[] = {
      {41001, 1, 41002, 0}, {0, 0, 41002, 0}, {5, 7, 41002, 12}, {41000, 41001, 41002, 40999}, {3, 4, 8, 7}, {4, 4, 8, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RingIndexAdd(c.a, c.b, c.size), c.sum) << c.a << "+" << c.b;
}

TEST(RingIndex, BothDistancesAgreeAndLeadFromBToA) {
  EXPECT_EQ(RingIndexDistance(0, 41001, 41002), 1u);
  EXPECT_EQ(RingIndexDistanceAlt(0, 41001, 41002), 1u);
  EXPECT_EQ(RingIndexDistance(10, 10, 41002), 0u);
  const uint32_t points[] = {0, 1, 2, 10, 11, 20500, 40000, 41000, 41001};
  for (uint32_t a : points) {
    for (uint32_t b : points) {
      const uint32_t d = RingIndexDistance(a, b, 41002);
      EXPECT_EQ(d, RingIndexDistanceAlt(a, b, 41002)) << a << "," << b;
      EXPECT_LT(d, 41002u);
      // Stepping d forward from b must land on a. For a = 10 and b = 41000, d is 12, and 41012
      // wraps to 10.
      EXPECT_EQ(RingIndexAdd(b, d, 41002), a) << a << "," << b;
    }
  }
}

TEST_F(Ring, AdvanceAndResetMoveOnlyTheIndices) {
  _OscxVar.RingWriteIndex.store(41000);
  EXPECT_EQ(CaptureRingAdvance(1), 41001u);
  EXPECT_EQ(CaptureRingAdvance(1), 0u);
  EXPECT_EQ(CaptureRingAdvance(5), 5u);
  // Marks left in the ring and the history show that a reset rewinds the three indices without
  // clearing stored data.
  _OscxVar.CaptureRing[3] = Sample(7);
  _OscxVar.PredictorHistory[1][2] = 99;
  _OscxVar.ChartReadIndex.store(4);
  _OscxVar.FftReadIndex.store(2);
  CaptureRingReset();
  EXPECT_EQ(_OscxVar.RingWriteIndex.load(), 0u);
  EXPECT_EQ(_OscxVar.ChartReadIndex.load(), 0u);
  EXPECT_EQ(_OscxVar.FftReadIndex.load(), 0u);
  EXPECT_EQ(_OscxVar.CaptureRing[3].Value[0], 7.0);
  EXPECT_EQ(_OscxVar.PredictorHistory[1][2], 99);
}

// Reader at 10, the writer goes once round and reaches it: the oldest
// sample goes and the reader moves to 11, so 41,001 samples stay readable.
TEST_F(Ring, WriterReachingTheReaderPushesItToWriterPlusOne) {
  _OscxVar.RingWriteIndex.store(10);
  _OscxVar.ChartReadIndex.store(10);
  _OscxVar.FftReadIndex.store(10);
  // 41,001 steps from 10 end at 9, one short of the readers. The next push lands on 10, where
  // equal indices would mean an empty ring, so both readers must move.
  for (uint32_t k = 0; k < 41001; ++k) PushLocked(Sample(k), true);
  EXPECT_EQ(_OscxVar.ChartReadIndex.load(), 10u);  // not reached yet
  PushLocked(Sample(41001), true);
  EXPECT_EQ(_OscxVar.RingWriteIndex.load(), 10u);
  EXPECT_EQ(_OscxVar.ChartReadIndex.load(), 11u);
  EXPECT_EQ(_OscxVar.FftReadIndex.load(), 11u);
  EXPECT_EQ(CaptureRingPending(_OscxVar.ChartReadIndex), 41001u);

  // Room for one sample more than can be pending, so the count returned is set by the ring and not
  // by the limit.
  std::vector<OscSample> out(41002);
  EXPECT_EQ(CaptureRingRead(_OscxVar.ChartReadIndex, out.data(), 41002), 41001u);
  EXPECT_EQ(out[0].Value[0], 1.0);  // sample 0 was dropped
  EXPECT_EQ(out[41000].Value[0], 41001.0);
  EXPECT_EQ(out[41000].Value[3], 41001.5);
  EXPECT_EQ(_OscxVar.ChartReadIndex.load(), 10u);
  EXPECT_EQ(CaptureRingPending(_OscxVar.ChartReadIndex), 0u);
}

// The VC1 line leaves the FFT index alone; an FFT index the writer reaches
// on its own moves on as well on the other lines.
TEST_F(Ring, FftIndexIsPushedOnlyWhenAsked) {
  _OscxVar.ChartReadIndex.store(3);
  _OscxVar.FftReadIndex.store(3);
  // The push takes the writer from 2 to 3, where both readers stand.
  _OscxVar.RingWriteIndex.store(2);
  PushLocked(Sample(1), false);
  EXPECT_EQ(_OscxVar.ChartReadIndex.load(), 4u);
  EXPECT_EQ(_OscxVar.FftReadIndex.load(), 3u);

  // The writer is now at 3 and goes to 4, reaching the FFT index while the chart's is far off.
  _OscxVar.ChartReadIndex.store(100);
  _OscxVar.FftReadIndex.store(4);
  PushLocked(Sample(2), true);
  EXPECT_EQ(_OscxVar.ChartReadIndex.load(), 100u);
  EXPECT_EQ(_OscxVar.FftReadIndex.load(), 5u);
}

TEST_F(Ring, ReaderStopsAtTheWriterAndAtItsLimit) {
  for (int k = 0; k < 10; ++k) PushLocked(Sample(k), true);
  OscSample out[16];
  EXPECT_EQ(CaptureRingRead(_OscxVar.ChartReadIndex, out, 4), 4u);
  EXPECT_EQ(out[3].Value[0], 3.0);
  // Six of the ten samples are left, so the read ends at the writer although the buffer has room
  // for 16.
  EXPECT_EQ(CaptureRingRead(_OscxVar.ChartReadIndex, out, 16), 6u);
  EXPECT_EQ(out[0].Value[0], 4.0);
  EXPECT_EQ(CaptureRingRead(_OscxVar.ChartReadIndex, out, 16), 0u);
  // The FFT reader is independent of the chart's.
  EXPECT_EQ(CaptureRingRead(_OscxVar.FftReadIndex, out, 16), 10u);
}

TEST(EditorPair, EnablesOrDisablesBoth) {
  struct Editor {
    // Starting at -1 makes a missed call visible: the sum is 2 only if both were enabled, and then
    // 0 only if both were disabled.
    int state = -1;
    void Enable() { state = 1; }
    void Disable() { state = 0; }
  } a, b;
  EnableEditorPair(true, a, b);
  EXPECT_EQ(a.state + b.state, 2);
  EnableEditorPair(false, a, b);
  EXPECT_EQ(a.state + b.state, 0);
}

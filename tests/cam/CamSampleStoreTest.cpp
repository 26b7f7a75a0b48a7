// The chart's sample store: twenty samples per key, the two interpolations,
// the segments recomputed after one key changes, and the capacity.
#include <cmath>
#include <vector>

#include "cam/CamSampleStore.h"
#include "tests/cam/CamFixture.h"

namespace {

class CamStoreTest : public CamTest {
 protected:
  void Load(CamSampleStore& s, const std::vector<int32_t>& keys) {
    s.Clear();
    for (size_t i = 0; i < keys.size(); ++i) s.AppendKey(keys[i], static_cast<int32_t>(i), i + 1 == keys.size());
    s.InterpolateLinearAll();
    s.InterpolateCubicAll();
  }
  // The cubic of segment k evaluated at t (0..1) from four of its samples:
  // a cubic is fixed by four points, so the ends it reaches are the keys it
  // was built through.
  static double CubicAt(const CamSampleStore& s, uint32_t k, double t) {
    const uint32_t base = k * 20;
    const double xs[4] = {1, 7, 13, 19};
    double y = 0;
    for (int i = 0; i < 4; ++i) {
      double l = 1;
      for (int j = 0; j < 4; ++j)
        if (j != i) l *= (t * 20 - xs[j]) / (xs[i] - xs[j]);
      y += l * s.At(base + static_cast<uint32_t>(xs[i])).value[1];
    }
    return y;
  }
  CamSampleStore store_;
};

TEST_F(CamStoreTest, KeysLieEveryTwentySamplesAndTheLastHasNoneAfterIt) {
  for (uint32_t n : {1u, 2u, 17u}) {
    std::vector<int32_t> keys(n);
    for (uint32_t i = 0; i < n; ++i) keys[i] = static_cast<int32_t>(i * 100);
    Load(store_, keys);
    EXPECT_EQ(store_.SampleCount(), 20 * (n - 1) + 1);
    EXPECT_EQ(store_.KeyCount(), n);
    for (uint32_t i = 0; i < n; ++i) {
      EXPECT_EQ(store_.At(20 * i).isKey, 1);
      EXPECT_EQ(store_.At(20 * i).keyNo, static_cast<int32_t>(i));
      EXPECT_EQ(store_.GetKeyValue(i), static_cast<int32_t>(i * 100));
    }
    EXPECT_DOUBLE_EQ(store_.SampleX(20 * (n - 1), 0), n - 1.0);
    EXPECT_EQ(store_.GetKeyValue(n), 0);  // beyond the keys
  }
}

TEST_F(CamStoreTest, LinearSamplesLieOnTheChordAndACubicOfARampIsTheRamp) {
  Load(store_, {0, 100, 200, 300, 400, 500});
  for (uint32_t i = 0; i < store_.SampleCount(); ++i) {
    EXPECT_NEAR(store_.At(i).value[0], i * 5.0, 1e-9) << i;
  }
  // Inside segments the tangents of a straight run are its slope.
  for (uint32_t i = 21; i < 80; ++i) EXPECT_NEAR(store_.At(i).value[1], i * 5.0, 1e-9) << i;
}

TEST_F(CamStoreTest, TheCubicPassesThroughEveryKeyAndJoinsTheEnds) {
  // Rising through the joined ends, so the slope there is not zero.
  const std::vector<int32_t> keys = {1000, 3000, 2500, 9000, 100, 0, 1000};
  Load(store_, keys);
  for (uint32_t k = 0; k + 1 < keys.size(); ++k) {
    EXPECT_NEAR(CubicAt(store_, k, 0), keys[k], 1e-6) << k;
    EXPECT_NEAR(CubicAt(store_, k, 1), keys[k + 1], 1e-6) << k;
  }
  // The cam repeats: the slope leaving the first key is the slope reaching
  // the last.
  const uint32_t last = static_cast<uint32_t>(keys.size()) - 2;
  const double h = 1e-3;
  const double start = (CubicAt(store_, 0, h) - CubicAt(store_, 0, -h)) / (2 * h);
  const double end = (CubicAt(store_, last, 1 + h) - CubicAt(store_, last, 1 - h)) / (2 * h);
  EXPECT_GT(start, 1000);
  EXPECT_NEAR(start, end, 1e-3 * start);
}

TEST_F(CamStoreTest, MovingAKeyRecomputesJustWhatAFullInterpolationWould) {
  std::vector<int32_t> keys = {1000, 4000, 2500, 9000, 100, 7000, 1000, 3000, 5000};
  for (uint32_t moved : {0u, 1u, 4u, 7u, 8u}) {
    Load(store_, keys);
    ASSERT_TRUE(store_.MoveKey(6000, moved));
    std::vector<int32_t> changed = keys;
    changed[moved] = 6000;
    CamSampleStore full;
    Load(full, changed);
    for (uint32_t i = 0; i < full.SampleCount(); ++i) {
      ASSERT_NEAR(store_.At(i).value[0], full.At(i).value[0], 1e-9) << moved << " " << i;
      ASSERT_NEAR(store_.At(i).value[1], full.At(i).value[1], 1e-9) << moved << " " << i;
    }
  }
  EXPECT_FALSE(store_.MoveKey(1, 9));
}

TEST_F(CamStoreTest, EveryPointOfTheWholePoolFitsAndTheNextOverflowsOnce) {
  std::vector<int32_t> keys(1024, 7);
  Load(store_, keys);
  EXPECT_EQ(store_.SampleCount(), 20461u);
  EXPECT_EQ(store_.KeyCount(), 1024u);
  EXPECT_FALSE(store_.Overflowed());
  EXPECT_TRUE(CoreMessages().empty());

  store_.Clear();
  for (int32_t i = 0; i < 1024; ++i) ASSERT_TRUE(store_.AppendKey(i, i, false));
  EXPECT_FALSE(store_.AppendKey(1024, 1024, false));
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Error Num Point OverFlow");
  EXPECT_EQ(CoreMessages()[0].Caption, L"Warning");
  // The overflowing key stays as the last one; later keys are refused
  // rather than wrapped onto the first.
  EXPECT_EQ(store_.GetKeyValue(1024), 1024);
  EXPECT_FALSE(store_.AppendKey(1, 1025, false));
  EXPECT_EQ(store_.GetKeyValue(0), 0);
  EXPECT_EQ(CoreMessages().size(), 1u);
  store_.Clear();
  EXPECT_TRUE(store_.AppendKey(5, 0, true));
  EXPECT_EQ(store_.SampleCount(), 1u);
}

}  // namespace

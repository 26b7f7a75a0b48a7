// The pace at which a simulated drive received a request the program sends
// on its own beat (a page's block every so many ms): the times of receipt
// in ms, judged as a loaded machine allows, by the median and the 90th
// percentile of the gaps, never by a single gap (a loaded machine delays a
// few ticks, never most).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

struct PaceFigures {
  std::size_t count = 0;  // requests received
  double median = -1;     // gaps in ms (-1: fewer than two requests)
  double p90 = -1;
  std::string Text() const {
    return std::to_string(count) + " requests, median gap " + std::to_string(median) + " ms, p90 " +
           std::to_string(p90) + " ms";
  }
};

inline PaceFigures PaceOf(const std::vector<double>& stampsMs) {
  PaceFigures f;
  f.count = stampsMs.size();
  std::vector<double> gaps;
  for (std::size_t i = 1; i < stampsMs.size(); ++i) gaps.push_back(stampsMs[i] - stampsMs[i - 1]);
  if (gaps.empty()) return f;
  std::sort(gaps.begin(), gaps.end());
  f.median = gaps[gaps.size() / 2];
  f.p90 = gaps[std::min(gaps.size() - 1, gaps.size() * 9 / 10)];
  return f;
}

// A request paced every `paceMs` over a window of `windowMs`, on a page's
// 10 ms tick: the median gap within 3 ms of the pace, nine gaps in ten
// within one tick of it and the stamps' jitter (a fifth of the pace for a
// slow one), and at least two thirds of the requests the window holds. A
// tick that waits for the frame's wake-ups holds a due step back by up to
// a tick: a wait that does so at every other step moves the median or the
// 90th percentile past these bounds; a loaded machine's late tick now and
// then moves neither.
inline void ExpectPace(const std::vector<double>& stampsMs, double paceMs, double windowMs) {
  const PaceFigures f = PaceOf(stampsMs);
  ::testing::Test::RecordProperty("pace", f.Text());
  SCOPED_TRACE(f.Text());
  EXPECT_GE(static_cast<double>(f.count), windowMs / paceMs * 2 / 3);
  EXPECT_LE(f.median, paceMs + 3);
  EXPECT_LE(f.p90, paceMs + std::max(12.0, paceMs / 5));
}

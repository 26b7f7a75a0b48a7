// The pace at which a simulated drive received a request the program sends
// on its own beat (a page's block every so many ms): the times of receipt
// in ms, judged as a loaded machine allows, by the median and the 90th
// percentile of the gaps, never by a single gap (a loaded machine delays a
// few ticks, never most), and beside how late the machine let a sleeping
// thread wake in the same window.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/NonCopyable.h"
#include "platform/sys/Tick.h"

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

// How late a loaded machine lets a thread of this process wake: a thread
// that sleeps 10 ms at a time and stamps each waking on the monotonic clock
// the simulated drives stamp their receipts with. It never wakes the
// program's own event loop, so it cannot hide a page tick that waits for
// the program's next wake-up. Declare it before the window it looks at; a
// paced request is allowed no more than the lateness it saw in that window.
class SchedulingProbe : NonCopyable {
 public:
  static constexpr double kSleepMs = 10;
  SchedulingProbe()
      : thread_([this] {
          while (!stop_.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(kSleepMs)));
            const std::lock_guard<std::mutex> lock(m_);
            stamps_.push_back(static_cast<double>(MonotonicMs()));
          }
        }) {}
  ~SchedulingProbe() {
    stop_ = true;
    thread_.join();
  }
  // The probe's wakings from `fromMs` to `toMs`.
  PaceFigures Within(double fromMs, double toMs) const {
    std::vector<double> in;
    const std::lock_guard<std::mutex> lock(m_);
    for (double t : stamps_)
      if (t >= fromMs && t <= toMs) in.push_back(t);
    return PaceOf(in);
  }

 private:
  mutable std::mutex m_;
  std::vector<double> stamps_;
  std::atomic<bool> stop_{false};
  std::thread thread_;  // last: it starts once the rest is made
};

// A request paced every `paceMs` over a window of `windowMs`, on a page's
// 10 ms tick: the median gap within 3 ms of the pace, nine gaps in ten
// within one tick of it and the stamps' jitter (a fifth of the pace for a
// slow one), and at least two thirds of the requests the window holds. A
// tick that waits for the frame's wake-ups holds a due step back by up to
// a tick: a wait that does so at every other step moves the median or the
// 90th percentile past these bounds. What the probe lost in the window to a
// loaded machine (its gaps' median and 90th percentile past its 10 ms
// sleep, the share of wakings it missed) is allowed on top: on a quiet
// machine that is nothing, so a held-back step still shows.
inline void ExpectPace(const std::vector<double>& stampsMs, double paceMs, double windowMs,
                       const SchedulingProbe& probe) {
  const PaceFigures f = PaceOf(stampsMs);
  PaceFigures ui;
  if (stampsMs.size() > 1) ui = probe.Within(stampsMs.front(), stampsMs.back());
  const double lateMedian = ui.median > 0 ? std::max(0.0, ui.median - SchedulingProbe::kSleepMs) : 0;
  const double lateP90 = ui.p90 > 0 ? std::max(0.0, ui.p90 - SchedulingProbe::kSleepMs) : 0;
  const double span = stampsMs.size() > 1 ? stampsMs.back() - stampsMs.front() : 0;
  const double kept = ui.count > 1 && span > 0
                          ? std::min(1.0, (static_cast<double>(ui.count) - 1) * SchedulingProbe::kSleepMs / span)
                          : 1;
  const std::string text = f.Text() + "; a 10 ms sleeper: " + ui.Text();
  ::testing::Test::RecordProperty("pace", text);
  SCOPED_TRACE(text);
  EXPECT_GE(static_cast<double>(f.count), windowMs / paceMs * 2 / 3 * kept);
  EXPECT_LE(f.median, paceMs + 3 + lateMedian);
  EXPECT_LE(f.p90, paceMs + std::max(12.0, paceMs / 5) + lateP90);
}

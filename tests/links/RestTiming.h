// Arrival times of requests at a simulated drive, for the tests of the
// links' rest: stamps are taken where the drive sees the request, and
// intervals and delays are judged by their median (a loaded machine
// delays a few, never most). The drive's thread notes the arrivals through
// a hook it may call after the test body has returned, so the hook holds
// the logs (ArrivalLogs by shared pointer), never the fixture.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/WaitUntil.h"

inline double RestNowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class ArrivalLog {
 public:
  void Note() {
    std::lock_guard<std::mutex> lk(m_);
    at_.push_back(RestNowMs());
  }
  std::size_t Count() const {
    std::lock_guard<std::mutex> lk(m_);
    return at_.size();
  }
  // Stamp of the i-th arrival (0 when there is none).
  double At(std::size_t i) const {
    std::lock_guard<std::mutex> lk(m_);
    return i < at_.size() ? at_[i] : 0;
  }
  // Gaps between consecutive arrivals from the first-th on, in ms.
  std::vector<double> Intervals(std::size_t first = 0) const {
    std::lock_guard<std::mutex> lk(m_);
    std::vector<double> v;
    for (std::size_t i = first + 1; i < at_.size(); ++i) v.push_back(at_[i] - at_[i - 1]);
    return v;
  }

 private:
  mutable std::mutex m_;
  std::vector<double> at_;
};

// What a drive's hook notes, shared between the hook and the test: keep-
// alives (polls), writes, and a switch that silences the drive.
struct ArrivalLogs {
  ArrivalLog polls, writes;
  std::atomic<bool> mute{false};
};

inline double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))];
}
inline double Median(std::vector<double> v) { return Quantile(std::move(v), 0.5); }

// A request queued 5 ms into a 20 ms rest: the link takes it within 2 ms
// when it gets a core at once (the fastest of the runs), and never waits
// out the rest (the median stays well below the 15 ms left). A link that
// slept the rest out would show neither. A loaded machine (tests run in
// parallel on two cores) delays the link thread's wake by several
// milliseconds at times, so the typical figure is the benchmark's.
inline void ExpectSentAtOnce(const std::vector<double>& delays) {
  EXPECT_LE(Quantile(delays, 0.0), 2.0);
  EXPECT_LE(Median(delays), 8.0);
}

// Queues a write 5 ms into each of 21 rests (a rest begins when a
// keep-alive reaches the drive) and checks that each left at once:
// `prepare(k)` sets the value, `send()` queues it.
template <class Prepare, class Send>
void ExpectWritesQueuedInRestsLeaveAtOnce(const ArrivalLog& keepAlives, const ArrivalLog& writes, Prepare prepare,
                                          Send send) {
  std::vector<double> delays;
  for (int k = 0; k < 21; ++k) {
    const std::size_t p = keepAlives.Count();
    ASSERT_TRUE(WaitUntil([&] { return keepAlives.Count() > p; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // into the rest
    const std::size_t w = writes.Count();
    prepare(k);
    const double queued = RestNowMs();
    send();
    ASSERT_TRUE(WaitUntil([&] { return writes.Count() > w; }));
    delays.push_back(writes.At(w) - queued);
  }
  ExpectSentAtOnce(delays);
}

// The pace at which a simulated drive received a request the program sends
// on its own beat (a page's block every so many ms): the times of receipt
// in ms, judged as a loaded machine allows, by the median and the 90th
// percentile of the gaps, never by a single gap (a loaded machine delays a
// few ticks, never most), and each gap beside how late the machine let
// sleeping threads wake within that very gap.
#pragma once
#include <gtest/gtest.h>
#include <dirent.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/NonCopyable.h"
#include "platform/sys/Tick.h"
#include "tests/support/ThreadSchedStats.h"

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

// How late a loaded machine lets a thread of this process wake: threads
// that sleep 10 ms at a time and stamp each waking on the monotonic clock
// the simulated drives stamp their receipts with (MonotonicMs, to the
// fraction of a millisecond). Three of them, as a paced step passes through
// three threads (the page's tick, the link's, the drive's), each woken as
// late as the machine lets a thread wake, and late spells of threads on
// different cores seldom meet. They never wake the program's own event
// loop, so they cannot hide a page tick that waits for the program's next
// wake-up. Their threads are named "fvs-probe": a count of the link
// threads' wakes leaves them out. Declare it before the window it looks
// at; a paced request is allowed no more than the lateness it saw there.
// A sleeper sees how late a woken thread runs, not how long a busy one
// waits for a core while others take them: the first sleeper also reads,
// at each waking, how long the process's other threads have waited
// runnable for a core all along (the kernel's run-queue wait of each
// thread), which on a quiet machine stays still.
// A loaded machine also holds one core back at times, for hundreds of
// milliseconds (its interrupts, or a host that takes a virtual core away):
// every thread waiting on that core stalls, in every process at once,
// while sleepers on the other cores see nothing. So one more sleeper sits
// on each core the process may run on, pinned there; the stalls counted
// (StallsWithin) are theirs as well, wherever the program's threads ran.
class SchedulingProbe : NonCopyable {
 public:
  static constexpr double kSleepMs = 10;
  static constexpr std::size_t kSleepers = 3;
  SchedulingProbe() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
      for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) cores_.push_back(c);
    coreStamps_.resize(cores_.size());
    for (std::size_t k = 0; k < kSleepers; ++k) threads_[k] = std::thread([this, k] { Sleep(stamps_[k]); });
    for (std::size_t i = 0; i < cores_.size(); ++i)
      coreThreads_.emplace_back([this, i] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cores_[i], &one);
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
        Sleep(coreStamps_[i]);
      });
  }
  ~SchedulingProbe() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
    for (std::thread& t : coreThreads_) t.join();
  }
  // The first sleeper's wakings from `fromMs` to `toMs`.
  PaceFigures Within(double fromMs, double toMs) const {
    std::vector<double> in;
    const std::lock_guard<std::mutex> lock(m_);
    for (double t : stamps_[0])
      if (t >= fromMs && t <= toMs) in.push_back(t);
    return PaceOf(in);
  }
  // What the sleepers lost from `fromMs` to `toMs`: each of their wakings
  // there past its sleep, summed over the three, as a gap between two
  // paced steps may be longer by what each of the step's threads lost.
  double LostWithin(double fromMs, double toMs) const {
    double lost = 0;
    const std::lock_guard<std::mutex> lock(m_);
    for (const std::vector<double>& stamps : stamps_)
      for (std::size_t i = 1; i < stamps.size(); ++i)
        if (stamps[i] > fromMs && stamps[i] <= toMs) lost += std::max(0.0, stamps[i] - stamps[i - 1] - kSleepMs);
    return lost;
  }
  // What one sleeper lost over `fromMs` to `toMs`: the part of each of its
  // late spells (from when a waking was due, its sleep after the one
  // before, to when it came) that lies within the span; the first
  // sleeper's, for one thread due to wake within the span. The sum never
  // exceeds the span.
  double LostOver(double fromMs, double toMs) const {
    double lost = 0;
    const std::lock_guard<std::mutex> lock(m_);
    const std::vector<double>& stamps = stamps_[0];
    for (std::size_t i = 1; i < stamps.size(); ++i) {
      const double due = stamps[i - 1] + kSleepMs;
      lost += std::max(0.0, std::min(stamps[i], toMs) - std::max(due, fromMs));
    }
    return lost;
  }
  // What the machine held a paced step back by from `fromMs` to `toMs`:
  // the sleepers' loss or the threads' wait for a core, whichever is more.
  double HeldWithin(double fromMs, double toMs) const {
    return std::max(LostWithin(fromMs, toMs), WaitedWithin(fromMs, toMs));
  }
  // How long the process's threads (the probe's aside) waited runnable for
  // a core from `fromMs` to `toMs`, all of them together: what a step
  // passing through them could have been held back by, besides the late
  // wakings the sleepers see.
  double WaitedWithin(double fromMs, double toMs) const {
    const std::lock_guard<std::mutex> lock(m_);
    return std::max(0.0, WaitedAt(toMs) - WaitedAt(fromMs));
  }
  // The sleepers' wakings from `fromMs` to `toMs` that came `lateMs` or
  // more past their sleep, those pinned to a core included: the stalls in
  // which the machine held a thread, or a core, back that long.
  std::size_t StallsWithin(double fromMs, double toMs, double lateMs) const {
    std::size_t n = 0;
    const std::lock_guard<std::mutex> lock(m_);
    const auto count = [&](const std::vector<double>& stamps) {
      for (std::size_t i = 1; i < stamps.size(); ++i)
        n += stamps[i] > fromMs && stamps[i] <= toMs && stamps[i] - stamps[i - 1] - kSleepMs >= lateMs;
    };
    for (const std::vector<double>& stamps : stamps_) count(stamps);
    for (const std::vector<double>& stamps : coreStamps_) count(stamps);
    return n;
  }

 private:
  void Sleep(std::vector<double>& stamps) {
    pthread_setname_np(pthread_self(), "fvs-probe");
    while (!stop_.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(kSleepMs)));
      const double now =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
      const double waited = &stamps == &stamps_[0] ? ThreadsWaitedMs() : 0;
      const std::lock_guard<std::mutex> lock(m_);
      stamps.push_back(now);
      if (&stamps == &stamps_[0]) waited_.push_back(waited);
    }
  }
  // The first sleeper's reading of the threads' wait at `ms`, taken between
  // its wakings on either side (the wait up to its first waking counts as
  // none, the one after its last as its last).
  double WaitedAt(double ms) const {
    const std::vector<double>& t = stamps_[0];
    if (t.empty() || ms <= t.front()) return waited_.empty() ? 0 : waited_.front();
    for (std::size_t i = 1; i < t.size(); ++i)
      if (ms <= t[i]) return waited_[i - 1] + (waited_[i] - waited_[i - 1]) * (ms - t[i - 1]) / (t[i] - t[i - 1]);
    return waited_.back();
  }
  // The run-queue wait in ms of the process's threads but the probe's, as
  // the kernel counts it (the second figure of each thread's schedstat).
  static double ThreadsWaitedMs() {
    double ns = 0;
    ForEachThreadSchedStat([&](const ThreadSchedStat& t) {
      if (t.name != "fvs-probe") ns += t.waitNs;
    });
    return ns / 1e6;
  }

  mutable std::mutex m_;
  std::array<std::vector<double>, kSleepers> stamps_;
  std::vector<double> waited_;  // ThreadsWaitedMs at each of the first sleeper's wakings
  std::atomic<bool> stop_{false};
  std::vector<int> cores_;                          // the cores the process may run on
  std::vector<std::vector<double>> coreStamps_;     // the wakings of the sleeper pinned to each
  std::array<std::thread, kSleepers> threads_;      // started once the rest is made
  std::vector<std::thread> coreThreads_;
};

// A request paced every `paceMs` over a window of `windowMs`, on a page's
// 10 ms tick: the median gap within 3 ms of the pace, nine gaps in ten
// within one tick of it and the stamps' jitter (a fifth of the pace for a
// slow one), and at least two thirds of the requests the window holds. A
// tick that waits for the frame's wake-ups holds a due step back by up to
// a tick: a wait that does so at every other step moves the median or the
// 90th percentile past these bounds. Each gap is taken less what the
// machine took within it: for the median what the probe's sleepers lost,
// for the 90th percentile and the count what it held the program back by
// (the sleepers' loss or the threads' wait for a core, whichever is more;
// the count less that share of the window, or of a sleeper's missed
// wakings): on a quiet machine that is nothing, so a held-back step still
// shows, and a step held back at every gap moves the median on any machine.
inline void ExpectPace(const std::vector<double>& stampsMs, double paceMs, double windowMs,
                       const SchedulingProbe& probe) {
  const PaceFigures f = PaceOf(stampsMs);
  PaceFigures ui;
  if (stampsMs.size() > 1) ui = probe.Within(stampsMs.front(), stampsMs.back());
  // The stamps with each gap shortened by what `lost` says the machine
  // took within it.
  auto less = [&](auto lost) {
    std::vector<double> kept{};
    double shift = 0;
    for (std::size_t i = 0; i < stampsMs.size(); ++i) {
      if (i > 0) shift += lost(stampsMs[i - 1], stampsMs[i]);
      kept.push_back(stampsMs[i] - shift);
    }
    return PaceOf(kept);
  };
  // The median less the sleepers' loss: a late waking of a step's threads
  // that most gaps see. The 90th percentile less the hold: a busy thread
  // kept off a core now and then (its whole wait, of every thread, counts,
  // so that bound alone grows slack on a loaded machine).
  const PaceFigures k = less([&](double a, double b) { return probe.LostWithin(a, b); });
  const PaceFigures h = less([&](double a, double b) { return probe.HeldWithin(a, b); });
  const double span = stampsMs.size() > 1 ? stampsMs.back() - stampsMs.front() : 0;
  const double share =
      ui.count > 1 && span > 0
          ? std::min({1.0, (static_cast<double>(ui.count) - 1) * SchedulingProbe::kSleepMs / span,
                      std::max(0.0, 1 - probe.HeldWithin(stampsMs.front(), stampsMs.back()) / span)})
          : 1;
  const std::string text = f.Text() + "; less the probe's loss: " + k.Text() + "; less the hold: " + h.Text() +
                           "; a 10 ms sleeper: " + ui.Text() + "; the threads waited for a core " +
                           std::to_string(stampsMs.size() > 1 ? probe.WaitedWithin(stampsMs.front(), stampsMs.back()) : 0) +
                           " ms";
  ::testing::Test::RecordProperty("pace", text);
  SCOPED_TRACE(text);
  EXPECT_GE(static_cast<double>(f.count), windowMs / paceMs * 2 / 3 * share);
  EXPECT_LE(k.median, paceMs + 3);
  EXPECT_LE(h.p90, paceMs + std::max(12.0, paceMs / 5));
}

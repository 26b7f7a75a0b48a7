// The link's rest event between two arms: a wake that came while the link
// was busy is forgotten by the next arm (the rest that follows waits), and
// an arm with no wake since the one before keeps the next wake (the rest
// ends at once). The bounds are wide: a rest is 20 ms, a woken one ends at
// once. A wake in a rest's last millisecond costs the waking thread no
// system call and leaves the rest to end by itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "links/msg/LinkRest.h"
#include "platform/sys/Tick.h"
#include "tests/links/RestTiming.h"
#include "tests/support/PaceGaps.h"

namespace {

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Milliseconds a rest starting now took.
double RestMs() {
  const double t0 = NowMs();
  LinkRest(LinkRestQueue::Drv, nullptr, MonotonicMs());
  return NowMs() - t0;
}

// The same less what the probe lost over the rest: a loaded machine may
// hold the thread back after a wake as it holds the probe.
double RestMsLess(const SchedulingProbe& probe) {
  const double t0 = NowMs();
  LinkRest(LinkRestQueue::Drv, nullptr, MonotonicMs());
  const double t1 = NowMs();
  return t1 - t0 - probe.LostOver(t0, t1);
}

// Rests a wake ended, judged by their median: a rest the wake did not end
// lasts 20 ms every time.
constexpr int kRounds = 7;
void ExpectEndedAtOnce(const std::vector<double>& woken) {
  SCOPED_TRACE("rests a wake ended, less the probe's loss: median " + std::to_string(Median(woken)) + " ms, " +
               std::to_string(woken.size()) + " rests");
  EXPECT_LT(Median(woken), kLinkRestMs / 2.0);
}

// Write system calls the calling thread has made.
long ThreadWrites() {
  std::ifstream io("/proc/thread-self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value)
    if (key == "syscw:") return value;
  return -1;
}

TEST(LinkRestWake, AWakeWhileTheLinkWasBusyIsForgottenByTheNextArm) {
  const SchedulingProbe probe;
  std::vector<double> woken;
  for (int i = 0; i < kRounds; ++i) {
    LinkRestArm(LinkRestQueue::Drv);
    LinkRestWake(LinkRestQueue::Drv);  // queued while the link sends: it does not rest
    LinkRestArm(LinkRestQueue::Drv);
    EXPECT_GE(RestMs(), kLinkRestMs / 2.0) << i;
    // The wake of a rest ends that rest only.
    LinkRestArm(LinkRestQueue::Drv);
    LinkRestWake(LinkRestQueue::Drv);
    woken.push_back(RestMsLess(probe));
    LinkRestArm(LinkRestQueue::Drv);
    EXPECT_GE(RestMs(), kLinkRestMs / 2.0) << i;
  }
  ExpectEndedAtOnce(woken);
}

TEST(LinkRestWake, ArmsWithNoWakeBetweenKeepTheNextWake) {
  const SchedulingProbe probe;
  std::vector<double> woken;
  for (int i = 0; i < kRounds; ++i) {
    for (int k = 0; k < 3; ++k) LinkRestArm(LinkRestQueue::Drv);
    LinkRestWake(LinkRestQueue::Drv);
    woken.push_back(RestMsLess(probe));
    // Only the first wake after an arm sets the event.
    LinkRestWake(LinkRestQueue::Drv);
    LinkRestArm(LinkRestQueue::Drv);
    EXPECT_GE(RestMs(), kLinkRestMs / 2.0) << i;
  }
  ExpectEndedAtOnce(woken);
}

// The link thread of the test below: rests when told, as the link does,
// and lives through all the runs (a thread started anew for each would be
// placed behind the others by a loaded machine's scheduler, and woken later
// than the link's own thread ever is).
class RestingLink {
 public:
  RestingLink() : thread_([this] { Run(); }) {}
  ~RestingLink() {
    {
      const std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  RestingLink(const RestingLink&) = delete;
  RestingLink& operator=(const RestingLink&) = delete;
  // A rest begins (LinkRest, counted from now) once the thread has the word.
  void Rest() {
    ended_.store(0);
    {
      const std::lock_guard<std::mutex> lock(m_);
      ++asked_;
    }
    cv_.notify_all();
  }
  // When the rest asked for last was over (NowMs); 0 while it is not.
  double Ended() const { return ended_.load(); }
  double AwaitEnd() {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [this] { return done_ == asked_; });
    return ended_.load();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      cv_.wait(lock, [this] { return stop_ || asked_ != done_; });
      if (stop_) return;
      lock.unlock();
      LinkRest(LinkRestQueue::Drv, nullptr, MonotonicMs());
      ended_.store(NowMs());
      lock.lock();
      ++done_;
      cv_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false;
  unsigned asked_ = 0, done_ = 0;
  std::atomic<double> ended_{0};
  std::thread thread_;  // last: it starts once the rest is made
};

// The frame's reads come on the same 20 ms pace as the rests, often just
// before a rest's end: such a wake sets nothing (no write for the queuing
// thread, no extra wake nor read for the link), the rest ends on time by
// itself and the event stays clear, so the next rest is a whole one. The
// wake waits for the rest to begin and comes within the last millisecond
// before the end the rest published; only wakes that were over before that
// end count (a rest ends by itself no earlier, so it was still on when the
// wake looked; on a loaded machine the waking thread may be late).
TEST(LinkRestWake, AWakeInTheLastMillisecondOfARestLeavesItToEndByItself) {
  ASSERT_GE(ThreadWrites(), 0) << "no write count for the thread";
  const SchedulingProbe probe;
  RestingLink link;
  int late = 0, written = 0;
  struct Rest {
    double planned, ended;  // its own end and when the link found it over, in ms
  };
  std::vector<Rest> rests;
  for (int i = 0; i < 100 && late < 20; ++i) {
    LinkRestArm(LinkRestQueue::Drv);
    link.Rest();
    // The rest begun: its own end, in the test's milliseconds.
    double planned = 0;
    while (planned == 0 && link.Ended() == 0) {
      planned = static_cast<double>(LinkRestEndUs(LinkRestQueue::Drv)) / 1000.0;
      if (planned == 0) std::this_thread::yield();
    }
    if (planned == 0) {  // the link was late enough to find its rest over
      link.AwaitEnd();
      continue;
    }
    // Into the rest's last millisecond: sleeps while it is far, then looks.
    while (NowMs() < planned - 1.5) std::this_thread::sleep_for(std::chrono::microseconds(100));
    while (NowMs() < planned - 0.8) std::this_thread::yield();
    const long w0 = ThreadWrites();
    LinkRestWake(LinkRestQueue::Drv);
    const double wokenBy = NowMs();
    const long w1 = ThreadWrites();
    rests.push_back({planned, link.AwaitEnd()});
    if (wokenBy >= planned - 0.05) continue;
    ++late;
    if (w1 != w0) ++written;
    LinkRestArm(LinkRestQueue::Drv);
    EXPECT_GE(RestMs(), kLinkRestMs / 2.0) << i;
  }
  // A wake it did not take never keeps the rest past its own end: a rest
  // kept for another one ends 20 ms late every time. A loaded machine
  // wakes the link late as it wakes the probe: each rest's overshoot is
  // taken less what the probe lost over it, and the lowest quarter of
  // the runs is judged.
  ASSERT_FALSE(rests.empty());
  std::vector<double> overshoots, kept;
  for (const Rest& r : rests) {
    overshoots.push_back(r.ended - r.planned);
    kept.push_back(r.ended - r.planned - probe.LostOver(r.planned, r.ended));
  }
  SCOPED_TRACE("overshoot " + std::to_string(Quantile(overshoots, 0.25)) + " ms, less the probe's loss " +
               std::to_string(Quantile(kept, 0.25)) + " ms (lowest quarter of " + std::to_string(rests.size()) +
               " rests)");
  EXPECT_LT(Quantile(kept, 0.25), kLinkRestMs / 2.0);
  RecordProperty("late", late);
  EXPECT_EQ(written, 0) << written << " of " << late << " wakes in a rest's last millisecond wrote";
}

}  // namespace

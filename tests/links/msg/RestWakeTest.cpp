// The link's rest event between two arms: a wake that came while the link
// was busy is forgotten by the next arm (the rest that follows waits), and
// an arm with no wake since the one before keeps the next wake (the rest
// ends at once). The bounds are wide: a rest is 20 ms, a woken one ends at
// once. A wake in a rest's last millisecond costs the waking thread no
// system call and leaves the rest to end by itself.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "links/LinkRest.h"
#include "platform/sys/Tick.h"
#include "tests/links/RestTiming.h"

namespace {

// Milliseconds a rest starting now took.
double RestMs() {
  const auto t0 = std::chrono::steady_clock::now();
  LinkRest(LinkRestQueue::Drv, nullptr, MonotonicMs());
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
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
  LinkRestArm(LinkRestQueue::Drv);
  LinkRestWake(LinkRestQueue::Drv);  // queued while the link sends: it does not rest
  LinkRestArm(LinkRestQueue::Drv);
  EXPECT_GE(RestMs(), kLinkRestMs / 2.0);
  // The wake of a rest ends that rest only.
  LinkRestArm(LinkRestQueue::Drv);
  LinkRestWake(LinkRestQueue::Drv);
  EXPECT_LT(RestMs(), kLinkRestMs / 2.0);
  LinkRestArm(LinkRestQueue::Drv);
  EXPECT_GE(RestMs(), kLinkRestMs / 2.0);
}

TEST(LinkRestWake, ArmsWithNoWakeBetweenKeepTheNextWake) {
  for (int i = 0; i < 3; ++i) LinkRestArm(LinkRestQueue::Drv);
  LinkRestWake(LinkRestQueue::Drv);
  EXPECT_LT(RestMs(), kLinkRestMs / 2.0);
  // Only the first wake after an arm sets the event.
  LinkRestWake(LinkRestQueue::Drv);
  LinkRestArm(LinkRestQueue::Drv);
  EXPECT_GE(RestMs(), kLinkRestMs / 2.0);
}

// The frame's reads come on the same 20 ms pace as the rests, often just
// before a rest's end: such a wake sets nothing (no write for the queuing
// thread, no extra wake nor read for the link), the rest ends on time by
// itself and the event stays clear, so the next rest is a whole one. The
// wake waits for the rest to begin and comes half a millisecond before the
// end the rest published; only wakes that came before that end count (on
// a loaded machine the waking thread may be late).
TEST(LinkRestWake, AWakeInTheLastMillisecondOfARestLeavesItToEndByItself) {
  ASSERT_GE(ThreadWrites(), 0) << "no write count for the thread";
  int late = 0, written = 0;
  std::vector<double> overshoots;  // ms each rest ended after its own end
  for (int i = 0; i < 20; ++i) {
    LinkRestArm(LinkRestQueue::Drv);
    std::atomic<double> ended{0};
    std::thread link([&] {
      LinkRest(LinkRestQueue::Drv, nullptr, MonotonicMs());
      ended.store(NowMs());
    });
    // The rest begun: its own end, in the test's milliseconds.
    double planned = 0;
    while (planned == 0 && ended.load() == 0) {
      planned = static_cast<double>(LinkRestEndUs(LinkRestQueue::Drv)) / 1000.0;
      if (planned == 0) std::this_thread::yield();
    }
    if (planned == 0) {  // the link was late enough to find its rest over
      link.join();
      continue;
    }
    while (NowMs() < planned - 0.5) std::this_thread::sleep_for(std::chrono::microseconds(100));
    const long w0 = ThreadWrites();
    const double wokeAt = NowMs();
    LinkRestWake(LinkRestQueue::Drv);
    const long w1 = ThreadWrites();
    link.join();
    overshoots.push_back(ended.load() - planned);
    if (wokeAt >= planned - 0.1) continue;
    ++late;
    if (w1 != w0) ++written;
    LinkRestArm(LinkRestQueue::Drv);
    EXPECT_GE(RestMs(), kLinkRestMs / 2.0) << i;
  }
  // A wake it did not take never keeps the rest past its own end: a rest
  // kept for another one ends 20 ms late every time, while a loaded
  // machine wakes many links late by some milliseconds, so the lowest
  // quarter of the runs is judged.
  ASSERT_FALSE(overshoots.empty());
  EXPECT_LT(Quantile(overshoots, 0.25), kLinkRestMs / 2.0);
  RecordProperty("late", late);
  EXPECT_EQ(written, 0) << written << " of " << late << " wakes in a rest's last millisecond wrote";
}

}  // namespace

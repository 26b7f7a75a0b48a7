#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/Str.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Tick.h"

TEST(Semaphore, TimedWaitFailsWhileHeldAndSucceedsAfterRelease) {
  TSemaphore s(1, 1);
  ASSERT_TRUE(s.Wait(0));
  EXPECT_FALSE(s.Wait(0));  // a look: nothing taken, nothing waited for
  EXPECT_EQ(s.Count(), 0);
  uint64_t t0 = MonotonicMs();
  EXPECT_FALSE(s.Wait(30));
  EXPECT_GE(MonotonicMs() - t0, 25u);
  std::thread t([&] { Sleep(20); s.Release(); });
  EXPECT_TRUE(s.Wait(1000));
  t.join();
  EXPECT_TRUE(s.Release());
  EXPECT_FALSE(s.Release());  // already at its maximum
}

TEST(Semaphore, LockGivesUpAfterThreeWaitsAndNeverReleasesWhatItDidNotTake) {
  TSemaphore s(1, 1);
  ASSERT_TRUE(s.Wait(0));
  {
    TSemaphoreLock lk(s, 10, 3);
    EXPECT_FALSE(lk.Owns());
  }
  EXPECT_EQ(s.Count(), 0);  // still held by the first owner
  s.Release();
  {
    TSemaphoreLock lk(s);
    EXPECT_TRUE(lk.Owns());
    EXPECT_EQ(s.Count(), 0);
  }
  EXPECT_EQ(s.Count(), 1);
}

TEST(Event, AutoResetIsConsumedByOneWaitManualStaysSet) {
  TEvent a(false, false), m(true, false);
  a.Set();
  a.Set();
  EXPECT_TRUE(a.Wait(0));
  EXPECT_FALSE(a.Wait(0));
  m.Set();
  EXPECT_TRUE(m.Wait(0));
  EXPECT_TRUE(m.Wait(0));
  m.Reset();
  EXPECT_FALSE(m.Wait(0));
}

TEST(Event, WaitOnSeveralEndsByTheStopEventOrTimesOut) {
  TEvent data(false, false), stop(true, false);
  EXPECT_EQ(WaitForEvents({&data, &stop}, 20), WAIT_TIMEOUT_RESULT);
  std::thread t([&] { Sleep(20); stop.Set(); });
  uint64_t t0 = MonotonicMs();
  EXPECT_EQ(WaitForEvents({&data, &stop}, 5000), 1);
  EXPECT_LT(MonotonicMs() - t0, 2000u);
  t.join();
}

namespace {
void IgnoreSignal(int) {}
}  // namespace

// A wait taken up again after a signal never ends before its time: with
// signals every few tenths of a millisecond, each of the waits is cut
// short and started again many times, the last just before its end.
TEST(Event, AWaitCutShortBySignalsStillRunsItsWholeTime) {
  struct sigaction act {};
  struct sigaction old {};
  act.sa_handler = IgnoreSignal;
  sigemptyset(&act.sa_mask);
  ASSERT_EQ(sigaction(SIGURG, &act, &old), 0);
  TEvent never(false, false);
  std::atomic<bool> done{false};
  const pthread_t waiter = pthread_self();
  std::thread interrupter([&] {
    while (!done.load()) {
      pthread_kill(waiter, SIGURG);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  });
  std::vector<double> early;
  for (int i = 0; i < 20; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(WaitForEvents({&never}, 5) == 0);
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (took < 5.0) early.push_back(took);
  }
  done.store(true);
  interrupter.join();
  sigaction(SIGURG, &old, nullptr);
  EXPECT_TRUE(early.empty()) << early.size() << " of 20 waits of 5 ms ended early, the first after "
                             << (early.empty() ? 0.0 : early.front()) << " ms";
}

namespace {

// How long this thread has waited runnable for a core all along (the
// kernel's run-queue wait), in ms; 0 when the kernel does not say.
double QueuedMs() {
  std::ifstream f("/proc/thread-self/schedstat");
  double run = 0, waited = 0;
  return f >> run >> waited ? waited / 1e6 : 0;
}

// The waiting thread's signal handler. The signal cuts its wait short; with
// an event to take, the handler also takes that event as another waiter
// would: set just after the signal, it is seen by the wait's poll, which
// the signal woke, and taken here before the wait can.
std::atomic<int> g_takeFd{-1};
std::atomic<int> g_taken{0};
void TakeEventSignal(int) {
  const int saved = errno;
  const int fd = g_takeFd.load();
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (bool more = fd >= 0; more;) {
    uint64_t v;
    if (read(fd, &v, sizeof v) == static_cast<ssize_t>(sizeof v)) {
      g_taken.fetch_add(1);
      break;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    more = (now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) < 5000000L;
  }
  errno = saved;
}

struct WakeCase {
  const char* Name;
  bool TakeEvent;
};
const WakeCase kWakeCases[] = {{"signal", false}, {"event taken by another waiter", true}};

}  // namespace

// A wait taken up again after a signal, or after another waiter took the
// event it saw set, ends at its time, not a whole wait after the last wake.
// Each try wakes the wait three times. A try is judged against how long the
// thread waited for a core meanwhile, and most tries must end on time: a
// loaded machine may hold a few back, while a wait that starts its time
// over after each wake ends 30 ms late every try.
TEST(Event, AWaitTakenUpAgainEndsOnTime) {
  struct sigaction act {};
  struct sigaction old {};
  act.sa_handler = TakeEventSignal;
  act.sa_flags = SA_RESTART;
  sigemptyset(&act.sa_mask);
  ASSERT_EQ(sigaction(SIGURG, &act, &old), 0);
  constexpr uint32_t kWaitMs = 40;
  constexpr int kWakesMs[] = {10, 20, 30};
  constexpr double kLeewayMs = 5;  // timer slack, the rounding to whole ms, the clock reads
  constexpr int kTries = 10;
  const pthread_t waiter = pthread_self();
  for (const WakeCase& c : kWakeCases) {
    SCOPED_TRACE(c.Name);
    TEvent event(false, false);
    g_takeFd.store(c.TakeEvent ? event.Fd() : -1);
    g_taken.store(0);
    int judged = 0, onTime = 0;
    std::string figures;
    for (int i = 0; i < kTries; ++i) {
      const double queued0 = QueuedMs();
      const auto t0 = std::chrono::steady_clock::now();
      std::thread waker([&] {
        for (const int ms : kWakesMs) {
          std::this_thread::sleep_until(t0 + std::chrono::milliseconds(ms));
          pthread_kill(waiter, SIGURG);
          if (c.TakeEvent) event.Set();
        }
      });
      const int r = WaitForEvents({&event}, kWaitMs);
      const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      const double queued = QueuedMs() - queued0;
      waker.join();
      event.Reset();
      // The event came after the handler gave up: the wait took it, as it
      // should, and the try shows nothing.
      if (r == 0) continue;
      EXPECT_EQ(r, WAIT_TIMEOUT_RESULT);
      EXPECT_GE(took, static_cast<double>(kWaitMs)) << "try " << i;
      ++judged;
      const double allowed = kWaitMs + kLeewayMs + queued;
      if (took <= allowed) ++onTime;
      figures += " " + std::to_string(took) + "/" + std::to_string(allowed);
    }
    if (c.TakeEvent) {
      EXPECT_GT(g_taken.load(), 0) << "another waiter took the event";
    }
    EXPECT_GE(judged, kTries / 2) << "tries whose wakes cut the wait short";
    EXPECT_GT(onTime, judged / 2) << onTime << " of " << judged << " waits of " << kWaitMs
                                  << " ms ended on time (took/allowed ms:" << figures << ")";
  }
  g_takeFd.store(-1);
  sigaction(SIGURG, &old, nullptr);
}

TEST(Tick, FakeClockDrivesTheTickAndWrapsUnsigned) {
  {
    FakeTickClock clk(0xFFFFFFF0u);
    uint32_t a = GetTickCount();
    clk.Advance(0x20);
    EXPECT_EQ(GetTickCount() - a, 0x20u);
  }
  uint32_t r1 = GetTickCount();
  Sleep(5);
  EXPECT_GE(GetTickCount() - r1, 4u);
}

namespace {
class CountThread : public TThread {
 public:
  std::atomic<int> loops{0};
 protected:
  void Execute() override {
    while (!Terminated()) { ++loops; Sleep(1); }
  }
};
}  // namespace

TEST(Thread, TerminateEndsExecuteAndWaitForJoins) {
  CountThread t;
  t.Priority = TThreadPriority::tpTimeCritical;
  t.Start();
  Sleep(20);
  t.Terminate();
  t.WaitFor();
  EXPECT_TRUE(t.Finished());
  EXPECT_GT(t.loops.load(), 0);
}

TEST(Str, WholeNumbersAreWrittenAsTheStandardLibraryWritesThem) {
  for (long long v : {0LL, 7LL, -7LL, 9LL, 10LL, -10LL, 65535LL, -32768LL, 4294967295LL, 999999999999LL,
                      std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min()})
    EXPECT_EQ(WholeToWide(v), std::to_wstring(v)) << v;
}

TEST(Str, Utf16FieldsRoundTripAndAreCut) {
  char16_t f[5];
  WideToUtf16Field(L"Avvio 中文", f, 5);
  EXPECT_EQ(Utf16FieldToWide(f, 5), L"Avvi");
  EXPECT_EQ(f[4], u'\0');
  EXPECT_EQ(Utf8ToWide(WideToUtf8(L"Été 中文")), L"Été 中文");
  EXPECT_EQ(Utf8ToWide("\xC3"), std::wstring(1, L'\xFFFD'));
}

namespace {
class SelfFreeingThread : public TThread {
 public:
  explicit SelfFreeingThread(std::atomic<int>* done) : done_(done) { FreeOnTerminate = true; }
  ~SelfFreeingThread() override { ++*done_; }
 protected:
  void Execute() override {}
 private:
  std::atomic<int>* done_;
};
}  // namespace

TEST(Thread, SelfFreeingThreadsThatEndAtOnceAreDeletedSafely) {
  std::atomic<int> done{0};
  for (int i = 0; i < 200; ++i) (new SelfFreeingThread(&done))->Start();
  for (int i = 0; i < 500 && done.load() < 200; ++i) Sleep(10);
  EXPECT_EQ(done.load(), 200);
}

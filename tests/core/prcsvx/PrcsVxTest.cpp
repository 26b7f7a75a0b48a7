/*
 * Tests worker threads that run one job and then free themselves. Jobs are plain functions, so
 * they report through atomic globals, which the fixture resets before each test. CountJob only
 * records that it ran, while HoldJob stays inside until released so that overlap can be measured.
 * Tests never delete a worker; they wait for WaitIdle and then read the counters.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/PrcsVx.h"
#include "platform/sys/Tick.h"

namespace {

std::atomic<int> g_runs{0};
std::atomic<int> g_inside{0};
std::atomic<int> g_maxInside{0};
std::atomic<bool> g_release{false};
std::atomic<PrcsVx*> g_self{nullptr};
// Written by every worker at once, so atomic like the counters.
std::atomic<std::thread::id> g_jobThread{};

void CountJob(PrcsVx* self) {
  g_self.store(self);
  g_jobThread.store(std::this_thread::get_id());
  g_runs.fetch_add(1);
}

// Stays inside until released, so that two jobs can be seen side by side.
void HoldJob(PrcsVx*) {
  // fetch_add returns the old value, so 1 is added to count this thread as well.
  const int now = g_inside.fetch_add(1) + 1;
  int seen = g_maxInside.load();
  // Raises the maximum without losing another thread's update: a failed exchange reloads seen, and
  // the loop ends once seen is at least now.
  while (now > seen && !g_maxInside.compare_exchange_weak(seen, now)) {
  }
  // The time limit lets the worker end even if nothing releases it.
  const uint64_t start = MonotonicMs();
  while (!g_release.load() && MonotonicMs() - start < 10000) Sleep(1);
  g_inside.fetch_sub(1);
  g_runs.fetch_add(1);
}

class PrcsVxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A worker left over from an earlier test could still write the counters, so they are reset
    // only once all are gone.
    ASSERT_TRUE(PrcsVx::WaitIdle(5000));
    g_runs = 0;
    g_inside = 0;
    g_maxInside = 0;
    g_release = false;
    g_self = nullptr;
  }
  void TearDown() override {
    // Release comes before the wait, or held jobs would stay inside until their own time limit.
    g_release = true;
    EXPECT_TRUE(PrcsVx::WaitIdle(10000)) << "a worker did not free itself";
  }
};

TEST_F(PrcsVxTest, RunsTheJobOnceOnItsOwnThreadAndFreesItself) {
  auto* p = new PrcsVx(false, TThreadPriority::tpNormal, &CountJob);
  ASSERT_TRUE(PrcsVx::WaitIdle(5000));
  EXPECT_EQ(g_runs.load(), 1);
  // The object may already be freed here; only the pointer value is compared, never dereferenced.
  EXPECT_EQ(g_self.load(), p) << "the job gets its own thread object";
  EXPECT_NE(g_jobThread.load(), std::this_thread::get_id());
}

TEST_F(PrcsVxTest, WithoutAJobItEndsAtOnce) {
  new PrcsVx(false, TThreadPriority::tpLowest, nullptr);
  EXPECT_TRUE(PrcsVx::WaitIdle(5000));
  EXPECT_EQ(g_runs.load(), 0);
}

TEST_F(PrcsVxTest, TwoStartedTogetherRunInParallel) {
  new PrcsVx(false, TThreadPriority::tpNormal, &HoldJob);
  new PrcsVx(false, TThreadPriority::tpNormal, &HoldJob);
  const uint64_t start = MonotonicMs();
  while (g_maxInside.load() < 2 && MonotonicMs() - start < 5000) Sleep(1);
  EXPECT_EQ(g_maxInside.load(), 2);
  // Both jobs must have been seen inside before the release, or the first could leave before the
  // second enters.
  g_release = true;
  ASSERT_TRUE(PrcsVx::WaitIdle(5000));
  EXPECT_EQ(g_runs.load(), 2);
}

TEST_F(PrcsVxTest, TerminatedBeforeItStartedRunsNoJob) {
  auto* p = new PrcsVx(true, TThreadPriority::tpNormal, &CountJob);
  // A worker created suspended already counts as live. It still needs Resume after Terminate, so
  // that its thread can run to its end and free it.
  EXPECT_EQ(PrcsVx::LiveCount(), 1u);
  p->Terminate();
  p->Resume();
  ASSERT_TRUE(PrcsVx::WaitIdle(5000));
  EXPECT_EQ(g_runs.load(), 0);
}

TEST_F(PrcsVxTest, ManyShortWorkersAllFreeThemselves) {
  // Catches a worker freeing itself while its creator still starts it.
  for (int i = 0; i < 200; ++i) new PrcsVx(false, TThreadPriority::tpNormal, &CountJob);
  ASSERT_TRUE(PrcsVx::WaitIdle(10000));
  EXPECT_EQ(g_runs.load(), 200);
}

}  // namespace

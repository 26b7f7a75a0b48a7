/*
 * Runs one job on its own thread and counts live objects from constructor to destructor, which
 * WaitIdle polls until none is left.
 */
#include "core/PrcsVx.h"

#include "platform/sys/Tick.h"

namespace {
std::atomic<unsigned> g_live{0};
}

// The base is created suspended in every case, so job and priority are set before Execute can run.
PrcsVx::PrcsVx(bool createSuspended, TThreadPriority priority, Job job) : TThread(true) {
  g_live.fetch_add(1);
  Init(priority, job);
  if (!createSuspended) Resume();
}

PrcsVx::~PrcsVx() { g_live.fetch_sub(1); }

void PrcsVx::Init(TThreadPriority priority, Job job) {
  job_ = job;
  Priority = priority;
}

void PrcsVx::Resume() {
  if (resumed_.exchange(true)) return;
  Start();
  gate_.store(true);
  gate_.notify_all();
}

void PrcsVx::Execute() {
  gate_.wait(false);
  while (!Terminated()) {
    if (job_) job_(this);
    Terminate();
  }
  FreeOnTerminate = true;
}

unsigned PrcsVx::LiveCount() { return g_live.load(); }

bool PrcsVx::WaitIdle(uint32_t ms) {
  const uint64_t start = MonotonicMs();
  while (g_live.load() != 0) {
    // With ms 0 this gives up on the first pass if a thread still exists.
    if (MonotonicMs() - start >= ms) return false;
    Sleep(2);
  }
  return true;
}

#include "platform/sys/Tick.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace {
std::mutex g_sourceMutex;
std::shared_ptr<std::function<uint32_t()>> g_source;
// Whether a source is installed: without one (the program itself) the
// clock is read without the lock and the shared pointer's count, several
// times a tick on every thread.
std::atomic<bool> g_hasSource{false};
thread_local uint64_t t_reads = 0;
}  // namespace

uint64_t TickReadsOfThisThread() { return t_reads; }

uint64_t MonotonicMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t GetTickCount() {
  ++t_reads;
  if (!g_hasSource.load(std::memory_order_acquire)) return static_cast<uint32_t>(MonotonicMs());
  std::shared_ptr<std::function<uint32_t()>> src;
  {
    std::lock_guard<std::mutex> lk(g_sourceMutex);
    src = g_source;
  }
  if (src && *src) return (*src)();
  return static_cast<uint32_t>(MonotonicMs());
}

uint32_t GetTickCountAt(uint64_t monotonicMs) {
  if (!g_hasSource.load(std::memory_order_acquire)) return static_cast<uint32_t>(monotonicMs);
  return GetTickCount();
}

void SetTickSource(std::function<uint32_t()> source) {
  std::lock_guard<std::mutex> lk(g_sourceMutex);
  if (source)
    g_source = std::make_shared<std::function<uint32_t()>>(std::move(source));
  else
    g_source.reset();
  g_hasSource.store(g_source != nullptr, std::memory_order_release);
}

void Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct FakeTickClock::State {
  std::atomic<uint32_t> now;
};

FakeTickClock::FakeTickClock(uint32_t start) {
  // The source owns the state: a thread that took the source just before
  // the clock went still reads a live counter.
  auto s = std::make_shared<State>();
  s->now = start;
  state_ = s.get();
  SetTickSource([s] { return s->now.load(); });
}

FakeTickClock::~FakeTickClock() { SetTickSource({}); }

void FakeTickClock::Advance(uint32_t ms) { state_->now += ms; }
void FakeTickClock::Set(uint32_t now) { state_->now = now; }
uint32_t FakeTickClock::Now() const { return state_->now.load(); }

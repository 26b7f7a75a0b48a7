// 32-bit millisecond tick with GetTickCount semantics (wraps; compare by
// unsigned difference). Tests replace the source with their own clock.
#pragma once
#include <cstdint>
#include <functional>

uint32_t GetTickCount();
// GetTickCount at the instant `monotonicMs` (a MonotonicMs the caller read
// just now): without a tick source the same value, with no second read of
// the clock; with one, the source's value.
uint32_t GetTickCountAt(uint64_t monotonicMs);
// How many times this thread has read GetTickCount (tests, benchmarks: the
// reads a tick of the program's timers takes).
uint64_t TickReadsOfThisThread();
void Sleep(uint32_t ms);

// Installs a tick source; an empty function restores the system clock.
void SetTickSource(std::function<uint32_t()> source);

// Milliseconds on the monotonic clock, never replaced; used for real waits.
uint64_t MonotonicMs();

// A hand-driven clock for tests: installs itself while it lives.
class FakeTickClock {
 public:
  explicit FakeTickClock(uint32_t start = 1000);
  ~FakeTickClock();
  FakeTickClock(const FakeTickClock&) = delete;
  FakeTickClock& operator=(const FakeTickClock&) = delete;
  void Advance(uint32_t ms);
  void Set(uint32_t now);
  uint32_t Now() const;

 private:
  struct State;
  State* state_;
};

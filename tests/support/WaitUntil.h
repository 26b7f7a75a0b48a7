// The one bounded wait of the tests: polls a condition in real time until
// it holds or `ms` have passed (generous limits: a loaded machine is slow,
// a hang is not). Between polls it sleeps a millisecond, or runs `pause`
// instead (a test with windows pumps its messages there).
#pragma once
#include <cstdint>
#include <functional>

#include "platform/sys/Tick.h"

template <typename F>
bool WaitUntil(F cond, uint32_t ms = 10000, const std::function<void()>& pause = {}) {
  const uint64_t start = MonotonicMs();
  while (!cond()) {
    // One last look after the limit: the condition may have come true
    // while the pause ran.
    if (MonotonicMs() - start >= ms) return cond();
    if (pause) {
      pause();
    } else {
      Sleep(1);
    }
  }
  return true;
}

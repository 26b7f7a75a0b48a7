// The bounded wait of the tests with windows: pumps the window system, 5 ms
// at a time, until `cond` holds; false once `ms` have passed without it
// (generous limits: a loaded machine is slow, a hang is not). Call from the
// thread that runs the windows.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/sys/Tick.h"
#include "platform/ui/UiTest.h"

inline bool PumpUntil(const std::function<bool()>& cond, uint32_t ms = 15000) {
  const uint64_t start = MonotonicMs();
  while (!cond()) {
    if (MonotonicMs() - start > ms) return cond();
    UiTest::ProcessMessagesFor(5);
  }
  return true;
}

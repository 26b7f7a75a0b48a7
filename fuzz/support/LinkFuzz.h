// The checks of the link records every line's reply targets make: a send
// queue's list against its count and tail, the terminal text ring's
// positions, the capture ring's indexes and count.
#pragma once
#include <cstdint>

#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "fuzz/support/FuzzSupport.h"

// Walks a queue from its head: at most `max` messages, each passing
// `check`, as many as `count` says, the last one the tail.
template <class Message, class Check>
void FuzzCheckQueue(Message* head, const Message* tail, uint32_t count, uint32_t max, Check check) {
  uint32_t n = 0;
  const Message* last = nullptr;
  for (Message* m = head; m; m = m->next) {
    ++n;
    FUZZ_CHECK(n <= max);
    check(*m);
    last = m;
  }
  FUZZ_CHECK(n == count);
  FUZZ_CHECK(tail == last);
}

inline void FuzzCheckRings(const TerminalTextRing& terminal) {
  FUZZ_CHECK(terminal.WritePos.load() < TerminalTextRing::kSize);
  FUZZ_CHECK(terminal.ReadPos.load() < TerminalTextRing::kSize);
  FUZZ_CHECK(_OscxVar.RingWriteIndex.load() < kCaptureRingSize);
  FUZZ_CHECK(_OscxVar.ChartReadIndex.load() < kCaptureRingSize);
  FUZZ_CHECK(_OscxVar.FftReadIndex.load() < kCaptureRingSize);
  FUZZ_CHECK(_OscxVar.RingCount.load() <= kCaptureRingSize);
}

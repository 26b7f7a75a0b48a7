// The test variable of the VC2 link tests: a 16-bit value at image offset
// kVarOffset whose bus key is its offset (each test gives it to the
// simulated drive with AddVariable), polled by a read list of its one item
// and read back into image 4. Test thread only; the watch item is static, as
// the link thread reads it after the request is queued.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <mutex>

#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "links/msg/MessageRequests.h"
#include "tests/links/RestTiming.h"
#include "tests/support/WaitUntil.h"

constexpr uint16_t kVarOffset = 3000;  // a test variable (key = offset)

// The watch item of the test variable, set afresh.
inline const WatchItem& TestVariableWatch() {
  static WatchItem item;
  item = WatchItem{};
  item.busKey = kVarOffset;
  item.field = &_VC2.DriveImage[0][kVarOffset];
  item.readBack = &_VC2.DriveImage[4][kVarOffset];
  item.kind = 1;
  item.attr = 2u << 9;
  return item;
}

// The test variable as the last reply left it in image 4.
inline uint16_t TestVariableReadBack() {
  uint16_t v;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  std::memcpy(&v, _VC2.DriveImage[4] + kVarOffset, 2);
  return v;
}

// Queues the read list of `item`, waiting for room in the queue.
inline void QueueReadOf(const WatchItem& item) {
  ASSERT_TRUE(WaitUntil([&] { return DrvReadList(&item, 1, 1) == 1; }));
}

// The drive sets the variable to 100 + k before the k-th read list, queued
// at once, 5 and 15 ms into rests; each gets its own answer.
template <class Sim>
void ExpectTestVariableReadsQueuedInRestsAnswered(const ArrivalLog& keepAlives, Sim& sim) {
  const WatchItem& item = TestVariableWatch();
  ExpectRequestsQueuedInRestsAnswered(
      keepAlives,
      [&](int k) {
        sim.SetImageU16(kVarOffset, static_cast<uint16_t>(100 + k));
        QueueReadOf(item);
      },
      [](int k) { return TestVariableReadBack() == 100 + k && !DrvReadListOutstanding(); });
}

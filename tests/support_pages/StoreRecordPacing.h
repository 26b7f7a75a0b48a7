// The pace of a CiA 301 communication-data page's store record, as the VC2
// and AFE pages keep it: the record (a result block of `code`) is asked for
// every store step, more than 20 ms apart (every third 10 ms tick), while
// the page's lists keep theirs (more than 50 ms apart); with two messages
// waiting in the queue it is not asked for, and a step that found them is
// asked again at the next tick.
//   tick()      the page's 10 ms tick
//   pump()      takes the queue as the link thread does (the requests taken)
//   now()       the test clock in ms
//   clear()     forgets the requests taken so far
//   queueTwo()  queues two other messages
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "links/msg/LinkMessage.h"

template <class Tick, class Pump, class Now, class Clear, class QueueTwo>
void ExpectStoreRecordPacing(uint8_t code, Tick tick, Pump pump, Now now, Clear clear, QueueTwo queueTwo) {
  std::vector<uint32_t> blocks, lists;
  for (int t = 0; t < 60; ++t) {
    tick();
    for (const auto& r : pump()) {
      if (r.command == CMD_REQ_BLOCK && r.code == code) blocks.push_back(now());
      if (r.command == CMD_READ_LIST) lists.push_back(now());
    }
  }
  ASSERT_GE(blocks.size(), 18u);
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    EXPECT_GT(blocks[i] - blocks[i - 1], 20u) << i;
    EXPECT_LE(blocks[i] - blocks[i - 1], 30u) << i;
  }
  ASSERT_GE(lists.size(), 5u);
  for (std::size_t i = 1; i < lists.size(); ++i) EXPECT_GT(lists[i] - lists[i - 1], 50u) << i;

  clear();
  queueTwo();
  for (int t = 0; t < 10; ++t) tick();
  for (const auto& r : pump()) EXPECT_FALSE(r.command == CMD_REQ_BLOCK && r.code == code);

  // A step that finds the queue long asks again at the next tick, once the
  // queue is short: not a whole step later. The step's time first: the
  // second record from here is a step's (the first may be such a retry).
  const auto asked = [&] {
    bool seen = false;
    for (const auto& r : pump()) seen = seen || (r.command == CMD_REQ_BLOCK && r.code == code);
    return seen;
  };
  for (int records = 0, t = 0; records < 2; ++t) {
    ASSERT_LT(t, 10) << "no store step";
    tick();
    records += asked();
  }
  // The next step is due at the third tick; two messages wait then.
  queueTwo();
  for (int t = 0; t < 3; ++t) tick();
  EXPECT_FALSE(asked()) << "asked while two messages waited";
  tick();
  EXPECT_TRUE(asked()) << "not asked again at the next tick";
}

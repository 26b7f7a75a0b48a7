// The pace of a remote take-over or give-back: one request, then a wait for
// the drive's state word; again only once the last one left the queue and
// the answer time passed; nothing once the drive agrees; the VC2 line gives
// up after its tries, the AFE line asks until the drive agrees.
#include <gtest/gtest.h>

#include "afe/main/logic/AfeRemoteRules.h"
#include "core/drive/RemoteTakeover.h"
#include "vc2/main/logic/Vc2RemoteRules.h"

namespace {

using Step = RemoteTakeoverStep;

// The send queue as the pace asks for it: empty, or a request still in it.
bool QueueEmpty() { return false; }
bool QueueHolds() { return true; }

// Ticks of 20 ms for ms milliseconds against a drive that never agrees and
// a queue the link empties between ticks; the requests sent.
int Ticks(RemoteTakeoverState& s, const RemoteTakeoverLine& line, bool down, uint32_t& now, uint32_t ms,
          int* giveUps = nullptr) {
  int sent = 0;
  for (uint32_t t = 0; t < ms; t += 20, now += 20) {
    const Step st = RemoteTakeoverTick(s, line, down, false, QueueEmpty, now);
    sent += st == Step::Send;
    if (giveUps) *giveUps += st == Step::GiveUp;
  }
  return sent;
}

TEST(RemoteTakeoverTest, ADrainedQueueDoesNotMakeEveryTickARequest) {
  struct Case {
    const char* name;
    RemoteTakeoverLine line;
    uint32_t ms;
    int sent, giveUps;
  } cases[] = {
      // 500 ms apart: ticks 0, 500, 1000 of one second and 20 ms more.
      {"afe 1 s", kAfeRemoteTakeover, 1020, 3, 0},
      {"afe 10 s: no limit", kAfeRemoteTakeover, 10000, 20, 0},
      {"vc2 10 s: five tries, one give-up", kVc2RemoteTakeover, 10000, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteTakeoverState s;
    uint32_t now = 1000;
    int giveUps = 0;
    EXPECT_EQ(Ticks(s, c.line, true, now, c.ms, &giveUps), c.sent);
    EXPECT_EQ(giveUps, c.giveUps);
  }
}

TEST(RemoteTakeoverTest, NothingWhileTheLastWaitsInTheQueueOrOnceTheDriveAgrees) {
  RemoteTakeoverState s;
  uint32_t now = 5000;
  EXPECT_EQ(RemoteTakeoverTick(s, kAfeRemoteTakeover, true, false, QueueEmpty, now), Step::Send);
  EXPECT_EQ(s.Want, 0);
  // Still queued long after the answer time: no second one.
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(RemoteTakeoverTick(s, kAfeRemoteTakeover, true, false, QueueHolds, now += 20), Step::None) << i;
  EXPECT_EQ(RemoteTakeoverTick(s, kAfeRemoteTakeover, true, false, QueueEmpty, now += 20), Step::Send);
  // The drive agrees: nothing, whatever the time.
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(RemoteTakeoverTick(s, kAfeRemoteTakeover, true, true, QueueEmpty, now += 20), Step::None) << i;
  EXPECT_EQ(s.Want, 0xFF);
}

TEST(RemoteTakeoverTest, TheOtherButtonStateStartsAFreshRequestAtOnce) {
  RemoteTakeoverState s;
  uint32_t now = 100;
  Ticks(s, kVc2RemoteTakeover, true, now, 5000);
  ASSERT_TRUE(s.GivenUp);
  // Released: the give-back goes out on the same tick, with its own tries.
  EXPECT_EQ(RemoteTakeoverTick(s, kVc2RemoteTakeover, false, false, QueueEmpty, now), Step::Send);
  EXPECT_EQ(s.Want, 1);
  EXPECT_FALSE(s.GivenUp);
  EXPECT_EQ(s.Tries, 1);
  // A tick-counter wrap does not stall the wait.
  RemoteTakeoverState w;
  uint32_t near = 0xFFFFFF00u;
  EXPECT_EQ(RemoteTakeoverTick(w, kAfeRemoteTakeover, true, false, QueueEmpty, near), Step::Send);
  EXPECT_EQ(RemoteTakeoverTick(w, kAfeRemoteTakeover, true, false, QueueEmpty, near + 499), Step::None);
  EXPECT_EQ(RemoteTakeoverTick(w, kAfeRemoteTakeover, true, false, QueueEmpty, near + 500), Step::Send);
}

// The queue is looked at (under the link's lock) only on a tick where a
// request could go: not while the drive agrees, nor while the last request
// waits for its answer.
int g_asked = 0;
bool CountedFree() {
  ++g_asked;
  return false;
}

TEST(RemoteTakeoverTest, TheQueueIsAskedOnlyWhenARequestCouldGo) {
  RemoteTakeoverState s;
  uint32_t now = 1000;
  g_asked = 0;
  EXPECT_EQ(RemoteTakeoverTick(s, kAfeRemoteTakeover, true, true, CountedFree, now), Step::None);
  EXPECT_EQ(g_asked, 0);
  EXPECT_EQ(RemoteTakeoverTick(s, kAfeRemoteTakeover, true, false, CountedFree, now += 20), Step::Send);
  EXPECT_EQ(g_asked, 1);
  EXPECT_EQ(RemoteTakeoverTick(s, kAfeRemoteTakeover, true, false, CountedFree, now += 20), Step::None);
  EXPECT_EQ(g_asked, 1);
}

}  // namespace

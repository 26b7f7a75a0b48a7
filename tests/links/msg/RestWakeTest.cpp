// The link's rest event between two arms: a wake that came while the link
// was busy is forgotten by the next arm (the rest that follows waits), and
// an arm with no wake since the one before keeps the next wake (the rest
// ends at once). The bounds are wide: a rest is 20 ms, a woken one ends at
// once.
#include <gtest/gtest.h>

#include <chrono>

#include "links/LinkRest.h"
#include "platform/sys/Tick.h"

namespace {

// Milliseconds a rest starting now took.
double RestMs() {
  const auto t0 = std::chrono::steady_clock::now();
  LinkRest(LinkRestQueue::Drv, nullptr, MonotonicMs());
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

TEST(LinkRestWake, AWakeWhileTheLinkWasBusyIsForgottenByTheNextArm) {
  LinkRestArm(LinkRestQueue::Drv);
  LinkRestWake(LinkRestQueue::Drv);  // queued while the link sends: it does not rest
  LinkRestArm(LinkRestQueue::Drv);
  EXPECT_GE(RestMs(), kLinkRestMs / 2.0);
  // The wake of a rest ends that rest only.
  LinkRestArm(LinkRestQueue::Drv);
  LinkRestWake(LinkRestQueue::Drv);
  EXPECT_LT(RestMs(), kLinkRestMs / 2.0);
  LinkRestArm(LinkRestQueue::Drv);
  EXPECT_GE(RestMs(), kLinkRestMs / 2.0);
}

TEST(LinkRestWake, ArmsWithNoWakeBetweenKeepTheNextWake) {
  for (int i = 0; i < 3; ++i) LinkRestArm(LinkRestQueue::Drv);
  LinkRestWake(LinkRestQueue::Drv);
  EXPECT_LT(RestMs(), kLinkRestMs / 2.0);
  // Only the first wake after an arm sets the event.
  LinkRestWake(LinkRestQueue::Drv);
  LinkRestArm(LinkRestQueue::Drv);
  EXPECT_GE(RestMs(), kLinkRestMs / 2.0);
}

}  // namespace

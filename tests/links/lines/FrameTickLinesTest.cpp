// The start of the VC2 and AFE frames' Timer_com tick, one step for both
// lines, watched around each tick of the frame's own timer while the frame
// connects to its simulated drive:
//   - what the link thread handed over comes in before the tick's online
//     refresh looks at it: the connection's image read is worked on in the
//     tick that takes it in, so no tick ends with its news still unread;
//   - the tool-bar row takes the width up to its last button only when
//     that moved: at rest the ticks do not lay it out or paint it again.
#include <gtest/gtest.h>

#include "links/msg/LinkMessage.h"
#include "platform/ui/PaintCounter.h"
#include "platform/ui/UiTest.h"
#include "tests/core/forms/lines/ConnectedLines.h"
#include "tests/support/LineTypeName.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TimerTap.h"

namespace {

struct TickVc2 : lines::Vc2Line {
  static TTimer* ComTimer() { return VC2FrameMain->Timer_com; }
  static TToolBar* ToolRow() { return VC2FrameMain->ToolBar_uno; }
};

struct TickAfe : lines::AfeLine {
  static TTimer* ComTimer() { return AfeFrameMain->Timer_com; }
  static TToolBar* ToolRow() { return AfeFrameMain->ToolBar_uno; }
};

template <class Line>
class FrameTickLinesTest : public Line {};

using Lines = ::testing::Types<TickVc2, TickAfe>;
TYPED_TEST_SUITE(FrameTickLinesTest, Lines, LineTypeName);

TYPED_TEST(FrameTickLinesTest, TheImageReadIsWorkedOnInTheTickThatTakesItIn) {
  using L = TypeParam;
  ASSERT_TRUE(this->Begin());
  int ticks = 0, leftUnread = 0;
  TimerTap tap(L::ComTimer(), [&](const TNotifyEvent& own, TObject* sender) {
    own(sender);
    ++ticks;
    leftUnread += LinkFlagTest(1, LF1_IMAGE_READ);
  });
  // A user's moment before the click: from the frame's first tick on, the
  // link's writes wait for its take-in.
  ASSERT_TRUE(PumpUntil([&] { return ticks >= 2; }, 10000));
  ASSERT_TRUE(this->Connect());
  ASSERT_TRUE(PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); }, 10000));
  EXPECT_EQ(leftUnread, 0) << "of " << ticks << " ticks, some ended with the read taken in but not worked on";
}

TYPED_TEST(FrameTickLinesTest, AtRestTheTicksLeaveTheToolRowAlone) {
  using L = TypeParam;
  ASSERT_TRUE(this->Begin());
  ASSERT_TRUE(this->Connect());
  ASSERT_TRUE(PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); }, 10000));
  UiTest::ProcessMessagesFor(300);

  int ticks = 0;
  TimerTap tap(L::ComTimer(), [&](const TNotifyEvent& own, TObject* sender) {
    own(sender);
    ++ticks;
  });
  UiTest::PaintCounter paints;
  ASSERT_TRUE(PumpUntil([&] { return ticks >= 10; }, 10000));
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(paints.PaintsOf(L::ToolRow()), 0) << paints.Describe();
}

}  // namespace

// The link's steady work on every line, the program started as main starts
// it and connected as the user connects, counted over ticks of the frame's
// own timer while the frame polls the drive:
//   - the requests the polls queue and the replies that free them take no
//     block from the allocator once the link runs: freed ones are taken
//     again;
//   - a block reply of values read by their image offset looks only at the
//     values inside its block, not at every value of its poll;
//   - the polls' lists are planned once while the page shown stays, and
//     still go out at every pass; another page's lists are planned anew and
//     what goes on the wire changes with them;
//   - on the lines that share the VC2/AFE send queue, an exchange holds the
//     queue's lock at most twice (the next message or datagram, and the
//     drop of what was answered), whatever the polls keep out.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

#include "LineDriveStart.h"
#include "afe/main/AfeFrmMain.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/LinkRate.h"
#include "links/msg/RangePoll.h"
#include "links/serial/sercom.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TimerTap.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc2/main/VC2FrmMain.h"

namespace {

constexpr uint16_t kModbus = 1;

using SteadyLine = DriveLine;

const auto& kLines = kEveryDriveLine;
// The lines whose links share the VC2/AFE send queue.
const SteadyLine kQueueLines[] = {{"Vc2Usb", kDeviceVc2Usb}, {"Vc2Ethernet", kDeviceVc2Ethernet}, {"Afe", kDeviceAfe}};
// The lines whose polls read values by their image offset in several
// blocks under Modbus: the AFE's drive knows every value its frame and
// pages poll by its key, and the VC1's values of a poll lie within one
// block of its serial line (the unit's own tests cover several there).
const SteadyLine kOffsetLines[] = {{"Vc2Usb", kDeviceVc2Usb}, {"Vc2Ethernet", kDeviceVc2Ethernet}};

struct Counts {
  uint64_t made = 0;     // request blocks taken from the allocator
  RangePollCounts range;  // the polls by image offset
  uint64_t holds = 0;    // holds of the send queue's lock by the link thread
  uint64_t sent = 0;     // datagrams or messages the link sent
  uint64_t crowded = 0;  // sends after three or more holds since the send before
  uint64_t carrying = 0;  // sends that carried queued messages
};

class SteadyLinkTest : public LineDriveTest, public ::testing::WithParamInterface<SteadyLine> {
 protected:
  uint8_t Type() const { return GetParam().deviceType; }

  TTimer* FrameTimer() const {
    switch (Type()) {
      case kDeviceVc1: return VC1FrameMain ? VC1FrameMain->Timer_com : nullptr;
      case kDeviceAfe: return AfeFrameMain ? AfeFrameMain->Timer_com : nullptr;
      default: return VC2FrameMain ? VC2FrameMain->Timer_com : nullptr;
    }
  }

  Counts Now() const {
    const LinkQueueHoldCounts q = LinkQueueHoldCountsNow();
    return {Type() == kDeviceVc1 ? SerialRequestBlocksMade() : LinkMessageBlocksMade(), RangePollCountsNow(), q.holds,
            DevRateMeter().Sent.load(), q.crowded, q.carrying};
  }

  // What `ticks` ticks of the frame's timer added to the counts.
  Counts Over(int ticks) {
    TTimer* timer = FrameTimer();
    if (!timer) return {};
    int seen = 0;
    TimerTap tap(timer, [&seen](const TNotifyEvent& own, TObject* sender) {
      own(sender);
      ++seen;
    });
    PumpUntil([&seen] { return seen >= 1; }, 5000);
    const Counts before = Now();
    const int seen0 = seen;
    PumpUntil([&] { return seen >= seen0 + ticks; }, 30000);
    const Counts after = Now();
    const RangePollCounts &a = after.range, &b = before.range;
    return {after.made - before.made,
            {a.polls - b.polls, a.blocks - b.blocks, a.visited - b.visited, a.taken - b.taken},
            after.holds - before.holds,
            after.sent - before.sent,
            after.crowded - before.crowded,
            after.carrying - before.carrying};
  }

  // Whether the polls over `ticks` ticks read values by their image offset
  // in more than one block a poll (where looking at the whole poll's values
  // at each block would show).
  bool SeveralBlocksAPoll(int ticks) {
    const Counts c = Over(ticks);
    // Twice as many: a span's first blocks may answer a poll started before it.
    return c.range.taken > 0 && c.range.polls > 0 && c.range.blocks >= 2 * c.range.polls;
  }

  // Opens, from the line's tree, the first page whose polls read values by
  // their image offset in several blocks (the frame's own polls may not);
  // true when one was found.
  bool OpenPageReadingByOffset() {
    TTreeView* tree = Pages().tree;
    if (!tree) return false;
    for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext()) {
      if (!n->GetData()) continue;
      UiTest::SelectTreeNode(tree, n);
      UiTest::ProcessMessages();
      if (tree->GetSelected() != n) continue;
      if (SeveralBlocksAPoll(6)) return true;
    }
    return false;
  }

  // The polls' requests the drive received over `ticks` ticks of the
  // frame's timer (read lists and block reads, as they went on the wire).
  struct Sent {
    std::set<std::vector<uint8_t>> requests;
    std::size_t reads = 0;
  };
  Sent SentOver(int ticks) {
    if (Type() == kDeviceVc1)
      vc1_->ClearLog();
    else
      sim_->ClearLog();
    Over(ticks);
    Sent s;
    for (const uint8_t command : {CMD_READ_LIST, CMD_READ_BLOCK}) {
      if (Type() == kDeviceVc1) {
        for (const auto& f : vc1_->RequestsOf(command)) s.requests.insert(f);
        s.reads += vc1_->RequestsOf(command).size();
      } else {
        for (const SimVc2Message& m : sim_->Received(command)) s.requests.insert(m.bytes);
        s.reads += sim_->Received(command).size();
      }
    }
    return s;
  }

  // Opens the first entry of the line's tree from `from` on that opens; the
  // entry, or null when none did.
  TTreeNode* OpenPageFrom(TTreeNode* from) {
    TTreeView* tree = Pages().tree;
    for (TTreeNode* n = from; n; n = n->GetNext()) {
      if (!n->GetData()) continue;
      UiTest::SelectTreeNode(tree, n);
      UiTest::ProcessMessages();
      if (tree->GetSelected() == n) return n;
    }
    return nullptr;
  }

  bool PlugAndConnect() {
    MakeDrive(Type(), kModbus);
    return PlugAndStart() && ConnectDrive();
  }
};

INSTANTIATE_TEST_SUITE_P(Lines, SteadyLinkTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

class SteadyQueueTest : public SteadyLinkTest {};
INSTANTIATE_TEST_SUITE_P(Lines, SteadyQueueTest, ::testing::ValuesIn(kQueueLines),
                         [](const auto& info) { return std::string(info.param.name); });

class SteadyBlockReplyTest : public SteadyLinkTest {};
INSTANTIATE_TEST_SUITE_P(Lines, SteadyBlockReplyTest, ::testing::ValuesIn(kOffsetLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SteadyLinkTest, PolledRequestsTakeNoNewBlocksOnceTheLinkRuns) {
  ASSERT_TRUE(PlugAndConnect());
  // The first polls fill the kept blocks.
  Over(25);
  const Counts c = Over(50);
  EXPECT_EQ(c.made, 0u) << "request blocks taken from the allocator over 50 ticks of the frame's timer";
}

TEST_P(SteadyBlockReplyTest, ABlockReplyLooksOnlyAtTheValuesItCarries) {
  ASSERT_TRUE(PlugAndConnect());
  if (!SeveralBlocksAPoll(10)) {
    ASSERT_TRUE(OpenPageReadingByOffset()) << "no page reads values by their image offset in several blocks";
  }
  const RangePollCounts c = Over(50).range;
  ASSERT_GT(c.taken, 0u) << "no value was read by its image offset";
  EXPECT_LE(c.visited, c.taken) << "values looked at beside those the block replies wrote, over " << c.blocks
                                << " block replies of " << c.polls << " polls";
}

TEST_P(SteadyQueueTest, AnExchangeHoldsTheQueueLockAtMostTwice) {
  ASSERT_TRUE(PlugAndConnect());
  // The frame's read lists are out on most exchanges (each status reply
  // then asks which reads are still queued); where the drive does not know
  // every value by its key, a page's block reads by image offset as well.
  const bool offsetLine = Type() == kDeviceVc2Usb || Type() == kDeviceVc2Ethernet;
  if (offsetLine && !SeveralBlocksAPoll(10)) {
    ASSERT_TRUE(OpenPageReadingByOffset()) << "no page reads values by their image offset in several blocks";
  }
  const Counts c = Over(50);
  ASSERT_GT(c.sent, 50u) << "the link sent too little to count on";
  if (offsetLine) {
    EXPECT_GT(c.range.blocks, 0u) << "no block read was answered: the polls kept nothing out";
  }
  // Between two sends: the drop of what the one before answered (USB: of
  // the message it carried), and the next datagram's pack (USB: the next
  // message); nothing else, whatever the replies in between do.
  EXPECT_EQ(c.crowded, 0u) << "exchanges with three or more holds of the queue's lock, of " << c.sent << " ("
                           << c.holds << " holds in all)";
  // In all: two for a send that carried queued messages, none for a
  // keep-alive (the queue's count says it is empty); and the drop of what
  // the last send before the span carried.
  EXPECT_LE(c.holds, 2 * c.carrying + 1)
      << c.holds << " holds of the queue's lock over " << c.sent << " exchanges, " << c.carrying
      << " of them carrying queued messages";
}

TEST_P(SteadyLinkTest, ListsArePlannedOnceWhileThePageStaysAndAnewForAnotherPage) {
  ASSERT_TRUE(PlugAndConnect());
  TTreeView* tree = Pages().tree;
  ASSERT_NE(tree, nullptr);
  // The first page whose polls read lists or blocks (on some lines the
  // frame itself reads none).
  const TTreeNode* first = nullptr;
  for (TTreeNode* n = OpenPageFrom(tree->Items->GetFirstNode()); n; n = OpenPageFrom(n->GetNext())) {
    if (SentOver(10).reads > 0) {
      first = n;
      break;
    }
  }
  ASSERT_NE(first, nullptr) << "no page of the tree polls lists";
  // The page's and the frame's lists planned once, then kept.
  Over(15);
  uint64_t planned = ListPlanBuildsNow();
  const Sent steady = SentOver(40);
  EXPECT_EQ(ListPlanBuildsNow() - planned, 0u) << "lists planned again over 40 ticks of the same page";
  EXPECT_GE(steady.reads, 10u) << "the polls still go out at every pass";

  // Another page whose polls read other fields: its lists are planned and
  // go out as they are now.
  bool other = false;
  for (TTreeNode* n = first->GetNext(); n && !other;) {
    planned = ListPlanBuildsNow();
    const TTreeNode* opened = OpenPageFrom(n);
    if (!opened) break;
    n = opened->GetNext();
    const Sent s = SentOver(10);
    for (const auto& r : s.requests) other = other || steady.requests.count(r) == 0;
    if (other) {
      EXPECT_GT(ListPlanBuildsNow() - planned, 0u) << "another page's lists went out unplanned";
    }
  }
  ASSERT_TRUE(other) << "no page of the tree sent requests other than the first page's";
  Over(15);
  planned = ListPlanBuildsNow();
  const Sent again = SentOver(40);
  EXPECT_EQ(ListPlanBuildsNow() - planned, 0u) << "lists planned again over 40 ticks of the other page";
  EXPECT_GE(again.reads, 10u);
}

}  // namespace

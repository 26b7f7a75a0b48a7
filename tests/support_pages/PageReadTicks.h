// A page's reads judged on the ticks of its own timer as they ran, not on a
// wall clock: a loaded machine or a sanitizer makes ticks late and long,
// which moves every gap the drive sees, while the page's promise holds on
// whichever ticks ran. At each tick of the page's Timer_com
// (tests/support/TimerTap.h) the look takes the page's clock
// (GetTickCount) before the tick, its last accepted read (PageReadTick)
// before and after, whether a read list was in flight as the tick began
// (the one reason a due read is refused), which list the tick sent and
// whether it let the next tick wait. Judged:
//   - a read goes more than the page's interval after the last one;
//   - a tick that was surely due (its clock before the tick already past
//     the interval) sends, unless a read was in flight;
//   - a tick after which the next is surely due never lets it wait.
// The clock read before a tick is at most the page's own reading in it,
// so each judgement is certain, whatever the load.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "links/msg/LinkMessage.h"
#include "pages/PagePattern.h"
#include "platform/sys/NonCopyable.h"
#include "platform/sys/Tick.h"
#include "platform/ui/TimerWait.h"
#include "tests/support/TimerTap.h"

struct PageTickLook {
  uint32_t startMs = 0;      // GetTickCount before the tick
  double startSteadyMs = 0;  // the same moment on the steady clock (the simulated drives' stamps)
  uint32_t readBefore = 0;   // PageReadTick before and after the tick
  uint32_t readAfter = 0;
  bool inFlight = false;   // a read list of the line in flight as the tick began
  bool normalCom = false;  // the link in normal communication as the tick began and ended
  bool letWait = false;    // the tick let the next one wait
  const PageWatchList* sent = nullptr;  // the list the tick's accepted read asked for
  bool Read() const { return readAfter != readBefore; }
};

class PageReadTicks : NonCopyable {
 public:
  // Looks at the ticks of the page's view-0 instance from now on.
  explicit PageReadTicks(TPageFrame* page)
      : page_(page), tap_(page->Timer_com, [this](const TNotifyEvent& own, TObject* sender) { Look(own, sender); }) {}
  const std::vector<PageTickLook>& Ticks() const { return ticks_; }
  // The reads of `list` the ticks sent while the link communicated normally
  // (those reach the drive).
  std::size_t SentOf(const PageWatchList* list) const {
    std::size_t n = 0;
    for (const PageTickLook& t : ticks_) n += t.Read() && t.sent == list && t.normalCom;
    return n;
  }
  // Steady-clock ms of the first tick that sent `list` (-1: none).
  double FirstSentAt(const PageWatchList* list) const {
    for (const PageTickLook& t : ticks_)
      if (t.Read() && t.sent == list) return t.startSteadyMs;
    return -1;
  }

 private:
  void Look(const TNotifyEvent& own, TObject* sender) {
    PageTickLook t;
    PageUnit* unit = page_->Unit();
    t.startSteadyMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    t.startMs = GetTickCount();
    t.readBefore = unit->PageReadTick;
    t.inFlight = page_->OwnLine().readListOutstanding();
    t.normalCom = LinkFlagTest(1, LF1_NORMAL_COM);
    own(sender);
    // The tick may have taken the page away.
    if (unit->Instance(0) != page_) return;
    t.readAfter = unit->PageReadTick;
    t.normalCom = t.normalCom && LinkFlagTest(1, LF1_NORMAL_COM);
    t.letWait = TimerWaits(page_->Timer_com);
    const PageRequestCycle& cycle = page_->Cycle();
    if (t.Read() && cycle.Count() > 0) {
      const PageRequest& r = cycle.Step((cycle.Position() + cycle.Count() - 1) % cycle.Count());
      if (r.kind == PageRequest::kList) t.sent = r.list;
    }
    ticks_.push_back(t);
  }

  TPageFrame* page_;
  std::vector<PageTickLook> ticks_;
  TimerTap tap_;  // last: it goes first
};

// The judgement above over the ticks looked at: the page's read interval
// and its timer's.
inline void ExpectReadsOnTheirTicks(const PageReadTicks& look, uint32_t readIntervalMs, uint32_t tickMs) {
  const std::vector<PageTickLook>& ticks = look.Ticks();
  std::size_t reads = 0, soon = 0, heldBack = 0, waitedBeforeDue = 0;
  std::string first;  // the first tick that broke a rule
  const auto note = [&first](std::size_t k, const char* what, const PageTickLook& t) {
    if (first.empty())
      first = "tick " + std::to_string(k) + " (" + what + "): at " + std::to_string(t.startMs) + " ms, last read " +
              std::to_string(t.readBefore) + ", read now " + std::to_string(t.readAfter);
  };
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    const PageTickLook& t = ticks[k];
    const int32_t since = static_cast<int32_t>(t.startMs - t.readBefore);
    if (t.Read()) {
      ++reads;
      if (static_cast<int32_t>(t.readAfter - t.readBefore) <= static_cast<int32_t>(readIntervalMs)) {
        ++soon;
        note(k, "read too soon", t);
      }
    } else if (since > static_cast<int32_t>(readIntervalMs) && !t.inFlight) {
      ++heldBack;
      note(k, "due, nothing in flight, no read", t);
    }
    const int32_t sinceAfter = static_cast<int32_t>(t.startMs - t.readAfter);
    if (t.letWait && t.normalCom && sinceAfter + static_cast<int32_t>(tickMs) > static_cast<int32_t>(readIntervalMs)) {
      ++waitedBeforeDue;
      note(k, "let a due tick wait", t);
    }
  }
  const std::string text = std::to_string(ticks.size()) + " ticks, " + std::to_string(reads) + " reads";
  ::testing::Test::RecordProperty("reads", text);
  SCOPED_TRACE(text + (first.empty() ? "" : "; first fault: " + first));
  // Enough to judge: a read at every few ticks of any machine.
  EXPECT_GE(reads, 10u);
  EXPECT_EQ(soon, 0u) << "reads sent within the interval";
  EXPECT_EQ(heldBack, 0u) << "due ticks that sent no read while none was in flight";
  EXPECT_EQ(waitedBeforeDue, 0u) << "ticks that let a due tick wait";
}

// Every read of `list` the ticks sent while the link communicated normally
// reached the drive: `receivedMs` are the drive's stamps of that list since
// the look began (steady-clock ms). One read sent before the look may
// arrive after it began (left out: it came before the first the look saw
// go), and the last one sent may still be on its way (one list is in
// flight at a time).
inline void ExpectSentListReceived(const PageReadTicks& look, const PageWatchList* list,
                                   const std::vector<double>& receivedMs) {
  const double first = look.FirstSentAt(list);
  ASSERT_GE(first, 0) << "the list was never sent";
  std::size_t received = 0;
  // The drive stamps whole milliseconds.
  for (double at : receivedMs) received += at >= std::floor(first);
  const std::size_t sent = look.SentOf(list);
  EXPECT_LE(received, sent) << "of " << sent << " sent";
  EXPECT_GE(received + 1, sent) << "of " << sent << " sent";
}

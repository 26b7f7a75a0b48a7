// Timers: the timers of the thread share one wake-up (ticks on a common
// grid), never tick faster than their interval, and a handler running a
// modal loop neither stops the other timers nor runs again meanwhile; a
// tick that may wait rides on another timer's wake-up.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/PaintCounter.h"
#include "platform/ui/TimerWait.h"
#include "tests/support/NewChild.h"
#include "tests/support/ThreadSchedStats.h"

namespace {

using Timers = UiFixture;

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TTimer* Recording(TComponent* owner, unsigned interval, std::vector<double>& at) {
  return new TTimer(owner, interval, true, [&at](TObject*) { at.push_back(NowMs()); });
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 1e9 : v[v.size() / 2];
}

std::vector<double> Gaps(const std::vector<double>& at) {
  std::vector<double> d;
  for (std::size_t i = 1; i < at.size(); ++i) d.push_back(at[i] - at[i - 1]);
  return d;
}

// A tick of a timer: when, and how long the thread had waited for a core
// by then (the kernel's count).
struct Tick {
  double at = 0;
  double waited = 0;
};
Tick TickNow() { return {NowMs(), ThisThreadWaitedMs()}; }
TTimer* RecordingWaits(TComponent* owner, unsigned interval, std::vector<Tick>& ticks) {
  return new TTimer(owner, interval, true, [&ticks](TObject*) { ticks.push_back(TickNow()); });
}

// A modal loop run by a handler for `ms`: its ends.
struct LoopSpan {
  Tick from, to;
};
LoopSpan RunModalLoop(int ms) {
  LoopSpan l;
  l.from = TickNow();
  UiTest::ProcessMessagesFor(ms);
  l.to = TickNow();
  return l;
}

// The gaps between a timer's ticks within the loops (each loop holds two
// ticks at least) that the machine ran on time: the thread kept off a core
// less than 3 ms in them and in the gap before (the kernel's count). Such
// a gap is one interval; a longer one (past one and a half) may come now
// and then from a stall the count does not see (a lock, a fault), never
// most of the time. A timer ticking at half its pace makes nearly every
// one long. A loaded machine leaves few such gaps: the loop is opened
// again, up to twelve times, until enough were seen.
constexpr double kOnTimeWaitMs = 3;
constexpr int kJudgedGaps = 6;
struct GapCount {
  int ticks = 0, onTime = 0, longOnes = 0;
};
GapCount GapsWithin(const std::vector<Tick>& ticks, const LoopSpan& loop, unsigned interval) {
  std::vector<Tick> points;
  for (const Tick& t : ticks)
    if (t.at > loop.from.at && t.at < loop.to.at) points.push_back(t);
  GapCount g;
  g.ticks = static_cast<int>(points.size());
  // The gap's start on time as well: a tick held back is followed by a
  // short gap to the grid's next.
  for (std::size_t i = 2; i < points.size(); ++i) {
    if (points[i].waited - points[i - 2].waited >= kOnTimeWaitMs) continue;
    ++g.onTime;
    g.longOnes += points[i].at - points[i - 1].at > 1.5 * interval ? 1 : 0;
  }
  return g;
}
struct Loops {
  const std::vector<Tick>& ticks;
  unsigned interval;
  std::vector<LoopSpan> spans;
  GapCount All() const {
    GapCount all;
    for (const LoopSpan& l : spans) {
      const GapCount g = GapsWithin(ticks, l, interval);
      all.onTime += g.onTime;
      all.longOnes += g.longOnes;
    }
    return all;
  }
  bool Done() const { return spans.size() >= 12 || All().onTime >= kJudgedGaps; }
};

void ExpectTicksWithin(const Loops& loops) {
  for (const LoopSpan& l : loops.spans)
    EXPECT_GE(GapsWithin(loops.ticks, l, loops.interval).ticks, 2)
        << "ticks in a loop of " << l.to.at - l.from.at << " ms";
  const GapCount all = loops.All();
  const std::string text = std::to_string(all.longOnes) + " long of " + std::to_string(all.onTime) +
                           " gaps on time in " + std::to_string(loops.spans.size()) + " loops";
  ::testing::Test::RecordProperty("gaps", text);
  EXPECT_GE(all.onTime, kJudgedGaps) << text << ": the machine ran too few on time";
  EXPECT_LE(4 * all.longOnes, all.onTime) << text;
}

// The median distance, in ms, from each tick of `ticks` to the nearest
// tick of `reference`.
double MedianOffset(const std::vector<double>& ticks, const std::vector<double>& reference) {
  std::vector<double> d;
  for (double t : ticks) {
    double best = 1e9;
    for (double f : reference) best = std::min(best, std::abs(t - f));
    d.push_back(best);
  }
  return Median(d);
}

TEST_F(Timers, TimersStartedApartFireInTheSameWakeUp) {
  // The page's 10 ms timer and the frame's 20 ms and 30 ms timers, started
  // 5 ms apart: each of them waking the program on its own would put the
  // slower ticks halfway between two fast ones.
  std::vector<double> fast, t20, t30;
  Recording(form_, 10, fast);
  UiTest::ProcessMessagesFor(5);
  Recording(form_, 20, t20);
  Recording(form_, 30, t30);
  UiTest::ProcessMessagesFor(400);
  ASSERT_GE(fast.size(), 5u);
  ASSERT_GE(t20.size(), 3u);
  ASSERT_GE(t30.size(), 3u);
  // Ticks of one pass lie microseconds apart; separate wake-ups 5 ms.
  EXPECT_LT(MedianOffset(t20, fast), 1.0);
  EXPECT_LT(MedianOffset(t30, fast), 1.0);
}

TEST_F(Timers, TimersOfOneIntervalStartedApartTickTogetherWithoutAFasterOne) {
  // A window's 20 ms tick opened 10 ms after the frame's 20 ms tick (the
  // oscilloscope's chart beside the frame) and a 40 ms one 30 ms later:
  // with no 10 ms timer beside them, each would wake the program on its
  // own, 10 or 20 ms off the other.
  std::vector<double> first, second, slow;
  Recording(form_, 20, first);
  UiTest::ProcessMessagesFor(10);
  Recording(form_, 20, second);
  UiTest::ProcessMessagesFor(30);
  Recording(form_, 40, slow);
  UiTest::ProcessMessagesFor(400);
  ASSERT_GE(second.size(), 5u);
  ASSERT_GE(slow.size(), 3u);
  EXPECT_LT(MedianOffset(second, first), 1.0);
  EXPECT_LT(MedianOffset(slow, first), 1.0);
}

TEST_F(Timers, NoTickComesBeforeItsInterval) {
  for (unsigned interval : {7u, 10u, 25u, 30u}) {
    std::vector<double> at;
    const double start = NowMs();
    TTimer* t = Recording(form_, interval, at);
    UiTest::ProcessMessagesFor(300);
    t->Enabled = false;
    ASSERT_GE(at.size(), 2u) << interval;
    EXPECT_GE(at.front() - start, interval - 0.5) << interval;
    // Counted over the run: never faster than the interval.
    EXPECT_LE(at.size(), 300 / interval + 1) << interval;
    delete t;
  }
}

TEST_F(Timers, ATimerSwitchedOffAndOnInItsOwnHandlerKeepsItsPace) {
  // The frames switch their tick off while its handler works (a modal
  // window may open inside) and on again at its end: it must go on ticking
  // at its interval, as a plain timer of the same interval beside it does,
  // not every other grid point.
  for (unsigned interval : {20u, 30u}) {
    int guarded = 0, plain = 0;
    TTimer* g = new TTimer(form_, interval, true);
    g->OnTimer = [&](TObject*) {
      g->Enabled = false;
      ++guarded;
      g->Enabled = true;
    };
    TTimer* p = new TTimer(form_, interval, true, [&](TObject*) { ++plain; });
    UiTest::ProcessMessagesFor(20 * interval);
    g->Enabled = false;
    p->Enabled = false;
    ASSERT_GE(plain, 8) << interval;
    EXPECT_GE(guarded, plain * 3 / 4) << interval;
    EXPECT_LE(guarded, plain + 1) << interval;  // never faster than its interval
    delete g;
    delete p;
  }
}

TEST_F(Timers, ATimerGivenANewIntervalInAHandlerTicksAtIt) {
  // A handler that gives its own timer, or the only other one, a new
  // interval: the next tick is set while the handler runs, and the pass
  // that ran it must wake the thread for it. Alone and beside a steady
  // timer.
  struct Case {
    const char* what;
    bool own;         // the handler changes its own timer, else the other
    bool besideBeat;  // a steady 10 ms timer ticks beside
  };
  for (const Case& c : {Case{"own", true, false}, Case{"other", false, false}, Case{"own beside", true, true},
                        Case{"other beside", false, true}}) {
    SCOPED_TRACE(c.what);
    std::vector<double> at;  // the ticks of the timer given the new interval
    TTimer* other = new TTimer(form_, 20, false, [&at](TObject*) { at.push_back(NowMs()); });
    TTimer* changer = new TTimer(form_, 30, true);
    TTimer* subject = c.own ? changer : other;
    bool changed = false;
    changer->OnTimer = [&](TObject*) {
      if (c.own) at.push_back(NowMs());
      if (changed) return;
      changed = true;
      subject->Interval = 40;
      subject->Enabled = true;
    };
    TTimer* beat = c.besideBeat ? new TTimer(form_, 10, true, [](TObject*) {}) : nullptr;
    UiTest::ProcessMessagesFor(600);
    const std::size_t ticks = at.size();
    delete other;
    delete changer;
    delete beat;
    // About fourteen ticks of 40 ms after the first change.
    EXPECT_GE(ticks, 7u);
  }
}

TEST_F(Timers, APassThatLeavesTheNextTickWhereItWasSetsNoNewWakeUp) {
  // The page's 10 ms timer, the frame's 20 and 30 ms ones and a 10 ms
  // timer switched off and on in its own handler: every pass takes its
  // ticks and sets the one wake-up for the next, and no more.
  int passes = 0;
  new TTimer(form_, 10, true, [&](TObject*) { ++passes; });
  new TTimer(form_, 20, true, [](TObject*) {});
  new TTimer(form_, 30, true, [](TObject*) {});
  TTimer* g = new TTimer(form_, 10, true);
  g->OnTimer = [&](TObject*) {
    g->Enabled = false;
    g->Enabled = true;
  };
  UiTest::ProcessMessagesFor(50);
  const int passes0 = passes;
  const uint64_t arms0 = TimerArms();
  UiTest::ProcessMessagesFor(400);
  ASSERT_GE(passes - passes0, 20);
  EXPECT_LE(TimerArms() - arms0, static_cast<uint64_t>(passes - passes0) + 2);
}

TEST_F(Timers, WhileTheTimersStayTheSameTheirWakeUpIsNotSetAgainAtEachPass) {
  // The frame's 20 and 30 ms timers, with and without a page's 10 ms one:
  // once ticking, the wake-up is set again only for a tick off the
  // fastest timer's beat (the 30 ms one's between two 20 ms ticks, once
  // in 60 ms), not at every pass; every timer keeps its pace.
  struct Case {
    std::vector<unsigned> intervals;
    int armsPer600Ms;  // at most
  };
  for (const Case& c : {Case{{10, 20, 30}, 0}, Case{{20, 30}, 11}, Case{{20}, 0}}) {
    std::vector<std::vector<double>> at(c.intervals.size());
    std::vector<TTimer*> timers;
    for (std::size_t i = 0; i < c.intervals.size(); ++i) timers.push_back(Recording(form_, c.intervals[i], at[i]));
    UiTest::ProcessMessagesFor(100);
    const uint64_t arms0 = TimerArms();
    std::vector<std::size_t> ticks0;
    for (const auto& a : at) ticks0.push_back(a.size());
    UiTest::ProcessMessagesFor(600);
    const uint64_t arms = TimerArms() - arms0;
    for (TTimer* t : timers) delete t;
    const std::string what = ::testing::PrintToString(c.intervals);
    // A pass the host's load held back past the fastest timer's next tick
    // leaves the toolkit's timer off its moments: the wake-up is set anew
    // then (a few sets each), where before every pass set one.
    int late = 0;
    for (std::size_t i = 0; i < at.size(); ++i) {
      const std::vector<double> mine(at[i].begin() + static_cast<std::ptrdiff_t>(ticks0[i]), at[i].end());
      ASSERT_GE(mine.size(), 600u / c.intervals[i] / 2) << what << " " << c.intervals[i];
      EXPECT_NEAR(Median(Gaps(mine)), c.intervals[i], 2.0) << what << " " << c.intervals[i];
      if (i == 0)
        for (double g : Gaps(mine)) late += g > 1.5 * c.intervals[0] ? 1 : 0;
    }
    EXPECT_LE(arms, static_cast<uint64_t>(c.armsPer600Ms + 2 + 3 * late)) << what << ", " << late << " late ticks";
  }
}

TEST_F(Timers, AModalLoopOpenedAfterSteadyTicksLeavesTheOtherTimersTicking) {
  // The frame's timer has ticked on its grid for a while when its handler
  // opens a modal loop (a transfer window, a message box): the other
  // timers, the window's own among them, still tick inside it at their
  // pace. A wheel whose Qt timer ran on by itself stayed inside its own
  // firing then, and the toolkit fires no timer again from within its
  // firing.
  int openerRuns = 0;
  std::vector<Tick> other;
  Loops loops{other, 10, {}};
  auto* opener = new TTimer(form_, 10, true);
  opener->OnTimer = [&](TObject*) {
    if (++openerRuns % 10 == 0 && !loops.Done()) loops.spans.push_back(RunModalLoop(200));
  };
  RecordingWaits(form_, 10, other);
  for (int i = 0; i < 100 && !loops.Done(); ++i) UiTest::ProcessMessagesFor(50);
  UiTest::ProcessMessagesFor(100);
  ASSERT_GT(openerRuns, 10);
  ExpectTicksWithin(loops);
}

TEST_F(Timers, AHandlerInAModalLoopLeavesTheOtherTimersTicking) {
  int openerRuns = 0, reentered = 0;
  std::vector<Tick> other;
  Loops loops{other, 10, {}};
  bool inside = false;
  auto* opener = new TTimer(form_, 10, true);
  opener->OnTimer = [&](TObject*) {
    if (inside) ++reentered;
    ++openerRuns;
    if (loops.Done()) return;
    inside = true;
    loops.spans.push_back(RunModalLoop(200));  // as a message box would
    inside = false;
  };
  RecordingWaits(form_, 10, other);
  for (int i = 0; i < 100 && !loops.Done(); ++i) UiTest::ProcessMessagesFor(50);
  UiTest::ProcessMessagesFor(100);
  ExpectTicksWithin(loops);
  EXPECT_EQ(reentered, 0);
  EXPECT_GE(openerRuns, 2);  // and it ticks again once its handler returned
}

TEST_F(Timers, ATimerStoppedOrDeletedByAnotherHandlerOfTheSamePassDoesNotFire) {
  int firstTicks = 0, victimTicks = 0;
  TTimer* victim = nullptr;
  TTimer* stopped = nullptr;
  int stoppedTicks = 0;
  // Same interval, same grid: every tick of the three falls into one pass.
  new TTimer(form_, 10, true, [&](TObject*) {
    ++firstTicks;
    if (victim) {
      delete victim;
      victim = nullptr;
    }
    if (stopped) stopped->Enabled = false;
  });
  victim = new TTimer(form_, 10, true, [&](TObject*) { ++victimTicks; });
  stopped = new TTimer(form_, 10, true, [&](TObject*) { ++stoppedTicks; });
  UiTest::ProcessMessagesFor(100);
  EXPECT_GE(firstTicks, 2);
  EXPECT_EQ(victimTicks, 0);
  EXPECT_EQ(stoppedTicks, 0);
}

TEST_F(Timers, ManyTimersOfOnePassAllTickAndADeletedOneBeyondTheFirstFewDoesNot) {
  // More timers in one pass than a pass keeps on the stack: each of them
  // ticks once a pass in the order started, and one deleted by an earlier
  // handler of the pass does not fire, wherever the pass kept it.
  constexpr int kTimers = 12;
  constexpr int kDeleted = 10;
  std::vector<int> order;
  TTimer* victim = nullptr;
  for (int i = 0; i < kTimers; ++i) {
    auto* t = new TTimer(form_, 10, true, [&order, &victim, i](TObject*) {
      order.push_back(i);
      if (i == 0 && victim) {
        delete victim;
        victim = nullptr;
      }
    });
    if (i == kDeleted) victim = t;
  }
  UiTest::ProcessMessagesFor(100);
  ASSERT_GE(order.size(), 2u * (kTimers - 1));
  EXPECT_EQ(std::count(order.begin(), order.end(), kDeleted), 0);
  // Each of the others ticked once a pass (all passes but maybe one
  // within the span): started together, none is a pass ahead or behind.
  int least = 1 << 30, most = 0;
  for (int i = 0; i < kTimers; ++i) {
    if (i == kDeleted) continue;
    const int n = static_cast<int>(std::count(order.begin(), order.end(), i));
    least = std::min(least, n);
    most = std::max(most, n);
  }
  EXPECT_GE(least, 2);
  EXPECT_LE(most - least, 1);
  // Within a pass the order started: timer 0 opens each.
  EXPECT_EQ(order.front(), 0);
}

TEST_F(Timers, APassFiresItsTimersInTheOrderTheyWereMadeWhenEverStarted) {
  // Made first, started last, stopped and started again meanwhile: within
  // each pass it still fires before the timers made after it. The passes
  // told apart by time: 10 ms apart, the ticks of one within a few.
  std::vector<std::pair<char, double>> fired;
  auto record = [&fired](char c) { return [&fired, c](TObject*) { fired.emplace_back(c, NowMs()); }; };
  TTimer* first = new TTimer(form_, 10, false, record('a'));
  new TTimer(form_, 10, true, record('b'));
  new TTimer(form_, 10, true, record('c'));
  UiTest::ProcessMessagesFor(40);
  first->Enabled = true;
  first->Enabled = false;
  first->Enabled = true;
  UiTest::ProcessMessagesFor(50);
  fired.clear();
  UiTest::ProcessMessagesFor(150);
  std::vector<std::string> passes;
  for (std::size_t i = 0; i < fired.size(); ++i) {
    if (i == 0 || fired[i].second - fired[i - 1].second > 3.0) passes.emplace_back();
    passes.back() += fired[i].first;
  }
  int together = 0;
  for (const std::string& p : passes) {
    if (p.size() != 3) continue;  // a pass the host's load split
    ++together;
    EXPECT_EQ(p, "abc") << ::testing::PrintToString(passes);
  }
  EXPECT_GE(together, 3) << ::testing::PrintToString(passes);
}

TEST_F(Timers, StoppedTimersAreNotLookedAtByAPass) {
  // A program makes many timers (each page and window has its own) and
  // runs few: a pass looks at the running ones only, also at those that
  // ran once and were stopped.
  int ticks = 0;
  new TTimer(form_, 10, true, [&ticks](TObject*) { ++ticks; });
  auto visitsATick = [&ticks] {
    UiTest::ProcessMessagesFor(30);
    const int ticks0 = ticks;
    const uint64_t visits0 = TimerWheelVisits();
    UiTest::ProcessMessagesFor(200);
    return ticks > ticks0 ? static_cast<double>(TimerWheelVisits() - visits0) / (ticks - ticks0) : 1e9;
  };
  const double alone = visitsATick();
  for (int i = 0; i < 200; ++i) {
    TTimer* t = new TTimer(form_, 20 + i, i % 2 == 0);
    t->Enabled = false;
  }
  const double beside = visitsATick();
  EXPECT_LE(alone, 8.0);
  EXPECT_LE(beside, alone + 2.0) << "alone " << alone;
}

// A timer whose handler says its next tick may wait.
TTimer* Waiting(TComponent* owner, unsigned interval, std::vector<double>& at, const bool& mayWait) {
  auto* t = new TTimer(owner, interval, true);
  t->OnTimer = [&at, &mayWait, t](TObject*) {
    at.push_back(NowMs());
    TimerMayWait(t, mayWait);
  };
  return t;
}

TEST_F(Timers, ATickThatMayWaitComesWithAnotherTimersPassOrOneIntervalLate) {
  // Alone, it has no pass to ride on: one interval late, never later.
  {
    std::vector<double> at;
    const bool yes = true;
    TTimer* t = Waiting(form_, 10, at, yes);
    UiTest::ProcessMessagesFor(400);
    delete t;
    ASSERT_GE(at.size(), 5u);
    EXPECT_NEAR(Median(Gaps(at)), 20.0, 3.0);
  }
  // Beside the frame's 20 and 30 ms timers, a page's 10 ms tick comes in
  // their passes (without waiting, one tick in three falls between them).
  {
    std::vector<double> page, others;
    const bool yes = true;
    TTimer* t = Waiting(form_, 10, page, yes);
    TTimer* a = Recording(form_, 20, others);
    TTimer* b = Recording(form_, 30, others);
    UiTest::ProcessMessagesFor(600);
    delete t;
    delete a;
    delete b;
    ASSERT_GE(page.size(), 10u);
    int alone = 0;
    for (double p : page) {
      double best = 1e9;
      for (double o : others) best = std::min(best, std::abs(p - o));
      if (best > 1.0) ++alone;
    }
    EXPECT_LE(alone, static_cast<int>(page.size()) / 10);
    // It still ticks with every pass of the others (about 4 in 60 ms).
    EXPECT_GE(page.size(), others.size() * 3 / 4);
  }
  // A handler that says no again ticks at its interval from then on.
  {
    std::vector<double> at;
    bool mayWait = true;
    TTimer* t = Waiting(form_, 10, at, mayWait);
    UiTest::ProcessMessagesFor(100);
    mayWait = false;
    UiTest::ProcessMessagesFor(30);
    const std::size_t from = at.size();
    UiTest::ProcessMessagesFor(300);
    delete t;
    ASSERT_GE(at.size(), from + 5);
    EXPECT_NEAR(Median(Gaps(std::vector<double>(at.begin() + static_cast<std::ptrdiff_t>(from), at.end()))), 10.0,
                2.0);
  }
}

}  // namespace

namespace {
using PaintCounting = UiFixture;

TEST_F(PaintCounting, ATextThatChangesIsDrawnAgainAnEqualOneIsNot) {
  auto* edit = NewChild<TEdit>(form_);
  edit->Text = L"100";
  form_->Show();
  UiTest::ProcessMessagesFor(100);
  UiTest::PaintCounter counter;
  edit->Text = L"100";
  UiTest::ProcessMessagesFor(50);
  EXPECT_EQ(counter.Paints(), 0);
  edit->Text = L"101";
  UiTest::ProcessMessagesFor(50);
  EXPECT_GT(counter.PaintsOf(edit), 0);
}
}  // namespace

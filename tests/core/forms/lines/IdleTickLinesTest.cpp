// Each line's main frame connected to its simulated drive and idle: the
// work of a tick of the frame's own timer does not grow with the timers the
// program holds stopped (every page and window has its own; most of them
// rest), and its steps share one reading of the clock. Read over ticks of
// the frame's timer through the timers' count of the entries their passes
// looked at and the thread's count of clock reads.
//
// One fixture per line: a new line is one more type in the list below.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <memory>
#include <vector>

#include "core/ServiceAccess.h"
#include "platform/sys/Tick.h"
#include "platform/ui/TimerWait.h"
#include "tests/core/forms/lines/ConnectedLines.h"
#include "tests/support/LineTypeName.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TimerTap.h"
#include "tests/support_wiring/ServicePassword.h"

namespace {

// Each line's frame timer, its remote button and the buttons of its power
// and input bands (those the remote button lets the user press).
struct Vc2Idle : lines::Vc2Line {
  static TTimer* FrameTimer() { return VC2FrameMain->Timer_com; }
  static TSpeedButton* RemoteButton() { return VC2FrameMain->SpeedButton_bus_remote; }
  static std::vector<TControl*> Band() {
    TVC2FrameMain* f = VC2FrameMain;
    std::vector<TControl*> v = {f->SpeedButton_bus_power, f->SpeedButton_bus_power_custom,
                                f->SpeedButton_bus_operative, f->SpeedButton_bus_halt,
                                f->SpeedButton_prf_no_coast_stop, f->BitBtn_bus_reset_alarm};
    v.insert(v.end(), std::begin(f->InputButtons), std::end(f->InputButtons));
    return v;
  }
};
struct AfeIdle : lines::AfeLine {
  static TTimer* FrameTimer() { return AfeFrameMain->Timer_com; }
  static TSpeedButton* RemoteButton() { return AfeFrameMain->SpeedButton_bus_remote; }
  static std::vector<TControl*> Band() {
    TAfeFrameMain* f = AfeFrameMain;
    std::vector<TControl*> v = {f->SpeedButton_bus_power, f->BitBtn_bus_reset_alarm};
    v.insert(v.end(), std::begin(f->SpeedButton_io_I), std::end(f->SpeedButton_io_I));
    return v;
  }
};
struct Vc1Idle : lines::Vc1Line {
  static TTimer* FrameTimer() { return VC1FrameMain->Timer_com; }
  static TSpeedButton* RemoteButton() { return VC1FrameMain->SpeedButton_bus_remote; }
  static std::vector<TControl*> Band() {
    TVC1FrameMain* f = VC1FrameMain;
    return {f->SpeedButton_bus_power,   f->SpeedButton_bus_operative,   f->SpeedButton_bus_halt,
            f->BitBtn_bus_reset_alarm,  f->SpeedButton_io_I0_power,     f->SpeedButton_io_I1_operative,
            f->SpeedButton_io_I2_CW,    f->SpeedButton_io_I3_CCW,       f->SpeedButton_io_I4_input,
            f->SpeedButton_io_I5_reset_alarm};
  }
};

// No button of the band can be pressed, none shows pressed.
bool BandOff(const std::vector<TControl*>& band) {
  for (TControl* c : band) {
    if (!c) continue;
    if (c->Enabled()) return false;
    if (auto* b = dynamic_cast<TSpeedButton*>(c); b && b->Down()) return false;
  }
  return true;
}
bool BandOn(const std::vector<TControl*>& band) {
  for (TControl* c : band)
    if (c && c->Enabled()) return true;
  return false;
}

template <class Line>
class IdleTickLinesTest : public Line {
 protected:
  // The entries the passes looked at a tick of the frame's timer, over
  // `ticks` ticks.
  double VisitsATick(int ticks) {
    int seen = 0;
    TimerTap tap(Line::FrameTimer(), [&seen](const TNotifyEvent& own, TObject* sender) {
      own(sender);
      ++seen;
    });
    PumpUntil([&seen] { return seen >= 1; }, 5000);
    const int seen0 = seen;
    const uint64_t visits0 = TimerWheelVisits();
    PumpUntil([&] { return seen >= seen0 + ticks; }, 20000);
    return seen > seen0 ? static_cast<double>(TimerWheelVisits() - visits0) / (seen - seen0) : 1e9;
  }

  // The starts of the thread's timers (each a count begun anew) over
  // `ticks` ticks of the frame's timer, from the first tick seen on.
  uint64_t TimerStartsOver(int ticks) {
    int seen = 0;
    uint64_t starts0 = 0;
    TimerTap tap(Line::FrameTimer(), [&](const TNotifyEvent& own, TObject* sender) {
      if (++seen == 1) starts0 = TimerStarts();
      own(sender);
    });
    EXPECT_TRUE(PumpUntil([&] { return seen > ticks; }, 20000)) << seen << " ticks";
    return TimerStarts() - starts0;
  }

  // Whether the band was off at each of `ticks` ticks of the frame's timer,
  // looked at right after the tick.
  bool BandOffAtEachOf(int ticks) {
    int seen = 0, off = 0;
    TimerTap tap(Line::FrameTimer(), [&](const TNotifyEvent& own, TObject* sender) {
      own(sender);
      ++seen;
      off += BandOff(Line::Band());
    });
    EXPECT_TRUE(PumpUntil([&] { return seen >= ticks; }, 20000)) << seen << " ticks";
    return seen > 0 && off == seen;
  }

  // The clock reads a tick of the frame's timer took, its handler alone,
  // over `ticks` ticks.
  double ClockReadsATick(int ticks) {
    int seen = 0;
    uint64_t reads = 0;
    TimerTap tap(Line::FrameTimer(), [&](const TNotifyEvent& own, TObject* sender) {
      const uint64_t reads0 = TickReadsOfThisThread();
      own(sender);
      reads += TickReadsOfThisThread() - reads0;
      ++seen;
    });
    EXPECT_TRUE(PumpUntil([&] { return seen >= ticks; }, 20000)) << seen << " ticks";
    return seen ? static_cast<double>(reads) / seen : 1e9;
  }
};

using Lines = ::testing::Types<Vc2Idle, AfeIdle, Vc1Idle>;
TYPED_TEST_SUITE(IdleTickLinesTest, Lines, LineTypeName);

TYPED_TEST(IdleTickLinesTest, StoppedTimersAddNothingToAnIdleTick) {
  ASSERT_TRUE(this->Begin());
  ASSERT_TRUE(this->Connect());
  UiTest::ProcessMessagesFor(500);
  const double before = this->VisitsATick(25);
  // As many stopped timers as a few more windows and pages bring, some of
  // them run once and stopped again.
  std::vector<std::unique_ptr<TTimer>> rest;
  for (int i = 0; i < 120; ++i) {
    rest.emplace_back(new TTimer(nullptr, 10 + i, i % 3 == 0));
    rest.back()->Enabled = false;
  }
  const double after = this->VisitsATick(25);
  EXPECT_GT(before, 0.0);
  // A tick whose passes looked at every timer would count at least 120
  // more; a timer of the program that starts or stops meanwhile moves it
  // by a few.
  EXPECT_LT(after, before + 20.0) << "before the stopped timers " << before;
}

// The frame's steps (its refreshes, blinks, polls and retries) take the
// tick's time from one reading; the line's device list (USB devices, serial
// ports) reads the clock once more for its own pace, and a little more on
// the tick that looks for new devices (about once a second).
TYPED_TEST(IdleTickLinesTest, AnIdleTickReadsTheClockOnceBesideTheDeviceList) {
  ASSERT_TRUE(this->Begin());
  ASSERT_TRUE(this->Connect());
  UiTest::ProcessMessagesFor(500);
  EXPECT_LT(this->ClockReadsATick(50), 2.5);
}

}  // namespace

namespace {

// Idle, the frame's timers and the shown page's run on: none is stopped and
// started again around its ticks (each start takes the timers' bookkeeping
// and may set the thread's wake-up anew). Disconnected too, where the
// frame's ticks look for the link and the device list.
TYPED_TEST(IdleTickLinesTest, AnIdleTickStartsNoTimerAgain) {
  ASSERT_TRUE(this->Begin());
  UiTest::ProcessMessagesFor(300);
  EXPECT_EQ(this->TimerStartsOver(30), 0u) << "disconnected";
  ASSERT_TRUE(this->Connect());
  UiTest::ProcessMessagesFor(500);
  EXPECT_EQ(this->TimerStartsOver(30), 0u) << "connected";
}

}  // namespace

namespace {

// The remote password as a user gives it: the program's home knows it, and
// the main form's "Password" dialog takes it.
void EnterRemotePassword(const UnicodeString& home) {
  const wchar_t* kRemote = L"REM4321";
  const uint8_t salt[16] = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  const UnicodeString path = home + L"/" + kServiceAccessFileName;
  std::ofstream(WideToUtf8(path), std::ios::trunc) << ServiceKeyLine(SERVICE_KEY_REMOTE, kRemote, salt) << "\n";
  ASSERT_TRUE(LoadServiceAccess(path));
  servicepassword::EnterPassword(kRemote);
  ASSERT_NE(_VxCm.ServiceModeFlags & 0x04, 0) << "the remote password took";
}

// Connected and idle without remote control, the power band is off at every
// tick, however long it rests so; the remote button pressed brings it on at
// the next ticks and released puts it off again, each time: a band a tick
// left off and no longer looks at still follows the remote button.
TYPED_TEST(IdleTickLinesTest, ThePowerBandLeftOffComesOnAndGoesOffWithTheRemoteButton) {
  ASSERT_TRUE(this->Begin());
  ASSERT_NO_FATAL_FAILURE(EnterRemotePassword(this->home_));
  ASSERT_TRUE(this->Connect());
  TSpeedButton* remote = TypeParam::RemoteButton();
  ASSERT_TRUE(PumpUntil([remote] { return remote->Enabled(); }, 5000)) << "the remote button";
  UiTest::ProcessMessagesFor(300);
  EXPECT_TRUE(this->BandOffAtEachOf(10)) << "idle";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    UiTest::Click(remote);
    ASSERT_TRUE(remote->Down());
    EXPECT_TRUE(PumpUntil([] { return BandOn(TypeParam::Band()); }, 5000)) << "on with the remote button";
    UiTest::Click(remote);
    ASSERT_FALSE(remote->Down());
    EXPECT_TRUE(PumpUntil([] { return BandOff(TypeParam::Band()); }, 5000)) << "off without it";
    EXPECT_TRUE(this->BandOffAtEachOf(10)) << "idle again";
  }
}

}  // namespace

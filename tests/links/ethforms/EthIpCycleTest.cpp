// The object reads of the drive IP page: its request cycle names the drive
// name and the actual IP record; they go out in turn more than 25 ms apart,
// a refused read does not hold the turn up, and a page that goes away
// forgets its read in flight.
#include <gtest/gtest.h>

#include <memory>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/forms/Frm_IP_Drv_Set.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "platform/ui/TimerWait.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/support_pages/FakeMessageLayer.h"

namespace {

class EthIpCycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    UiTest::EnsureApplication();
    Settings.DeviceType = kDeviceVc2Usb;
    savedHost_ = DevHost();
    DevHost().activeControlSource = [] { return _VxCm._DrvAfeCm.ControlSource[0]; };
    DevSetLineImages(DictLine::Vc2, DevGlobalLineImages(DictLine::Vc2));
    DevInitExtraRanges();
    DevSelectVc2Dictionary();
    _VxCm._DrvAfeCm.ControlSource[0] = 2;  // CANopen: the name has a key the drive knows
    _VxCm.EditRightsWord = 0x01;
    link_ = std::make_unique<FakeMessageLayer>();
    clock_ = std::make_unique<FakeTickClock>(50000);
    form_ = new TForm(nullptr);
  }
  void TearDown() override {
    Vc2frm_IP_Drv_Set::PageDestroy(0);
    delete form_;
    clock_.reset();
    link_.reset();
    DevHost() = savedHost_;
    GlobvarDone();
  }
  // One tick of the page's timer `ms` after the last; the keys of the
  // object reads it queued.
  std::vector<uint32_t> Tick(uint32_t ms) {
    clock_->Advance(ms);
    Frame_IP_Drv_Set[0]->Timer_comTimer(nullptr);
    std::vector<uint32_t> keys;
    for (const FakeRequest& r : link_->Pump())
      if (r.command == CMD_READ_OBJECT) keys.push_back(r.key);
    return keys;
  }

  std::unique_ptr<FakeMessageLayer> link_;
  std::unique_ptr<FakeTickClock> clock_;
  TForm* form_ = nullptr;
  DictHost savedHost_;
};

TEST_F(EthIpCycleTest, TheTwoReadsTakeTurnsAndARefusedOneDoesNotHoldTheTurnUp) {
  Vc2frm_IP_Drv_Set::PageCreate(0, form_);
  ASSERT_NE(Frame_IP_Drv_Set[0], nullptr);
  const PageRequestCycle& cycle = Frame_IP_Drv_Set[0]->Cycle();
  using Keys = std::vector<uint32_t>;
  EXPECT_EQ(Tick(30), Keys{0x2059}) << "the drive name first";
  ASSERT_EQ(cycle.Count(), 2u);
  EXPECT_EQ(cycle.Step(1).object->Item()->route, kWatchLeftOut) << "the IP record has no key the drive knows";
  // Not again within 25 ms.
  EXPECT_EQ(Tick(20), Keys{});
  EXPECT_EQ(cycle.Position(), 1u);
  // The IP record's turn while the name's read is unanswered: refused, and
  // the turn passes on all the same; a refused read restarts no wait, so
  // the next tick tries the name at once (refused again).
  EXPECT_EQ(Tick(10), Keys{});
  EXPECT_EQ(cycle.Position(), 0u);
  EXPECT_EQ(Tick(10), Keys{});
  EXPECT_EQ(cycle.Position(), 1u);
  // The IP record's turn once the name was answered: nothing goes on the
  // wire for it; then the name again, more than 25 ms later.
  DrvForgetObjectRead();
  EXPECT_EQ(Tick(10), Keys{});
  EXPECT_EQ(cycle.Position(), 0u);
  EXPECT_EQ(Tick(20), Keys{});
  EXPECT_EQ(Tick(10), Keys{0x2059});
  // Gone with the page: the read in flight is forgotten.
  EXPECT_TRUE(DrvObjectReadOutstanding());
  Vc2frm_IP_Drv_Set::PageDestroy(0);
  EXPECT_FALSE(DrvObjectReadOutstanding());
}

TEST_F(EthIpCycleTest, OnlyATickBeforeTheNextReadKeepsThePace) {
  // A tick whose next one would send nothing lets that one come with
  // another wake-up of the thread; the tick before a read, and every tick
  // while the reads are refused, keep the 10 ms pace. The reads go out
  // when they did.
  Vc2frm_IP_Drv_Set::PageCreate(0, form_);
  ASSERT_NE(Frame_IP_Drv_Set[0], nullptr);
  TTimer* timer = Frame_IP_Drv_Set[0]->Timer_com;
  ASSERT_NE(timer, nullptr);
  using Keys = std::vector<uint32_t>;
  struct Step {
    bool answered;  // the name's read answered before the tick
    uint32_t ms;
    Keys sent;
    bool waits;
  };
  const Step steps[] = {
      {false, 30, {0x2059}, true},  // the name; 10 ms on nothing is due
      {false, 10, {}, true},        // 20 ms after the read: still nothing due
      {false, 10, {}, false},       // the next tick, 30 ms after it, reads
      {false, 10, {}, false},       // the IP record's turn, refused: no wait starts
      {false, 10, {}, false},       // the name again, refused
      {true, 10, {}, true},         // the IP record: taken, nothing on the wire
      {false, 20, {}, false},
      {false, 10, {0x2059}, true},  // 30 ms after the IP record
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    if (steps[i].answered) DrvForgetObjectRead();
    EXPECT_EQ(Tick(steps[i].ms), steps[i].sent) << "step " << i;
    EXPECT_EQ(TimerWaits(timer), steps[i].waits) << "step " << i;
  }
}

}  // namespace

// The voltage thresholds page: groups and limits by drive model and voltage
// size, the DC half delta polled only for view 0 of model 2 at voltage size
// 1, and shown signed.
#include "PageFixture.h"
#include "vc2/pages/service/Vc2frm_soglie_tensione.h"

using namespace pagetest;

namespace {

using S = TVC2Frame_soglie_tensione;
// The half delta is a live value, not an image field. The poll test supplies it at kLiveHalfDelta
// + 2, that is live offset 174, two bytes past the offset named here.
enum : uint32_t { kOffSizeOptions = 56, kLiveHalfDelta = 172 };

class VoltageThresholdsTest : public OnePageTest<S, Vc2frm_soglie_tensione::Unit> {
 protected:
  // The unit's own PageCreate: it also sets the timer by what the page polls.
  void Create(uint8_t view = 0) {
    Vc2frm_soglie_tensione::PageCreate(view, host);
    ASSERT_NE(Page(view), nullptr);
  }
  // Pairs both limits so that one comparison checks them together and a failure prints the two.
  static std::pair<double, double> Range(MemoUpDwx<uint16_t>* m) { return {m->Minimum, m->Maximum}; }
};

TEST_F(VoltageThresholdsTest, LimitsFollowModelAndVoltageSize) {
  // The voltage size sits in the options word from bit 1 up, so 0x0002 is size 1 and 0x0004 is
  // size 2. Model 1 goes from 440 to 960 at the top when the size goes from 0 to 1, and model 3 at
  // size 2 has the same limits.
  struct Case {
    unsigned model;
    uint16_t options;
    double overMin, overMax, underMax, hystMax, brakeMax;
  };
  for (const Case c : {Case{0, 0x0000, 30, 100, 80, 10, 960}, Case{1, 0x0000, 15, 440, 280, 125, 440},
                       Case{1, 0x0002, 15, 960, 560, 125, 960}, Case{3, 0x0004, 15, 960, 560, 125, 960}}) {
    SetModel(c.model);
    SetImg(0, kOffSizeOptions, c.options);
    Create();
    S* p = Page();
    EXPECT_EQ(Range(p->MemoOverVoltage), std::make_pair(c.overMin, c.overMax)) << c.model << " " << c.options;
    EXPECT_EQ(Range(p->MemoUnderVoltage), std::make_pair(5.0, c.underMax));
    EXPECT_EQ(Range(p->MemoOverHysteresis), std::make_pair(1.0, c.hystMax));
    EXPECT_EQ(Range(p->MemoUnderHysteresis), std::make_pair(1.0, c.hystMax));
    EXPECT_EQ(p->MemoBrakingVoltage->Maximum, c.brakeMax);
    // Model 0 swaps the braking group for the motor voltage limits, yet its braking editor still
    // exists and keeps a maximum of 960.
    EXPECT_EQ(p->GroupBox_soglie_tensioni_res_fren->Visible(), c.model != 0);
    EXPECT_EQ(p->Panel_LimitMotVolt->Visible(), c.model == 0);
    EXPECT_EQ(p->FlowPanel_MotVoltMax->Visible(), c.model == 0);
    unit.PageDestroy(0);
  }
}

TEST_F(VoltageThresholdsTest, VoltageNames) {
  struct Case {
    unsigned model;
    uint16_t options;
    const wchar_t* text;
  };
  // The same size bits name different voltages by model: 0x0002 is 60 V on model 0 and 460 V on
  // model 2. Sizes 2 and 3 show question marks in these cases. The trailing space belongs to the
  // caption.
  for (const Case c : {Case{0, 0x0002, L"60 V "}, Case{1, 0x0000, L"230 V "}, Case{2, 0x0002, L"460 V "},
                       Case{2, 0x0004, L"?????"}, Case{0, 0x0006, L"?????"}}) {
    SetModel(c.model);
    SetImg(0, kOffSizeOptions, c.options);
    Create();
    EXPECT_EQ(Page()->Panel_tensione_drive->Caption(), c.text);
    unit.PageDestroy(0);
  }
}

TEST_F(VoltageThresholdsTest, OnlyModel2AtVoltageSize1PollsTheHalfDelta) {
  SetModel(3);
  SetImg(0, kOffSizeOptions, 0x0002);
  Create();
  // Voltage size 1 alone is not enough: on model 3 the group is hidden, the timer is off, and even
  // a forced tick queues no request and leaves the read tick at 0.
  EXPECT_FALSE(Page()->GroupBox_Delta_DC_mezzi->Visible());
  EXPECT_FALSE(Page()->Timer_com->Enabled());
  Tick(unit, 100);
  EXPECT_EQ(unit.PageReadTick, 0u);
  EXPECT_TRUE(link->Pump().empty());
  unit.PageDestroy(0);

  SetModel(2);
  // Image 0 still holds 0x0002, so the model is all that differs from the first half of the test.
  Create();
  S* p = Page();
  EXPECT_TRUE(p->GroupBox_Delta_DC_mezzi->Visible());
  EXPECT_TRUE(p->Timer_com->Enabled());
  const int16_t delta = -12;
  link->SetReadBackLive(kLiveHalfDelta + 2, &delta, 2);
  Tick(unit, 100);
  EXPECT_EQ(p->Panel_Delta_DC_mezzi_dat->Caption(), L"-12");
  // The read of the one-item list was accepted.
  EXPECT_NE(unit.PageReadTick, 0u);
  EXPECT_EQ(unit.Lists()[0]->ResolvedCount(), 1);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(VoltageThresholdsTest, TheOfflineViewShowsTheGroupWithoutAValue) {
  SetModel(2);
  SetImg(1, kOffSizeOptions, 0x0002);
  Create(1);
  EXPECT_TRUE(Page(1)->GroupBox_Delta_DC_mezzi->Visible());
  EXPECT_EQ(Page(1)->Panel_Delta_DC_mezzi_dat->Caption(), kPageNoValue);
  EXPECT_FALSE(Page(1)->Timer_com->Enabled());
}

}  // namespace

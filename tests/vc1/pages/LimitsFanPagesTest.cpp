// "Limiti" and "Ventola": the editors' fields, limits and writes, the
// limits page's poll timing and refresh gate, the fan page that neither
// polls nor refreshes, the offline instance.
#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

// Image offsets as the drive's documentation gives them (the pages take
// theirs from the dictionary, so a row that moves fails here).
enum : uint32_t { kOffFanMax = 50, kOffFanHysteresis = 52, kOffSpeedLimit = 194, kOffCurrentLimit = 196 };

class LimitsPage : public Vc1OnePageTest<TVC1Frame_limiti, &VC1Frm_limiti::Unit> {
 protected:

  void SetUp() override {
    Vc1PageTest::SetUp();
    SetLive(kOffSpeedLimit, 3000);
    SetLive(kOffCurrentLimit, 2000);
  }
  // The poll requests taken so far: the drive knows the two limits by no
  // index of its own, so the link reads them by their image bytes.
  std::size_t Polls() const { return link->ReadLists().size() + link->BlockReads().size(); }
};

TEST_F(LimitsPage, ShowsBothLimitsWithTheirLabelsAndSize) {
  Create();
  EXPECT_EQ(Page()->MemoCurrentLimit->Memo->Text(), L"200.0");
  EXPECT_EQ(Page()->MemoSpeedLimit->Memo->Text(), L"3000");
  EXPECT_EQ(Page()->GroupBox_limiti->Caption(), L"Limit");
  const std::wstring current = Page()->FlowPanel_limite_corrente->Caption();
  const std::wstring speed = Page()->FlowPanel_limite_vel->Caption();
  EXPECT_NE(current.find(L"Current limit"), std::wstring::npos) << current;
  EXPECT_NE(current.find(L"[%]"), std::wstring::npos) << current;
  EXPECT_NE(speed.find(L"Speed limit"), std::wstring::npos) << speed;
  EXPECT_NE(speed.find(L"[rpm]"), std::wstring::npos) << speed;
  // The current limit above the speed limit.
  EXPECT_LT(Page()->FlowPanel_limite_corrente->GetTop(), Page()->FlowPanel_limite_vel->GetTop());
  PageSizeInfo info{0, 0, 0};
  VC1Frm_limiti::PageSize(0, &info);
  EXPECT_EQ(info.Height, Page()->Panel_frm->GetHeight());
  EXPECT_EQ(info.Width, Page()->Panel_frm->GetWidth());
  EXPECT_EQ(info.Mode, 3);
}

TEST_F(LimitsPage, PollsAfterMoreThan100MsRetriesARefusalNextTickAndSurvivesTheTickWrap) {
  Create();
  EXPECT_TRUE(Page()->Timer_com->Enabled());
  EXPECT_EQ(Page()->Timer_com->Interval(), 10u);
  Tick(unit);
  link->Pump();
  ASSERT_EQ(Polls(), 1u);
  const uint32_t first = unit.PageReadTick;
  // Nothing more until more than 100 ms have passed.
  for (int i = 0; i < 10; ++i) {
    Tick(unit);
    link->Pump();
  }
  EXPECT_EQ(Polls(), 1u);
  Tick(unit);
  link->Pump();
  EXPECT_EQ(Polls(), 2u);
  EXPECT_EQ(unit.PageReadTick, first + 110);

  // Another list out: refused, the tick stays, the next tick asks again.
  link->HoldForeignReadList();
  Tick(unit, 200);
  link->Pump();
  EXPECT_EQ(Polls(), 2u);
  EXPECT_EQ(unit.PageReadTick, first + 110);
  link->ReleaseForeignReadList();
  Tick(unit);
  link->Pump();
  EXPECT_EQ(Polls(), 3u);

  // Across the wrap of the tick counter the difference still counts.
  const struct {
    uint32_t last, now;
    bool polls;
  } wraps[] = {{0xFFFFFFF0u, 0x00000050u, false}, {0xFFFFFFF0u, 0x00000060u, true}};
  for (const auto& w : wraps) {
    unit.PageReadTick = w.last;
    clock->Set(w.now);
    const std::size_t before = Polls();
    unit.Timer_comTimer();
    link->Pump();
    EXPECT_EQ(Polls() - before, w.polls ? 1u : 0u) << std::hex << w.now;
  }
}

TEST_F(LimitsPage, TakesTheDrivesValueOnlyUnderAFieldbusWithThePcNotCommanding) {
  const struct {
    uint16_t type;
    uint16_t rights;
    bool imageRead;
    bool taken;
  } cases[] = {
      {0, 0x01, true, false},  // I/O control: polled, never taken
      {1, 0x01, true, true},   // Modbus
      {2, 0x01, true, true},   // CANopen
      {1, 0x09, true, false},  // the PC commands the drive
      {1, 0x01, false, false},  // image not read yet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " rights " + std::to_string(c.rights));
    SetControlType(c.type);
    _VC1.EditRightsWord = c.rights;
    link->SetImageRead(true);
    SetLive(kOffCurrentLimit, 2000);
    Create();
    link->Clear();
    link->SetImageRead(c.imageRead);
    link->SetDriveU16(kOffCurrentLimit, 2500);
    Run(unit, 250);
    if (c.imageRead) {
      EXPECT_GT(Polls(), 0u);
    }
    EXPECT_EQ(Img(0, kOffCurrentLimit), c.taken ? 2500 : 2000);
    EXPECT_EQ(Page()->MemoCurrentLimit->Memo->Text(), c.taken ? L"250.0" : L"200.0");
    // A refresh that sets an editor sends nothing back.
    EXPECT_TRUE(link->Writes().empty());
    unit.PageDestroy(0);
  }
}

TEST_F(LimitsPage, TypedLimitsAreCheckedStoredAndWrittenOnce) {
  const struct {
    bool current;
    const wchar_t* typed;
    bool accepted;
    uint16_t stored;
  } cases[] = {
      {true, L"300.0", true, 3000},   {true, L"300.1", false, 2000},  {true, L"0.0", true, 0},
      {false, L"20000", true, 20000}, {false, L"20001", false, 3000},
  };
  Create();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::wstring(c.typed));
    const uint32_t off = c.current ? kOffCurrentLimit : kOffSpeedLimit;
    SetLive(kOffCurrentLimit, 2000);
    SetLive(kOffSpeedLimit, 3000);
    unit.PageLoad(0);
    link->Clear();
    boxes->Clear();
    MemoUpDwx<uint16_t>* m = c.current ? Page()->MemoCurrentLimit : Page()->MemoSpeedLimit;
    UiTest::TypeText(m->Memo, c.typed);
    EXPECT_EQ(Img(0, off), c.stored);
    const auto w = Writes();
    if (c.accepted) {
      ASSERT_EQ(w.size(), 1u);
      EXPECT_EQ(w[0].place, off);
      EXPECT_EQ(w[0].value, c.stored);
      EXPECT_EQ(link->DriveU16(off), c.stored);
      EXPECT_EQ(boxes->Count(), 0);
    } else {
      EXPECT_EQ(boxes->Count(), 1) << "the refusal names the limits";
      // Nothing is written: the drive keeps its value.
      EXPECT_TRUE(w.empty());
    }
    EXPECT_EQ(link->DriveU16(off), c.stored);
  }
}

TEST_F(LimitsPage, TheOfflineInstanceEditsImageOneAndNeverQueues) {
  SetImg(1, kOffCurrentLimit, 1000);
  Create();
  _VxCm.CurrentViewIndex = 1;
  Create(1);
  EXPECT_NE(Page(1), Page(0));
  EXPECT_FALSE(Page(1)->Timer_com->Enabled());
  EXPECT_EQ(Page(1)->MemoCurrentLimit->Memo->Text(), L"100.0");
  UiTest::TypeText(Page(1)->MemoCurrentLimit->Memo, L"123.4");
  EXPECT_EQ(Img(1, kOffCurrentLimit), 1234);
  EXPECT_EQ(Img(0, kOffCurrentLimit), 2000);
  EXPECT_TRUE(Writes().empty());
  _VxCm.CurrentViewIndex = 0;
  // Destroying one instance leaves the other.
  unit.PageDestroy(1);
  EXPECT_EQ(Page(1), nullptr);
  EXPECT_NE(Page(0), nullptr);
}

// ---------------------------------------------------------------- fan

class FanPage : public Vc1PageTest {
 protected:
  Vc1PageUnit& unit = VC1Frm_fan_ctrl::Unit();
  TVC1Frame_fan_ctrl* Page(uint8_t view = 0) { return VC1Frame_fan_ctrl(view); }
};

TEST_F(FanPage, HasNoWatchListAndNoTimer) {
  SetImg(0, kOffFanMax, 650);
  SetImg(0, kOffFanHysteresis, 50);
  unit.PageCreate(0, host);
  ASSERT_NE(Page(), nullptr);
  EXPECT_TRUE(unit.Lists().empty());
  EXPECT_FALSE(Page()->Timer_com->Enabled());
  EXPECT_EQ(Page()->MemoTempMax->Memo->Text(), L"65.0");
  EXPECT_EQ(Page()->MemoTempIst->Memo->Text(), L"5.0");
  EXPECT_EQ(Page()->GroupBox_fan_ctrl->Caption(), L"Radiator fan");
  EXPECT_LT(Page()->FlowPanel_fan_temp_max->GetTop(), Page()->FlowPanel_fan_temp_ist->GetTop());
  // A value changed on the drive shows only when the page loads again.
  link->SetReadBackU16(kOffFanMax, 700);
  unit.Timer_comTimer();
  EXPECT_EQ(Img(0, kOffFanMax), 650);
  EXPECT_TRUE(link->Pump().empty());
}

TEST_F(FanPage, TheTwoTemperaturesWriteTheirFields) {
  const struct {
    bool threshold;
    const wchar_t* typed;
    bool accepted;
    uint16_t stored;
  } cases[] = {
      {true, L"80.5", true, 805}, {true, L"200.1", false, 650},  {false, L"0.9", false, 50},
      {false, L"1.0", true, 10},  {false, L"200.0", true, 2000},
  };
  unit.PageCreate(0, host);
  ASSERT_NE(Page(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::wstring(c.typed));
    const uint32_t off = c.threshold ? kOffFanMax : kOffFanHysteresis;
    SetLive(kOffFanMax, 650);
    SetLive(kOffFanHysteresis, 50);
    unit.PageLoad(0);
    link->Clear();
    UiTest::TypeText(c.threshold ? Page()->MemoTempMax->Memo : Page()->MemoTempIst->Memo, c.typed);
    EXPECT_EQ(Img(0, off), c.stored);
    const auto w = Writes();
    // One write of the field; a refused value leaves the field as it was
    // and writes nothing.
    ASSERT_EQ(w.size(), c.accepted ? 1u : 0u);
    for (const Vc1FakeRequest& r : w) {
      EXPECT_EQ(r.place, off);
      EXPECT_EQ(r.value, c.stored);
    }
    EXPECT_EQ(link->DriveU16(off), c.stored);
  }
}

}  // namespace

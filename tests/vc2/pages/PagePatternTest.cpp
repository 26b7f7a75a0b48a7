// The page pattern as every page follows it, seen through the analog inputs
// page (six editors, one polled list) and the fan page (no polling): the
// two instances, the callbacks, edits per view, the poll rhythm and the
// refresh from the read-back copy.
#include "PageFixture.h"
#include "WriteChecks.h"
#include "platform/ui/TimerWait.h"

using namespace pagetest;

namespace {

class PatternTest : public PageTest {
 protected:
  PageUnit& unit = Vc2frm_Input_Analog::Unit();
  TVC2Frame_Input_Analog* Page(uint8_t view) { return VC2Frame_Input_Analog(view); }
  MemoUpDwx<uint16_t>* Editor(uint8_t view, size_t i) {
    auto* e = static_cast<PageEditorT<uint16_t>*>(Page(view)->Editors().at(i).get());
    return e->Memo();
  }
  // Dead zone 1 and the cut frequency of ADC1.
  static constexpr uint32_t kDead1 = 1614, kCut1 = 5326;
};

// ---------------------------------------------------------------- lifecycle

TEST_F(PatternTest, TwoInstancesShareTheCodeButNotTheirImages) {
  SetImg(0, kDead1, 120);
  SetImg(1, kDead1, 340);
  unit.PageCreate(0, host);
  unit.PageCreate(1, host);
  ASSERT_NE(Page(0), nullptr);
  ASSERT_NE(Page(1), nullptr);
  EXPECT_NE(Page(0), Page(1));
  EXPECT_EQ(Page(0)->ViewIndex, 0);
  EXPECT_EQ(Page(1)->ViewIndex, 1);
  EXPECT_EQ(Editor(0, 0)->Memo->Text(), L"120");
  EXPECT_EQ(Editor(1, 0)->Memo->Text(), L"340");
  EXPECT_EQ(Editor(0, 0)->Field, reinterpret_cast<uint16_t*>(_VC2.DriveImage[0] + kDead1));
  EXPECT_EQ(Editor(1, 0)->Field, reinterpret_cast<uint16_t*>(_VC2.DriveImage[1] + kDead1));
  // Only the live instance polls.
  EXPECT_TRUE(Page(0)->Timer_com->Enabled());
  EXPECT_EQ(Page(0)->Timer_com->Interval(), 10u);
  EXPECT_FALSE(Page(1)->Timer_com->Enabled());
  EXPECT_EQ(unit.PageReady, 1);
}

TEST_F(PatternTest, ASecondCreateMovesTheSameFrameAndEditorsToTheNewHost) {
  TPanel* other = new TPanel(form);
  other->Parent = form;
  unit.PageCreate(0, host);
  TPageFrame* first = Page(0);
  const void* firstEditor = Page(0)->Editors()[0].get();
  unit.PageCreate(0, other);
  EXPECT_EQ(Page(0), first);
  EXPECT_EQ(Page(0)->Editors().size(), 6u);
  EXPECT_EQ(Page(0)->Editors()[0].get(), firstEditor);
  EXPECT_EQ(Page(0)->Parent(), other);
}

TEST_F(PatternTest, DestroyAndSizeWithoutAnInstanceChangeNothing) {
  EXPECT_EQ(unit.PageDestroy(1), 1);
  EXPECT_EQ(Page(1), nullptr);
  PageSizeInfo info{0, 0, 0};
  unit.PageSize(0, &info);
  EXPECT_EQ(info.Height, 0);
  EXPECT_EQ(info.Mode, 0);
  unit.PageCreate(0, host);
  unit.PageSize(0, nullptr);  // no record: nothing to fill
  unit.PageSize(0, &info);
  EXPECT_EQ(info.Width, 462);
  EXPECT_EQ(info.Height, 371);
  EXPECT_EQ(info.Mode, 3);
  EXPECT_EQ(unit.PageDestroy(0), 0);
  EXPECT_EQ(Page(0), nullptr);
}

TEST_F(PatternTest, AHostThatGoesAwayTakesThePageAlong) {
  TPanel* other = new TPanel(form);
  other->Parent = form;
  unit.PageCreate(0, other);
  delete other;
  EXPECT_EQ(Page(0), nullptr);
  unit.Timer_comTimer();  // nothing left to tick
  unit.PageCreate(0, host);
  EXPECT_NE(Page(0), nullptr);
}

namespace {

// A page frame built in memory the test owns, so that the next frame can
// be built exactly where a gone one was (as the allocator often does).
alignas(std::max_align_t) unsigned char g_frameMemory[2][4096];
struct PlacedFrame : TPageFrame {
  PlacedFrame(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 100, 50, kVc2PageLine) {}
  static void operator delete(void*) noexcept {}  // the memory stays the test's
};
static_assert(sizeof(PlacedFrame) <= sizeof g_frameMemory[0]);
uint8_t g_placeAt = 0;
TPageFrame* MakePlaced(TComponent* owner, uint8_t view) {
  return ::new (g_frameMemory[g_placeAt]) PlacedFrame(owner, view);
}

}  // namespace

TEST_F(PatternTest, AFrameBuiltWhereAGoneOneWasIsNotTakenForIt) {
  static PageUnit placed("placed", &MakePlaced);  // outlives the frames the fixture may delete
  TPanel* other = new TPanel(form);
  other->Parent = form;
  g_placeAt = 0;
  placed.PageCreate(0, other);
  ASSERT_EQ(static_cast<void*>(placed.Instance(0)), g_frameMemory[0]);
  delete other;  // takes the live frame along
  // The offline frame of the same unit lands in the same memory.
  placed.PageCreate(1, host);
  ASSERT_EQ(static_cast<void*>(placed.Instance(1)), g_frameMemory[0]);
  EXPECT_EQ(placed.Instance(0), nullptr);
  g_placeAt = 1;
  placed.PageCreate(0, host);
  EXPECT_EQ(static_cast<void*>(placed.Instance(0)), g_frameMemory[1]);
  EXPECT_EQ(placed.Instance(1)->ViewIndex, 1);
  EXPECT_EQ(placed.PageDestroy(0), 0);
  EXPECT_EQ(placed.PageDestroy(1), 1);
  EXPECT_EQ(placed.Instance(1), nullptr);
}

TEST_F(PatternTest, EditorsTakeDecimalsLimitsAndLabelFromTheDictionary) {
  unit.PageCreate(0, host);
  EXPECT_EQ(Editor(0, 0)->Decimals, 0);
  EXPECT_EQ(Editor(0, 0)->Maximum, 10000);
  EXPECT_EQ(Editor(0, 3)->Decimals, 1);  // cut frequency 1
  EXPECT_EQ(Editor(0, 3)->Maximum, 20000);
  const UnicodeString label = Page(0)->FlowPanel_An1DeadZone->Caption();
  EXPECT_NE(label.find(L"Analog 1 dead zone"), UnicodeString::npos) << label;
  EXPECT_NE(label.find(L"mV"), UnicodeString::npos) << label;
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(Page(0)->GroupBox_Input_Analog->Caption(), L"Analog inputs");
}

TEST_F(PatternTest, ALanguageChangeRenewsTitleAndLabels) {
  unit.PageCreate(0, host);
  Settings.UiLanguage = 0;
  unit.PageTexts(0);
  EXPECT_EQ(Page(0)->GroupBox_Input_Analog->Caption(), L"Input analogici");
  EXPECT_NE(Page(0)->FlowPanel_An1DeadZone->Caption().find(L"Zona morta analogica 1"), UnicodeString::npos);
  Settings.UiLanguage = 3;
  unit.PageTexts(0);
  EXPECT_EQ(Page(0)->GroupBox_Input_Analog->Caption(), L"模拟输入");
}

// ---------------------------------------------------------------- edits by view

TEST_F(PatternTest, AnEditInTheOfflineViewChangesImageOneOnly) {
  SetImg(0, kCut1, 100);
  SetImg(1, kCut1, 100);
  unit.PageCreate(1, host);
  UiTest::TypeText(Editor(1, 3)->Memo, L"150.5");
  EXPECT_EQ(Img(1, kCut1), 1505);
  EXPECT_EQ(Img(0, kCut1), 100);
  ExpectNoRequests(*link);
  EXPECT_EQ(link->QueuedCount(), 0);
}

class AutoSaveTest : public PatternTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AutoSaveTest, AnEditInTheLiveViewQueuesOneWriteWithTheAutoSaveFlag) {
  Settings.DriveOptions = GetParam() ? (Settings.DriveOptions | OPT_AUTOSAVE)
                                   : (Settings.DriveOptions & static_cast<uint8_t>(~OPT_AUTOSAVE));
  unit.PageCreate(0, host);
  UiTest::TypeText(Editor(0, 3)->Memo, L"150.5");
  EXPECT_EQ(Img(0, kCut1), 1505);
  const auto writes = Writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].place, kCut1);
  EXPECT_EQ(writes[0].value, 1505u);
  EXPECT_EQ(writes[0].size, 2);
  EXPECT_EQ(writes[0].store, GetParam());
  // Its Modbus register (0x54CE) is of our own numbering: the write goes by
  // image offset.
  EXPECT_EQ(link->Commands(), std::vector<uint8_t>{CMD_WRITE_BLOCK});
  EXPECT_EQ(writes[0].blockFlags, GetParam() ? 0x07 : 0x03);
}

INSTANTIATE_TEST_SUITE_P(Flag, AutoSaveTest, ::testing::Bool());

TEST_F(PatternTest, EditRightsGreyTheLiveInstanceOnly) {
  _VxCm.EditRightsWord = 0;  // no drive: nothing editable
  unit.PageCreate(0, host);
  unit.PageCreate(1, host);
  EXPECT_FALSE(Editor(0, 0)->Memo->Enabled());
  EXPECT_TRUE(Editor(1, 0)->Memo->Enabled());
  _VxCm.EditRightsWord = 0x09;
  unit.PageState(0);  // the argument is not what counts
  EXPECT_TRUE(Editor(0, 0)->Memo->Enabled());
  // Under fieldbus control without the tool's rights the parameter is the
  // bus master's.
  _VxCm.EditRightsWord = 0x01;
  unit.PageState(0xFFFF);
  EXPECT_FALSE(Editor(0, 0)->Memo->Enabled());
}

// ---------------------------------------------------------------- polling

TEST_F(PatternTest, ThePageReadsItsListOnlyWhenMoreThanTheIntervalPassed) {
  unit.PageCreate(0, host);
  Tick(unit);  // long after tick 0: read at once
  // The page's registers are all of our own numbering: two range reads by
  // image offset, one per group of fields.
  auto taken = link->Pump();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].command, CMD_READ_BLOCK);
  EXPECT_EQ(taken[1].command, CMD_READ_BLOCK);
  EXPECT_EQ(taken[0].offset, 1614);
  EXPECT_EQ(taken[0].length, 10);
  EXPECT_EQ(taken[1].offset, 5326);
  EXPECT_EQ(taken[1].length, 6);
  const uint32_t readAt = unit.PageReadTick;
  EXPECT_EQ(readAt, clock->Now());
  for (int i = 0; i < 5; ++i) Tick(unit);  // 50 ms: not more than the interval
  EXPECT_TRUE(link->Pump().empty());
  Tick(unit, 1);  // 51 ms
  EXPECT_EQ(link->Pump().size(), 2u);
  EXPECT_EQ(unit.PageReadTick, readAt + 51);
}

TEST_F(PatternTest, ARefusedReadIsTriedAgainAtTheNextTick) {
  unit.PageCreate(0, host);
  link->HoldForeignReadList();  // the main frame's list is outstanding
  Tick(unit);
  Tick(unit);
  EXPECT_EQ(unit.PageReadTick, 0u);
  EXPECT_TRUE(link->Pump().empty());
  link->ReleaseForeignReadList();
  Tick(unit);
  EXPECT_EQ(unit.PageReadTick, clock->Now());
  EXPECT_EQ(link->Pump().size(), 2u);
}

TEST_F(PatternTest, WithoutNormalCommunicationTheTickAdvancesAndNothingGoesOut) {
  link->SetNormalCom(false);
  unit.PageCreate(0, host);
  Tick(unit);
  EXPECT_EQ(unit.PageReadTick, clock->Now());
  EXPECT_TRUE(link->Pump().empty());
}

TEST_F(PatternTest, OnlyATickWithNothingToDoAtTheNextLetsTheNextOneWait) {
  // A tick that may wait comes with the frame's wake-ups; one that may not
  // keeps the 10 ms pace: before the tick that reads, for a refused read
  // and while a write waits to be read back. A read in flight is no reason:
  // its reply is shown at the next tick, whichever wake-up brings it.
  unit.PageCreate(0, host);
  TTimer* timer = Page(0)->Timer_com;
  auto waits = [&] { return TimerWaits(timer); };
  Tick(unit);  // the read goes out
  const uint32_t readAt = unit.PageReadTick;
  EXPECT_EQ(readAt, clock->Now());
  EXPECT_TRUE(waits());
  link->Pump();  // answered
  Tick(unit);    // and shown
  EXPECT_TRUE(waits());
  Tick(unit, 30);  // 40 ms after the read: the next tick does not read yet
  EXPECT_TRUE(waits());
  Tick(unit);  // 50 ms: the next one reads
  EXPECT_FALSE(waits());
  Tick(unit);
  EXPECT_EQ(unit.PageReadTick, readAt + 60);
  EXPECT_TRUE(waits());
  link->Pump();
  Tick(unit);
  EXPECT_TRUE(waits());

  // Refused while the frame's list is out: retried at the next tick.
  link->HoldForeignReadList();
  Tick(unit, 60);
  EXPECT_NE(unit.PageReadTick, clock->Now());
  EXPECT_FALSE(waits());
  link->ReleaseForeignReadList();
  Tick(unit);
  EXPECT_EQ(unit.PageReadTick, clock->Now());
  EXPECT_TRUE(waits());
  link->Pump();
  Tick(unit);
  EXPECT_TRUE(waits());

  // A write of the page holds the refresh until it is read back.
  UiTest::TypeText(Editor(0, 0)->Memo, L"250");
  Tick(unit);
  EXPECT_TRUE(unit.RefreshHeld());
  EXPECT_FALSE(waits());
  Run(unit, 120);
  EXPECT_FALSE(unit.RefreshHeld());
  link->Pump();
  Tick(unit);
  EXPECT_EQ(waits(), static_cast<uint32_t>(clock->Now() + 10 - unit.PageReadTick) <= 50u);

  // Without normal communication nothing goes out: every tick may wait.
  link->SetNormalCom(false);
  for (int i = 0; i < 12; ++i) {
    Tick(unit);
    EXPECT_TRUE(waits()) << i;
  }
  EXPECT_TRUE(link->Pump().empty());
}

TEST_F(PatternTest, PollingGoesOnWhenTheTickCounterWraps) {
  clock->Set(0xFFFFFFF0u);
  unit.PageCreate(0, host);
  unit.PageReadTick = 0xFFFFFFE0u;
  Tick(unit, 40);  // now 0x18: 56 ms after the last read
  EXPECT_EQ(unit.PageReadTick, 0x18u);
  EXPECT_EQ(link->Pump().size(), 2u);
}

TEST_F(PatternTest, TheFanPageNeverPolls) {
  PageUnit& fan = Vc2frm_fan_ctrl::Unit();
  fan.PageCreate(0, host);
  EXPECT_FALSE(VC2Frame_fan_ctrl(0)->Timer_com->Enabled());
  fan.Timer_comTimer();
  EXPECT_TRUE(link->Pump().empty());
}

// ---------------------------------------------------------------- refresh

TEST_F(PatternTest, AValueChangedInTheDriveShowsWithinOnePoll) {
  SetLive(kDead1, 100);
  unit.PageCreate(0, host);
  link->SetDriveU16(kDead1, 777);
  Tick(unit);     // the read goes out
  link->Pump();   // and is answered
  Tick(unit);     // the next tick shows it
  EXPECT_EQ(Img(0, kDead1), 777);
  EXPECT_EQ(Editor(0, 0)->Memo->Text(), L"777");
}

struct GateCase {
  uint16_t controlSource;
  uint8_t busControlState;
  bool normalCom;
  bool refreshed;
};

class RefreshGateTest : public PatternTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(RefreshGateTest, TheDrivesValuesAreTakenOnlyUnderFieldbusControl) {
  const GateCase c = GetParam();
  SetControlSource(c.controlSource);
  _VxCm.BusControlState = c.busControlState;
  SetLive(kDead1, 100);
  unit.PageCreate(0, host);
  link->SetNormalCom(c.normalCom);
  link->SetReadBackU16(kDead1, 555);  // a reply changed it
  Tick(unit);
  EXPECT_EQ(Img(0, kDead1), c.refreshed ? 555 : 100);
  EXPECT_EQ(Editor(0, 0)->Memo->Text(), c.refreshed ? L"555" : L"100");
}

INSTANTIATE_TEST_SUITE_P(Cases, RefreshGateTest,
                         ::testing::Values(GateCase{1, 0x20, true, true},    // Modbus
                                           GateCase{2, 0x20, true, true},    // CANopen
                                           GateCase{0, 0x00, true, false},   // I/O terminals
                                           GateCase{1, 0x30, true, false},   // the tool commands
                                           GateCase{1, 0x20, false, false}));  // no normal link

TEST_F(PatternTest, ALocalEditIsNotUndoneByTheDrivesOldValue) {
  SetLive(kDead1, 100);
  unit.PageCreate(0, host);
  link->HoldForeignReadList();  // a read under way brings the old value once more
  UiTest::TypeText(Editor(0, 0)->Memo, L"250");
  Tick(unit);
  EXPECT_EQ(Img(0, kDead1), 250);
  link->ReleaseForeignReadList();
  Tick(unit);     // the read after the write
  link->Pump();   // drive takes the write, then answers the read
  EXPECT_EQ(link->DriveU16(kDead1), 250);
  Tick(unit);
  EXPECT_EQ(Img(0, kDead1), 250);
  EXPECT_EQ(Editor(0, 0)->Memo->Text(), L"250");
  // And the drive's later changes show again.
  link->SetDriveU16(kDead1, 260);
  Run(unit, 120);
  EXPECT_EQ(Img(0, kDead1), 260);
}

TEST_F(PatternTest, AnUnchangedValueLeavesATypedTextAlone) {
  SetLive(kDead1, 100);
  unit.PageCreate(0, host);
  UiTest::TypeText(Editor(0, 0)->Memo, L"12", false);  // typing, not left yet
  Run(unit, 100);
  EXPECT_EQ(Editor(0, 0)->Memo->Text(), L"12");
}

}  // namespace

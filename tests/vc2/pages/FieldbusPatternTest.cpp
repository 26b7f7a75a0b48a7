// The fieldbus page pattern on the demo page: view 1, user and page changes
// of bit controls, the refused and the wrapping poll, live displays across a
// link drop, request cycles with object reads, stray and short object
// replies, the first-read and size options, the save-progress gauge and the
// bounded texts.
#include <algorithm>
#include <string>

#include "PageFixture.h"
#include "WriteChecks.h"
#include "core/DevDict.h"
#include "platform/ui/UiTest.h"

using namespace pagetest;

namespace {

using F = TVC2Frame_demo_fieldbus;
// These offsets come from the field table instead of being written out. The bare offset addresses
// a setting in the images and in a write's place, while a value in the drive's live area is
// reached with kPlaceLive added.
constexpr uint32_t kFlags = Vc2Fields::kSettingFlags2.offset;
constexpr uint32_t kAux = Vc2Fields::kStatusWordAux.offset;
constexpr uint32_t kPower = Vc2Fields::kMeasuredActivePower.offset;
constexpr uint32_t kSpeed = Vc2Fields::kMeasuredSpeed.offset;
constexpr uint32_t kSave = Vc2Fields::kSaveDriveData.offset;

class FieldbusPatternTest : public PageTest {
 protected:
  // The unit outlives the pages it creates, so what it keeps, such as PageReadTick, carries over
  // from one page to the next within a test.
  PageUnit& unit = Vc2frm_demo_fieldbus::Unit();
  F* Page(uint8_t view = 0) { return PageInstance<F>(unit, view); }

  // A live value as the drive has it, its received copy (right behind it)
  // and its shown copy.
  void SetLiveAll(uint32_t off, const void* v, uint32_t n) {
    // This fills the shown copy as well, so a page created afterwards finds no difference between
    // received and shown. A test that wants the page to notice a change calls SetReceived alone,
    // which leaves the shown copy old.
    std::memcpy(_VC2.Live.Bytes + off, v, n);
    SetReceived(off, v, n);
  }
  void SetReceived(uint32_t off, const void* v, uint32_t n) {
    // The received copy starts n bytes behind the value, so n must be the field's own size. The
    // 4-byte speed has its copy at off + 4, the 2-byte status word at off + 2.
    link->SetReadBackLive(off + n, v, n);
    link->SetDrive(kPlaceLive + off, v, n);
  }
  void SetUp() override {
    PageTest::SetUp();
    // Object reads are answered by default. A test that needs one to stay outstanding turns this
    // off before it creates the page.
    link->AnswerObjects = true;
  }
  void Create(uint8_t view = 0) {
    unit.PageCreate(view, host);
    // An ASSERT leaves only this helper, which has to return void for it. The calling test carries
    // on after a failure here.
    ASSERT_NE(Page(view), nullptr);
  }
};

TEST_F(FieldbusPatternTest, View1StartsNoTimerShowsHyphensAndQueuesNothingWhenEdited) {
  SetImg(1, kFlags, 0x0100);
  Create(1);
  F* p = Page(1);
  EXPECT_FALSE(p->Timer_com->Enabled());
  for (TPanel* d : {p->Panel_status_aux, p->Panel_power, p->Panel_speed, p->Panel_save_dat})
    EXPECT_EQ(d->Caption(), L"-----");
  UiTest::SelectComboItem(p->ComboBox_mode, 2);  // bits 1..2 := 3
  UiTest::Click(p->CheckBox_enable);
  // Item 2 stands for the value 3, which shifted to bits 1..2 gives 0006h. The enable box adds bit
  // 0, and bit 8 from the start stays: 0100h + 0006h + 0001h = 0107h.
  EXPECT_EQ(Img(1, kFlags), 0x0107);
  EXPECT_EQ(p->Panel_mode_flags->Caption(), L"0107h");
  EXPECT_EQ(p->Panel_enable_flags->Caption(), L"0107h");
  ExpectNoRequests(*link);
}

// The page sets its own controls on load and when the texts change, and that must not count as an
// edit. Otherwise opening a page would send values to the drive that the user never chose.
TEST_F(FieldbusPatternTest, APageChangeOfABitControlWritesNothingAndTheUsersWritesTheWholeFieldOnce) {
  SetLive(kFlags, 0x8002);  // mode item 1, enable off
  Create();
  F* p = Page();
  EXPECT_EQ(p->ComboBox_mode->ItemIndex(), 1);
  EXPECT_FALSE(p->CheckBox_enable->Checked());
  // The page's own changes: load again, texts again, the drive's value.
  SetImg(0, kFlags, 0x8007);
  // Image 0 was changed behind the page's back to 8007h, so the enable box has to turn from off to
  // on during this load. That is the change which must queue no write.
  unit.PageLoad(0);
  unit.PageTexts(0);
  EXPECT_TRUE(p->CheckBox_enable->Checked());
  EXPECT_TRUE(Writes().empty());

  UiTest::SelectComboItem(p->ComboBox_mode, 0);
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].command, CMD_WRITE_VAR);
  EXPECT_EQ(w[0].place, kFlags);
  // The field has 16 bits, so only the low half of the value is compared. Item 0 clears bits 1..2
  // of 8007h, which leaves 8001h with bit 15 and the enable bit intact. Sending less than the
  // whole word would lose them in the drive.
  EXPECT_EQ(w[0].value & 0xFFFF, 0x8001u);  // only bits 1..2 replaced
  EXPECT_EQ(p->Panel_mode_flags->Caption(), L"8001h");
}

TEST_F(FieldbusPatternTest, AValueOutsideTheMapShowsTheFallbackItemAndABitSetOutsideTheTableDrawsGrey) {
  SetLive(kFlags, 0x0004);  // bits 1..2 = 2: not in the map 0, 1, 3
  Create();
  EXPECT_EQ(Page()->ComboBox_mode->ItemIndex(), 0);
  SetImg(0, kFlags, 0x0006);  // 3: the bit table has two sets
  unit.PageLoad(0);
  // BitSet holds the value of the bits and not the combo's item: 0006h shifted right by one is 3,
  // although 3 belongs to item 2. The name lookup must therefore cope with a set that has no
  // names, and it answers null.
  EXPECT_EQ(Page()->BitSet, 3u);
  EXPECT_EQ(Page()->Bits.Names(3), nullptr);
  EXPECT_EQ(Page()->Bits.Names(1), Vc2DemoBitNames(1));
  const PageValueMap map{{0, 1, 3}, 2};
  uint16_t v = 0;
  // 9 is none of the mapped values, so the map answers with its last member, the fallback item 2.
  EXPECT_EQ(map.ItemOf(9), 2);
  // ValueOf takes an item index, not a value. The map has three items, so 3 is one past the last
  // even though 3 is also a mapped value, and -1 is what a combo without a selection reports. The
  // false result tells the caller to leave the field alone.
  EXPECT_FALSE(map.ValueOf(3, v));
  EXPECT_FALSE(map.ValueOf(-1, v));
  const LangText4 names[2] = {{{L"a", L"A", L"A", L"A"}}, {{L"b", L"B", L"B", L"B"}}};
  // The first column differs from the other three, so B proves both the row and that a language
  // other than the first was used.
  EXPECT_EQ(std::wstring(PageTableText(names, 1)), L"B");
  EXPECT_EQ(std::wstring(PageTableText(names, 2)), L"-----");
  // Index 2 is one past the last row and FFFFh is the largest 16-bit index. Both give hyphens
  // instead of reading beyond the array.
  EXPECT_EQ(std::wstring(PageTableText(names, 0xFFFF)), L"-----");
}

// An edit puts the refresh on hold. Without that, a reply holding the bits from before the edit
// would put the combo back while the write is still on its way, and the user would see the choice
// jump.
TEST_F(FieldbusPatternTest, AnEditIsNotUndoneByTheDrivesOlderBitsUntilAReadAfterItIsAnswered) {
  Vc2DemoSettings().cycle = Vc2DemoConfig::kListAndObject;
  SetLive(kFlags, 0x0000);
  Create();
  Run(unit, 100);
  link->ApplyWrites = false;  // the drive keeps its old bits for now
  // Together the two switches freeze the situation after the edit: the drive does not take the
  // write, and the list read that goes out gets no reply, so nothing may end the hold.
  link->AnswerReadLists = false;
  UiTest::SelectComboItem(Page()->ComboBox_mode, 2);
  EXPECT_EQ(Img(0, kFlags), 0x0006);
  Run(unit, 60);
  EXPECT_EQ(Img(0, kFlags), 0x0006) << "a read under way holds the old bits";
  EXPECT_TRUE(unit.RefreshHeld());
  // The drive took it after all: the next answered cycle ends the hold.
  link->SetDriveU16(kFlags, 0x0006);
  link->AnswerReadLists = true;
  // The read left unanswered has to be completed first, because a second list is refused while one
  // is outstanding. Only then can the cycle go on to a read sent after the edit.
  link->AnswerOutstandingReadList();
  Run(unit, 150);
  EXPECT_FALSE(unit.RefreshHeld());
  EXPECT_EQ(Img(0, kFlags), 0x0006);
  // From now on the drive's bits are followed (only the combo's bits).
  link->SetDriveU16(kFlags, 0x8002);
  Run(unit, 150);
  // Only bits 1..2 of 8002h are taken. They hold 1, so 0006h becomes 0002h in image 0, and bit 15
  // is not copied because no control of the page owns it.
  EXPECT_EQ(Img(0, kFlags), 0x0002);
  EXPECT_EQ(Page()->ComboBox_mode->ItemIndex(), 1);
}

TEST_F(FieldbusPatternTest, ARefusedReadKeepsTheTickAndTheNextTickRetries) {
  Vc2DemoSettings().cycle = Vc2DemoConfig::kListOnly;
  Create();
  Tick(unit, 30);
  link->Pump();
  const uint32_t first = unit.PageReadTick;
  EXPECT_EQ(first, clock->Now());
  link->HoldForeignReadList();
  Tick(unit, 30);
  // A refused read must not count as sent. If the tick were stored here, the page would wait a
  // whole interval before it tried again.
  EXPECT_EQ(unit.PageReadTick, first);
  link->ReleaseForeignReadList();
  // 10 ms alone would be less than the interval of 25 ms. The read goes out because the time still
  // counts from the last accepted one, 30 + 10 = 40 ms ago.
  Tick(unit, 10);
  EXPECT_EQ(unit.PageReadTick, clock->Now());
  link->Pump();
  // The refused attempt does not appear among the requests, so the list holds the first read and
  // the retry only.
  EXPECT_EQ(link->ReadLists().size(), 2u);
}

// A list refused (another list read outstanding): a page retries it on the
// next tick; a page that skips refused requests sends the object instead
// and the list again after it, so the cycle keeps its order.
TEST_F(FieldbusPatternTest, ARefusedListIsRetriedOrSkippedAsThePageSays) {
  // Both cases start at the same point, with the list due next and another list read blocking it.
  // They differ in the first request after the block is lifted.
  struct Case {
    bool skip;
    const char* after;  // the requests the ticks after the refusal send
  } cases[] = {{false, "LOLO"}, {true, "OLOL"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    Vc2DemoSettings().skipRefused = c.skip;
    Create();
    // Run until the object went out: the list is next.
    for (int i = 0; i < 20 && link->ObjectReads().empty(); ++i) {
      Tick(unit, 30);
      link->Pump();
    }
    ASSERT_FALSE(link->ObjectReads().empty());
    // What went out so far is dropped, so that the order collected below begins with the first
    // request after the refusal.
    link->Clear();
    link->HoldForeignReadList();
    Tick(unit, 30);
    // The refused tick sends nothing in either case. A page that skips the list sends its object
    // on a later tick, not in place of the list in the same one.
    EXPECT_TRUE(link->Pump().empty());
    link->ReleaseForeignReadList();
    std::string order;
    // The number of ticks is bounded, so a page that has stopped polling fails on the order below
    // and does not hang the test. Four requests more than 25 ms apart need about 12 ticks of 10
    // ms.
    for (int i = 0; i < 40 && order.size() < 4; ++i) {
      Tick(unit, 10);
      for (const FakeRequest& r : link->Pump()) {
        if (r.command == CMD_READ_LIST) order += 'L';
        if (r.command == CMD_READ_OBJECT) order += 'O';
      }
    }
    EXPECT_EQ(order, c.after);
    unit.PageDestroy(0);
    link->Clear();
  }
}

TEST_F(FieldbusPatternTest, PollingGoesOnAcrossTheTickCounterWrap) {
  Vc2DemoSettings().cycle = Vc2DemoConfig::kListOnly;
  // The counter starts 216 ms before its wrap, so after 400 ms it stands near 184. Comparing the
  // time with last + 25 would stall there, since a tick stored before the wrap is far larger than
  // the time after it.
  clock->Set(0xFFFFFFF0u - 200);
  Create();
  Run(unit, 400);  // the counter wraps halfway
  EXPECT_LT(clock->Now(), 1000u);
  // One read per more than 25 ms: about 400 / 30.
  EXPECT_GE(link->ReadLists().size(), 10u);
  // Counting on from here proves reads sent well after the wrap, which the total above could
  // partly owe to the time before it.
  const std::size_t before = link->ReadLists().size();
  Run(unit, 100);
  EXPECT_GE(link->ReadLists().size(), before + 3);
}

// The draw counters separate two kinds of display. The power display is drawn once on the first
// refresh although its value is unchanged, the speed display only when received and shown copy
// differ.
TEST_F(FieldbusPatternTest, APresetDisplayDrawsOnTheFirstRefreshAndTheOthersOnlyWhenTheyChange) {
  const int32_t power = 1234, speed = -5;
  const uint16_t aux = 0x00A5;
  SetLiveAll(kPower, &power, 4);
  SetLiveAll(kSpeed, &speed, 4);
  SetLiveAll(kAux, &aux, 2);
  Create();
  F* p = Page();
  EXPECT_EQ(p->Panel_power->Caption(), L"123.4");
  EXPECT_EQ(p->Panel_speed->Caption(), L"-5");
  EXPECT_EQ(p->Panel_status_aux->Caption(), L"00A5h");
  const uint32_t power0 = p->Power->Draws, speed0 = p->Speed->Draws;
  Tick(unit);
  EXPECT_EQ(p->Power->Draws, power0 + 1);
  EXPECT_EQ(p->Speed->Draws, speed0);
  Tick(unit);
  EXPECT_EQ(p->Power->Draws, power0 + 1);
  const int32_t faster = 300;
  // Only the received copy moves to 300 and the shown copy stays at -5. This difference makes the
  // speed draw again, while the power display, whose value is the same, keeps its count.
  SetReceived(kSpeed, &faster, 4);
  Tick(unit);
  EXPECT_EQ(p->Speed->Draws, speed0 + 1);
  EXPECT_EQ(p->Panel_speed->Caption(), L"300");
  EXPECT_EQ(p->Power->Draws, power0 + 1);
}

TEST_F(FieldbusPatternTest, ALinkDropShowsHyphensOnceWhileTheControlsKeepTheirValues) {
  SetLive(kFlags, 0x0003);
  SetLive(Vc2Fields::kSpeedLimit.offset, 3000);
  const int32_t speed = 42;
  SetLiveAll(kSpeed, &speed, 4);
  Create();
  F* p = Page();
  Tick(unit);
  const UnicodeString limit = p->MemoSpeedLimit->Memo->Text();
  EXPECT_FALSE(limit.empty());
  link->SetNormalCom(false);
  Tick(unit);
  EXPECT_EQ(p->Panel_speed->Caption(), L"-----");
  EXPECT_EQ(p->Panel_status_aux->Caption(), L"-----");
  EXPECT_EQ(unit.PageOnline, 0);
  // The x is a marker the page knows nothing about. If the hyphens were drawn again on the next
  // tick, they would overwrite it.
  p->Panel_speed->Caption = L"x";  // hyphens are drawn once, not on every tick
  Tick(unit);
  EXPECT_EQ(p->Panel_speed->Caption(), L"x");
  EXPECT_EQ(p->ComboBox_mode->ItemIndex(), 1);
  EXPECT_TRUE(p->CheckBox_enable->Checked());
  EXPECT_EQ(p->Panel_mode_flags->Caption(), L"0003h");
  EXPECT_EQ(p->MemoSpeedLimit->Memo->Text(), limit);
  link->SetNormalCom(true);
  Tick(unit);
  // The speed is still 42, as it was before the drop. It has to be drawn because the link came
  // back, since a comparison of values alone would leave the hyphens standing.
  EXPECT_EQ(p->Panel_speed->Caption(), L"42");
  EXPECT_EQ(unit.PageOnline, 1);
}

TEST_F(FieldbusPatternTest, ACycleSendsListThenTwoTablesMoreThan25MsApartAndAShortReplyChangesNothing) {
  Vc2DemoSettings().cycle = Vc2DemoConfig::kListAndTwoTables;
  std::vector<uint8_t> table(640);
  // The pattern repeats only after 256 bytes, because 7 and 256 share no factor. Bytes that landed
  // at a smaller wrong offset would therefore not compare equal.
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i * 7 + 1);
  link->SetDrive(1800, table.data(), 640);
  Create();
  const std::vector<Sent> sent = TickAndRecord(unit, 30);
  // Six requests are two full cycles of a list and two table reads, so the order is also seen
  // across the start of a new cycle.
  ASSERT_GE(sent.size(), 6u);
  ExpectListThenBothHalves(sent);
  EXPECT_EQ(std::memcmp(Vc2DemoTable(0).Bytes(), table.data(), 640), 0);

  // A reply one byte short: nothing of it is taken.
  std::vector<uint8_t> other(640, 0xEE);
  link->SetDrive(1800, other.data(), 640);
  link->ObjectReplyLength = 639;
  for (int t = 0; t < 30; ++t) {
    Tick(unit);
    link->Pump();
  }
  // The receiving image and the page's table are checked separately. Both must still hold the
  // first pattern, so a short reply is turned away before a single byte is copied.
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[4] + 1800, table.data(), 640), 0);
  EXPECT_EQ(std::memcmp(Vc2DemoTable(0).Bytes(), table.data(), 640), 0);
}

TEST_F(FieldbusPatternTest, AReplyToAReadNoLongerInFlightIsDroppedAndCounted) {
  Vc2DemoSettings().cycle = Vc2DemoConfig::kObjectOnly;
  // Without an answer the read stays in flight, which is the state in which the page is destroyed
  // below.
  link->AnswerObjects = false;
  Create();
  Tick(unit, 30);
  ASSERT_EQ(link->Pump().size(), 1u);
  EXPECT_TRUE(DrvObjectReadOutstanding());
  unit.PageDestroy(0);
  EXPECT_FALSE(DrvObjectReadOutstanding()) << "the page forgot its read";
  // The counter is compared with its value just before the late reply, so replies counted earlier
  // do not matter.
  const uint32_t unexpected = _VC2.Replies.Unexpected.load();
  std::vector<uint8_t> late(64, 0x5A);
  // This keeps the 64 bytes where the object's reply would land. A late reply must not change
  // them, because the page that asked for it is gone.
  std::vector<uint8_t> before(_VC2.DriveImage[4] + 3180, _VC2.DriveImage[4] + 3180 + 64);
  link->SendObjectReply(late);
  EXPECT_EQ(_VC2.Replies.Unexpected.load(), unexpected + 1);
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[4] + 3180, before.data(), 64), 0);
}

TEST_F(FieldbusPatternTest, TheObjectFollowsTheDriveIntoImage0AndThePage) {
  Vc2DemoSettings().cycle = Vc2DemoConfig::kObjectOnly;
  std::vector<uint8_t> obj(64);
  // The bytes run from F0h down to B1h and are all different, so swapped or shifted bytes show up
  // in the comparison.
  for (std::size_t i = 0; i < obj.size(); ++i) obj[i] = static_cast<uint8_t>(0xF0 - i);
  link->SetDrive(3180, obj.data(), 64);
  Create();
  Run(unit, 100);
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[0] + 3180, obj.data(), 64), 0);
  // The expected caption is built with the page's own ObjectText. The check is thus that the
  // drive's bytes reach the panel, not how they are formatted.
  EXPECT_EQ(Page()->Panel_object->Caption(), F::ObjectText(obj.data()));
  ASSERT_FALSE(link->ObjectReads().empty());
  EXPECT_EQ(link->ObjectReads()[0].length, 64);
}

TEST_F(FieldbusPatternTest, FirstReadAfterOneIntervalAndPageSizeInATableLayout) {
  struct Case {
    PageUnit* unit;
    bool readsAtFirstTick;
    int32_t height, width;
    uint8_t mode;
  } cases[] = {{&Vc2frm_demo_fieldbus::Unit(), true, 460, 427, 3},
               {&Vc2frm_demo_fieldbus_table::Unit(), false, 750, 985, 2}};
  Vc2DemoSettings().cycle = Vc2DemoConfig::kListOnly;
  for (const Case& c : cases) {
    // The unit keeps its last read tick after a page is gone, and that tick would decide when the
    // next page first reads. Setting it to 0 gives both cases the same start.
    c.unit->PageReadTick = 0;
    c.unit->PageCreate(0, host);
    link->Clear();
    // 10 ms is less than the interval, so a read now means that the page does not wait one
    // interval after its creation.
    Tick(*c.unit, 10);
    link->Pump();
    EXPECT_EQ(!link->ReadLists().empty(), c.readsAtFirstTick) << c.unit->Name;
    Tick(*c.unit, 10);
    Tick(*c.unit, 10);
    link->Pump();
    // After three ticks 30 ms have passed, more than the 25 ms interval, so by now the page that
    // waits must have read as well.
    EXPECT_FALSE(link->ReadLists().empty()) << c.unit->Name;
    PageSizeInfo info{};
    c.unit->PageSize(0, &info);
    EXPECT_EQ(info.Height, c.height);
    EXPECT_EQ(info.Width, c.width);
    EXPECT_EQ(info.Mode, c.mode);
    c.unit->PageDestroy(0);
  }
}

// ---- save progress

TEST(SaveProgressTest, AsksForBlock1After100MsUntil200MsAfterTheFlagFell) {
  // Step gets the time, whether the save flag is up and whether a request is still queued. It
  // returns true when block 1 is to be asked for, so counting its results counts the requests.
  PageSaveProgress s;
  uint32_t t = 5000;
  s.Requested(t);
  EXPECT_FALSE(s.Step(t += 10, false, false));
  EXPECT_FALSE(s.Step(t += 10, true, false));  // rises: starts empty
  EXPECT_TRUE(s.Restarted());
  const uint32_t rose = t;
  // The loop tests its condition before t moves, so it steps at 10, 20 and so on up to 110 ms
  // after the rise. Exactly 100 ms does not ask yet; 110 ms is the first that does.
  int asked = 0;
  while (t - rose <= 100) asked += s.Step(t += 10, true, false);
  EXPECT_EQ(asked, 1) << "only the tick past 100 ms";
  EXPECT_FALSE(s.Step(t += 10, true, true)) << "one is queued";
  EXPECT_TRUE(s.Step(t += 10, true, false));
  EXPECT_TRUE(s.Reply(60, 30));
  // Reply returns whether the numbers changed, so the same answer a second time gives no reason to
  // draw again.
  EXPECT_FALSE(s.Reply(60, 30));
  EXPECT_EQ(s.Done(), 30u);
  const uint32_t fell = t += 10;
  EXPECT_TRUE(s.Step(fell, false, false));
  // Still asked for while less than 200 ms passed since the last tick it was up.
  while (t - fell < 180) EXPECT_TRUE(s.Step(t += 10, false, false)) << t - fell;
  // The flag was last seen up 10 ms before fell. The loop's last step, at fell + 180, is 190 ms
  // after that and still asks, while this one at fell + 200 is 210 ms after it and stops.
  EXPECT_FALSE(s.Step(t += 20, false, false));
  EXPECT_FALSE(s.Step(t += 10, false, false));
  EXPECT_EQ(s.Ended(), PageSaveProgress::End::None);
}

TEST(SaveProgressTest, AFlagThatNeverRisesOrNeverFallsEndsTheGauge) {
  PageSaveProgress never;
  never.Requested(0xFFFFFF00u);  // across the counter wrap
  uint32_t t = 0xFFFFFF00u;
  // The counter wraps 256 ms after the request, during step 26. The 400 steps cover 4000 ms, in
  // which a flag that never comes up is given up without one request.
  for (int i = 0; i < 400; ++i) EXPECT_FALSE(never.Step(t += 10, false, false));
  EXPECT_EQ(never.Ended(), PageSaveProgress::End::NeverStarted);

  PageSaveProgress stuck;
  t = 100000;
  stuck.Requested(t);
  stuck.Step(t += 10, true, false);
  int asked = 0;
  // Ten steps are added to the limit, so the end is certainly passed, and the requests made until
  // then are counted.
  for (uint32_t i = 0; i < PageSaveProgress::kFallMs / 10 + 10; ++i) asked += stuck.Step(t += 10, true, false);
  EXPECT_EQ(stuck.Ended(), PageSaveProgress::End::NeverEnded);
  const int total = asked;
  for (int i = 0; i < 50; ++i) asked += stuck.Step(t += 10, true, false);
  EXPECT_EQ(asked, total) << "no more requests once it ended";
  // It falls and rises again: a new save.
  stuck.Step(t += 10, false, false);
  // Staying up does not restart the gauge, as the fifty ticks above show. The tick with the flag
  // down is what makes this one a rise, and the rise also clears the earlier end.
  stuck.Step(t += 10, true, false);
  EXPECT_TRUE(stuck.Restarted());
  EXPECT_EQ(stuck.Ended(), PageSaveProgress::End::None);
}

TEST_F(FieldbusPatternTest, TheSaveButtonWritesOnceAndAStuckFlagEndsTheGaugeWithItsMessage) {
  Vc2DemoSettings().cycle = Vc2DemoConfig::kListOnly;
  Create();
  F* p = Page();
  UiTest::Click(p->BitBtn_save);
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  // The save command lies in the drive's live area, so its place has kPlaceLive added, unlike the
  // settings, whose place is the bare offset.
  EXPECT_EQ(w[0].place, kPlaceLive + kSave);
  EXPECT_EQ(w[0].value & 0xFFFF, 1u);
  const uint16_t one = 1;
  // The flag is set as received and nothing in the test takes it back, so the page sees a save
  // that goes on forever.
  SetReceived(kSave, &one, 2);
  link->Clear();
  Run(unit, 90);
  EXPECT_TRUE(link->Of(CMD_REQ_BLOCK).empty()) << "nothing in the first 100 ms";
  // 90 + 60 = 150 ms after the flag came up, the 100 ms wait is over and a block request must have
  // gone out.
  Run(unit, 60);
  ASSERT_FALSE(link->Of(CMD_REQ_BLOCK).empty());
  EXPECT_EQ(link->Of(CMD_REQ_BLOCK)[0].code, 1);
  // The clock jumps over the whole limit instead of ticking through it. The short run afterwards
  // lets the page notice the time and show its message.
  clock->Advance(PageSaveProgress::kFallMs);
  Run(unit, 30);
  EXPECT_EQ(p->Panel_save_msg->Caption(), L"The drive's save did not end");
  link->Clear();
  Run(unit, 100);
  EXPECT_TRUE(link->Of(CMD_REQ_BLOCK).empty());
}

}  // namespace

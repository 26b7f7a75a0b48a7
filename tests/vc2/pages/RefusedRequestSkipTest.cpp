// Pages whose request cycle moves on past a refused read: the first request
// of the cycle refused (another list and object read outstanding on the
// link), the next tick sends the cycle's second request, and the refused
// one comes again only when its turn is back.
#include <string>

#include "PageFixture.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_main.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_MapActive.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_MapCustom.h"

namespace {

using namespace pagetest;

struct Case {
  const char* name;
  PageUnit& (*unit)();
  uint16_t controlSource;
  uint32_t modeAt;      // the mode field in image 0 (0: none set)
  uint16_t mode;
  uint8_t modeBytes;    // 1 or 2
  std::size_t steps;    // the page's cycle in that setup
  const char* after;    // the reads after the refused first one: the rest of the cycle, then it
};

class RefusedRequestSkipTest : public PageTest {
 protected:
  // A read as a letter: L a list, O an object.
  static char KindOf(const FakeRequest& r) { return r.command == CMD_READ_LIST ? 'L' : 'O'; }
  // Ticks while the page's cycle stands at its first request, which the
  // link refuses (nothing goes out); the time of the last refusal.
  uint32_t TickWhileRefused(PageUnit& unit, TPageFrame* page) {
    uint32_t refusedAt = 0;
    for (int i = 0; i < 30 && page->Cycle().Position() == 0; ++i) {
      Tick(unit, 10);
      EXPECT_TRUE(link->Pump().empty());
      refusedAt = clock->Now();
    }
    return refusedAt;
  }
  // The case's control source and mode as the page finds them.
  static void SetUpCase(const Case& c) {
    SetControlSource(c.controlSource);
    if (c.modeAt == 0) return;
    if (c.modeBytes == 1)
      _VC2.DriveImage[0][c.modeAt] = static_cast<uint8_t>(c.mode);
    else
      SetImg(0, c.modeAt, c.mode);
  }
};

TEST_F(RefusedRequestSkipTest, ARefusedFirstRequestIsSkippedAndTheNextGoesOutOnTheNextTick) {
  const Case cases[] = {
      {"cam", Vc2frm_mdb_cam::Unit, 1, 0, 0, 2, 3, "OOL"},
      {"Modbus positioner, table mode", Vc2frm_mdb_pos::Unit, 1, 1788, 2, 2, 3, "OOL"},
      {"Modbus main speed, speed table", Vc2frm_mdb_speed_main::Unit, 1, 1592, 3, 2, 3, "OOL"},
      {"Profinet positioner, program mode", Vc2frm_PrfNet_Pos::Unit, 4, 7330, 0, 2, 3, "OOL"},
      {"servo-cylinder positioner, CANopen table mode", Vc2frm_pistone_pos_ecat::Unit, 2, 5746, 1, 1, 3, "OOL"},
      {"servo-cylinder positioner, Modbus table mode", Vc2frm_pistone_pos_iomdb::Unit, 1, 5732, 1, 2, 3, "OOL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageUnit& unit = c.unit();
    ForgetReads(unit);
    SetUpCase(c);
    link->LoadDriveFromImage0();
    link->CopyImage0ToReadBack();
    link->AnswerObjects = true;
    unit.PageCreate(0, host);
    TPageFrame* page = unit.Instance(0);
    ASSERT_NE(page, nullptr);
    // Whatever the first request is, the link refuses it.
    link->HoldForeignReadList();
    link->HoldForeignObjectRead();
    const uint32_t refusedAt = TickWhileRefused(unit, page);
    ASSERT_EQ(page->Cycle().Count(), c.steps);
    ASSERT_EQ(page->Cycle().Position(), 1u) << "the first request was not skipped";
    link->ReleaseForeignReadList();
    link->ReleaseForeignObjectRead();
    // The rest of the cycle, then the refused request in its turn.
    const std::string expected = c.after;
    std::string order;
    uint32_t firstAt = 0;
    for (int i = 0; i < 60 && order.size() < expected.size(); ++i) {
      Tick(unit, 10);
      for (const FakeRequest& r : link->Pump()) {
        if (r.command != CMD_READ_LIST && r.command != CMD_READ_OBJECT) continue;
        if (order.empty()) firstAt = clock->Now();
        order += KindOf(r);
      }
    }
    EXPECT_EQ(order, expected);
    EXPECT_EQ(firstAt - refusedAt, 10u) << "the next request goes out on the tick after the refusal";
    unit.PageDestroy(0);
    link->Clear();
  }
}

// The Profinet map pages: a refused map object waits for its next turn and
// the telegram number goes out on the next tick; a refused list is asked
// again on the next tick.
TEST_F(RefusedRequestSkipTest, ProfinetMapPagesSkipARefusedObjectAndRetryARefusedList) {
  const Case cases[] = {
      {"active map", Vc2frm_PrfNet_MapActive::Unit, 4, 0, 0, 2, 2, "LL"},
      {"custom map", Vc2frm_PrfNet_MapCustom::Unit, 4, 0, 0, 2, 2, "LL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageUnit& unit = c.unit();
    unit.PageReadTick = 0;
    SetUpCase(c);
    link->AnswerObjects = true;
    unit.PageCreate(0, host);
    TPageFrame* page = unit.Instance(0);
    ASSERT_NE(page, nullptr);
    link->HoldForeignObjectRead();
    const uint32_t refusedAt = TickWhileRefused(unit, page);
    ASSERT_EQ(page->Cycle().Count(), c.steps);
    ASSERT_EQ(page->Cycle().Step(0).kind, PageRequest::kObject);
    ASSERT_EQ(page->Cycle().Position(), 1u) << "the refused object was not skipped";
    link->ReleaseForeignObjectRead();
    Tick(unit, 10);
    std::vector<FakeRequest> sent = link->Pump();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_READ_LIST);
    EXPECT_EQ(clock->Now() - refusedAt, 10u);
    // The object in its turn; then the list refused: asked again until taken.
    for (int i = 0; i < 30 && page->Cycle().Position() != 1; ++i) {
      Tick(unit, 10);
      link->Pump();
    }
    link->HoldForeignReadList();
    for (int i = 0; i < 10; ++i) {
      Tick(unit, 10);
      EXPECT_TRUE(link->Pump().empty());
    }
    EXPECT_EQ(page->Cycle().Position(), 1u) << "a refused list is not skipped";
    link->ReleaseForeignReadList();
    Tick(unit, 10);
    sent = link->Pump();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, CMD_READ_LIST);
    unit.PageDestroy(0);
    link->Clear();
  }
}

}  // namespace

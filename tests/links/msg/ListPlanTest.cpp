// The kept plans of polled lists: a list polled again as it was goes out
// as it went each time, without being planned again (the round robin's two
// lists taking turns too); a list whose items were rewritten where they lie
// (another key, sub-index, route, offset, size or read-back place), or
// polled in another mode or over another transport, is planned anew and
// goes out as a list never polled before would, its block replies landing
// in its items' read-back places of now.
#include <cstring>
#include <functional>
#include <ostream>
#include <vector>

#include "MsgFixture.h"
#include "links/msg/Afecomxrx.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/Comxline.h"
#include "links/msg/RangePoll.h"

namespace {

WatchItem Item(uint8_t route, uint16_t key, uint16_t offset, uint32_t size, void* readBack) {
  WatchItem w;
  w.route = route;
  w.busKey = key;
  w.imageOffset = offset;
  w.attr = size << 9;
  w.readBack = readBack;
  return w;
}

// The lines that poll lists through the shared message layer.
struct PlanLine {
  const char* name;
  int (*readList)(const WatchItem* items, uint16_t count, uint8_t mode);
  void (*forget)();
  bool (*dispatch)(const uint8_t* reply, uint32_t length);
};
const PlanLine kPlanLines[] = {{"Vc2", &DrvReadList, &DrvForgetReadList, &DrvDispatchReply},
                               {"Afe", &AfeReadList, &AfeForgetReadList, &AfeDispatchReply}};
void PrintTo(const PlanLine& l, std::ostream* os) { *os << l.name; }

class ListPlanTest : public MsgTest, public ::testing::WithParamInterface<PlanLine> {
 protected:
  void SetUp() override {
    MsgTest::SetUp();
    SetPolling();
    GetParam().forget();
  }
  void TearDown() override {
    GetParam().forget();
    Settings.DeviceType = saved_;
    MsgTest::TearDown();
  }

  // What one poll of the list queued (the list message, then its block
  // reads); the poll is forgotten after, as a lost one would be.
  static std::vector<Bytes> Poll(const WatchItem* items, uint16_t count, uint8_t mode) {
    DrvClearQueue();
    EXPECT_EQ(GetParam().readList(items, count, mode), 1);
    std::vector<Bytes> q = Queued();
    GetParam().forget();
    DrvClearQueue();
    return q;
  }

  // Two keyed values and two read by offset 1020 bytes apart: two blocks
  // where a block read takes 1017 bytes (the VC2 over USB, the AFE), one
  // where it takes 1024 (the VC2 over Ethernet).
  uint16_t a_ = 0, b_ = 0, c_ = 0, d_ = 0, other_ = 0;
  std::vector<WatchItem> List() {
    return {Item(kWatchByKey, 0x0120, 0, 2, &a_), Item(kWatchByKey, 0x015C, 0, 2, &b_),
            Item(kWatchByOffset, 0, 300, 2, &c_), Item(kWatchByOffset, 0, 1318, 2, &d_)};
  }
  uint8_t saved_ = Settings.DeviceType;
};

INSTANTIATE_TEST_SUITE_P(Lines, ListPlanTest, ::testing::ValuesIn(kPlanLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ListPlanTest, AListPolledAgainAsItWasGoesOutTheSameWithoutBeingPlannedAgain) {
  std::vector<WatchItem> one = List();
  std::vector<WatchItem> other = {Item(kWatchByKey, 0x0200, 0, 2, &a_), Item(kWatchByOffset, 0, 500, 2, &b_)};
  const std::vector<Bytes> firstOne = Poll(one.data(), 4, 1);
  const std::vector<Bytes> firstOther = Poll(other.data(), 2, 1);
  ASSERT_EQ(Settings.DeviceType, 1);
  ASSERT_EQ(firstOne.size(), 3u) << "the list and a block read for each offset";
  ASSERT_EQ(firstOther.size(), 2u);
  const uint64_t planned = ListPlanBuildsNow();
  for (int turn = 0; turn < 20; ++turn) {
    EXPECT_EQ(Poll(one.data(), 4, 1), firstOne) << "turn " << turn;
    EXPECT_EQ(Poll(other.data(), 2, 1), firstOther) << "turn " << turn;
  }
  EXPECT_EQ(ListPlanBuildsNow() - planned, 0u) << "lists planned again though polled as they were";
}

TEST_P(ListPlanTest, AListChangedWhereItLiesIsPlannedAnewAndGoesOutAsAFreshOne) {
  struct Case {
    const char* name;
    std::function<void(std::vector<WatchItem>&, uint8_t& mode)> change;
    bool planned = true;  // false: planned anew where the line's block reads differ
  };
  const Case cases[] = {
      {"another key", [](auto& l, auto&) { l[0].busKey = 0x0130; }},
      {"another sub-index", [](auto& l, auto&) { l[1].sub = 2; }},
      {"a keyed value now read by offset", [](auto& l, auto&) {
         l[0].route = kWatchByOffset;
         l[0].imageOffset = 1200;
       }},
      {"a value by offset now keyed", [](auto& l, auto&) {
         l[3].route = kWatchByKey;
         l[3].busKey = 0x0300;
       }},
      {"a value left out", [](auto& l, auto&) { l[1].route = kWatchLeftOut; }},
      {"an offset moved", [](auto& l, auto&) { l[2].imageOffset = 900; }},
      {"a value grown to 32 bits", [](auto& l, auto&) { l[1].attr = 4u << 9; }},
      {"another mode", [](auto&, uint8_t& mode) { mode = 2; }},
      {"another transport", [](auto&, auto&) { Settings.DeviceType = Settings.DeviceType == 2 ? 1 : 2; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings.DeviceType = saved_;
    std::vector<WatchItem> list = List();
    uint8_t mode = 1;
    Poll(list.data(), 4, mode);
    c.change(list, mode);
    // The same items at another place: a list never polled before.
    const std::vector<WatchItem> fresh = list;
    const std::vector<Bytes> want = Poll(fresh.data(), 4, mode);
    const uint64_t planned = ListPlanBuildsNow();
    EXPECT_EQ(Poll(list.data(), 4, mode), want);
    if (c.planned) {
      EXPECT_EQ(ListPlanBuildsNow() - planned, 1u);
    }
  }
}

TEST_P(ListPlanTest, ABlockReplyLandsInTheReadBackPlaceTheItemNamesNow) {
  // Only the read-back place changed: the same requests go out, but the
  // reply must not write where the value was read to before.
  std::vector<WatchItem> list = {Item(kWatchByOffset, 0, 300, 2, &c_)};
  const std::vector<Bytes> before = Poll(list.data(), 1, 1);
  list[0].readBack = &other_;
  ASSERT_EQ(GetParam().readList(list.data(), 1, 1), 1);
  EXPECT_EQ(Queued(), before);
  const Bytes reply = Reply(CMD_READ_BLOCK, {0x2C, 0x01, 0x02, 0x00, 0x34, 0x12});
  ASSERT_TRUE(GetParam().dispatch(reply.data(), static_cast<uint32_t>(reply.size())));
  EXPECT_EQ(other_, 0x1234);
  EXPECT_EQ(c_, 0) << "written where the value was read to before";
}

}  // namespace

// Every reply handler of the VC1 line, fed its frame with the payload cut
// at every length: the handler refuses the frame (the sender asks again),
// changes no record and counts it once as short. The payload of each case
// is the shortest whole one.
#include <functional>
#include <set>

#include "Vc1TestSupport.h"
#include "core/DevWatch.h"
#include "tests/links/RecordSnapshot.h"
#include "tests/support/Bytes.h"

using namespace vc1test;

namespace {

struct Vc1CutCase {
  const char* name;
  uint8_t command;
  Bytes payload;
  std::set<std::size_t> whole = {};  // shorter payload lengths that are whole
  std::function<void()> arrange = [] {};
};

using testbytes::Cat;
using testbytes::Seq;

// A status block without the boot-loader bit.
const Bytes kStatus = Cat({{0x00, 0x08}, Seq(26, 0x40)});

WatchItem g_items[2];

void ArrangeReadList() {
  for (int i = 0; i < 2; ++i) {
    g_items[i] = WatchItem{};
    g_items[i].attr = 2u << 5;
    g_items[i].readBack = _VC1.DriveImage[4] + 100 + 2 * i;
  }
  _VC1.Link.ReadListItems = g_items;
  _VC1.Link.ReadListCount = 2;
  _VC1.Link.ReadListPending.store(1);
}

void ArrangeImageRead() {
  _VC1.Link.ImageReadOffset.store(0);
  _VC1.Link.ImageReadLength.store(8);
  _VC1.Link.ImageReadActive.store(1);
}

const std::vector<Vc1CutCase>& Cases() {
  static const std::vector<Vc1CutCase> cases = {
      {"status", CMD_POLL, kStatus},
      {"image chunk", CMD_READ_BLOCK, Seq(8, 1), {}, ArrangeImageRead},
      {"alarm log", CMD_READ_ALARM_LOG, Seq(17, 1)},
      {"block 0", CMD_REQ_BLOCK, Cat({{0}, {0x00, 0x20}, Seq(26, 0x60)})},
      {"block 1", CMD_REQ_BLOCK, Cat({{1}, kStatus, Seq(8, 1)})},
      {"block 2", CMD_REQ_BLOCK, Cat({{2}, kStatus, Seq(5, 1)})},
      {"block 3", CMD_REQ_BLOCK, Cat({{3}, kStatus, {1, 2}})},
      {"block 4", CMD_REQ_BLOCK, Cat({{4}, kStatus, {2, 'a', 'b'}})},
      {"block 6", CMD_REQ_BLOCK, Cat({{6}, kStatus, Seq(24, 1)})},
      {"block 7", CMD_REQ_BLOCK, Cat({{7}, kStatus, {1}})},
      {"block 8", CMD_REQ_BLOCK, Cat({{8}, kStatus, Seq(6, 1)})},
      // Count 2: the chunk's two entries.
      {"block 9", CMD_REQ_BLOCK, Cat({{9}, kStatus, {1, 2, 0, 3, 0, 0, 0, 4, 0, 5, 0, 2}, {7, 8}})},
      {"block 10", CMD_REQ_BLOCK, Cat({{10}, kStatus, Seq(6, 9)})},
      {"identity", CMD_CONNECT, Seq(52, 1)},
      {"scope start", CMD_SCOPE_START, {100, 0, 1, 0}},
      // Control byte and its status slice; sample bytes may follow or not.
      {"scope data", CMD_SCOPE_DATA, {0x01, 1, 2, 3, 4}},
      {"read list", CMD_READ_LIST, {0, 0, 0, 3, 1, 2, 3, 4}, {}, ArrangeReadList},
  };
  return cases;
}

class Vc1ReplyCut : public Vc1Fixture {
 protected:
  void SetUp() override {
    Vc1Fixture::SetUp();
    snap_.Watch(_VC1);
    snap_.Watch(_OscxVar);
    snap_.Mask(_VC1.Replies);
  }
  RecordSnapshot snap_;
};

TEST_F(Vc1ReplyCut, ACutFrameIsRefusedChangesNoRecordAndCountsAsShort) {
  for (const Vc1CutCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Vc1ReplyHandler h = Vc1ReplyTable[c.command];
    ASSERT_NE(h, nullptr);
    for (std::size_t n = 0; n < c.payload.size(); ++n) {
      if (c.whole.count(n)) continue;
      SCOPED_TRACE("payload cut at " + std::to_string(n));
      c.arrange();
      const Bytes frame =
          Frame(c.command, Bytes(c.payload.begin(), c.payload.begin() + static_cast<std::ptrdiff_t>(n)));
      const uint32_t shortBefore = _VC1.Replies.Short.load();
      snap_.Take();
      EXPECT_FALSE(h(frame.data(), static_cast<uint16_t>(frame.size())));
      EXPECT_EQ(snap_.Changed(), "");
      EXPECT_EQ(_VC1.Replies.Short.load(), shortBefore + 1);
    }
    c.arrange();
    const Bytes frame = Frame(c.command, c.payload);
    const uint32_t shortBefore = _VC1.Replies.Short.load();
    snap_.Take();
    EXPECT_TRUE(h(frame.data(), static_cast<uint16_t>(frame.size())));
    EXPECT_NE(snap_.Changed(), "");
    EXPECT_EQ(_VC1.Replies.Short.load(), shortBefore);
  }
}

}  // namespace

// Variables whose bus key the drive does not know: the write by image
// offset, the poll by image offset beside the read list, the replies that
// belong to each, and the values never read.
#include "MsgFixture.h"
#include "links/msg/Comxline.h"

namespace {

constexpr uint32_t kByOffset = 100;  // a 16-bit image variable with a key of ours
constexpr uint32_t kLiveOnly = 200;  // a value with no key of the drive's and no image place

DevWriteRoute FakeRoute(const void* address, uint16_t, uint32_t& offset, uint32_t& length) {
  const auto* a = static_cast<const uint8_t*>(address);
  if (a == _VC2.DriveImage[0] + kByOffset) {
    offset = kByOffset;
    length = 2;
    return DevWriteRoute::ByOffset;
  }
  if (a == _VC2.DriveImage[0] + kLiveOnly) return DevWriteRoute::None;
  return DevWriteRoute::ByKey;
}

class RouteTest : public MsgTest {
 protected:
  void SetUp() override {
    MsgTest::SetUp();
    DrvHost().writeRoute = &FakeRoute;
    ComxResetNoAddressNotice();
    DrvForgetReadList();
    DrvForgetObjectRead();
  }
  void TearDown() override {
    DrvForgetReadList();
    DrvForgetObjectRead();
    _VC2.Transfer.Callback = nullptr;
    MsgTest::TearDown();
  }
  static void Put16(int img, uint32_t off, uint16_t v) { std::memcpy(_VC2.DriveImage[img] + off, &v, 2); }
  static uint16_t Get16(const void* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  static WatchItem Item(uint8_t route, uint16_t key, uint32_t offset, uint32_t size, void* readBack) {
    WatchItem w;
    w.route = route;
    w.busKey = key;
    w.imageOffset = static_cast<uint16_t>(offset);
    w.attr = size << 9;
    w.kind = 1;
    w.readBack = readBack;
    return w;
  }
};

TEST_F(RouteTest, AWriteGoesByKeyByImageOffsetOrNotAtAll) {
  Put16(0, kByOffset, 0xBEEF);
  DrvWriteVar(_VC2.DriveImage[0] + kByOffset, 1, true, 1);
  auto q = Queued();
  ASSERT_EQ(q.size(), 1u);
  // One chunk: offset and length big-endian, first + last + store, the bytes.
  EXPECT_EQ(q[0], (Bytes{q[0][0], q[0][1], 0x00, 100, 0x00, 0x02, 0x07, 0xEF, 0xBE}));
  EXPECT_EQ(Get16(_VC2.DriveImage[2] + kByOffset), 0xBEEF) << "the saved copy, as a stored CMD_WRITE_VAR";
  Take();
  DrvWriteVar(_VC2.DriveImage[0] + kByOffset, 1, false, 1);
  ASSERT_EQ(Queued().size(), 1u);
  EXPECT_EQ(Queued()[0][6], 0x03) << "no store flag";
  Take();

  DrvWriteVar(_VC2.DriveImage[0] + 300, 1, false, 1);
  EXPECT_EQ(QueuedCommands(), std::vector<uint8_t>{CMD_WRITE_VAR});
  Take();

  // Nothing the drive could take: said once.
  DrvWriteVar(_VC2.DriveImage[0] + kLiveOnly, 1, false, 1);
  DrvWriteVar(_VC2.DriveImage[0] + kLiveOnly, 1, false, 1);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(CoreMessages().size(), 1u);

  // A data file on its way owns the transfer: the edit waits for it.
  _VC2.Transfer.Callback = [] {};
  _VC2.Transfer.Done.store(0);
  DrvWriteVar(_VC2.DriveImage[0] + kByOffset, 1, true, 1);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(RouteTest, APollReadsByKeyAndByOffsetAndLeavesTheRestOut) {
  SetPolling();
  uint16_t a = 0, b = 0, c = 0x5555;
  uint32_t d = 0;
  WatchItem items[4] = {Item(kWatchByKey, 0x120, 0, 2, &a), Item(kWatchByOffset, 0, 300, 2, &b),
                        Item(kWatchLeftOut, 0, 0, 2, &c), Item(kWatchByOffset, 0, 304, 4, &d)};
  ASSERT_EQ(DrvReadList(items, 4, 1), 1);
  const auto q = Queued();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0], (Bytes{q[0][0], q[0][1], 0x41, 0x00, 0x20, 0x01, 0x00}));  // mode 1, one entry: the keyed one
  EXPECT_EQ(q[1], (Bytes{q[1][0], q[1][1], 0x2C, 0x01, 0x08, 0x00}));        // 300, 8 bytes
  EXPECT_TRUE(DrvReadListOutstanding());
  EXPECT_EQ(DrvReadList(items, 4, 1), 0) << "one poll at a time";

  ASSERT_TRUE(Dispatch(Reply(CMD_READ_LIST, {0x01, 0, 0, 0, 0x34, 0x12})));
  EXPECT_EQ(a, 0x1234);
  EXPECT_TRUE(DrvReadListOutstanding()) << "the block is still to come";
  ASSERT_TRUE(Dispatch(Reply(CMD_READ_BLOCK, {0x2C, 0x01, 0x08, 0x00, 0x11, 0x22, 0, 0, 0x01, 0x02, 0x03, 0x04})));
  EXPECT_EQ(b, 0x2211);
  EXPECT_EQ(d, 0x04030201u);
  EXPECT_EQ(c, 0x5555) << "left out";
  EXPECT_FALSE(DrvReadListOutstanding());
}

TEST_F(RouteTest, ABlockReplyGoesToTheImageReadOnlyWhenItIsItsChunk) {
  SetPolling();
  uint16_t b = 0;
  WatchItem item = Item(kWatchByOffset, 0, 300, 2, &b);
  ASSERT_EQ(DrvReadList(&item, 1, 1), 1);
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    DrvLink().ImageRead = ImageReadState{0, 1017, true};
  }
  while (!Queued().empty()) Take();
  ASSERT_TRUE(Dispatch(Reply(CMD_READ_BLOCK, {0x2C, 0x01, 0x02, 0x00, 0x99, 0x88})));
  EXPECT_EQ(b, 0x8899);
  EXPECT_TRUE(Queued().empty()) << "the image read does not ask for its chunk again";
  EXPECT_EQ(DrvLink().ImageRead.ExpectedOffset, 0);
  EXPECT_FALSE(DrvReadListOutstanding());
  // A poll forgotten with the read list (link loss) takes no reply.
  ASSERT_EQ(DrvReadList(&item, 1, 1), 1);
  DrvForgetReadList();
  EXPECT_FALSE(DrvReadListOutstanding());
  b = 0;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    DrvLink().ImageRead.Active = false;
  }
  Dispatch(Reply(CMD_READ_BLOCK, {0x2C, 0x01, 0x02, 0x00, 0x99, 0x88}));
  EXPECT_EQ(b, 0);
}

TEST_F(RouteTest, AnObjectReadByOffsetTakesTheObjectsBytes) {
  SetPolling();
  uint8_t rb[12] = {};
  WatchItem item = Item(kWatchByOffset, 0, 116, 4, rb);
  item.objectLength = 12;
  ASSERT_EQ(DrvReadObject(&item, 1), 1);
  const auto q = Queued();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0], (Bytes{q[0][0], q[0][1], 116, 0x00, 12, 0x00}));
  EXPECT_EQ(DrvReadObject(&item, 1), 0);
  Bytes reply{116, 0x00, 12, 0x00};
  for (uint8_t i = 1; i <= 12; ++i) reply.push_back(i);
  ASSERT_TRUE(Dispatch(Reply(CMD_READ_BLOCK, reply)));
  EXPECT_EQ(rb[0], 1);
  EXPECT_EQ(rb[11], 12);
  // Left out: nothing asked, nothing outstanding.
  while (!Queued().empty()) Take();
  item.route = kWatchLeftOut;
  EXPECT_EQ(DrvReadObject(&item, 1), 1);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(DrvReadObject(&item, 1), 1);
}

}  // namespace

// Header word, send queue and datagram packing.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ostream>
#include <thread>

#include "MsgFixture.h"
#include "links/msg/LinkRest.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"
#include "tests/support/ThreadSchedStats.h"

namespace {

struct HeaderCase {
  uint8_t deviceType;
  uint8_t command;
  uint16_t length;
  uint8_t b0, b1;
};

TEST(MessageHeaderWord, LayoutFollowsDeviceType) {
  const HeaderCase cases[] = {
      {1, CMD_POLL, 2, 0x02, 0x00},          {1, CMD_READ_LIST, 13, 0x0D, 0x78},
      {1, CMD_READ_OBJECT, 1023, 0xFF, 0x7F}, {3, CMD_CONNECT, 3, 0x03, 0x28},
      {2, CMD_SCOPE_DATA, 4, 0x04, 0x58},    {2, CMD_READ_OBJECT, 2047, 0xFF, 0xFF},
      {2, CMD_WRITE_BLOCK, 1100, 0x4C, 0x34}, {0, CMD_CONNECT, 5, 0x05, 0x28},
  };
  for (const auto& c : cases) {
    uint8_t d[2];
    MsgPutHeader(d, c.length, c.command, c.deviceType);
    EXPECT_EQ(d[0], c.b0) << int(c.deviceType) << "/" << int(c.command);
    EXPECT_EQ(d[1], c.b1) << int(c.deviceType) << "/" << int(c.command);
    EXPECT_EQ(MsgType(d, c.deviceType), c.command);
    EXPECT_EQ(MsgLength(d, c.deviceType), c.length);
  }
  const MessageHeaderWord w = MessageHeaderWord::Make(CMD_READ_LIST, 13, 2);
  EXPECT_EQ(w.word, 0xF00D);
  EXPECT_EQ(w.Command(2), CMD_READ_LIST);
  EXPECT_EQ(w.Length(2), 13);
  const uint8_t raw[2] = {0x0D, 0x78};
  EXPECT_EQ(MessageHeaderWord::Read(raw).Command(1), CMD_READ_LIST);
  // A USB length above 1023 does not fit the 10-bit field.
  EXPECT_EQ(MsgMaxLength(1), 1023);
  EXPECT_EQ(MsgMaxLength(2), 2047);
}

TEST(MessageHeaderWord, DatagramHeaderAccessors) {
  // Nothing queued, sequence 5: 05 28 00 02 00.
  uint8_t h[3] = {0, 0, 0};
  DatagramSetLength(h, 5);
  DatagramSetSequence(h, 5, false);
  EXPECT_EQ(h[0], 0x05);
  EXPECT_EQ(h[1], 0x28);
  // Disconnect with sequence 3: 05 98 00.
  uint8_t d[3] = {0, 0, 0};
  DatagramSetSequence(d, 3, true);
  DatagramSetLength(d, 5);
  EXPECT_EQ(d[0], 0x05);
  EXPECT_EQ(d[1], 0x98);
  EXPECT_EQ(DatagramSequence(d), 3);
  EXPECT_TRUE(DatagramDisconnect(d));
  EXPECT_EQ(DatagramLength(d), 5);
  // Setting the length keeps sequence and flag; the sequence keeps the length.
  DatagramSetLength(d, 1480);
  EXPECT_EQ(DatagramSequence(d), 3);
  DatagramSetSequence(d, 0x1F, false);
  EXPECT_EQ(DatagramSequence(d), 15);
  EXPECT_EQ(DatagramLength(d), 1480);
  EXPECT_FALSE(DatagramDisconnect(d));
}

class QueueTest : public MsgTest {};

TEST_F(QueueTest, HoldsTwoHundredMessagesAndDropsTheNext) {
  for (int i = 0; i < 200; ++i) DrvEnqueue(Msg(CMD_SET_PROC, {1, 0, 0}), 0);
  EXPECT_EQ(DrvQueueCount(), 200);
  DrvEnqueue(Msg(CMD_TERMINAL, {'x'}), 0);  // freed, not queued (the leak check would see it)
  EXPECT_EQ(DrvQueueCount(), 200);
  EXPECT_FALSE(DrvIsQueued(CMD_TERMINAL));
  EXPECT_EQ(Queued().size(), 200u);
}

TEST_F(QueueTest, MergesAWriteOfTheSameVariableExceptAtTheHead) {
  struct Case {
    const char* name;
    std::vector<LinkMessage* (*)()> queued;
    uint8_t newFlags;
    int merge;
    size_t count;
    uint16_t valueOfSecond;  // value of the message at index 1 afterwards
  };
  auto poll = [] { return Msg(CMD_SET_PROC, {1, 0, 0}); };
  auto w1 = [] { return WriteVarMsg(0x120, 1); };
  const Case cases[] = {
      {"only the head queued", {w1}, 0x11, 1, 2, 2},
      {"behind the head", {poll, w1}, 0x11, 1, 2, 2},
      {"the head is the earlier write", {w1, poll}, 0x11, 1, 3, 0},
      {"store flag differs", {poll, w1}, 0x91, 1, 3, 1},
      {"merge not asked", {poll, w1}, 0x11, 0, 3, 1},
  };
  for (const auto& c : cases) {
    DrvClearQueue();
    for (auto f : c.queued) DrvEnqueue(f(), 0);
    DrvEnqueue(WriteVarMsg(0x120, 2, c.newFlags), c.merge);
    EXPECT_EQ(DrvQueueCount(), c.count) << c.name;
    const auto q = Queued();
    ASSERT_EQ(q.size(), c.count) << c.name;
    if (MsgType(q[1].data(), 1) == CMD_WRITE_VAR) {
      EXPECT_EQ(q[1][6], c.valueOfSecond) << c.name;
    }
  }
  // Another variable is never merged.
  DrvClearQueue();
  DrvEnqueue(poll(), 0);
  DrvEnqueue(WriteVarMsg(0x120, 1), 1);
  DrvEnqueue(WriteVarMsg(0x122, 2), 1);
  EXPECT_EQ(DrvQueueCount(), 3);
}

TEST_F(QueueTest, InsertsAfterTheFirstNMessages) {
  for (uint8_t i = 0; i < 3; ++i) DrvEnqueue(Msg(CMD_SET_PROC, {i, 0, 0}), 0);
  DrvEnqueueAt(Msg(CMD_TERMINAL, {'a'}), 0, 1);
  DrvEnqueueAt(Msg(CMD_TERMINAL, {'b'}), 0, 4);   // after all four: the tail
  DrvEnqueueAt(Msg(CMD_TERMINAL, {'c'}), 0, 99);  // past the end: the tail
  DrvEnqueue(Msg(CMD_TERMINAL, {'d'}), 0);
  const auto q = Queued();
  ASSERT_EQ(q.size(), 7u);
  const char* want = "0a12bcd";
  for (size_t i = 0; i < q.size(); ++i) {
    const uint8_t tag = q[i][2];
    EXPECT_EQ(tag < 10 ? char('0' + tag) : char(tag), want[i]) << i;
  }
  EXPECT_EQ(Tail()->data[2], 'd');
}

TEST_F(QueueTest, WriteHoldSendsTheTerminalFirstAndKeepsTheWrites) {
  DrvEnqueue(WriteVarMsg(0x100, 1), 0);
  DrvEnqueue(Msg(CMD_WRITE_BLOCK, {0, 0, 0, 1, 3, 9}), 0);
  DrvEnqueue(Msg(CMD_TERMINAL, {'k'}), 0);
  DrvLink().StatusFlags.store(0x08);  // write hold
  const Bytes first = Take();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(MsgType(first.data(), 1), CMD_TERMINAL);
  EXPECT_EQ(QueuedCommands(), (std::vector<uint8_t>{CMD_WRITE_VAR, CMD_WRITE_BLOCK}));
  EXPECT_EQ(Tail()->data[2], 0);  // the tail is the block write again

  // Only held writes left: the idle poll goes, the writes stay.
  const Bytes idle = Take();
  EXPECT_EQ(idle, (Bytes{0x02, 0x00}));
  EXPECT_EQ(DrvQueueCount(), 2);

  // A head that is not a write is sent while writes are held.
  DrvClearQueue();
  DrvEnqueue(Msg(CMD_READ_ALARM_LOG, {}), 0);
  DrvEnqueue(WriteVarMsg(0x100, 1), 0);
  EXPECT_EQ(MsgType(Take().data(), 1), CMD_READ_ALARM_LOG);

  // The hold ends: the writes go in order.
  DrvLink().StatusFlags.store(0);
  EXPECT_EQ(MsgType(Take().data(), 1), CMD_WRITE_VAR);
  EXPECT_EQ(DrvQueueCount(), 0);
}

TEST_F(QueueTest, IdleMessageDependsOnTheTerminalRingSpace) {
  struct Case {
    uint16_t freeBytes;
    bool linkUp;
    uint8_t status;
    uint8_t mode;
    bool afe;
    Bytes want;
  };
  const Case cases[] = {
      {499, true, 0, 1, false, {0x03, 0x1C, 0x03}},
      {499, true, 0, 1, true, {0x03, 0x1C, 0x02}},
      {500, true, 0, 1, false, {0x02, 0x00}},
      {2048, true, 0, 1, false, {0x02, 0x00}},
      {499, false, 0, 1, false, {0x02, 0x00}},
      {499, true, 0x01, 1, false, {0x02, 0x00}},
      {499, true, 0, 0, false, {0x02, 0x00}},
  };
  for (const auto& c : cases) {
    DrvClearQueue();
    FillTerminalRing(c.freeBytes);
    EXPECT_EQ(TerminalRingFree(DrvLink().TerminalRing), c.freeBytes % 2048 ? c.freeBytes : 2048);
    DrvLink().LinkFlags[0].store(c.linkUp ? LF0_LINK_UP : 0);
    DrvLink().StatusFlags.store(c.status);
    DrvLink().LinkMode.store(c.mode);
    LinkMessage* m = c.afe ? AfeNextRequest() : DrvNextRequest();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Bytes(m->data, m->data + m->length), c.want) << c.freeBytes << " " << c.afe;
    if (c.want.size() == 3) {
      EXPECT_EQ(LinkQueue().Head, m);
      EXPECT_EQ(LinkQueue().Tail, m);
      EXPECT_EQ(DrvQueueCount(), 1);
      DrvDropHead();
    } else {
      EXPECT_EQ(m, LinkQueue().PollMessage);
      EXPECT_EQ(DrvQueueCount(), 0);
    }
  }
}

TEST_F(QueueTest, IdleBlockRequestGoesBeforeHeldWrites) {
  DrvEnqueue(WriteVarMsg(0x100, 1), 0);
  DrvEnqueue(WriteVarMsg(0x102, 1), 0);
  DrvLink().StatusFlags.store(0x08);
  FillTerminalRing(100);
  LinkMessage* m = DrvNextRequest();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(MsgType(m->data, 1), CMD_REQ_BLOCK);
  EXPECT_EQ(QueuedCommands(), (std::vector<uint8_t>{CMD_REQ_BLOCK, CMD_WRITE_VAR, CMD_WRITE_VAR}));
  DrvDropHead();
  EXPECT_EQ(QueuedCommands(), (std::vector<uint8_t>{CMD_WRITE_VAR, CMD_WRITE_VAR}));
}

TEST_F(QueueTest, ALockedQueueGivesUpAfterThreeWaits) {
  DrvEnqueue(Msg(CMD_SET_PROC, {1, 0, 0}), 0);
  ASSERT_TRUE(LinkQueue().Lock->Wait(0));  // another thread holds it
  const uint64_t t0 = MonotonicMs();
  DrvEnqueue(Msg(CMD_TERMINAL, {'x'}), 0);  // lost, and freed
  const uint64_t waited = MonotonicMs() - t0;
  EXPECT_GE(waited, 50u);  // three waits of 20 ms
  EXPECT_EQ(DrvNextRequest(), nullptr);
  EXPECT_FALSE(DrvIsQueued(CMD_SET_PROC));
  DrvDropCommand(CMD_SET_PROC);
  DrvClearQueue();
  EXPECT_EQ(DrvQueueCount(), 1);
  // The holder releases: everything works again, the lost message is gone.
  LinkQueue().Lock->Release();
  EXPECT_TRUE(DrvIsQueued(CMD_SET_PROC));
  EXPECT_FALSE(DrvIsQueued(CMD_TERMINAL));
  EXPECT_EQ(LinkQueue().Lock->Count(), 1);  // nobody released what it did not take
}

TEST_F(QueueTest, ALockReleasedDuringTheWaitsIsTaken) {
  ASSERT_TRUE(LinkQueue().Lock->Wait(0));
  std::thread holder([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    LinkQueue().Lock->Release();
  });
  DrvEnqueue(Msg(CMD_TERMINAL, {'x'}), 0);
  holder.join();
  EXPECT_EQ(DrvQueueCount(), 1);
}

// A message queued while the link rests ends the rest, and the woken link
// finds the queue's lock already let go: woken while the queue still held
// it, the link would go to sleep again on the lock, a second wake for one
// message. The message is there when it looks, and nothing is lost,
// whenever the rest ended. Every try the machine ran on time is judged: the
// message queued within 5 ms of the rest's beginning and the link thread
// kept off a core for less than 5 ms meanwhile (the kernel's count of its
// wait); such a rest ends long before its 20 ms. A loaded machine spoils
// some tries, never all.
TEST_F(QueueTest, AMessageQueuedDuringARestWakesTheLinkWithTheQueueFree) {
  constexpr double kOnTimeMs = 5;
  constexpr int kJudged = 20;
  const auto nowUs = [] {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  int onTime = 0, tries = 0;
  for (; tries < 400 && onTime < kJudged; ++tries) {
    std::atomic<bool> over{false};
    bool rested = false;
    int lockCount = -1;
    uint8_t sent = 0;
    double restMs = 0, linkWaitedMs = 0;
    std::thread link([&] {
      LinkRestArm(LinkRestQueue::Drv);
      const double waited = ThisThreadWaitedMs();
      const auto t0 = std::chrono::steady_clock::now();
      rested = LinkRest(LinkRestQueue::Drv, nullptr, MonotonicMs());
      lockCount = LinkQueue().Lock->Count();
      restMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      linkWaitedMs = ThisThreadWaitedMs() - waited;
      over.store(true);
      if (LinkMessage* m = DrvNextRequest()) sent = MsgType(m->data, Settings.DeviceType);
    });
    int64_t endUs = 0;
    while ((endUs = LinkRestEndUs(LinkRestQueue::Drv)) == 0 && !over.load()) std::this_thread::yield();
    DrvEnqueue(Msg(CMD_TERMINAL, {'x'}), 0);
    const double queuedUs = nowUs();
    link.join();
    EXPECT_EQ(QueuedCommands(), std::vector<uint8_t>{CMD_TERMINAL}) << tries;  // nothing lost, whenever the rest ended
    DrvDropHead();
    const bool inTime = rested && endUs != 0 &&
                        queuedUs <= static_cast<double>(endUs) - (kLinkRestMs - kOnTimeMs) * 1000 &&
                        linkWaitedMs < kOnTimeMs;
    if (!inTime) continue;
    ++onTime;
    EXPECT_LT(restMs, kLinkRestMs * 0.75) << tries << ": a rest the message did not end";
    EXPECT_EQ(sent, CMD_TERMINAL) << tries;
    EXPECT_EQ(lockCount, 1) << tries;
  }
  RecordProperty("judged", std::to_string(onTime) + " of " + std::to_string(tries) + " tries");
  EXPECT_EQ(onTime, kJudged) << "tries run on time, of " << tries;
}

TEST_F(QueueTest, MessageInTransferOutlivesAClearByAnotherThread) {
  DrvEnqueue(Msg(CMD_SET_PROC, {1, 0, 0}), 0);
  DrvEnqueue(Msg(CMD_SET_PROC, {2, 0, 0}), 0);
  LinkMessage* sending = DrvNextRequest();
  ASSERT_NE(sending, nullptr);
  DrvClearQueue();  // the user-interface thread, meanwhile
  DrvEnqueue(Msg(CMD_TERMINAL, {'n'}), 0);
  EXPECT_EQ(sending->data[2], 1);  // still readable while in transfer
  DrvDropHead();                   // the exchange ends: the old message goes
  EXPECT_EQ(QueuedCommands(), (std::vector<uint8_t>{CMD_TERMINAL}));

  // The same with a dropped command, and with the next request taken
  // before any drop: the orphan is freed then.
  LinkMessage* t = DrvNextRequest();
  DrvDropCommand(CMD_TERMINAL);
  EXPECT_EQ(t->data[2], 'n');
  EXPECT_EQ(DrvQueueCount(), 0);
  EXPECT_EQ(DrvNextRequest(), LinkQueue().PollMessage);
}

TEST_F(QueueTest, DropCommandKeepsTheLinksConsistent) {
  DrvEnqueue(Msg(CMD_READ_BLOCK, {0, 0, 1, 0}), 0);
  DrvEnqueue(Msg(CMD_SET_PROC, {1, 0, 0}), 0);
  DrvEnqueue(Msg(CMD_READ_BLOCK, {0, 0, 1, 0}), 0);
  DrvDropCommand(CMD_READ_BLOCK);
  EXPECT_EQ(QueuedCommands(), (std::vector<uint8_t>{CMD_SET_PROC}));
  EXPECT_EQ(LinkQueue().Head, LinkQueue().Tail);
  DrvEnqueue(Msg(CMD_TERMINAL, {'z'}), 0);
  EXPECT_EQ(QueuedCommands(), (std::vector<uint8_t>{CMD_SET_PROC, CMD_TERMINAL}));
  DrvDropCommand(CMD_TERMINAL);
  DrvDropCommand(CMD_SET_PROC);
  EXPECT_EQ(LinkQueue().Head, nullptr);
  EXPECT_EQ(LinkQueue().Tail, nullptr);
  EXPECT_EQ(DrvQueueCount(), 0);
}

TEST_F(QueueTest, NoLockMeansNoQueue) {
  LinkQueueClose();
  DrvEnqueue(Msg(CMD_TERMINAL, {'x'}), 0);  // freed
  EXPECT_EQ(DrvNextRequest(), nullptr);
  EXPECT_FALSE(DrvIsQueued(CMD_TERMINAL));
  DrvDropHead();
  DrvClearQueue();
  LinkQueueOpen();
  EXPECT_EQ(DrvQueueCount(), 0);
}

// ---------------------------------------------------------------- datagrams
class DatagramTest : public MsgTest {
 protected:
  void SetUp() override {
    MsgTest::SetUp();
    Settings.DeviceType = kDeviceVc2Ethernet;
  }
  Bytes Pack() {
    uint8_t buf[2000] = {};
    uint16_t len = 0;
    EXPECT_TRUE(DrvPackDatagram(buf, sizeof buf, len));
    EXPECT_EQ(DatagramLength(buf), len);
    return Bytes(buf, buf + len);
  }
};

TEST_F(DatagramTest, EmptyQueueGivesTheEndMessageOnly) {
  const Bytes d = Pack();
  EXPECT_EQ(d, (Bytes{0x05, 0x00, 0x00, 0x02, 0x00}));
}

TEST_F(DatagramTest, AtMostTenMessagesAndAWriteEndsTheDatagram) {
  for (int i = 0; i < 12; ++i) DrvEnqueue(Msg(CMD_READ_ALARM_LOG, {}), 0);
  Bytes d = Pack();
  EXPECT_EQ(d.size(), 3u + 10 * 2 + 2);
  DrvDropSent();
  EXPECT_EQ(DrvQueueCount(), 2);

  DrvClearQueue();
  DrvEnqueue(Msg(CMD_READ_ALARM_LOG, {}), 0);
  DrvEnqueue(WriteVarMsg(0x100, 7), 0);
  DrvEnqueue(Msg(CMD_READ_ALARM_LOG, {}), 0);
  d = Pack();
  EXPECT_EQ(d.size(), 3u + 2 + 10 + 2);
  EXPECT_EQ(MsgType(d.data() + 5, 2), CMD_WRITE_VAR);
  DrvDropSent();
  EXPECT_EQ(QueuedCommands(), (std::vector<uint8_t>{CMD_READ_ALARM_LOG}));

  // An exclusive message ends it too.
  DrvClearQueue();
  DrvEnqueue(Msg(CMD_FW_CONTAINER, {3}, MSG_EXCLUSIVE), 0);
  DrvEnqueue(Msg(CMD_READ_ALARM_LOG, {}), 0);
  EXPECT_EQ(Pack().size(), 3u + 3 + 2);
}

TEST_F(DatagramTest, HeldWritesAreNotPacked) {
  DrvEnqueue(Msg(CMD_READ_ALARM_LOG, {}), 0);
  DrvEnqueue(WriteVarMsg(0x100, 7), 0);
  DrvLink().StatusFlags.store(0x08);
  const Bytes d = Pack();
  EXPECT_EQ(d.size(), 3u + 2 + 2);
  DrvDropSent();
  EXPECT_EQ(QueuedCommands(), (std::vector<uint8_t>{CMD_WRITE_VAR}));
  EXPECT_EQ(Pack().size(), 5u);  // still held
}

TEST_F(DatagramTest, CaptureRequestIsAppendedFresh) {
  DrvEnqueue(Msg(CMD_SCOPE_DATA, {0, 0}), 0);
  DrvEnqueue(Msg(CMD_READ_ALARM_LOG, {}), 0);
  LinkFlagSet(1, LF1_NORMAL_COM);
  _OscxVar.CaptureRunning.store(1);
  _OscxVar.DriveReadPos.store(0x1234);
  const Bytes d = Pack();
  const Bytes want = {0x0B, 0x00, 0x00, 0x02, 0x28, 0x02, 0x00, 0x04, 0x58, 0x12, 0x34};
  EXPECT_EQ(d, want);
  DrvDropSent();
  EXPECT_EQ(DrvQueueCount(), 0);  // the queued capture request was dropped too
}

TEST_F(DatagramTest, NeverLongerThanTheDatagramMaximum) {
  for (int i = 0; i < 10; ++i) DrvEnqueue(Msg(CMD_SET_PROC, Bytes(298, uint8_t(i))), 0);
  LinkFlagSet(1, LF1_NORMAL_COM);
  _OscxVar.CaptureRunning.store(1);
  const Bytes d = Pack();
  EXPECT_LE(d.size(), kDatagramMax);
  EXPECT_EQ(d.size(), 3u + 4 * 300 + 2 + 4);
  DrvDropSent();
  EXPECT_EQ(DrvQueueCount(), 6);
  uint8_t small[8];
  uint16_t len = 0;
  EXPECT_FALSE(DrvPackDatagram(small, 8, len));
}

TEST_F(DatagramTest, TheEndMessageAndCaptureRequestAlwaysFitBehindTheLastMessage) {
  LinkFlagSet(1, LF1_NORMAL_COM);
  _OscxVar.CaptureRunning.store(1);
  // Two messages whose end lies 0 .. 7 bytes short of the maximum: the
  // second goes only when the 6 trailing bytes still fit behind it.
  for (uint16_t slack = 0; slack <= 7; ++slack) {
    SCOPED_TRACE(slack);
    DrvClearQueue();
    const uint16_t second = 100;
    const uint16_t first = static_cast<uint16_t>(kDatagramMax - slack - 3 - second);
    DrvEnqueue(Msg(CMD_SET_PROC, Bytes(first - 2, 1)), 0);
    DrvEnqueue(Msg(CMD_SET_PROC, Bytes(second - 2, 2)), 0);
    const Bytes d = Pack();
    EXPECT_LE(d.size(), kDatagramMax);
    const bool both = slack >= 6;
    EXPECT_EQ(d.size(), 3u + first + (both ? second : 0) + 2 + 4);
    // The end message and the capture request close it.
    EXPECT_EQ(Bytes(d.end() - 6, d.end() - 4), (Bytes{0x02, 0x00}));
    DrvDropSent();
    EXPECT_EQ(DrvQueueCount(), both ? 0 : 1);
  }
}

TEST_F(DatagramTest, AMessageOfAnUnansweredDatagramIsDroppedOnlyAfterItWentAgain) {
  DrvEnqueue(Msg(CMD_READ_ALARM_LOG, {}), 0);
  DrvEnqueue(WriteVarMsg(0x100, 7), 0);
  Pack();  // no answer: nothing dropped
  DrvLink().StatusFlags.store(0x08);  // the drive now holds writes
  EXPECT_EQ(Pack().size(), 3u + 2 + 2);
  DrvDropSent();
  EXPECT_EQ(QueuedCommands(), (std::vector<uint8_t>{CMD_WRITE_VAR})) << "the held write never went again";
}

TEST_F(DatagramTest, DroppingWhatWasSentWhileAnotherThreadQueuesKeepsTheQueueWhole) {
  // Enough hand-overs to meet the race many times (all of them take a
  // fraction of a second on a quiet machine); each one costs a time slice
  // on a loaded machine, so the queuing stops after 10 s there, and what
  // was queued by then is judged.
  constexpr int kMessages = 10000;
  constexpr uint64_t kQueueingMs = 10000;
  // A message whose lock wait ran out on a loaded machine is refused by
  // design; it is counted, and the rest must all go out exactly once.
  const uint32_t refusedBefore = LinkQueue().Refused.load();
  std::atomic<bool> done{false};
  std::atomic<int> queued{0};
  const uint64_t start = MonotonicMs();
  std::thread window([&] {
    for (int i = 0; i < kMessages && MonotonicMs() - start < kQueueingMs; ++i) {
      DrvEnqueue(Msg(CMD_READ_ALARM_LOG, {}), 0);
      queued.fetch_add(1);
      // A short queue: its head is dropped while the tail grows.
      while (DrvQueueCount() >= 2 && !done.load()) std::this_thread::yield();
    }
    done = true;
  });
  int sent = 0;
  // A generous bound: the bound only keeps a lost message from hanging
  // the run.
  while ((!done.load() || DrvQueueCount() > 0) && MonotonicMs() - start < kQueueingMs + 60000) {
    const Bytes d = Pack();
    sent += static_cast<int>((d.size() - 5) / 2);
    DrvDropSent();
  }
  done = true;
  window.join();
  RecordProperty("queued", queued.load());
  const int refused = static_cast<int>(LinkQueue().Refused.load() - refusedBefore);
  EXPECT_EQ(sent + refused, queued.load());
  EXPECT_LT(refused * 100, queued.load());
  EXPECT_EQ(DrvQueueCount(), 0);
  EXPECT_EQ(LinkQueue().Head, nullptr);
  EXPECT_EQ(LinkQueue().Tail, nullptr);
}

// While the link waits for the answers of a datagram, the user-interface
// thread may take some of its messages out of the queue (all messages of
// one command). The answers still belong to the places the datagram gave
// the messages: an answered message goes, an unanswered one stays and goes
// again, whichever of the others left meanwhile.
struct AnsweredDropCase {
  const char* name;
  std::vector<std::pair<uint8_t, bool>> queued;  // command, sent without a reply
  uint8_t removed;                               // the command the other thread drops
  std::vector<int> answered;                     // of `queued`: the drive answered these
  std::vector<int> left;                         // of `queued`: still queued after the drop
};

const AnsweredDropCase kAnsweredDropCases[] = {
    {"NothingRemoved",
     {{CMD_READ_ALARM_LOG, false}, {CMD_READ_LIST, false}, {CMD_READ_OBJECT, false}},
     CMD_TERMINAL,
     {0, 2},
     {1}},
    {"UnansweredOneBehindTheRemovedStays",
     {{CMD_READ_ALARM_LOG, false}, {CMD_READ_LIST, false}, {CMD_READ_OBJECT, false}},
     CMD_READ_LIST,
     {0, 1},
     {2}},
    {"AnsweredOneBehindTheRemovedGoes",
     {{CMD_READ_ALARM_LOG, false}, {CMD_READ_LIST, false}, {CMD_READ_OBJECT, false}},
     CMD_READ_LIST,
     {2},
     {0}},
    {"HeadRemoved",
     {{CMD_READ_LIST, false}, {CMD_READ_ALARM_LOG, false}, {CMD_READ_OBJECT, false}, {CMD_READ_FLASH, false}},
     CMD_READ_LIST,
     {0, 1, 3},
     {2}},
    {"LastRemoved",
     {{CMD_READ_ALARM_LOG, false}, {CMD_READ_LIST, false}, {CMD_READ_OBJECT, false}},
     CMD_READ_OBJECT,
     {0},
     {1}},
    {"TwoOfOneCommandRemoved",
     {{CMD_READ_BLOCK, false}, {CMD_READ_ALARM_LOG, false}, {CMD_READ_BLOCK, false}, {CMD_READ_OBJECT, false}},
     CMD_READ_BLOCK,
     {0, 1, 2},
     {3}},
    // A message the drive does not answer holds no place among the answers
    // and goes once sent.
    {"NoReplyMessageBeforeTheRemoved",
     {{CMD_READ_ALARM_LOG, false}, {CMD_SET_PROC, true}, {CMD_READ_LIST, false}, {CMD_READ_OBJECT, false}},
     CMD_READ_LIST,
     {2},
     {0, 3}},
    {"NoReplyMessageBeforeAnAnsweredOne",
     {{CMD_READ_ALARM_LOG, false}, {CMD_SET_PROC, true}, {CMD_READ_LIST, false}, {CMD_READ_OBJECT, false}},
     CMD_READ_LIST,
     {3},
     {0}},
    {"EveryAnsweredOneRemovedButOne",
     {{CMD_READ_LIST, false}, {CMD_READ_ALARM_LOG, false}, {CMD_READ_LIST, false}, {CMD_READ_OBJECT, false}},
     CMD_READ_LIST,
     {0, 2, 3},
     {1}},
};

void PrintTo(const AnsweredDropCase& c, std::ostream* os) { *os << c.name; }

class AnsweredDropTest : public DatagramTest, public ::testing::WithParamInterface<AnsweredDropCase> {
 protected:
  // Packs as the link does: the datagram and the commands it carried that
  // wait for an answer.
  std::vector<uint8_t> PackCarried(std::size_t& messages) {
    uint8_t buf[2000] = {};
    uint16_t len = 0;
    uint8_t carried[16];
    std::size_t count = 0;
    std::size_t marked = 0;
    EXPECT_TRUE(DrvPackDatagram(buf, sizeof buf, len, carried, sizeof carried, count, marked));
    messages = marked;
    return std::vector<uint8_t>(carried, carried + count);
  }
  // The message's place in the case's queue (its payload).
  static std::vector<int> QueuedIds() {
    std::vector<int> v;
    for (const Bytes& b : Queued()) v.push_back(b.size() > 2 ? b[2] : -1);
    return v;
  }
};

TEST_P(AnsweredDropTest, EachAnswerDropsTheMessageItWasSentFor) {
  const AnsweredDropCase& c = GetParam();
  std::vector<uint8_t> awaiting;  // commands that wait for an answer, in queue order
  std::vector<int> awaitingIds;
  for (std::size_t i = 0; i < c.queued.size(); ++i) {
    LinkMessage* m = Msg(c.queued[i].first, {static_cast<uint8_t>(i)});
    m->noReply = c.queued[i].second ? 1 : 0;
    DrvEnqueue(m, 0);
    if (!c.queued[i].second) {
      awaiting.push_back(c.queued[i].first);
      awaitingIds.push_back(static_cast<int>(i));
    }
  }
  std::size_t marked = 0;
  const std::vector<uint8_t> carried = PackCarried(marked);
  ASSERT_EQ(carried, awaiting);
  ASSERT_EQ(marked, c.queued.size());

  // Meanwhile the user-interface thread drops every message of one command.
  std::thread ui([&] { DrvDropCommand(c.removed); });
  ui.join();

  // The drive answered the datagram: the answers lie in the order of the
  // commands it carried, the dropped message's among them.
  bool answered[16] = {};
  for (std::size_t k = 0; k < awaitingIds.size(); ++k)
    answered[k] = std::find(c.answered.begin(), c.answered.end(), awaitingIds[k]) != c.answered.end();
  DrvDropAnswered(answered, carried.size());
  EXPECT_EQ(QueuedIds(), c.left) << "an unanswered message must stay, an answered one go";
  EXPECT_EQ(static_cast<std::size_t>(DrvQueueCount()), c.left.size());

  // The next datagram carries what stayed, and nothing that was answered.
  std::vector<uint8_t> again;
  for (int id : c.left) again.push_back(c.queued[static_cast<std::size_t>(id)].first);
  EXPECT_EQ(PackCarried(marked), again);
  EXPECT_EQ(marked, c.left.size());
  // Answered in full, it leaves nothing behind.
  bool all[16];
  std::fill(std::begin(all), std::end(all), true);
  DrvDropAnswered(all, again.size());
  EXPECT_EQ(DrvQueueCount(), 0);
  EXPECT_EQ(LinkQueue().Head, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnsweredDropTest, ::testing::ValuesIn(kAnsweredDropCases),
                         [](const ::testing::TestParamInfo<AnsweredDropCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- text ring
TEST_F(QueueTest, TerminalRingNeverOverwritesUnreadText) {
  TerminalTextRing& ring = DrvLink().TerminalRing;
  ring.ReadPos.store(100);
  ring.WritePos.store(2000);
  // 148 bytes free; one stays free so that full is not empty.
  std::string text(200, 'q');
  EXPECT_EQ(TerminalRingWrite(ring, text.data(), text.size()), 147);
  EXPECT_EQ(ring.WritePos.load(), 99);
  EXPECT_EQ(ring.LostBytes.load(), 53u);
  EXPECT_EQ(TerminalRingFree(ring), 1);
  EXPECT_EQ(TerminalRingWrite(ring, "x", 1), 0);
  EXPECT_EQ(ring.LostBytes.load(), 54u);

  // Text that ends exactly at the last byte leaves the write position at 0.
  ring.ReadPos.store(10);
  ring.WritePos.store(2040);
  EXPECT_EQ(TerminalRingWrite(ring, "12345678", 8), 8);
  EXPECT_EQ(ring.WritePos.load(), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ring.Data + 2040), 8), "12345678");
}

}  // namespace

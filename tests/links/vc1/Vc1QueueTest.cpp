// Request builders, the request queue and the transmit cycle of the VC1
// serial link, without a port: frames are read back from the queue.
#include <atomic>
#include <functional>
#include <thread>

#include "core/DevWatch.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"
#include "Vc1TestSupport.h"

using namespace vc1test;

namespace {

// Drives the global link state directly: a test sets fields of _VC1, _OscxVar or Settings, calls a
// builder or SerialEnqueue, and compares the queued frames byte by byte. Tests that expect a
// builder to send call OpenGate first, because the builders stay quiet on a closed link. The queue
// tests enqueue hand-made requests and read their order back through Tags. The transmit tests run
// SerialTxCycle and play the receive side themselves, by releasing ReplySemaphore or passing a
// frame to Receive. The state is shared, so steps within a test build on each other, and
// table-driven cases empty the queue before they count requests.
class Vc1Queue : public Vc1Fixture {};

// ---------------------------------------------------------------- frames
TEST_F(Vc1Queue, PersistentFramesAreByteExact) {
  ASSERT_NE(_VC1.Link.PollFrame, nullptr);
  ASSERT_NE(_VC1.Link.ConnectFrame, nullptr);
  // Byte 0 is the length of the whole frame, itself and the two check bytes at the end included;
  // byte 1 is the command. The poll carries no payload and is therefore 4 bytes long.
  EXPECT_EQ(Bytes(_VC1.Link.PollFrame->frame, _VC1.Link.PollFrame->frame + 4), (Bytes{0x04, 0x00, 0x03, 0x70}));
  EXPECT_EQ(Bytes(_VC1.Link.ConnectFrame->frame, _VC1.Link.ConnectFrame->frame + 6),
            (Bytes{0x06, 0x0A, 0x03, 0x16, 0xA1, 0x90}));
}

TEST_F(Vc1Queue, ReadBlockLimitsTheCountAndWritesItBack) {
  OpenGate();
  uint16_t count = 2412;
  Vc1ReadBlock(0, count);
  // The count is passed by reference and comes back as the number really asked for, so a caller
  // can advance its offset by it. Here 2412 becomes 251, which is the 0xFB in the frame.
  EXPECT_EQ(count, 251);
  const auto q = SerialQueueSnapshot();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(WithCheck(q[0]), (Bytes{0x07, 0x03, 0x00, 0x00, 0xFB, 0xD0, 0x07}));
  // At most 251 bytes a request (a reply frame's room); a count of 0 asks
  // for nothing.
  const struct {
    // The count travels in one byte, so it has to be limited before it is narrowed: 0xFFFF must
    // give 251, where plain truncation would give 255.
    uint16_t asked, sent;
  } cases[] = {{252, 251}, {251, 251}, {250, 250}, {1, 1}, {0, 0}, {0xFFFF, 251}};
  for (const auto& c : cases) {
    SerialClearQueue();
    uint16_t n = c.asked;
    Vc1ReadBlock(0x0102, n);
    EXPECT_EQ(n, c.sent) << c.asked;
    const auto r = SerialQueueSnapshot();
    ASSERT_EQ(r.size(), c.sent ? 1u : 0u) << c.asked;
    if (c.sent) {
      // Skips the length byte and stops before the check bytes: command, offset high byte first,
      // then the limited count.
      EXPECT_EQ(Bytes(r[0].begin() + 1, r[0].begin() + 5), (Bytes{0x03, 0x01, 0x02, uint8_t(c.sent)}));
    }
  }
}

struct BuilderCase {
  const char* name;
  std::function<void()> build;
  // The length byte at the front still counts the two check bytes left out here, so the two-byte
  // poll body starts with 0x04.
  Bytes body;  // without check bytes
};

TEST_F(Vc1Queue, BuildersWriteTheirFrames) {
  OpenGate();
  // Each setting gets bytes of its own, so a swapped byte or field order shows up in the expected
  // generator frame.
  Settings.GenWaveform = 2;
  Settings.GenSpeedAmplitude = 0x0102;
  Settings.GenCurrentAmplitude = 0x0304;
  Settings.GenPeriod = 0x0506;
  _OscxVar.WaveGenEnabled = 1;
  _OscxVar.TimeBaseCode = 0x0010;
  _OscxVar.DriveReadPos.store(0x1234);
  // Channels 0 to 3 give the codes 5, 6, 7 and 8 seen in the scope start frame, ahead of the time
  // base 0x0010.
  Vc1Hooks().ChannelSignalCode = [](int k) { return static_cast<uint8_t>(5 + k); };
  // The descriptor is in host order and the frame is big-endian, so 0x46, 0x20 goes out as 0x20,
  // 0x46. The two-byte value is widened to four bytes, 00 00 12 34. The size byte 2 << 3 is 0x10;
  // the storing write adds 0x80 to it and gives 0x90.
  Vc1Hooks().BuildVarDescriptor = [](const void*, VarWriteDescriptor& d) {
    d.bytes[0] = 0x46;  // index 0x2046, host order
    d.bytes[1] = 0x20;
    d.bytes[2] = 3;
    d.bytes[3] = 2 << 3;  // two bytes
    d.bytes[4] = 0x34;    // value 0x1234, host order
    d.bytes[5] = 0x12;
    return true;
  };
  // Static storage lets the lambda of the read list case use the items without capturing them.
  // Their frame holds 0x42, selector 1 in the top two bits and the count 2 below, then three bytes
  // an item: key high, key low and the second field.
  static const WatchItem items[2] = {{0x2046, 1}, {0x0300, 0}};

  const BuilderCase cases[] = {
      {"poll", [] { Vc1Poll(); }, {0x04, 0x00}},
      {"terminal", [] { Vc1TerminalSend('A'); }, {0x05, 0x01, 0x41}},
      {"read block", [] { uint16_t c = 10; Vc1ReadBlock(0x0102, c); }, {0x07, 0x03, 0x01, 0x02, 0x0A}},
      {"alarm log", [] { Vc1ReadAlarmLog(); }, {0x04, 0x05}},
      {"request block", [] { Vc1RequestBlock(9); }, {0x05, 0x07, 0x09}},
      {"set proc", [] { Vc1SetProc(4, 0x21); }, {0x06, 0x08, 0x04, 0x21}},
      {"send data", [] { const uint8_t d[3] = {1, 2, 3}; Vc1SendData(d, 3); }, {0x07, 0x09, 0x01, 0x02, 0x03}},
      {"write var, store", [] { Vc1WriteVar(&_VC1.DriveImage[0][40], false, true); },
       {0x0C, 0x04, 0x20, 0x46, 0x03, 0x90, 0x00, 0x00, 0x12, 0x34}},
      {"send var without save", [] { Vc1SendVarNoSave(&_VC1.DriveImage[0][40]); },
       {0x0C, 0x04, 0x20, 0x46, 0x03, 0x10, 0x00, 0x00, 0x12, 0x34}},
      {"generator, all settings", [] { Vc1WaveGen(0); },
       {0x0D, 0x0E, 0x00, 0x01, 0x02, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}},
      {"generator, one setting", [] { Vc1WaveGen(4); }, {0x07, 0x0E, 0x04, 0x03, 0x04}},
      {"scope start", [] { Vc1ScopeToggle(); }, {0x0A, 0x0C, 0x05, 0x06, 0x07, 0x08, 0x00, 0x10}},
      {"scope read", [] { Vc1ScopeRead(0); }, {0x06, 0x0B, 0x12, 0x34}},
      {"read list", [] { _VC1.Link.LinkFlags[1].store(VC1_LF1_READ_LISTS); Vc1ReadList(items, 2); },
       {0x0B, 0x1E, 0x42, 0x20, 0x46, 0x01, 0x03, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the requests of earlier cases would still be queued and the check for exactly
    // one request would fail.
    SerialClearQueue();
    c.build();
    const auto q = QueuedBodies();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0], c.body);
  }
}

TEST_F(Vc1Queue, WriteVarStoresIntoTheSavedCopyOnlyWhenAsked) {
  OpenGate();
  // Only the size matters here: 4 << 3 announces four bytes, the amount copied into the saved
  // image.
  Vc1Hooks().BuildVarDescriptor = [](const void*, VarWriteDescriptor& d) {
    d.bytes[3] = 4 << 3;
    return true;
  };
  const uint8_t v[4] = {1, 2, 3, 4};
  std::memcpy(&_VC1.DriveImage[0][100], v, 4);
  Vc1SendVarNoSave(&_VC1.DriveImage[0][100]);
  EXPECT_EQ(_VC1.DriveImage[2][100], 0);
  // Vc1SendVar stores into image 2 with this option set, whereas Vc1SendVarNoSave above left that
  // image untouched.
  Settings.Vc1Options = OPT_AUTOSAVE;
  Vc1SendVar(&_VC1.DriveImage[0][100]);
  EXPECT_EQ(std::memcmp(&_VC1.DriveImage[2][100], v, 4), 0);
  EXPECT_EQ(_VC1.DriveImage[2][104], 0);
}

TEST_F(Vc1Queue, GeneratorChangesRideOnScopeReads) {
  OpenGate();
  // With this set, a scope read carries one pending generator change behind the read position:
  // sub-type, then the value high byte first. Those three bytes raise the frame length from 6 to
  // 9.
  _OscxVar.GenOnScopeData = 1;
  _OscxVar.DriveReadPos.store(7);
  Settings.GenPeriod = 0x0506;  // sub-type 5
  Vc1ScopeRead(0);
  Vc1ScopeRead(0);  // nothing left to report
  const auto q = QueuedBodies();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0], (Bytes{0x09, 0x0B, 0x00, 0x07, 0x05, 0x05, 0x06}));
  EXPECT_EQ(q[1], (Bytes{0x06, 0x0B, 0x00, 0x07}));
}

TEST_F(Vc1Queue, GeneratorChangesAreReportedInSubTypeOrder) {
  _OscxVar.WaveGenEnabled = 1;
  Settings.GenWaveform = 3;
  Settings.GenCurrentAmplitude = 9;
  uint8_t sub = 0;
  uint16_t value = 0;
  // Each call hands out one change and marks it as reported, which is what ends the loop.
  // Sub-types 3 and 5 are missing from the result because speed amplitude and period were not
  // changed.
  std::vector<std::pair<int, int>> seen;
  while (Vc1WaveGenChange(sub, value)) seen.emplace_back(sub, value);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {4, 9}}));
}

TEST_F(Vc1Queue, GatesKeepBuildersQuiet) {
  // Each entry spoils one condition after the gate was opened. The first stores the whole flag
  // word, so writing LINKED alone also removes COMPATIBLE.
  const std::pair<const char*, std::function<void()>> closed[] = {
      {"not compatible", [] { _VC1.Link.LinkFlags[0].store(VC1_LF0_LINKED); }},
      {"boot loader", [] { _VC1.Link.StatusFlags.store(VC1_ST_BOOT_LOADER); }},
      {"firmware mode", [] { _VC1.Link.LinkMode.store(2); }},
  };
  for (const auto& c : closed) {
    SCOPED_TRACE(c.first);
    OpenGate();
    c.second();
    SerialClearQueue();
    uint16_t n = 10;
    Vc1ReadBlock(0, n);
    Vc1SetProc(1, 1);
    Vc1ReadAlarmLog();
    EXPECT_EQ(SerialQueueSnapshot().size(), 0u);
  }
  // The poll and terminal keys need the link only.
  OpenGate();
  _VC1.Link.LinkFlags[0].store(VC1_LF0_LINKED);
  Vc1Poll();
  Vc1TerminalSend('x');
  EXPECT_EQ(SerialQueueSnapshot().size(), 2u);
  SerialClearQueue();
  _VC1.Link.LinkFlags[0].store(0);
  Vc1Poll();
  EXPECT_EQ(SerialQueueSnapshot().size(), 0u);
  // Writes only from the live view; the generator not during a capture.
  OpenGate();
  Vc1Hooks().BuildVarDescriptor = [](const void*, VarWriteDescriptor&) { return true; };
  _VxCm.CurrentViewIndex = 1;
  Vc1SendVar(&_VC1.DriveImage[0][0]);
  // Back to the live view, so that the running capture is what keeps the generator quiet.
  _VxCm.CurrentViewIndex = 0;
  _OscxVar.CaptureRunning.store(1);
  Vc1WaveGen(1);
  EXPECT_EQ(SerialQueueSnapshot().size(), 0u);
}

TEST_F(Vc1Queue, ReadListsArePendingUntilTheirReplyAndCutAt63Items) {
  OpenGate();
  static WatchItem items[70];
  for (int i = 0; i < 70; ++i) items[i].busKey = static_cast<uint16_t>(i);
  // Without the main frame's permission it answers true and sends nothing.
  EXPECT_TRUE(Vc1ReadList(items, 2));
  // The call that sent nothing must not mark a list as pending either, or the next call would be
  // refused.
  EXPECT_EQ(SerialQueueSnapshot().size(), 0u);
  _VC1.Link.LinkFlags[1].store(VC1_LF1_READ_LISTS);
  _VC1.DriveImage[0][110] = 2;  // variant 2 -> selector 2
  EXPECT_TRUE(Vc1ReadList(items, 70));
  // Refused while the first list waits for its reply; a second request would leave it unclear
  // which items the reply belongs to.
  EXPECT_FALSE(Vc1ReadList(items, 1));
  auto q = QueuedBodies();
  ASSERT_EQ(q.size(), 1u);
  // 194 bytes: length, command and two check bytes, the selector and count byte, and three bytes
  // for each of the 63 items.
  EXPECT_EQ(q[0][0], 4 + 1 + 3 * 63);
  // The count shares its byte with the two-bit selector and has six bits, so 63 is the largest
  // list: (2 << 6) + 63 = 191.
  EXPECT_EQ(q[0][2], (2 << 6) + 63);
  // The reply releases the list.
  Receive(Frame(CMD_READ_LIST, {0, 0, 0, 0}));
  EXPECT_TRUE(Vc1ReadList(items, 1));
}

// ---------------------------------------------------------------- queue
SerialRequest* Req(uint8_t cmd, uint8_t tag = 0) {
  // One payload byte, which sits at frame[2] behind length and command. SerialEnqueue takes the
  // request over; the tests do not free it.
  SerialRequest* r = SerialNewRequest(cmd, 1);
  r->frame[2] = tag;
  return r;
}

std::vector<int> Tags() {
  std::vector<int> out;
  // Packs command and first payload byte into one number: command 8 with tag 9 reads 809. A frame
  // of four bytes has no payload, and its third byte is a check byte, so it counts as tag 0.
  for (auto& f : SerialQueueSnapshot()) out.push_back(f[1] * 100 + (f.size() > 4 ? f[2] : 0));
  return out;
}

TEST_F(Vc1Queue, PositionInsertsAfterTheFirstNRequests) {
  SerialEnqueue(Req(CMD_SET_PROC, 9), false, 3);  // empty queue: becomes the head
  // Position 0 means append, not insert at the front.
  SerialEnqueue(Req(CMD_SET_PROC, 1), false, 0);
  SerialEnqueue(Req(CMD_SET_PROC, 2), false, 0);
  // Goes behind the first two requests: 9, 1, 2 becomes 9, 1, 5, 2. Position 1 then puts 6
  // directly behind the head, giving 9, 6, 1, 5, 2.
  SerialEnqueue(Req(CMD_SET_PROC, 5), false, 2);
  SerialEnqueue(Req(CMD_SET_PROC, 6), false, 1);
  SerialEnqueue(Req(CMD_SET_PROC, 7), false, 50);  // past the end: the tail
  EXPECT_EQ(Tags(), (std::vector<int>{809, 806, 801, 805, 802, 807}));
  SerialEnqueue(Req(CMD_SET_PROC, 8), false, 0);  // the tail moved with it
  EXPECT_EQ(Tags().back(), 808);
  EXPECT_EQ(_VC1.Link.QueueCount.load(), 7);
}

TEST_F(Vc1Queue, QueueHoldsAtMost200Requests) {
  for (int i = 0; i < 205; ++i) SerialEnqueue(Req(CMD_SET_PROC), false, 0);
  // Five of the 205 requests are turned away. The counter is kept apart from the list, so both are
  // checked.
  EXPECT_EQ(_VC1.Link.QueueCount.load(), 200);
  EXPECT_EQ(SerialQueueSnapshot().size(), 200u);
}

SerialRequest* WriteVarReq(uint16_t index, uint32_t value) {
  SerialRequest* r = SerialNewRequest(CMD_WRITE_VAR, 8);
  r->frame[2] = static_cast<uint8_t>(index >> 8);
  r->frame[3] = static_cast<uint8_t>(index);
  r->frame[4] = 0;
  // 4 << 3, a four-byte value. It is written high byte first into frame[6] to frame[9], so the
  // tests can tell small values apart by frame[9] alone.
  r->frame[5] = 0x20;
  for (int i = 0; i < 4; ++i) r->frame[6 + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
  return r;
}

TEST_F(Vc1Queue, WritesOfOneVariableMergeBehindTheHead) {
  // Alone at the head it is never changed.
  SerialEnqueue(WriteVarReq(0x10, 1), true, 0);
  // The head may already be on its way out, so even a matching write with merging allowed is
  // queued behind it.
  SerialEnqueue(WriteVarReq(0x10, 2), true, 0);
  auto q = SerialQueueSnapshot();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0][9], 1);
  EXPECT_EQ(q[1][9], 2);
  // Two more writes: the queued one behind the head takes the newer value.
  SerialEnqueue(WriteVarReq(0x10, 3), true, 0);
  SerialEnqueue(WriteVarReq(0x11, 4), true, 0);
  // Takes the place of value 3, ahead of the write to 0x11 queued in between: a merge keeps the
  // older request's position. The queue then reads 1, 5, 4, and the unmerged 6 is appended.
  SerialEnqueue(WriteVarReq(0x10, 5), true, 0);
  SerialEnqueue(WriteVarReq(0x10, 6), false, 0);  // no merge asked
  q = SerialQueueSnapshot();
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[0][9], 1);
  EXPECT_EQ(q[1][9], 5);
  EXPECT_EQ(q[2][9], 4);
  EXPECT_EQ(q[3][9], 6);
}

TEST_F(Vc1Queue, WriteHoldLetsTerminalKeysFirstAndPollsOtherwise) {
  _VC1.Link.StatusFlags.store(VC1_ST_WRITE_HOLD);
  SerialEnqueue(WriteVarReq(0x10, 1), false, 0);
  SerialEnqueue(Req(CMD_SET_PROC), false, 0);
  // The set-proc request behind the held write does not overtake it; only terminal keys may. The
  // poll goes out instead and keeps the status coming, while both requests stay queued.
  EXPECT_EQ(SerialNextRequest(), _VC1.Link.PollFrame);  // writes held, no key queued
  SerialEnqueue(Req(CMD_TERMINAL, 'k'), false, 0);
  SerialRequest* r = SerialNextRequest();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->frame[1], CMD_TERMINAL);
  // The key was moved to the head, not copied: the other two keep their order and the count stays
  // at three.
  EXPECT_EQ(Tags(), (std::vector<int>{100 + 'k', 400, 800}));
  EXPECT_EQ(Tags().size(), _VC1.Link.QueueCount.load());
  // The tail stays right when the key was the tail.
  SerialEnqueue(Req(CMD_SET_PROC, 3), false, 0);
  EXPECT_EQ(Tags().back(), 803);
  // Without the hold the head goes, whatever it is.
  SerialDropHead();
  _VC1.Link.StatusFlags.store(0);
  r = SerialNextRequest();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->frame[1], CMD_WRITE_VAR);
}

TEST_F(Vc1Queue, DropCommandKeepsHeadTailAndCountConsistent) {
  SerialEnqueue(Req(CMD_READ_BLOCK, 1), false, 0);
  SerialEnqueue(Req(CMD_SET_PROC, 2), false, 0);
  SerialEnqueue(Req(CMD_READ_BLOCK, 3), false, 0);
  EXPECT_TRUE(SerialIsQueued(CMD_READ_BLOCK));
  // Removes the head and the tail in one pass and leaves only the middle request, so both ends
  // have to be set anew; the next enqueue shows whether the tail was.
  SerialDropCommand(CMD_READ_BLOCK);
  EXPECT_FALSE(SerialIsQueued(CMD_READ_BLOCK));
  EXPECT_EQ(_VC1.Link.QueueCount.load(), 1);
  SerialEnqueue(Req(CMD_SET_PROC, 4), false, 0);
  EXPECT_EQ(Tags(), (std::vector<int>{802, 804}));
  SerialDropHead();
  SerialDropHead();
  // One drop more than there are requests: on an empty queue it must not take the count below
  // zero.
  SerialDropHead();
  EXPECT_EQ(_VC1.Link.QueueCount.load(), 0);
  SerialEnqueue(Req(CMD_SET_PROC, 5), false, 0);
  EXPECT_EQ(Tags(), (std::vector<int>{805}));
}

TEST_F(Vc1Queue, QueueGivesUpWhenItsLockStaysTaken) {
  SerialEnqueue(Req(CMD_SET_PROC, 1), false, 0);
  // The lock is a semaphore without an owner, so the queue functions find it taken even on this
  // same thread and run into their time-out.
  ASSERT_TRUE(_VC1.Link.QueueLock->Wait(0));
  SerialEnqueue(Req(CMD_SET_PROC, 2), false, 0);  // freed, not queued
  // Null rather than the poll frame: without the lock the sender cannot know whether the queue is
  // empty.
  EXPECT_EQ(SerialNextRequest(), nullptr);
  EXPECT_FALSE(SerialIsQueued(CMD_SET_PROC));
  _VC1.Link.QueueLock->Release();
  EXPECT_EQ(Tags(), (std::vector<int>{801}));
  EXPECT_EQ(_VC1.Link.QueueLock->Count(), 1);  // nothing released that was not taken
}

// ---------------------------------------------------------------- transmit cycle
TEST_F(Vc1Queue, TwoUnansweredTriesDropTheLinkAndTheQueuedReads) {
  OpenGate();
  _VC1.Link.LinkState.store(kLinkRunning);
  // Nobody answers in this test, so both tries run to their time-out; a short one keeps the test
  // quick.
  _VC1.Link.ReplyTimeout.store(20);
  _VC1.Link.LinkFlags[1].store(VC1_LF1_IMAGE_READ | VC1_LF1_READ_LISTS);
  _VC1.Link.LineFlags.store(VC1_LINE_IDENTITY);
  _OscxVar.CaptureActive.store(1);
  _VC1.Link.Successes.store(5);
  Vc1RequestBlock(1);
  uint16_t n = 20;
  Vc1ReadBlock(1000, n);
  Vc1ScopeRead(0);
  Vc1SetProc(5, 1);
  SerialTxCycle();
  EXPECT_EQ(_VC1.Link.LinkFlags[0].load() & (VC1_LF0_LINKED | VC1_LF0_COMPATIBLE | VC1_LF0_CONNECT_ANSWERED), 0);
  EXPECT_EQ(_VC1.Link.LinkFlags[1].load() & (VC1_LF1_IMAGE_READ | VC1_LF1_READ_LISTS), 0);
  EXPECT_EQ(_VC1.Link.LineFlags.load() & VC1_LINE_IDENTITY, 0);
  EXPECT_EQ(_OscxVar.CaptureActive.load(), 0);
  EXPECT_EQ(_VC1.Link.Successes.load(), 0u);
  // The unanswered request stays at the head for the next connection.
  EXPECT_EQ(Tags(), (std::vector<int>{701, 805}));
}

TEST_F(Vc1Queue, AnAnsweredRequestLeavesTheQueueAndAPollDoesNot) {
  OpenGate();
  _VC1.Link.LinkState.store(kLinkRunning);
  _VC1.Link.ReplyTimeout.store(2000);
  Vc1SetProc(1, 1);
  // Plays the receive thread: the semaphore is all the sender waits for, so no frame is needed.
  std::thread replier([] {
    Sleep(30);
    _VC1.Link.ReplySemaphore->Release();
  });
  SerialTxCycle();
  replier.join();
  EXPECT_EQ(SerialQueueSnapshot().size(), 0u);
  EXPECT_EQ(_VC1.Link.Successes.load(), 1u);
  // Empty queue: the poll frame goes out and nothing is dropped.
  Vc1SetProc(2, 2);
  SerialEnqueue(Req(CMD_SET_PROC, 9), false, 0);
  SerialDropCommand(CMD_SET_PROC);
  std::thread replier2([] {
    Sleep(30);
    _VC1.Link.ReplySemaphore->Release();
  });
  SerialTxCycle();
  replier2.join();
  // An answered poll counts as a success like any other request, but it was never in the queue, so
  // dropping the head after it would be wrong.
  EXPECT_EQ(_VC1.Link.Successes.load(), 2u);
  EXPECT_EQ(_VC1.Link.QueueCount.load(), 0);
}

TEST_F(Vc1Queue, ARequestDroppedWhileInTransferIsFreedByTheSender) {
  OpenGate();
  _VC1.Link.LinkState.store(kLinkRunning);
  _VC1.Link.ReplyTimeout.store(3000);
  Vc1RequestBlock(3);
  Vc1SetProc(1, 1);
  std::atomic<bool> done{false};
  std::thread tx([&] {
    SerialTxCycle();
    done = true;
  });
  // Wait until the request is out (in transfer), then drop it.
  const uint64_t until = MonotonicMs() + 3000;
  while (MonotonicMs() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // InTransfer belongs to the sender thread and is looked at only under the queue lock.
    if (!_VC1.Link.QueueLock->Wait(100)) continue;
    const bool out = _VC1.Link.InTransfer != nullptr;
    _VC1.Link.QueueLock->Release();
    if (out) break;
  }
  // The sender still holds this request while it waits for the reply. The drop may only unlink it;
  // freeing it here would leave the sender with a dangling pointer. After the reply the sender
  // must also not drop the new head, which is the set-proc 801.
  SerialDropCommand(CMD_REQ_BLOCK);
  EXPECT_EQ(Tags(), (std::vector<int>{801}));
  _VC1.Link.ReplySemaphore->Release();
  tx.join();
  EXPECT_TRUE(done);
  // The answered request was already out of the queue: the next one stays.
  EXPECT_EQ(Tags(), (std::vector<int>{801}));
  EXPECT_EQ(_VC1.Link.InTransfer, nullptr);
}

TEST_F(Vc1Queue, UnansweredConnectClearsTheLinkFlags) {
  _VC1.Link.LinkState.store(kLinkRunning);
  _VC1.Link.LinkMode.store(1);
  // LINKED is missing, so the cycle sends the connect frame instead of looking into the queue.
  _VC1.Link.LinkFlags[0].store(VC1_LF0_COMPATIBLE | VC1_LF0_CONNECT_ANSWERED);
  SerialTxCycle();
  EXPECT_EQ(_VC1.Link.LinkFlags[0].load(), 0);
}

TEST_F(Vc1Queue, AnsweredConnectQueuesTheConnectSequence) {
  _VC1.Link.LinkState.store(kLinkRunning);
  _VC1.Link.LinkMode.store(1);
  _VC1.Link.RequestedMode.store(1);
  // Nonzero on purpose, so the checks below show that a new connection resets both.
  _VC1.Link.ControlWord.store(9);
  _VC1.Link.RemoteFlag.store(1);
  // The identity arrives (as the receive thread would hand it over) and
  // signals the reply.
  Bytes id(52, 0);
  // Bytes 12 and 13 hold the data version, here 3.22, behind three 32-bit words.
  id[12] = 3;
  id[13] = 22;
  Receive(Frame(CMD_CONNECT, id));
  // The reply was signalled before the cycle started; the semaphore keeps that signal until the
  // sender waits for it.
  SerialTxCycle();
  EXPECT_EQ(_VC1.Link.LinkFlags[0].load() & (VC1_LF0_LINKED | VC1_LF0_CONNECT_ANSWERED | VC1_LF0_COMPATIBLE),
            VC1_LF0_LINKED | VC1_LF0_CONNECT_ANSWERED | VC1_LF0_COMPATIBLE);
  EXPECT_EQ(_VC1.Link.ControlWord.load(), 0);
  EXPECT_EQ(_VC1.Link.RemoteFlag.load(), 0);
  // Procedures 2 and 4 are set to 0 before the first image chunk is requested, 251 bytes from
  // offset 0. The later chunks are asked for by the replies.
  EXPECT_EQ(QueuedBodies(), (std::vector<Bytes>{{0x06, 0x08, 0x02, 0x00},
                                                {0x06, 0x08, 0x04, 0x00},
                                                {0x07, 0x03, 0x00, 0x00, 0xFB}}));
  EXPECT_EQ(_VC1.Link.ImageReadLength.load(), 251);
}

TEST_F(Vc1Queue, IncompatibleIdentityClearsTheQueue) {
  _VC1.Link.LinkState.store(kLinkRunning);
  _VC1.Link.LinkMode.store(1);
  _VC1.Link.RequestedMode.store(1);
  SerialEnqueue(Req(CMD_SET_PROC), false, 0);
  Bytes id(52, 0);
  id[12] = 4;  // another data version major
  Receive(Frame(CMD_CONNECT, id));
  SerialTxCycle();
  // The device did answer, so the link counts as up; only the compatible flag, which most builders
  // need, is withheld.
  EXPECT_TRUE(_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED);
  EXPECT_FALSE(_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE);
  EXPECT_EQ(SerialQueueSnapshot().size(), 0u);
}

TEST_F(Vc1Queue, ModeChangeFromNormalToDownloadClearsTheQueue) {
  _VC1.Link.LinkMode.store(1);
  _VC1.Link.RequestedMode.store(0);
  SerialEnqueue(Req(CMD_SET_PROC), false, 0);
  std::atomic<int> steps{0};
  Vc1Hooks().FlashTxStep = [&] { ++steps; };
  // One call both takes over the requested mode and runs a step in it, so the flash step is
  // counted once already here.
  SerialTxDispatch();
  EXPECT_EQ(_VC1.Link.LinkMode.load(), 0);
  EXPECT_EQ(_VC1.Link.ModeChanged.load(), 1);
  EXPECT_EQ(steps.load(), 1);
  EXPECT_EQ(SerialQueueSnapshot().size(), 0u);
}

}  // namespace

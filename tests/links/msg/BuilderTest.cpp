// Request builders: bytes on the wire, guards and the block-write chunking.
#include <atomic>
#include <functional>
#include <thread>

#include "MsgFixture.h"
#include "core/Crc16.h"
#include "core/DevDict.h"
#include "links/msg/Afecomxtx.h"
#include "platform/sys/Tick.h"

namespace {

// Fixture that turns a builder call into checkable bytes: both helpers empty the send queue, run
// the lambda and read the queue back. Settings and device records are read when the lambda runs,
// so a test must set them before calling a helper.
class BuilderTest : public MsgTest {
 protected:
  // Builds with f on a fresh queue and returns the one queued message.
  Bytes Build(const std::function<void()>& f) {
    // Clearing comes first so that the count covers only what f queues. Nothing is cleared
    // afterwards, so a test can still look at the queue node itself once Build returns.
    DrvClearQueue();
    f();
    const auto q = Queued();
    // A non-fatal check, because the fatal gtest assertions need a function returning void; an
    // empty queue then yields empty bytes and the caller's comparison fails too.
    EXPECT_EQ(q.size(), 1u);
    return q.empty() ? Bytes{} : q[0];
  }
  // Counts instead of fetching, so zero is a valid result; the guard tests rely on that.
  size_t CountBuilt(const std::function<void()>& f) {
    DrvClearQueue();
    f();
    return Queued().size();
  }
};

TEST_F(BuilderTest, BytesOnTheWire) {
  // Distinct high and low bytes make the byte order visible: this position goes out as 0x12, 0x34,
  // while the same number in DrvSetProc goes out as 0x34, 0x12.
  _OscxVar.DriveReadPos.store(0x1234);
  _OscxVar.TimeBaseCode = 0x0102;
  // The ids 0x310 to 0x313 need more than one byte, but the scope messages carry only the low one,
  // 0x10 to 0x13.
  for (int ch = 0; ch < 4; ++ch) _OscxVar.LiveConfig.Channel[ch].SignalId = static_cast<uint16_t>(0x310 + ch);
  _OscxVar.WaveGenEnabled = 1;
  Settings.GenWaveform = 3;
  Settings.GenPeriod = 0x0102;
  Settings.GenCurrentAmplitude = 0x0304;
  Settings.GenSpeedAmplitude = 0x0506;
  struct Case {
    const char* name;
    std::function<void()> build;
    Bytes want;
  };
  // The first byte of each message is its total length, itself included: identify is 5 bytes and
  // starts with 0x05, wavegen 0 is 11 bytes and starts with 0x0B.
  const Case cases[] = {
      {"identify", [] { DrvIdentify(); }, {0x05, 0x28, 4, 39, 2}},
      {"poll", [] { DrvSendPoll(); }, {0x02, 0x00}},
      {"terminal", [] { DrvTerminalSend('A'); }, {0x03, 0x04, 'A'}},
      {"set proc", [] { DrvSetProc(10, 0x1234); }, {0x05, 0x20, 10, 0x34, 0x12}},
      {"request block", [] { DrvRequestBlock(3); }, {0x03, 0x1C, 3}},
      {"alarm log", [] { DrvReadAlarmLog(); }, {0x02, 0x14}},
      {"read flash", [] { DrvReadFlash(0x12345678); }, {0x06, 0x68, 0x78, 0x56, 0x34, 0x12}},
      {"read eeprom", [] { DrvReadEeprom(0x100000); }, {0x06, 0x74, 0x00, 0x00, 0x10, 0x00}},
      {"scope data", [] { DrvScopeData(); }, {0x04, 0x2C, 0x12, 0x34}},
      {"scope start", [] { DrvScopeStart(); }, {0x08, 0x30, 0x10, 0x11, 0x12, 0x13, 0x01, 0x02}},
      {"scope stop", [] { DrvScopeStop(); }, {0x08, 0x34, 0x10, 0x11, 0x12, 0x13, 0x01, 0x02}},
      {"wavegen 0", [] { DrvWaveGen(0); }, {0x0B, 0x38, 0, 1, 3, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}},
      {"wavegen 1", [] { DrvWaveGen(1); }, {0x05, 0x38, 1, 0x00, 0x01}},
      {"wavegen 2", [] { DrvWaveGen(2); }, {0x05, 0x38, 2, 0x00, 0x03}},
      {"wavegen 3", [] { DrvWaveGen(3); }, {0x05, 0x38, 3, 0x01, 0x02}},
      {"wavegen 4", [] { DrvWaveGen(4); }, {0x05, 0x38, 4, 0x03, 0x04}},
      {"wavegen 5", [] { DrvWaveGen(5); }, {0x05, 0x38, 5, 0x05, 0x06}},
      {"wavegen 9", [] { DrvWaveGen(9); }, {0x05, 0x38, 9, 0x00, 0x00}},
      {"fw start", [] { DrvFwStart(5); }, {0x04, 0x08, 0, 5}},
      {"fw status", [] { DrvFwStatus(); }, {0x03, 0x08, 3}},
      {"fw end", [] { DrvFwEnd(); }, {0x03, 0x08, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(Build(c.build), c.want) << c.name;

  // Ethernet layout.
  Settings.DeviceType = kDeviceVc2Ethernet;
  // Only the type byte differs by link: identify goes from 0x28 to 0x50 and the block request from
  // 0x1C to 0x38, twice the USB value in both cases. The length and payload stay as they were.
  EXPECT_EQ(Build([] { DrvIdentify(); }), (Bytes{0x05, 0x50, 4, 39, 2}));
  EXPECT_EQ(Build([] { DrvRequestBlock(7); }), (Bytes{0x03, 0x38, 7}));
}

TEST_F(BuilderTest, FirmwareMessagesAreExclusiveAndTheEndExpectsNoReply) {
  DrvFwEnd();
  DrvFwStart(1);
  // Fatal, because the checks below follow Head and Tail: with two messages they are separate
  // nodes, the end message first and the start message second.
  ASSERT_EQ(Queued().size(), 2u);
  EXPECT_EQ(LinkQueue().Head->noReply, 1);
  EXPECT_TRUE(LinkQueue().Head->flags & MSG_EXCLUSIVE);
  EXPECT_EQ(LinkQueue().Tail->noReply, 0);
  EXPECT_TRUE(LinkQueue().Tail->flags & MSG_EXCLUSIVE);
}

TEST_F(BuilderTest, GuardsDropRequestsSilently) {
  // Not running: nothing at all.
  DrvLink().LinkState.store(kLinkCreated);
  EXPECT_EQ(CountBuilt([] { DrvIdentify(); DrvSendPoll(); DrvTerminalSend('a'); }), 0u);
  DrvLink().LinkState.store(kLinkRunning);
  // Running but not up: identity and poll only.
  DrvLink().LinkFlags[0].store(0);
  // Five requests go in and two come out. The firmware start is dropped here as well, so it needs
  // the link to be up even though it does not need the drive to be ready.
  EXPECT_EQ(CountBuilt([] {
              DrvIdentify();
              DrvSendPoll();
              DrvTerminalSend('a');
              DrvSetProc(1, 1);
              DrvFwStart(0);
            }),
            2u);
  // Up, but the drive is in its boot loader: not ready.
  DrvLink().LinkFlags[0].store(LF0_LINK_UP);
  DrvLink().StatusFlags.store(0x01);
  EXPECT_EQ(CountBuilt([] {
              DrvSetProc(1, 1);
              DrvRequestBlock(1);
              DrvReadAlarmLog();
              DrvScopeStart();
              DrvWaveGen(1);
              // DrvReadImage takes the count by reference and may lower it, so it needs a variable
              // rather than a literal.
              uint16_t n = 10;
              DrvReadImage(0, n);
            }),
            0u);
  // Boot mode of the link: not ready either; firmware steps still go.
  DrvLink().StatusFlags.store(0);
  DrvLink().LinkMode.store(0);
  // Of the three calls only DrvFwStatus is queued: the firmware path skips the readiness check
  // that stops the other two.
  EXPECT_EQ(CountBuilt([] {
              DrvSetProc(1, 1);
              DrvScopeStop();
              DrvFwStatus();
            }),
            1u);
}

TEST_F(BuilderTest, ReadImageClampsTheCountPerLink) {
  // Asks for more than one USB reply may carry. The count is cut to 1017, sent low byte first as
  // 0xF9, 0x03, and written back to n so that the caller knows how much to expect.
  uint16_t n = 8184;
  EXPECT_EQ(Build([&] { DrvReadImage(0, n); }), (Bytes{0x06, 0x0C, 0x00, 0x00, 0xF9, 0x03}));
  EXPECT_EQ(n, 1017);
  Settings.DeviceType = kDeviceVc2Ethernet;
  n = 8184;
  // Offset 7168 is 0x1C00 and goes out as 0x00, 0x1C; the Ethernet limit of 1024 is 0x0400 and
  // goes out as 0x00, 0x04.
  EXPECT_EQ(Build([&] { DrvReadImage(7168, n); }), (Bytes{0x06, 0x18, 0x00, 0x1C, 0x00, 0x04}));
  EXPECT_EQ(n, 1024);
  // A count below the limit is left alone: the 48 bytes from 8136 end at 8184.
  n = 48;
  DrvReadImage(8136, n);
  EXPECT_EQ(n, 48);
}

TEST_F(BuilderTest, ReadListLayoutAndTheOneOutstandingRule) {
  WatchItem items[2];
  items[0].busKey = 0x0120;
  items[0].sub = 0;
  items[0].attr = 2u << 9;
  items[1].busKey = 0x015C;
  items[1].sub = 0;
  items[1].attr = 4u << 9;
  // Polling not allowed: 1 and nothing sent.
  EXPECT_EQ(DrvReadList(items, 2, 1), 1);
  EXPECT_EQ(DrvQueueCount(), 0);

  SetPolling();
  EXPECT_EQ(DrvReadList(items, 2, 1), 1);
  const auto q = Queued();
  ASSERT_EQ(q.size(), 1u);
  // The header fits mode << 6 | entries: mode 1 with three entries gives 0x43. The third entry
  // comes from the second item, whose attr holds 4 above bit 9: it is listed under its key 0x015C
  // and again under 0x015B. Three bytes per entry plus four in front make 13, or 0x0D.
  EXPECT_EQ(q[0], (Bytes{0x0D, 0x78, 0x43, 0x00, 0x20, 0x01, 0x00, 0x5C, 0x01, 0x00, 0x5B, 0x01, 0x00}));
  EXPECT_EQ(DrvLink().ReadList.Header, 0x43);
  // Outstanding: refused, nothing sent.
  EXPECT_EQ(DrvReadList(items, 2, 1), 0);
  EXPECT_EQ(DrvQueueCount(), 1);
  // Gives up the outstanding read; without this the next DrvReadList would be refused with 0.
  DrvForgetReadList();

  // Mode 2 with the high mode bit: no extra entries.
  DrvClearQueue();
  EXPECT_EQ(DrvReadList(items, 2, 6), 1);
  // Mode 6 with two entries is 6 << 6 | 2 = 0x0182, sent low byte first as 0x82, 0x01.
  EXPECT_EQ(Queued()[0], (Bytes{0x0A, 0x78, 0x82, 0x01, 0x20, 0x01, 0x00, 0x5C, 0x01, 0x00}));
  DrvForgetReadList();

  // More entries than the reply's bitmap can describe: not sent.
  DrvClearQueue();
  // Each item has the attr that earned a second entry above, so in mode 1 twenty items ask for
  // forty entries. The refusal must also leave no read marked as outstanding, or later lists would
  // be blocked.
  std::vector<WatchItem> many(20);
  for (auto& it : many) it.attr = 4u << 9;
  EXPECT_EQ(DrvReadList(many.data(), 20, 1), 1);
  EXPECT_EQ(DrvQueueCount(), 0);
  EXPECT_FALSE(DrvReadListOutstanding());
}

TEST_F(BuilderTest, ReadObjectLayout) {
  WatchItem item;
  item.busKey = 0x2046;
  item.sub = 3;
  item.objectLength = 12;
  SetPolling();
  EXPECT_EQ(DrvReadObject(&item, 2), 1);
  // The header again holds the mode above bit 6: mode 2 gives 0x80. Key, sub and object length
  // follow, with the two-byte values low byte first.
  EXPECT_EQ(Queued()[0], (Bytes{0x09, 0x7C, 0x80, 0x00, 0x46, 0x20, 0x03, 0x0C, 0x00}));
  EXPECT_EQ(DrvReadObject(&item, 2), 0);
  // Drops the outstanding read by the item it belongs to, which is why the same request is
  // accepted again on the next line.
  DrvForgetReadsOf(&item, 1);
  EXPECT_EQ(DrvReadObject(&item, 2), 1);
}

TEST_F(BuilderTest, WriteVarCarriesTheStoreFlagAndUpdatesTheSavedCopy) {
  _VC2.DriveImage[0][300] = 0x34;
  _VC2.DriveImage[0][301] = 0x12;
  Settings.DriveOptions = OPT_AUTOSAVE;
  _VxCm._DrvAfeCm.ControlSource[0] = 2;
  // The pointer names the field and the value is read from image 0. Byte 4 is the control source
  // and byte 5 holds the flags, where 0x80 asks the drive to store the value: 0x91 here against
  // 0x11 for the unsaved write below.
  EXPECT_EQ(Build([] { DrvSendVar(&_VC2.DriveImage[0][300]); }),
            (Bytes{0x0A, 0x10, 0x2C, 0x01, 2, 0x91, 0x34, 0x12, 0, 0}));
  // Image 2 is the saved copy. It follows a storing write at once, when the message is built,
  // without waiting for a reply.
  EXPECT_EQ(_VC2.DriveImage[2][300], 0x34);
  EXPECT_EQ(_VC2.DriveImage[2][301], 0x12);

  _VC2.DriveImage[0][300] = 0x99;
  EXPECT_EQ(Build([] { DrvSendVarNoSave(&_VC2.DriveImage[0][300]); })[5], 0x11);
  EXPECT_EQ(_VC2.DriveImage[2][300], 0x34);  // not stored: the saved copy stays
  // The explicit selector replaces the control source, which is still 2, in byte 4.
  EXPECT_EQ(Build([] { DrvSendVarSel(&_VC2.DriveImage[0][300], 5); })[4], 5);

  // The field named in image 1 writes the value of image 0.
  EXPECT_EQ(Build([] { DrvSendVarNoSave(&_VC2.DriveImage[1][300]); })[6], 0x99);

  // Two fields, four bytes apart.
  EXPECT_EQ(CountBuilt([] { DrvSendVarPair(&_VC2.DriveImage[0][300]); }), 2u);

  // Offline view shown, or no descriptor: nothing.
  _VxCm.CurrentViewIndex = 1;
  EXPECT_EQ(CountBuilt([] { DrvSendVar(&_VC2.DriveImage[0][300]); }), 0u);
  _VxCm.CurrentViewIndex = 0;
  uint8_t elsewhere[4] = {};
  EXPECT_EQ(CountBuilt([&] { DrvSendVar(elsewhere); }), 0u);
}

// A variable goes to the drive only while the pages show the connected
// drive (view 0), on each line that writes through the shared step; the
// view is the line's record's to tell.
TEST_F(BuilderTest, WriteVarWaitsForTheLiveViewOnEveryLine) {
  struct KeptHost {
    // The host hooks are shared by all tests, so the copy is put back by the destructor, whichever
    // way the test ends.
    MsgLinkHost kept = DrvHost();
    ~KeptHost() { DrvHost() = kept; }
  } host;
  DrvHost().buildWriteDescriptor = [](const void* a, VarWriteDescriptor& d, uint16_t) {
    d = VarWriteDescriptor{};
    d.bytes[3] = 1 | (2 << 3);
    return a == &_VC2.DriveImage[0][300] || a == &_AFE.DriveImage[0][300];
  };
  DrvHost().writeRoute = [](const void*, uint16_t, uint32_t&, uint32_t&) { return DevWriteRoute::ByKey; };
  const struct {
    const char* line;
    void (*send)(const void*);
    const uint8_t* field;
  } lines[] = {{"VC2", &DrvSendVar, &_VC2.DriveImage[0][300]}, {"AFE", &AfeSendVar, &_AFE.DriveImage[0][300]}};
  // The same field is sent twice with only the view index changed, so the view alone decides
  // between no message and one.
  for (const auto& l : lines) {
    _VxCm.CurrentViewIndex = 1;
    EXPECT_EQ(CountBuilt([&] { l.send(l.field); }), 0u) << l.line << ": the offline view";
    _VxCm.CurrentViewIndex = 0;
    EXPECT_EQ(CountBuilt([&] { l.send(l.field); }), 1u) << l.line << ": the connected drive";
  }
}

TEST_F(BuilderTest, WriteVarThroughTheDictionary) {
  // Uses the real dictionary lookup in place of the fixture's descriptor hook. It gets the
  // addresses of images 0 and 1, so a pointer into either can name a field.
  DrvHost().buildWriteDescriptor = &DevBuildWriteDescriptor;
  DictImages images;
  images.image0 = _VC2.DriveImage[0];
  images.image1 = _VC2.DriveImage[1];
  DevSetLineImages(DictLine::Vc2, images);
  DevInitExtraRanges();
  DevSelectVc2Dictionary();
  const uint32_t pulses = 4096;
  // 4096 is 0x1000, so the value bytes on the wire are 0x00, 0x10, 0x00, 0x00.
  std::memcpy(_VC2.DriveImage[0] + 204, &pulses, 4);
  // "Encoder impulses" under Modbus: the register pair from its first register.
  _VxCm._DrvAfeCm.ControlSource[0] = 1;
  // Key 0x015B goes out low byte first. The flags byte 0x61 contains the pair bit 0x40, which is
  // absent from the 0x22 expected under CANopen.
  EXPECT_EQ(Build([] { DrvSendVar(&_VC2.DriveImage[0][204]); }),
            (Bytes{0x0A, 0x10, 0x5B, 0x01, 0x00, 0x61, 0x00, 0x10, 0x00, 0x00}));
  // Under CANopen: the object, no pair bit; named through image 1.
  _VxCm._DrvAfeCm.ControlSource[0] = 2;
  EXPECT_EQ(Build([] { DrvSendVar(&_VC2.DriveImage[1][204]); }),
            (Bytes{0x0A, 0x10, 0x32, 0x20, 0x00, 0x22, 0x00, 0x10, 0x00, 0x00}));
}

TEST_F(BuilderTest, RepeatedEditsCostOneQueuedMessage) {
  DrvSendPoll();  // the head, in transfer
  // The first write is queued behind the poll, and each later write to the same field replaces the
  // waiting one. Only the last value, 20, is left to send.
  for (uint8_t v = 1; v <= 20; ++v) {
    _VC2.DriveImage[0][40] = v;
    DrvSendVar(&_VC2.DriveImage[0][40]);
  }
  const auto q = Queued();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[1][6], 20);
}

// ---------------------------------------------------------------- block writes
class BlockWriteTest : public BuilderTest {
 protected:
  // The chunks of a transfer as they go out, answering each one.
  std::vector<Bytes> RunTransfer() {
    // Plays the drive's side of a block write: take a chunk, acknowledge it with status 0, and let
    // the reply handler queue the next one. An empty queue or another command ends the transfer.
    std::vector<Bytes> sent;
    // The limit keeps a transfer that never finishes from hanging the test; the longest case here
    // needs three chunks.
    for (int guard = 0; guard < 20; ++guard) {
      const Bytes m = Take();
      if (m.size() < 2 || MsgType(m.data(), Dt()) != CMD_WRITE_BLOCK) break;
      sent.push_back(m);
      Dispatch(Reply(CMD_WRITE_BLOCK, {0}));
    }
    return sent;
  }
  // Block-write headers carry offset and length high byte first, unlike the low-byte-first fields
  // of most other requests: 0x03, 0xF6 is 1014.
  static uint16_t Be(const Bytes& m, int at) { return static_cast<uint16_t>((m[at] << 8) | m[at + 1]); }
};

TEST_F(BlockWriteTest, ChunksOnUsb) {
  struct Case {
    uint32_t length;
    std::vector<uint16_t> chunks;
    std::vector<uint8_t> flags;
  };
  // A USB chunk holds up to 1014 data bytes. Flag 0x01 marks the first chunk, 0x02 the last, and
  // 0x04 asks for storing and appears only with the last. One chunk therefore has 0x07, and a
  // middle chunk has 0x00.
  const Case cases[] = {
      {1014, {1014}, {0x07}},
      {1015, {1014, 1}, {0x01, 0x06}},
      {2000, {1014, 986}, {0x01, 0x06}},
      {3042, {1014, 1014, 1014}, {0x01, 0x00, 0x06}},
  };
  for (const auto& c : cases) {
    TransferDescriptor& t = _VC2.Transfer;
    // The pattern makes a chunk starting at the wrong place show up: the second chunk starts at
    // index 1014, where 1014 * 7 leaves 186 in a byte.
    for (uint32_t i = 0; i < c.length; ++i) t.Staging[100 + i] = static_cast<uint8_t>(i * 7);
    t.StagingImage = nullptr;
    t.Flags.store(0x01);
    t.StartOffset = 100;
    t.CurrentOffset = 100;
    t.EndOffset = 100 + c.length;
    t.TotalLength = c.length;
    t.Done.store(0);
    // Only the first chunk is started by hand; the reply handler builds the others from
    // CurrentOffset.
    DrvWriteBlockChunk(t);
    const auto sent = RunTransfer();
    // Fatal, because the loop below indexes the expected chunks by the number sent.
    ASSERT_EQ(sent.size(), c.chunks.size()) << c.length;
    uint32_t at = 100;
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(sent[i].size(), c.chunks[i] + 7u);
      EXPECT_EQ(Be(sent[i], 2), at) << "big-endian offset";
      EXPECT_EQ(Be(sent[i], 4), c.chunks[i]) << "big-endian length";
      EXPECT_EQ(sent[i][6], c.flags[i]) << c.length << " chunk " << i;
      EXPECT_EQ(sent[i][7], static_cast<uint8_t>((at - 100) * 7));
      at += c.chunks[i];
    }
    EXPECT_EQ(t.Done.load(), 1);
  }
}

TEST_F(BlockWriteTest, OptionBitOnlyInTheLastChunk) {
  TransferDescriptor& t = _VC2.Transfer;
  // Bit 0x02 of the descriptor becomes 0x08 on the wire, where bit 0x01 became 0x04. The last
  // chunk thus has 0x02 | 0x08 = 0x0A and no store flag.
  t.Flags.store(0x02);
  t.StartOffset = t.CurrentOffset = 0;
  t.EndOffset = t.TotalLength = 1500;
  t.Done.store(0);
  DrvWriteBlockChunk(t);
  const auto sent = RunTransfer();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0][6], 0x01);
  EXPECT_EQ(sent[1][6], 0x0A);
  EXPECT_TRUE(LinkQueue().Head == nullptr);
}

TEST_F(BlockWriteTest, RangeWriteIsDoneOnlyAfterItsLastChunk) {
  Settings.DeviceType = kDeviceVc2Ethernet;
  for (int i = 0; i < 1400; ++i) _VC2.DriveImage[0][1000 + i] = static_cast<uint8_t>(i);
  DrvWriteImageRange(&_VC2.DriveImage[0][1000], 1400);
  EXPECT_EQ(_VC2.Transfer.Done.load(), 0);
  const Bytes first = Take();
  // An Ethernet chunk holds 1352 data bytes, so 1400 bytes split into 1352 and 48, each behind a
  // 7-byte head.
  ASSERT_EQ(first.size(), 1352u + 7);
  EXPECT_EQ(first[6], 0x01);
  Dispatch(Reply(CMD_WRITE_BLOCK, {0}));
  EXPECT_EQ(_VC2.Transfer.Done.load(), 0) << "one chunk of two is not a complete transfer";
  const Bytes second = Take();
  ASSERT_EQ(second.size(), 48u + 7);
  EXPECT_EQ(Be(second, 2), 1000 + 1352);
  EXPECT_EQ(second[6], 0x06);  // last, store
  // The image was filled with the low byte of the index, and 1352 leaves 72.
  EXPECT_EQ(second[7], static_cast<uint8_t>(1352));
  Dispatch(Reply(CMD_WRITE_BLOCK, {0}));
  EXPECT_EQ(_VC2.Transfer.Done.load(), 1);
  // A stray acknowledgement moves nothing.
  Dispatch(Reply(CMD_WRITE_BLOCK, {0}));
  EXPECT_EQ(DrvQueueCount(), 0);
}

TEST_F(BlockWriteTest, RangeWriteRefusals) {
  // Range writes accept only addresses in image 0, whereas a single variable may also be named
  // through image 1.
  DrvWriteImageRange(&_VC2.DriveImage[1][10], 4);
  ASSERT_EQ(CoreMessages().size(), 1u);
  EXPECT_EQ(CoreMessages()[0].Text, L"Indirizzo fuori campo");
  EXPECT_EQ(CoreMessages()[0].Caption, L"Attenzione");
  EXPECT_EQ(CoreMessages()[0].Flags, 51u);
  Settings.UiLanguage = 1;
  // On USB an unsaved range must stay below the full chunk size: 1014 bytes are refused here, and
  // 1013 are accepted at the end of the test.
  DrvWriteImageRangeNoSave(&_VC2.DriveImage[0][10], 1014);
  ASSERT_EQ(CoreMessages().size(), 2u);
  EXPECT_EQ(CoreMessages()[1].Text, L"Size out of range");
  EXPECT_EQ(CoreMessages()[1].Caption, L"Attention");
  // A range running past the end of the image.
  DrvWriteImageRange(&_VC2.DriveImage[0][8180], 8);
  EXPECT_EQ(CoreMessages().size(), 3u);
  EXPECT_EQ(DrvQueueCount(), 0);
  // 1013 bytes on USB: one chunk with first, last and (NoSave) no store.
  DrvWriteImageRangeNoSave(&_VC2.DriveImage[0][10], 1013);
  EXPECT_EQ(Take()[6], 0x03);
}

// The user-interface thread starts writes while the link thread answers the
// chunks of the one before (a page sending several values in a row): each
// chunk that goes out lies whole inside one written range and carries that
// range's bytes, never offsets of one range with the length of another.
TEST_F(BlockWriteTest, WritesStartedWhileTheLinkAnswersChunksStayWhole) {
  Settings.DeviceType = kDeviceVc2Ethernet;
  struct Range {
    uint32_t at, length;
  };
  // The ranges do not overlap and need two, one and two Ethernet chunks. A chunk mixing two writes
  // falls outside all of them: offset 3000 with length 1352 would end at 4352, past 3100.
  const Range ranges[] = {{1000, 1400}, {3000, 100}, {5000, 2000}};
  // The product alone repeats every 256 bytes; adding i >> 8 makes bytes 256 apart differ, so data
  // taken from a wrong offset is noticed.
  for (uint32_t i = 0; i < kDriveImageSize; ++i) _VC2.DriveImage[0][i] = static_cast<uint8_t>(i * 13 + (i >> 8));
  std::atomic<bool> stop{false};
  // Filled by the link thread only and read after join, so it needs no lock.
  std::vector<Bytes> sent;
  std::thread link([&] {
    // What the link thread does with each request: send it, hand the
    // answer to the reply handlers.
    for (;;) {
      const Bytes m = Take();
      if (m.size() >= 7 && MsgType(m.data(), Dt()) == CMD_WRITE_BLOCK) {
        sent.push_back(m);
        Dispatch(Reply(CMD_WRITE_BLOCK, {0}));
        continue;
      }
      if (stop.load()) break;  // the last write's chunks are all out
      std::this_thread::yield();
    }
  });
  for (int round = 0; round < 300; ++round) {
    const Range& r = ranges[round % 3];
    DrvWriteImageRange(&_VC2.DriveImage[0][r.at], static_cast<uint16_t>(r.length));
    // The pause lets the link thread drain some transfers, while the other rounds start a write on
    // top of a running one. As 7 and 3 share no factor, the pauses fall after each range in turn.
    if (round % 7 == 0) Sleep(1);
  }
  stop.store(true);
  link.join();
  // Without a chunk the loop below would pass having checked nothing.
  ASSERT_FALSE(sent.empty());
  for (const Bytes& m : sent) {
    const uint32_t at = Be(m, 2), length = Be(m, 4);
    ASSERT_EQ(m.size(), length + 7u);
    bool inside = false;
    for (const Range& r : ranges) inside |= at >= r.at && at + length <= r.at + r.length;
    ASSERT_TRUE(inside) << "chunk at " << at << " of " << length;
    // The image does not change once the threads run, so it can still serve as the reference after
    // the join.
    EXPECT_EQ(Bytes(m.begin() + 7, m.end()), Bytes(_VC2.DriveImage[0] + at, _VC2.DriveImage[0] + at + length));
  }
}

TEST_F(BlockWriteTest, ChunkOutsideTheStagingImageIsNotBuilt) {
  TransferDescriptor& t = _VC2.Transfer;
  t.StartOffset = t.CurrentOffset = 8000;
  t.EndOffset = 9000;
  t.TotalLength = 1000;
  DrvWriteBlockChunk(t);
  t.EndOffset = 8100;
  // With CurrentOffset equal to EndOffset nothing is left to send, and no empty chunk may be
  // built.
  t.CurrentOffset = 8100;
  DrvWriteBlockChunk(t);
  EXPECT_EQ(DrvQueueCount(), 0);
}

// ---------------------------------------------------------------- firmware
class FirmwareTest : public BuilderTest {
 protected:
  void SetUp() override {
    BuilderTest::SetUp();
    _UsbFlshDat& f = _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat;
    for (uint32_t r = 0; r < 3; ++r) {
      // A record is a 4-byte address and 256 data bytes, 260 in all. The addresses follow on
      // without gaps, and the data pattern starts at a different value in each record.
      f.Records[r].Address = 0x00102000 + 256 * r;
      for (int i = 0; i < 256; ++i) f.Records[r].Data[i] = static_cast<uint8_t>(r * 31 + i);
    }
    f.RecordCount.store(3);
  }
};

TEST_F(FirmwareTest, BlockZeroCarriesTheTransferHeader) {
  _UsbFlshDat& f = _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat;
  uint32_t offset = 0;
  const Bytes b0 = Build([&] { DrvFwBlock(0, offset); });
  // 9 bytes of head, 128 of transfer header and 260 of the first record make 397. That does not
  // fit in one length byte, so the length is read through MsgLength.
  ASSERT_EQ(b0.size(), 397u);
  EXPECT_EQ(MsgLength(b0.data(), 1), 397);
  EXPECT_EQ(b0[2], 1);
  EXPECT_EQ(b0[3] | b0[4] << 8 | b0[5] << 16 | b0[6] << 24, 0);
  EXPECT_EQ(b0[7] | b0[8] << 8, 388);
  const uint8_t* h = b0.data() + 9;
  EXPECT_EQ(h[0], 1);
  EXPECT_EQ(h[1], 0);
  EXPECT_EQ(h[16] | h[17] << 8 | h[18] << 16 | h[19] << 24, 0x00102000);
  EXPECT_EQ(h[20] | h[21] << 8, 3);
  // This checksum covers all three records, 780 bytes, although block 0 carries only the first.
  // The records must therefore be complete before the transfer starts.
  EXPECT_EQ(h[24] | h[25] << 8, Crc16Modbus(f.Records, 3 * 260));
  // The header ends with a checksum over its own first 126 bytes, so it has to be computed after
  // every other header field is filled in.
  EXPECT_EQ(h[126] | h[127] << 8, Crc16Modbus(h, 126));
  EXPECT_EQ(std::memcmp(b0.data() + 137, &f.Records[0], 260), 0);
  // The offset is advanced by the payload just built and feeds the next call: 128 + 260 = 388,
  // then 388 + 260 = 648. Blocks must be built in order for it to be right.
  EXPECT_EQ(offset, 388u);

  const Bytes b1 = Build([&] { DrvFwBlock(1, offset); });
  ASSERT_EQ(b1.size(), 269u);
  EXPECT_EQ(b1[3] | b1[4] << 8, 388);
  EXPECT_EQ(b1[7] | b1[8] << 8, 260);
  EXPECT_EQ(std::memcmp(b1.data() + 9, &f.Records[1], 260), 0);
  EXPECT_EQ(offset, 648u);
  EXPECT_TRUE(LinkQueue().Head->flags & MSG_EXCLUSIVE);
  // Past the record count: nothing.
  EXPECT_EQ(CountBuilt([&] { DrvFwBlock(3, offset); }), 0u);
}

TEST_F(FirmwareTest, StepWalksStartStepsRecordsAndTheEnd) {
  ComCtrlRecord& c = _VxCm._DrvAfeCm._Comx._ComCtrl;
  DrvLink().LinkMode.store(0);
  DrvLink().RequestedLinkMode.store(0);
  std::vector<Bytes> sent;
  // Acts as the drive for one step: record the message and reply with the given status. The third
  // byte tells the kind: 0 start, 1 block, 2 end, 3 status request. The end message gets no reply.
  auto answer = [&](uint8_t status) {
    const Bytes m = Take();
    sent.push_back(m);
    if (m.size() > 2 && m[2] != 2) Dispatch(Reply(CMD_FW_CONTAINER, {status}));
  };
  // Fixes the tick count so that the recorded start time can be compared exactly.
  FakeTickClock clock(5000);
  DrvFwStep();
  EXPECT_EQ(c.StartTick.load(), 5000u);
  EXPECT_EQ(c.UsbFlshDat.ContainerTransferPhase.load(), 1);
  EXPECT_EQ(c.UsbFlshDat.FlashProgress.Colour.load(), 0x80FFu);
  // Counts the start steps 0 to 17, not the records.
  EXPECT_EQ(c.UsbFlshDat.FlashProgress.Total.load(), 18u);
  EXPECT_EQ(c.UsbFlshDat.FlashPhase.load(), 2);
  answer(0);  // start 0 answered "busy": a status request follows
  answer(1);  // the status request answered "done": start 1
  for (int i = 0; i < 16; ++i) answer(1);
  EXPECT_EQ(c.StepIndex.load(), 17);
  answer(1);  // start 17 done: records
  EXPECT_EQ(c.UsbFlshDat.ContainerTransferPhase.load(), 2);
  answer(1);  // block 0
  answer(1);  // block 1
  answer(1);  // block 2 done: the end message
  EXPECT_EQ(c.UsbFlshDat.ContainerTransferPhase.load(), 3);
  // Start 0, one status request, starts 1 to 17 and three blocks make 22; the end message is still
  // queued.
  ASSERT_EQ(sent.size(), 22u);
  EXPECT_EQ(sent[0], (Bytes{0x04, 0x08, 0, 0}));
  EXPECT_EQ(sent[1], (Bytes{0x03, 0x08, 3}));
  EXPECT_EQ(sent[2], (Bytes{0x04, 0x08, 0, 1}));
  EXPECT_EQ(sent[18], (Bytes{0x04, 0x08, 0, 17}));
  EXPECT_EQ(sent[19].size(), 397u);
  EXPECT_EQ(sent[20].size(), 269u);
  EXPECT_EQ(sent[21].size(), 269u);
  EXPECT_EQ(sent[21][3] | sent[21][4] << 8, 388 + 260);
  const Bytes end = Take();
  EXPECT_EQ(end, (Bytes{0x03, 0x08, 2}));
  DrvFwStep();  // state 3: back to normal operation
  EXPECT_EQ(DrvLink().LinkMode.load(), 1);
  EXPECT_EQ(DrvLink().RequestedLinkMode.load(), 1);
  EXPECT_EQ(DrvLink().ModeChanged.load(), 1);
  EXPECT_TRUE(c.UsbFlshDat.FlashStatusFlags.load() & 0x10);
  EXPECT_EQ(c.UsbFlshDat.FlashPhase.load(), 0);
  // The link is down again, so ordinary requests are dropped until the drive has been connected
  // anew.
  EXPECT_FALSE(LinkFlagTest(0, LF0_LINK_UP));
}

// ---------------------------------------------------------------- connect
TEST_F(BuilderTest, LinkStartIdentifiesThenReadsTheImage) {
  DrvLinkStart();
  DrvLinkStart();
  EXPECT_EQ(QueuedCommands(), (std::vector<uint8_t>{CMD_CONNECT})) << "one identity request at a time";
  // Identity accepted and fresh: the queue is cleared and the image read starts.
  DrvEnqueue(Msg(CMD_TERMINAL, {'z'}), 0);
  // Sets by hand what an accepted identity reply leaves behind, plus two flags that the start of a
  // new image read must clear.
  LinkFlagSet(0, LF0_IDENTITY_OK | LF0_IDENTITY_FRESH);
  LinkFlagSet(1, LF1_IMAGE_READ | LF1_NORMAL_COM);
  // Non-zero values, so that the checks below prove a reset.
  _VC2.RemoteControlWord = 0x55;
  _VC2.I2tTestEnable = 1;
  DrvLinkStart();
  const auto q = Queued();
  // The queued terminal message is gone. In its place come the control word set to 0, the wave
  // generator switched off and the first image read, cut to the USB limit of 1017.
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0], (Bytes{0x05, 0x20, 10, 0, 0}));
  EXPECT_EQ(q[1], (Bytes{0x05, 0x38, 1, 0, 0}));
  EXPECT_EQ(q[2], (Bytes{0x06, 0x0C, 0, 0, 0xF9, 0x03}));
  EXPECT_FALSE(LinkFlagTest(0, LF0_IDENTITY_FRESH));
  EXPECT_FALSE(LinkFlagTest(1, LF1_IMAGE_READ));
  EXPECT_FALSE(LinkFlagTest(1, LF1_NORMAL_COM));
  EXPECT_EQ(_VC2.RemoteControlWord, 0);
  EXPECT_EQ(_VC2.I2tTestEnable, 0);
  EXPECT_EQ(DrvLink().ImageRead.ExpectedCount, 1017);
  // The fresh flag was used up by the call before, so this one queues nothing more.
  DrvLinkStart();
  EXPECT_EQ(DrvQueueCount(), 3) << "runs once per identity";
}

}  // namespace

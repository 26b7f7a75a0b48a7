// The receive side of the VC1 link: frame collection (gap rule, check,
// command range) and the reply handlers, fed without a port.
#include <cstring>
#include <ostream>
#include <string>

#include "Vc1TestSupport.h"
#include "core/DevWatch.h"
#include "platform/sys/Sync.h"
#include "tests/support/Bytes.h"

using namespace vc1test;

namespace {

class Vc1Replies : public Vc1Fixture {};

// ---------------------------------------------------------------- frames
TEST_F(Vc1Replies, AFrameIsCollectedAcrossArrivalsUnlessTheGapExceeds80ms) {
  const Bytes f = Frame(CMD_SET_PROC, {1, 2, 3, 4});
  // 80 ms apart: one frame.
  SerialRxBytes(f.data(), 3, 1000);
  EXPECT_FALSE(ReplySignalled());
  SerialRxBytes(f.data() + 3, f.size() - 3, 1080);
  EXPECT_TRUE(ReplySignalled());
  // 81 ms apart: the second part starts a new frame and is not taken.
  SerialRxBytes(f.data(), 3, 2000);
  SerialRxBytes(f.data() + 3, f.size() - 3, 2081);
  EXPECT_FALSE(ReplySignalled());
  // The next whole frame after a pause is taken again.
  SerialRxBytes(f.data(), f.size(), 3000);
  EXPECT_TRUE(ReplySignalled());
}

TEST_F(Vc1Replies, BadFramesAreDroppedWithoutAReply) {
  Bytes corrupt = Frame(CMD_SET_PROC, {1, 2});
  corrupt[2] ^= 0x01;
  const Bytes unknownCommand = Frame(40, {1});
  const Bytes ownConnect = Frame(CMD_CONNECT, {3, 22});  // 6 bytes: an echo of our frame
  const struct {
    const char* name;
    Bytes frame;
  } cases[] = {{"bad check", corrupt}, {"command 40", unknownCommand}, {"6-byte connect", ownConnect}};
  uint32_t tick = 1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Receive(c.frame, tick += 200);
    EXPECT_FALSE(ReplySignalled());
    EXPECT_EQ(_VC1.Link.RxCount, 0);
  }
  EXPECT_EQ(_VC1.Link.FramesRejected.load(), 2u);
  // A command without a handler still answers the request.
  Receive(Frame(17, {}), tick += 200);
  EXPECT_TRUE(ReplySignalled());
}

TEST_F(Vc1Replies, TheSenderStartsEachReplyFromAnEmptyBuffer) {
  const Bytes f = Frame(CMD_SET_PROC, {});
  SerialRxBytes(f.data(), 2, 1000);  // a stale beginning
  SerialWriteFrame(_VC1.Link.PollFrame);  // no port: only the receive reset
  SerialRxBytes(f.data(), f.size(), 1001);
  EXPECT_TRUE(ReplySignalled());
}

TEST_F(Vc1Replies, AFrameThatWouldOverflowTheBufferIsDiscarded) {
  Bytes junk(3000, 0xFF);
  SerialRxBytes(junk.data(), junk.size(), 1000);
  EXPECT_EQ(_VC1.Link.RxCount, 3000);
  SerialRxBytes(junk.data(), 990, 1001);  // 3990: does not fit
  EXPECT_EQ(_VC1.Link.RxCount, 0);
}

// ---------------------------------------------------------------- status
Bytes StatusBlock(bool newLayout, uint16_t flags) {
  Bytes b;
  PutBe16(b, flags);
  b.push_back(0xAB);  // word2, kept as received
  b.push_back(0xCD);
  PutBe32(b, 0x00010002);
  if (newLayout) {
    PutBe16(b, 11);
    PutBe16(b, 12);
    PutBe32(b, 0xFFFFFFFE);
  } else {
    b.push_back(0x12);  // last word, as received
    b.push_back(0x34);
    PutBe16(b, 11);
    PutBe16(b, 12);
    PutBe16(b, 0xFFFE);
  }
  for (uint16_t v = 21; v <= 25; ++v) PutBe16(b, v);
  if (newLayout) {
    b.push_back(0x12);
    b.push_back(0x34);
  } else {
    PutBe16(b, 0);
  }
  return b;
}

TEST_F(Vc1Replies, StatusLayoutsOfFirmware308And309) {
  uint16_t raw2, rawLast;
  const uint8_t w2[2] = {0xAB, 0xCD}, wl[2] = {0x12, 0x34};
  std::memcpy(&raw2, w2, 2);
  std::memcpy(&rawLast, wl, 2);
  for (uint16_t fw : {0x0308, 0x0309, 0x0316}) {
    SCOPED_TRACE(fw);
    const Bytes b = StatusBlock(fw >= 0x0309, 0x0028);
    const Vc1StatusRecord s = Vc1DecodeStatus(b.data(), fw);
    EXPECT_EQ(s.Flags, 0x0028);
    EXPECT_EQ(s.Word2, raw2);
    EXPECT_EQ(s.AlarmWord, 0x00010002u);
    EXPECT_EQ(s.ValueA, 11);
    EXPECT_EQ(s.ValueB, 12);
    EXPECT_EQ(s.ValueC, -2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.ValueDH[i], 21 + i);
    EXPECT_EQ(s.LastWord, rawLast);
  }
  // 3.08 reads a 16-bit value C: 0x0001FFFE would be 131070 in 3.09.
  Bytes b = StatusBlock(true, 0);
  b[12] = 0x00, b[13] = 0x01, b[14] = 0xFF, b[15] = 0xFE;
  EXPECT_EQ(Vc1DecodeStatus(b.data(), 0x0309).ValueC, 131070);
  EXPECT_EQ(Vc1DecodeStatus(b.data(), 0x0308).ValueC, -2);
}

TEST_F(Vc1Replies, BootLoaderStatusKeepsOnlyTheFlags) {
  const Bytes b = StatusBlock(true, 0x0005);
  const Vc1StatusRecord s = Vc1DecodeStatus(b.data(), 0x0316);
  Vc1StatusRecord zero{};
  zero.Flags = 0x0005;
  EXPECT_EQ(std::memcmp(&s, &zero, sizeof s), 0);
}

TEST_F(Vc1Replies, PollReplyRefreshesTheStatusAndItsFlags) {
  _VC1.Link.FirmwareVersion.store(0x0316);
  Receive(Frame(CMD_POLL, StatusBlock(true, VC1_ST_WRITE_HOLD)));
  EXPECT_TRUE(ReplySignalled());
  EXPECT_EQ(_VC1.Status.ValueC, -2);
  EXPECT_EQ(_VC1.Link.StatusFlags.load(), VC1_ST_WRITE_HOLD);
  // A short status is refused whole (the sender asks again) and counted.
  Receive(Frame(CMD_POLL, {0x00, 0x20}), 2000);
  EXPECT_FALSE(ReplySignalled());
  EXPECT_EQ(_VC1.Status.Flags, VC1_ST_WRITE_HOLD);
  EXPECT_EQ(_VC1.Status.ValueC, -2);
  EXPECT_EQ(_VC1.Replies.Short.load(), 1u);
  // From the boot loader the flags are enough.
  Receive(Frame(CMD_POLL, {0x00, 0x01}), 3000);
  EXPECT_TRUE(ReplySignalled());
  EXPECT_EQ(_VC1.Status.Flags, VC1_ST_BOOT_LOADER);
  EXPECT_EQ(_VC1.Status.ValueC, 0);
}

// ---------------------------------------------------------------- identity
Bytes Identity(uint32_t code, uint8_t major, uint8_t minor, uint16_t flags, const std::string& name) {
  Bytes b;
  PutBe32(b, 0x11223344);
  PutBe32(b, code);
  PutBe32(b, 0x55667788);
  b.push_back(major);
  b.push_back(minor);
  PutBe16(b, flags);
  Bytes n(36, 0);
  std::memcpy(n.data(), name.data(), std::min<std::size_t>(name.size(), 36));
  b.insert(b.end(), n.begin(), n.end());
  return b;
}

TEST_F(Vc1Replies, IdentityDecidesCompatibility) {
  const struct {
    const char* name;
    uint8_t requestedMode;
    uint8_t major;
    uint16_t flags;
    bool compatible;
  } cases[] = {
      {"data version 3, normal mode", 1, 3, 0, true},
      {"requested mode 0", 0, 3, 0, false},
      {"other major", 1, 2, 0, false},
      {"boot loader", 1, 3, 1, false},
  };
  uint32_t tick = 1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    _VC1.Link.RequestedMode.store(c.requestedMode);
    _VC1.Link.LinkFlags[0].store(c.compatible ? 0 : VC1_LF0_COMPATIBLE);
    Receive(Frame(CMD_CONNECT, Identity(1, c.major, 9, c.flags, "X")), tick += 200);
    EXPECT_TRUE(ReplySignalled());
    EXPECT_EQ((_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE) != 0, c.compatible);
    EXPECT_EQ(_VC1.Link.StatusFlags.load() & VC1_ST_BOOT_LOADER, c.flags & 1);
  }
}

TEST_F(Vc1Replies, IdentityStoresNamesVersionsAndTheDriveSizeTable) {
  _VC1.Link.RequestedMode.store(1);
  Receive(Frame(CMD_CONNECT, Identity(787544, 3, 9, 0, std::string(40, 'N'))));
  EXPECT_EQ(_VC1.Link.DeviceCode.load(), 787544u);
  EXPECT_EQ(_VC1.Link.IdentityWord2.load(), 0x55667788u);
  const uint32_t word0 = _VC1.Link.Identity.Word0;  // packed record: copy first
  EXPECT_EQ(word0, 0x11223344u);
  EXPECT_EQ(std::string(_VC1.Link.VersionText), "Software Vers: 3.09");
  EXPECT_EQ(std::string(_VC1.Link.DriveName), std::string(31, 'N'));
  EXPECT_EQ(_VC1.Link.DriveSizeTable.load(), 1);
  EXPECT_EQ(_VC1.Link.LineFlags.load() & VC1_LINE_IDENTITY, 0);
  EXPECT_EQ(_VC1.Link.StatusLength.load(), 28);
  EXPECT_EQ(_VC1.Link.FirmwareVersion.load(), 0x0309);
  // Bit 1 of the flags sets the identity flag for that device code.
  Receive(Frame(CMD_CONNECT, Identity(787544, 3, 9, 2, "A")), 2000);
  EXPECT_EQ(_VC1.Link.LineFlags.load() & VC1_LINE_IDENTITY, VC1_LINE_IDENTITY);
  // Other device codes: five rows and the identity flag.
  _VC1.Link.LineFlags.store(0);
  Receive(Frame(CMD_CONNECT, Identity(123, 3, 9, 0, "B")), 3000);
  EXPECT_EQ(_VC1.Link.DriveSizeTable.load(), 0);
  EXPECT_EQ(_VC1.Link.LineFlags.load() & VC1_LINE_IDENTITY, VC1_LINE_IDENTITY);
  // From the boot loader its version is kept apart.
  Receive(Frame(CMD_CONNECT, Identity(123, 1, 7, 1, "C")), 4000);
  EXPECT_EQ(_VC1.Link.BootLoaderVersion[0].load(), 1);
  EXPECT_EQ(_VC1.Link.BootLoaderVersion[1].load(), 7);
  EXPECT_EQ(std::string(_VC1.Link.VersionText), "Software Vers: 3.09");
}

// ---------------------------------------------------------------- image read
class Vc1ImageRead : public Vc1Replies {
 protected:
  void StartRead() {
    OpenGate();
    _VC1.Link.ImageReadOffset.store(0);
    _VC1.Link.ImageReadLength.store(251);
    _VC1.Link.ImageReadActive.store(1);
    for (int i = 0; i < 2412; ++i) image[i] = static_cast<uint8_t>(i * 7 + 1);
  }
  Bytes Chunk(uint16_t offset, uint16_t n) { return Bytes(image + offset, image + offset + n); }
  uint8_t image[2412];
};

TEST_F(Vc1ImageRead, NineChunksOf251AndOneOf153ThenTheImageIsPublished) {
  StartRead();
  image[20] = 0;  // no data version: the program stamps its own
  uint32_t tick = 1000;
  std::vector<std::pair<int, int>> asked;
  uint16_t offset = 0;
  for (int i = 0; i < 10; ++i) {
    const uint16_t n = _VC1.Link.ImageReadLength.load();
    asked.emplace_back(offset, n);
    EXPECT_EQ(_VC1.DriveImage[0][100], 0) << "published before the last chunk";
    SerialClearQueue();
    Receive(Frame(CMD_READ_BLOCK, Chunk(offset, n)), tick += 200);
    ASSERT_TRUE(ReplySignalled());
    offset = static_cast<uint16_t>(offset + n);
    if (i < 9) {
      const auto q = QueuedBodies();
      ASSERT_EQ(q.size(), 1u);
      EXPECT_EQ(q[0][2] << 8 | q[0][3], offset);
    }
  }
  std::vector<std::pair<int, int>> expected;
  for (int i = 0; i < 9; ++i) expected.emplace_back(251 * i, 251);
  expected.emplace_back(2259, 153);
  EXPECT_EQ(asked, expected);
  image[20] = 3;
  image[21] = 22;
  EXPECT_EQ(std::memcmp(_VC1.DriveImage[0], image, 2412), 0);
  EXPECT_EQ(std::memcmp(_VC1.DriveImage[2], image, 2412), 0);
  EXPECT_TRUE(_VC1.Link.LinkFlags[1].load() & VC1_LF1_IMAGE_READ);
  EXPECT_EQ(SerialQueueSnapshot().size(), 0u);
}

TEST_F(Vc1ImageRead, AShortChunkIsRefusedAndNotStored) {
  StartRead();
  Receive(Frame(CMD_READ_BLOCK, Chunk(0, 250)));
  EXPECT_FALSE(ReplySignalled());
  EXPECT_EQ(_VC1.Link.ImageReadOffset.load(), 0);
  EXPECT_EQ(_VC1.Link.ImageAssembly[0], 0);
  EXPECT_EQ(SerialQueueSnapshot().size(), 0u);
  Receive(Frame(CMD_READ_BLOCK, Chunk(0, 251)), 2000);
  EXPECT_TRUE(ReplySignalled());
  EXPECT_EQ(_VC1.Link.ImageReadOffset.load(), 251);
}

TEST_F(Vc1ImageRead, TheNormaliserRunsOnTheAssembledImage) {
  StartRead();
  _VC1.Link.ImageReadOffset.store(2259);
  _VC1.Link.ImageReadLength.store(153);
  Vc1Hooks().PrepareImage = [](uint8_t* img) { img[0] = 0x5A; };
  Receive(Frame(CMD_READ_BLOCK, Chunk(2259, 153)));
  EXPECT_EQ(_VC1.DriveImage[0][0], 0x5A);
  EXPECT_EQ(_VC1.DriveImage[0][2411], image[2411]);
}

// ---------------------------------------------------------------- other replies
TEST_F(Vc1Replies, AlarmLogGoesToTheLiveAndSavedImages) {
  Bytes log;
  for (int i = 0; i < 17; ++i) log.push_back(static_cast<uint8_t>(0x40 + i));
  _VC1.Link.LinkFlags[1].store(VC1_LF1_READ_LISTS);
  Receive(Frame(CMD_READ_ALARM_LOG, log));
  for (int img : {0, 2}) {
    EXPECT_EQ(_VC1.DriveImage[img][3], 0x50);
    EXPECT_EQ(_VC1.DriveImage[img][4], 0x40);
    EXPECT_EQ(_VC1.DriveImage[img][19], 0x4F);
    EXPECT_EQ(_VC1.DriveImage[img][20], 0);
  }
  EXPECT_EQ(_VC1.Link.LinkFlags[1].load(), VC1_LF1_READ_LISTS | VC1_LF1_ALARM_LOG);
  // Too short: refused.
  DrainReplies();
  Receive(Frame(CMD_READ_ALARM_LOG, Bytes(16, 1)), 2000);
  EXPECT_FALSE(ReplySignalled());
  EXPECT_EQ(_VC1.DriveImage[0][4], 0x40);
}

TEST_F(Vc1Replies, ReadListFillsTheItemsOfThePresenceBitmap) {
  OpenGate();
  _VC1.Link.LinkFlags[1].store(VC1_LF1_READ_LISTS);
  uint8_t dest[5][4] = {};
  WatchItem items[5];
  for (int i = 0; i < 5; ++i) {
    items[i].busKey = static_cast<uint16_t>(i);
    items[i].readBack = dest[i];
    items[i].attr = (i == 2 ? 4u : 2u) << 5;  // sizes 2, 2, 4, 2, 2
  }
  ASSERT_TRUE(Vc1ReadList(items, 5));
  Receive(Frame(CMD_READ_LIST, {0x00, 0x00, 0x00, 0x05, 0xA1, 0xA2, 0xC1, 0xC2, 0xC3, 0xC4}));
  EXPECT_TRUE(ReplySignalled());
  // Values arrive most significant byte first and are kept in host order.
  EXPECT_EQ(Bytes(dest[0], dest[0] + 4), (Bytes{0xA2, 0xA1, 0, 0}));
  EXPECT_EQ(Bytes(dest[1], dest[1] + 4), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(Bytes(dest[2], dest[2] + 4), (Bytes{0xC4, 0xC3, 0xC2, 0xC1}));
  EXPECT_EQ(_VC1.Link.ReadListPending.load(), 0);
  // A frame too short for its bitmap stores nothing and stays pending for
  // the second try.
  ASSERT_TRUE(Vc1ReadList(items, 5));
  std::memset(dest, 0, sizeof dest);
  Receive(Frame(CMD_READ_LIST, {0x00, 0x00, 0x00, 0x05, 0xA1, 0xA2, 0xC1}), 2000);
  EXPECT_FALSE(ReplySignalled());
  EXPECT_EQ(dest[0][0], 0);
  EXPECT_EQ(_VC1.Link.ReadListPending.load(), 1);
  EXPECT_EQ(_VC1.Replies.Short.load(), 1u);
  Receive(Frame(CMD_READ_LIST, {0x00, 0x00, 0x00, 0x05, 0xA1, 0xA2, 0xC1, 0xC2, 0xC3, 0xC4}), 3000);
  EXPECT_TRUE(ReplySignalled());
  EXPECT_EQ(dest[0][0], 0xA2);
  EXPECT_EQ(dest[2][3], 0xC1);
}

Bytes ResultBlock(uint8_t code, const Bytes& data) {
  Bytes b{code};
  b.insert(b.end(), 28, 0);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

TEST_F(Vc1Replies, ResultBlocksAreStoredInHostOrderAndBounded) {
  uint32_t tick = 1000;
  // Block 4 announcing 40 bytes of text keeps 32.
  Bytes text{40};
  for (int i = 0; i < 40; ++i) text.push_back(static_cast<uint8_t>('a' + i % 26));
  Receive(Frame(CMD_REQ_BLOCK, ResultBlock(4, text)), tick += 200);
  EXPECT_EQ(std::string(_VC1.Link.Results.Text1, 32), std::string(reinterpret_cast<char*>(text.data() + 1), 32));
  // Block 5 announcing more than it carries is refused.
  DrainReplies();
  Receive(Frame(CMD_REQ_BLOCK, ResultBlock(5, {30, 'h', 'i'})), tick += 200);
  EXPECT_FALSE(ReplySignalled());
  EXPECT_EQ(std::string(_VC1.Link.Results.Text2), "");
  Receive(Frame(CMD_REQ_BLOCK, ResultBlock(5, {2, 'h', 'i'})), tick += 200);
  EXPECT_EQ(std::string(_VC1.Link.Results.Text2), "hi");
  // Block 1: two numbers, four bytes as received.
  Receive(Frame(CMD_REQ_BLOCK, ResultBlock(1, {0x01, 0x02, 0x03, 0x04, 9, 8, 7, 6})), tick += 200);
  EXPECT_EQ(_VC1.Link.Results.TransferResult, 0x0304);
  uint16_t first;
  std::memcpy(&first, _VC1.Link.Results.Block1, 2);
  EXPECT_EQ(first, 0x0102);
  EXPECT_EQ(_VC1.Link.Results.Block1[7], 6);
  EXPECT_TRUE(_VC1.Link.LinkFlags[1].load() & VC1_LF1_BLOCK1);
  // Block 2.
  Receive(Frame(CMD_REQ_BLOCK, ResultBlock(2, {0xFF, 0xFF, 0xFF, 0xFE, 0x33})), tick += 200);
  EXPECT_EQ(_VC1.Link.Results.Block2Value, -2);
  EXPECT_EQ(_VC1.Link.ProcedureStatus.load(), 0x33);
  EXPECT_TRUE(_VC1.Link.LinkFlags[1].load() & VC1_LF1_RESULT_BLOCK);
  // Block 9: the chunk's own entries (count 3), from its start, wrapping
  // at 256; they reach the cogging table of the live image; the entry
  // after them is the next chunk's and stays.
  constexpr uint16_t kTable = kVc1CoggingTableOffset;
  _VC1.DriveImage[0][kTable + 1] = 0x11;
  _VC1.Link.Results.Ring[1] = 0x11;
  Bytes b9{1, 2, 0, 5, 0, 0, 0, 6, 0x00, 0xFE, 0x00, 0x03, 0xD0, 0xD1, 0xD2, 0xD3};
  Receive(Frame(CMD_REQ_BLOCK, ResultBlock(9, b9)), tick += 200);
  EXPECT_EQ(_VC1.Link.Results.Ring[254], 0xD0);
  EXPECT_EQ(_VC1.Link.Results.Ring[255], 0xD1);
  EXPECT_EQ(_VC1.Link.Results.Ring[0], 0xD2);
  EXPECT_EQ(_VC1.Link.Results.Ring[1], 0x11);
  EXPECT_EQ(_VC1.DriveImage[0][kTable + 254], 0xD0);
  EXPECT_EQ(_VC1.DriveImage[0][kTable + 255], 0xD1);
  EXPECT_EQ(_VC1.DriveImage[0][kTable + 0], 0xD2);
  EXPECT_EQ(_VC1.DriveImage[0][kTable + 1], 0x11);
  EXPECT_EQ(_VC1.Link.Results.RingIndex, 1);
  EXPECT_EQ(_VC1.Link.Results.RingFlags & 0x08, 0x08);
  EXPECT_EQ(_VC1.Link.Results.Block9Value32, 6u);
  // A start index beyond the table wraps (0x0102 is entry 2).
  Bytes wide{1, 2, 0, 5, 0, 0, 0, 6, 0x01, 0x02, 0x00, 0x01, 0xE0};
  Receive(Frame(CMD_REQ_BLOCK, ResultBlock(9, wide)), tick += 200);
  EXPECT_EQ(_VC1.DriveImage[0][kTable + 2], 0xE0);
  EXPECT_EQ(_VC1.Link.Results.RingIndex, 3);
  // A block shorter than its data is refused whole: neither the block nor
  // the status in front of it is taken.
  DrainReplies();
  const uint32_t shortBefore = _VC1.Replies.Short.load();
  Bytes status6(28, 0);
  status6[1] = VC1_ST_TEST_MODE;
  Bytes cut{6};
  cut.insert(cut.end(), status6.begin(), status6.end());
  cut.insert(cut.end(), 10, 1);
  Receive(Frame(CMD_REQ_BLOCK, cut), tick += 200);
  EXPECT_FALSE(ReplySignalled());
  EXPECT_EQ(_VC1.Link.Results.Block6[0].A, 0u);
  EXPECT_EQ(_VC1.Status.Flags & VC1_ST_TEST_MODE, 0);
  Receive(Frame(CMD_REQ_BLOCK, {4}), tick += 200);  // no status, no text
  EXPECT_FALSE(ReplySignalled());
  EXPECT_EQ(_VC1.Link.Results.Text1[0], 'a');
  EXPECT_EQ(_VC1.Replies.Short.load(), shortBefore + 2);
}

TEST_F(Vc1Replies, BlockWriteAcknowledgementsRunTheTransferToItsEnd) {
  OpenGate();
  static uint8_t data[2412];
  for (int i = 0; i < 2412; ++i) data[i] = static_cast<uint8_t>(i);
  ASSERT_TRUE(Vc1StartBlockWrite(data, sizeof data, 0, 2412, 0));
  std::vector<std::pair<int, int>> chunks;  // length, flags
  uint32_t tick = 1000;
  for (int guard = 0; guard < 20 && !_VC1.Link.Transfer.Done.load(); ++guard) {
    const auto q = QueuedBodies();
    ASSERT_EQ(q.size(), 1u);
    chunks.emplace_back(q[0][4], q[0][5]);
    EXPECT_EQ(Bytes(q[0].begin() + 6, q[0].end()),
              Bytes(data + (q[0][2] << 8 | q[0][3]), data + (q[0][2] << 8 | q[0][3]) + q[0][4]));
    SerialClearQueue();
    Receive(Frame(CMD_WRITE_BLOCK, {}), tick += 200);
  }
  std::vector<std::pair<int, int>> expected(9, {245, 1});
  expected.emplace_back(207, 2);
  EXPECT_EQ(chunks, expected);
  EXPECT_EQ(_VC1.Link.Transfer.CurrentOffset.load(), 2412);
}

TEST_F(Vc1Replies, ABlockWriteNotStartingAtZeroStillReachesItsEnd) {
  OpenGate();
  static uint8_t data[2412];
  ASSERT_TRUE(Vc1StartBlockWrite(data, sizeof data, 1000, 600, 3));
  int chunks = 0;
  uint32_t tick = 1000;
  uint16_t lastEnd = 0;
  for (int guard = 0; guard < 20 && !_VC1.Link.Transfer.Done.load(); ++guard) {
    const auto q = QueuedBodies();
    ASSERT_EQ(q.size(), 1u);
    if (chunks == 0) {
      EXPECT_EQ(q[0][5], 1 + 8);  // mode 3 on the first chunk
    }
    lastEnd = static_cast<uint16_t>((q[0][2] << 8 | q[0][3]) + q[0][4]);
    ++chunks;
    SerialClearQueue();
    Receive(Frame(19, {}), tick += 200);
  }
  EXPECT_EQ(chunks, 3);
  EXPECT_EQ(lastEnd, 1600);
  // A range outside the caller's data is refused.
  EXPECT_FALSE(Vc1StartBlockWrite(data, sizeof data, 2000, 600, 0));
}

TEST_F(Vc1Replies, DataWriteChunksOf240FollowTheTargetAddress) {
  OpenGate();
  static uint8_t data[500];
  Vc1TransferDescriptor& d = _VC1.Link.Transfer;
  d.Data = data;
  d.DataSize = sizeof data;
  d.TotalLength.store(500);
  d.CurrentOffset.store(0);
  d.TargetAddress.store(0x4000);
  d.Done.store(0);
  Vc1WriteDataChunk(d, true);
  std::vector<Bytes> heads;
  uint32_t tick = 1000;
  for (int guard = 0; guard < 10 && !d.Done.load(); ++guard) {
    const auto q = QueuedBodies();
    ASSERT_EQ(q.size(), 1u);
    heads.push_back(Bytes(q[0].begin() + 2, q[0].begin() + 6));
    SerialClearQueue();
    Receive(Frame(CMD_WRITE_DATA, {}), tick += 200);
  }
  EXPECT_EQ(heads, (std::vector<Bytes>{{0x40, 0x00, 240, 1 + 4}, {0x40, 0xF0, 240, 1}, {0x41, 0xE0, 20, 2}}));
}

// A chunk as it went out: offset (or target address), length, flags.
struct SentChunk {
  int at, length, flags;
  bool operator==(const SentChunk&) const = default;
};
void PrintTo(const SentChunk& c, std::ostream* os) { *os << "{" << c.at << ", " << c.length << ", " << c.flags << "}"; }

class Vc1Chunks : public Vc1Replies {
 protected:
  // Runs a transfer whose first chunk is queued: takes each queued chunk,
  // checks its bytes against the data and answers it with `ack`.
  std::vector<SentChunk> RunChunks(const uint8_t* data, int dataBase, uint8_t ack) {
    std::vector<SentChunk> out;
    uint32_t tick = 1000;
    for (int guard = 0; guard < 40 && !_VC1.Link.Transfer.Done.load(); ++guard) {
      const auto q = QueuedBodies();
      if (q.size() != 1u) {
        ADD_FAILURE() << q.size() << " chunks queued";
        break;
      }
      const int at = q[0][2] << 8 | q[0][3];
      out.push_back({at, q[0][4], q[0][5]});
      const int from = static_cast<int>(_VC1.Link.Transfer.CurrentOffset.load());
      EXPECT_EQ(Bytes(q[0].begin() + 6, q[0].end()), Bytes(data + from, data + from + q[0][4])) << at - dataBase;
      SerialClearQueue();
      Receive(Frame(ack, {}), tick += 200);
    }
    return out;
  }
};

// A block write goes out in chunks of 245 bytes while more than 245 are
// left; what is left then, 245 bytes included, is the last chunk (flags 2,
// the others 1), and mode 3 adds 8 to the first chunk's flags.
TEST_F(Vc1Chunks, ABlockWriteSends245ByteChunksAndTheRestUpTo245AsTheLast) {
  OpenGate();
  static uint8_t data[2412];
  for (int i = 0; i < 2412; ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
  const struct Case {
    uint16_t start, length;
    uint8_t mode;
    std::vector<SentChunk> chunks;
  } cases[] = {
      {0, 1, 0, {{0, 1, 2}}},
      {0, 244, 0, {{0, 244, 2}}},
      {0, 245, 0, {{0, 245, 2}}},
      {0, 246, 0, {{0, 245, 1}, {245, 1, 2}}},
      {100, 489, 0, {{100, 245, 1}, {345, 244, 2}}},
      {100, 490, 0, {{100, 245, 1}, {345, 245, 2}}},
      {100, 491, 0, {{100, 245, 1}, {345, 245, 1}, {590, 1, 2}}},
      {28, 245, 3, {{28, 245, 2 + 8}}},
      {28, 246, 3, {{28, 245, 1 + 8}, {273, 1, 2}}},
      {2167, 245, 0, {{2167, 245, 2}}},  // the last 245 bytes of the image
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "+" << c.length << " mode " << int(c.mode));
    SerialClearQueue();
    ASSERT_TRUE(Vc1StartBlockWrite(data, sizeof data, c.start, c.length, c.mode));
    EXPECT_EQ(RunChunks(data, 0, CMD_WRITE_BLOCK), c.chunks);
    EXPECT_TRUE(_VC1.Link.Transfer.Done.load());
    EXPECT_EQ(_VC1.Link.Transfer.CurrentOffset.load(), c.start + c.length);
  }
}

// A data write goes out in chunks of 240 while more than 240 are left, the
// rest (240 included) as the last; the target address follows each chunk.
TEST_F(Vc1Chunks, ADataWriteSends240ByteChunksAndTheRestUpTo240AsTheLast) {
  OpenGate();
  static uint8_t data[1000];
  for (int i = 0; i < 1000; ++i) data[i] = static_cast<uint8_t>(i * 5 + 1);
  const struct Case {
    uint16_t total;
    bool flag;
    std::vector<SentChunk> chunks;
  } cases[] = {
      {239, false, {{0x4000, 239, 2}}},
      {240, false, {{0x4000, 240, 2}}},
      {241, false, {{0x4000, 240, 1}, {0x40F0, 1, 2}}},
      {480, true, {{0x4000, 240, 1 + 4}, {0x40F0, 240, 2}}},
      {481, true, {{0x4000, 240, 1 + 4}, {0x40F0, 240, 1}, {0x41E0, 1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    SerialClearQueue();
    Vc1TransferDescriptor& d = _VC1.Link.Transfer;
    d.Data = data;
    d.DataSize = sizeof data;
    d.TotalLength.store(c.total);
    d.CurrentOffset.store(0);
    d.TargetAddress.store(0x4000);
    d.Done.store(0);
    Vc1WriteDataChunk(d, c.flag);
    EXPECT_EQ(RunChunks(data, 0x4000, CMD_WRITE_DATA), c.chunks);
    EXPECT_EQ(d.CurrentOffset.load(), c.total);
  }
}

TEST_F(Vc1Replies, ReplyLengthFilterSettlesOnTheReplyLength) {
  for (int i = 0; i < 200; ++i) Vc1UpdateReplyLength(32);
  EXPECT_NEAR(_VC1.Link.ReplyLengthInt.load(), 32, 1);
  // One step from zero: 10000 / 65536 of the count.
  _VC1.Link.ReplyLengthInt.store(0);
  _VC1.Link.ReplyLengthFrac.store(0);
  Vc1UpdateReplyLength(255);
  EXPECT_EQ(_VC1.Link.ReplyLengthInt.load(), 255 * 10000 >> 16);
  EXPECT_EQ(_VC1.Link.ReplyLengthFrac.load(), (255 * 10000) & 0xFFFF);
}

// ---------------------------------------------------------------- drive text
Bytes Msg(const std::string& fmt, const Bytes& args) {
  Bytes m(fmt.begin(), fmt.end());
  m.push_back(0);
  m.insert(m.end(), args.begin(), args.end());
  return m;
}

Bytes BeDouble(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  Bytes b;
  for (int i = 7; i >= 0; --i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
  return b;
}

std::string Text(const Bytes& m, std::size_t outSize = 300) {
  std::vector<char> out(outSize + 8, '#');
  const std::size_t n = Vc1FormatDriveText(out.data(), outSize, m.data(), m.size());
  EXPECT_EQ(out[n], 0);
  return std::string(out.data(), n);
}

TEST_F(Vc1Replies, DriveTextTakesBigEndianArguments) {
  Bytes a{0, 0, 0, 5};
  Bytes d = BeDouble(1.5);
  a.insert(a.end(), d.begin(), d.end());
  EXPECT_EQ(Text(Msg("T=%d V=%f", a)), "T=5 V=1.500000");
  EXPECT_EQ(Text(Msg("%s/%s", {'a', 'b', 0, 'a', 'b', 'c', 'd', 'e', 'f', 0})), "ab/abcdef");
  EXPECT_EQ(Text(Msg("100%%", {})), "100%");
  EXPECT_EQ(Text(Msg("[%5.1lf|%-4x|%c]",
                     [] {
                       Bytes b = BeDouble(-2.25);
                       b.insert(b.end(), {0, 0, 0, 0xAB, 0, 0, 0, 'z'});
                       return b;
                     }())),
            "[ -2.2|ab  |z]");
  EXPECT_EQ(Text(Msg("%hd", {0x00, 0x01, 0xFF, 0xFF})), "-1");
  EXPECT_EQ(Text(Msg("%s|", {0})), "|");
  EXPECT_EQ(Text(Msg("no args", {})), "no args");
}

TEST_F(Vc1Replies, DriveTextIsBoundedAndIgnoresPercentN) {
  // %n writes nothing and takes no bytes; missing arguments format as 0.
  EXPECT_EQ(Text(Msg("a%nb%d", {0, 0, 0, 7})), "ab7");
  EXPECT_EQ(Text(Msg("%d %d", {0, 0, 0, 7})), "7 0");
  // A text longer than the buffer is cut.
  EXPECT_EQ(Text(Msg("%200d%200d", {0, 0, 0, 1, 0, 0, 0, 2}), 300).size(), 299u);
  EXPECT_EQ(Text(Msg(std::string(50, 'x') + "%s", Bytes(400, 'y')), 64).size(), 63u);
  // A format without its terminating zero is still read within its length.
  const Bytes raw{'h', 'i', '%', 'd'};
  char out[16];
  EXPECT_EQ(Vc1FormatDriveText(out, sizeof out, raw.data(), raw.size()), 3u);
  EXPECT_STREQ(out, "hi0");
}

TEST_F(Vc1Replies, TerminalRepliesGoToTheTerminalRing) {
  Receive(Frame(CMD_TERMINAL, Msg("I=%u\n", {0, 0, 1, 0})));
  EXPECT_TRUE(ReplySignalled());
  const TerminalTextRing& ring = _VC1.Link.TerminalRing;
  const uint16_t w = ring.WritePos.load();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ring.Data), w), "I=256\n");
}

// ---------------------------------------------------------------- oscilloscope
// A stand-in for the oscilloscope's sample unpacker: one signed byte per
// channel, four bytes per sample.
bool UnpackBytes(const uint8_t* data, uint16_t& byteIndex, uint8_t&, int32_t v[4], uint16_t length) {
  if (byteIndex + 4 > length) return false;
  for (int k = 0; k < 4; ++k) v[k] = static_cast<int8_t>(data[byteIndex + k]);
  byteIndex = static_cast<uint16_t>(byteIndex + 4);
  return true;
}

TEST_F(Vc1Replies, ScopeStartSetsScalesAndAsksForData) {
  OpenGate();
  uint32_t num = 0, den = 0;
  Vc1Hooks().ScopeStartScales = [&](uint32_t n, uint32_t d) {
    num = n;
    den = d;
  };
  _OscxVar.PredictorHistory[1][2] = 9;
  _OscxVar.DriveReadPos.store(77);
  SerialRequest* stale = SerialNewRequest(CMD_SCOPE_DATA, 2);
  SerialEnqueue(stale, false, 0);
  Receive(Frame(CMD_SCOPE_START, {0xE8, 0x03, 0x64, 0x00}));  // ring 1000, X 100
  EXPECT_TRUE(ReplySignalled());
  EXPECT_EQ(_OscxVar.DriveRingSize.load(), 1000);
  EXPECT_EQ(num, ((((100u * 46341u) >> 8) + 1u) >> 1));
  EXPECT_EQ(den, 0x640000u);
  EXPECT_EQ(_OscxVar.PredictorHistory[1][2], 0);
  EXPECT_EQ(_OscxVar.CaptureRunning.load(), 1);
  EXPECT_EQ(QueuedBodies(), (std::vector<Bytes>{{0x06, 0x0B, 0x00, 0x00}}));
}

TEST_F(Vc1Replies, ScopeDataRebuildsSamplesWithThePredictor) {
  OpenGate();
  Vc1Hooks().UnpackSamples = UnpackBytes;
  _OscxVar.CaptureRunning.store(1);
  _OscxVar.DriveRingSize.store(10);
  _OscxVar.DriveReadPos.store(8);
  _OscxVar.RingWriteIndex.store(41001);
  _OscxVar.ChartReadIndex.store(0);
  _VC1.Link.FirmwareVersion.store(0x0316);
  // Status slice 6 (the last four bytes), then one and a half samples.
  Bytes p{0x46, 0, 0, 0, 0, 10, 20, 30, 40, 1, 2};
  Receive(Frame(CMD_SCOPE_DATA, p));
  EXPECT_TRUE(ReplySignalled());
  EXPECT_EQ(_OscxVar.CaptureRing[41001].Value[0], 10.0);
  EXPECT_EQ(_OscxVar.CaptureRing[41001].Value[3], 40.0);
  EXPECT_EQ(_OscxVar.RingWriteIndex.load(), 0u);
  EXPECT_EQ(_OscxVar.ChartReadIndex.load(), 1u);  // the writer pushed the reader on
  EXPECT_EQ(_OscxVar.DriveReadPos.load(), (8 + 6) - 10);
  // Bit 6 queued a poll, and the capture asks for more.
  auto q = QueuedBodies();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0], (Bytes{0x04, 0x00}));
  EXPECT_EQ(q[1][1], CMD_SCOPE_DATA);
  // The second sample completes with the next reply: p1 = 10, p3 = 0,
  // value = delta + p1 + (p1 - p3) / 2.
  SerialClearQueue();
  Receive(Frame(CMD_SCOPE_DATA, {0x07, 3, 4}), 2000);
  EXPECT_EQ(_OscxVar.CaptureRing[0].Value[0], 1 + 10 + 5);
  EXPECT_EQ(_OscxVar.CaptureRing[0].Value[1], 2 + 20 + 10);
  EXPECT_EQ(_OscxVar.PredictorHistory[0][1], 10);
  // Bit 4: the capture ends; nothing more is asked for.
  SerialClearQueue();
  Receive(Frame(CMD_SCOPE_DATA, {0x10, 9, 9, 9, 9}), 3000);
  EXPECT_EQ(_OscxVar.CaptureRunning.load(), 0);
  EXPECT_EQ(_OscxVar.CaptureEndMarker.load(), 0xFFFF);
  EXPECT_EQ(SerialQueueSnapshot().size(), 0u);
}

TEST_F(Vc1Replies, ScopeStatusSlicesAssembleAStatusBlock) {
  _VC1.Link.FirmwareVersion.store(0x0316);
  const Bytes block = StatusBlock(true, 0x0010);
  uint32_t tick = 1000;
  for (uint8_t s = 0; s < 7; ++s) {
    Bytes p{s};
    p.insert(p.end(), block.begin() + 4 * s, block.begin() + 4 * s + 4);
    Receive(Frame(CMD_SCOPE_DATA, p), tick += 200);
  }
  EXPECT_EQ(_VC1.Status.Flags, 0x0010);
  EXPECT_EQ(_VC1.Status.ValueC, -2);
  // A slice number past the block carries no status bytes.
  Receive(Frame(CMD_SCOPE_DATA, {0x0F}), tick += 200);
  EXPECT_TRUE(ReplySignalled());
}

}  // namespace

namespace {
using namespace vc1test;

class Vc1Gate : public Vc1Fixture {};

TEST_F(Vc1Gate, OnlyAFrameAnsweringTheRequestOutIsTheReply) {
  _VC1.Link.LinkMode.store(1);
  struct Case {
    uint8_t out, reply;
    bool taken;
  };
  const Case cases[] = {
      {CMD_CONNECT, CMD_POLL, false},      // a late status while the connect frame is out
      {CMD_READ_BLOCK, CMD_POLL, false}, {CMD_POLL, CMD_READ_BLOCK, false},
      {CMD_WRITE_BLOCK, 19, true},       {CMD_POLL, CMD_TERMINAL, true},
      {CMD_POLL, CMD_POLL, true},        {0xFF, CMD_POLL, false},  // nothing out: a reply after its time-out
      // Requests without a reply of their own: status, text or their code.
      {CMD_SET_PROC, CMD_POLL, true},    {CMD_WAVEGEN, CMD_TERMINAL, true},
      {CMD_SEND_DATA, CMD_POLL, true},   {CMD_SEND_DATA, CMD_SEND_DATA, true},
      {CMD_SET_PROC, CMD_READ_BLOCK, false},
      // A data write's reply carries the transfer on: only its own code.
      {CMD_WRITE_DATA, CMD_POLL, false},
  };
  for (const Case& c : cases) {
    DrainReplies();
    const uint32_t unexpected = _VC1.Replies.Unexpected.load();
    _VC1.Link.RequestOut.store(c.out);
    Bytes payload(c.reply == CMD_POLL ? 30 : 4, 0);
    Receive(Frame(c.reply, payload), 1000, false);
    EXPECT_EQ(ReplySignalled(), c.taken) << int(c.out) << " " << int(c.reply);
    EXPECT_EQ(_VC1.Replies.Unexpected.load(), unexpected + (c.taken ? 0 : 1)) << int(c.out) << " " << int(c.reply);
  }
  EXPECT_TRUE(Vc1ReplyAnswers(CMD_CONNECT, CMD_CONNECT));
  EXPECT_FALSE(Vc1ReplyAnswers(CMD_CONNECT, CMD_TERMINAL));
}

}  // namespace

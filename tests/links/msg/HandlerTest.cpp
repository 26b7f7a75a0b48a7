// Reply handlers: what each reply writes, and what a truncated, oversized or
// malformed reply does not write.
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

#include "MsgFixture.h"
#include "links/usb/UsbExchange.h"

namespace {

// Fixture for the reply tests. It plays the drive: it reads what the link queued, builds the
// matching replies and hands them to Dispatch, so a test sees both what a handler wrote and what
// it queued next. The helpers lean on one another: StartImageRead opens a read, ServeImage answers
// it chunk by chunk, and Pattern supplies bytes the handler keeps as sent.
class HandlerTest : public MsgTest {
 protected:
  // Serves image reads from `source` until no read is queued (or `most`
  // requests were taken); returns the chunk sizes in the order they were
  // asked for.
  std::vector<uint16_t> ServeImage(const std::vector<uint8_t>& source, int most = 100) {
    // Each pass takes one request from the head of the queue and answers it; the handler then
    // queues the next chunk, which the following pass finds. So the returned sizes show how the
    // link itself cut the image up. `source` must cover every offset and count asked for, as the
    // copy below has no range check.
    std::vector<uint16_t> chunks;
    for (int guard = 0; guard < most; ++guard) {
      LinkMessage* m = DrvNextRequest();
      if (!m || m == LinkQueue().PollMessage) break;
      // Copied before the head is dropped, because offset and count are still needed afterwards.
      const Bytes req(m->data, m->data + m->length);
      // Dropped before the reply goes out, so the next chunk request queued by the handler is not
      // mistaken for this one.
      DrvDropHead();
      // Other requests are taken off without an answer, yet still use up one of the `most` passes.
      if (MsgType(req.data(), Dt()) != CMD_READ_BLOCK) continue;
      const uint16_t off = static_cast<uint16_t>(req[2] | req[3] << 8);
      const uint16_t cnt = static_cast<uint16_t>(req[4] | req[5] << 8);
      chunks.push_back(cnt);
      Bytes p;
      PutLe16(p, off);
      PutLe16(p, cnt);
      p.insert(p.end(), source.begin() + off, source.begin() + off + cnt);
      Dispatch(Reply(CMD_READ_BLOCK, p));
    }
    return chunks;
  }

  static std::vector<uint8_t> Pattern() {
    // The formula alone would give byte 2 the value 33 and byte 140 the value 35. Both are
    // overwritten because the handler corrects certain bytes on arrival (a control type of 9 at
    // byte 140 becomes 0, for instance), and the tests compare the finished image with this source
    // byte for byte.
    std::vector<uint8_t> img(kDriveImageSize);
    for (size_t i = 0; i < img.size(); ++i) img[i] = static_cast<uint8_t>(i * 13 + 7);
    img[2] = 4;
    img[140] = 3;
    return img;
  }

  static void StartImageRead() {
    // Both identity flags are raised before the link start; callers count on an image read being
    // open afterwards.
    LinkFlagSet(0, LF0_IDENTITY_OK | LF0_IDENTITY_FRESH);
    DrvLinkStart();
  }

  static Bytes Identity(uint32_t code, uint8_t flags, uint8_t major, uint8_t minor, uint8_t build = 7) {
    // 57 bytes is the shortest payload the handler accepts, since the fieldbus code sits in the
    // last one, byte 56. The zero fill also terminates the name copied to byte 20.
    Bytes p(57, 0);
    // The device code goes low byte first: 787603 is 0x000C0493 and is sent as 93 04 0C 00.
    p[8] = static_cast<uint8_t>(code);
    p[9] = static_cast<uint8_t>(code >> 8);
    p[10] = static_cast<uint8_t>(code >> 16);
    p[11] = static_cast<uint8_t>(code >> 24);
    p[14] = 0x21;
    p[16] = major;
    p[17] = minor;
    p[18] = flags;
    const char* name = "DRIVE-ONE";
    std::memcpy(&p[20], name, std::strlen(name));
    p[54] = build;
    p[56] = 3;  // fieldbus board
    return Reply(CMD_CONNECT, p);
  }
};

// ---------------------------------------------------------------- image read
TEST_F(HandlerTest, ImageAssemblesFromUsbChunks) {
  const auto src = Pattern();
  StartImageRead();
  const auto chunks = ServeImage(src);
  // Eight full chunks and a rest: 8 * 1017 + 48 = 8184 bytes, the whole image.
  EXPECT_EQ(chunks, (std::vector<uint16_t>{1017, 1017, 1017, 1017, 1017, 1017, 1017, 1017, 48}));
  // The finished image must appear in three slots, 0, 2 and 4, not just in the one being displayed
  // or edited first.
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[0], src.data(), kDriveImageSize), 0);
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[2], src.data(), kDriveImageSize), 0);
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[4], src.data(), kDriveImageSize), 0);
  EXPECT_TRUE(LinkFlagTest(1, LF1_IMAGE_READ));
  EXPECT_EQ(DrvLink().PageRefreshMark.load(), 255);
  EXPECT_EQ(DrvLink().ImageReadMark.load(), 1);
  // A late chunk after completion asks for nothing.
  Bytes p;
  PutLe16(p, 0);
  PutLe16(p, 4);
  p.insert(p.end(), 4, 0xEE);
  Dispatch(Reply(CMD_READ_BLOCK, p));
  EXPECT_EQ(DrvQueueCount(), 0);
  // Byte 0 of the pattern is 7, so a stored late chunk would show up here as 0xEE.
  EXPECT_EQ(_VC2.DriveImage[0][0], src[0]);
}

TEST_F(HandlerTest, ImageAssemblesFromEthernetChunks) {
  // The device type picks the chunk size, so it has to be set before the read starts.
  Settings.DeviceType = kDeviceVc2Ethernet;
  const auto src = Pattern();
  StartImageRead();
  const auto chunks = ServeImage(src);
  // The same 8184 bytes in larger pieces: 7 * 1024 + 1016.
  EXPECT_EQ(chunks, (std::vector<uint16_t>{1024, 1024, 1024, 1024, 1024, 1024, 1024, 1016}));
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[0], src.data(), kDriveImageSize), 0);
}

TEST_F(HandlerTest, ImageGetsTheDataVersionAndAValidControlType) {
  auto src = Pattern();
  // Zeroed version bytes must come out as 4 and 39, and the control type 9 must become 0. The rest
  // of the pattern plays no part here.
  src[2] = 0;
  src[3] = 0;
  src[140] = 9;
  // Set beforehand so that the completed read can be seen clearing it.
  _VC2.StateFlags = 0x40;
  StartImageRead();
  ServeImage(src);
  EXPECT_EQ(_VC2.DriveImage[0][2], 4);
  EXPECT_EQ(_VC2.DriveImage[0][3], 39);
  EXPECT_EQ(_VC2.DriveImage[0][140], 0);
  EXPECT_EQ(_VC2.StateFlags & 0x40, 0);
}

TEST_F(HandlerTest, MismatchingOrCutChunksAreAskedForAgain) {
  StartImageRead();
  // The read stays open while its own first request is removed, so whatever is queued later comes
  // from the handler's reaction to a bad reply.
  DrvClearQueue();
  struct Case {
    const char* name;
    uint16_t off, cnt;
    // Bytes really sent, as opposed to the announced `cnt`. They differ in one row only: 1017
    // announced, 300 sent.
    size_t dataBytes;
  };
  const Case cases[] = {
      {"smaller count", 0, 500, 500},
      {"other offset", 8, 1017, 1017},
      {"data cut short", 0, 1017, 300},
      {"count beyond the image", 8000, 1017, 1017},
      {"count 0", 0, 0, 0},
  };
  // The open read expects offset 0 and count 1017, and each row breaks that in one way. The row at
  // 8000 would end at 9017, past the 8184 bytes of the image. A refusal must leave the expectation
  // untouched, otherwise the next row would be judged against something else.
  for (const auto& c : cases) {
    Bytes p;
    PutLe16(p, c.off);
    PutLe16(p, c.cnt);
    p.insert(p.end(), c.dataBytes, 0xAB);
    Dispatch(Reply(CMD_READ_BLOCK, p));
    const auto q = Queued();
    ASSERT_EQ(q.size(), 1u) << c.name;
    // Bytes 2 and 3 are the offset, 0, and bytes 4 and 5 the count, 0x03F9 = 1017: exactly the
    // first chunk again, not the values from the bad reply.
    EXPECT_EQ(q[0], (Bytes{0x06, 0x0C, 0, 0, 0xF9, 0x03})) << c.name;
    DrvClearQueue();
  }
  // Too short even for offset and count.
  Dispatch(Reply(CMD_READ_BLOCK, {1, 2}));
  EXPECT_EQ(Queued().size(), 1u);
  // None of the 0xAB data may have reached the assembly buffer, not even the 300 bytes that did
  // arrive at the right offset.
  EXPECT_EQ(_VC2.ImageAssembly[0], 0);
}

TEST_F(HandlerTest, StartedReadBeginsAgainAtZeroAndDropsTheQueuedChunk) {
  struct Case {
    uint8_t deviceType;
    uint16_t chunk;
  } cases[] = {{1, 1017}, {2, 1024}};
  // Run for both chunk sizes, since the offset of the second chunk, and with it the late reply,
  // depends on the device type.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deviceType);
    Settings.DeviceType = c.deviceType;
    SetLinkReady();
    DrvClearQueue();
    auto src = Pattern();
    DrvStartImageRead();
    // One chunk answered: the second is queued.
    ASSERT_EQ(ServeImage(src, 1), (std::vector<uint16_t>{c.chunk}));
    // After the first answer the link waits for the second chunk. This is the state in which a
    // restart could mix two reads.
    ASSERT_EQ(DrvQueueCount(), 1);
    // A fresh read replaces it with the first chunk again.
    DrvStartImageRead();
    const auto q = Queued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(MsgType(q[0].data(), c.deviceType), CMD_READ_BLOCK);
    EXPECT_EQ(Le16(q[0], 2), 0);
    EXPECT_EQ(Le16(q[0], 4), c.chunk);
    // The answer to the dropped request is not taken.
    Bytes late;
    // Offset and count fit the second chunk of the abandoned read, but the restarted read expects
    // offset 0, so the mismatch is what keeps the reply out.
    PutLe16(late, c.chunk);
    PutLe16(late, c.chunk);
    late.insert(late.end(), c.chunk, 0xEE);
    Dispatch(Reply(CMD_READ_BLOCK, late));
    EXPECT_NE(_VC2.ImageAssembly[c.chunk], 0xEE);
    // Whatever is queued after the refusal must still ask for the start of the image.
    for (const Bytes& m : Queued()) EXPECT_EQ(Le16(m, 2), 0);
    DrvClearQueue();
    DrvStartImageRead();
    // Changes the first byte of the second chunk, 172 in the USB pattern and 7 in the Ethernet
    // one. The comparison below then holds only if that chunk was fetched by this last read.
    src[c.chunk] = 0x5A;
    const auto chunks = ServeImage(src);
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks.front(), c.chunk);
    EXPECT_TRUE(LinkFlagTest(1, LF1_IMAGE_READ));
    EXPECT_EQ(std::memcmp(_VC2.DriveImage[0], src.data(), kDriveImageSize), 0);
    // Cleared so that the next device type has to raise the flag by its own read.
    LinkFlagClear(1, LF1_IMAGE_READ);
  }
}

TEST_F(HandlerTest, ReadStartedWhileTheLinkThreadAnswersCompletes) {
  // The user-interface thread starts reads, one over another, while the
  // link thread answers the chunks; every read ends with the whole image.
  const auto src = Pattern();
  // Atomic because the test thread sets it while the link thread polls it. The lambda captures it
  // and the image by reference, so the thread must be joined before either goes out of scope.
  std::atomic<bool> stop{false};
  std::thread link([&] {
    while (!stop.load()) {
      // One request per call keeps the gaps between chunks open for a restart from the other
      // thread. The short sleep avoids spinning while nothing is queued.
      if (ServeImage(src, 1).empty()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  // Failure is collected in a variable rather than asserted inside the loop: an ASSERT would
  // return with the thread still joinable, and destroying such a std::thread ends the process.
  bool allDone = true;
  for (int round = 0; round < 20 && allDone; ++round) {
    // Must precede the start, or the wait below would be satisfied by the previous round's
    // completion.
    LinkFlagClear(1, LF1_IMAGE_READ);
    DrvStartImageRead();
    // Odd rounds lay a second start over the first while the link thread may already be answering
    // it.
    if (round % 2) DrvStartImageRead();
    // A time limit per round, so a lost chunk makes the test fail instead of hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!LinkFlagTest(1, LF1_IMAGE_READ) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    allDone = LinkFlagTest(1, LF1_IMAGE_READ);
  }
  // The link thread is stopped and joined before the image is compared, so nothing writes to it
  // during the memcmp.
  stop.store(true);
  link.join();
  EXPECT_TRUE(allDone);
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[0], src.data(), kDriveImageSize), 0);
}

// ---------------------------------------------------------------- status
TEST_F(HandlerTest, StatusRecordRules) {
  // Payload byte i carries 0x80 + i, apart from the flags in byte 0. A value found in the record
  // therefore names the payload byte it came from: 0x9B is byte 27.
  auto statusReply = [](uint8_t flags) {
    Bytes p(48);
    for (int i = 0; i < 48; ++i) p[i] = static_cast<uint8_t>(0x80 + i);
    p[0] = flags;
    return Reply(CMD_POLL, p);
  };
  // Views the live record as raw bytes, so each call shows the state after the latest reply.
  auto rec = [] { return reinterpret_cast<const uint8_t*>(&_VC2.Status); };

  // Boot loader: bytes 4..47 zero.
  Dispatch(statusReply(0x01));
  EXPECT_EQ(rec()[1], 0x81);
  for (int i = 4; i < 48; ++i) EXPECT_EQ(rec()[i], 0) << i;
  EXPECT_EQ(DrvLink().StatusFlags.load(), 0x01);

  struct Case {
    uint8_t model;
    uint8_t major, minor;
    // Whether payload bytes 32 to 39 are taken over into record bytes 40 to 47. For the models
    // without bit 0x10 this depends on the firmware: 4.30 does not, 4.31 does.
    bool trailing;
  };
  const Case cases[] = {
      {0x00, 4, 30, false}, {0x00, 4, 31, true}, {0x08, 5, 0, true},  // pair comparison: 5.00 is later than 4.31
      {0x00, 3, 40, false}, {0x10, 4, 30, true},
  };
  for (const auto& c : cases) {
    Settings.DriveOptions = c.model;
    DrvStartDecodeModel();  // the model the link decodes with
    DrvLink().Identity.FwMajor = c.major;
    DrvLink().Identity.FwMinor = c.minor;
    // Flags of 0 keep these rows off the boot loader path checked above, which would zero the
    // bytes under test.
    Dispatch(statusReply(0x00));
    const uint8_t* r = rec();
    // With model bit 0x10 the payload already has the record's layout and goes in unshifted, so
    // the mapping below does not apply.
    if (c.model & 0x10) {
      for (int i = 1; i < 48; ++i) EXPECT_EQ(r[i], 0x80 + i) << "taken as sent " << i;
      continue;
    }
    // For the other models the payload is packed and the record has gaps. Up to byte 26 the
    // positions agree; payload 27 goes to 28, 28 to 30, and 29 to 31 go to 31 to 33. Record bytes
    // 27, 29, 34 and 35 are fillers and must read 0, not keep older contents.
    EXPECT_EQ(r[25], 0x80 + 25);
    EXPECT_EQ(r[26], 0x80 + 26);
    EXPECT_EQ(r[27], 0);
    EXPECT_EQ(r[28], 0x80 + 27);
    EXPECT_EQ(r[29], 0);
    EXPECT_EQ(r[30], 0x80 + 28);
    EXPECT_EQ(r[31], 0x80 + 29);
    EXPECT_EQ(r[32], 0x80 + 30);
    EXPECT_EQ(r[33], 0x80 + 31);
    EXPECT_EQ(r[34], 0);
    EXPECT_EQ(r[35], 0);
    for (int i = 40; i < 48; ++i) {
      // Record byte 40 takes payload byte 32, value 0xA0, and so on up to byte 47 from payload 39.
      // When the firmware does not count as sending them, they must be 0 even though the reply
      // holds bytes there.
      EXPECT_EQ(r[i], c.trailing ? 0x80 + i - 8 : 0) << int(c.major) << "." << int(c.minor) << " byte " << i;
    }
  }

  // Too short for the status words: the record stays.
  const DriveStatusRecord before = _VC2.Status;
  // The kept record has 0x81 in byte 1, so taking even the start of these 20 bytes of 0x10 would
  // be noticed.
  Dispatch(Reply(CMD_POLL, Bytes(20, 0x10)));
  EXPECT_EQ(std::memcmp(&before, &_VC2.Status, 48), 0);
}

TEST_F(HandlerTest, StatusReplyForgetsALostReadList) {
  WatchItem items[1];
  items[0].attr = 2u << 9;
  SetPolling();
  ASSERT_EQ(DrvReadList(items, 1, 1), 1);
  // A status reply is the moment when the link compares what it believes outstanding with what is
  // queued. While the request is there, the list must be kept.
  Dispatch(Reply(CMD_POLL, Bytes(48, 0)));
  EXPECT_TRUE(DrvReadListOutstanding()) << "its request is still queued";
  // Emptying the queue stands for a lost request: the list is still marked outstanding but can no
  // longer be answered.
  DrvClearQueue();
  Dispatch(Reply(CMD_POLL, Bytes(48, 0)));
  EXPECT_FALSE(DrvReadListOutstanding());

  // An object read whose request the queue lost is forgotten the same way.
  WatchItem obj;
  obj.objectLength = 2;
  ASSERT_EQ(DrvReadObject(&obj, 1), 1);
  // One object read at a time: a second is refused with 0 until the first is answered or
  // forgotten.
  EXPECT_EQ(DrvReadObject(&obj, 1), 0);
  Dispatch(Reply(CMD_POLL, Bytes(48, 0)));
  EXPECT_EQ(DrvReadObject(&obj, 1), 0) << "still queued";
  DrvClearQueue();
  Dispatch(Reply(CMD_POLL, Bytes(48, 0)));
  EXPECT_EQ(DrvReadObject(&obj, 1), 1);

  // Both outstanding, only the object's request lost: the list stays.
  DrvClearQueue();
  Dispatch(Reply(CMD_POLL, Bytes(48, 0)));
  ASSERT_EQ(DrvReadList(items, 1, 1), 1);
  ASSERT_EQ(DrvReadObject(&obj, 1), 1);
  // Takes out the object's request alone. The two kinds must be judged separately, each by its own
  // queued request.
  DrvDropCommand(CMD_READ_OBJECT);
  Dispatch(Reply(CMD_POLL, Bytes(48, 0)));
  EXPECT_TRUE(DrvReadListOutstanding()) << "its request is still queued";
  EXPECT_FALSE(DrvObjectReadOutstanding());
}

// ---------------------------------------------------------------- identity
TEST_F(HandlerTest, IdentityAcceptance) {
  struct Case {
    const char* name;
    uint32_t code;
    uint8_t flags;
    uint8_t major;
    uint8_t linkMode;
    bool accepted;
    bool mismatch;
    // Expected value of the identity flags under mask 0x11, the boot loader and busy bits.
    uint8_t flagsKept;
  };
  // Three outcomes are told apart: accepted, refused with a mismatch request, and held. The busy
  // 787600 is the held one: neither accepted nor reported as a mismatch, and its busy bit stays,
  // while the 787603 has the same bit cleared and is accepted. A different major, the boot loader
  // bit or link mode 0 each lead to a mismatch.
  const Case cases[] = {
      {"compatible", 787556, 0x00, 4, 1, true, false, 0x00},
      {"busy bit cleared for other drives", 787603, 0x10, 4, 1, true, false, 0x00},
      {"busy 787600 holds", 787600, 0x10, 4, 1, false, false, 0x10},
      {"other major", 787587, 0x00, 5, 1, false, true, 0x00},
      {"boot loader", 787587, 0x01, 4, 1, false, true, 0x01},
      {"link in boot mode", 787587, 0x00, 4, 0, false, true, 0x00},
  };
  for (const auto& c : cases) {
    SetLinkReady();
    // Cleared for each row, or the request bit from an earlier mismatch would be read as this
    // row's result.
    DrvLink().LinkRequest.store(0);
    DrvLink().LinkMode.store(c.linkMode);
    Dispatch(Identity(c.code, c.flags, c.major, 40));
    EXPECT_EQ(LinkFlagTest(0, LF0_IDENTITY_OK), c.accepted) << c.name;
    EXPECT_EQ(LinkFlagTest(0, LF0_FW_COMPATIBLE), c.accepted) << c.name;
    // Fresh means only that a complete identity arrived, so it is expected for refused drives as
    // well.
    EXPECT_TRUE(LinkFlagTest(0, LF0_IDENTITY_FRESH)) << c.name;
    EXPECT_EQ((DrvLink().LinkRequest.load() & LREQ_FW_MISMATCH) != 0, c.mismatch) << c.name;
    EXPECT_EQ(DrvLink().IdentityFlags.load() & 0x11, c.flagsKept) << c.name;
    // The boot loader bit is carried over into the status record too, without waiting for a status
    // reply.
    EXPECT_EQ(_VC2.Status.Flags & 0x01, c.flags & 0x01) << c.name;
  }
}

TEST_F(HandlerTest, IdentityRecordsAndTexts) {
  Dispatch(Identity(787603, 0x08, 4, 3, 7));
  const LinkRecords& l = DrvLink();
  EXPECT_EQ(l.Identity.DeviceCode, 787603u);
  EXPECT_EQ(l.Identity.HardwareVersion, 0x21);
  EXPECT_EQ(l.FieldbusBoardCode.load(), 3);
  // The 787603 belongs to the 787600 size family; the family, not the exact code, is recorded
  // here.
  EXPECT_EQ(l.DriveSizeFamily.load(), DRIVE_SIZE_FAMILY_787600);
  EXPECT_TRUE(l.IdentityFlags.load() & IDF_OLD_FIRMWARE) << "minor 3 on this family";
  // Minor and build are padded to two digits, so 4, 3 and 7 give 4.03.07.
  EXPECT_STREQ(l.CanIdentity.VersionText, "Software Vers: 4.03.07");
  EXPECT_STREQ(l.CanIdentity.Name, "DRIVE-ONE");
  EXPECT_EQ(l.CanIdentity.DeviceCode, 787603u);

  // A second identity must replace the first completely, including dropping the old-firmware bit
  // when the new drive does not earn it.
  Dispatch(Identity(787587, 0, 4, 31, 7));
  EXPECT_STREQ(DrvLink().CanIdentity.VersionText, "Software Vers: 4.31.07");
  EXPECT_EQ(DrvLink().DriveSizeFamily.load(), DRIVE_SIZE_FAMILY_787587);
  EXPECT_FALSE(DrvLink().IdentityFlags.load() & IDF_OLD_FIRMWARE);

  // One byte short of the fieldbus code: ignored.
  Bytes shortReply = Identity(787556, 0, 4, 39);
  shortReply.pop_back();
  // The header is rewritten for the shortened reply, so its length is consistent and the refusal
  // can only come from the missing payload byte.
  MsgPutHeader(shortReply.data(), static_cast<uint16_t>(shortReply.size()), CMD_CONNECT, 1);
  LinkFlagClear(0, LF0_IDENTITY_FRESH);
  Dispatch(shortReply);
  EXPECT_FALSE(LinkFlagTest(0, LF0_IDENTITY_FRESH));
  // Still the code of the last complete identity, not the 787556 of the short one.
  EXPECT_EQ(DrvLink().Identity.DeviceCode, 787587u);
}

// ---------------------------------------------------------------- terminal
TEST_F(HandlerTest, TerminalTextsLandInTheRing) {
  // A format string with its terminator, followed by the argument 5 as four bytes, low byte first.
  Bytes msg = {'T', '=', '%', 'd', 0, 5, 0, 0, 0};
  Dispatch(Reply(CMD_TERMINAL, msg));
  TerminalTextRing& ring = DrvLink().TerminalRing;
  // Three characters for "T=5": the terminator is not counted, so the next text continues right
  // behind it.
  EXPECT_EQ(ring.WritePos.load(), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ring.Data), 3), "T=5");

  // Several length-prefixed messages from the 787603 drive.
  DrvLink().Identity.DeviceCode = 787603;
  // Each length counts the terminator: 3 covers "ab" and its zero, 4 covers "c%%" and its zero.
  // "%%" is formatted to a single percent sign, so four characters are added to the ring.
  Bytes multi = {3, 'a', 'b', 0, 4, 'c', '%', '%', 0};
  Dispatch(Reply(CMD_TERMINAL, multi));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ring.Data), ring.WritePos.load()), "T=5abc%");
  // A length byte beyond the reply: the reply is short and none of its
  // messages is taken.
  Dispatch(Reply(CMD_TERMINAL, {2, 'x', 0, 60, 'y'}));
  // The first message, "x", was complete by itself, but the lengths are judged for the reply as a
  // whole before any text is stored.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ring.Data), ring.WritePos.load()), "T=5abc%");
  EXPECT_EQ(_VC2.Replies.Short.load(), 1u);
}

TEST_F(HandlerTest, TerminalTextIsCappedAtTheTextBuffer) {
  // 600 characters go in and 299 reach the ring; the rest is cut off rather than carried into
  // another message.
  Bytes msg(600, 'w');
  msg.push_back(0);
  Dispatch(Reply(CMD_TERMINAL, msg));
  EXPECT_EQ(DrvLink().TerminalRing.WritePos.load(), 299);
}

// ---------------------------------------------------------------- polled values
TEST_F(HandlerTest, ReadListCopiesByThePresenceBitmap) {
  // The items read back into image slot 4, at addresses far enough apart that a value written for
  // the wrong item would be seen.
  uint8_t* back = _VC2.DriveImage[4];
  WatchItem items[3];
  // The number shifted left by 9 is the item's size in bytes: 2, 4 and 1 for the three items.
  items[0].attr = 2u << 9;
  items[0].readBack = back + 100;
  items[1].attr = 4u << 9;  // a register pair: its second entry has a bit too
  items[1].readBack = back + 200;
  items[2].attr = 1u << 9;
  items[2].readBack = back + 300;
  SetPolling();
  ASSERT_EQ(DrvReadList(items, 3, 1), 1);
  // Bits 0, 1 (pair), 3: all three present.
  Bytes p;
  // 0x0B has bits 0, 1 and 3 set. The pair owns bits 1 and 2, so the third item answers to bit 3.
  // Bit 2 is clear, yet the pair counts as present: its first bit decides. The data follow without
  // padding, 2 + 4 + 1 = 7 bytes.
  PutLe32(p, 0x0B);
  PutLe16(p, 0x1234);
  PutLe32(p, 0xA1B2C3D4);
  p.push_back(0x77);
  Dispatch(Reply(CMD_READ_LIST, p));
  EXPECT_EQ(back[100] | back[101] << 8, 0x1234);
  EXPECT_EQ(back[200], 0xD4);
  EXPECT_EQ(back[203], 0xA1);
  EXPECT_EQ(back[300], 0x77);
  EXPECT_FALSE(DrvReadListOutstanding());

  // Only the third present.
  ASSERT_EQ(DrvReadList(items, 3, 1), 1);
  // Absent items take up no space, so the single data byte after the bitmap belongs to the third
  // item.
  Dispatch(Reply(CMD_READ_LIST, {0x08, 0, 0, 0, 0x55}));
  EXPECT_EQ(back[300], 0x55);
  EXPECT_EQ(back[100], 0x34);

  // A reply too short for its bitmap changes nothing and counts as short;
  // the list stays outstanding until its loss is noticed.
  ASSERT_EQ(DrvReadList(items, 3, 1), 1);
  Dispatch(Reply(CMD_READ_LIST, {0x0B, 0, 0, 0, 0x99, 0x99}));
  // The two bytes sent would have filled the first item. They are not used, because the bitmap
  // calls for seven and the length is checked before copying starts.
  EXPECT_EQ(back[100], 0x34);
  EXPECT_EQ(_VC2.Replies.Short.load(), 1u);
  EXPECT_TRUE(DrvReadListOutstanding());
  // Drops the list by hand so that the next reply, well formed in itself, meets no outstanding
  // request.
  DrvForgetReadList();
  // No list outstanding: nothing.
  Dispatch(Reply(CMD_READ_LIST, {0x01, 0, 0, 0, 0x99, 0x99}));
  EXPECT_EQ(back[100], 0x34);
}

TEST_F(HandlerTest, ReadObjectTakesOnlyTheExpectedLength) {
  // Twice the expected object length, so a copy running past four bytes shows in target[4].
  uint8_t target[8] = {};
  WatchItem item;
  item.objectLength = 4;
  item.readBack = target;
  SetPolling();
  ASSERT_EQ(DrvReadObject(&item, 1), 1);
  // A complete reply with length 8 where 4 was asked for. Nothing is copied, but the read is
  // finished, as the next request is accepted.
  Dispatch(Reply(CMD_READ_OBJECT, {8, 0, 1, 2, 3, 4, 5, 6, 7, 8}));  // other length
  EXPECT_EQ(target[0], 0);
  ASSERT_EQ(DrvReadObject(&item, 1), 1);
  Dispatch(Reply(CMD_READ_OBJECT, {4, 0, 1, 2}));  // cut short: still outstanding
  EXPECT_EQ(target[0], 0);
  EXPECT_EQ(_VC2.Replies.Short.load(), 1u);
  // In contrast to the wrong length above, a cut reply leaves the read outstanding, so a new one
  // is refused until it is forgotten.
  EXPECT_EQ(DrvReadObject(&item, 1), 0);
  DrvForgetObjectRead();
  ASSERT_EQ(DrvReadObject(&item, 1), 1);
  Dispatch(Reply(CMD_READ_OBJECT, {4, 0, 1, 2, 3, 4}));
  EXPECT_EQ(target[3], 4);
  EXPECT_EQ(target[4], 0);
}

// ---------------------------------------------------------------- other replies
TEST_F(HandlerTest, AlarmLogGoesToImageAndSavedCopy) {
  Bytes p(17);
  // Values 1 to 17 land in image bytes 4 to 20, so byte 20 holds 17 and byte 21 must stay
  // untouched.
  for (int i = 0; i < 17; ++i) p[i] = static_cast<uint8_t>(i + 1);
  // Set beforehand to show that raising the alarm log flag leaves the other bits of the same flag
  // word alone.
  LinkFlagSet(1, LF1_NORMAL_COM);
  Dispatch(Reply(CMD_READ_ALARM_LOG, p));
  EXPECT_EQ(_VC2.DriveImage[0][4], 1);
  EXPECT_EQ(_VC2.DriveImage[0][20], 17);
  EXPECT_EQ(_VC2.DriveImage[2][20], 17);
  EXPECT_EQ(_VC2.DriveImage[0][21], 0);
  EXPECT_TRUE(LinkFlagTest(1, LF1_ALARM_LOG));
  EXPECT_TRUE(LinkFlagTest(1, LF1_NORMAL_COM));
  p.pop_back();
  // Cleared so that a 16-byte log, one byte short, would be caught writing its first value here
  // again.
  _VC2.DriveImage[0][4] = 0;
  Dispatch(Reply(CMD_READ_ALARM_LOG, p));
  EXPECT_EQ(_VC2.DriveImage[0][4], 0);
}

TEST_F(HandlerTest, DispatchChecksTheCode) {
  EXPECT_FALSE(DrvDispatchReply(nullptr, 0));
  const uint8_t one[1] = {0};
  // One byte cannot hold the two-byte header, so the code must not be looked up at all.
  EXPECT_FALSE(DrvDispatchReply(one, 1));
  uint8_t hdr[2];
  // Code 40 lies outside the table of 32 handlers, whose valid codes are 0 to 31; indexing with it
  // would read past the table.
  MsgPutHeader(hdr, 2, 40, 1);
  EXPECT_FALSE(DrvDispatchReply(hdr, 2));
  MsgPutHeader(hdr, 2, 27, 1);
  // A known code with an empty payload still counts as dispatched: the result tells whether a
  // handler was found, not whether it took any data.
  EXPECT_TRUE(DrvDispatchReply(hdr, 2));
  EXPECT_EQ(DrvReplyTable.Count, 32);
}

// ---------------------------------------------------------------- result blocks
class ResultBlockTest : public HandlerTest {
 protected:
  // A block reply: code, a 32-byte status (models 0/1), the block.
  static Bytes Block(uint8_t code, const Bytes& block, uint8_t statusFlags = 0) {
    Bytes p{code};
    Bytes status(32, 0);
    // Only the flags of the status part matter to these tests; bit 0 marks the boot loader.
    status[0] = statusFlags;
    p.insert(p.end(), status.begin(), status.end());
    p.insert(p.end(), block.begin(), block.end());
    return Reply(CMD_REQ_BLOCK, p);
  }
  DrvAppRecord& App() { return _VC2._DrvApp; }
};

TEST_F(ResultBlockTest, TransferProgressAndItsFlag) {
  // Progress is in bytes 2 and 3 of the block, low byte first: 34 12 is 0x1234.
  Dispatch(Block(1, {0x01, 0x02, 0x34, 0x12}));
  EXPECT_EQ(_VC2.Transfer.Progress.load(), 0x1234u);
  EXPECT_EQ(App().ResultBlock1[0], 1);
  EXPECT_TRUE(LinkFlagTest(1, LF1_BLOCK1));
  // Block 1 announces itself with its own flag and must not raise the one shared by the procedure
  // results.
  EXPECT_FALSE(LinkFlagTest(1, LF1_RESULT_BLOCK));
  // Models 2 and 3 carry a 40-byte status part.
  Settings.DriveOptions = 0x10;
  DrvStartDecodeModel();
  Bytes p{1};
  // The block now starts at byte 41 instead of 33. Decoded with the 32-byte layout, progress would
  // be read from the zeros of the status part.
  p.insert(p.end(), 40, 0);
  for (uint8_t b : {0x00, 0x00, 0x78, 0x56}) p.push_back(b);
  Dispatch(Reply(CMD_REQ_BLOCK, p));
  EXPECT_EQ(_VC2.Transfer.Progress.load(), 0x5678u);
}

TEST_F(ResultBlockTest, CoggingTableChunksLandInImageZeroAndWrapAtTheTablesEnd) {
  // The write position afterwards is (position + count + 1) % 256: 254 with count 3 writes entries
  // 254, 255, 0 and 1 and leaves the position at 2. A full 256 bytes from 128 comes back to 128.
  const struct {
    const char* what;
    uint16_t position;
    uint16_t count;  // count + 1 bytes follow
    uint16_t writePosAfter;
  } cases[] = {
      {"inside the table", 16, 15, 32},
      {"ends on the last entry", 240, 15, 0},
      {"crosses the end: goes on at 0", 254, 3, 2},
      {"the whole ring from the middle", 128, 255, 128},
      {"count 0 carries one byte", 7, 0, 8},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Image bytes after the table (520..) must never be written.
    std::memset(_VC2.DriveImage[0] + 264, 0, 300);
    std::memset(App().CogTable, 0, 256);
    App().CogFlags.store(0);
    LinkFlagClear(1, LF1_RESULT_BLOCK);
    // An eight-byte head whose second byte is the procedure state, 6. Position and count follow as
    // 16-bit values, then the table data.
    Bytes b = {2, 6, 0x10, 0x00, 1, 0, 0, 0};
    PutLe16(b, k.position);
    PutLe16(b, k.count);
    for (unsigned i = 0; i <= k.count; ++i) b.push_back(static_cast<uint8_t>(0x80 + i));
    Dispatch(Block(9, b));
    // The first 256 entries model the ring, the other 44 stay zero and guard the image bytes
    // behind the table.
    std::vector<uint8_t> want(300, 0);
    for (unsigned i = 0; i <= k.count; ++i) want[(k.position + i) % 256] = static_cast<uint8_t>(0x80 + i);
    for (int i = 0; i < 300; ++i) {
      // The table is kept twice, in image 0 from byte 264 and in CogTable, and both copies must
      // wrap alike.
      ASSERT_EQ(_VC2.DriveImage[0][264 + i], want[i]) << i;
      if (i < 256) {
        EXPECT_EQ(App().CogTable[i], want[i]) << i;
      }
    }
    EXPECT_EQ(App().CogWritePos.load(), k.writePosAfter);
    EXPECT_TRUE(App().CogFlags.load() & 0x08);
    EXPECT_EQ(App().ProcedureStateByte.load(), 6);
    EXPECT_TRUE(LinkFlagTest(1, LF1_RESULT_BLOCK));
  }
  // A write position outside the table: the block is refused and counted,
  // the table and the arrival flags left alone.
  std::memset(_VC2.DriveImage[0] + 264, 0, 300);
  // The arrival marks of the accepted blocks are reset, so a mark seen after the refused block
  // could only be its own.
  App().CogFlags.store(0);
  LinkFlagClear(1, LF1_RESULT_BLOCK);
  const uint32_t dropped = _VC2.Replies.Dropped.load();
  Bytes outside = {2, 6, 0x10, 0x00, 1, 0, 0, 0};
  PutLe16(outside, 256);
  PutLe16(outside, 3);
  for (int i = 0; i < 4; ++i) outside.push_back(0x55);
  Dispatch(Block(9, outside));
  EXPECT_EQ(_VC2.Replies.Dropped.load(), dropped + 1);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(_VC2.DriveImage[0][264 + i], 0) << i;
  EXPECT_FALSE(App().CogFlags.load() & 0x08);
  EXPECT_FALSE(LinkFlagTest(1, LF1_RESULT_BLOCK));
  // Still the value left by the last accepted row, position 7 with count 0.
  EXPECT_EQ(App().CogEndPos, 7);
  // A count beyond the bytes sent: no table byte taken.
  Bytes bad = {1, 2, 0, 0, 0, 0, 0, 0};
  // Position 10 is valid, but count 200 announces 201 bytes and only one is sent.
  PutLe16(bad, 10);
  PutLe16(bad, 200);
  bad.push_back(0xEE);
  App().CogTable[10] = 0;
  Dispatch(Block(9, bad));
  EXPECT_EQ(App().CogTable[10], 0);
  // Image byte 274 is 264 + 10, the mirrored place of the same entry.
  EXPECT_EQ(_VC2.DriveImage[0][274], 0);
}

TEST_F(ResultBlockTest, TableOffsetsAreCheckedAgainstTheirTables) {
  // Builds a dead time block: a three-byte head, twelve result bytes, the table offset low byte
  // first, the length, then that many bytes of 0xCD.
  auto deadTime = [](uint16_t offset, uint8_t len) {
    Bytes b = {1, 5, 0};
    b.insert(b.end(), 12, 0x11);
    PutLe16(b, offset);
    b.push_back(len);
    b.insert(b.end(), len, 0xCD);
    return b;
  };
  // 250 + 6 = 256 just fits and fills the last entry, 255.
  Dispatch(Block(14, deadTime(250, 6)));
  EXPECT_EQ(App().DeadTimeTable[255], 0xCD);
  EXPECT_EQ(App().Results.DeadTime[0], 0x11);
  Dispatch(Block(14, deadTime(251, 6)));  // one byte past the table
  EXPECT_EQ(App().DeadTimeTable[251], 0xCD) << "only the earlier block wrote here";
  App().DeadTimeTable[0] = 0;
  // 0xFFF0 + 40 is 65560, which wraps to 24 in 16 bits. The sum must be formed in a wider type, or
  // this offset would pass as lying inside the table.
  Dispatch(Block(14, deadTime(0xFFF0, 40)));
  EXPECT_EQ(App().DeadTimeTable[0], 0);

  // Induction identification, kind 0, into its 256-byte table.
  Bytes ind = {1, 3, 0, 9};
  ind.insert(ind.end(), 12, 0x22);
  // Offset 16 and length 2: the two bytes go to entries 16 and 17. The 9 in the fourth byte of the
  // head is the acknowledge value checked at the end.
  PutLe16(ind, 16);
  ind.push_back(2);
  ind.push_back(0x5A);
  ind.push_back(0x5B);
  Dispatch(Block(15, ind));
  EXPECT_EQ(App().InductionTable[16], 0x5A);
  EXPECT_EQ(App().InductionTable[17], 0x5B);
  EXPECT_EQ(App().ProcedureAckByte.load(), 9);
}

TEST_F(ResultBlockTest, IdentificationRingWrapsAfter200Records) {
  DrvProcedureResults& r = App().Results;
  // Two records before the end of the ring of 200, so three records go to 198, 199 and 0 and the
  // index ends at 1.
  r.IndRingIndex = 198;
  Bytes b = {1, 3, 5, 0};
  // Kind 5 carries two 32-bit values and a record count before the records, each of which is 8
  // bytes.
  PutLe32(b, 11);
  PutLe32(b, 22);
  b.push_back(3);
  for (uint8_t k = 0; k < 3; ++k) b.insert(b.end(), 8, static_cast<uint8_t>(0x60 + k));
  Dispatch(Block(15, b));
  EXPECT_EQ(r.IndRing[198][0], 0x60);
  EXPECT_EQ(r.IndRing[199][0], 0x61);
  EXPECT_EQ(r.IndRing[0][0], 0x62);
  EXPECT_EQ(r.IndRingIndex, 1);
  EXPECT_EQ(r.IndRingValue[1], 22u);
  // More records announced than sent: none taken.
  Bytes cut = {1, 3, 5, 0};
  PutLe32(cut, 1);
  PutLe32(cut, 2);
  // 50 records need 400 bytes, while 16 are sent. The two that did arrive are not stored either,
  // and the index stays.
  cut.push_back(50);
  cut.insert(cut.end(), 16, 0x70);
  Dispatch(Block(15, cut));
  EXPECT_EQ(r.IndRingIndex, 1);
}

// A chunk that does not fit its table drops its whole block: nothing of it
// is kept, no arrival is signalled (so a window never sees a half-written
// block as complete), the reply is counted; the status is still taken.
TEST_F(ResultBlockTest, ChunksPastTheirTableDropTheBlock) {
  // Takes the head by value, so the same head serves both the refused blocks and the fitting ones
  // at the end.
  auto tablePart = [](Bytes b, uint16_t offset, uint8_t len) {
    PutLe16(b, offset);
    b.push_back(len);
    b.insert(b.end(), len, 0xCD);
    return b;
  };
  // The second byte of each head is the procedure code: 10 for dead time, 11 for induction, 12 for
  // IPM. It must not be published when the block is dropped.
  Bytes head14 = {3, 10, 0};
  head14.insert(head14.end(), 12, 0x11);
  Bytes head15 = {1, 11, 0, 1};
  head15.insert(head15.end(), 12, 0x22);
  Bytes head16 = {1, 12, 0, 1};
  head16.insert(head16.end(), 12, 0x33);
  Bytes cog = {1, 6, 0, 0, 0, 0, 0, 0};
  PutLe16(cog, 0);
  // The count is one less than the bytes carried, so 256 means 257, although the position itself
  // is valid.
  PutLe16(cog, 256);  // 257 bytes: more than the ring holds
  cog.insert(cog.end(), 257, 0xCD);
  Bytes ring = {1, 11, 5, 1};
  PutLe32(ring, 1);
  PutLe32(ring, 2);
  ring.push_back(201);  // one record more than the ring holds
  ring.insert(ring.end(), 8 * 201, 0xCD);
  const struct {
    const char* what;
    uint8_t code;
    Bytes block;
  } cases[] = {
      {"dead time 250 + 7", 14, tablePart(head14, 250, 7)},
      {"dead time offset past the end", 14, tablePart(head14, 0xFFF0, 40)},
      {"induction phase 0, 200 + 57", 15, tablePart(head15, 200, 57)},
      {"IPM phase 0, 256 + 1", 16, tablePart(head16, 256, 1)},
      {"cogging 257 bytes", 9, cog},
      {"induction phase 5, 201 records", 15, ring},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // All tables and marks go back to zero per row, so any trace found afterwards belongs to the
    // block just sent.
    std::memset(App().DeadTimeTable, 0, 256);
    std::memset(App().InductionTable, 0, 256);
    std::memset(App().IpmTable, 0, 256);
    std::memset(App().CogTable, 0, 256);
    App().DriveProcCode.store(0);
    App().ProcedureAckByte.store(0);
    App().Results.IndRingIndex = 0;
    App().Results.IndRing[0][0] = 0;
    LinkFlagClear(1, LF1_RESULT_BLOCK);
    const uint32_t dropped = _VC2.Replies.Dropped.load();
    Dispatch(Block(k.code, k.block, 0x20));
    EXPECT_EQ(_VC2.Replies.Dropped.load(), dropped + 1);
    EXPECT_FALSE(LinkFlagTest(1, LF1_RESULT_BLOCK));
    // Head values count as part of the block. Publishing the procedure code or the acknowledge
    // byte for a dropped table part would announce results that are not there.
    EXPECT_EQ(App().DriveProcCode.load(), 0);
    EXPECT_EQ(App().ProcedureAckByte.load(), 0);
    for (int i = 0; i < 256; ++i) {
      // The four tables are joined with OR, so a single stray byte in any of them fails the row,
      // including one written to the wrong table.
      ASSERT_EQ(App().DeadTimeTable[i] | App().InductionTable[i] | App().IpmTable[i] | App().CogTable[i], 0) << i;
    }
    EXPECT_EQ(App().Results.IndRingIndex, 0);
    EXPECT_EQ(App().Results.IndRing[0][0], 0);
    EXPECT_EQ(_VC2.Status.Flags, 0x20) << "the status part is still taken";
  }
  // The last byte of each table is reachable.
  Dispatch(Block(14, tablePart(head14, 250, 6)));
  EXPECT_EQ(App().DeadTimeTable[255], 0xCD);
  EXPECT_EQ(App().DriveProcCode.load(), 10);
  EXPECT_TRUE(LinkFlagTest(1, LF1_RESULT_BLOCK));
  // 255 + 1 = 256 is the fitting neighbour of the refused 256 + 1.
  Dispatch(Block(16, tablePart(head16, 255, 1)));
  EXPECT_EQ(App().IpmTable[255], 0xCD);
  EXPECT_EQ(App().DriveProcCode.load(), 12);
  // The length is a single byte, so 255 is the longest part possible; starting at 0 it ends on
  // entry 254.
  Dispatch(Block(15, tablePart(head15, 0, 255)));
  EXPECT_EQ(App().InductionTable[254], 0xCD);
}

TEST_F(ResultBlockTest, I2tBytesAreDriveThenMotor) {
  Dispatch(Block(3, {40, 230}));
  EXPECT_EQ(App().DriveI2t, 40);
  EXPECT_EQ(App().MotorI2t, 230);
  EXPECT_FALSE(LinkFlagTest(1, LF1_RESULT_BLOCK));
}

TEST_F(ResultBlockTest, BigEndianValuesAndIdentityTexts) {
  // Unlike most fields of these replies, this value comes high byte first. The fifth byte is the
  // procedure state.
  Dispatch(Block(2, {0x01, 0x02, 0x03, 0x04, 7}));
  EXPECT_EQ(App().Results.PosCalValue, 0x01020304);
  EXPECT_EQ(App().ProcedureStateByte.load(), 7);
  // Code 3 again, the block whose two bytes are also kept separately as drive and motor I2t; here
  // they are read as one value, first byte high.
  Dispatch(Block(3, {0x12, 0x34}));
  EXPECT_EQ(App().Results.I2tValue, 0x1234);
  // The length of 40 is followed by 40 characters, of which the first 32 are checked in the text
  // field.
  Bytes text = {40};
  text.insert(text.end(), 40, 'k');
  Dispatch(Block(4, text));
  EXPECT_EQ(std::string(DrvLink().CanIdentity.Text1, 32), std::string(32, 'k'));
  Dispatch(Block(5, {3, 'a', 'b'}));  // cut short: ignored
  EXPECT_EQ(DrvLink().CanIdentity.Text2[0], 0);
}

TEST_F(ResultBlockTest, BootLoaderStatusTakesOnlyTheStatus) {
  // The same block that sets progress to 0x1234 when the boot loader bit is clear. With the bit
  // set, the part behind the status must be ignored.
  Dispatch(Block(1, {0x01, 0x02, 0x34, 0x12}, 0x01));
  EXPECT_EQ(_VC2.Transfer.Progress.load(), 0u);
  EXPECT_EQ(_VC2.Status.Flags & 1, 1);
  // Too short for the status part: nothing at all.
  Dispatch(Reply(CMD_REQ_BLOCK, {1, 0, 0, 0}));
  // The status byte of the short reply is 0, so taking it would have cleared the bit left by the
  // reply before.
  EXPECT_EQ(_VC2.Status.Flags & 1, 1);
}

// ---------------------------------------------------------------- dumps and text file
TEST_F(HandlerTest, FlashDumpWritesOneLinePerChunk) {
  DrvFlashDumpStart();
  // Bytes 2 to 5 are the address, low byte first: 0xFFF80000, where the dump begins.
  EXPECT_EQ(Queued()[0], (Bytes{0x06, 0x68, 0x00, 0x00, 0xF8, 0xFF}));
  DrvClearQueue();
  auto chunk = [](uint32_t addr, uint16_t n) {
    Bytes p;
    PutLe32(p, addr);
    PutLe16(p, n);
    for (uint16_t i = 0; i < n; ++i) p.push_back(static_cast<uint8_t>(i));
    return Reply(CMD_READ_FLASH, p);
  };
  Dispatch(chunk(0xFFF80000u, 256));
  // A good chunk of 256 bytes moves the address on by 0x100 and the next request is queued at
  // once.
  EXPECT_EQ(Queued()[0], (Bytes{0x06, 0x68, 0x00, 0x01, 0xF8, 0xFF}));
  Dispatch(chunk(0x12345678u, 256));  // not the expected address: ignored
  // A chunk cut short: counted, nothing written, the same chunk asked again.
  DrvClearQueue();
  Bytes cut = chunk(0xFFF80100u, 256);
  cut.resize(cut.size() - 1);
  Dispatch(cut);
  EXPECT_EQ(_VC2.Replies.Short.load(), 1u);
  EXPECT_EQ(Queued(), (std::vector<Bytes>{{0x06, 0x68, 0x00, 0x01, 0xF8, 0xFF}}));
  // The counter moves only for chunks written to the file, so the cut one leaves it at 1.
  EXPECT_EQ(DrvLink().FlashDump.Chunks, 1u);
  Dispatch(chunk(0xFFF80100u, 256));
  Dispatch(Reply(CMD_READ_FLASH, {0x00, 0x02, 0xF8, 0xFF, 0, 0}));  // no length field: the end
  EXPECT_EQ(DrvLink().FlashDump.File, nullptr);
  EXPECT_EQ(DrvLink().FlashDump.Chunks, 2u);
  const auto file = ReadHomeFile(L"FirmFlash.dat");
  const std::string text(file.begin(), file.end());
  const std::string first = "{{0xFFF80000},{0x00,0x01,0x02,";
  EXPECT_EQ(text.substr(0, first.size()), first);
  EXPECT_NE(text.find(",0xFF}},\r\n{{0xFFF80100},{0x00,"), std::string::npos);
  // A line has 15 characters up to the first value, 256 values of five characters less the last
  // comma, and 5 characters of closing brackets, comma and line end: 1299 for each of the two
  // lines.
  EXPECT_EQ(text.size(), 2 * (15 + 256 * 5 - 1 + 5));
}

TEST_F(HandlerTest, EepromDumpEndsAtItsLastAddress) {
  DrvEepromDumpStart();
  DrvClearQueue();
  uint32_t addr = 0x100000;
  int replies = 0;
  // Plays the drive up to the last address. The limit of 100 replies only keeps a fault in the
  // loop from running on.
  while (addr <= 0x107FFF && replies < 100) {
    Bytes p;
    PutLe32(p, addr);
    PutLe16(p, 1000);
    p.insert(p.end(), 1000, static_cast<uint8_t>(replies));
    Dispatch(Reply(CMD_READ_EEPROM, p));
    addr += 1000;
    ++replies;
  }
  // The range is 32768 bytes: 32 replies cover 32000, so a 33rd is needed.
  EXPECT_EQ(replies, 33);
  EXPECT_EQ(DrvLink().EepromDump.File, nullptr);
  // The last chunk is written whole, which is why the file has 33000 bytes and not 32768.
  EXPECT_EQ(ReadHomeFile(L"e2pflash.dat").size(), 33000u);
  // An oversized length ends a dump instead of reading past the reply.
  DrvEepromDumpStart();
  Bytes p;
  PutLe32(p, 0x100000);
  PutLe16(p, 1000);
  p.insert(p.end(), 10, 0);
  Dispatch(Reply(CMD_READ_EEPROM, p));
  EXPECT_EQ(DrvLink().EepromDump.File, nullptr);
}

TEST_F(HandlerTest, FileStreamAppendsDecodedText) {
  // The leading 0 marks text, made of a format string, its terminator and the argument 42 as four
  // bytes.
  Dispatch(Reply(CMD_FILE_STREAM, {0, 'v', '=', '%', 'u', '\n', 0, 42, 0, 0, 0}));
  Dispatch(Reply(CMD_FILE_STREAM, {0, 'o', 'k', 0}));
  // A leading 1 carries no text; it ends the stream and closes the file, which the null pointer
  // below confirms.
  Dispatch(Reply(CMD_FILE_STREAM, {1}));
  EXPECT_EQ(_VxCm._DebVx.DebugTextFile, nullptr);
  const auto file = ReadHomeFile(L"datdbx.txt");
  // The two texts stand directly one after the other, without a terminator or separator between
  // them.
  EXPECT_EQ(std::string(file.begin(), file.end()), "v=42\nok");
}

// ---------------------------------------------------------------- oscilloscope
TEST(DrvConvertSampleTest, Kinds) {
  uint8_t s[16] = {};
  // Writes the raw 32 bits of one channel; the attribute passed along decides how they are read.
  auto put = [&](int ch, uint32_t v) { std::memcpy(s + 4 * ch, &v, 4); };
  put(0, 0xFFFFFFFEu);
  put(1, 0xFFFFFFFEu);
  put(2, 1u << 5);
  const float f = 2.5f;
  uint32_t fb;
  std::memcpy(&fb, &f, 4);
  put(3, fb);
  double v[4] = {9, 9, 9, 9};
  // The same bits 0xFFFFFFFE are read as signed with 0x0000, giving -2, and as unsigned with
  // 0x0040. 0x0010 picks a single bit, its number shifted left by 7, here bit 5. 0x0020 reads a
  // float.
  const uint16_t attr[4] = {0x0000, 0x0040, static_cast<uint16_t>(0x0010 | (5 << 7)), 0x0020};
  DrvConvertSample(v, s, attr);
  EXPECT_EQ(v[0], -2.0);
  EXPECT_EQ(v[1], 4294967294.0);
  EXPECT_EQ(v[2], 1.0);
  EXPECT_EQ(v[3], 2.5);
  // Infinity stays finite; kind 3 leaves the value; a bit number past 31 reads 0.
  put(0, 0x7F800000u);
  const uint16_t attr2[4] = {0x0020, 0x0030, static_cast<uint16_t>(0x0010 | (40 << 7)), 0};
  // A recognisable value, to prove that kind 3 writes nothing to its channel.
  v[1] = 7.0;
  DrvConvertSample(v, s, attr2);
  EXPECT_TRUE(std::isfinite(v[0]));
  // Infinity is replaced by a very large finite number rather than by zero.
  EXPECT_GT(v[0], 1e38);
  EXPECT_EQ(v[1], 7.0);
  EXPECT_EQ(v[2], 0.0);
}

TEST_F(HandlerTest, CaptureStartAndInOrderChunksOnUsb) {
  DrvScopeData();
  ASSERT_TRUE(DrvIsQueued(CMD_SCOPE_DATA));
  Bytes start = {0x00, 0x64};  // ring of 100
  for (int ch = 0; ch < 4; ++ch) {
    // Eight bytes per channel, low byte first, though the ring size before them comes high byte
    // first. The scale differs per channel, so channel 2 must end up with 1002.
    PutLe32(start, 1000 + ch);
    PutLe16(start, 0x0000);
    PutLe16(start, 0);
  }
  Dispatch(Reply(CMD_SCOPE_START, start));
  EXPECT_EQ(_OscxVar.DriveRingSize.load(), 100);
  EXPECT_EQ(_OscxVar.CaptureRunning.load(), 1);
  // The data request queued before the start is taken out, as it belongs to the time before this
  // capture.
  EXPECT_FALSE(DrvIsQueued(CMD_SCOPE_DATA));
  EXPECT_EQ(DrvLink().ScopeChannels[2].DriveScale, 1002);

  // USB layout: position high byte first, then one byte shared by the count and the text flag in
  // bit 7. Each sample is 16 bytes, four channels of 32 bits with the same value.
  auto chunk = [](uint16_t pos, uint8_t count, uint8_t flags, int32_t first) {
    Bytes p = {static_cast<uint8_t>(pos >> 8), static_cast<uint8_t>(pos), static_cast<uint8_t>(flags | count)};
    for (int k = 0; k < count; ++k)
      for (int ch = 0; ch < 4; ++ch) PutLe32(p, static_cast<uint32_t>(first + k));
    return Reply(CMD_SCOPE_DATA, p);
  };
  Dispatch(chunk(0, 3, 0, 10));
  // On USB the position names the chunk's first sample, so three samples from 0 make 3 the next
  // one expected.
  EXPECT_EQ(_OscxVar.DriveReadPos.load(), 3);
  EXPECT_EQ(_OscxVar.RingWriteIndex.load(), 3u);
  EXPECT_EQ(_OscxVar.CaptureRing[2].Value[1], 12.0);
  Dispatch(chunk(7, 2, 0, 50));  // out of order: dropped
  EXPECT_EQ(_OscxVar.RingWriteIndex.load(), 3u);
  // A count beyond the bytes sent is refused whole.
  Bytes cut = chunk(3, 2, 0, 60);
  // Two samples need 32 bytes and 27 remain. The first sample is complete, yet it must not be
  // stored.
  cut.resize(cut.size() - 5);
  MsgPutHeader(cut.data(), static_cast<uint16_t>(cut.size()), CMD_SCOPE_DATA, 1);
  Dispatch(cut);
  EXPECT_EQ(_OscxVar.RingWriteIndex.load(), 3u);
  // Pending text (flag bit 7) asks for a poll when the ring has room.
  Dispatch(chunk(3, 0, 0x80, 0));
  EXPECT_TRUE(DrvIsQueued(CMD_POLL));
}

TEST_F(HandlerTest, EthernetChunksOutOfOrderAreJoined) {
  Settings.DeviceType = kDeviceVc2Ethernet;
  // Sets up a running capture directly, without a start reply: a ring of 1000 with reading at 0.
  _OscxVar.DriveRingSize.store(1000);
  _OscxVar.CaptureRunning.store(1);
  _OscxVar.DriveReadPos.store(0);
  // On Ethernet the header is four bytes, with the count in a byte of its own.
  auto chunk = [](uint16_t pos, uint8_t count, int32_t first) {
    Bytes p = {static_cast<uint8_t>(pos >> 8), static_cast<uint8_t>(pos), count, 0};
    for (int k = 0; k < count; ++k)
      for (int ch = 0; ch < 4; ++ch) PutLe32(p, static_cast<uint32_t>(first + k));
    return Reply(CMD_SCOPE_DATA, p);
  };
  // In order: the position after the chunk.
  Dispatch(chunk(2, 2, 1));
  EXPECT_EQ(_OscxVar.RingWriteIndex.load(), 2u);
  // The later chunk first: held back.
  Dispatch(chunk(6, 2, 5));
  // This chunk covers samples 4 and 5, but only 0 and 1 have arrived, so storing it now would
  // leave a hole.
  EXPECT_EQ(_OscxVar.RingWriteIndex.load(), 2u);
  EXPECT_TRUE(DrvLink().ScopePending.Pending);
  Dispatch(chunk(4, 2, 3));
  EXPECT_FALSE(DrvLink().ScopePending.Pending);
  // The missing chunk adds samples 2 and 3, and the held one follows at once, bringing the index
  // from 2 to 6.
  EXPECT_EQ(_OscxVar.RingWriteIndex.load(), 6u);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(_OscxVar.CaptureRing[k].Value[0], 1.0 + k) << k;
}

// ---------------------------------------------------------------- hostile input
TEST_F(HandlerTest, GarbageRepliesOfEveryLengthAreSurvived) {
  // A fixed seed makes each run send the same bytes, so a failure can be repeated.
  std::mt19937 rng(1234);
  std::vector<uint8_t> buf;
  WatchItem items[4];
  // Large enough for the object's 64 bytes; the four list items write their 4 bytes to its start.
  uint8_t sink[64];
  for (auto& it : items) {
    it.attr = 4u << 9;
    it.readBack = sink;
  }
  WatchItem obj;
  obj.objectLength = 64;
  obj.readBack = sink;
  // Selects the terminal format with length-prefixed messages, whose length bytes are random here.
  DrvLink().Identity.DeviceCode = 787603;
  for (uint8_t dt : {1, 2}) {
    Settings.DeviceType = dt;
    for (uint8_t code = 0; code < 32; ++code) {
      // From a bare header to 139 bytes. With 32 codes and two device types that makes 8832
      // replies.
      for (uint32_t len = 2; len < 140; ++len) {
        SetLinkReady();
        SetPolling();
        // Forgotten and asked again each time, so that the handlers find a read outstanding and go
        // on to the copying code instead of returning early.
        DrvForgetReadList();
        DrvForgetObjectRead();
        DrvReadList(items, 4, 1);
        DrvReadObject(&obj, 1);
        DrvLink().ImageRead.Active = true;
        // 8000 + 184 = 8184: the last chunk of the image, where writing any further would leave
        // the buffer.
        DrvLink().ImageRead.ExpectedOffset = 8000;
        DrvLink().ImageRead.ExpectedCount = 184;
        _OscxVar.CaptureRunning.store(1);
        // Ring sizes 0, 1 and 2, so position arithmetic also meets an empty ring.
        _OscxVar.DriveRingSize.store(static_cast<uint16_t>(rng() % 3));
        _VC2.Transfer.ChunkLength = 5;
        _VC2.Transfer.Done.store(0);
        // Exactly len bytes on the heap: a read past them is caught.
        buf.assign(len, 0);
        for (auto& b : buf) b = static_cast<uint8_t>(rng());
        // Written over the random bytes, so the header is valid and the garbage starts with the
        // payload.
        MsgPutHeader(buf.data(), static_cast<uint16_t>(len), code, dt);
        // A fresh copy, because `buf` keeps the capacity of longer earlier rounds and would hide a
        // read just past the end.
        std::vector<uint8_t> exact(buf);
        // The handler is called directly from the table, without the checks of the dispatcher, so
        // it has to cope with each length by itself.
        DrvReplyTable.Handler[code](exact.data(), len);
        DrvClearQueue();
      }
    }
  }
  // Reaching this line is the result; the contents written by random replies are not judged.
  SUCCEED();
}

}  // namespace

// The VC2 USB link against the simulated drive: connect, identity, image
// read, failure counting and reopening, keep-alives and reply acceptance.
#include "UsbFixture.h"

#include "tests/support/PaceGaps.h"

namespace {

// Requests and replies share one frame form here: the connect test compares a received request
// with it, and the reply hooks use it to build what the drive answers.
Bytes Message(uint8_t cmd, const Bytes& payload) { return Reply(cmd, payload); }

// Queues a raw request, past the Drv calls that build their own. The length counts the two header
// bytes, so the 4-byte payload {0, 0, 4, 0} makes a 6-byte message with its payload from byte 2
// on.
void Enqueue(uint8_t cmd, const Bytes& payload) {
  LinkMessage* m = LinkMessageNew(static_cast<uint16_t>(2 + payload.size()));
  DrvPutHeader(m->data, m->length, cmd);
  std::copy(payload.begin(), payload.end(), m->data + 2);
  DrvEnqueue(m, 0);
}

class Vc2Link : public UsbTest {
 protected:
  void SetUp() override {
    UsbTest::SetUp();
    Start(1);
    ListTheOneDrive(sim_);
  }
  // Googletest builds a new fixture for each test, so the simulator's message log and counters
  // start empty and a test can expect exact totals, such as one CMD_CONNECT.
  TSimVc2Drive sim_;
};

}  // namespace

TEST_F(Vc2Link, ConnectIdentifiesTheDriveAndReadsTheWholeImage) {
  ASSERT_TRUE(ConnectAndRead());
  LinkRecords& l = DrvLink();

  const auto connects = sim_.Received(CMD_CONNECT);
  ASSERT_GE(connects.size(), 1u);
  EXPECT_EQ(connects[0].bytes, Message(CMD_CONNECT, {ProgramDataVersion[0], ProgramDataVersion[1],
                                                      ProgramDataVersion[2]}));
  EXPECT_TRUE(LinkFlagTest(0, LF0_LINK_UP));
  EXPECT_TRUE(LinkFlagTest(0, LF0_IDENTITY_OK));
  EXPECT_TRUE(LinkFlagTest(0, LF0_FW_COMPATIBLE));
  // The identity stays valid while its fresh mark is expected to be down again by the time
  // ConnectAndRead returns.
  EXPECT_FALSE(LinkFlagTest(0, LF0_IDENTITY_FRESH));
  EXPECT_EQ(l.Identity.DeviceCode, kDevCodeGav);
  EXPECT_EQ(l.UsbFailCount.load(), 0);

  // The connect sequence: control word 0, generator state, then the image
  // in chunks of 1017 bytes and a last one of 48.
  const auto procs = sim_.Procedures();
  // Must stop the test on an empty list, because procs[0] is read next.
  ASSERT_FALSE(procs.empty());
  EXPECT_EQ(procs[0].code, 10);
  EXPECT_EQ(procs[0].value, 0);
  ExpectImageReadInBlocks(sim_);

  const Bytes image = sim_.ReadImage(0, kDriveImageSize);
  // The link thread is still running, so the views are compared under ImageLock. The expected
  // bytes are fetched from the simulator before the lock is taken.
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  EXPECT_EQ(Bytes(_VC2.DriveImage[0], _VC2.DriveImage[0] + kDriveImageSize), image);
  EXPECT_EQ(Bytes(_VC2.DriveImage[2], _VC2.DriveImage[2] + kDriveImageSize), image);
  EXPECT_EQ(Bytes(_VC2.DriveImage[4], _VC2.DriveImage[4] + kDriveImageSize), image);
}

TEST_F(Vc2Link, FifthFailureClosesTheDeviceEvenWithSuccessesBetween) {
  ASSERT_TRUE(ConnectAndRead());
  LinkRecords& l = DrvLink();
  // Stays one short of the limit: failures 1 to 4 leave the device open, which the single
  // CMD_CONNECT after the loop confirms.
  for (uint16_t k = 1; k <= 4; ++k) {
    sim_.Drive().DropReplies(1);
    // The drop takes effect in some later cycle of the link thread, so the count has to be awaited
    // before the good exchanges are measured.
    ASSERT_TRUE(WaitUntil([&] { return l.UsbFailCount.load() == k; })) << k;
    // Many good exchanges between the failures change nothing.
    const unsigned seen = sim_.ReceivedTotal();
    ASSERT_TRUE(WaitUntil([&] { return sim_.ReceivedTotal() >= seen + 20; }));
    EXPECT_EQ(l.UsbFailCount.load(), k);
    EXPECT_TRUE(LinkFlagTest(0, LF0_IDENTITY_OK));
  }
  EXPECT_EQ(sim_.ReceivedCount(CMD_CONNECT), 1u);

  // The fifth closes the device; it is listed, so a later cycle reopens it
  // and the drive is identified and read again.
  const unsigned reads = sim_.ReceivedCount(CMD_READ_BLOCK);
  // The read count was taken before this drop, so reads + 9 can be reached only by new requests.
  // Nine blocks are one whole image: eight of 1017 bytes and the last of 48.
  sim_.Drive().DropReplies(1);
  ASSERT_TRUE(WaitUntil([&] { return sim_.ReceivedCount(CMD_CONNECT) == 2; }));
  ASSERT_TRUE(WaitUntil([&] { return sim_.ReceivedCount(CMD_READ_BLOCK) >= reads + 9; }));
  // Waiting for the blocks first matters: an image flag left up from the first read could
  // otherwise satisfy this at once.
  ASSERT_TRUE(WaitUntil([] { return LinkFlagTest(1, LF1_IMAGE_READ) && LinkFlagTest(0, LF0_IDENTITY_OK); }));
  EXPECT_EQ(l.UsbFailCount.load(), 0);
  EXPECT_FALSE(UsbDeviceLost()) << "a drive still plugged in is reopened, not lost";
}

TEST_F(Vc2Link, UnpluggedDriveIsReopenedOnceListedAgain) {
  ASSERT_TRUE(ConnectAndRead());
  sim_.Drive().Disconnect();
  ASSERT_TRUE(WaitUntil([] { return !LinkFlagTest(0, LF0_IDENTITY_OK); }));
  // Losing the identity and being lost are separate steps. The device counts as lost only when a
  // reopen after the close has failed, so this wait may end later than the one above.
  ASSERT_TRUE(WaitUntil([] { return UsbDeviceLost(); }));
  EXPECT_FALSE(UsbDeviceIsOpen());
  EXPECT_FALSE(LinkFlagTest(0, LF0_LINK_UP));
  UsbEnumDevices(UsbDrivePattern(), &combo_);
  EXPECT_EQ(Items()[0], L"- - - - -");

  sim_.Drive().Reconnect();
  // The enumeration above left only the placeholder item; this one puts the drive back in the list
  // before the reopen is awaited.
  UsbEnumDevices(UsbDrivePattern(), &combo_);
  EXPECT_EQ(Items()[0], L"01-[GAV]SIM-VC2");
  // The log still holds the CMD_CONNECT of the first connection, so a second one proves the
  // reopen.
  ASSERT_TRUE(WaitUntil([&] { return sim_.ReceivedCount(CMD_CONNECT) >= 2; }));
  ASSERT_TRUE(WaitUntil([] { return LinkFlagTest(1, LF1_IMAGE_READ) && LinkFlagTest(0, LF0_IDENTITY_OK); }));
  EXPECT_FALSE(UsbDeviceLost()) << "open again";
}

TEST_F(Vc2Link, ADeviceGoneAtTheReopenIsLostOnlyInNormalCommunication) {
  // The firmware transfers over the link (LinkMode 0) see the drive come
  // and go and keep reopening it.
  struct Case {
    uint8_t linkMode;
    bool lost;
  } cases[] = {{1, true}, {0, false}};
  // Pauses asked for by the cycle are recorded here and can be compared as a list of milliseconds.
  UsbCycleHost().pause = &RecordPause;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linkMode);
    sim_.Drive().Reconnect();
    ASSERT_TRUE(OpenForManualCycles());
    // The case before may have left the lost mark set, and it would spoil the check made right
    // after the close.
    UsbClearDeviceLost();
    LinkRecords& l = DrvLink();
    l.LinkMode.store(c.linkMode);
    l.RequestedLinkMode.store(c.linkMode);
    l.IdentityFlags.store(c.linkMode == 0 ? IDF_LOADER_OVER_LINK : 0);
    l.UsbFailCount.store(0);
    sim_.Drive().Disconnect();
    // With the count at 0 and the drive gone, each exchange adds one failure and the fifth closes
    // the device. The sixth, below, is the first to try a reopen, and LinkMode decides whether its
    // failure marks the device lost.
    for (int i = 0; i < 5; ++i) DrvUsbExchange();
    ASSERT_FALSE(UsbDeviceIsOpen());
    EXPECT_FALSE(UsbDeviceLost()) << "closed; the reopen is still to come";
    DrvUsbExchange();
    EXPECT_FALSE(UsbDeviceIsOpen());
    EXPECT_EQ(UsbDeviceLost(), c.lost);
    DrvClearQueue();
  }
  // Back and listed: reopened, no longer lost.
  sim_.Drive().Reconnect();
  // The last case ran with LinkMode 0 and the loader flag. Both must go back to normal, or the
  // failed reopen noted below would not count as a loss.
  DrvLink().LinkMode.store(1);
  DrvLink().RequestedLinkMode.store(1);
  DrvLink().IdentityFlags.store(0);
  // These two notes stand for the close and the failed reopen, so the lost state is reached
  // without running six exchanges again.
  UsbNoteClosedAfterFailures();
  UsbNoteReopenFailed();
  ASSERT_TRUE(UsbDeviceLost());
  DrvUsbExchange();
  EXPECT_TRUE(UsbDeviceIsOpen());
  EXPECT_FALSE(UsbDeviceLost());
}

TEST_F(Vc2Link, RefreshKeepsTheConnectedItemSelected) {
  FakeUsbDrive other("233-1", kDevCodeGav, "OTHER");
  ASSERT_TRUE(other.Plug());
  UsbEnumDevices(UsbDrivePattern(), &combo_);
  ASSERT_EQ(Items().size(), 2u);
  // The order of the two drives in the list is not assumed. The simulator is found by name, and 1
  // - simAt is then the other drive.
  const int simAt = Items()[0].find(L"SIM-VC2") != UnicodeString::npos ? 0 : 1;
  ASSERT_TRUE(ConnectAndRead(simAt));
  combo_.SetItemIndex(1 - simAt);
  // Moves the last refresh 1000 ms into the past, so that the call below does not follow directly
  // on another refresh.
  UsbDevices().LastRefresh.store(GetTickCount() - 1000);
  UsbRefreshDevices(&combo_);
  EXPECT_EQ(combo_.ItemIndex(), simAt);
}

// With 600 bytes free, exchanges 1 to 21 send set-procs, the 22nd sends a poll and the 23rd the
// set-proc still queued. With 400 free the 22nd sends the last set-proc and no poll is put in.
TEST_F(Vc2Link, KeepAliveGoesInAfter21QueuedMessagesWhenTheRingHasRoom) {
  struct Case {
    uint16_t ringFree;
    uint8_t twentySecond;
  } cases[] = {{600, CMD_POLL}, {400, CMD_SET_PROC}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ringFree);
    ASSERT_TRUE(OpenForManualCycles());
    UsbLink().MessagesInRow = 0;
    FillTerminalRing(c.ringFree);
    for (uint16_t i = 0; i < 22; ++i) DrvSetProc(1, i);
    ASSERT_EQ(DrvQueueCount(), 22);
    // Opening the device may already have exchanged messages; the counts below must cover only the
    // manual cycles.
    sim_.ClearLog();
    for (int i = 0; i < 21; ++i) DrvUsbExchange();
    EXPECT_EQ(sim_.ReceivedCount(CMD_SET_PROC), 21u);
    EXPECT_EQ(sim_.ReceivedCount(CMD_POLL), 0u);
    DrvUsbExchange();
    EXPECT_EQ(sim_.Received().back().command, c.twentySecond);
    // The poll does not use up a queued message: one set-proc is still waiting and goes out in the
    // next exchange.
    if (c.twentySecond == CMD_POLL) {
      EXPECT_EQ(QueuedCommands(), std::vector<uint8_t>{CMD_SET_PROC});
      DrvUsbExchange();
      EXPECT_EQ(sim_.Received().back().command, CMD_SET_PROC);
    }
    EXPECT_EQ(DrvQueueCount(), 0);
    EXPECT_EQ(DrvLink().UsbFailCount.load(), 0);
    UsbCloseDevice();
  }
}

TEST_F(Vc2Link, NoReplyMessageIsFollowedByAPause) {
  UsbCycleHost().pause = &RecordPause;
  Pauses().clear();
  ASSERT_TRUE(OpenForManualCycles());
  DrvFwEnd();
  DrvUsbExchange();
  EXPECT_EQ(Pauses(), std::vector<uint32_t>{500});
  // Not answered: the drive may still be taking it in.
  EXPECT_TRUE(sim_.WaitForCommand(CMD_FW_CONTAINER, 1, 5000));
  EXPECT_EQ(DrvQueueCount(), 0);
  EXPECT_EQ(DrvLink().UsbFailCount.load(), 0);

  // During a loader transfer over the running link the queue goes too and
  // the pause is longer.
  Pauses().clear();
  DrvLink().IdentityFlags.store(IDF_LOADER_OVER_LINK);
  DrvFwEnd();
  // Queued behind the firmware end only to show that it is discarded: one exchange empties a queue
  // of two.
  DrvSetProc(1, 2);
  DrvUsbExchange();
  EXPECT_EQ(Pauses(), std::vector<uint32_t>{1000});
  EXPECT_EQ(DrvQueueCount(), 0);
}

TEST_F(Vc2Link, RepliesAreAcceptedByCodeAndLength) {
  ASSERT_TRUE(OpenForManualCycles());
  const Bytes text = SimDriveText::Plain("hello").Bytes();
  struct Case {
    const char* what;
    uint8_t request;
    // Edits the list of replies the simulator is about to send, so a case can replace the regular
    // answer altogether.
    std::function<void(std::vector<Bytes>&)> change;
    bool accepted;
  } cases[] = {
      {"read block answered by a status", CMD_READ_BLOCK,
       [](std::vector<Bytes>& r) { r = {Message(CMD_POLL, Bytes(48, 0))}; }, false},
      {"write answered by a text", CMD_WRITE_VAR,
       [&](std::vector<Bytes>& r) { r = {Message(CMD_TERMINAL, text)}; }, true},
      {"length field one more than the bytes", CMD_POLL,
       [](std::vector<Bytes>& r) {
         // The header is made for 58 payload bytes and one is then taken off, so the length field
         // claims a byte that never arrives.
         Bytes b = Message(CMD_POLL, Bytes(58, 0));
         b.pop_back();
         r = {b};
       },
       false},
      {"code beyond the table", CMD_POLL, [](std::vector<Bytes>& r) { r = {Message(40, Bytes(4, 0))}; }, false},
      {"set-proc answered by a text", CMD_SET_PROC,
       [&](std::vector<Bytes>& r) { r = {Message(CMD_TERMINAL, text)}; }, true},
      {"terminal text cut by one byte", CMD_TERMINAL,
       [&](std::vector<Bytes>& r) {
         Bytes b = Message(CMD_TERMINAL, text);
         b.pop_back();
         r = {b};
       },
       false},
      {"read list answered by a chunk", CMD_READ_LIST,
       [](std::vector<Bytes>& r) { r = {Message(CMD_READ_BLOCK, Bytes{0, 0, 0, 0})}; }, false},
      {"chunk whose code turned into the drive text stream", CMD_READ_BLOCK,
       [](std::vector<Bytes>& r) { r = {Message(CMD_FILE_STREAM, Bytes{0, 'x', 0})}; }, false},
      {"poll answered by a read list, which nothing asked for", CMD_POLL,
       [](std::vector<Bytes>& r) { r = {Message(CMD_READ_LIST, Bytes{0, 0, 0, 0})}; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrvClearQueue();
    DrvLink().UsbFailCount.store(0);
    // Empties the terminal ring, so a WritePos of 0 afterwards means nothing was written and an
    // accepted text starts at Data[0].
    FillTerminalRing(TerminalTextRing::kSize);
    // The hook holds references to this iteration's case and must be removed before the next one.
    // Replies to other commands pass unchanged.
    sim_.SetReplyHook([&](const SimVc2Message& req, std::vector<Bytes>& r) {
      if (req.command == c.request) c.change(r);
    });
    const Bytes payload = c.request == CMD_READ_BLOCK   ? Bytes{0, 0, 4, 0}
                          : c.request == CMD_WRITE_VAR  ? Bytes{1, 0, 0, 0x11, 0, 0, 0, 0}
                          : c.request == CMD_SET_PROC   ? Bytes{1, 0, 0}
                                                        : Bytes{};
    Enqueue(c.request, payload);
    DrvUsbExchange();
    sim_.SetReplyHook(nullptr);
    EXPECT_EQ(DrvLink().UsbFailCount.load(), c.accepted ? 0 : 1);
    // The request leaves the queue only with an accepted reply, even one whose code differs from
    // the request, such as a text answering a write.
    EXPECT_EQ(DrvQueueCount(), c.accepted ? 0 : 1) << "a refused reply leaves its request queued";
    TerminalTextRing& ring = DrvLink().TerminalRing;
    if (c.accepted) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(ring.Data), ring.WritePos.load()), "hello");
    } else {
      EXPECT_EQ(ring.WritePos.load(), 0) << "no handler saw it";
    }
    EXPECT_EQ(_VxCm._DebVx.DebugTextFile, nullptr);
  }
  EXPECT_EQ(_VC2.Replies.Short.load(), 2u) << "the cut text and the length field one more than the bytes";
  // Five of the refused replies are uncut and fail by their code: status for block, code 40, block
  // for list, file stream for block, and list for poll.
  EXPECT_GE(_VC2.Replies.Unexpected.load(), 5u);
}

TEST_F(Vc2Link, AProcedureAnsweredByATextConnectsAndReads) {
  ExpectTextProcedureReplyConnects(sim_, _VC2.Replies.Unexpected);
}

// Each reply is 100 ms off the wait's end. A machine that holds the
// exchange's threads back that long makes any host take the late one or
// miss the early one: such a try is done again, and a case is judged on a
// try the machine let run on time (the threads' wait for a core, as the
// kernel counts it, and a sleeper's late spells, each below those 100 ms).
TEST_F(Vc2Link, AReplyWithin400msIsTakenAndOneLaterIsAFailure) {
  constexpr double kMarginMs = 100;
  constexpr int kTries = 10;
  const SchedulingProbe probe;
  ASSERT_TRUE(OpenForManualCycles());
  // With the limit at 400 ms, a reply after 300 ms must be taken and one after 500 ms must count
  // as a failure.
  for (const auto& [delay, accepted] : {std::pair<uint32_t, bool>{300, true}, {500, false}}) {
    SCOPED_TRACE(delay);
    for (int tries = 1;; ++tries) {
      // A reply a try left behind is read away first.
      ASSERT_TRUE(WaitUntil([&] { return sim_.Drive().AllAnswered(); }));
      uint32_t received = 0;
      int error = 0;
      // Reads until a 20 ms wait brings nothing. A late reply left in the pipe could otherwise be
      // taken as the answer to the next request.
      while (UsbPipeRead(received, error, 20) == UsbXferResult::Done) {
      }
      DrvClearQueue();
      DrvLink().UsbFailCount.store(0);
      FillTerminalRing(TerminalTextRing::kSize);
      sim_.Drive().DelayReplies(delay);
      Enqueue(CMD_REQ_BLOCK, {0});
      const double t0 = static_cast<double>(MonotonicMs());
      DrvUsbExchange();
      // The added millisecond widens the interval, so that time lost in the clock's last tick is
      // still counted.
      const double t1 = static_cast<double>(MonotonicMs()) + 1;
      const double held = std::max(probe.WaitedWithin(t0, t1), probe.LostOver(t0, t1));
      // A disturbed try is repeated from the drain on, but the tenth is judged however long it was
      // held back, so the loop always ends.
      if (held >= kMarginMs && tries < kTries) continue;
      SCOPED_TRACE("try " + std::to_string(tries) + ", the machine held it back " + std::to_string(held) + " ms");
      EXPECT_EQ(DrvLink().UsbFailCount.load(), accepted ? 0 : 1);
      EXPECT_EQ(DrvQueueCount(), accepted ? 0 : 1);
      break;
    }
  }
  sim_.Drive().DelayReplies(0);
}

TEST_F(Vc2Link, DisconnectEndsTheThreadAndAReconnectWorks) {
  ASSERT_TRUE(ConnectAndRead());
  DevUsbDisconnect();
  EXPECT_EQ(DevLinkState(), 0);
  EXPECT_FALSE(UsbDeviceIsOpen());
  EXPECT_FALSE(LinkFlagTest(0, LF0_LINK_UP));
  for (const auto& n : UsbListSnapshot()) EXPECT_EQ(n.InUse, 0);

  // The simulator's counters run on across the disconnect, so the new connection is proved by
  // growth over this value.
  const unsigned connects = sim_.ReceivedCount(CMD_CONNECT);
  ASSERT_TRUE(ConnectAndRead());
  EXPECT_EQ(DevLinkState(), 2);
  EXPECT_GT(sim_.ReceivedCount(CMD_CONNECT), connects);
}

TEST_F(Vc2Link, CutOrDamagedRepliesAreAskedAgainAndTheImageReadsWhole) {
  for (int flip : {0, 1}) {
    SCOPED_TRACE(flip ? "header byte flipped" : "cut by one byte");
    if (flip)
      sim_.Drive().FlipEveryReply(4, 1);
    else
      sim_.Drive().CutEveryReply(4, 1);
    ASSERT_TRUE(ConnectAndRead());
    const Bytes image = sim_.ReadImage(0, kDriveImageSize);
    {
      // Held only for the comparison. DevUsbDisconnect below ends the link thread, which may
      // itself need ImageLock before it can finish.
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      EXPECT_EQ(Bytes(_VC2.DriveImage[0], _VC2.DriveImage[0] + kDriveImageSize), image);
    }
    EXPECT_EQ(_VxCm._DebVx.DebugTextFile, nullptr);
    EXPECT_GT(sim_.ReceivedCount(CMD_READ_BLOCK), 9u) << "the damaged chunks were asked again";
    sim_.Drive().ClearFaults();
    DevUsbDisconnect();
    // The second pass must not succeed on the first one's result, so both the image flag and the
    // bytes of view 0 are wiped while no link is running.
    LinkFlagClear(1, LF1_IMAGE_READ);
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memset(_VC2.DriveImage[0], 0, kDriveImageSize);
  }
}

TEST_F(Vc2Link, StatusRepliesAfterTheIdentityDecodeWithTheDrivesModel) {
  // The settings still name model 0 (the main frame has not applied the
  // drive's model yet); the drive is a 787600 (model 2), whose status
  // record is taken as sent.
  Settings.DriveOptions = 0x00;
  sim_.SetDeviceCode(787600);
  // Bytes24[n] holds status byte 24 + n. The ten bytes set from 26 on therefore land in Bytes24[2]
  // to Bytes24[11], with 0x99 at byte 34 in Bytes24[10] and 0xAA at byte 35 in Bytes24[11].
  sim_.SetStatusBytes(26, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA});
  ASSERT_TRUE(ConnectAndRead());
  EXPECT_EQ(Settings.DriveOptions & OPT_MODEL_MASK, 0) << "the link does not write the settings";
  ASSERT_TRUE(WaitUntil([] {
    // Locked anew on each try, so the link thread can store the next status reply between tries.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    return _VC2.Status.Bytes24[10] == 0x99;
  })) << "bytes 34..35 are kept for model 2";
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  EXPECT_EQ(_VC2.Status.Bytes24[2], 0x11);
  EXPECT_EQ(_VC2.Status.Bytes24[3], 0x22);
  EXPECT_EQ(_VC2.Status.Bytes24[11], 0xAA);
}

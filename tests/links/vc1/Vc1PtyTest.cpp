// The VC1 link over a real pseudo-terminal against the simulated drive.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "Vc1TestSupport.h"
#include "core/DevWatch.h"
#include "platform/io/SerialPort.h"
#include "platform/sys/Tick.h"
#include "sim/vc1/SimVc1.h"
#include "tests/links/LinkWakes.h"
#include "tests/links/RestTiming.h"
#include "tests/support/PaceGaps.h"
#include "tests/support/WaitUntil.h"

using namespace vc1test;
using simvc1::TSimVc1;

namespace {

constexpr uint32_t kLong = 10000;  // generous: a loaded machine is slow, a hang is not

// Replies the link dropped as late since `discarded` (FramesDiscarded):
// none, but where the machine held threads back for a quarter of the reply
// time-out or more (a reply can then miss its wait: its late copy is
// dropped, one for each such stall at most).
std::size_t Stalls(const SchedulingProbe& probe, double fromMs) {
  return probe.StallsWithin(fromMs, static_cast<double>(MonotonicMs()) + 1, _VC1.Link.ReplyTimeout.load() / 4.0);
}
void ExpectNoLateReplies(uint32_t discarded, const SchedulingProbe& probe, double fromMs) {
  const std::size_t stalls = Stalls(probe, fromMs);
  EXPECT_LE(_VC1.Link.FramesDiscarded.load() - discarded, stalls) << stalls << " stalls of the machine";
}
bool NoStalls(const SchedulingProbe& probe, double fromMs) { return Stalls(probe, fromMs) == 0; }

// The link has given up on the request out (its reply time-out or the
// connect wait ran out) and drops whatever arrives until the line is quiet.
// A late reply sent from then on is late for certain, however slow a loaded
// machine makes either side.
bool LinkGaveUp() { return _VC1.Link.RxDiscard.load() != 0; }

class Vc1Pty : public Vc1Fixture {
 protected:
  void SetUp() override {
    Vc1Fixture::SetUp();
    sim = std::make_unique<TSimVc1>();
    ASSERT_TRUE(sim->Start("ttyVC1SIM"));
    sim->Drive().WithImage([this](std::vector<uint8_t>& img) {
      for (std::size_t i = 0; i < img.size(); ++i) img[i] = static_cast<uint8_t>(i * 13 + 5);
      img[20] = 3;
      img[21] = 22;
      driveImage = img;
    });
    UseTestPort("ttyVC1SIM");
  }
  void TearDown() override {
    StopSimulatedLink(sim);
    Vc1Fixture::TearDown();
  }
  static bool ImageRead() { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_IMAGE_READ) != 0; }
  void ConnectAndReadImage() {
    ASSERT_EQ(SerialConnect(1), 1);
    ASSERT_TRUE(WaitUntil(ImageRead));
  }
  static bool ImageIs(int index, const Bytes& expected) {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    return std::memcmp(_VC1.DriveImage[index], expected.data(), 2412) == 0;
  }
  static std::pair<int, int> ReadOf(const Bytes& f) { return {f[2] << 8 | f[3], f[4]}; }

  std::unique_ptr<TSimVc1> sim;
  Bytes driveImage;
};

// A request asked again at once is one whose reply missed its wait, which
// only a stall of the machine may cause: it is taken once, and its late
// reply was dropped.
TEST_F(Vc1Pty, ConnectReadsTheWholeImageThenPolls) {
  const SchedulingProbe probe;
  const double fromMs = static_cast<double>(MonotonicMs());
  const uint32_t discarded = _VC1.Link.FramesDiscarded.load();
  ConnectAndReadImage();
  std::vector<Bytes> log;
  std::size_t repeats = 0;
  for (const Bytes& f : sim->Requests()) {
    if (!log.empty() && f == log.back() && f[1] != simvc1::POLL)
      ++repeats;
    else
      log.push_back(f);
  }
  EXPECT_LE(repeats, Stalls(probe, fromMs)) << "requests asked again";
  ExpectNoLateReplies(discarded, probe, fromMs);
  ASSERT_GE(log.size(), 13u);
  EXPECT_EQ(log[0], (Bytes{0x06, 0x0A, 0x03, 0x16, 0xA1, 0x90}));
  EXPECT_EQ(log[1], WithCheck({0x06, 0x08, 0x02, 0x00, 0, 0}));
  EXPECT_EQ(log[2], WithCheck({0x06, 0x08, 0x04, 0x00, 0, 0}));
  EXPECT_EQ(log[3], (Bytes{0x07, 0x03, 0x00, 0x00, 0xFB, 0xD0, 0x07}));
  std::vector<std::pair<int, int>> reads, expected;
  for (const auto& f : log)
    if (f[1] == simvc1::READ_BLOCK) reads.push_back(ReadOf(f));
  for (int i = 0; i < 9; ++i) expected.emplace_back(251 * i, 251);
  expected.emplace_back(2259, 153);
  EXPECT_EQ(reads, expected);
  EXPECT_TRUE(ImageIs(0, driveImage));
  EXPECT_TRUE(ImageIs(2, driveImage));
  // An idle link polls with the persistent frame.
  ASSERT_TRUE(sim->WaitForCount(simvc1::POLL, 3, kLong));
  for (const auto& f : sim->RequestsOf(simvc1::POLL)) EXPECT_EQ(f, (Bytes{0x04, 0x00, 0x03, 0x70}));
  EXPECT_EQ(_VC1.Link.LinkState.load(), kLinkRunning);
  EXPECT_EQ(_VC1.Link.LinkFlags[0].load() & (VC1_LF0_LINKED | VC1_LF0_COMPATIBLE | VC1_LF0_PORT_CONNECTED),
            VC1_LF0_LINKED | VC1_LF0_COMPATIBLE | VC1_LF0_PORT_CONNECTED);
  EXPECT_EQ(std::string(_VC1.Link.DriveName), "VC1-SIM");
  SerialDisconnect();
  EXPECT_EQ(_VC1.Link.LinkState.load(), kLinkStopped);
  EXPECT_EQ(_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED, 0);
}

TEST_F(Vc1Pty, TheImageIsPublishedOnlyAfterItsLastChunk) {
  std::atomic<bool> holdLast{true};
  sim->SetSilence(
      [&](const Bytes& f) { return holdLast && f[1] == simvc1::READ_BLOCK && f[2] == 0x08 && f[3] == 0xD3; });
  ASSERT_EQ(SerialConnect(1), 1);
  ASSERT_TRUE(sim->WaitFor(
      [](const std::vector<Bytes>& log) {
        for (const auto& f : log)
          if (f[1] == simvc1::READ_BLOCK && (f[2] << 8 | f[3]) == 2259) return true;
        return false;
      },
      kLong));
  EXPECT_FALSE(ImageRead());
  EXPECT_TRUE(ImageIs(0, Bytes(2412, 0)));
  EXPECT_TRUE(ImageIs(2, Bytes(2412, 0)));
  holdLast = false;
  ASSERT_TRUE(WaitUntil(ImageRead));
  EXPECT_TRUE(ImageIs(0, driveImage));
}

TEST_F(Vc1Pty, BlockWriteGoesOutIn245ByteChunksWithALastOf207) {
  ConnectAndReadImage();
  static uint8_t data[2412];
  for (int i = 0; i < 2412; ++i) data[i] = static_cast<uint8_t>(255 - i % 251);
  ASSERT_TRUE(Vc1StartBlockWrite(data, sizeof data, 0, 2412, 0));
  ASSERT_TRUE(WaitUntil([] { return _VC1.Link.Transfer.Done.load() != 0; }));
  std::vector<std::pair<int, int>> chunks;
  for (const auto& f : sim->RequestsOf(simvc1::WRITE_BLOCK)) chunks.emplace_back(f[4], f[5]);
  std::vector<std::pair<int, int>> expected(9, {245, 1});
  expected.emplace_back(207, 2);
  EXPECT_EQ(chunks, expected);
  EXPECT_EQ(sim->Drive().ReadImage(0, 2412), Bytes(data, data + 2412));
}

TEST_F(Vc1Pty, TwoUnansweredTriesDropTheLinkAndTheQueuedReads) {
  ConnectAndReadImage();
  // The filters own their counts: the simulated drive's thread may call
  // them after the test body has returned.
  sim->SetSilence([unanswered = 2](const Bytes& f) mutable { return f[1] == simvc1::REQ_BLOCK && unanswered-- > 0; });
  sim->ClearLog();
  sim->SetResultBlock(1, Bytes(8, 0));
  Vc1RequestBlock(1);
  uint16_t n = 20;
  Vc1ReadBlock(1000, n);
  Vc1ScopeRead(0);
  Vc1SetProc(5, 1);
  // Link lost after the second try: connecting again, image read again.
  ASSERT_TRUE(sim->WaitForCount(simvc1::CONNECT, 1, kLong));
  ASSERT_TRUE(WaitUntil(ImageRead));
  ASSERT_TRUE(sim->WaitFor(
      [](const std::vector<Bytes>& log) {
        for (const auto& f : log)
          if (f[1] == simvc1::SET_PROC && f[2] == 5) return true;
        return false;
      },
      kLong));
  std::vector<Bytes> log;  // without the polls of the idle link
  for (const auto& f : sim->Requests())
    if (f[1] != simvc1::POLL) log.push_back(f);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0][1], simvc1::REQ_BLOCK);
  EXPECT_EQ(log[1][1], simvc1::REQ_BLOCK);
  EXPECT_EQ(log[2][1], simvc1::CONNECT);
  EXPECT_EQ(sim->CountOf(simvc1::SCOPE_DATA), 0u);
  for (const auto& f : sim->RequestsOf(simvc1::READ_BLOCK)) EXPECT_NE(ReadOf(f), std::make_pair(1000, 20));
  // The unanswered request was kept and goes out on the new link.
  EXPECT_EQ(sim->CountOf(simvc1::REQ_BLOCK), 3u);
  EXPECT_TRUE(ImageIs(0, driveImage));
}

TEST_F(Vc1Pty, OneUnansweredTryIsSentAgainWithoutLosingTheLink) {
  ConnectAndReadImage();
  sim->SetAlarmLog(Bytes(17, 0x21));
  sim->SetSilence(
      [unanswered = 1](const Bytes& f) mutable { return f[1] == simvc1::READ_ALARM_LOG && unanswered-- > 0; });
  sim->ClearLog();
  Vc1ReadAlarmLog();
  ASSERT_TRUE(WaitUntil([] { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_ALARM_LOG) != 0; }));
  EXPECT_EQ(sim->CountOf(simvc1::READ_ALARM_LOG), 2u);
  EXPECT_EQ(sim->CountOf(simvc1::CONNECT), 0u);
  EXPECT_EQ(_VC1.DriveImage[0][4], 0x21);
}

TEST_F(Vc1Pty, AFrameSplitByAGapOver80msIsCollectedAgain) {
  FakeTickClock clock(100000);
  Settings.SerialBaudRate = 9600;  // 1200 ms reply time-out: room for the test's steps
  ConnectAndReadImage();
  sim->SetAlarmLog(Bytes(17, 0x33));
  auto unanswered = std::make_shared<std::atomic<int>>(0);
  sim->SetSilence([unanswered](const Bytes& f) { return f[1] == simvc1::READ_ALARM_LOG && (*unanswered)-- > 0; });

  // gapMs 50: one frame; gapMs 100: the second part starts anew and the
  // request is sent again.
  for (uint32_t gapMs : {50u, 100u}) {
    SCOPED_TRACE(gapMs);
    const uint8_t mark = gapMs == 50 ? 0x44 : 0x55;
    sim->ClearLog();
    *unanswered = 1;
    _VC1.Link.LinkFlags[1].fetch_and(static_cast<uint8_t>(~VC1_LF1_ALARM_LOG));
    Vc1ReadAlarmLog();
    ASSERT_TRUE(sim->WaitForCount(simvc1::READ_ALARM_LOG, 1, kLong));
    const Bytes reply = simvc1::MakeFrame(simvc1::READ_ALARM_LOG, Bytes(17, mark));
    const uint32_t before = _VC1.Link.RxBytesTotal.load();
    sim->Drive().SendSerial(Bytes(reply.begin(), reply.begin() + 8));
    ASSERT_TRUE(WaitUntil([&] { return _VC1.Link.RxBytesTotal.load() >= before + 8; }));
    clock.Advance(gapMs);
    sim->Drive().SendSerial(Bytes(reply.begin() + 8, reply.end()));
    ASSERT_TRUE(WaitUntil([] { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_ALARM_LOG) != 0; }));
    if (gapMs == 50) {
      EXPECT_EQ(_VC1.DriveImage[0][4], mark);
      EXPECT_EQ(sim->CountOf(simvc1::READ_ALARM_LOG), 1u);
    } else {
      EXPECT_EQ(_VC1.DriveImage[0][4], 0x33);  // the drive's answer to the second try
      EXPECT_EQ(sim->CountOf(simvc1::READ_ALARM_LOG), 2u);
    }
  }
}

TEST_F(Vc1Pty, ShortOrCorruptChunksNeverReachTheImage) {
  for (int corrupt : {0, 1}) {
    SCOPED_TRACE(corrupt ? "corrupt" : "short");
    sim->ClearLog();
    const uint32_t rejected = _VC1.Link.FramesRejected.load();
    if (corrupt)
      sim->CorruptNextReplyTo(simvc1::READ_BLOCK);
    else
      sim->ShortNextReply(simvc1::READ_BLOCK, 10);
    ConnectAndReadImage();
    EXPECT_TRUE(ImageIs(0, driveImage));
    EXPECT_GE(_VC1.Link.FramesRejected.load(), rejected + 1);
    const auto reads = sim->RequestsOf(simvc1::READ_BLOCK);
    ASSERT_GE(reads.size(), 11u);  // more when a loaded machine answers late
    EXPECT_EQ(reads[0], reads[1]);  // the refused chunk was asked for again
    SerialDisconnect();
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    std::memset(_VC1.DriveImage[0], 0, 2412);
  }
}

TEST_F(Vc1Pty, ALateReplyOfARetriedChunkIsNotTakenForTheNextOne) {
  // The first chunk's reply leaves after the reply time-out (200 ms): the
  // chunk is asked for again and answered at once; the late reply then
  // arrives while the next chunk is awaited.
  sim->DelayNextReplyTo(simvc1::READ_BLOCK, 300);
  ConnectAndReadImage();
  EXPECT_TRUE(ImageIs(0, driveImage));
  EXPECT_GE(_VC1.Link.FramesDiscarded.load(), 1u);
  const auto reads = sim->RequestsOf(simvc1::READ_BLOCK);
  ASSERT_GE(reads.size(), 11u);
  EXPECT_EQ(reads[0], reads[1]);
}

TEST_F(Vc1Pty, ALateReplyIsDroppedAndTheLinkKeepsWorking) {
  ConnectAndReadImage();
  const uint32_t dropped = _VC1.Replies.Dropped.load();
  // One poll answered 150 ms after its time-out (200 ms at 57600 baud).
  sim->DelayNextReplyTo(simvc1::POLL, 350);
  ASSERT_TRUE(WaitUntil([&] { return _VC1.Replies.Dropped.load() > dropped; }));
  EXPECT_TRUE(_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) << "one late reply is not a lost link";
  // The next exchanges are answered by their own replies.
  std::memset(_VC1.DriveImage[0] + 4, 0, 17);
  sim->SetAlarmLog(Bytes(17, 0x5A));
  Vc1ReadAlarmLog();
  ASSERT_TRUE(WaitUntil([] { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_ALARM_LOG) != 0; }));
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  EXPECT_EQ(_VC1.DriveImage[0][4], 0x5A);
}

TEST_F(Vc1Pty, ADriveWhoseRepliesAllComeLateIsNeverShownConnected) {
  // Every reply leaves once the link has given up on its request (the
  // connect frame's wait of 100 ms ended): late for certain, where a reply
  // a fixed time after the request reached the drive was not, once a core
  // the machine held back delayed the request on its way.
  sim->DelayEveryReply(1, &LinkGaveUp);
  ASSERT_EQ(SerialConnect(1), 1);
  const uint64_t end = MonotonicMs() + 3000;
  bool everLinked = false;
  while (MonotonicMs() < end) {
    const uint8_t f = _VC1.Link.LinkFlags[0].load();
    everLinked = everLinked || (f & (VC1_LF0_LINKED | VC1_LF0_COMPATIBLE)) != 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(everLinked);
  EXPECT_FALSE(ImageRead());
  EXPECT_GT(_VC1.Replies.Dropped.load(), 0u);
  EXPECT_GE(sim->CountOf(simvc1::CONNECT), 3u) << "the connect frame keeps going out";
  // Answering in time again, the drive is connected and read.
  sim->DelayEveryReply(0, 0);
  ASSERT_TRUE(WaitUntil(ImageRead));
  EXPECT_TRUE(ImageIs(0, driveImage));
}

TEST_F(Vc1Pty, StatusRecordFollowsTheFirmwareLayout) {
  Settings.SerialBaudRate = 9600;  // 1200 ms reply time-out: no timing at stake here
  for (uint8_t minor : {8, 9}) {
    SCOPED_TRACE(minor);
    simvc1::Vc1Identity id;
    id.minor = minor;
    sim->SetIdentity(id);
    simvc1::Vc1Status st;
    st.flags = VC1_ST_TEST_MODE;
    st.alarmWord = 0x80000001;
    st.statusWord = 1000;
    st.statusWord2 = 2000;
    st.speed = minor == 8 ? -2 : 100000;
    st.current = 1;
    st.busVoltage = 2;
    st.positionTurns = 3;
    st.positionOffset = 4;
    st.temperature = 5;
    sim->SetStatus(st);
    ConnectAndReadImage();
    sim->ClearLog();
    ASSERT_TRUE(sim->WaitForCount(simvc1::POLL, 2, kLong));
    ASSERT_TRUE(WaitUntil([] { return _VC1.Link.Successes.load() > 2; }));
    {
      // Not held across the disconnect: the receive thread may be waiting for it.
      std::lock_guard<std::mutex> g(_VC1.ImageLock);
      EXPECT_EQ(_VC1.Status.Flags, VC1_ST_TEST_MODE);
      EXPECT_EQ(_VC1.Status.AlarmWord, 0x80000001u);
      EXPECT_EQ(_VC1.Status.ValueA, 1000);
      EXPECT_EQ(_VC1.Status.ValueB, 2000);
      EXPECT_EQ(_VC1.Status.ValueC, st.speed);
      EXPECT_EQ(_VC1.Status.ValueDH[4], 5);
    }
    EXPECT_EQ(_VC1.Link.FirmwareVersion.load(), 0x0300 + minor);
    SerialDisconnect();
  }
}

TEST_F(Vc1Pty, WritesWaitWhileTheDriveHoldsThemAndTerminalKeysPass) {
  ConnectAndReadImage();
  sim->SetTerminalReply({'o', 'k', 0});
  simvc1::Vc1Status st;
  st.flags = VC1_ST_WRITE_HOLD;
  sim->SetStatus(st);
  ASSERT_TRUE(WaitUntil([] { return (_VC1.Link.StatusFlags.load() & VC1_ST_WRITE_HOLD) != 0; }));
  sim->ClearLog();
  const uint8_t d[2] = {1, 2};
  Vc1SendData(d, 2);
  Vc1TerminalSend('x');
  ASSERT_TRUE(sim->WaitForCount(simvc1::TERMINAL, 1, kLong));
  ASSERT_TRUE(sim->WaitForCount(simvc1::POLL, 3, kLong));
  EXPECT_EQ(sim->CountOf(simvc1::SEND_DATA), 0u);
  ASSERT_TRUE(WaitUntil([] { return _VC1.Link.TerminalRing.WritePos.load() >= 2; }));
  st.flags = 0;
  sim->SetStatus(st);
  ASSERT_TRUE(sim->WaitForCount(simvc1::SEND_DATA, 1, kLong));
}

TEST_F(Vc1Pty, ALineThatHangsUpLosesTheLinkAndDisconnectStillEnds) {
  ConnectAndReadImage();
  sim->Drive().Disconnect();
  ASSERT_TRUE(WaitUntil([] { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) == 0; }));
  const uint64_t t0 = MonotonicMs();
  SerialDisconnect();
  EXPECT_LT(MonotonicMs() - t0, 5000u);
  // Plugged in again: a new connect reads the image again.
  sim->Drive().Reconnect();
  std::memset(_VC1.DriveImage[0], 0, 2412);
  ConnectAndReadImage();
  EXPECT_TRUE(ImageIs(0, driveImage));
}

TEST_F(Vc1Pty, AFrameLeftFromTheLastSessionIsNoAnswerAfterTheNextConnect) {
  // The last session ended with a poll out; its status reply may still be
  // on the line when the next session starts reading.
  ConnectAndReadImage();
  ASSERT_TRUE(sim->WaitForCount(simvc1::POLL, 1, kLong));
  SerialDisconnect();
  SetSettingsPort("ttyVC1GONE");  // the new session's threads never run: the bytes are fed here
  SerialConnect(1);
  const uint32_t unexpected = _VC1.Replies.Unexpected.load();
  const Bytes status = simvc1::MakeFrame(simvc1::POLL, sim->StatusBlock());
  SerialRxBytes(status.data(), status.size(), GetTickCount());
  EXPECT_FALSE(SerialWaitReply(0)) << "taken for the answer of a connect not yet written";
  EXPECT_EQ(_VC1.Replies.Unexpected.load(), unexpected + 1);
}

// ---------------------------------------------------------------- reply modes
// A procedure, data or generator request has no reply of its own in the
// drive's reply table: the drive answers it with its status frame (false)
// or, as some firmware does, with an empty frame of the request's code
// (true). The link must work with both.
class Vc1ReplyMode : public Vc1Pty, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    Vc1Pty::SetUp();
    sim->SetOwnCodeReplies(GetParam());
  }
  // 600 bytes written from offset 300, then the link dropped and made
  // again: the image read after the reconnect holds them.
  void BlockWriteSurvivesAReconnect() {
    static uint8_t data[2412];
    for (int i = 0; i < 2412; ++i) data[i] = static_cast<uint8_t>(i * 7 + 1);
    ASSERT_TRUE(Vc1StartBlockWrite(data, sizeof data, 300, 600, 0));
    ASSERT_TRUE(WaitUntil([] { return _VC1.Link.Transfer.Done.load() != 0; }));
    EXPECT_EQ(sim->Drive().ReadImage(300, 600), Bytes(data + 300, data + 900));
    SerialDisconnect();
    // What the link had out when it stopped is answered before the port
    // opens again, as a drive answers in the time a user takes to connect
    // again; the opening drops it.
    ASSERT_TRUE(WaitUntil([&] { return sim->Drive().AllAnswered(); }));
    std::memset(_VC1.DriveImage[0], 0, 2412);
    ConnectAndReadImage();
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    EXPECT_EQ(Bytes(_VC1.DriveImage[0] + 300, _VC1.DriveImage[0] + 900), Bytes(data + 300, data + 900));
  }
};

TEST_P(Vc1ReplyMode, ConnectReadsTheImageAndABlockWriteIsReadBackAfterAReconnect) {
  ConnectAndReadImage();
  EXPECT_TRUE(ImageIs(0, driveImage));
  EXPECT_EQ(sim->CountOf(simvc1::CONNECT), 1u) << "the procedures of the connect were answered";
  // Two procedures; on a loaded machine a reply can come after the reply
  // time and the procedure rightly goes once more.
  EXPECT_GE(sim->CountOf(simvc1::SET_PROC), 2u);
  EXPECT_LE(sim->CountOf(simvc1::SET_PROC), 3u);
  EXPECT_EQ(_VC1.Replies.Unexpected.load(), 0u);
  // Another procedure and a data request are answered at the first try
  // as well, and the link stays up.
  sim->ClearLog();
  Vc1SetProc(5, 1);
  const uint8_t d[2] = {1, 2};
  Vc1SendData(d, 2);
  ASSERT_TRUE(sim->WaitForCount(simvc1::SEND_DATA, 1, kLong));
  ASSERT_TRUE(sim->WaitForCount(simvc1::POLL, 2, kLong));  // at most one went before them
  EXPECT_EQ(sim->CountOf(simvc1::SET_PROC), 1u);
  EXPECT_EQ(sim->CountOf(simvc1::SEND_DATA), 1u);
  EXPECT_EQ(sim->CountOf(simvc1::CONNECT), 0u);
  BlockWriteSurvivesAReconnect();
  EXPECT_EQ(_VC1.Replies.Unexpected.load(), 0u);
}

TEST_P(Vc1ReplyMode, EverySeventhReplyLateStillReadsTheImageAndTakesABlockWrite) {
  // Each late one leaves once the link has given up on it.
  sim->DelayEveryReply(7, &LinkGaveUp);
  ConnectAndReadImage();
  EXPECT_TRUE(ImageIs(0, driveImage));
  BlockWriteSurvivesAReconnect();
  EXPECT_GT(_VC1.Replies.Dropped.load(), 0u) << "the late replies were dropped";
  EXPECT_EQ(_VC1.Replies.Unexpected.load(), 0u) << "no late reply was offered as another request's answer";
  sim->DelayEveryReply(0, 0);
}

TEST_P(Vc1ReplyMode, ALateProcedureReplyIsNotTakenForTheNextRequest) {
  // The first procedure's reply (a status frame, or its own code) leaves
  // after the time-out; the procedure goes again. The next request is a
  // procedure too, which a status frame would answer. The late reply leaves
  // once the link has given up on the first procedure.
  sim->DelayNextReplyTo(simvc1::SET_PROC, &LinkGaveUp);
  ConnectAndReadImage();
  EXPECT_TRUE(ImageIs(0, driveImage));
  std::vector<Bytes> log;
  for (const auto& f : sim->Requests())
    if (f[1] != simvc1::POLL) log.push_back(f);
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log[1], WithCheck({0x06, 0x08, 0x02, 0x00, 0, 0}));
  EXPECT_EQ(log[2], log[1]) << "sent again after the time-out";
  EXPECT_EQ(log[3], WithCheck({0x06, 0x08, 0x04, 0x00, 0, 0}));
  EXPECT_EQ(log[4][1], simvc1::READ_BLOCK);
  EXPECT_EQ(sim->CountOf(simvc1::SET_PROC), 3u);
  EXPECT_GE(_VC1.Link.FramesDiscarded.load(), 1u) << "the late reply was dropped";
  EXPECT_EQ(_VC1.Replies.Unexpected.load(), 0u) << "each later reply answered its own request";
  EXPECT_EQ(sim->CountOf(simvc1::CONNECT), 1u);
}

INSTANTIATE_TEST_SUITE_P(StatusOrOwnCode, Vc1ReplyMode, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "OwnCode" : "Status"; });

// While only the poll would go, one poll a frame tick; a write queued
// meanwhile leaves at once and gets its own reply; two unanswered tries
// still end the link.
class Vc1Rest : public Vc1Pty {
 protected:
  void SetUp() override {
    Vc1Pty::SetUp();
    sim->SetSilence([logs = logs_](const Bytes& f) {
      if (f.size() >= 2 && f[1] == simvc1::POLL) logs->polls.Note();
      if (f.size() >= 2 && f[1] == simvc1::WRITE_VAR) logs->writes.Note();
      return logs->mute.load();
    });
    // The dictionary as the main frame installs it: one byte, key 100,
    // its value from the image.
    Vc1Hooks().BuildVarDescriptor = [](const void* at, VarWriteDescriptor& d) {
      d = VarWriteDescriptor{};
      d.bytes[0] = 100;
      d.bytes[3] = 1 << 3;
      d.bytes[4] = *static_cast<const uint8_t*>(at);
      return true;
    };
  }
  // The filter holds its state: the drive's thread may still call it
  // after the fixture's members are gone.
  std::shared_ptr<ArrivalLogs> logs_ = std::make_shared<ArrivalLogs>();
  ArrivalLog& polls = logs_->polls;
  ArrivalLog& writes = logs_->writes;
  std::atomic<bool>& mute = logs_->mute;
};

TEST_F(Vc1Rest, AnIdleLinkPollsOnceAFrameTick) {
  ConnectAndReadImage();
  const std::size_t from = polls.Count();
  ASSERT_TRUE(WaitUntil([&] { return polls.Count() >= from + 61; }));
  const double median = Median(polls.Intervals(from));
  EXPECT_GE(median, 15.0);
  EXPECT_LE(median, 25.0);
}

// The poll before a rest is answered during it and its reply read when the
// rest ends, by the thread that wrote the poll: the link wakes once a poll,
// not once more to read the reply. The replies are all taken as they were.
TEST_F(Vc1Rest, AnIdleLinkWakesOnceAPoll) {
  const SchedulingProbe probe;
  ConnectAndReadImage();
  std::size_t from = polls.Count();
  ASSERT_TRUE(WaitUntil([&] { return polls.Count() >= from + 5; }));
  from = polls.Count();
  const double fromMs = static_cast<double>(MonotonicMs());
  const uint32_t successes = _VC1.Link.Successes.load();
  const uint32_t rejected = _VC1.Link.FramesRejected.load();
  const long wakes = LinkThreadWakes();
  ASSERT_TRUE(WaitUntil([&] { return polls.Count() >= from + 50; }));
  const std::size_t polled = polls.Count() - from;
  const double perPoll = static_cast<double>(LinkThreadWakes() - wakes) / static_cast<double>(polled);
  EXPECT_LT(perPoll, 1.5);
  // Answered in a row (a reply that misses its wait starts the count over;
  // only a stall of the machine may make one miss it).
  if (NoStalls(probe, fromMs)) {
    EXPECT_GE(_VC1.Link.Successes.load() - successes + 1, polled);
  }
  EXPECT_EQ(_VC1.Link.FramesRejected.load(), rejected);
  EXPECT_EQ(_VC1.Replies.Unexpected.load(), 0u);
  EXPECT_NE(_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED, 0);
}

TEST_F(Vc1Rest, AWriteQueuedDuringARestLeavesAtOnce) {
  ConnectAndReadImage();
  ExpectWritesQueuedInRestsLeaveAtOnce(
      polls, writes, [](int k) { _VC1.DriveImage[0][100] = static_cast<uint8_t>(k); },
      [] { Vc1SendVarNoSave(&_VC1.DriveImage[0][100]); });
}

// The poll before a rest is answered during it and its reply taken when
// the rest ends: a write queued at once, 5 or 15 ms into a rest is answered
// by its own reply, never by the poll's.
TEST_F(Vc1Rest, AWriteQueuedWhileAPollIsOwedGetsItsOwnReply) {
  const SchedulingProbe probe;
  ConnectAndReadImage();
  const double from = static_cast<double>(MonotonicMs());
  const uint32_t discarded = _VC1.Link.FramesDiscarded.load();
  const std::size_t before = sim->CountOf(simvc1::WRITE_VAR);
  ExpectRequestsQueuedInRestsAnswered(
      polls,
      [](int k) {
        _VC1.DriveImage[0][100] = static_cast<uint8_t>(k + 1);
        Vc1SendVarNoSave(&_VC1.DriveImage[0][100]);
      },
      [&](int k) {
        return sim->CountOf(simvc1::WRITE_VAR) == before + static_cast<std::size_t>(k) + 1 &&
               _VC1.Link.QueueCount.load() == 0;
      });
  EXPECT_EQ(_VC1.Replies.Unexpected.load(), 0u);
  ExpectNoLateReplies(discarded, probe, from);
  EXPECT_NE(_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED, 0);
}

TEST_F(Vc1Rest, ADriveThatFallsSilentWhileTheLinkRestsLosesTheLink) {
  ConnectAndReadImage();
  const std::size_t from = polls.Count();
  ASSERT_TRUE(WaitUntil([&] { return polls.Count() >= from + 5; }));
  sim->ClearLog();
  const uint64_t silent = MonotonicMs();
  mute = true;
  ASSERT_TRUE(WaitUntil([] { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) == 0; }));
  // Two tries, each followed by its wait for a late reply (at most four
  // reply time-outs of 200 ms).
  EXPECT_LT(MonotonicMs() - silent, 2u * 5u * 200u + 1500u);
  mute = false;
  ASSERT_TRUE(sim->WaitForCount(simvc1::CONNECT, 1, kLong));
  ASSERT_TRUE(WaitUntil(ImageRead));
}

}  // namespace

// Writes queued at a page's pace while the link rests: each costs the link
// its queue's wake and its reply's, each bare poll one wake, and nothing
// more (no wait in short sleeps, no wake per byte of a reply). Every
// write reaches the drive and is answered by its own reply. The writes are
// counted where the drive received them: a write queued while the one
// before still waits merges into it (a loaded machine holds the link
// back at times), and the drive then gets the newer value once. A reply
// that missed its wait because the machine held a core back (a stall the
// probe saw) costs the link its wait for the line to fall quiet and the
// write once more; nothing else may.
TEST_F(Vc1Rest, QueuedWritesCostTheLinkOneWakeAFrameAndOneAReply) {
  // What a missed reply costs the link at most: its wait for the late
  // reply, in reply time-outs, the late reply and the write once more.
  constexpr double kWakesPerStall = 8;
  const SchedulingProbe probe;
  ConnectAndReadImage();
  std::size_t from = polls.Count();
  ASSERT_TRUE(WaitUntil([&] { return polls.Count() >= from + 5; }));
  const double fromMs = static_cast<double>(MonotonicMs());
  const uint32_t discarded = _VC1.Link.FramesDiscarded.load();
  uint8_t value = 0;  // each write's own, across both paces
  for (const uint32_t interval : {50u, 30u}) {
    SCOPED_TRACE(interval);
    from = polls.Count();
    const double paceFromMs = static_cast<double>(MonotonicMs());
    const std::size_t writtenBefore = sim->CountOf(simvc1::WRITE_VAR);
    const long wakes = LinkThreadWakes();
    // So many writes, whatever a loaded machine makes of the test's sleeps.
    const std::size_t queued = 1500 / interval;
    for (std::size_t k = 0; k < queued; ++k) {
      _VC1.DriveImage[0][100] = ++value;
      Vc1SendVarNoSave(&_VC1.DriveImage[0][100]);
      Sleep(interval);
    }
    ASSERT_TRUE(WaitUntil([&] {
      const auto got = sim->RequestsOf(simvc1::WRITE_VAR);
      return got.size() > writtenBefore && got.back().size() >= 10 && got.back()[9] == value &&
             _VC1.Link.QueueCount.load() == 0;
    })) << "the last write reaches the drive and is answered";
    const std::size_t stalls = Stalls(probe, paceFromMs);
    const auto got = sim->RequestsOf(simvc1::WRITE_VAR);
    const std::size_t written = got.size() - writtenBefore;
    // Each write the drive got carries a newer value than the one before;
    // the same one again only as a write sent once more after a stall.
    std::size_t again = 0;
    for (std::size_t i = writtenBefore + 1; i < got.size(); ++i) {
      EXPECT_GE(got[i][9], got[i - 1][9]) << i;
      again += got[i][9] == got[i - 1][9];
    }
    EXPECT_LE(again, stalls) << "writes sent again";
    const long woke = LinkThreadWakes() - wakes;
    const std::size_t frames = polls.Count() - from + written;
    ASSERT_GT(written, 10u);
    // Without load the count is exact; a loaded machine adds a few.
    EXPECT_LE(static_cast<double>(woke),
              1.35 * static_cast<double>(frames + written) + kWakesPerStall * static_cast<double>(stalls))
        << woke << " wakes, " << frames << " frames, " << written << " writes of " << queued << " queued, " << stalls
        << " stalls of the machine";
  }
  EXPECT_EQ(_VC1.Replies.Unexpected.load(), 0u);
  ExpectNoLateReplies(discarded, probe, fromMs);
  EXPECT_NE(_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED, 0);
}

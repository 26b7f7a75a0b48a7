// The Ethernet link against the simulated drive on loopback: discovery,
// claim, connect with the whole image read, writes and read lists, link
// loss and re-claim, fixed-IP mode and disconnect.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "EthFixture.h"
#include "links/msg/LinkRest.h"
#include "tests/links/LinkWakes.h"
#include "tests/links/RestTiming.h"
#include "tests/links/Vc2TestVariable.h"
#include "tests/sim/vc2/SimVc2Drive.h"

namespace {

class EthLinkTest : public EthTest {
 protected:
  void SetUp() override {
    EthTest::SetUp();
    ASSERT_TRUE(sim_.StartEthernet());
    const bool broadcast = sim_.Drive().BroadcastListening(sim_.DiscoveryPort());
    NetConfig().BroadcastAddress.store(broadcast ? IpMake(127, 255, 255, 255) : IpLoopback());
    NetConfig().DiscoveryPort.store(sim_.DiscoveryPort());
    NetConfig().DataPort.store(sim_.DataPort());
    sim_.AddVariable(1, kVarOffset, 0, kVarOffset, 2);
  }

  void TearDown() override {
    EthTest::TearDown();  // the link stops before the drive goes
  }

  // A discovery as the main frame starts it, waited for.
  std::vector<DriveListEntry> Discover() {
    EXPECT_TRUE(NetStartDiscovery(0));
    EXPECT_TRUE(WaitUntil([] { return NetTakeDiscoveryFinished(); }));
    return NetDiscoveredDrives();
  }

  // Discovery, connect to the first drive, identity and the whole image.
  void ConnectAndRead() {
    ASSERT_EQ(Discover().size(), 1u);
    ASSERT_EQ(NetConnect(0), NetConnectResult::Started);
    ASSERT_TRUE(WaitUntil(ImageRead)) << "image not read";
    LinkFlagSet(1, LF1_NORMAL_COM);  // what the main frame does next
  }

  std::vector<Bytes> Claims() const {
    std::vector<Bytes> v;
    for (const Bytes& d : sim_.ReceivedDatagrams())
      if (d.size() == 41 && d[0] == 0x29 && d[1] == 0x08) v.push_back(d);
    return v;
  }
  std::vector<Bytes> DataDatagrams() const {
    std::vector<Bytes> v;
    for (const Bytes& d : sim_.ReceivedDatagrams())
      if (d.size() >= 5 && DatagramLength(d.data()) == d.size() && !(d.size() == 41 && d[0] == 0x29))
        if (!(d.size() == 6 && d[2] == 0x99)) v.push_back(d);
    return v;
  }

  static Bytes Image0() {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    return Bytes(_VC2.DriveImage[0], _VC2.DriveImage[0] + kDriveImageSize);
  }

  // A write of the test variable, then a read list of it, both answered.
  void WriteAndReadBack(uint16_t written, uint16_t changedByDrive) {
    {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      std::memcpy(_VC2.DriveImage[0] + kVarOffset, &written, 2);
    }
    DrvSendVar(&_VC2.DriveImage[0][kVarOffset]);
    ASSERT_TRUE(WaitUntil([&] { return sim_.ImageU16(kVarOffset) == written; })) << "write not applied";

    sim_.SetImageU16(kVarOffset, changedByDrive);
    ASSERT_NO_FATAL_FAILURE(QueueReadOf(TestVariableWatch()));
    ASSERT_TRUE(WaitUntil([&] { return TestVariableReadBack() == changedByDrive && !DrvReadListOutstanding(); }))
        << "read list not answered";
  }

  TSimVc2Drive sim_;
};

TEST_F(EthLinkTest, DiscoveryListsTheDrive) {
  const auto drives = Discover();
  ASSERT_EQ(drives.size(), 1u);
  const auto mac = sim_.Mac();
  EXPECT_TRUE(std::equal(mac.begin(), mac.end(), drives[0].Mac));
  EXPECT_EQ(drives[0].Address, sim_.Address());
  EXPECT_EQ(std::string(drives[0].Name, 7), "SIM-VC2");
  // The request as it went out.
  const auto grams = sim_.ReceivedDatagrams();
  ASSERT_FALSE(grams.empty());
  EXPECT_EQ(grams[0], (Bytes{0x06, 0x00, 0x99, 0x77, 0xAA, 0x55}));

  std::vector<UnicodeString> items;
  NetDriveComboItems(0, items);
  EXPECT_EQ(items, (std::vector<UnicodeString>{L"01-SIM-VC2"}));
}

TEST_F(EthLinkTest, TwinsAreToldApartByTheirMac) {
  SimDiscoveryEntry twin;
  twin.mac = {{0x02, 0x53, 0x49, 0x4D, 0x00, 0x02}};
  twin.address = IpMake(127, 0, 0, 9);
  twin.name = "SIM-VC2";
  sim_.AddDiscoveryEntry(twin);
  SimDiscoveryEntry other;
  other.mac = {{0x02, 0x53, 0x49, 0x4D, 0x00, 0x03}};
  other.address = IpMake(127, 0, 0, 10);
  other.name = "OTHER";
  sim_.AddDiscoveryEntry(other);
  ASSERT_EQ(Discover().size(), 3u);
  std::vector<UnicodeString> items;
  NetDriveComboItems(0, items);
  EXPECT_EQ(items, (std::vector<UnicodeString>{L"01-SIM-VC2 [4D:00:01]", L"02-SIM-VC2 [4D:00:02]", L"03-OTHER"}));
}

TEST_F(EthLinkTest, DiscoveryKeepsAHundredDrivesSortedByMac) {
  // 104 more answers, each drive twice for the first four.
  for (int i = 0; i < 100; ++i) {
    SimDiscoveryEntry e;
    e.mac = {{0x02, 0, 0, 0, static_cast<uint8_t>(i), static_cast<uint8_t>(100 - i)}};
    e.address = IpMake(127, 0, 1, static_cast<uint8_t>(i));
    e.name = "EXTRA";
    sim_.AddDiscoveryEntry(e);
    if (i < 4) sim_.AddDiscoveryEntry(e);
  }
  const auto drives = Discover();
  ASSERT_EQ(drives.size(), kMaxDiscoveredDrives);
  auto key = [](const DriveListEntry& d) {
    uint64_t k = 0;
    for (int b = 5; b >= 0; --b) k = (k << 8) | d.Mac[b];
    return k;
  };
  for (std::size_t i = 1; i < drives.size(); ++i) EXPECT_LE(key(drives[i - 1]), key(drives[i])) << i;
  // Two answers of one drive are two entries.
  EXPECT_EQ(std::count_if(drives.begin(), drives.end(),
                          [](const DriveListEntry& d) { return d.Mac[4] == 0 && d.Mac[5] == 100; }),
            2);
  // The answers beyond the hundredth (the last extra drives) are not listed.
  EXPECT_EQ(std::count_if(drives.begin(), drives.end(), [](const DriveListEntry& d) { return d.Mac[4] == 99; }), 0);
}

TEST_F(EthLinkTest, NoDriveAnsweringGivesAnEmptyList) {
  sim_.SetDiscoveryAnswers(false);
  EXPECT_TRUE(Discover().empty());
  EXPECT_EQ(NetConnect(0), NetConnectResult::NoDrive);
  std::vector<UnicodeString> items;
  NetDriveComboItems(0, items);
  EXPECT_EQ(items, (std::vector<UnicodeString>{L"- - - - -"}));
}

TEST_F(EthLinkTest, ClaimConnectAndTheWholeImage) {
  sim_.SetRequireClaim(true);
  ConnectAndRead();
  EXPECT_TRUE(sim_.Claimed());
  EXPECT_EQ(sim_.OwnerAddress(), PcAddress());

  const Bytes claim = sim_.LastClaim();
  ASSERT_EQ(claim.size(), 41u);
  const auto mac = sim_.Mac();
  EXPECT_TRUE(std::equal(mac.begin(), mac.end(), claim.begin() + 2));
  EXPECT_EQ(claim[8], 0) << "no set-IP flag";
  AdapterEntry sent;
  std::memcpy(&sent, claim.data() + 9, 32);
  EXPECT_EQ(sent.Address, PcAddress());
  EXPECT_EQ(sent.Mask, IpMake(255, 0, 0, 0));
  EXPECT_TRUE(std::equal(kPcMac, kPcMac + 6, sent.Mac));

  // The image in chunks of 1024, the last of 1016.
  std::vector<std::pair<int, int>> chunks;
  for (const auto& m : sim_.Received(CMD_READ_BLOCK))
    chunks.emplace_back(m.bytes[2] | m.bytes[3] << 8, m.bytes[4] | m.bytes[5] << 8);
  std::vector<std::pair<int, int>> expected;
  for (int i = 0; i < 7; ++i) expected.emplace_back(1024 * i, 1024);
  expected.emplace_back(7 * 1024, 1016);
  EXPECT_EQ(chunks, expected);
  EXPECT_EQ(Image0(), sim_.ReadImage(0, kDriveImageSize));
  EXPECT_TRUE(LinkFlagTest(0, LF0_ETH_CONNECT));
  EXPECT_EQ(E().DestPort.load(), sim_.DataPort());
}

TEST_F(EthLinkTest, WritesAndReadListsRoundTrip) {
  ConnectAndRead();
  WriteAndReadBack(0x1234, 0xBEEF);
  WriteAndReadBack(0x0042, 0x0007);
  // Every data datagram within bounds, its length its size.
  for (const Bytes& d : DataDatagrams()) {
    EXPECT_LE(d.size(), kDatagramMax);
    EXPECT_EQ(d[2], 0) << "the PC's order byte is 0";
  }
}

TEST_F(EthLinkTest, SplitRepliesArrivingLastFirstAreTakenInOrder) {
  sim_.SetMaxDatagram(64);
  sim_.SetReverseDatagramOrder(true);
  ConnectAndRead();
  EXPECT_EQ(Image0(), sim_.ReadImage(0, kDriveImageSize));
  WriteAndReadBack(0x4321, 0x5A5A);
}

TEST_F(EthLinkTest, FiveTimeoutsTakeTheLinkDownAndAReclaimBringsItBack) {
  NetConfig().LinkUpTimeoutMs.store(300);
  NetConfig().LinkDownTimeoutMs.store(150);
  sim_.SetRequireClaim(true);
  ConnectAndRead();
  const std::size_t claimsBefore = Claims().size();
  ASSERT_GE(claimsBefore, 1u);

  sim_.Drive().Disconnect();  // the drive stops answering (and forgets its claim)
  ASSERT_TRUE(WaitUntil([] { return !LinkUp(); })) << "link still up";
  EXPECT_FALSE(ImageRead());
  EXPECT_EQ(DrvQueueCount(), 0u);
  EXPECT_EQ(L().LinkState.load(), kLinkRunning) << "the link keeps trying";

  sim_.Drive().Reconnect();
  ASSERT_TRUE(WaitUntil([] { return LinkUp() && ImageRead(); })) << "link not back";
  EXPECT_GT(Claims().size(), claimsBefore) << "claimed again";
  EXPECT_TRUE(sim_.Claimed());
  LinkFlagSet(1, LF1_NORMAL_COM);
  WriteAndReadBack(0x0101, 0x0202);
}

TEST_F(EthLinkTest, AReplyBeforeTheFifthTimeoutKeepsTheLinkUp) {
  NetConfig().LinkUpTimeoutMs.store(300);
  ConnectAndRead();
  // Four replies lost in a row, then the drive answers again.
  sim_.Drive().DropReplies(4);
  ASSERT_TRUE(WaitUntil([] { return E().TimeoutCount.load() >= 3; }));
  ASSERT_TRUE(WaitUntil([] { return E().TimeoutCount.load() == 0; }));
  EXPECT_TRUE(LinkUp());
  EXPECT_TRUE(ImageRead()) << "the image was not read again";
}

TEST_F(EthLinkTest, ADriveHeldByAnotherPcHoldsTheLink) {
  sim_.SetHeldByOther(true);
  ASSERT_EQ(Discover().size(), 1u);
  ASSERT_EQ(NetConnect(0), NetConnectResult::Started);
  ASSERT_TRUE(WaitUntil(NetDriveHeldByOther));
  Sleep(300);
  EXPECT_TRUE(DataDatagrams().empty()) << "nothing is exchanged while held";
  EXPECT_FALSE(LinkUp());
  // The main frame warns, clears the bit and disconnects.
  NetClearBusy();
  NetDisconnect();
  EXPECT_EQ(L().LinkState.load(), kLinkStopped);
}

TEST_F(EthLinkTest, ADriveAskingForSetIpGetsASecondClaimWithTheFlag) {
  sim_.SetAskSetIp(true);
  sim_.SetRequireClaim(true);
  ConnectAndRead();
  const auto claims = Claims();
  ASSERT_GE(claims.size(), 2u);
  EXPECT_EQ(claims.front()[8], 0);
  EXPECT_EQ(claims.back()[8], 1);
  EXPECT_EQ(E().EthFlags.load() & (ETH_SET_IP | ETH_CLAIM), 0);
}

// A save that asks for the set-IP flag while a claim without it is out
// (the Ethernet page's save during a connect): the claim's end keeps the
// request, so the next claim carries it, instead of dropping the address
// the user saved.
TEST_F(EthLinkTest, ASetIpRaisedWhileAClaimIsOutOutlivesThatClaim) {
  sim_.SetRequireClaim(true);
  sim_.OnNextClaim([] { E().EthFlags.fetch_or(ETH_SET_IP); });
  ConnectAndRead();
  const auto claims = Claims();
  ASSERT_GE(claims.size(), 1u);
  EXPECT_EQ(claims.front()[8], 0);
  EXPECT_EQ(E().EthFlags.load() & ETH_CLAIM, 0);
  EXPECT_NE(E().EthFlags.load() & ETH_SET_IP, 0) << "the saved request was dropped with the claim";
}

TEST_F(EthLinkTest, DisconnectSendsTheDisconnectDatagramAndSearchesAgain) {
  sim_.SetRequireClaim(true);
  ConnectAndRead();
  ASSERT_TRUE(NetWaitDiscoveries(5000));
  sim_.ClearLog();
  NetDisconnect();
  EXPECT_EQ(L().LinkState.load(), kLinkStopped);
  EXPECT_EQ(NetSocketThread(), nullptr);
  // The drive handles the datagram on its own thread.
  EXPECT_TRUE(WaitUntil([&] { return !sim_.Claimed(); })) << "the drive was let go";
  const auto data = DataDatagrams();
  ASSERT_FALSE(data.empty());
  const Bytes& last = data.back();
  ASSERT_EQ(last.size(), 5u);
  EXPECT_TRUE(DatagramDisconnect(last.data()));
  EXPECT_EQ(DatagramSequence(last.data()), E().SendSequence.load());
  EXPECT_EQ(Bytes(last.begin() + 2, last.end()), (Bytes{0x00, 0x02, 0x00}));
  // A discovery follows the disconnect outside the fixed-IP mode.
  EXPECT_TRUE(WaitUntil([&] {
    for (const Bytes& d : sim_.ReceivedDatagrams())
      if (d.size() == 6 && d[2] == 0x99) return true;
    return false;
  }));
}

TEST_F(EthLinkTest, FixedIpModeNeverClaimsNorSearches) {
  Settings.EthFixedIp = 1;
  Settings.EthDriveIp = IpToHostOrder(sim_.Address());
  ASSERT_EQ(NetConnect(-1), NetConnectResult::Started);
  ASSERT_TRUE(WaitUntil(ImageRead));
  EXPECT_EQ(Image0(), sim_.ReadImage(0, kDriveImageSize));
  NetDisconnect();
  ASSERT_TRUE(NetWaitDiscoveries(5000));
  EXPECT_TRUE(Claims().empty());
  for (const Bytes& d : sim_.ReceivedDatagrams()) EXPECT_NE(d.size(), 6u) << "no discovery";
  EXPECT_EQ(NetSelectedDrive().Address, sim_.Address());
}

TEST_F(EthLinkTest, ForeignDatagramsDuringTheExchangeAreIgnored) {
  ConnectAndRead();
  const uint32_t alarmBefore = [] {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    return _VC2.Status.AlarmWord;
  }();
  TUdpSocket rogue;
  ASSERT_TRUE(rogue.Create());
  ASSERT_TRUE(rogue.Bind(IpMake(127, 0, 0, 3), 0));  // not the claimed drive's address
  Bytes d(3 + 50, 0);
  DatagramSetLength(d.data(), static_cast<uint16_t>(d.size()));
  DatagramSetSequence(d.data(), E().SendSequence.load(), false);
  MsgPutHeader(d.data() + 3, 50, CMD_POLL, 2);
  const uint32_t alarm = 0xDEADBEEF;
  std::memcpy(d.data() + 3 + 6, &alarm, 4);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(rogue.SendTo(PcAddress(), E().LocalPort.load(), d.data(), d.size()));
  ASSERT_TRUE(WaitUntil([] { return E().ForeignDatagrams.load() >= 5; }));
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  EXPECT_EQ(_VC2.Status.AlarmWord, alarmBefore);
}

TEST_F(EthLinkTest, TheLocalPortIsKeptForTheNextConnection) {
  ConnectAndRead();
  const uint16_t port = E().LocalPort.load();
  EXPECT_NE(port, 0);
  NetDisconnect();
  ASSERT_TRUE(NetWaitDiscoveries(5000));
  ASSERT_EQ(NetConnect(0), NetConnectResult::Started);
  EXPECT_EQ(E().LocalPort.load(), port);
  ASSERT_TRUE(WaitUntil(ImageRead));
}

}  // namespace

// ---------------------------------------------------------------- damaged replies
class EthDamageTest : public EthLinkTest {
 protected:
  void SetUp() override {
    EthLinkTest::SetUp();
    // The drive text file would land here; nothing may create it.
    char tmpl[] = "/tmp/fvs-ethdmg-XXXXXX";
    dir_ = mkdtemp(tmpl);
    _VxCm._DebVx.DebugTextPath = Utf8ToWide(dir_ + "/datdbx.txt");
  }
  void TearDown() override {
    EthLinkTest::TearDown();
    std::remove((dir_ + "/datdbx.txt").c_str());
    rmdir(dir_.c_str());
  }
  bool TextFileCreated() const { return access((dir_ + "/datdbx.txt").c_str(), F_OK) == 0; }

  void ReadWithFault() {
    ASSERT_EQ(Discover().size(), 1u);
    ASSERT_EQ(NetConnect(0), NetConnectResult::Started);
    ASSERT_TRUE(WaitUntil(ImageRead, 30000)) << "image not read";
    EXPECT_EQ(Image0(), sim_.ReadImage(0, kDriveImageSize));
    EXPECT_FALSE(TextFileCreated());
    EXPECT_EQ(_VxCm._DebVx.DebugTextFile, nullptr);
  }

  std::string dir_;
};

TEST_F(EthDamageTest, EveryThirdReplyCutStillReadsTheWholeImage) {
  NetConfig().LinkUpTimeoutMs.store(2000);  // the cut answers alone must end the waits
  sim_.Drive().CutEveryReply(3, 1);
  const uint64_t start = MonotonicMs();
  ReadWithFault();
  EXPECT_GT(_VC2.Replies.Short.load(), 0u);
  EXPECT_GT(sim_.ReceivedCount(CMD_READ_BLOCK), 8u) << "the cut chunks were asked again";
  EXPECT_LT(MonotonicMs() - start, 20000u);
  sim_.Drive().ClearFaults();
  LinkFlagSet(1, LF1_NORMAL_COM);
  WriteAndReadBack(0x1357, 0x2468);
}

TEST_F(EthDamageTest, AFlippedHeaderByteReachesNoHandler) {
  // Byte 4 is the high byte of the first message's header word: a chunk
  // reply (code 3) becomes code 28, the drive text stream.
  sim_.Drive().FlipEveryReply(3, 4);
  ReadWithFault();
  EXPECT_GT(_VC2.Replies.Dropped.load(), 0u);
}

TEST_F(EthDamageTest, AFlippedDatagramHeaderByteReachesNoHandler) {
  sim_.Drive().FlipEveryReply(4, 1);
  ReadWithFault();
}

TEST_F(EthLinkTest, TheLinkFollowsANewPortOfTheDriveAtOnce) {
  ConnectAndRead();
  const std::size_t claims = Claims().size();
  const uint16_t port = sim_.SwitchReplyPort();
  ASSERT_NE(port, 0);
  ASSERT_TRUE(WaitUntil([&] { return E().DestPort.load() == port; }));
  WriteAndReadBack(0x2222, 0x3333);
  EXPECT_EQ(Claims().size(), claims) << "no time-out took the link down";
  EXPECT_TRUE(LinkUp());
  EXPECT_TRUE(ImageRead());
  EXPECT_EQ(E().ForeignDatagrams.load(), 0u);
}

TEST_F(EthLinkTest, TheSequenceCountsToFifteenAndWrapsToZero) {
  ConnectAndRead();
  // Enough exchanges to pass the wrap twice.
  const std::size_t before = DataDatagrams().size();
  ASSERT_TRUE(WaitUntil([&] { return DataDatagrams().size() > before + 40; }));
  std::vector<uint8_t> seqs;
  for (const Bytes& d : DataDatagrams()) seqs.push_back(DatagramSequence(d.data()));
  bool wrapped = false;
  uint8_t highest = 0;
  for (std::size_t i = before + 1; i < seqs.size(); ++i) {
    highest = std::max(highest, seqs[i]);
    if (seqs[i - 1] == 15 && seqs[i] == 0) wrapped = true;
    if (seqs[i - 1] != 0 || seqs[i] != 0) {
      EXPECT_EQ(seqs[i], (seqs[i - 1] + 1) & 15) << "at " << i;
    }
  }
  EXPECT_EQ(highest, 15);
  EXPECT_TRUE(wrapped);
}

TEST_F(EthLinkTest, ExactlyFiveUnansweredDatagramsComeBeforeTheNextClaim) {
  NetConfig().LinkDownTimeoutMs.store(150);
  for (uint8_t c = 0; c < 32; ++c) sim_.SetSilent(c, true);  // claims are still answered
  ASSERT_EQ(Discover().size(), 1u);
  ASSERT_EQ(NetConnect(0), NetConnectResult::Started);
  ASSERT_TRUE(WaitUntil([&] { return Claims().size() >= 3; }));
  // Between two claims, the data datagrams of one claim's life.
  std::vector<int> runs;
  int run = -1;
  for (const Bytes& d : sim_.ReceivedDatagrams()) {
    if (d.size() == 41 && d[0] == 0x29 && d[1] == 0x08) {
      if (run >= 0) runs.push_back(run);
      run = 0;
    } else if (run >= 0 && d.size() >= 5 && DatagramLength(d.data()) == d.size()) {
      ++run;
    }
  }
  ASSERT_GE(runs.size(), 2u);
  for (int r : runs) EXPECT_EQ(r, 5);
}

TEST_F(EthLinkTest, ARequestTheDriveNeverAnswersTakesTheLinkDownInsteadOfWaitingForEver) {
  // The drive answers the status of every datagram but never a chunk of
  // the image: without a bound the image read would wait for ever with
  // the link up.
  NetConfig().LinkUpTimeoutMs.store(200);
  NetConfig().LinkDownTimeoutMs.store(150);
  sim_.SetSilent(CMD_READ_BLOCK, true);
  ASSERT_EQ(Discover().size(), 1u);
  ASSERT_EQ(NetConnect(0), NetConnectResult::Started);
  ASSERT_TRUE(WaitUntil([] { return LinkFlagTest(0, LF0_IDENTITY_OK); }));
  ASSERT_TRUE(WaitUntil([&] { return Claims().size() >= 2; })) << "the link never went down";
  EXPECT_FALSE(ImageRead());
  // Each unanswered chunk went again until the fifth incomplete exchange.
  EXPECT_GE(sim_.ReceivedCount(CMD_READ_BLOCK), 5u);
  sim_.SetSilent(CMD_READ_BLOCK, false);
  ASSERT_TRUE(WaitUntil(ImageRead)) << "read after the drive answers again";
  EXPECT_EQ(Image0(), sim_.ReadImage(0, kDriveImageSize));
}

// ---------------------------------------------------------------- the rest
// While only the keep-alive would go, one datagram a frame tick; a write
// queued meanwhile leaves at once; the time-out rules are unchanged.
namespace {

class EthRest : public EthLinkTest {
 protected:
  void SetUp() override {
    EthLinkTest::SetUp();
    // Every data datagram ends with the keep-alive message.
    sim_.SetReplyHook([logs = logs_](const SimVc2Message& r, std::vector<Bytes>&) {
      if (r.command == CMD_POLL) logs->polls.Note();
      if (r.command == CMD_WRITE_VAR) logs->writes.Note();
    });
  }
  void TearDown() override {
    EthLinkTest::TearDown();
    sim_.SetReplyHook(nullptr);
  }
  // The hook holds the logs: the drive's thread may still call it after
  // the fixture's members are gone.
  std::shared_ptr<ArrivalLogs> logs_ = std::make_shared<ArrivalLogs>();
  ArrivalLog& datagrams_ = logs_->polls;
  ArrivalLog& writes_ = logs_->writes;
};

}  // namespace

TEST_F(EthRest, AnIdleLinkSendsOneDatagramAFrameTick) {
  ConnectAndRead();
  const std::size_t from = datagrams_.Count();
  ASSERT_TRUE(WaitUntil([&] { return datagrams_.Count() >= from + 61; }));
  const double median = Median(datagrams_.Intervals(from));
  EXPECT_GE(median, 15.0);
  EXPECT_LE(median, 25.0);
  EXPECT_EQ(E().TimeoutCount.load(), 0);
}

TEST_F(EthRest, AWriteQueuedDuringARestLeavesAtOnce) {
  ConnectAndRead();
  ExpectWritesQueuedInRestsLeaveAtOnce(
      datagrams_, writes_,
      [](int k) {
        const uint16_t v = static_cast<uint16_t>(k);
        std::lock_guard<std::mutex> lk(_VC2.ImageLock);
        std::memcpy(_VC2.DriveImage[0] + kVarOffset, &v, 2);
      },
      [] { DrvSendVar(&_VC2.DriveImage[0][kVarOffset]); });
  EXPECT_TRUE(WaitUntil([&] { return sim_.ImageU16(kVarOffset) == 20; }));
}

// A datagram that carries only the keep-alive goes before the rest and its
// answer is read when the rest ends: the link thread wakes once a datagram,
// not once more for the answer.
TEST_F(EthRest, AnIdleLinkWakesOnceAKeepAliveDatagram) {
  ConnectAndRead();
  std::size_t from = datagrams_.Count();
  ASSERT_TRUE(WaitUntil([&] { return datagrams_.Count() >= from + 5; }));
  from = datagrams_.Count();
  const long wakes = LinkThreadWakes();
  ASSERT_TRUE(WaitUntil([&] { return datagrams_.Count() >= from + 50; }));
  const double perDatagram =
      static_cast<double>(LinkThreadWakes() - wakes) / static_cast<double>(datagrams_.Count() - from);
  EXPECT_LT(perDatagram, 1.5);
  EXPECT_EQ(E().TimeoutCount.load(), 0);
}

// A request queued while a keep-alive datagram's answer is still to be
// read gets its own answer: read lists queued at once, 5 and 15 ms into
// rests are answered each time, with no time-out.
TEST_F(EthRest, ARequestQueuedWhileAKeepAliveIsOwedGetsItsOwnAnswer) {
  ConnectAndRead();
  ExpectTestVariableReadsQueuedInRestsAnswered(datagrams_, sim_);
  EXPECT_EQ(E().TimeoutCount.load(), 0);
  EXPECT_EQ(_VC2.Replies.Unexpected.load(), 0u);
}

TEST_F(EthRest, ADriveThatFallsSilentWhileTheLinkRestsGoesDownAtTheFifthTimeout) {
  NetConfig().LinkUpTimeoutMs.store(300);
  ConnectAndRead();
  const std::size_t from = datagrams_.Count();
  ASSERT_TRUE(WaitUntil([&] { return datagrams_.Count() >= from + 5; }));
  const std::size_t claims = Claims().size();
  const uint64_t silent = MonotonicMs();
  sim_.Drive().DropReplies(5);
  // Five time-outs in a row; no rest after one.
  ASSERT_TRUE(WaitUntil([&] { return Claims().size() > claims; }));
  EXPECT_LT(MonotonicMs() - silent, 5u * 300u + 1500u);
  ASSERT_TRUE(WaitUntil([] { return LinkUp() && ImageRead(); }));
}

// A capture keeps the full pace with nothing queued: every datagram asks
// for the drive's samples, and the link does not rest between them.
TEST_F(EthRest, ACaptureKeepsTheFullPaceWithNothingQueued) {
  ConnectAndRead();
  const std::size_t idle = datagrams_.Count();
  ASSERT_TRUE(WaitUntil([&] { return datagrams_.Count() >= idle + 3; }));
  DrvScopeStart();  // the drive's start reply starts the capture
  ASSERT_TRUE(WaitUntil([] { return _OscxVar.CaptureRunning.load() != 0; }));
  ASSERT_TRUE(WaitUntil([] { return DrvLink().Queue.Count.load() == 0; }));
  const std::size_t from = datagrams_.Count();
  ASSERT_TRUE(WaitUntil([&] { return datagrams_.Count() >= from + 41; }));
  const double median = Median(datagrams_.Intervals(from));
  EXPECT_EQ(DrvLink().Queue.Count.load(), 0u);
  _OscxVar.CaptureRunning.store(0);
  EXPECT_LT(median, kLinkRestMs / 2.0) << "a rest between the capture's requests";
  // The capture over, the link rests again.
  const std::size_t after = datagrams_.Count();
  ASSERT_TRUE(WaitUntil([&] { return datagrams_.Count() >= after + 21; }));
  EXPECT_GE(Median(datagrams_.Intervals(after)), 15.0);
}

// A page's reads, one read list of the test variable whenever none is out
// and its interval has passed (ticks of 10 ms, as a page's timer): each
// read list costs the link its queue's wake and its answer's, each bare
// keep-alive one wake, and nothing more (no wait in short sleeps, no wake
// per reply datagram). Every read list is answered with the drive's value.
TEST_F(EthRest, PageReadsCostTheLinkOneWakeADatagramAndOneAnAnswer) {
  ConnectAndRead();
  std::size_t from = datagrams_.Count();
  ASSERT_TRUE(WaitUntil([&] { return datagrams_.Count() >= from + 5; }));
  const WatchItem& item = TestVariableWatch();
  for (const uint32_t interval : {50u, 10u}) {
    SCOPED_TRACE(interval);
    from = datagrams_.Count();
    const long wakes = LinkThreadWakes();
    const uint64_t start = MonotonicMs();
    uint64_t readAt = 0;
    int reads = 0;
    bool out = false;
    while (MonotonicMs() - start < 1500 || out) {
      ASSERT_LT(MonotonicMs() - start, 5000u) << "a read list was never answered";
      if (out && !DrvReadListOutstanding()) {
        out = false;
        EXPECT_EQ(TestVariableReadBack(), 100 + reads) << "read " << reads;
      }
      const uint64_t now = MonotonicMs();
      if (!out && now - start < 1500 && now - readAt > interval) {
        sim_.SetImageU16(kVarOffset, static_cast<uint16_t>(100 + reads + 1));
        ASSERT_EQ(DrvReadList(&item, 1, 1), 1);
        ++reads;
        out = true;
        readAt = now;
      }
      Sleep(10);
    }
    const long woke = LinkThreadWakes() - wakes;
    const std::size_t datagrams = datagrams_.Count() - from;
    ASSERT_GT(reads, 10);
    EXPECT_GT(datagrams, static_cast<std::size_t>(reads));
    // Without load the count is exact; a loaded machine adds a few.
    EXPECT_LE(static_cast<double>(woke), 1.2 * static_cast<double>(datagrams + static_cast<std::size_t>(reads)))
        << woke << " wakes, " << datagrams << " datagrams, " << reads << " read lists";
  }
  EXPECT_EQ(E().TimeoutCount.load(), 0);
  EXPECT_EQ(_VC2.Replies.Unexpected.load(), 0u);
}

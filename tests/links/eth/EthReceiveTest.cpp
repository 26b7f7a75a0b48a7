// The receive side of the exchange over real loopback sockets: which
// datagrams are taken, how a read is ordered and dropped, the drive's port.
#include "EthFixture.h"
#include "links/usb/UsbExchange.h"

namespace {

// Plays both ends of the exchange with four sockets on this machine: tool_ is the PC's, drive_ and
// other_ are two ports of the drive's address, stranger_ is another address. A test queues
// hand-built datagrams with From, lets NetReceiveReplies read them from tool_, then checks what
// was dispatched through the alarm word, the sequence in highest, the drop counters and the
// learned port in E(). That state is global, so SetUp puts the destination and the alarm word back
// to a known start.
class EthReceiveTest : public EthTest {
 protected:
  void SetUp() override {
    EthTest::SetUp();
    ASSERT_TRUE(tool_.Create());
    ASSERT_TRUE(tool_.Bind(PcAddress(), 0));
    ASSERT_TRUE(drive_.Create());
    ASSERT_TRUE(drive_.Bind(IpLoopback(), 0));
    ASSERT_TRUE(other_.Create());
    ASSERT_TRUE(other_.Bind(IpLoopback(), 0));
    ASSERT_TRUE(stranger_.Create());
    // Shares drive_'s port number, so the address alone tells the two apart. drive_ must therefore
    // be bound first, since its port is chosen by the system.
    ASSERT_TRUE(stranger_.Bind(IpMake(127, 0, 0, 3), drive_.LocalPort()));
    E().DestAddress.store(IpLoopback());
    E().DestPort.store(NetConfig().DataPort.load());
    // Zero means no answer has fixed the port yet, so DestPort still holds the configured data
    // port.
    E().DestPortLearned.store(0);
    _VC2.Status.AlarmWord = 0;
  }

  void From(TUdpSocket& s, const Bytes& d) { ASSERT_TRUE(s.SendTo(PcAddress(), tool_.LocalPort(), d.data(), d.size())); }

  // What one wake of the exchange would take.
  uint32_t Receive(uint8_t& highest) {
    // A result of 0 covers both cases: nothing arrived within 2 s, or what arrived was not taken.
    if (tool_.WaitReadable(2000) != IoResult::Done) return 0;
    return NetReceiveReplies(tool_, highest);
  }

  TUdpSocket tool_, drive_, other_, stranger_;
};

TEST_F(EthReceiveTest, TheDrivesFirstAnswerFixesItsPort) {
  uint8_t highest = 0;
  From(drive_, EthGram(2, 0, {EthStatusMsg(0x1234)}));
  EXPECT_GT(Receive(highest), 0u);
  EXPECT_EQ(_VC2.Status.AlarmWord, 0x1234u);
  // The first argument of EthGram is the sequence, here 2, and an accepted read hands it back
  // through highest.
  EXPECT_EQ(highest, 2);
  EXPECT_EQ(E().DestPort.load(), drive_.LocalPort()) << "later datagrams go to the port it answered from";
  EXPECT_EQ(E().DestPortLearned.load(), 1);
}

TEST_F(EthReceiveTest, AnotherAddressIsIgnoredAndANewPortOfTheDriveIsFollowed) {
  uint8_t highest = 0;
  From(drive_, EthGram(1, 0, {EthStatusMsg(0x1111)}));
  ASSERT_GT(Receive(highest), 0u);

  From(stranger_, EthGram(2, 0, {EthStatusMsg(0xBAD1)}));  // the drive's port, another address
  // Neither the alarm word, the sequence nor the destination port may move; only the foreign
  // counter does.
  EXPECT_EQ(Receive(highest), 0u);
  EXPECT_EQ(_VC2.Status.AlarmWord, 0x1111u);
  EXPECT_EQ(highest, 1);
  EXPECT_EQ(E().ForeignDatagrams.load(), 1u);
  EXPECT_EQ(E().DestPort.load(), drive_.LocalPort());

  // The drive now answers from another port of its address: taken at
  // once, and the data follow it there.
  From(other_, EthGram(2, 0, {EthStatusMsg(0x2222)}));
  EXPECT_GT(Receive(highest), 0u);
  EXPECT_EQ(_VC2.Status.AlarmWord, 0x2222u);
  EXPECT_EQ(E().DestPort.load(), other_.LocalPort());

  // Still heard behind a foreign datagram.
  From(stranger_, EthGram(3, 0, {EthStatusMsg(0xBAD2)}));
  // The foreign datagram is first in the queue, so the read has to pass over it and go on to the
  // drive's one, instead of ending with nothing.
  From(other_, EthGram(3, 0, {EthStatusMsg(0x3333)}));
  EXPECT_GT(Receive(highest), 0u);
  EXPECT_EQ(_VC2.Status.AlarmWord, 0x3333u);
  EXPECT_EQ(E().ForeignDatagrams.load(), 2u);
}

TEST_F(EthReceiveTest, ACutOrDamagedPacketMakesTheReadNoAnswer) {
  struct Case {
    const char* what;
    std::function<Bytes()> make;
    // True when fewer bytes arrived than the header announces, which counts in Replies.Short; the
    // other kinds of damage count in Replies.Dropped.
    bool isShort;
  };
  const std::vector<Case> cases = {
      {"cut by one byte", [] { Bytes d = EthGram(1, 0, {EthStatusMsg(0xBAD0)}); d.pop_back(); return d; }, true},
      {"header says less than arrived", [] {
         Bytes d = EthGram(1, 0, {EthStatusMsg(0xBAD0)});
         // The datagram itself is complete; its header announces 4 bytes fewer than were sent.
         DatagramSetLength(d.data(), static_cast<uint16_t>(d.size() - 4));
         return d;
       }, false},
      {"message longer than its datagram", [] {
         Bytes d = EthGram(1, 0, {EthStatusMsg(0xBAD0)});
         MsgPutHeader(d.data() + 3, 60, CMD_POLL, 2);
         return d;
       }, false},
      {"messages leave a byte over", [] {
         Bytes d = EthGram(1, 0, {EthStatusMsg(0xBAD0)});
         d.push_back(0);
         // The length is set again to include the extra byte, so the datagram header agrees with
         // the size and only the walk over the messages can find the leftover.
         DatagramSetLength(d.data(), static_cast<uint16_t>(d.size()));
         return d;
       }, false},
      {"header byte flipped", [] {
         Bytes d = EthGram(1, 0, {EthStatusMsg(0xBAD0)});
         // Three bytes of datagram header come first, so index 4 is the second byte of the first
         // message's header.
         d[4] ^= 0xFF;
         return d;
       }, false},
  };
  for (const Case& c : cases) {
    _VC2.Status.AlarmWord = 0;
    _VC2.Replies.Short.store(0);
    _VC2.Replies.Dropped.store(0);
    // This counter is not reset between cases, so each case compares against its value from
    // before.
    const uint32_t droppedReads = E().DroppedReads.load();
    // A sequence neither datagram carries; a dropped read must leave it as it was.
    uint8_t highest = 9;
    bool damaged = false;
    From(drive_, EthGram(1, 0, {EthStatusMsg(0x1111)}));  // a good packet in the same read
    From(drive_, c.make());
    ASSERT_EQ(tool_.WaitReadable(2000), IoResult::Done);
    // WaitReadable returns as soon as the first datagram is in. Without the pause the good one
    // could be read and dispatched alone, before the damaged one spoils the read.
    Sleep(20);  // both packets are there
    EXPECT_EQ(NetReceiveReplies(tool_, highest, kAnyRequest, &damaged), 0u) << c.what;
    EXPECT_TRUE(damaged) << c.what;
    EXPECT_EQ(_VC2.Status.AlarmWord, 0u) << c.what << ": nothing of the read is dispatched";
    EXPECT_EQ(highest, 9) << c.what;
    // The count goes up by one for the read, not by one for each datagram in it.
    EXPECT_EQ(E().DroppedReads.load(), droppedReads + 1) << c.what;
    EXPECT_EQ(_VC2.Replies.Short.load(), c.isShort ? 1u : 0u) << c.what;
    EXPECT_EQ(_VC2.Replies.Dropped.load(), c.isShort ? 0u : 1u) << c.what;
  }
}

TEST_F(EthReceiveTest, OnlyRepliesToTheRequestsSentOrSentByTheDriveItselfAreDispatched) {
  // A read-block reply while only a poll went out (a flipped code, or a
  // stray answer) reaches no handler; the status and the texts always do.
  Bytes block(8, 0);
  MsgPutHeader(block.data(), 8, CMD_READ_BLOCK, 2);
  // Room for the datagram header, filled in below once both messages are appended and the total
  // length is known.
  Bytes d(3, 0);
  d.insert(d.end(), block.begin(), block.end());
  const Bytes status = EthStatusMsg(0x4444);
  d.insert(d.end(), status.begin(), status.end());
  DatagramSetLength(d.data(), static_cast<uint16_t>(d.size()));
  DatagramSetSequence(d.data(), 1, false);
  _VC2.Replies.Unexpected.store(0);
  uint8_t highest = 0;
  From(drive_, d);
  ASSERT_EQ(tool_.WaitReadable(2000), IoResult::Done);
  // The mask has one bit for each command code sent. Only the poll's bit is set, so the read-block
  // message is counted as unexpected and skipped, while the status behind it in the same datagram
  // is still dispatched.
  EXPECT_GT(NetReceiveReplies(tool_, highest, uint64_t{1} << CMD_POLL), 0u);
  EXPECT_EQ(_VC2.Status.AlarmWord, 0x4444u);
  EXPECT_EQ(_VC2.Replies.Unexpected.load(), 1u);
  EXPECT_TRUE(DrvReplyExpected(uint64_t{1} << CMD_READ_BLOCK, CMD_READ_BLOCK, false));
  EXPECT_FALSE(DrvReplyExpected(uint64_t{1} << CMD_READ_BLOCK, CMD_READ_LIST, false));
  // Accepted although only a read block was asked for, because the drive sends this stream
  // unasked; the read list above gets no such exception.
  EXPECT_TRUE(DrvReplyExpected(uint64_t{1} << CMD_READ_BLOCK, CMD_FILE_STREAM, false));
  // On the AFE code 28 is an answer only, never sent by the drive itself;
  // a poll there may be answered by any reply.
  EXPECT_FALSE(DrvReplyExpected(uint64_t{1} << CMD_READ_BLOCK, CMD_READ_DICT_ENTRY, true));
  EXPECT_TRUE(DrvReplyExpected(uint64_t{1} << CMD_POLL, CMD_READ_DICT_ENTRY, true));
}

// other_ has the drive's own address, so the port alone is the reason to refuse it.
// DestPortLearned must stay 0, or the port would count as fixed by this reply.
TEST_F(EthReceiveTest, BeforeTheDriveAnswersItsDiscoveryPortIsNotTakenForData) {
  // A late claim reply from the discovery port must not become the data
  // port.
  NetConfig().DiscoveryPort.store(other_.LocalPort());
  uint8_t highest = 0;
  From(other_, EthGram(1, 0, {EthStatusMsg(0xBAD0)}));
  EXPECT_EQ(Receive(highest), 0u);
  EXPECT_EQ(E().DestPortLearned.load(), 0);
  EXPECT_EQ(_VC2.Status.AlarmWord, 0u);
}

TEST_F(EthReceiveTest, ALengthOf1481DropsTheWholeRead) {
  uint8_t highest = 9;
  Bytes bad = EthGram(1, 1, {EthStatusMsg(0xBAD0)});
  // Set after the datagram is built, so the header claims 1481 bytes while far fewer are sent.
  DatagramSetLength(bad.data(), 1481);
  From(drive_, EthGram(1, 0, {EthStatusMsg(0x5555)}));
  From(drive_, bad);
  EXPECT_EQ(Receive(highest), 0u);
  EXPECT_EQ(_VC2.Status.AlarmWord, 0u) << "not even the good datagram";
  EXPECT_EQ(highest, 9);
  EXPECT_EQ(E().DroppedReads.load(), 1u);
}

TEST_F(EthReceiveTest, OrderBytesOneThenZeroAreDispatchedZeroThenOne) {
  uint8_t highest = 0;
  From(drive_, EthGram(4, 1, {EthStatusMsg(0x22222222)}));
  From(drive_, EthGram(4, 0, {EthStatusMsg(0x11111111)}));
  EXPECT_GT(Receive(highest), 0u);
  // Both statuses write the same word, so the one dispatched last remains: 0x22222222 came in
  // first but has order byte 1, and so it must run second.
  EXPECT_EQ(_VC2.Status.AlarmWord, 0x22222222u);
  EXPECT_EQ(highest, 4);
}

TEST_F(EthReceiveTest, ADatagramLongerThanAnyValidOneIsDropped) {
  Bytes huge(3000, 0);
  DatagramSetLength(huge.data(), 2000);
  uint8_t highest = 0;
  From(drive_, huge);
  EXPECT_EQ(Receive(highest), 0u);
  // Shows that the datagram did arrive and was refused; a time-out in Receive would also give 0.
  EXPECT_EQ(E().DroppedReads.load(), 1u);
}

}  // namespace

namespace {

// Runs single claim attempts against replies prepared in advance. The reply is already waiting in
// tool_ when NetClaimDrive starts, so the test needs no second thread to play the drive.
class EthClaimReplyTest : public EthReceiveTest {
 protected:
  // A claim reply as `from` sends it, naming `address`; then one claim
  // attempt of the socket thread.
  void ClaimWith(TUdpSocket& from, uint32_t address, uint8_t status = 0) {
    // Reply layout: the MAC in bytes 2 to 7, the status in byte 8 and the address the drive names
    // for its data in bytes 9 to 12.
    Bytes r(13, 0);
    std::memcpy(r.data() + 2, kMac, 6);
    r[8] = status;
    std::memcpy(r.data() + 9, &address, 4);
    From(from, r);
    ASSERT_EQ(tool_.WaitReadable(2000), IoResult::Done);
    uint8_t buf[2000];
    NetClaimDrive(&tool_, nullptr, buf, sizeof buf);
  }
  void SetUp() override {
    EthReceiveTest::SetUp();
    // The system refuses a send to a broadcast address unless the socket allows it, and the claim
    // goes to 127.255.255.255.
    ASSERT_TRUE(tool_.SetBroadcast(true));
    NetConfig().BroadcastAddress.store(IpMake(127, 255, 255, 255));
    NetConfig().DiscoveryPort.store(other_.LocalPort());  // the claim itself goes nowhere
    NetConfig().ClaimWaitMs.store(2000);
    {
      // SelectedDrive is a plain struct guarded by this lock, unlike the atomics stored after the
      // block.
      std::lock_guard<std::mutex> lk(NetStateLock());
      E().SelectedDrive = DriveListEntry{};
      E().SelectedDrive.Address = IpLoopback();  // where the drive was discovered
      std::memcpy(E().SelectedDrive.Mac, kMac, 6);
    }
    E().DestAddress.store(IpLoopback());
    E().EthFlags.store(ETH_CLAIM);
  }
  // Used for the selected drive and for the replies alike, so a refusal in these tests comes from
  // an address and not from the MAC.
  static constexpr uint8_t kMac[6] = {0x02, 0x53, 0x49, 0x4D, 0x00, 0x01};
};

TEST_F(EthClaimReplyTest, OnlyTheDiscoveredAddressMayAnswerAndNameItselfForTheData) {
  struct Case {
    const char* what;
    bool fromStranger;
    uint32_t address;
  } refused[] = {
      {"from another address", true, IpMake(127, 0, 0, 3)},
      {"naming 0.0.0.0", false, 0},
      {"naming the limited broadcast", false, 0xFFFFFFFFu},
      {"naming the link's broadcast", false, IpMake(127, 255, 255, 255)},
      {"naming a multicast group", false, IpMake(224, 0, 0, 1)},
      {"naming another drive's address", false, IpMake(127, 0, 0, 5)},
  };
  // The claim flag is raised once, in SetUp. A refused reply leaves it set, which is what lets the
  // next row try again without preparing anything.
  for (const Case& c : refused) {
    ClaimWith(c.fromStranger ? stranger_ : drive_, c.address);
    EXPECT_TRUE(E().EthFlags.load() & ETH_CLAIM) << c.what << ": the claim stays needed";
    EXPECT_EQ(E().DestAddress.load(), IpLoopback()) << c.what;
  }
  EXPECT_FALSE(L().IdentityFlags.load() & IDF_BUSY);
  // One for each of the six rows: a reply from the drive's own address that names an unusable one
  // is counted as foreign too.
  EXPECT_EQ(E().ForeignDatagrams.load(), 6u) << "each attempt got its reply";
  ClaimWith(drive_, IpLoopback());
  EXPECT_FALSE(E().EthFlags.load() & ETH_CLAIM) << "the drive's own answer is taken";
  EXPECT_EQ(E().DestAddress.load(), IpLoopback());
  EXPECT_TRUE(NetIsUnicast(IpMake(10, 0, 1, 255)));
}

}  // namespace

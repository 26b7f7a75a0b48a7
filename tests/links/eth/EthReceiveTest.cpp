// The receive side of the exchange over real loopback sockets: which
// datagrams are taken, how a read is ordered and dropped, the drive's port.
#include "EthFixture.h"

namespace {

Bytes Gram(uint8_t seq, uint8_t order, const Bytes& message) {
  Bytes d(3, 0);
  d.insert(d.end(), message.begin(), message.end());
  DatagramSetLength(d.data(), static_cast<uint16_t>(d.size()));
  DatagramSetSequence(d.data(), seq, false);
  d[2] = order;
  return d;
}

Bytes StatusMsg(uint32_t alarm) {
  Bytes m(50, 0);
  MsgPutHeader(m.data(), 50, CMD_POLL, 2);
  std::memcpy(m.data() + 6, &alarm, 4);
  return m;
}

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
    ASSERT_TRUE(stranger_.Bind(IpMake(127, 0, 0, 3), drive_.LocalPort()));
    E().DestAddress.store(IpLoopback());
    E().DestPort.store(NetConfig().DataPort.load());
    E().DestPortLearned.store(0);
    _VC2.Status.AlarmWord = 0;
  }

  void From(TUdpSocket& s, const Bytes& d) { ASSERT_TRUE(s.SendTo(PcAddress(), tool_.LocalPort(), d.data(), d.size())); }

  // What one wake of the exchange would take.
  uint32_t Receive(uint8_t& highest) {
    if (tool_.WaitReadable(2000) != IoResult::Done) return 0;
    return NetReceiveReplies(tool_, highest);
  }

  TUdpSocket tool_, drive_, other_, stranger_;
};

TEST_F(EthReceiveTest, TheDrivesFirstAnswerFixesItsPort) {
  uint8_t highest = 0;
  From(drive_, Gram(2, 0, StatusMsg(0x1234)));
  EXPECT_GT(Receive(highest), 0u);
  EXPECT_EQ(_VC2.Status.AlarmWord, 0x1234u);
  EXPECT_EQ(highest, 2);
  EXPECT_EQ(E().DestPort.load(), drive_.LocalPort()) << "later datagrams go to the port it answered from";
  EXPECT_EQ(E().DestPortLearned.load(), 1);
}

TEST_F(EthReceiveTest, DatagramsFromAnotherPortOrAddressAreIgnored) {
  uint8_t highest = 0;
  From(drive_, Gram(1, 0, StatusMsg(0x1111)));
  ASSERT_GT(Receive(highest), 0u);

  From(other_, Gram(2, 0, StatusMsg(0xBAD0)));     // the drive's address, another port
  From(stranger_, Gram(2, 0, StatusMsg(0xBAD1)));  // the drive's port, another address
  EXPECT_EQ(Receive(highest), 0u);
  EXPECT_EQ(_VC2.Status.AlarmWord, 0x1111u);
  EXPECT_EQ(highest, 1);
  EXPECT_EQ(E().ForeignDatagrams.load(), 2u);
  EXPECT_EQ(E().DestPort.load(), drive_.LocalPort());

  // The drive itself is still heard, even behind a foreign datagram.
  From(other_, Gram(3, 0, StatusMsg(0xBAD2)));
  From(drive_, Gram(3, 0, StatusMsg(0x3333)));
  EXPECT_GT(Receive(highest), 0u);
  EXPECT_EQ(_VC2.Status.AlarmWord, 0x3333u);
}

TEST_F(EthReceiveTest, BeforeTheDriveAnswersItsDiscoveryPortIsNotTakenForData) {
  // A late claim reply from the discovery port must not become the data
  // port.
  NetConfig().DiscoveryPort.store(other_.LocalPort());
  uint8_t highest = 0;
  From(other_, Gram(1, 0, StatusMsg(0xBAD0)));
  EXPECT_EQ(Receive(highest), 0u);
  EXPECT_EQ(E().DestPortLearned.load(), 0);
  EXPECT_EQ(_VC2.Status.AlarmWord, 0u);
}

TEST_F(EthReceiveTest, ALengthOf1481DropsTheWholeRead) {
  uint8_t highest = 9;
  Bytes bad = Gram(1, 1, StatusMsg(0xBAD0));
  DatagramSetLength(bad.data(), 1481);
  From(drive_, Gram(1, 0, StatusMsg(0x5555)));
  From(drive_, bad);
  EXPECT_EQ(Receive(highest), 0u);
  EXPECT_EQ(_VC2.Status.AlarmWord, 0u) << "not even the good datagram";
  EXPECT_EQ(highest, 9);
  EXPECT_EQ(E().DroppedReads.load(), 1u);
}

TEST_F(EthReceiveTest, OrderBytesOneThenZeroAreDispatchedZeroThenOne) {
  uint8_t highest = 0;
  From(drive_, Gram(4, 1, StatusMsg(0x22222222)));
  From(drive_, Gram(4, 0, StatusMsg(0x11111111)));
  EXPECT_GT(Receive(highest), 0u);
  EXPECT_EQ(_VC2.Status.AlarmWord, 0x22222222u);
  EXPECT_EQ(highest, 4);
}

TEST_F(EthReceiveTest, ADatagramLongerThanAnyValidOneIsDropped) {
  Bytes huge(3000, 0);
  DatagramSetLength(huge.data(), 2000);
  uint8_t highest = 0;
  From(drive_, huge);
  EXPECT_EQ(Receive(highest), 0u);
  EXPECT_EQ(E().DroppedReads.load(), 1u);
}

}  // namespace

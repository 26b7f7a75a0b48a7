// The simulated VC2 drive over UDP on loopback: discovery, claim and the
// datagram exchange, driven with hand-built datagrams.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/sim/vc2/selftest/ToolSide.h"

using namespace simvc2;

namespace {

// The simulated drive's MAC as these tests expect it: it comes back in the discovery reply at
// bytes 6..11 and in the claim reply at bytes 2..7, and a claim has to name it to be answered.
const std::array<uint8_t, 6> kMac{{0x02, 0x53, 0x49, 0x4D, 0x00, 0x01}};

// Builds a 41-byte claim: 2 header bytes, the 6-byte MAC, the set-IP flag and 32 adapter bytes.
// The header is fixed at 0829h, which is length 41 in the low 11 bits and command 1 above them, so
// a change to the adapter block needs a new header too.
Bytes Claim(const std::array<uint8_t, 6>& mac, uint8_t setIp) {
  Bytes c{0x29, 0x08};
  c.insert(c.end(), mac.begin(), mac.end());
  c.push_back(setIp);
  // The PC's adapter: address, mask, gateway, DNS, DHCP server, flags, MAC, 2 zero bytes.
  const Bytes adapter{127, 0, 0, 1, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                      0,   0, 0, 0, 0x02, 0, 0, 0, 0, 1, 0, 0};
  c.insert(c.end(), adapter.begin(), adapter.end());
  return c;
}

// Header 1806h is length 6 with command 3 from bit 11 up. Offset and count go low byte first here,
// while the block write further down puts them high byte first.
Bytes ReadBlockEth(uint16_t offset, uint16_t count) {
  return {0x06, 0x18, static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8), static_cast<uint8_t>(count),
          static_cast<uint8_t>(count >> 8)};
}

// Each test gets its own drive and its own tool socket, so claims, logs and queued texts do not
// carry over. The ports are asked of the drive, not fixed.
class SimVc2Eth : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.StartEthernet());
    ASSERT_TRUE(tool_.ok());
    ASSERT_NE(sim_.DiscoveryPort(), 0);
    ASSERT_NE(sim_.DataPort(), 0);
  }
  // All reply datagrams to one datagram: they come back to back.
  std::vector<Bytes> Exchange(const Bytes& dg, std::size_t expect = 1) {
    std::vector<Bytes> out;
    if (!tool_.Send(sim_.DataPort(), dg)) return out;
    // Stops at the expected count, or after one kWait without a datagram. A missing reply
    // therefore shows as a shorter vector, which is why callers assert the size before indexing.
    // Datagrams beyond the expected count stay in the socket for the next receive.
    while (out.size() < expect) {
      Bytes r = tool_.Receive(kWait);
      if (r.empty()) break;
      out.push_back(std::move(r));
    }
    return out;
  }
  TSimVc2Drive sim_;
  UdpTool tool_;
};

TEST_F(SimVc2Eth, DiscoveryAnswersMacAddressAndName) {
  sim_.SetDriveName("LINE-3 AXIS");
  // To the loopback broadcast where the kernel lets the drive hear it,
  // else to its address.
  const uint32_t to =
      sim_.Drive().BroadcastListening(sim_.DiscoveryPort()) ? IpMake(127, 255, 255, 255) : IpLoopback();
  ASSERT_TRUE(tool_.Send(to, sim_.DiscoveryPort(), {0x06, 0x00, 0x99, 0x77, 0xAA, 0x55}));
  UdpPeer from;
  const Bytes r = tool_.Receive(kWait, &from);
  // 28 bytes: header 2, magic 4 (the request's four bytes in reverse order), MAC 6, address 4,
  // name field 12. The 11-character name nearly fills its field.
  ASSERT_EQ(r.size(), 28u);
  EXPECT_EQ(Bytes(r.begin(), r.begin() + 6), (Bytes{0x1C, 0x00, 0x55, 0xAA, 0x77, 0x99}));
  EXPECT_EQ(Bytes(r.begin() + 6, r.begin() + 12), Bytes(kMac.begin(), kMac.end()));
  EXPECT_EQ(Bytes(r.begin() + 12, r.begin() + 16), (Bytes{127, 0, 0, 1}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[16]), 11), "LINE-3 AXIS");
  EXPECT_EQ(from.port, sim_.DiscoveryPort());

  // Not our format: ignored.
  ASSERT_TRUE(tool_.Send(sim_.DiscoveryPort(), {0x06, 0x00, 0x99, 0x77, 0xAA, 0x56}));
  EXPECT_TRUE(tool_.Receive(kQuiet).empty());
  // The same valid request that was answered above now goes unanswered, so the silence comes from
  // the switch and not from the format.
  sim_.SetDiscoveryAnswers(false);
  ASSERT_TRUE(tool_.Send(sim_.DiscoveryPort(), {0x06, 0x00, 0x99, 0x77, 0xAA, 0x55}));
  EXPECT_TRUE(tool_.Receive(kQuiet).empty());
}

TEST_F(SimVc2Eth, ClaimIsAnsweredByTheNamedDriveOnly) {
  ASSERT_TRUE(tool_.Send(sim_.DiscoveryPort(), Claim(kMac, 0)));
  const Bytes r = tool_.Receive();
  // 080Dh is length 13 with command 1; then come the MAC, the status byte 0 at index 8 and the
  // drive's address.
  EXPECT_EQ(r, (Bytes{0x0D, 0x08, 0x02, 0x53, 0x49, 0x4D, 0x00, 0x01, 0x00, 127, 0, 0, 1}));
  EXPECT_TRUE(sim_.Claimed());
  EXPECT_EQ(sim_.OwnerAddress(), IpLoopback());
  EXPECT_EQ(sim_.LastClaim().size(), 41u);

  ASSERT_TRUE(tool_.Send(sim_.DiscoveryPort(), Claim({{0x02, 0, 0, 0, 0, 9}}, 0)));
  EXPECT_TRUE(tool_.Receive(kQuiet).empty());
}

TEST_F(SimVc2Eth, ClaimStatusFollowsHoldAndSetIp) {
  // Status 1 reports a drive held by another, status 4 one that asks for the set-IP flag; neither
  // claims it. With the flag set to 1 both cases end in status 0 and a claimed drive.
  struct Case {
    bool held, askSetIp;
    uint8_t setIpFlag;
    uint8_t status;
    bool claimed;
  } cases[] = {
      {false, false, 0, 0x00, true}, {true, false, 0, 0x01, false}, {true, false, 1, 0x00, true},
      {false, true, 0, 0x04, false}, {false, true, 1, 0x00, true},
  };
  for (const auto& c : cases) {
    // A fresh drive for each case, separate from the fixture's, so that a claim granted in one
    // case cannot decide the next.
    TSimVc2Drive sim;
    ASSERT_TRUE(sim.StartEthernet());
    sim.SetHeldByOther(c.held);
    sim.SetAskSetIp(c.askSetIp);
    ASSERT_TRUE(tool_.Send(sim.DiscoveryPort(), Claim(kMac, c.setIpFlag)));
    const Bytes r = tool_.Receive();
    ASSERT_EQ(r.size(), 13u);
    EXPECT_EQ(r[8], c.status) << c.held << c.askSetIp << int(c.setIpFlag);
    EXPECT_EQ(sim.Claimed(), c.claimed);
  }
}

TEST_F(SimVc2Eth, DatagramRepliesCarryTheRequestsSequence) {
  sim_.SetStatusBytes(0, {0x08});
  // Nothing queued, sequence 5: header, end message.
  auto r = Exchange({0x05, 0x28, 0x00, 0x02, 0x00});
  ASSERT_EQ(r.size(), 1u);
  ASSERT_EQ(r[0].size(), 53u);
  // 35h is the datagram length 53 (3 header bytes and the 50-byte status message). 28h holds
  // sequence 5 shifted left by 3, with the upper length bits below it. The last byte compared,
  // 08h, is status byte 0 as set above.
  EXPECT_EQ(Bytes(r[0].begin(), r[0].begin() + 6), (Bytes{0x35, 0x28, 0x00, 0x32, 0x00, 0x08}));
  EXPECT_EQ(sim_.LastSequence(), 5);

  // 0 and 15 are the ends of the 4-bit sequence range.
  for (uint8_t seq : {0, 9, 15}) {
    r = Exchange(Datagram(seq, {}));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(DatagramSequence(r[0].data()), seq);
    EXPECT_FALSE(DatagramDisconnect(r[0].data()));
    EXPECT_EQ(DatagramOrder(r[0].data()), 0);
  }
  const auto polls = sim_.Received(CMD_POLL);
  // The hand-built datagram and the three from the loop: an end message alone is logged as a poll.
  ASSERT_EQ(polls.size(), 4u);
  EXPECT_EQ(polls[3].sequence, 15);
  EXPECT_EQ(polls[3].transport, SimTransport::Udp);
}

TEST_F(SimVc2Eth, ImageReadsInSevenChunksOf1024AndOneOf1016) {
  // Marks the last four bytes of the 8184-byte image, so the final comparison would notice a short
  // or misplaced last chunk.
  sim_.SetImageU32(8180, 0x01020304u);
  Bytes image;
  std::vector<std::size_t> sizes;
  uint16_t offset = 0;
  uint8_t seq = 0;
  while (offset < kImageSize) {
    // Asks for all that is left each time and lets the drive cut the chunk: the first request is
    // for 8184 bytes and gets 1024, the last is for 1016 and gets them all.
    const auto r = Exchange(Datagram(seq, {ReadBlockEth(offset, static_cast<uint16_t>(kImageSize - offset))}));
    ASSERT_EQ(r.size(), 1u);
    const auto msgs = Messages(r[0]);
    ASSERT_EQ(msgs.size(), 2u) << "the chunk and the status for the end message";
    const Bytes& m = msgs[0];
    ASSERT_EQ(HeaderCommand(HeaderLayout::Eth, m.data()), CMD_READ_BLOCK);
    ASSERT_EQ(W16(m, 2), offset);
    const std::size_t count = W16(m, 4);
    ASSERT_EQ(m.size(), 6 + count);
    if (count == 1024) {
      EXPECT_EQ(W16(m, 0), 0x1C06);  // 11-bit length 1030, command 3
    }
    EXPECT_EQ(HeaderCommand(HeaderLayout::Eth, msgs[1].data()), CMD_POLL);
    sizes.push_back(count);
    image.insert(image.end(), m.begin() + 6, m.end());
    // Advances by the count the reply reports, not by the count asked for; the sequence wraps
    // within its 4 bits.
    offset = static_cast<uint16_t>(offset + count);
    seq = static_cast<uint8_t>((seq + 1) & 0xF);
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1024, 1024, 1024, 1024, 1024, 1024, 1024, 1016}));
  EXPECT_EQ(image, sim_.ReadImage(0, kImageSize));
}

TEST_F(SimVc2Eth, EveryMessageOfADatagramIsAnsweredInOrder) {
  std::vector<Bytes> msgs;
  for (uint16_t i = 0; i < 10; ++i) msgs.push_back(ReadBlockEth(static_cast<uint16_t>(i * 100), 100));
  Bytes dg = Datagram(7, msgs);
  // The scope-data message the tool appends behind the end message.
  dg.insert(dg.end(), {0x04, 0x58, 0x00, 0x00});
  // Datagram() set the length before the four scope bytes were appended, so the header has to be
  // written again or the length field would not match.
  PutDatagramHeader(dg.data(), dg.size(), 7, false, 0);
  auto r = Exchange(dg);
  ASSERT_EQ(r.size(), 1u);
  auto replies = Messages(r[0]);
  ASSERT_EQ(replies.size(), 12u);
  for (uint16_t i = 0; i < 10; ++i) EXPECT_EQ(W16(replies[i], 2), i * 100);
  EXPECT_EQ(HeaderCommand(HeaderLayout::Eth, replies[10].data()), CMD_POLL);
  EXPECT_EQ(HeaderCommand(HeaderLayout::Eth, replies[11].data()), CMD_SCOPE_DATA);
  EXPECT_EQ(sim_.ReceivedCount(CMD_READ_BLOCK), 10u);

  // Replies too long for one datagram go out in several of the same
  // sequence, numbered by their order byte.
  sim_.SetMaxDatagram(400);
  r = Exchange(Datagram(8, msgs), 4);
  // Each read reply is 106 bytes. After the 3-byte header three of them make 321 bytes and a
  // fourth would make 427, over the limit of 400. So the ten replies go out as 3, 3, 3 and 1, the
  // last one together with the 50-byte status.
  ASSERT_EQ(r.size(), 4u);
  std::size_t total = 0;
  for (std::size_t k = 0; k < r.size(); ++k) {
    EXPECT_EQ(DatagramSequence(r[k].data()), 8);
    EXPECT_EQ(DatagramOrder(r[k].data()), k);
    EXPECT_EQ(DatagramLength(r[k].data()), r[k].size());
    EXPECT_LE(r[k].size(), 400u);
    total += Messages(r[k]).size();
  }
  // Ten read replies and one status; these datagrams carry no scope message, unlike the first one.
  EXPECT_EQ(total, 11u);

  // Only the sending order turns round: the order bytes still number the parts, so the part
  // numbered 3 arrives first and a receiver has to sort by them.
  sim_.SetReverseDatagramOrder(true);
  r = Exchange(Datagram(9, msgs), 4);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(DatagramOrder(r[0].data()), 3);
  EXPECT_EQ(DatagramOrder(r[3].data()), 0);
}

TEST_F(SimVc2Eth, WritesAndListsUseTheElevenBitHeader) {
  // CMD_WRITE_VAR over Ethernet: command 4 in bits 11..15.
  auto r = Exchange(Datagram(1, {{0x0A, 0x20, 0x20, 0x01, 0x00, 0x11, 0x2C, 0x01, 0x00, 0x00}}));
  ASSERT_EQ(r.size(), 1u);
  auto msgs = Messages(r[0]);
  ASSERT_EQ(msgs.size(), 2u);
  // The reply is the header, result 0 and the key 0120h echoed. The value sent, 012Ch, is the 300
  // found in the image at offset 1292.
  EXPECT_EQ(msgs[0], (Bytes{0x05, 0x20, 0x00, 0x20, 0x01}));
  EXPECT_EQ(sim_.ImageU16(1292), 300);

  // CMD_READ_LIST (30) and its reply: 30 << 11 | length.
  r = Exchange(Datagram(2, {{0x07, 0xF0, 0x41, 0x00, 0x20, 0x01, 0x00}}));
  ASSERT_EQ(r.size(), 1u);
  msgs = Messages(r[0]);
  ASSERT_EQ(msgs.size(), 2u);
  // After the header come a 4-byte mask, with bit 0 set for the first key, and the 2-byte value
  // the write above stored.
  EXPECT_EQ(msgs[0], (Bytes{0x08, 0xF0, 0x01, 0, 0, 0, 0x2C, 0x01}));

  // A 1352-byte block-write chunk fits the 11-bit length.
  Bytes chunk(7 + 1352, 0xEE);
  PutLe16(&chunk[0], HeaderWord(HeaderLayout::Eth, CMD_WRITE_BLOCK, chunk.size()));
  PutBe16(&chunk[2], 4000);
  PutBe16(&chunk[4], 1352);
  // Both the flag of a first chunk and that of a last one, as this single chunk is the whole
  // transfer.
  chunk[6] = 0x03;
  r = Exchange(Datagram(3, {chunk}));
  ASSERT_EQ(r.size(), 1u);
  msgs = Messages(r[0]);
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].at(6), 0);
  EXPECT_EQ(sim_.ReadImage(4000, 1352), Bytes(1352, 0xEE));
}

TEST_F(SimVc2Eth, ScopeDataHasTheEthernetLayout) {
  sim_.SetScopeSamplesPerReply(2);
  auto r = Exchange(Datagram(0, {{0x08, 0x60, 1, 2, 3, 4, 0x00, 0x01}}));
  ASSERT_EQ(r.size(), 1u);
  auto msgs = Messages(r[0]);
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].size(), 36u);
  sim_.QueueText("t");
  r = Exchange(Datagram(1, {{0x04, 0x58, 0x00, 0x05}}));
  ASSERT_EQ(r.size(), 1u);
  msgs = Messages(r[0]);
  ASSERT_GE(msgs.size(), 1u);
  const Bytes& m = msgs[0];
  // 6 bytes of head and two samples of 16 bytes, the number set above. The first words of the
  // samples are 5 and 6, counting on from the 5 in the request.
  ASSERT_EQ(m.size(), 6u + 2 * 16);
  EXPECT_EQ(m[2], 0x00);
  EXPECT_EQ(m[3], 0x05);
  EXPECT_EQ(m[4], 2) << "count";
  EXPECT_EQ(m[5], 0x80) << "flags: text pending";
  EXPECT_EQ(W32(m, 6), 5u);
  EXPECT_EQ(W32(m, 6 + 16), 6u);
}

TEST_F(SimVc2Eth, DisconnectDatagramReleasesTheDriveUnanswered) {
  ASSERT_TRUE(tool_.Send(sim_.DiscoveryPort(), Claim(kMac, 0)));
  ASSERT_FALSE(tool_.Receive().empty());
  // Without a claim in force here, the unclaimed state checked at the end would prove nothing.
  ASSERT_TRUE(sim_.Claimed());
  // 98h has the disconnect bit 7 set and sequence 3 in bits 3..6; an ordinary end message follows.
  ASSERT_TRUE(tool_.Send(sim_.DataPort(), {0x05, 0x98, 0x00, 0x02, 0x00}));
  EXPECT_TRUE(tool_.Receive(kQuiet).empty());
  EXPECT_FALSE(sim_.Claimed());
  EXPECT_TRUE(sim_.WaitForCommand(CMD_POLL, 1, kWait)) << "logged all the same";
}

TEST_F(SimVc2Eth, BadDatagramsAndUnclaimedPeersAreIgnored) {
  // Length field 6 on a 5-byte datagram; a length of 1.
  ASSERT_TRUE(tool_.Send(sim_.DataPort(), {0x06, 0x28, 0x00, 0x02, 0x00}));
  ASSERT_TRUE(tool_.Send(sim_.DataPort(), {0x01, 0x00, 0x00}));
  EXPECT_TRUE(tool_.Receive(kQuiet).empty());
  // Both datagrams are counted as malformed and still appear in the log of received datagrams.
  EXPECT_EQ(sim_.MalformedCount(), 2u);
  EXPECT_EQ(sim_.ReceivedDatagrams().size(), 2u);

  sim_.SetRequireClaim(true);
  ASSERT_TRUE(tool_.Send(sim_.DataPort(), Datagram(0, {})));
  EXPECT_TRUE(tool_.Receive(kQuiet).empty());
  ASSERT_TRUE(tool_.Send(sim_.DiscoveryPort(), Claim(kMac, 0)));
  // Takes the claim's reply off the socket, so that the exchange below counts only the answer to
  // its own poll.
  ASSERT_FALSE(tool_.Receive().empty());
  EXPECT_EQ(Exchange(Datagram(1, {})).size(), 1u);
}

TEST(SimVc2EthPorts, RepliesMayLeaveFromThePortOfTheDrivesChoice) {
  TSimVc2Drive sim;
  SimEthOptions o;
  o.replyPort = 0xFFFF;
  ASSERT_TRUE(sim.StartEthernet(o));
  // If the two ports were equal, the check of the sender's port below could not tell them apart.
  ASSERT_NE(sim.ReplyPort(), sim.DataPort());
  UdpTool tool;
  ASSERT_TRUE(tool.Send(sim.DataPort(), Datagram(4, {})));
  UdpPeer from;
  const Bytes r = tool.Receive(kWait, &from);
  ASSERT_EQ(r.size(), 53u);
  EXPECT_EQ(from.port, sim.ReplyPort());
  // Requests to the reply port are not the drive's business.
  ASSERT_TRUE(tool.Send(sim.ReplyPort(), Datagram(5, {})));
  EXPECT_TRUE(tool.Receive(kQuiet).empty());
}

TEST_F(SimVc2Eth, DiscoveryCanAnswerForMoreDrives) {
  for (uint8_t i = 0; i < 3; ++i)
    sim_.AddDiscoveryEntry({{{0x02, 0, 0, 0, 0, static_cast<uint8_t>(0x10 + i)}}, IpMake(127, 0, 0, static_cast<uint8_t>(20 + i)), "EXTRA"});
  ASSERT_TRUE(tool_.Send(sim_.DiscoveryPort(), {0x06, 0x00, 0x99, 0x77, 0xAA, 0x55}));
  std::vector<uint8_t> lastOctets;
  for (int i = 0; i < 4; ++i) {
    const Bytes r = tool_.Receive();
    ASSERT_EQ(r.size(), 28u);
    EXPECT_EQ(r[2], 0x55);
    lastOctets.push_back(r[15]);
  }
  // The drive's own entry comes first, then the added ones in the order they were added; byte 15
  // is the last octet of the address.
  EXPECT_EQ(lastOctets, (std::vector<uint8_t>{1, 20, 21, 22}));
  EXPECT_TRUE(tool_.Receive(kQuiet).empty());
}

TEST(SimVc2EthPorts, NonLoopbackAddressesAreRefused) {
  TSimVc2Drive sim;
  SimEthOptions o;
  o.address = IpMake(192, 168, 1, 10);
  // The start itself fails for an address outside loopback, so a test cannot put the simulated
  // drive on a real network by its options.
  EXPECT_FALSE(sim.StartEthernet(o));
}

}  // namespace

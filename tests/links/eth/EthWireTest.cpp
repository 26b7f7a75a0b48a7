// Datagram, claim and discovery formats, the ordering of a read and the
// discovered-drive list, without sockets.
#include <algorithm>

#include "EthFixture.h"

namespace {

// Joins datagrams back to back, the way one read can hold several of them with nothing in between.
Bytes Cat(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// (sequence, order) of the datagrams of a buffer, as they stand.
std::vector<std::pair<int, int>> Layout(const Bytes& b) {
  std::vector<std::pair<int, int>> v;
  // Steps from header to header by each datagram's own length. The bound asks for a whole 3-byte
  // header, so a shorter tail is ignored.
  for (std::size_t p = 0; p + 3 <= b.size(); p += DatagramLength(b.data() + p)) {
    v.emplace_back(DatagramSequence(b.data() + p), b[p + 2]);
    // A length of 0 would leave p where it is and the loop would never end. The entry is added
    // first, so such a datagram still shows in the result.
    if (DatagramLength(b.data() + p) == 0) break;
  }
  return v;
}

class EthWireTest : public EthTest {};

TEST_F(EthWireTest, EmptyAndDisconnectDatagrams) {
  uint8_t buf[2000];
  std::memset(buf, 0xEE, sizeof buf);
  uint16_t len = 0;
  ASSERT_TRUE(DrvPackDatagram(buf, sizeof buf, len));
  // The order byte and the sequence are set here, so the comparison below doesn't depend on what
  // packing put in them.
  buf[2] = 0;
  DatagramSetSequence(buf, 5, false);
  // The first two bytes, low byte first, are 0x2805: the length 5 in the low 11 bits and the
  // sequence 5 above them (5 << 11 = 0x2800). Then come the order byte and the two bytes 02 00
  // that end even an empty datagram.
  EXPECT_EQ(Bytes(buf, buf + len), (Bytes{0x05, 0x28, 0x00, 0x02, 0x00}));

  ASSERT_EQ(NetBuildDisconnectDatagram(buf, sizeof buf, 3), 5u);
  // Sequence 3 gives 3 << 11 = 0x1800. The disconnect also sets the top bit, which makes 0x9800,
  // plus the length 5.
  EXPECT_EQ(Bytes(buf, buf + 5), (Bytes{0x05, 0x98, 0x00, 0x02, 0x00}));
  EXPECT_EQ(NetBuildDisconnectDatagram(buf, 4, 3), 0u);
}

TEST_F(EthWireTest, PackedDatagramNeverPassesItsSizeOrTheBuffer) {
  // Fifteen 300-byte reads: at most ten are looked at, and the datagram
  // stops before 1480 bytes.
  for (int i = 0; i < 15; ++i) {
    LinkMessage* m = LinkMessageNew(300);
    MsgPutHeader(m->data, 300, CMD_READ_BLOCK, 2);
    DrvEnqueue(m, 0);
  }
  // The 16 bytes beyond the size passed in keep the 0xEE pattern, so a write past the end shows
  // up.
  uint8_t buf[2000 + 16];
  std::memset(buf, 0xEE, sizeof buf);
  uint16_t len = 0;
  ASSERT_TRUE(DrvPackDatagram(buf, 2000, len));
  EXPECT_LE(len, kDatagramMax);
  EXPECT_EQ(DatagramLength(buf), len);
  // Header, four messages and the two closing bytes make 1205. A fifth message would make 1505,
  // above 1480, so size stops the packing before the limit of ten messages does.
  EXPECT_EQ(len, 3 + 4 * 300 + 2);
  for (std::size_t i = 2000; i < sizeof buf; ++i) ASSERT_EQ(buf[i], 0xEE);

  // A buffer smaller than the datagram would be: the messages that do not
  // fit wait, and nothing is written past the buffer.
  uint8_t small[400 + 16];
  std::memset(small, 0xEE, sizeof small);
  // One 300-byte message makes a datagram of 305 bytes and a second would make 605, so at most one
  // fits in 400.
  ASSERT_TRUE(DrvPackDatagram(small, 400, len));
  EXPECT_LE(len, 400);
  for (std::size_t i = 400; i < sizeof small; ++i) ASSERT_EQ(small[i], 0xEE);
}

TEST_F(EthWireTest, ClaimRequestCarriesTheDriveMacTheFlagAndTheAdapter) {
  AdapterEntry a{};
  a.Address = IpMake(192, 168, 0, 20);
  a.Mask = IpMake(255, 255, 255, 0);
  a.Flags = 4;
  std::memcpy(a.Mac, kPcMac, 6);
  const uint8_t mac[6] = {1, 2, 3, 4, 5, 6};
  uint8_t buf[64];
  ASSERT_EQ(NetBuildClaimRequest(buf, sizeof buf, mac, true, a), 41u);
  // Read low byte first the two bytes are 0x0829: the length 41 in the low 11 bits and a 1 above
  // them. The drive's MAC follows at byte 2, so a claim has no order byte there.
  EXPECT_EQ(buf[0], 0x29);
  EXPECT_EQ(buf[1], 0x08);
  EXPECT_EQ(Bytes(buf + 2, buf + 8), Bytes(mac, mac + 6));
  EXPECT_EQ(buf[8], 1);
  EXPECT_EQ(Bytes(buf + 9, buf + 13), (Bytes{192, 168, 0, 20}));
  EXPECT_EQ(Bytes(buf + 13, buf + 17), (Bytes{255, 255, 255, 0}));
  EXPECT_EQ(buf[29], 4);
  EXPECT_EQ(Bytes(buf + 33, buf + 39), Bytes(kPcMac, kPcMac + 6));
  ASSERT_EQ(NetBuildClaimRequest(buf, sizeof buf, mac, false, a), 41u);
  EXPECT_EQ(buf[8], 0);
  // One byte less than the 41 needed: the builder returns 0 instead of a shortened claim.
  EXPECT_EQ(NetBuildClaimRequest(buf, 40, mac, false, a), 0u);
}

TEST_F(EthWireTest, OrderingPutsEachSequenceInOrderAndAlwaysEnds) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> in;
    std::vector<std::pair<int, int>> out;
  };
  // Sequences run from 0 to 15 and wrap, so "older" means the shorter way round. From 13 to 2 is 5
  // steps forward but from 2 to 13 is 11, so 13 goes first; from 3 to 9 is 6 against 10, so 3 goes
  // first. Within one sequence the order byte decides.
  const std::vector<Case> cases = {
      {"order bytes 1, 0", {{4, 1}, {4, 0}}, {{4, 0}, {4, 1}}},
      {"three last first", {{4, 2}, {4, 1}, {4, 0}}, {{4, 0}, {4, 1}, {4, 2}}},
      {"already in order", {{4, 0}, {4, 1}, {5, 0}}, {{4, 0}, {4, 1}, {5, 0}}},
      {"older sequence behind", {{3, 0}, {2, 0}}, {{2, 0}, {3, 0}}},
      {"across the wrap", {{0, 0}, {15, 0}}, {{15, 0}, {0, 0}}},
      {"next after the wrap", {{15, 0}, {0, 0}}, {{15, 0}, {0, 0}}},
      // Sequences far apart used to swap for ever: the pass ends, the
      // nearer way round decides.
      {"far apart", {{3, 0}, {9, 0}}, {{3, 0}, {9, 0}}},
      {"far apart, other way", {{9, 0}, {3, 0}}, {{3, 0}, {9, 0}}},
      {"far apart across the wrap", {{2, 0}, {13, 0}}, {{13, 0}, {2, 0}}},
      {"mixed", {{7, 1}, {9, 0}, {7, 0}}, {{7, 0}, {7, 1}, {9, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<Bytes> grams;
    uint32_t tag = 0;
    for (auto [s, o] : c.in) grams.push_back(EthGram(static_cast<uint8_t>(s), static_cast<uint8_t>(o), {EthStatusMsg(++tag)}));
    Bytes buf = Cat(grams);
    ASSERT_TRUE(NetOrderDatagrams(static_cast<uint32_t>(buf.size()), buf.data())) << c.what;
    EXPECT_EQ(Layout(buf), c.out) << c.what;
  }
}

TEST_F(EthWireTest, ALengthOutsideTheRangeMakesTheReadUnusable) {
  // 0 and 1 are shorter than the header, 1481 is one above the largest datagram, and 2047 is the
  // most that 11 bits can hold.
  for (uint16_t bad : {uint16_t{0}, uint16_t{1}, uint16_t{1481}, uint16_t{2047}}) {
    Bytes good = EthGram(1, 0, {EthStatusMsg(0x11)});
    Bytes wrong = EthGram(1, 1, {EthStatusMsg(0x22)});
    // Only the length field changes; the bytes in the buffer stay as many as before.
    DatagramSetLength(wrong.data(), bad);
    Bytes buf = Cat({good, wrong});
    const Bytes before = buf;
    EXPECT_FALSE(NetOrderDatagrams(static_cast<uint32_t>(buf.size()), buf.data())) << bad;
    // A refused read must be left as it was, not half sorted.
    EXPECT_EQ(buf, before);
    uint8_t highest = 0;
    // Cleared first because the good datagram in front carries 0x11: if it were dispatched before
    // the bad length was noticed, the word would no longer be 0.
    _VC2.Status.AlarmWord = 0;
    EXPECT_FALSE(NetDispatchDatagrams(buf.data(), static_cast<uint32_t>(buf.size()), highest)) << bad;
    EXPECT_EQ(_VC2.Status.AlarmWord, 0u) << "nothing of the read is dispatched";
  }
  // One stray byte after a datagram is not a header either.
  Bytes buf = Cat({EthGram(1, 0, {EthStatusMsg(0x11)}), Bytes{0x05}});
  EXPECT_FALSE(NetOrderDatagrams(static_cast<uint32_t>(buf.size()), buf.data()));
}

TEST_F(EthWireTest, DatagramsAreDispatchedInTheirOrder) {
  // Both messages set the same alarm word, so the value left at the end tells which was dispatched
  // last. As the datagrams stand here, that would be 0x11111111.
  Bytes buf = Cat({EthGram(6, 1, {EthStatusMsg(0x22222222)}), EthGram(6, 0, {EthStatusMsg(0x11111111)})});
  ASSERT_TRUE(NetOrderDatagrams(static_cast<uint32_t>(buf.size()), buf.data()));
  uint8_t highest = 0;
  ASSERT_TRUE(NetDispatchDatagrams(buf.data(), static_cast<uint32_t>(buf.size()), highest));
  EXPECT_EQ(_VC2.Status.AlarmWord, 0x22222222u) << "order byte 1 is dispatched last";
  EXPECT_EQ(highest, 6);
}

TEST_F(EthWireTest, HighestSequenceAndTheMessageWalkStayInsideTheRead) {
  // Sequence 7 then 8: the highest is 8.
  Bytes buf = Cat({EthGram(7, 0, {EthStatusMsg(1)}), EthGram(8, 0, {EthStatusMsg(2)})});
  uint8_t highest = 0;
  ASSERT_TRUE(NetDispatchDatagrams(buf.data(), static_cast<uint32_t>(buf.size()), highest));
  EXPECT_EQ(highest, 8);

  // A message longer than its datagram, one of length 0, or a last
  // datagram cut short by the end of the read make the read no answer:
  // nothing of it is dispatched, and nothing is read past its bytes.
  Bytes longMsg = EthStatusMsg(0x33);
  // The header now claims 400 bytes while the message keeps its real, shorter size, so following
  // it would lead out of the datagram.
  MsgPutHeader(longMsg.data(), 400, CMD_POLL, 2);
  // A walk that advances by the message length would stay on this one for ever.
  Bytes zero = {0x00, 0x00, 0xFF, 0xFF};
  _VC2.Status.AlarmWord = 0;
  // The valid 0x55 message comes first on purpose: the alarm word stays 0 only if the whole read
  // is checked before any of it is dispatched.
  buf = Cat({EthGram(2, 0, {EthStatusMsg(0x55)}), EthGram(2, 1, {longMsg})});
  EXPECT_FALSE(NetDispatchDatagrams(buf.data(), static_cast<uint32_t>(buf.size()), highest));
  buf = Cat({EthGram(2, 0, {EthStatusMsg(0x55)}), EthGram(2, 1, {zero, EthStatusMsg(0x44)})});
  EXPECT_FALSE(NetDispatchDatagrams(buf.data(), static_cast<uint32_t>(buf.size()), highest));
  EXPECT_EQ(_VC2.Status.AlarmWord, 0u);

  Bytes cut = Cat({EthGram(3, 0, {EthStatusMsg(0x55)}), EthGram(3, 1, {EthStatusMsg(0x66), EthStatusMsg(0x77)})});
  // The last header still gives the full length, but ten of its bytes are gone.
  cut.resize(cut.size() - 10);
  Bytes heap(cut);  // exact size, so that a read past it would be caught
  // Ordering accepts the cut read; it is the dispatch that refuses it. A true result here
  // therefore doesn't mean that the last datagram is complete.
  ASSERT_TRUE(NetOrderDatagrams(static_cast<uint32_t>(heap.size()), heap.data()));
  EXPECT_FALSE(NetDispatchDatagrams(heap.data(), static_cast<uint32_t>(heap.size()), highest));
  EXPECT_EQ(_VC2.Status.AlarmWord, 0u);
}

TEST_F(EthWireTest, ConnectionComboItems) {
  std::vector<UnicodeString> items;
  // With no drive found there is still one item to show, and the requested index 3 falls back to
  // 0.
  EXPECT_EQ(NetDriveComboItems(3, items), 0);
  EXPECT_EQ(items, (std::vector<UnicodeString>{L"- - - - -"}));

  {
    std::lock_guard<std::mutex> lk(NetStateLock());
    for (int i = 0; i < 12; ++i) {
      DriveListEntry& d = E().DriveList[i];
      d = DriveListEntry{};
      // Copies only "SIM-VC2-ABCD" of the longer literal, so the label has to stop at twelve
      // characters by itself.
      std::memcpy(d.Name, "SIM-VC2-ABCDEF", 12);  // twelve characters, no terminator
      // The MACs differ only in their last byte. The label shows the last three bytes, which is
      // enough to tell the entries apart.
      d.Mac[5] = static_cast<uint8_t>(i + 1);
    }
    E().DiscoveredCount.store(12);
  }
  // 11 is the last valid index of twelve entries, so it is kept; 12 and -1 below both fall back to
  // 0.
  EXPECT_EQ(NetDriveComboItems(11, items), 11);
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items[0], L"01-SIM-VC2-ABCD [00:00:01]") << "twelve twins, told apart by their MAC";
  EXPECT_EQ(items[8].substr(0, 3), L"09-");
  EXPECT_EQ(items[9].substr(0, 3), L"10-");
  EXPECT_EQ(items[11].substr(0, 3), L"12-");
  EXPECT_EQ(NetDriveComboItems(12, items), 0) << "an index beyond the list selects the first";
  EXPECT_EQ(NetDriveComboItems(-1, items), 0);

  // With a fixed IP the twelve discovered drives are still in the list but are not offered: the
  // address is the single item, and index 5 becomes 0.
  Settings.EthFixedIp = 1;
  // The first octet is the most significant byte: C0 A8 01 0A reads 192.168.1.10.
  Settings.EthDriveIp = 0xC0A8010A;
  EXPECT_EQ(NetDriveComboItems(5, items), 0);
  EXPECT_EQ(items, (std::vector<UnicodeString>{L"IP specifico[192.168.1.10]"}));
  Settings.UiLanguage = 3;
  NetDriveComboItems(0, items);
  EXPECT_EQ(items[0], L"具体IP[192.168.1.10]");

  std::vector<UnicodeString> filled;
  int selected = -1;
  // The hook's lambda captures nothing and reaches the results through these static pointers. They
  // point at locals of this test, so the hook must not run once the test has returned.
  static std::vector<UnicodeString>* sink;
  static int* sel;
  sink = &filled;
  sel = &selected;
  NetHooks().fillDriveCombo = [](const std::vector<UnicodeString>& it, int s) {
    *sink = it;
    *sel = s;
  };
  // The fixed-IP mode is still on, so the hook receives the single address item with index 0.
  NetFillDriveCombo();
  EXPECT_EQ(filled.size(), 1u);
  EXPECT_EQ(selected, 0);
}

}  // namespace

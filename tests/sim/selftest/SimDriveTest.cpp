/*
 * Runs a simulated drive and the real serial, UDP and USB layers against each other in one
 * process. A peer echoes each request with an "R" in front, so the expected reply follows from the
 * request. The parameterised fixture sends the same round-trip, fault and reconnect checks through
 * a common link interface, once per transport. The plain tests cover image bounds, broadcasts,
 * several transports on one drive, and faults changed while traffic runs.
 */
#include "tests/sim/SimDrive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/io/SerialPort.h"
#include "platform/sys/Tick.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Answers "R" + request. On the serial line requests and replies end with
// '\n' (the peer assembles lines from the chunks that arrive). USB control
// requests read (IN) or write (OUT) the image at wValue.
class EchoPeer : public ISimPeer {
 public:
  // A datagram or USB transfer is taken as one whole request. Serial bytes may arrive in pieces,
  // so line_ keeps an unfinished line between calls, and one chunk with two newlines gives two
  // replies.
  void OnRequest(TSimDrive&, const SimRequest& r, SimReplies& replies) override {
    if (r.transport == SimTransport::Udp) lastBroadcast = r.broadcast;
    if (r.transport != SimTransport::Serial) {
      Bytes reply{'R'};
      reply.insert(reply.end(), r.data, r.data + r.size);
      replies.push_back(reply);
      return;
    }
    for (std::size_t i = 0; i < r.size; ++i) {
      line_.push_back(r.data[i]);
      if (r.data[i] == '\n') {
        Bytes reply{'R'};
        reply.insert(reply.end(), line_.begin(), line_.end());
        replies.push_back(reply);
        line_.clear();
      }
    }
  }
  bool OnControl(TSimDrive& d, const UsbSetupPacket& s, Bytes& data) override {
    // Bit 7 of bmRequestType is the USB direction bit: 0xC2 has it set and reads the image, 0x42
    // has it clear and writes.
    if (s.bmRequestType & 0x80) {
      data = d.ReadImage(s.wValue, s.wLength);
      // Nothing read means wValue lies past the image; false leaves the request unanswered.
      return !data.empty();
    }
    return d.WriteImage(s.wValue, data.data(), data.size());
  }
  void OnLinkReset(TSimDrive&, SimTransport) override {
    // Half a line from before the reset would otherwise be joined to the first request after it.
    line_.clear();
    ++resets;
  }
  std::atomic<bool> lastBroadcast{false};
  std::atomic<int> resets{0};

 private:
  Bytes line_;
};

// The tool's side of one transport, through the real io layer.
class ToolLink {
 public:
  virtual ~ToolLink() = default;
  virtual bool Open() = 0;
  virtual bool Send(const std::string& msg) = 0;
  // One reply, or what came of it before ms ran out (empty: nothing).
  virtual std::string Receive(uint32_t ms) = 0;
  // The last Receive ended on a failed transport (hang-up, unplug).
  bool failed = false;
};

// Byte-wise reader that turns the serial stream back into messages by adding and removing the
// newline the peer looks for.
class SerialLink : public ToolLink {
 public:
  explicit SerialLink(std::string name) : name_(std::move(name)) {}
  bool Open() override { return port_.Open(name_); }
  bool Send(const std::string& msg) override {
    const std::string line = msg + "\n";
    std::size_t w = 0;
    return port_.Write(line.data(), line.size(), w, 2000) == IoResult::Done;
  }
  std::string Receive(uint32_t ms) override {
    failed = false;
    std::string out;
    const uint64_t start = MonotonicMs();
    while (out.empty() || out.back() != '\n') {
      char c;
      std::size_t got = 0;
      // The limit covers the whole line, not one byte: with ms 250 and 100 ms gone the next read
      // gets 150. Past the limit it gets 0, since the unsigned subtraction would wrap.
      const uint64_t el = MonotonicMs() - start;
      const IoResult r = port_.Read(&c, 1, got, el >= ms ? 0 : static_cast<uint32_t>(ms - el));
      if (r == IoResult::Error) failed = true;
      // A timeout keeps the bytes that did arrive, which is how a truncated reply can be compared.
      if (r != IoResult::Done) break;
      out.push_back(c);
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

 private:
  std::string name_;
  TSerialPort port_;
};

class UdpLink : public ToolLink {
 public:
  explicit UdpLink(uint16_t port) : port_(port) {}
  // Port 0 lets the system choose a free local port.
  bool Open() override { return sock_.Create() && sock_.Bind(IpLoopback(), 0); }
  bool Send(const std::string& msg) override { return sock_.SendTo(IpLoopback(), port_, msg.data(), msg.size()); }
  std::string Receive(uint32_t ms) override {
    failed = false;
    char buf[2048];
    std::size_t got = 0;
    UdpPeer from;
    const IoResult r = sock_.ReceiveFrom(buf, sizeof buf, got, from, ms);
    if (r == IoResult::Error) failed = true;
    if (r != IoResult::Done) return {};
    EXPECT_EQ(from.address, IpLoopback());
    EXPECT_EQ(from.port, port_);
    return std::string(buf, got);
  }

 private:
  uint16_t port_;
  TUdpSocket sock_;
};

class UsbLink : public ToolLink {
 public:
  explicit UsbLink(std::string path) : path_(std::move(path)) {}
  // The interface has to be claimed before bulk transfers can use its endpoints.
  bool Open() override { return dev_.Open(path_) && dev_.ClaimInterface(0); }
  bool Send(const std::string& msg) override {
    std::size_t w = 0;
    // Endpoint 1 is used both ways: 0x01 is its OUT address, and 0x81 in Receive is the same
    // number with the IN bit set.
    return dev_.BulkWrite(0x01, msg.data(), msg.size(), w, 2000) == IoResult::Done;
  }
  std::string Receive(uint32_t ms) override {
    failed = false;
    char buf[2048];
    std::size_t got = 0;
    const IoResult r = dev_.BulkRead(0x81, buf, sizeof buf, got, ms);
    if (r == IoResult::Error) failed = true;
    if (r != IoResult::Done) return {};
    return std::string(buf, got);
  }
  TUsbDevice& Device() { return dev_; }

 private:
  std::string path_;
  TUsbDevice dev_;
};

constexpr uint32_t kLong = 5000;  // a reply that should come
// Checks for silence wait this time out in full, so it is short, while kLong normally ends as soon
// as the reply is there.
constexpr uint32_t kShort = 250;  // a reply that should not

// Builds one drive and the matching tool link for the transport under test. A failed ASSERT in
// SetUp keeps the test body from running.
class SimDriveTransportTest : public ::testing::TestWithParam<SimTransport> {
 protected:
  void SetUp() override {
    drive_ = std::make_unique<TSimDrive>(8184, &peer_);
    switch (GetParam()) {
      case SimTransport::Serial:
        ASSERT_TRUE(drive_->AddSerial("ttySIM0"));
        link_ = std::make_unique<SerialLink>("ttySIM0");
        break;
      case SimTransport::Udp: {
        const uint16_t port = drive_->AddUdp();
        ASSERT_NE(port, 0);
        link_ = std::make_unique<UdpLink>(port);
        break;
      }
      case SimTransport::Usb:
        ASSERT_TRUE(drive_->AddUsb(0x1A2B, 0x0001, "251-3", "SIM1"));
        link_ = std::make_unique<UsbLink>(drive_->UsbPath());
        break;
    }
    ASSERT_TRUE(link_->Open());
  }
  void TearDown() override {
    // The tool's end closes before the drive it is connected to goes away.
    link_.reset();
    drive_.reset();
  }
  std::string Ask(const std::string& msg, uint32_t ms = kLong) {
    EXPECT_TRUE(link_->Send(msg));
    return link_->Receive(ms);
  }

  // Declared before drive_, which gets its address, so that it is destroyed after it.
  EchoPeer peer_;
  std::unique_ptr<TSimDrive> drive_;
  std::unique_ptr<ToolLink> link_;
};

TEST_P(SimDriveTransportTest, RoundTrip) {
  EXPECT_EQ(Ask("hello"), "Rhello");
  EXPECT_EQ(Ask("second"), "Rsecond");
  EXPECT_TRUE(drive_->WaitForRequests(2, kLong));
  EXPECT_EQ(drive_->RepliesSent(), 2u);
}

TEST_P(SimDriveTransportTest, DroppedRepliesTimeOut) {
  drive_->DropReplies(2);
  EXPECT_EQ(Ask("a", kShort), "");
  EXPECT_EQ(Ask("b", kShort), "");
  EXPECT_EQ(Ask("c"), "Rc");  // only the next two were dropped
  EXPECT_FALSE(link_->failed);
}

TEST_P(SimDriveTransportTest, TruncatedReplyArrivesShort) {
  drive_->TruncateNextReply(3);
  // "Rhello" is cut to its first three bytes. On the serial line the newline is cut off too, so
  // Receive waits the whole 500 ms before it returns "Rhe".
  EXPECT_EQ(Ask("hello", kShort * 2), "Rhe");
  EXPECT_EQ(Ask("again"), "Ragain");
}

TEST_P(SimDriveTransportTest, CorruptedReplyDiffers) {
  drive_->CorruptNextReply(2);
  const std::string got = Ask("hello");
  ASSERT_EQ(got.size(), 6u);
  EXPECT_NE(got, "Rhello");
  // Offset 2 counts from the "R": in "Rhello" it is the 'e', 0x65, which arrives inverted as 0x9A.
  EXPECT_EQ(static_cast<uint8_t>(got[2]), static_cast<uint8_t>('e' ^ 0xFF));
  EXPECT_EQ(got.substr(3), "llo");
  EXPECT_EQ(Ask("again"), "Ragain");
}

TEST_P(SimDriveTransportTest, DelayedReplyArrivesLate) {
  drive_->DelayReplies(400);
  const uint64_t t0 = MonotonicMs();
  ASSERT_TRUE(link_->Send("slow"));
  EXPECT_EQ(link_->Receive(50), "");  // not yet
  EXPECT_EQ(link_->Receive(kLong), "Rslow");
  // The 20 ms below the set delay leave room for timer granularity.
  EXPECT_GE(MonotonicMs() - t0, 380u);
  // Shortening the delay does not let a later reply overtake.
  ASSERT_TRUE(link_->Send("first"));
  // "slow" was request 1 and "first" is request 2. The delay may drop to 0 only once the drive has
  // taken "first" in, or that reply might go out undelayed and the order would prove nothing.
  drive_->WaitForRequests(2, kLong);
  drive_->DelayReplies(0);
  ASSERT_TRUE(link_->Send("second"));
  EXPECT_EQ(link_->Receive(kLong), "Rfirst");
  EXPECT_EQ(link_->Receive(kLong), "Rsecond");
}

TEST_P(SimDriveTransportTest, DisconnectAndReconnect) {
  EXPECT_EQ(Ask("before"), "Rbefore");
  drive_->Disconnect();
  EXPECT_FALSE(drive_->Connected());
  EXPECT_GE(peer_.resets.load(), 1);
  switch (GetParam()) {
    case SimTransport::Serial: {
      // The result of the write is left open; it is the read that must report the hang-up.
      link_->Send("lost");
      EXPECT_EQ(link_->Receive(kLong), "");
      EXPECT_TRUE(link_->failed);  // the line hung up
      const auto ports = SerialEnumPorts();
      EXPECT_EQ(std::count(ports.begin(), ports.end(), "ttySIM0"), 0);
      // While disconnected the name must not open afresh either.
      EXPECT_FALSE(SerialLink("ttySIM0").Open());
      break;
    }
    case SimTransport::Udp:
      EXPECT_EQ(Ask("lost", kShort), "");  // the drive stays silent
      break;
    case SimTransport::Usb: {
      EXPECT_FALSE(link_->Send("lost"));  // unplugged
      bool listed = false;
      for (const auto& e : UsbEnumDevices()) listed |= e.path == drive_->UsbPath();
      EXPECT_FALSE(listed);
      break;
    }
  }
  drive_->Reconnect();
  EXPECT_TRUE(drive_->Connected());
  // The old serial and USB handles ended with the disconnect, so new links are opened. The UDP
  // socket has no connection to lose and carries on.
  if (GetParam() == SimTransport::Serial) link_ = std::make_unique<SerialLink>("ttySIM0");
  if (GetParam() == SimTransport::Usb) link_ = std::make_unique<UsbLink>(drive_->UsbPath());
  if (GetParam() != SimTransport::Udp) {
    ASSERT_TRUE(link_->Open());
  }
  EXPECT_EQ(Ask("after"), "Rafter");
}

INSTANTIATE_TEST_SUITE_P(Transports, SimDriveTransportTest,
                         ::testing::Values(SimTransport::Serial, SimTransport::Udp, SimTransport::Usb),
                         [](const auto& info) {
                           switch (info.param) {
                             case SimTransport::Serial: return std::string("Serial");
                             case SimTransport::Udp: return std::string("Udp");
                             default: return std::string("Usb");
                           }
                         });

TEST(SimDriveTest, ImageBoundsAndUsbControlRequests) {
  EchoPeer peer;
  TSimDrive drive(2412, &peer);
  EXPECT_EQ(drive.ImageSize(), 2412u);
  const uint8_t name[] = {'D', 'R', 'V', '1'};
  EXPECT_TRUE(drive.WriteImage(2408, name, 4));
  // 2408 + 4 ends exactly at the image size of 2412 and fits; 2409 + 4 is one byte over, and the
  // write is refused.
  EXPECT_FALSE(drive.WriteImage(2409, name, 4));
  EXPECT_FALSE(drive.WriteImage(5000, name, 1));
  // A read across the end is shortened rather than refused: from 2410 only two of the ten bytes
  // exist.
  EXPECT_EQ(drive.ReadImage(2410, 10), (Bytes{'V', '1'}));
  EXPECT_TRUE(drive.ReadImage(2412, 1).empty());

  ASSERT_TRUE(drive.AddUsb(0x1A2B, 0x0001, "251-4"));
  EXPECT_EQ(drive.UsbPath(), "usb#vid_1a2b&pid_0001#251-4");
  UsbLink link(drive.UsbPath());
  ASSERT_TRUE(link.Open());
  uint8_t buf[4] = {};
  std::size_t n = 0;
  // The setup values are request type, request, value, index and length, so this reads 4 bytes at
  // image offset 2408, where the name was written above.
  ASSERT_EQ(link.Device().Control({0xC2, 0, 2408, 0, 4}, buf, n, kLong), IoResult::Done);
  EXPECT_EQ(Bytes(buf, buf + n), (Bytes{'D', 'R', 'V', '1'}));
  uint8_t out[2] = {7, 9};
  ASSERT_EQ(link.Device().Control({0x42, 1, 100, 0, 2}, out, n, kLong), IoResult::Done);
  EXPECT_EQ(drive.ReadImage(100, 2), (Bytes{7, 9}));
  // The peer does not answer past the image: the host times out.
  EXPECT_EQ(link.Device().Control({0xC2, 0, 3000, 0, 4}, buf, n, kShort), IoResult::Timeout);
}

TEST(SimDriveTest, HearsBroadcastsOnTheLoopbackNetwork) {
  EchoPeer peer;
  TSimDrive drive(16, &peer);
  const uint16_t port = drive.AddUdp(0, IpLoopback(), true);
  ASSERT_NE(port, 0);
  TUdpSocket tool;
  ASSERT_TRUE(tool.Create());
  ASSERT_TRUE(tool.SetBroadcast(true));
  ASSERT_TRUE(tool.Bind(IpLoopback(), 0));
  const bool bcast = drive.BroadcastListening(port) && tool.SendTo(IpMake(127, 255, 255, 255), port, "who", 3);
  if (!bcast) {
    // Unicast where the kernel does not allow the broadcast.
    ASSERT_TRUE(tool.SendTo(IpLoopback(), port, "who", 3));
  }
  char buf[16];
  std::size_t got = 0;
  UdpPeer from;
  ASSERT_EQ(tool.ReceiveFrom(buf, sizeof buf, got, from, kLong), IoResult::Done);
  EXPECT_EQ(std::string(buf, got), "Rwho");
  EXPECT_EQ(from.address, IpLoopback());  // answered from the drive's own address
  EXPECT_EQ(from.port, port);
  EXPECT_EQ(peer.lastBroadcast.load(), bcast);
}

TEST(SimDriveTest, SeveralTransportsAndUnsolicitedSends) {
  EchoPeer peer;
  TSimDrive drive(16, &peer);
  ASSERT_TRUE(drive.AddSerial("ttySIM1"));
  const uint16_t port = drive.AddUdp();
  ASSERT_TRUE(drive.AddUsb(0x1A2B, 0x0001, "251-5"));
  SerialLink serial("ttySIM1");
  UdpLink udp(port);
  UsbLink usb(drive.UsbPath());
  ASSERT_TRUE(serial.Open());
  ASSERT_TRUE(udp.Open());
  ASSERT_TRUE(usb.Open());
  // All three requests go out before a reply is read, so an answer sent on the wrong transport
  // would show up as a missing or wrong text.
  ASSERT_TRUE(serial.Send("s"));
  ASSERT_TRUE(udp.Send("u"));
  ASSERT_TRUE(usb.Send("b"));
  EXPECT_EQ(serial.Receive(kLong), "Rs");
  EXPECT_EQ(udp.Receive(kLong), "Ru");
  EXPECT_EQ(usb.Receive(kLong), "Rb");
  // The newline is needed because SerialLink::Receive reads up to one; USB below needs no end
  // mark.
  drive.SendSerial(B("note\n"));
  EXPECT_EQ(serial.Receive(kLong), "note");
  drive.SendUsb(B("push"));
  EXPECT_EQ(usb.Receive(kLong), "push");
  // A peer that is taken away answers nothing.
  drive.SetPeer(nullptr);
  EXPECT_TRUE(udp.Send("u"));
  EXPECT_EQ(udp.Receive(kShort), "");
  // Three answered requests and the last unanswered one make 4: requests count without a peer too.
  EXPECT_TRUE(drive.WaitForRequests(4, kLong));
}

// Races the fault setters against 50 round trips to check their locking and that no mix of faults
// swallows a reply.
TEST(SimDriveTest, FaultsCanBeSetFromOtherThreadsWhileTrafficRuns) {
  EchoPeer peer;
  TSimDrive drive(16, &peer);
  const uint16_t port = drive.AddUdp();
  UdpLink link(port);
  ASSERT_TRUE(link.Open());
  std::atomic<bool> done{false};
  std::thread chaos([&] {
    while (!done) {
      drive.CorruptNextReply(1);
      // The shortest replies, such as "Rx0", have three bytes, so a cut to two still leaves
      // something for Receive to return and the count below holds.
      drive.TruncateNextReply(2);
      drive.DelayReplies(1);
      drive.ClearFaults();
    }
  });
  int answered = 0;
  for (int i = 0; i < 50; ++i) {
    link.Send("x" + std::to_string(i));
    if (!link.Receive(kLong).empty()) ++answered;
  }
  // The thread loops until this is set, so the join would not return without it.
  done = true;
  chaos.join();
  EXPECT_EQ(answered, 50);  // replies may be mangled but never lost
  drive.ClearFaults();
  link.Send("end");
  EXPECT_EQ(link.Receive(kLong), "Rend");
}

}  // namespace

/*
 * Checks the USB layer mostly against a simulated device held in the same process, so no hardware
 * is needed. The fixture registers the device, opens it by its interface path and claims interface
 * 0. A bulk write or control request made through the handle then lands in the device's callbacks,
 * and what they queue comes back through a bulk read. The callbacks record what they received
 * under a mutex, which a test must also take before looking. The last test turns real devices on
 * for enumeration and off again.
 */
#include "platform/io/Usb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/io/IoConfig.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

namespace {

constexpr int kNoDevice = -4;  // LIBUSB_ERROR_NO_DEVICE
constexpr int kPipe = -9;      // LIBUSB_ERROR_PIPE

// A device that answers each bulk OUT packet with the packet reversed, and
// a few vendor requests; `silent` makes it ignore bulk requests.
class EchoDevice : public TUsbSimDevice {
 public:
  explicit EchoDevice(std::string location = "250-1.4") : location_(std::move(location)) {}
  // Devices made inside a test take themselves off the list at scope end, so their location is
  // free for the next test.
  ~EchoDevice() override { UsbSimUnregister(this); }

  uint16_t VendorId() const override { return 0x1A2B; }
  uint16_t ProductId() const override { return 0x0001; }
  std::string Location() const override { return location_; }
  std::string Serial() const override { return "SIM123"; }

  UsbSimReply OnBulkOut(uint8_t ep, const uint8_t* data, std::size_t size) override {
    {
      std::lock_guard<std::mutex> lk(m_);
      // Recorded before the silent check, so even a packet that gets no answer leaves its trace
      // here.
      lastOut.assign(data, data + size);
      lastOutEp = ep;
    }
    if (silentBulk) return {UsbSimStatus::Silent};
    // Muted is not silent: the packet is still accepted and the write succeeds, but nothing is
    // queued, so a later read has to wait.
    if (!muteReplies) {
      std::vector<uint8_t> reply(data, data + size);
      std::reverse(reply.begin(), reply.end());
      QueueIn(0x81, reply);
    }
    return {};
  }
  // The request number picks the behaviour before the direction is looked at: 0xFF never answers,
  // 0xFE stalls, and 0x10 as an IN request answers after 200 ms.
  UsbSimReply OnControl(const UsbSetupPacket& s, std::vector<uint8_t>& data) override {
    if (s.bRequest == 0xFF) return {UsbSimStatus::Silent};
    if (s.bRequest == 0xFE) return {UsbSimStatus::Stall};
    // Bit 7 of bmRequestType gives the direction: 0xC2 has it set and asks for data, 0x42 has it
    // clear and sends data.
    if (s.bmRequestType & 0x80) {
      data.resize(s.wLength);
      // The sum is cut to eight bits, so the data shows which wValue arrived: with wValue 3, byte
      // 0 is 3 and byte 75 is 78.
      for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i + s.wValue);
      return {UsbSimStatus::Ok, s.bRequest == 0x10 ? 200u : 0u};
    }
    std::lock_guard<std::mutex> lk(m_);
    lastControlOut = data;
    lastSetup = s;
    return {};
  }

  std::mutex m_;
  std::vector<uint8_t> lastOut;
  uint8_t lastOutEp = 0;
  std::vector<uint8_t> lastControlOut;
  UsbSetupPacket lastSetup;
  // These two are atomic because OnBulkOut reads them after it has let go of m_.
  std::atomic<bool> silentBulk{false};
  std::atomic<bool> muteReplies{false};

 private:
  std::string location_;
};

bool Listed(const std::string& path) {
  for (const auto& e : UsbEnumDevices())
    if (e.path == path) return true;
  return false;
}

class UsbSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes first because Open finds the device by its path. A fatal failure here
    // keeps the test body from running.
    ASSERT_TRUE(UsbSimRegister(&dev_));
    ASSERT_TRUE(usb_.Open(kPath));
    ASSERT_TRUE(usb_.ClaimInterface(0));
  }
  // Must agree with the ids and the default location of EchoDevice: 0x1A2B, 0x0001 and 250-1.4.
  static constexpr const char* kPath = "usb#vid_1a2b&pid_0001#250-1.4";
  EchoDevice dev_;
  // Declared after dev_ and so destroyed before it: the handle goes while its device still exists.
  TUsbDevice usb_;
};

TEST(UsbPathTest, InterfacePathsAreBuiltInLowerCase) {
  const uint8_t ports[] = {1, 4};
  EXPECT_EQ(UsbMakeLocation(3, ports, 2), "3-1.4");
  // With no ports the port part is a plain 0, and the port array may be null.
  EXPECT_EQ(UsbMakeLocation(1, nullptr, 0), "1-0");
  const uint8_t deep[] = {2, 10, 3, 1};
  // Ports are written in decimal, so port 10 stays "10".
  EXPECT_EQ(UsbMakeLocation(12, deep, 4), "12-2.10.3.1");
  EXPECT_EQ(UsbMakeInterfacePath(0x045B, 0x0025, "3-1.4"), "usb#vid_045b&pid_0025#3-1.4");
  // The location is lowered too, not only the hex digits of the ids.
  EXPECT_EQ(UsbMakeInterfacePath(0xABCD, 0x00EF, "SIM-1"), "usb#vid_abcd&pid_00ef#sim-1");
  // The maker's pattern finds it by substring.
  EXPECT_NE(UsbMakeInterfacePath(0x045B, 0x0025, "3-1").find("#vid_045b&pid_0025#"), std::string::npos);
}

TEST_F(UsbSimTest, SimulatedDeviceIsListedWithItsInterfacePath) {
  const auto list = UsbEnumDevices();
  auto it = std::find_if(list.begin(), list.end(), [](const auto& e) { return e.simulated; });
  ASSERT_NE(it, list.end());
  EXPECT_EQ(it->path, kPath);
  EXPECT_EQ(it->vendorId, 0x1A2B);
  EXPECT_EQ(it->productId, 0x0001);
  EXPECT_EQ(it->location, "250-1.4");
  EXPECT_EQ(it->serial, "SIM123");
  // A second device at the same place is refused; elsewhere it is listed too.
  EchoDevice same("250-1.4"), other("250-2");
  EXPECT_FALSE(UsbSimRegister(&same));
  // The same object cannot be registered twice either.
  EXPECT_FALSE(UsbSimRegister(&dev_));
  EXPECT_TRUE(UsbSimRegister(&other));
  EXPECT_TRUE(Listed("usb#vid_1a2b&pid_0001#250-2"));
}

TEST_F(UsbSimTest, OpenNeedsTheWholePathInAnyCase) {
  TUsbDevice d;
  // usb_ already has this device open, so a second handle to it is allowed.
  EXPECT_TRUE(d.Open("USB#VID_1A2B&PID_0001#250-1.4"));
  // In turn: nothing, a path cut short, one with a port too many, and a mere substring.
  for (const char* bad : {"", "usb#vid_1a2b&pid_0001#250-1", "usb#vid_1a2b&pid_0001#250-1.4.1", "#vid_1a2b&pid_0001#"})
    EXPECT_FALSE(d.Open(bad)) << bad;
  // The first Open succeeded, so this also shows that a failed Open does not keep the earlier
  // device open.
  EXPECT_FALSE(d.IsOpen());
}

TEST_F(UsbSimTest, InterfaceQueryGivesTheBulkPipes) {
  UsbInterfaceInfo info;
  ASSERT_TRUE(usb_.QueryInterface(info));
  EXPECT_EQ(info.bulkIn, 0x81);
  EXPECT_EQ(info.bulkOut, 0x01);
  // Zero stands for a pipe the interface does not have.
  EXPECT_EQ(info.interruptIn, 0);
  EXPECT_EQ(info.bulkInMaxPacket, 64);
  ASSERT_EQ(info.endpoints.size(), 2u);
  EXPECT_TRUE(usb_.ClearHalt(0x81));
  EXPECT_FALSE(usb_.ClaimInterface(3));
}

TEST_F(UsbSimTest, BulkRoundTrip) {
  const uint8_t req[] = {1, 2, 3, 4, 5};
  std::size_t written = 0, got = 0;
  ASSERT_EQ(usb_.BulkWrite(0x01, req, sizeof req, written, 1000), IoResult::Done);
  EXPECT_EQ(written, sizeof req);
  uint8_t buf[64] = {};
  // The read ends with the five bytes of the packet and does not wait to fill all 64.
  ASSERT_EQ(usb_.BulkRead(0x81, buf, sizeof buf, got, 1000), IoResult::Done);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + got), (std::vector<uint8_t>{5, 4, 3, 2, 1}));
  {
    std::lock_guard<std::mutex> lk(dev_.m_);
    EXPECT_EQ(dev_.lastOutEp, 0x01);
  }
  // A packet longer than the reader's buffer comes out over several reads.
  std::vector<uint8_t> big(100);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i);
  ASSERT_EQ(usb_.BulkWrite(0x01, big.data(), big.size(), written, 1000), IoResult::Done);
  std::vector<uint8_t> all;
  while (all.size() < big.size()) {
    // 100 bytes cannot fit one 64-byte read, so the rest must be kept for the next one. The assert
    // leaves the loop if a read times out.
    ASSERT_EQ(usb_.BulkRead(0x81, buf, 64, got, 1000), IoResult::Done);
    all.insert(all.end(), buf, buf + got);
  }
  std::reverse(big.begin(), big.end());
  EXPECT_EQ(all, big);
  // Wrong directions and empty transfers are refused at once.
  EXPECT_EQ(usb_.BulkRead(0x01, buf, 64, got, 1000), IoResult::Error);
  EXPECT_EQ(usb_.BulkWrite(0x81, req, 1, written, 1000), IoResult::Error);
  EXPECT_EQ(usb_.BulkWrite(0x01, req, 0, written, 1000), IoResult::Error);
}

TEST_F(UsbSimTest, SilentDeviceTimesOutAndStopEventEndsTheWait) {
  uint8_t buf[64];
  std::size_t got = 0, written = 0;
  uint64_t t0 = MonotonicMs();
  EXPECT_EQ(usb_.BulkRead(0x81, buf, sizeof buf, got, 150), IoResult::Timeout);
  // 10 ms below the time-out, as leeway for the clocks.
  EXPECT_GE(MonotonicMs() - t0, 140u);
  EXPECT_EQ(got, 0u);

  dev_.silentBulk = true;
  EXPECT_EQ(usb_.BulkWrite(0x01, buf, 8, written, 150), IoResult::Timeout);
  EXPECT_EQ(written, 0u);

  // Manual reset: once set it stays set, so it ends the read below and then the write after the
  // join as well.
  TEvent stop(true, false);
  std::thread setter([&] {
    Sleep(100);
    stop.Set();
  });
  t0 = MonotonicMs();
  EXPECT_EQ(usb_.BulkRead(0x81, buf, sizeof buf, got, 30000, &stop), IoResult::Stopped);
  // Half the read's own 30 s, so only the event can have ended the wait this early.
  EXPECT_LT(MonotonicMs() - t0, 15000u);
  setter.join();
  // The device is still silent, so the write could not have finished by itself.
  EXPECT_EQ(usb_.BulkWrite(0x01, buf, 8, written, 30000, &stop), IoResult::Stopped);
}

TEST_F(UsbSimTest, ControlTransfers) {
  // Vendor IN request with a 76-byte data stage.
  UsbSetupPacket in{0xC2, 0x00, 3, 0, 76};
  uint8_t buf[76] = {};
  std::size_t n = 0;
  ASSERT_EQ(usb_.Control(in, buf, n, 1000), IoResult::Done);
  EXPECT_EQ(n, 76u);
  EXPECT_EQ(buf[0], 3);
  EXPECT_EQ(buf[75], 78);

  UsbSetupPacket out{0x42, 0x07, 0x1234, 2, 3};
  uint8_t data[3] = {9, 8, 7};
  ASSERT_EQ(usb_.Control(out, data, n, 1000), IoResult::Done);
  EXPECT_EQ(n, 3u);
  {
    std::lock_guard<std::mutex> lk(dev_.m_);
    EXPECT_EQ(dev_.lastControlOut, (std::vector<uint8_t>{9, 8, 7}));
    EXPECT_EQ(dev_.lastSetup.wValue, 0x1234);
    EXPECT_EQ(dev_.lastSetup.wIndex, 2);
  }
  // Without a data stage the buffer may be null.
  UsbSetupPacket noData{0x42, 0x08, 0, 0, 0};
  EXPECT_EQ(usb_.Control(noData, nullptr, n, 1000), IoResult::Done);

  UsbSetupPacket silent{0xC2, 0xFF, 0, 0, 76};
  const uint64_t t0 = MonotonicMs();
  EXPECT_EQ(usb_.Control(silent, buf, n, 150), IoResult::Timeout);
  EXPECT_GE(MonotonicMs() - t0, 140u);

  UsbSetupPacket stall{0xC2, 0xFE, 0, 0, 76};
  EXPECT_EQ(usb_.Control(stall, buf, n, 1000), IoResult::Error);
  EXPECT_EQ(usb_.LastError(), kPipe);

  // An answer later than the time-out is a time-out; in time it is done.
  UsbSetupPacket slow{0xC2, 0x10, 0, 0, 4};
  EXPECT_EQ(usb_.Control(slow, buf, n, 50), IoResult::Timeout);
  const uint64_t t1 = MonotonicMs();
  EXPECT_EQ(usb_.Control(slow, buf, n, 10000), IoResult::Done);
  // The second request takes its own 200 ms, so the late answer to the first one was not handed to
  // it.
  EXPECT_GE(MonotonicMs() - t1, 190u);
}

TEST_F(UsbSimTest, UnplugEndsPendingTransfersAndReplugNeedsAReopen) {
  dev_.muteReplies = true;
  std::atomic<int> result{-1};
  std::atomic<int> error{0};
  std::thread reader([&] {
    uint8_t buf[64];
    std::size_t got = 0;
    result = static_cast<int>(usb_.BulkRead(0x81, buf, sizeof buf, got, 30000));
    // Read right after the transfer, before any other call on the handle can change it.
    error = usb_.LastError();
  });
  // Gives the reader time to be waiting inside BulkRead when the device goes.
  Sleep(100);
  const uint64_t t0 = MonotonicMs();
  UsbSimUnregister(&dev_);
  reader.join();
  EXPECT_LT(MonotonicMs() - t0, 15000u);
  EXPECT_EQ(result, static_cast<int>(IoResult::Error));
  EXPECT_EQ(error, kNoDevice);
  EXPECT_FALSE(Listed(kPath));
  EXPECT_FALSE(dev_.QueueIn(0x81, {1}));

  uint8_t b[4] = {1, 2, 3, 4};
  std::size_t n = 0;
  EXPECT_EQ(usb_.BulkWrite(0x01, b, 4, n, 1000), IoResult::Error);
  EXPECT_EQ(usb_.LastError(), kNoDevice);
  UsbInterfaceInfo info;
  // Each call must fail and report the missing device by itself, so the error is checked after
  // every one.
  const std::pair<const char*, std::function<bool()>> interfaceCalls[] = {
      {"ClearHalt", [&] { return usb_.ClearHalt(0x81); }},
      {"ClaimInterface", [&] { return usb_.ClaimInterface(0); }},
      {"QueryInterface", [&] { return usb_.QueryInterface(info); }},
  };
  for (const auto& [name, call] : interfaceCalls) {
    EXPECT_FALSE(call()) << name;
    EXPECT_EQ(usb_.LastError(), kNoDevice) << name;
  }
  UsbSetupPacket in{0xC2, 0, 0, 0, 4};
  EXPECT_EQ(usb_.Control(in, b, n, 1000), IoResult::Error);
  EXPECT_EQ(usb_.LastError(), kNoDevice);

  // Plugged in again: listed, but the old handle stays dead.
  ASSERT_TRUE(UsbSimRegister(&dev_));
  EXPECT_TRUE(Listed(kPath));
  // A handle belongs to one plugging-in; the same device back at the same path does not revive it.
  EXPECT_EQ(usb_.BulkWrite(0x01, b, 4, n, 1000), IoResult::Error);
  dev_.muteReplies = false;
  TUsbDevice fresh;
  ASSERT_TRUE(fresh.Open(kPath));
  ASSERT_EQ(fresh.BulkWrite(0x01, b, 4, n, 1000), IoResult::Done);
  uint8_t r[8];
  ASSERT_EQ(fresh.BulkRead(0x81, r, sizeof r, n, 1000), IoResult::Done);
  // The packet 1, 2, 3, 4 comes back reversed, so its first byte is 4.
  EXPECT_EQ(r[0], 4);
}

TEST(UsbRealTest, EnumerationCopesWithoutUsbAndNeverOpensAnything) {
  // Only the enumeration of real devices runs here, never their I/O.
  IoSetRealDevicesEnabled(true);
  const auto list = UsbEnumDevices();  // empty in a container: no crash
  for (const auto& e : list) {
    // rfind from position 0 can match only at the start, so this asks for a prefix.
    EXPECT_EQ(e.path.rfind("usb#vid_", 0), 0u) << e.path;
    // No fixture runs here, so no simulated device is registered.
    EXPECT_FALSE(e.simulated);
  }
  TUsbDevice d;
  EXPECT_FALSE(d.Open("usb#vid_ffff&pid_fffe#250-9.9.9"));
  // The switch outlives this test, so it is turned off again.
  IoSetRealDevicesEnabled(false);
  EXPECT_FALSE(UsbRealBackendAvailable());
  for (const auto& e : UsbEnumDevices()) EXPECT_TRUE(e.simulated);
}

}  // namespace

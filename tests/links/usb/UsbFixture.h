// Fresh records and a started USB link infrastructure for every test; a
// small in-process USB device for the device-list rules, and helpers to
// wait for the link thread.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "links/Debugx.h"
#include "links/msg/Afecomxrx.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageReplies.h"
#include "links/msg/MessageRequests.h"
#include "links/usb/Afeusbtxrx.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/Usbset.h"
#include "links/usb/usbcom.h"
#include "platform/io/Usb.h"
#include "platform/sys/Files.h"
#include "platform/sys/Tick.h"
#include "tests/links/LinkTestSupport.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/WaitUntil.h"

// A drive as the device list sees it: it answers the device-information
// request with the record it is given (or not at all) and ignores bulk
// transfers.
class FakeUsbDrive : public TUsbSimDevice {
 public:
  FakeUsbDrive(std::string location, uint32_t code, const std::string& name, uint16_t vid = kBrandUsbVendorId,
               uint16_t pid = 1)
      : location_(std::move(location)), vid_(vid), pid_(pid) {
    info_.Identity.DeviceCode = code;
    std::memcpy(info_.Name, name.data(), std::min(name.size(), sizeof info_.Name));
  }
  ~FakeUsbDrive() override { UsbSimUnregister(this); }

  uint16_t VendorId() const override { return vid_; }
  uint16_t ProductId() const override { return pid_; }
  std::string Location() const override { return location_; }
  UsbInterfaceInfo Interface() const override {
    if (!outOnly_) return TUsbSimDevice::Interface();
    UsbInterfaceInfo i;
    i.endpoints.push_back({0x01, UsbEndpointType::Bulk, 64});
    return i;
  }
  UsbSimReply OnBulkOut(uint8_t, const uint8_t*, std::size_t) override { return {}; }
  UsbSimReply OnControl(const UsbSetupPacket& s, std::vector<uint8_t>& data) override {
    ++controls_;
    lastLength_ = s.wLength;
    if (!answers_ || s.bmRequestType != kUsbInfoRequestType || s.bRequest != kUsbInfoRequest)
      return {UsbSimStatus::Silent, 0};
    data.assign(reinterpret_cast<const uint8_t*>(&info_), reinterpret_cast<const uint8_t*>(&info_) + 76);
    return {};
  }

  bool Plug() { return UsbSimRegister(this); }
  void Unplug() { UsbSimUnregister(this); }
  std::string Path() const { return UsbMakeInterfacePath(vid_, pid_, location_); }

  UsbDeviceInfo info_{};
  bool answers_ = true;
  bool outOnly_ = false;
  int controls_ = 0;
  uint16_t lastLength_ = 0;

 private:
  std::string location_;
  uint16_t vid_, pid_;
};

// Records the cycle's pauses instead of waiting.
inline std::vector<uint32_t>& Pauses() {
  static std::vector<uint32_t> p;
  return p;
}
inline void RecordPause(uint32_t ms) { Pauses().push_back(ms); }

class UsbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshLinkRecords(1);
    _VxCm.HomeFolder = GetAppHomeFolder();
    ForceDirectories(_VxCm.HomeFolder);
    UsbCycleHost() = UsbCycleHooks{};
    UsbFlashCombo() = nullptr;
    UsbClearDeviceLost();
  }

  void TearDown() override {
    if (started_) {
      DevUsbDisconnect();
      DevLinkStop();
    }
    UsbCycleHost() = UsbCycleHooks{};
    DropLinkRecords();
  }

  void Start(uint8_t deviceType = 1) {
    Settings.DeviceType = deviceType;
    DevLinkStart();
    started_ = true;
  }

  // The device list as the combo shows it.
  std::vector<UnicodeString> Items() const { return combo_.Items(); }

  // Connects to the device shown at `index` and waits for the whole image.
  bool ConnectAndRead(int index = 0) {
    combo_.SetItemIndex(index);
    if (!DevUsbConnect(&combo_)) return false;
    return WaitUntil([] { return LinkFlagTest(1, LF1_IMAGE_READ); });
  }

  // The simulated drive started and listed as the one device.
  template <class Sim>
  void ListTheOneDrive(Sim& sim) {
    ASSERT_TRUE(sim.StartUsb());
    UsbListPrepare(&combo_);
    ASSERT_EQ(Items().size(), 1u);
  }

  // A drive that answers a procedure request with a text still connects
  // and reads: the text is neither a link failure nor an unexpected reply.
  template <class Sim>
  void ExpectTextProcedureReplyConnects(Sim& sim, const std::atomic<uint32_t>& unexpectedReplies) {
    sim.SetProcReplyText(true);
    ASSERT_TRUE(ConnectAndRead());
    ASSERT_FALSE(sim.Procedures().empty());
    EXPECT_EQ(DrvLink().UsbFailCount.load(), 0);
    EXPECT_EQ(unexpectedReplies.load(), 0u);
  }

  // The connect's image read: blocks of 1017 bytes from offset 0, the
  // ninth (the last) of 48.
  template <class Sim>
  static void ExpectImageReadInBlocks(const Sim& sim) {
    const auto reads = sim.Received(CMD_READ_BLOCK);
    ASSERT_GE(reads.size(), 9u);
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(Le16(reads[i].bytes, 2), i * 1017);
      EXPECT_EQ(Le16(reads[i].bytes, 4), i < 8 ? 1017 : 48);
    }
  }

  // ConnectAndRead, then the drive accepted and normal communication on,
  // as the main frame's first set-up leaves the link (for the windows that
  // run over the link without a frame).
  bool ConnectForWindows(int index = 0) {
    if (!ConnectAndRead(index)) return false;
    if (!WaitUntil([] { return LinkFlagTest(0, LF0_FW_COMPATIBLE); })) return false;
    LinkFlagSet(1, LF1_NORMAL_COM);
    return true;
  }

  // Runs the link cycle on the test thread: the device opened, LinkState 2,
  // the identity taken as accepted (no connect sequence).
  bool OpenForManualCycles(int index = 0) {
    combo_.SetItemIndex(index);
    UsbDeviceRecord r;
    if (!UsbSelectDevice(r, &combo_)) return false;
    UsbOpenDevice();
    if (!UsbDeviceIsOpen()) return false;
    LinkReady();
    DrvLink().LinkFlags[1].store(0);
    return true;
  }

  // The boot loader's cycles run by hand: the link started for
  // `deviceType`, the cycle's pauses recorded, every firmware taken as
  // fitting its drive, `sim` listed in its boot loader and opened, the link
  // in no mode yet.
  template <class Sim>
  ::testing::AssertionResult OpenBootLoader(uint8_t deviceType, Sim& sim) {
    Start(deviceType);
    UsbCycleHost().pause = &RecordPause;
    UsbCycleHost().firmwareFitsDrive = [] { return true; };
    Pauses().clear();
    if (!sim.StartUsb()) return ::testing::AssertionFailure() << "the simulated drive did not start";
    UsbListPrepare(&combo_);
    sim.SetBootLoader(true);
    if (!OpenForManualCycles()) return ::testing::AssertionFailure() << "the boot loader did not open";
    LinkRecords& l = DrvLink();
    l.LinkFlags[0].store(0);
    l.LinkMode.store(0);
    l.RequestedLinkMode.store(0);
    return ::testing::AssertionSuccess();
  }

  // The link records of a running link whose drive is identified and
  // accepted, without a connect sequence.
  static void LinkReady() {
    LinkRecords& l = DrvLink();
    l.LinkState.store(kLinkRunning);
    l.LinkMode.store(1);
    l.RequestedLinkMode.store(1);
    l.LinkFlags[0].store(LF0_LINK_UP | LF0_IDENTITY_OK | LF0_FW_COMPATIBLE);
    l.StatusFlags.store(0);
  }

  UsbComboModel combo_;
  bool started_ = false;
};


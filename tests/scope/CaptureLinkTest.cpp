// Captures end to end: the simulated VC2 drive over USB and the simulated
// VC1 drive over its serial line fill the ring with the drive's values,
// through the hooks the program installs; a data reply announcing more
// samples than it carries changes nothing.
#include <bit>
#include <cmath>
#include <memory>

#include "ScopeFixture.h"
#include "links/msg/MessageReplies.h"
#include "platform/io/SerialPort.h"
#include "platform/sys/Tick.h"
#include "scope/core/OscCapture.h"
#include "sim/vc1/SimVc1.h"
#include "sim/vc1/SimVc1Packed.h"
#include "tests/links/usb/UsbFixture.h"
#include "tests/links/vc1/Vc1TestSupport.h"
#include "tests/scope/LinkScopeFixture.h"
#include "tests/scope/Vc1ScopeFixture.h"

using namespace scopetest;

namespace {

constexpr uint32_t kLong = 20000;  // generous: a loaded machine is slow, a hang is not

void Vc2Values(uint32_t pos, int32_t v[4]) {
  v[0] = static_cast<int32_t>(pos) * 3 - 500;
  v[1] = -static_cast<int32_t>(pos * pos % 100000);
  v[2] = static_cast<int32_t>(pos % 7);
  v[3] = static_cast<int32_t>(0x40000000u + pos);
}

using Vc2Capture = UsbScopeTest;

}  // namespace

TEST_F(Vc2Capture, CaptureOverUsbFillsTheRingWithTheDrivesValues) {
  sim_.SetScopeSampleFn(&Vc2Values);
  sim_.SetScopeSamplesPerReply(16);
  sim_.SetScopeChannel(2, std::bit_cast<uint32_t>(0.5f), 0);
  OscDefaultChannelConfig(&_OscxVar.LiveConfig);
  _OscxVar.LiveConfig.Channel[3].SignalIndex = 30;  // "Enc thx", id 140
  _OscxVar.ReadEnable.store(1);
  DrvScopeStart();
  ASSERT_TRUE(WaitUntil([] { return _OscxVar.RingWriteIndex.load() >= 600; }, kLong));
  _OscxVar.CaptureRunning.store(0);
  const auto signals = sim_.ScopeSignals();
  EXPECT_EQ(signals[0], 1);
  EXPECT_EQ(signals[1], 2);
  EXPECT_EQ(signals[2], 3);
  EXPECT_EQ(signals[3], 140);
  {
    std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
    for (uint32_t i = 0; i < 600; ++i) {
      int32_t v[4];
      Vc2Values(i, v);
      for (int c = 0; c < 4; ++c) ASSERT_EQ(_OscxVar.CaptureRing[i].Value[c], v[c]) << "sample " << i << " ch " << c;
    }
  }
  // The start reply's channel records reached the chosen signals.
  const OscSignalDescriptor& iq = OscCatalogue(1)[2];
  EXPECT_EQ(iq.Id, 3);
  EXPECT_EQ(iq.Factor, 0.5f);
  EXPECT_EQ(iq.Numerator, 1u);
  EXPECT_DOUBLE_EQ(OscScaleSample(_OscxVar.LiveConfig, 10.0, 2), 5.0);
}

// A channel record whose scale field is no usable float (a drive that sends
// an integer scale, or nothing) leaves the channel in raw units instead of
// values near 1e-42.
TEST_F(Vc2Capture, AScaleFieldThatIsNoUsableFactorKeepsRawUnits) {
  sim_.SetScopeSamplesPerReply(16);
  sim_.SetScopeChannel(0, 1000, 0);         // integer 1000: a subnormal float
  sim_.SetScopeChannel(1, 0x7F800000u, 0);  // infinity
  sim_.SetScopeChannel(2, 0xFFC00000u, 0);  // not a number
  sim_.SetScopeChannel(3, std::bit_cast<uint32_t>(2.0f), 0);
  OscDefaultChannelConfig(&_OscxVar.LiveConfig);
  _OscxVar.ReadEnable.store(1);
  DrvScopeStart();
  ASSERT_TRUE(WaitUntil([] { return _OscxVar.RingWriteIndex.load() >= 16; }, kLong));
  _OscxVar.CaptureRunning.store(0);
  std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
  const OscChannelConfig& c = _OscxVar.LiveConfig;
  EXPECT_DOUBLE_EQ(OscScaleSample(c, 1000.0, 0), 1000.0);  // speed reference, 1/1
  EXPECT_DOUBLE_EQ(OscScaleSample(c, 65536.0, 1), 600000.0);
  EXPECT_DOUBLE_EQ(OscScaleSample(c, 7.0, 2), 7.0);
  EXPECT_DOUBLE_EQ(OscScaleSample(c, 7.0, 3), 14.0);
}

namespace {

class Vc2Replies : public ScopeTest {
 protected:
  void SetUp() override {
    ScopeTest::SetUp();
    Settings.DeviceType = kDeviceVc2Usb;
    _OscxVar.CaptureRunning.store(1);
    _OscxVar.DriveRingSize.store(4096);
    _OscxVar.DriveReadPos.store(100);
    _OscxVar.RingWriteIndex.store(5);
    for (auto& s : _OscxVar.CaptureRing) s = OscSample{{-1, -1, -1, -1}};
  }
  // A USB data reply at position 100 announcing `count` samples and
  // carrying `carried` of them.
  static std::vector<uint8_t> Reply(uint8_t count, std::size_t carried, bool eth) {
    std::vector<uint8_t> r(eth ? 6 : 5, 0);
    r[0] = 0x00;
    r[1] = 11;
    r[2] = 0;
    r[3] = 100;
    if (eth) {
      r[4] = count;
      r[5] = 0;
    } else {
      r[4] = count;
    }
    for (std::size_t i = 0; i < 16 * carried; ++i) r.push_back(static_cast<uint8_t>(i + 1));
    return r;
  }
};

}  // namespace

TEST_F(Vc2Replies, CountBeyondTheReplysBytesChangesNothing) {
  for (bool eth : {false, true}) {
    Settings.DeviceType = eth ? 2 : 1;
    for (std::size_t carried : {0u, 1u, 2u}) {
      auto r = Reply(3, carried, eth);
      // An exact-size buffer, so that a read beyond it shows under ASan.
      std::unique_ptr<uint8_t[]> exact(new uint8_t[r.size()]);
      std::copy(r.begin(), r.end(), exact.get());
      DrvOnScopeData(exact.get(), static_cast<uint32_t>(r.size()));
      EXPECT_EQ(_OscxVar.RingWriteIndex.load(), 5u) << eth << "/" << carried;
      EXPECT_EQ(_OscxVar.DriveReadPos.load(), 100u);
      EXPECT_EQ(_OscxVar.CaptureRing[5].Value[0], -1.0);
    }
  }
  // The complete reply is taken.
  Settings.DeviceType = kDeviceVc2Usb;
  auto r = Reply(3, 3, false);
  DrvOnScopeData(r.data(), static_cast<uint32_t>(r.size()));
  EXPECT_EQ(_OscxVar.RingWriteIndex.load(), 8u);
  EXPECT_EQ(_OscxVar.DriveReadPos.load(), 103u);
}

namespace {

void Vc1Values(uint32_t n, int32_t v[4]) {
  v[0] = static_cast<int32_t>(n) * 2;                              // a ramp: small residuals
  v[1] = static_cast<int32_t>(1000.0 * std::sin(n * 0.05));         // a wave
  v[2] = (n / 50) % 2 ? 3000 : -3000;                              // steps: 32-bit residuals
  v[3] = static_cast<int32_t>((n * 2654435761u) >> 8);              // noise
}

class Vc1Capture : public Vc1ScopeTest {
 protected:
  void SetUp() override {
    Vc1ScopeTest::SetUp();
    sim_ = std::make_unique<simvc1::TSimVc1>();
    ASSERT_TRUE(sim_->Start("ttyVC1SCP"));
    sim_->Drive().WithImage([](std::vector<uint8_t>& img) {
      img[20] = 3;
      img[21] = 22;
    });
    sim_->SetPackedScope(&packed_);
    vc1test::UseTestPort("ttyVC1SCP");
  }
  void TearDown() override {
    _OscxVar.CaptureRunning.store(0);
    vc1test::StopSimulatedLink(sim_);
    Vc1ScopeTest::TearDown();
  }
  static bool WaitFor(const std::function<bool()>& pred) {
    const uint64_t end = MonotonicMs() + kLong;
    while (!pred()) {
      if (MonotonicMs() > end) return false;
      Sleep(2);
    }
    return true;
  }
  simvc1::TPackedScope packed_{&Vc1Values, 61};
  std::unique_ptr<simvc1::TSimVc1> sim_;
};

}  // namespace

TEST_F(Vc1Capture, CaptureOverTheSerialLineFillsTheRingWithTheDrivesValues) {
  ASSERT_EQ(SerialConnect(1), 1);
  ASSERT_TRUE(WaitFor([] { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_IMAGE_READ) != 0; }));
  OscDefaultChannelConfig(&_OscxVar.LiveConfig);
  _OscxVar.LiveConfig.Channel[1].SignalIndex = 30;  // "Enc thx", id 140
  Vc1ScopeToggle();
  ASSERT_TRUE(WaitFor([] { return _OscxVar.RingWriteIndex.load() >= 400; }));
  _OscxVar.CaptureRunning.store(0);
  const auto starts = sim_->RequestsOf(simvc1::SCOPE_START);
  ASSERT_FALSE(starts.empty());
  EXPECT_EQ(starts[0][2], 1);
  EXPECT_EQ(starts[0][3], 140);
  EXPECT_EQ(starts[0][4], 3);
  EXPECT_EQ(starts[0][5], 4);
  {
    std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
    for (uint32_t i = 0; i < 400; ++i) {
      int32_t v[4];
      Vc1Values(i, v);
      for (int c = 0; c < 4; ++c) ASSERT_EQ(_OscxVar.CaptureRing[i].Value[c], v[c]) << "sample " << i << " ch " << c;
    }
  }
  // The start reply's current scale went to signals 3 and 4 (scale 100).
  EXPECT_EQ(OscCatalogue(1)[2].Numerator, ((100u * 46341u / 256u) + 1u) / 2u);
  EXPECT_EQ(OscCatalogue(1)[2].Denominator, 6553600u);
}

namespace {

// The chart as the trigger sees it: the samples shown.
struct ShownSamples : OscCaptureView {
  std::vector<OscSample> shown;
  void Reset() override { shown.clear(); }
  void Add(const OscSample& s) override { shown.push_back(s); }
  void Redraw() override {}
};

// Channel 0 ramps through 0 at drive position 1500 (channel 1 is the
// position): a one-shot rising trigger at level 0 with 500 samples before
// it must sit on that sample, whatever the transport.
void ExpectOneShotOnTheRampCrossing(TSimVc2Drive& sim) {
  sim.SetScopeRingSize(4096);
  sim.SetScopeSamplesPerReply(16);
  sim.SetScopeSampleFn([](uint32_t pos, int32_t v[4]) {
    v[0] = static_cast<int32_t>(pos) - 1500;
    v[1] = static_cast<int32_t>(pos);
    v[2] = v[3] = 0;
  });
  OscChannelConfig& c = _OscxVar.LiveConfig;
  OscDefaultChannelConfig(&c);
  for (auto& ch : c.Channel) ch.SignalIndex = 0xFFFF;  // raw drive values
  c.TriggerType = kTrigOneShot;
  c.TriggerFlags = 0x04;
  c.DisplayedBuffer = 1000;
  c.TriggerPosition = 0.5f;
  c.TriggerMax = 1;
  c.TriggerMin = -1;
  c.TriggerDecimals = 0;
  c.TriggerLevel = 0.5f;
  g_OscCapture = OscCaptureState{};
  OscUpdateTriggerLevelValue(c);
  OscUpdatePreTriggerSamples(c);
  ShownSamples view;
  OscPrepareCapture(view);
  _OscxVar.ReadEnable.store(1);
  OscSendStart();
  ASSERT_TRUE(WaitUntil(
      [&] {
        OscChartFeed(c, view);
        return g_OscCapture.TriggerState == kTrigComplete;
      },
      kLong));
  _OscxVar.CaptureRunning.store(0);
  ASSERT_EQ(view.shown.size(), 1001u);
  EXPECT_EQ(view.shown[500].Value[1], 1500.0);
  EXPECT_EQ(view.shown[500].Value[0], 0.0);
  EXPECT_EQ(view.shown.front().Value[1], 1000.0);
  EXPECT_EQ(view.shown.back().Value[1], 2000.0);
}

}  // namespace

// The fixture's start chose the line; the link thread reads it.
TEST_F(Vc2Capture, OneShotTriggerSitsOnTheRampCrossingOverUsb) { ExpectOneShotOnTheRampCrossing(sim_); }

// Over Ethernet the scope request rides along with every exchange.
TEST_F(EthScopeTest, OneShotTriggerSitsOnTheRampCrossingOverEthernet) { ExpectOneShotOnTheRampCrossing(sim_); }

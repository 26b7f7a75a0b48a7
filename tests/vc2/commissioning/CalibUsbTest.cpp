// The calibrations end to end: each window over the real USB link against
// the simulated drive running its scripted procedure (a cogging run leaves
// the drive's table in image 0 at 264).
#include "core/DevDict.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/vc2/commissioning/ProcUsbFixture.h"
#include "tests/sim/vc2/SimVc2Calib.h"
#include "vc2/commissioning/Vc2CalibCog.h"
#include "vc2/commissioning/Vc2CalibLinear.h"
#include "vc2/commissioning/Vc2CalibPosSensor.h"
#include "vc2/commissioning/Vc2CalibSinCos.h"
#include "tests/vc2/commissioning/FreeWindow.h"

namespace {

// Runs four calibration windows against the simulated drive. A test sets the host's image, gives
// the drive a script under a procedure code, stores the new window in its global and calls Run or
// Show. From then on TickUntil calls the window's monitor handler and pumps messages on the test's
// thread, while the link works on its own. The shared ground is _VC2.DriveImage[0], touched only
// under ImageLock, and tick_, which keeps a raw pointer to the window and so must not be called
// after FreeWindow.
class CalibUsb : public ProcUsbTest {
 protected:
  void SetUp() override {
    UsbTest::SetUp();
    DevSelectVc2Dictionary();
    ASSERT_NO_FATAL_FAILURE(ConnectDrive());
  }
  // Changes the host's copy alone: nothing is sent, so the drive's own image keeps its old value.
  void SetHostU16(uint32_t off, uint16_t v) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(_VC2.DriveImage[0] + off, &v, 2);
  }
  uint16_t HostU16(uint32_t off) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    uint16_t v;
    std::memcpy(&v, _VC2.DriveImage[0] + off, 2);
    return v;
  }
  uint32_t HostU32(uint32_t off) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    uint32_t v;
    std::memcpy(&v, _VC2.DriveImage[0] + off, 4);
    return v;
  }
  // Shows the window ticked by hand from now on (its other timers run).
  template <class W>
  void Show(W* w, void (W::*tick)(TObject*)) {
    // With the timer left on, the ProcessMessages call in TickUntil could fire the same handler a
    // second time between the test's own ticks.
    w->Timer_monitor_seriale->Enabled = false;
    w->FormShow(nullptr);
    tick_ = [w, tick] { (w->*tick)(nullptr); };
  }
  bool TickUntil(const std::function<bool()>& cond, uint32_t ms = 20000) {
    return WaitUntil(cond, ms, [this] {
      tick_();
      UiTest::ProcessMessages();
      Sleep(2);
    });
  }
  // Shows the window, waits for Start, clicks it and ticks until the run ends.
  template <class W>
  bool Run(W* w, void (W::*tick)(TObject*)) {
    Show(w, tick);
    if (!TickUntil([w] { return w->BitBtn_start->Enabled(); })) return false;
    UiTest::Click(w->BitBtn_start);
    if (!w->Run.S.Running) return false;
    // True means only that the run ended. An aborted run clears Running too, so the tests go on to
    // check the message, the image or the captions.
    return TickUntil([w] { return !w->Run.S.Running; });
  }

  Bytes CogImage() {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    return Bytes(_VC2.DriveImage[0] + 264, _VC2.DriveImage[0] + 520);
  }
  static Bytes CogTable() {
    Bytes t(256);
    // Signed entries from -100 to 99, stored as bytes: i=0 gives -100 (0x9C), i=1 gives -63
    // (0xC1), i=27 gives 999 % 200 - 100 = 99. The largest magnitude is therefore 100, from the
    // negative side.
    for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(static_cast<int8_t>((i * 37) % 200 - 100));
    return t;
  }

  std::function<void()> tick_;
};

TEST_F(CalibUsb, ACoggingRunLeavesTheDrivesTableInTheImage) {
  SetHostU16(242, 1);  // incremental encoder
  const Bytes table = CogTable();
  sim_.SetProcScript(8, simvc2::CoggingScript(table, 16));
  auto* w = new TVC2Form_tar_cog(nullptr);
  VC2Form_tar_cog = w;
  ASSERT_TRUE(Run(w, &TVC2Form_tar_cog::Timer_monitor_serialeTimer));
  EXPECT_EQ(CogImage(), table);
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Acquisizione cogging motore Ok!");
  EXPECT_DOUBLE_EQ(w->LargestMagnitude, 100.0);
  FreeWindow(w);
  VC2Form_tar_cog = nullptr;
}

TEST_F(CalibUsb, AFailedZeroSearchStopsTheDriveOnceAndShowsTheError) {
  SetHostU16(242, 1);
  const Bytes before = CogImage();
  sim_.SetProcScript(8, simvc2::CoggingScript(CogTable(), 16, true));
  auto* w = new TVC2Form_tar_cog(nullptr);
  VC2Form_tar_cog = w;
  Show(w, &TVC2Form_tar_cog::Timer_monitor_serialeTimer);
  ASSERT_TRUE(TickUntil([w] { return w->BitBtn_start->Enabled(); }));
  UiTest::Click(w->BitBtn_start);
  ASSERT_TRUE(TickUntil([this] { return boxes_->Count() > 0; }));
  EXPECT_EQ(boxes_->Last().Text, L"Errore: Ricerca dello zero del sensore!");
  auto stops = [this] {
    unsigned n = 0;
    for (const SimProcCall& p : sim_.Procedures()) n += p.code == 8 && p.value == 0;
    return n;
  };
  // The box can show before the stop has crossed the link, so the stop is waited for on its own.
  ASSERT_TRUE(TickUntil([&] { return stops() >= 1; }));
  // Ticking goes on for 300 ms so that a second stop or box would have time to appear. The result
  // is ignored, as the wait only passes time.
  const uint64_t until = MonotonicMs() + 300;
  TickUntil([until] { return MonotonicMs() >= until; });
  EXPECT_EQ(stops(), 1u);
  EXPECT_EQ(boxes_->Count(), 1);
  EXPECT_FALSE(sim_.ProcRunning());
  EXPECT_EQ(CogImage(), before);
  FreeWindow(w);
  VC2Form_tar_cog = nullptr;
}

TEST_F(CalibUsb, SinCosValuesReachTheImage) {
  SetHostU16(242, 13);  // Hiperface
  sim_.SetProcScript(13, simvc2::SinCosScript(-12, 40, 1.25f, 0.75f));
  auto* w = new TVC2Form_tar_sin_cos(nullptr);
  VC2Form_tar_sin_cos = w;
  ASSERT_TRUE(Run(w, &TVC2Form_tar_sin_cos::Timer_monitor_comTimer));
  EXPECT_EQ(w->Panel_SinOffset->Caption(), L"-12");
  EXPECT_EQ(w->Panel_CosKgain->Caption(), L"0.75000");
  // The image holds 16 bits in two's complement, -12 as 0xFFF4, hence the cast before comparing.
  EXPECT_EQ(static_cast<int16_t>(HostU16(632)), -12);
  EXPECT_EQ(HostU16(634), 40);
  FreeWindow(w);
  VC2Form_tar_sin_cos = nullptr;
}

TEST_F(CalibUsb, ALinearRunWritesTheRatiosToTheDrive) {
  // Both option bits are cleared because settings left from elsewhere could choose the manual
  // mode, while the last check expects the automatic start, value 1.
  Settings.DriveOptions = static_cast<uint8_t>(Settings.DriveOptions & ~(OPT_LINEAR_CAL_MANUAL | OPT_LINEAR_CAL_MM));
  SetHostU16(1510, 0);
  simvc2::LinearValues v;
  v.P1 = 70000;
  v.P2 = 90000;
  v.S1 = 100;
  v.S2 = 600;
  v.S3 = 100;
  v.S4 = 600;
  sim_.SetProcScript(18, simvc2::LinearScript(v));
  auto* w = new TVC2Form_tar_pos_est_linear(nullptr);
  VC2Form_tar_pos_est_linear = w;
  ASSERT_TRUE(Run(w, &TVC2Form_tar_pos_est_linear::Timer_monitor_comTimer));
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Procedura terminata Ok!");
  // The values follow from the script: P2 - P1 = 90000 - 70000 = 20000 and S2 - S1 = 600 - 100 =
  // 500. The 4464 at 1526 is 70000 - 65536, what 16 bits keep of P1.
  EXPECT_EQ(HostU32(1468), 20000u);
  EXPECT_EQ(HostU32(1472), 500u);
  EXPECT_EQ(HostU16(1526), 4464);
  // The host's image is right before the drive's is, since the writes still have to travel. Only
  // 3088 is waited for; the two checks after it count on their values having arrived by then.
  ASSERT_TRUE(WaitUntil([this] { return sim_.ImageU32(3088) == 500u; }));
  EXPECT_EQ(sim_.ImageU32(1468), 20000u);
  EXPECT_EQ(sim_.ImageU16(1526), 4464);
  bool started = false;
  for (const SimProcCall& p : sim_.Procedures()) started = started || (p.code == 18 && p.value == 1);
  EXPECT_TRUE(started) << "automatic mode starts with the run bit alone";
  FreeWindow(w);
  VC2Form_tar_pos_est_linear = nullptr;
}

TEST_F(CalibUsb, APositionSensorRunStoresPolesAndOffset) {
  SetPosSensorCalPolesOnly(false);
  sim_.SetProcScript(0, simvc2::PosSensorScript(4, 32768));
  auto* w = new TVC2Form_tar_pos_sensor(nullptr);
  VC2Form_tar_pos_sensor = w;
  ASSERT_TRUE(Run(w, &TVC2Form_tar_pos_sensor::Timer_monitor_serialeTimer));
  EXPECT_EQ(HostU16(212), 4);
  // Hundredths of a degree: 32768 of 65536 is half a turn, 180.00 degrees, stored as 18000.
  EXPECT_EQ(HostU16(214), 18000);
  EXPECT_EQ(w->Panel_offset_pos_sensor_grad->Caption(), L"180.00 °");
  EXPECT_EQ(MessageText(w->RichEdit_taratura), L"Taratura Poli Motore + Offset Ok!");
  FreeWindow(w);
  VC2Form_tar_pos_sensor = nullptr;
}

}  // namespace

// The sin/cos, linear-estimator and position-sensor calibrations end to
// end: each window over the real USB link against the simulated drive
// running its scripted procedure.
#include "core/DevDict.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/links/usb/UsbFixture.h"
#include "tests/sim/vc2/SimVc2Calib.h"
#include "vc2/commissioning/Vc2CalibLinear.h"
#include "vc2/commissioning/Vc2CalibPosSensor.h"
#include "vc2/commissioning/Vc2CalibSinCos.h"

namespace {

class CalibUsb : public UsbTest {
 protected:
  void SetUp() override {
    UsbTest::SetUp();
    UiTest::EnsureApplication();
    DevSelectVc2Dictionary();
    boxes_ = std::make_unique<UiTest::MessageBoxRecorder>();
    Start(1);
    ASSERT_TRUE(sim_.StartUsb());
    UsbListPrepare(&combo_);
    ASSERT_TRUE(ConnectAndRead());
  }
  void TearDown() override {
    boxes_.reset();
    UsbTest::TearDown();
  }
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
  // Shows the window, waits for Start, clicks it and ticks until the run ends.
  template <class W>
  bool Run(W* w, void (W::*tick)(TObject*)) {
    w->Timer_monitor_seriale->Enabled = false;
    w->FormShow(nullptr);
    auto tickUntil = [&](const std::function<bool()>& cond) {
      return WaitUntil(cond, 20000, [&] {
        (w->*tick)(nullptr);
        UiTest::ProcessMessages();
        Sleep(2);
      });
    };
    if (!tickUntil([w] { return w->BitBtn_start->Enabled(); })) return false;
    UiTest::Click(w->BitBtn_start);
    if (!w->Run.S.Running) return false;
    return tickUntil([w] { return !w->Run.S.Running; });
  }
  template <class W>
  static void Close(W* w) {
    TCloseAction a = caFree;
    w->FormClose(nullptr, a);
    delete w;
  }
  static UnicodeString Message(TRichEdit* e) {
    std::wstring t = e->Text().c_str();
    while (!t.empty() && (t.back() == L'\n' || t.back() == L'\r')) t.pop_back();
    return UnicodeString(t.c_str());
  }

  TSimVc2Drive sim_;
  std::unique_ptr<UiTest::MessageBoxRecorder> boxes_;
};

TEST_F(CalibUsb, SinCosValuesReachTheImage) {
  SetHostU16(242, 13);  // Hiperface
  sim_.SetProcScript(13, simvc2::SinCosScript(-12, 40, 1.25f, 0.75f));
  auto* w = new TVC2Form_tar_sin_cos(nullptr);
  VC2Form_tar_sin_cos = w;
  ASSERT_TRUE(Run(w, &TVC2Form_tar_sin_cos::Timer_monitor_comTimer));
  EXPECT_EQ(w->Panel_SinOffset->Caption(), L"-12");
  EXPECT_EQ(w->Panel_CosKgain->Caption(), L"0.75000");
  EXPECT_EQ(static_cast<int16_t>(HostU16(632)), -12);
  EXPECT_EQ(HostU16(634), 40);
  Close(w);
  VC2Form_tar_sin_cos = nullptr;
}

TEST_F(CalibUsb, ALinearRunWritesTheRatiosToTheDrive) {
  Settings.Vc2Options = static_cast<uint8_t>(Settings.Vc2Options & ~(OPT_LINEAR_CAL_MANUAL | OPT_LINEAR_CAL_MM));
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
  EXPECT_EQ(Message(w->RichEdit_taratura), L"Procedura terminata Ok!");
  EXPECT_EQ(HostU32(1468), 20000u);
  EXPECT_EQ(HostU32(1472), 500u);
  EXPECT_EQ(HostU16(1526), 4464);
  ASSERT_TRUE(WaitUntil([this] { return sim_.ImageU32(3088) == 500u; }));
  EXPECT_EQ(sim_.ImageU32(1468), 20000u);
  EXPECT_EQ(sim_.ImageU16(1526), 4464);
  bool started = false;
  for (const SimProcCall& p : sim_.Procedures()) started = started || (p.code == 18 && p.value == 1);
  EXPECT_TRUE(started) << "automatic mode starts with the run bit alone";
  Close(w);
  VC2Form_tar_pos_est_linear = nullptr;
}

TEST_F(CalibUsb, APositionSensorRunStoresPolesAndOffset) {
  SetPosSensorCalPolesOnly(false);
  sim_.SetProcScript(0, simvc2::PosSensorScript(4, 32768));
  auto* w = new TVC2Form_tar_pos_sensor(nullptr);
  VC2Form_tar_pos_sensor = w;
  ASSERT_TRUE(Run(w, &TVC2Form_tar_pos_sensor::Timer_monitor_serialeTimer));
  EXPECT_EQ(HostU16(212), 4);
  EXPECT_EQ(HostU16(214), 18000);
  EXPECT_EQ(w->Panel_offset_pos_sensor_grad->Caption(), L"180.00 °");
  EXPECT_EQ(Message(w->RichEdit_taratura), L"Taratura Poli Motore + Offset Ok!");
  Close(w);
  VC2Form_tar_pos_sensor = nullptr;
}

}  // namespace

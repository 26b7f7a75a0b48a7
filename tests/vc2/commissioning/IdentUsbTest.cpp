// The two identification windows end to end over USB against the simulated
// drive's built-in scripts.
#include "core/DevDict.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/vc2/commissioning/ProcUsbFixture.h"
#include "vc2/commissioning/Vc2formxmotimtar.h"
#include "vc2/commissioning/Vc2formxmotipmtar.h"
#include "tests/vc2/commissioning/FreeWindow.h"

namespace {

// Runs each identification window against the simulated drive over the USB path. Hand-made ticks
// replace the window's timer, and the results are then read from the host image, or from the
// drive's own image where the window sends them.
class IdentUsb : public ProcUsbTest {
 protected:
  void SetUp() override {
    UsbTest::SetUp();
    DevSelectVc2Dictionary();  // the write descriptors of DrvSendVar
    ASSERT_NO_FATAL_FAILURE(ConnectDrive([this] { sim_.SetImageU16(222, 1000); }));
  }
  template <class W>
  bool RunToEnd(W* w, const std::function<void()>& tick) {
    w->Timer_monitor_seriale->Enabled = false;
    w->FormShow(nullptr);
    auto pump = [&] {
      tick();
      Sleep(2);
    };
    if (!WaitUntil([w] { return w->BitBtn_start->Enabled(); }, 20000, pump)) return false;
    UiTest::Click(w->BitBtn_start);
    // Without this check a click that started no run would pass the final wait at once, as if the
    // run had finished.
    if (!w->Run.S.Running) return false;
    return WaitUntil([w] { return !w->Run.S.Running; }, 20000, pump);
  }
  uint32_t Image32(uint32_t off) {
    // The lock keeps a field from being read while another thread is halfway through writing it.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    uint32_t v;
    std::memcpy(&v, _VC2.DriveImage[0] + off, 4);
    return v;
  }
  bool ImageHasTable() {
    const Bytes t = sim_.ProcTable();
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    return std::memcmp(_VC2.DriveImage[0] + 5472, t.data(), 256) == 0;
  }
};

TEST_F(IdentUsb, InductionMotorRunWritesItsResults) {
  auto* w = new TVC2FormMotImTar(nullptr);
  VC2FormMotImTar = w;
  ASSERT_TRUE(RunToEnd(w, [w] { w->Timer_monitor_serialeTimer(nullptr); }));
  EXPECT_EQ(Image32(652), 8000u);
  EXPECT_EQ(Image32(668), 125000u);
  EXPECT_NE(Image32(660), 0u);
  EXPECT_TRUE(ImageHasTable());
  EXPECT_EQ(sim_.Procedures().back().code, 16);
  // The instance pointer is cleared before the window goes, so that it never points to a deleted
  // form.
  VC2FormMotImTar = nullptr;
  FreeWindow(w);
}

TEST_F(IdentUsb, IpmMotorRunWritesAndSendsTheShortForm) {
  auto* w = new TVC2FormMotIpmTar(nullptr);
  VC2FormMotIpmTar = w;
  ASSERT_TRUE(RunToEnd(w, [w] { w->Timer_monitor_serialeTimer(nullptr); }));
  EXPECT_TRUE(ImageHasTable());
  // (2 mH + 3 mH) / 2 x 10^5 = 250 reaches the drive's own image, with the
  // resistance and the flux (written one after another).
  ASSERT_TRUE(WaitUntil([this] { return sim_.ImageU16(244) == 200; }));
  // Field 244 is written last of the three, so once it has its value the other two can be read
  // without waiting.
  EXPECT_EQ(sim_.ImageU16(230), 80);
  EXPECT_EQ(sim_.ImageU16(232), 250);
  VC2FormMotIpmTar = nullptr;
  FreeWindow(w);
}

}  // namespace

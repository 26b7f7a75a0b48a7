// AFE page tests against the simulated AFE over the USB layer: the main
// form switched to the AFE line, the simulated AFE plugged in, chosen in
// the frame's device list and connected with its connect button until the
// frame's first-read work has set normal communication. The page, file and
// window tests share it; each picks how long Pump waits by default (a long
// procedure wants more).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Settings.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/usbcom.h"
#include "tests/afe/pages/AfeFrameFixture.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/WaitUntil.h"

template <uint32_t kWaitMs>
class AfeUsbFrameTestWaiting : public AfeFrameTest {
 protected:
  void SetUp() override {
    AfeFrameTest::SetUp();
    UsbClearDeviceLost();
  }
  void TearDown() override {
    StopFrame();
    TakeBackHooks();
    AfeFrameTest::TearDown();
  }

  // What a test set up besides, undone once the frame's link work stopped.
  virtual void TakeBackHooks() {}

  // The frame on the AFE line, the simulated AFE chosen in its device list
  // and connected with its connect button, until the frame's first-read
  // work has set normal communication.
  bool StartConnected() {
    if (!sim_.StartUsb()) return false;
    return StartAfe() && ConnectListed();
  }

  // The frame's connect button once the simulated AFE is listed, until the
  // first-read work has set normal communication.
  bool ConnectListed() {
    TAfeFrameMain* f = AfeFrameMain;
    if (!f) return false;
    auto listed = [f] {
      return f->ComboBox_com->Items->GetCount() == 1 && f->ComboBox_com->Items->Get(0) != L"- - - - -";
    };
    if (!Pump(listed)) return false;
    f->ComboBox_com->ItemIndex = 0;
    UiTest::Click(f->BitBtn_connect);
    return Pump([] { return LinkFlagTest(1, LF1_NORMAL_COM); });
  }

  static bool Pump(const std::function<bool()>& cond, uint32_t ms = kWaitMs) {
    return WaitUntil(
        [&] {
          UiTest::ProcessMessagesFor(5);
          return cond();
        },
        ms);
  }

  uint16_t SimU16(uint32_t offset) {
    const std::vector<uint8_t> b = sim_.ReadImage(offset, 2);
    return b.size() == 2 ? static_cast<uint16_t>(b[0] | (b[1] << 8)) : 0;
  }

  TSimVc2Drive sim_{SimLine::Afe};
};

using AfeUsbFrameTest = AfeUsbFrameTestWaiting<10000>;

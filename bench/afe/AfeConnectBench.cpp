// The AFE connect against the simulated AFE over in-process USB, with its
// goal:
//
// ConnectAndReadImage: from the connect (device chosen in the list, link
//   thread started) to the whole 8184-byte image read and accepted.
//   Counter "ms" is that time; the goal is under 300 ms ("vs_goal" is it
//   over 300 ms, so below 1 is met).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/Debugx.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/Usbset.h"
#include "links/usb/usbcom.h"
#include "tests/sim/vc2/SimVc2Drive.h"

namespace {

using Clock = std::chrono::steady_clock;

void ConnectAndReadImage(benchmark::State& state) {
  GlobvarInit();
  std::memset(&Settings, 0, sizeof(Settings));
  Settings.DeviceType = kDeviceAfe;
  UsbCycleHost() = UsbCycleHooks{};
  DevLinkStart();
  TSimVc2Drive sim{SimLine::Afe};
  sim.StartUsb();
  UsbComboModel combo;
  UsbListPrepare(&combo);
  double ms = 0;
  bool read = true;
  for (auto _ : state) {
    combo.SetItemIndex(0);
    const auto t0 = Clock::now();
    if (DevUsbConnectChecked(&combo, 1) != UsbConnectResult::Started) {
      state.SkipWithError("the simulated AFE did not open");
      break;
    }
    while (!(LinkFlagTest(1, LF1_IMAGE_READ) && LinkFlagTest(0, LF0_FW_COMPATIBLE))) {
      if (Clock::now() - t0 > std::chrono::seconds(10)) {
        read = false;
        break;
      }
      std::this_thread::yield();
    }
    ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    DevUsbDisconnect();
    if (!read) {
      state.SkipWithError("the image was not read within 10 s");
      break;
    }
  }
  state.counters["ms"] = ms;
  state.counters["vs_goal"] = ms / 300.0;
  DevLinkStop();
  UsbCycleHost() = UsbCycleHooks{};
  GlobvarDone();
}
BENCHMARK(ConnectAndReadImage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

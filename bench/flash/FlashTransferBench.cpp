// Firmware transfers against the simulated devices, with their goals:
//
// LoaderTransfer: a whole boot-loader transfer (34 blocks, 256 records, the
//   end) to the simulated VC2 drive over in-process USB, in rounds that
//   alternate with as many plain status polls to the same drive. Counter
//   "vs_poll_rate" is the transfer's exchange rate over the polls' (the
//   middle of seven rounds: one busy moment of a shared machine moves one
//   round, not the figure). Goal: at least 0.9, i.e. the next record goes
//   out in the cycle after the accepting status, no idle waits, and an
//   exchange of the transfer costs the link no more than a poll's.
//   "exchanges_per_message" should stay near 1. "link_us_poll" and
//   "link_us_transfer": the link thread's CPU time an exchange (the
//   in-process device's work in the link thread included); "drive_us_poll"
//   and "drive_us_transfer": the simulated drive's, which the rate includes
//   and the program does not spend.
// BootModeProgram: the programming step of the microcontroller boot mode,
//   32 frames of 1 KiB to the simulated boot device. Counter
//   "vs_ideal" is the throughput over 1 KiB per (20 ms + the frame's own
//   exchange time) (goal: within 10 %, i.e. at least 0.9).
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "flash/DevFlashFile.h"
#include "flash/DevFlashState.h"
#include "flash/RxBoot.h"
#include "links/Debugx.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbBootFlash.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/Usbset.h"
#include "links/usb/usbcom.h"
#include "tests/sim/vc2/SimRxBoot.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/ThreadSchedStats.h"

namespace {

using Clock = std::chrono::steady_clock;

bool Fits() { return true; }
void NoPause(uint32_t) {}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void SetRecords(uint32_t n, uint32_t base) {
  _UsbFlshDat& f = DevFlashImage();
  for (uint32_t i = 0; i < n; ++i) {
    f.Records[i].Address = base + 256 * i;
    std::memset(f.Records[i].Data, static_cast<int>(i), 256);
  }
  f.RecordCount.store(n);
  f.ImageStart = base;
  f.ImageLoaded = 1;
}

// CPU time in microseconds of this thread, and of the simulated drive's
// threads (named "fvs-sim"; the scheduler's own count, to the nanosecond).
double ThreadCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}
double DriveCpuUs() {
  double sum = 0;
  ForEachThreadSchedStat([&](const ThreadSchedStat& t) {
    if (t.name.rfind("fvs-sim", 0) == 0) sum += t.runNs / 1e3;
  });
  return sum;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Both transfers run on fresh records of the VC2 line, its link started
// and no USB hooks but the ones the transfer sets.
void StartVc2Line() {
  GlobvarInit();
  std::memset(&Settings, 0, sizeof(Settings));
  Settings.DeviceType = kDeviceVc2Usb;
  DevLinkStart();
  UsbCycleHost() = UsbCycleHooks{};
}

// Lists the simulated device (the only one) and makes it the selected one.
void SelectTheOneDevice() {
  UsbComboModel combo;
  UsbListPrepare(&combo);
  combo.SetItemIndex(0);
  UsbDeviceRecord r;
  UsbSelectDevice(r, &combo);
}

void LoaderTransfer(benchmark::State& state) {
  constexpr uint32_t kRecords = 256;
  constexpr int kRounds = 7;
  StartVc2Line();
  UsbCycleHost().pause = &NoPause;
  UsbCycleHost().firmwareFitsDrive = &Fits;
  TSimVc2Drive sim;
  sim.StartUsb();
  SelectTheOneDevice();
  LinkRecords& l = DrvLink();
  std::vector<double> ratios, perMessage, linkPoll, linkTransfer, drivePoll, driveTransfer;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      // As many plain polls as the transfer has exchanges.
      UsbOpenDevice();
      sim.SetBootLoader(false);
      l.LinkState.store(kLinkRunning);
      l.LinkMode.store(1);
      l.RequestedLinkMode.store(1);
      l.LinkFlags[0].store(LF0_LINK_UP | LF0_IDENTITY_OK | LF0_FW_COMPATIBLE);
      constexpr int kPolls = 34 + kRecords + 1;
      const double pc0 = ThreadCpuUs(), pd0 = DriveCpuUs();
      const auto p0 = Clock::now();
      for (int i = 0; i < kPolls; ++i) DrvUsbExchange();
      const double pollSecs = Seconds(p0, Clock::now());
      linkPoll.push_back((ThreadCpuUs() - pc0) / kPolls);
      drivePoll.push_back((DriveCpuUs() - pd0) / kPolls);

      // The transfer.
      sim.SetBootLoader(true);
      SetRecords(kRecords, 0xFFF80000u);
      DevFlashImage().FlashStatusFlags.store(0);
      DevFlashImage().ContainerTransferPhase.store(0);
      _VxCm._DrvAfeCm._Comx._ComCtrl.RequestFlags.store(0);
      l.LinkFlags[0].store(0);
      l.LinkMode.store(0);
      l.RequestedLinkMode.store(0);
      // One cycle is one exchange (the meter restarts when the drive restarts).
      unsigned cycles = 0;
      const double tc0 = ThreadCpuUs(), td0 = DriveCpuUs();
      const auto t0 = Clock::now();
      while (!(DevFlashImage().FlashStatusFlags.load() & 0x10) && cycles < 5000) {
        DrvUsbCycle();
        ++cycles;
      }
      const double secs = Seconds(t0, Clock::now());
      linkTransfer.push_back((ThreadCpuUs() - tc0) / cycles);
      driveTransfer.push_back((DriveCpuUs() - td0) / cycles);
      ratios.push_back((cycles / secs) / (kPolls / pollSecs));
      perMessage.push_back(cycles / (34.0 + kRecords + 1));
      if (!UsbDeviceIsOpen()) UsbOpenDevice();
    }
  }

  state.counters["vs_poll_rate"] = Median(ratios);
  state.counters["exchanges_per_message"] = Median(perMessage);
  state.counters["link_us_poll"] = Median(linkPoll);
  state.counters["link_us_transfer"] = Median(linkTransfer);
  state.counters["drive_us_poll"] = Median(drivePoll);
  state.counters["drive_us_transfer"] = Median(driveTransfer);
  l.LinkState.store(kLinkStopped);
  DevUsbDisconnect();
  DevLinkStop();
  UsbCycleHost() = UsbCycleHooks{};
  GlobvarDone();
}
BENCHMARK(LoaderTransfer)->Unit(benchmark::kMillisecond)->Iterations(1);

void BootModeProgram(benchmark::State& state) {
  constexpr uint32_t kFrames = 32;
  StartVc2Line();
  UsbCycleHost().rxBootCycle = &RxBootCycle;
  RxBootInstallDriver();
  TSimRxBootDevice dev;
  dev.Plug();
  dev.SetSkipSetup(true);
  UsbDevices().BootModeSelected.store(1);
  SelectTheOneDevice();
  LinkRecords& l = DrvLink();
  double ratio = 0;
  for (auto _ : state) {
    SetRecords(kFrames * 4, 0xFFF80000u);
    DevFlashImage().FlashImageFlags.store(0x01);
    DevResetFlashState();
    UsbOpenPipeFiles();
    l.LinkState.store(kLinkRunning);
    l.LinkMode.store(0);
    l.RequestedLinkMode.store(0);
    // Up to the first program frame: sync, erase, 0x43.
    while (DevFlashImage().RxBootStep.load() < 6 || !(DevFlashImage().RxBootFlags.load() & 0x04)) DrvUsbCycle();
    // The frame time alone: one 1 KiB frame exchanged without the pause.
    uint8_t frame[1030] = {0x50};
    std::memset(frame + 1, 0xFF, 4);
    uint32_t moved = 0;
    int error = 0;
    uint8_t reply[kRxBootBufferSize];
    const auto f0 = Clock::now();
    for (int i = 0; i < 20; ++i) {
      UsbFileWrite(frame, sizeof frame, moved, error, 500);
      UsbFileRead(reply, sizeof reply, moved, error, 500);
    }
    const double frameSecs = Seconds(f0, Clock::now()) / 20;
    const auto t0 = Clock::now();
    while (DevFlashImage().CurrentIndex.load() < kFrames * 4 && DevFlashImage().RxBootStep.load() == 6) DrvUsbCycle();
    const double secs = Seconds(t0, Clock::now());
    const double ideal = 1.0 / (0.020 + frameSecs);  // frames per second
    ratio = (kFrames / secs) / ideal;
    UsbClosePipeFiles();
  }
  state.counters["vs_ideal"] = ratio;
  l.LinkState.store(kLinkStopped);
  DevLinkStop();
  UsbCycleHost() = UsbCycleHooks{};
  UsbBootDriverHooks() = UsbBootDriver{};
  dev.Unplug();
  GlobvarDone();
}
BENCHMARK(BootModeProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The VC1 boot-mode download: a 256 KiB image (2048 programming frames of
// 134 bytes, each acknowledged with one byte) written at 57600 baud to the
// simulated microcontroller, whose answers leave after the line time of the
// frame and the answer. Counter "vs_line_time" is the time from the first
// programming frame to the last acknowledgement over 2048 x the line time
// of 135 bytes (goal: at most 1.2, i.e. within 20 %).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/flash/BenchSRecord.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "flash/ShBoot.h"
#include "flash/Vc1FlashFile.h"
#include "flash/Vc1FlashLink.h"
#include "links/serial/sercom.h"
#include "platform/io/SerialPort.h"
#include "platform/sys/Files.h"
#include "platform/sys/Tick.h"
#include "platform/sys/WholeFile.h"
#include "sim/vc1/SimVc1Boot.h"

namespace {

constexpr uint32_t kImage = 0x40000;

void Vc1BootModeProgram(benchmark::State& state) {
  char tmpl[] = "/tmp/fvs-bench-XXXXXX";
  const UnicodeString dir = Utf8ToWide(mkdtemp(tmpl));
  GlobvarInit();
  std::memset(&Settings, 0, sizeof Settings);
  _VxCm.HomeFolder = dir;
  Settings.SerialBaudRate = 57600;
  for (const auto& p : kShBootProgramFiles) {
    std::vector<uint8_t> b(p.Size, 0x5A);
    WriteWholeFile(dir + L"/" + p.Name, b.data(), b.size());
  }
  std::string text;
  uint8_t d[32];
  for (uint32_t a = 0; a < kImage; a += 32) {
    for (int i = 0; i < 32; ++i) d[i] = static_cast<uint8_t>(a + i * 7);
    text += benchsrec::S3Line(a, d, 32);
  }
  text += "S70500000000FA\r\n";
  const UnicodeString mot = dir + L"/image.mot";
  WriteWholeFile(mot, text.data(), text.size());
  Vc1ReadSRecordFile(mot);
  UnicodeString problem;
  ShBootLoadPrograms(problem);
  const char16_t port[] = u"ttyVC1BB";
  std::memcpy(Settings.SerialPortName, port, sizeof port);

  double ratio = 0;
  for (auto _ : state) {
    Vc1Hooks() = Vc1LinkHooks{};
    SerialResetGlobals();
    SerialCreateSyncObjects();
    Vc1FlashInstallLinkHooks();
    auto sim = std::make_unique<simvc1::TSimShBoot>();
    sim->Start("ttyVC1BB");
    sim->SetLineTime(true);
    Vc1ResetFlashState();
    SerialConnect(0);
    while (!(_VC1.Vc1FlashData.Finished.load() && _VC1.Link.LinkMode.load() == 1) &&
           !_VC1.Vc1FlashData.FlashErrorBits.load())
      Sleep(5);
    SerialDisconnect();
    uint64_t first = 0, last = 0;
    unsigned frames = 0;
    for (const auto& u : sim->Units()) {
      if (u.Bytes.size() != 134 || u.Bytes[0] != 0x43) continue;
      if (!frames++) first = u.Ms;
      last = u.Ms;
    }
    sim.reset();
    SerialClose();
    SerialClearTestPorts();
    // The units are stamped on arrival: add the last frame's line time.
    const double lineMs = 135 * 10 * 1000.0 / 57600;
    const double ideal = frames * lineMs;
    ratio = frames ? (double(last - first) + lineMs) / ideal : 0;
    state.counters["frames"] = frames;
  }
  state.counters["vs_line_time"] = ratio;
  GlobvarDone();
}
BENCHMARK(Vc1BootModeProgram)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

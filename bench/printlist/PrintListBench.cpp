// The VC2 parameter list of a long image and its preview (offscreen
// platform): position management 2 (the whole position table), every cam
// table claiming 0xFFFF points, Modbus control, drive model 2. The list is
// built, its pages counted and the preview window shown on its first and
// last page, as the print button does. Reported: lines, pages, build and
// count time, and the process's peak resident memory (VmHWM). Goal: the
// preview of such a list stays under 150 MB resident.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <string>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/Fz_print.h"
#include "core/forms/print_preview.h"
#include "platform/ui/UiTest.h"
#include "print/PrintFormat.h"
#include "vc2/files/Vc2PrintSections.h"

namespace {

double StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(line.find_first_of("0123456789")));
  return 0;
}

void LongListPreview(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  GlobvarInit();
  std::memset(&Settings, 0, sizeof Settings);
  Settings.DeviceType = kDeviceVc2Usb;
  Settings.DriveOptions = 2 << 3;  // drive model 2
  UiTest::EnsureApplication();
  DevInitExtraRanges();
  DevSelectVc2Dictionary();
  Printer()->IgnoreSystemPrinters(true);
  uint8_t* image = _VC2.DriveImage[0];
  std::memset(image, 0, kDictImageSize);
  byteorder::PutLe16(image + 90, 1);     // Modbus control
  byteorder::PutLe16(image + 1788, 2);   // the whole position table
  for (uint32_t t = 0; t < 8; ++t) byteorder::PutLe16(image + 3260 + 2 * t, 0xFFFF);
  uint32_t lines = 0, pages = 0;
  for (auto _ : state) {
    const DrivePrintContext pc = Vc2MakePrintContext(image, 0);
    Vc2BuildPrintList(pc, 1);
    PrintJobPrepare(_VxCm.PrwDat, L"");
    pages = PrintCountPages(_VxCm.PrwDat);
    lines = PrintContext.List.Count;
    {
      TForm_print_preview preview(nullptr, &_VxCm.PrwDat);
      preview.DoCreate();
      preview.Show();
      UiTest::ProcessMessages();
      preview.BitBtn_prn_last_pgClick(nullptr);
      UiTest::ProcessMessages();
      preview.Close();
    }
    PrintClearLines();
  }
  state.counters["lines"] = lines;
  state.counters["pages"] = pages;
  state.counters["peak_rss_MB"] = StatusKb("VmHWM:") / 1024.0;
  state.counters["goal_MB"] = 150;
  Printer()->IgnoreSystemPrinters(false);
  GlobvarDone();
}

}  // namespace

BENCHMARK(LongListPreview)->Unit(benchmark::kMillisecond)->Iterations(3);

// Building the VC1 Modbus list and the AFE CANopen list from a default
// image, as the print command does before counting pages. Goal: each build
// under 20 ms.
#include <benchmark/benchmark.h>

#include <cstring>

#include "afe/model/AfeDefaultData.h"
#include "afe/print/AfePrintList.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/Fz_print.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/print/Vc1PrintList.h"

namespace {

void Vc1ModbusList(benchmark::State& state) {
  GlobvarInit();
  Vc1InstallDriveImage();
  Vc1InstallDictionaries();
  uint8_t* image = _VC1.DriveImage[0];
  Vc1SetDefaultDriveData(image, 0, 1);
  uint32_t lines = 0;
  for (auto _ : state) {
    const Vc2PrintContext pc = Vc1MakePrintContext(image, 0);
    Vc1BuildPrintList(pc, 1);
    lines = PrintContext.List.Count;
    PrintClearLines();
  }
  state.counters["lines"] = lines;
  state.counters["goal_ms"] = 20;
  GlobvarDone();
}

void AfeCanOpenList(benchmark::State& state) {
  GlobvarInit();
  DevHost().warning = [](const std::wstring&) {};
  DevInitExtraRanges();
  DevSelectAfeDictionary();
  uint8_t* image = _AFE.DriveImage[0];
  AfeSetDefaultDriveData(image, 0, 1);
  uint32_t lines = 0;
  for (auto _ : state) {
    const Vc2PrintContext pc = AfeMakePrintContext(image, 0);
    AfeBuildPrintList(pc, 2);
    lines = PrintContext.List.Count;
    PrintClearLines();
  }
  state.counters["lines"] = lines;
  state.counters["goal_ms"] = 20;
  GlobvarDone();
}

}  // namespace

BENCHMARK(Vc1ModbusList)->Unit(benchmark::kMillisecond);
BENCHMARK(AfeCanOpenList)->Unit(benchmark::kMillisecond);

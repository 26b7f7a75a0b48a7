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

// Runs `build` once per iteration, counting the list's lines and clearing
// it after each build; the records are released at the end.
template <class Build>
void MeasureBuilds(benchmark::State& state, Build build) {
  uint32_t lines = 0;
  for (auto _ : state) {
    build();
    lines = PrintContext.List.Count;
    PrintClearLines();
  }
  state.counters["lines"] = lines;
  state.counters["goal_ms"] = 20;
  GlobvarDone();
}

void Vc1ModbusList(benchmark::State& state) {
  GlobvarInit();
  Vc1InstallDriveImage();
  Vc1InstallDictionaries();
  uint8_t* image = _VC1.DriveImage[0];
  Vc1SetDefaultDriveData(image, 0, 1);
  MeasureBuilds(state, [image] {
    const Vc2PrintContext pc = Vc1MakePrintContext(image, 0);
    Vc1BuildPrintList(pc, 1);
  });
}

void AfeCanOpenList(benchmark::State& state) {
  GlobvarInit();
  DevHost().warning = [](const std::wstring&) {};
  DevInitExtraRanges();
  DevSelectAfeDictionary();
  uint8_t* image = _AFE.DriveImage[0];
  AfeSetDefaultDriveData(image, 0, 1);
  MeasureBuilds(state, [image] {
    const Vc2PrintContext pc = AfeMakePrintContext(image, 0);
    AfeBuildPrintList(pc, 2);
  });
}

}  // namespace

BENCHMARK(Vc1ModbusList)->Unit(benchmark::kMillisecond);
BENCHMARK(AfeCanOpenList)->Unit(benchmark::kMillisecond);

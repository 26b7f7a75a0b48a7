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

// Builds list `choice` from view 0 of the image once per iteration, as the
// print command does, counting its lines and clearing it after each build;
// the records are released at the end.
void MeasureBuilds(benchmark::State& state, const uint8_t* image,
                   DrivePrintContext (*makeContext)(const uint8_t*, uint16_t),
                   void (*buildList)(const DrivePrintContext&, uint16_t), uint16_t choice) {
  uint32_t lines = 0;
  for (auto _ : state) {
    const DrivePrintContext pc = makeContext(image, 0);
    buildList(pc, choice);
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
  MeasureBuilds(state, image, &Vc1MakePrintContext, &Vc1BuildPrintList, 1);
}

void AfeCanOpenList(benchmark::State& state) {
  GlobvarInit();
  DevHost().warning = [](const std::wstring&) {};
  DevInitExtraRanges();
  DevSelectAfeDictionary();
  uint8_t* image = _AFE.DriveImage[0];
  AfeSetDefaultDriveData(image, 0, 1);
  MeasureBuilds(state, image, &AfeMakePrintContext, &AfeBuildPrintList, 2);
}

}  // namespace

BENCHMARK(Vc1ModbusList)->Unit(benchmark::kMillisecond);
BENCHMARK(AfeCanOpenList)->Unit(benchmark::kMillisecond);

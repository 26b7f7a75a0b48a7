// The position table: rebuilding the row groups of 64 records (goal under
// 5 us) and a full repaint of the 65-row grid of the Modbus positioner page
// in its widest column set (offscreen platform; goal under 15 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "bench/pages/BenchPageStart.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "platform/ui/UiTest.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos.h"
#include "vc2/main/logic/PosTable.h"

namespace {

void BuildGroups64(benchmark::State& state) {
  uint8_t table[kPosTableBytes] = {};
  for (unsigned k = 0; k < kPosTableRecords; ++k) table[20 * k + 18] = static_cast<uint8_t>((k % 3) << 2);
  uint8_t groups[kPosTableGroupBytes];
  for (auto _ : state) {
    PosTableBuildGroups(table, groups);
    benchmark::DoNotOptimize(groups);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BuildGroups64)->Unit(benchmark::kMicrosecond);

void FullGridRepaint(benchmark::State& state) {
  BenchPageStart(1);
  uint16_t mode = 4;
  std::memcpy(_VC2.DriveImage[0] + 1788, &mode, 2);
  auto* host = new TForm(nullptr);
  host->SetBounds(0, 0, 1000, 2000);
  Vc2frm_mdb_pos::PageCreate(0, host);
  TStringGrid* g = VC2Frame_mdb_pos(0)->Grid->StringGrid_pos_dati;
  g->Height = 65 * 30;
  host->Show();
  UiTest::ProcessMessages();
  for (auto _ : state) {
    g->Repaint();
  }
  Vc2frm_mdb_pos::PageDestroy(0);
  delete host;
  GlobvarDone();
}
BENCHMARK(FullGridRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

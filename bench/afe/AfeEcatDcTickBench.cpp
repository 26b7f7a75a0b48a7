// One tick of the AFE's distributed-clocks page (offscreen platform) under
// EtherCAT: the snapshot of its read-back values under the AFE image lock,
// the refresh drawing a changed system time difference and SYNC0 cycle
// time, and the poll of its next list (every tick due, the request drained
// as the link thread would). Goal: under 0.2 ms per tick.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "afe/fieldbus/canopen/Afefrm_Ecat_DC_Sync.h"
#include "bench/pages/BenchPageStart.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"
#include "platform/sys/Tick.h"
#include "platform/ui/UiTest.h"

namespace {

void AfeDcPageTick(benchmark::State& state) {
  BenchPageStart(3);
  DrvLink().LinkFlags[0].store(LF0_LINK_UP);
  DrvLink().LinkFlags[1].store(LF1_NORMAL_COM);
  FakeTickClock clock(100000);
  auto* host = new TForm(nullptr);
  PageUnit& unit = Afefrm_Ecat_DC_Sync::Unit();
  unit.PageCreate(0, host);
  uint8_t* live = _AFE.Live.Bytes;
  const uint32_t timeDiff = AfeFields::kSystemTimeDifference.offset + 4;  // its received copy
  const uint32_t cycle = AfeFields::kSYNC0CycleTime.offset + 4;
  uint32_t n = 0;
  for (auto _ : state) {
    ++n;
    {
      std::lock_guard<std::mutex> lock(_AFE.ImageLock);
      const uint32_t diff = 0x80000000u | (n & 0xFFu);
      std::memcpy(live + timeDiff, &diff, 4);
      std::memcpy(live + cycle, &n, 4);
    }
    clock.Advance(30);
    unit.Timer_comTimer();
    AfeForgetReadList();
    AfeClearQueue();
  }
  if (auto* f = AfeFrame_Ecat_DC_Sync(0))
    state.counters["drawn"] = static_cast<double>(f->ValueDraws);
  unit.PageDestroy(0);
  delete host;
  GlobvarDone();
}
BENCHMARK(AfeDcPageTick)->Unit(benchmark::kMicrosecond);

}  // namespace

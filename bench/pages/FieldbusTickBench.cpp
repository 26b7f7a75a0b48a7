// One tick of an idle fieldbus page (offscreen platform): 30 watched fields
// (20 image words, 10 live values shown in live displays) and a 1280-byte
// object in its request cycle, the link in normal communication, nothing
// changed since the last tick and the interval not yet passed, so the tick
// takes its snapshot under the image lock, compares and sends nothing.
// Goal: under 50 us per tick.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/pages/BenchPageStart.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/LinkMessage.h"
#include "platform/sys/Tick.h"
#include "platform/ui/UiTest.h"
#include "vc2/pages/Vc2PagePattern.h"

namespace {

Vc2WatchList g_list{PageImg(1400, 2),
                    PageImg(1402, 2),
                    PageImg(1404, 2),
                    PageImg(1406, 2),
                    PageImg(1408, 2),
                    PageImg(1410, 2),
                    PageImg(1412, 2),
                    PageImg(1414, 2),
                    PageImg(1416, 2),
                    PageImg(1418, 2),
                    PageImg(1420, 2),
                    PageImg(1422, 2),
                    PageImg(1424, 2),
                    PageImg(1426, 2),
                    PageImg(1428, 2),
                    PageImg(1430, 2),
                    PageImg(1432, 2),
                    PageImg(1434, 2),
                    PageImg(1436, 2),
                    PageImg(1438, 2),
                    PageLive(Vc2Fields::kStatusWordAux),
                    PageLive(Vc2Fields::kMeasuredActivePower),
                    PageLive(Vc2Fields::kMeasuredReactivePower),
                    PageLive(Vc2Fields::kMeasuredSpeed),
                    PageLive(Vc2Fields::kSaveDriveData),
                    PageLive(Vc2Fields::kPosActualValue),
                    PageLive(Vc2Fields::kControlWord_Live660),
                    PageLive(Vc2Fields::kStatusWord_Live664),
                    PageLive(Vc2Fields::kOutput),
                    PageLive(Vc2Fields::kAlarmsBits)};
Vc2ObjectRead g_object{1800, 1280};

class TBenchPage : public TPageFrame {
 public:
  TBenchPage(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 427, 600, kVc2PageLine) {
    for (uint16_t i = 20; i < g_list.Count(); ++i) {
      TPanel* p = NewFlagPanel(Panel_frm, 100);
      AddLiveDisplay(p, g_list.Field(i), PageShow::Signed);
    }
  }
  void BuildCycle(PageRequestCycle& cycle) override { cycle.List(g_list).Object(g_object); }
  uint32_t ReadInterval() const override { return 0xFFFFFFF0u; }  // idle: never due
};

PageUnit g_unit{"bench_fieldbus", MakePageFrame<TBenchPage>, {&g_list}};

void IdlePageTick(benchmark::State& state) {
  BenchPageStart(1);
  DrvLink().LinkFlags[1].store(LF1_NORMAL_COM);
  FakeTickClock clock(100000);
  auto* host = new TForm(nullptr);
  g_unit.PageCreate(0, host);
  g_unit.PageReadTick = clock.Now();
  g_list.SeedReadBack();
  g_object.Seed();
  g_unit.Timer_comTimer();
  for (auto _ : state) {
    clock.Advance(10);
    g_unit.Timer_comTimer();
  }
  g_unit.PageDestroy(0);
  delete host;
  GlobvarDone();
}
BENCHMARK(IdlePageTick)->Unit(benchmark::kMicrosecond);

}  // namespace

// VC1 positioner diagram: laid out (measuring pass) and drawn into a real
// 600 x 400 image in a scroll box, as a control page redraws it. Goal:
// under 5 ms per redraw.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "core/Globvar.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "vc1/diagram/Vc1ControlDiagrams.h"
#include "vc1/model/Vc1Image.h"

namespace {

void BM_Vc1PositionerDiagram600x400(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  UiTest::EnsureApplication();
  GlobvarInit();
  Vc1PutImageU16(_VC1.DriveImage[0], kVc1OffFilterFlags, 3);  // notch and Iq filter shown
  auto form = std::make_unique<TForm>(Application);
  auto* box = new TScrollBox(form.get());
  box->Parent = form.get();
  box->SetBounds(0, 0, 600, 400);
  auto* image = new TImage(form.get());
  image->Parent = box;
  for (auto _ : state) {
    Vc1DrawBlockDiagram(image, box, Vc1ControlDiagramFor(3), 0);
    benchmark::ClobberMemory();
  }
  form.reset();
  GlobvarDone();
  state.SetLabel("goal: < 5 ms per layout and draw");
}
BENCHMARK(BM_Vc1PositionerDiagram600x400)->Unit(benchmark::kMillisecond);

}  // namespace

// The oscilloscope window against the simulated VC2 drive over Ethernet:
// Start fills the chart, and after a disconnect and a new connect the
// monitor restarts the capture from an empty chart.
#include <functional>

#include "links/Debugx.h"
#include "platform/ui/UiTest.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Oscx/Oscx.h"
#include "scope/core/OscCapture.h"
#include "tests/scope/LinkScopeFixture.h"
#include "tests/scope/oscx/OscxWindowFixture.h"

using namespace scopetest;

namespace {

using OscxEth = OscxWindowTest<EthScopeTest>;

}  // namespace

TEST_F(OscxEth, StartFillsTheChartAndAReconnectRestartsTheCapture) {
  OscxShowWindow();
  ASSERT_NE(Form_Oscx, nullptr);
  ASSERT_TRUE(PumpUntil([] { return Form_Oscx->BitBtn_cmp_start->Enabled(); }));
  Form_Oscx->BitBtn_cmp_startClick(nullptr);
  ASSERT_TRUE(PumpUntil([] { return Shown() >= 3000; }));
  EXPECT_TRUE(sim_.ScopeRunning());

  NetDisconnect();
  ASSERT_TRUE(PumpUntil([] { return !DevLinkReady() && !Form_Oscx->BitBtn_cmp_stop->Enabled(); }));
  EXPECT_EQ(_OscxVar.CaptureRunning.load(), 1);  // the capture survives the drop
  Form_Oscx->Chart->TimeView->AddSample(OscSample{{0, 0, 0, 12345}});
  g_OscCapture.StartSent = false;
  Connect();
  ASSERT_TRUE(PumpUntil([] { return g_OscCapture.StartSent; }));
  const Dgrmx& v = *Form_Oscx->Chart->TimeView;
  for (int32_t i = 0; i < v.SampleCount(); ++i) ASSERT_NE(v.Samples[v.RingAdd(v.RingStart, i)].Value[3], 12345.0);
  const int32_t after = Shown();
  ASSERT_TRUE(PumpUntil([after] { return Shown() > after + 200; }));
  Form_Oscx->BitBtn_cmp_stopClick(nullptr);
  EXPECT_EQ(_OscxVar.CaptureRunning.load(), 0);
}

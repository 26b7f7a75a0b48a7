// The oscilloscope window against the simulated VC2 drive over USB: Start
// fills the chart through the UI tick, and a link that drops and returns
// while the capture is marked running restarts the capture from an empty
// ring and chart; a capture saved as .dmg and opened in the capture viewer
// shows the same samples; a running capture draws and shows only what
// changed.
#include <memory>

#include "core/UiHooks.h"
#include "platform/sys/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/PaintCounter.h"
#include "platform/ui/UiTest.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Oscx/Oscx.h"
#include "scope/Oscx_load_dat/Oscx_load_dat.h"
#include "scope/core/OscCapture.h"
#include "sim/vc2/SimVc2Drive.h"
#include "tests/links/usb/UsbFixture.h"
#include "tests/scope/LinkScopeFixture.h"
#include "tests/scope/ScopeFixture.h"
#include "tests/scope/oscx/OscxWindowFixture.h"

using namespace scopetest;

namespace {

using OscxLink = OscxWindowTest<UsbScopeTest>;

}  // namespace

TEST_F(OscxLink, StartFillsTheChartAndALinkDropRestartsTheCapture) {
  OscxShowWindow();
  ASSERT_NE(Form_Oscx, nullptr);
  ASSERT_TRUE(PumpUntil([] { return Form_Oscx->BitBtn_cmp_start->Enabled(); }));
  Form_Oscx->ComboBox_time_cmp->UserSelect(12);  // 8.0 ms
  Form_Oscx->BitBtn_cmp_startClick(nullptr);
  ASSERT_TRUE(PumpUntil([] { return Shown() >= 3000; }));
  EXPECT_EQ(sim_.ScopeTimeBase(), 80);
  EXPECT_TRUE(sim_.ScopeRunning());
  EXPECT_TRUE(Form_Oscx->BitBtn_cmp_stop->Enabled);
  EXPECT_FALSE(Form_Oscx->BitBtn_cmp_start->Enabled);

  DevUsbDisconnect();
  ASSERT_TRUE(PumpUntil([] { return !DevLinkReady() && !Form_Oscx->BitBtn_cmp_stop->Enabled(); }));
  EXPECT_EQ(_OscxVar.CaptureRunning.load(), 1);  // the capture survives the drop
  // A marker in the chart, and no start request since.
  Form_Oscx->Chart->TimeView->AddSample(OscSample{{0, 0, 0, 12345}});
  g_OscCapture.StartSent = false;
  UsbListPrepare(&combo_);
  ASSERT_TRUE(ConnectAndRead());
  LinkFlagSet(1, LF1_NORMAL_COM);
  // Restarted by the monitor: a new start request, the chart emptied, and
  // samples flowing again.
  ASSERT_TRUE(PumpUntil([] { return g_OscCapture.StartSent; }));
  const Dgrmx& v = *Form_Oscx->Chart->TimeView;
  for (int32_t i = 0; i < v.SampleCount(); ++i) ASSERT_NE(v.Samples[v.RingAdd(v.RingStart, i)].Value[3], 12345.0);
  const int32_t after = Shown();
  ASSERT_TRUE(PumpUntil([after] { return Shown() > after + 200; }));

  // A time-base change stops the drive's capture on this line.
  Form_Oscx->ComboBox_time_cmp->UserSelect(0);
  ASSERT_TRUE(PumpUntil([this] { return !sim_.ScopeRunning(); }));
  Form_Oscx->BitBtn_cmp_stopClick(nullptr);
  EXPECT_EQ(_OscxVar.CaptureRunning.load(), 0);
}

namespace {

std::vector<OscSample> Held(const Dgrmx& v) {
  std::vector<OscSample> s;
  for (int32_t i = 0; i < v.SampleCount(); ++i) s.push_back(v.Samples[v.RingAdd(v.RingStart, i)]);
  return s;
}

}  // namespace

TEST_F(OscxLink, SavedCaptureShowsTheSameSamplesInTheViewer) {
  OscxShowWindow();
  ASSERT_NE(Form_Oscx, nullptr);
  ASSERT_TRUE(PumpUntil([] { return Form_Oscx->BitBtn_cmp_start->Enabled(); }));
  Form_Oscx->BitBtn_cmp_startClick(nullptr);
  ASSERT_TRUE(PumpUntil([] { return Form_Oscx->Chart->TimeView->SampleCount() >= 500; }));
  Form_Oscx->BitBtn_cmp_stopClick(nullptr);
  UiTest::ProcessMessagesFor(100);
  const std::vector<OscSample> taken = Held(*Form_Oscx->Chart->TimeView);
  ASSERT_GE(taken.size(), 500u);

  const UnicodeString path = GetAppHomeFolder() + L"/capture.dmg";
  UiTest::SetDialogHook([path](TCommonDialog& d) {
    static_cast<TSaveDialog&>(d).FileName = path;
    return true;
  });
  g_MessageBoxHook = [](const UnicodeString&, const UnicodeString&, unsigned) -> int { return kIdOk; };
  Form_Oscx->BitBtn_saveClick(nullptr);
  ASSERT_TRUE(FileExists(path));
  g_MessageBoxHook = nullptr;

  // Opened from the window as a user does: a drop of the file.
  std::vector<OscSample> shown;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    if (Form_Oscx_load_dat) shown = Held(*Form_Oscx_load_dat->Chart->TimeView);
    f.ModalResult = mrCancel;
  });
  g_OscOpenCaptureViewer = &OscxOpenCaptureViewer;
  Form_Oscx->DropFiles(Form_Oscx, {path});
  g_OscOpenCaptureViewer = nullptr;
  UiTest::SetDialogHook(nullptr);
  ASSERT_EQ(shown.size(), taken.size());
  for (std::size_t i = 0; i < taken.size(); ++i)
    for (int c = 0; c < 4; ++c) ASSERT_EQ(shown[i].Value[c], taken[i].Value[c]) << "sample " << i << " channel " << c;
  EXPECT_NE(taken.front().Value[0], taken.back().Value[0]);  // a real, moving capture
}

// The chart timer drains the ring and draws at most one frame a tick, none
// when no sample came; while the scales stay, the frames reuse the chart's
// background. A dynamic trigger asks for a frame when it fires and again
// when its buffer fills, often in one tick.
TEST_F(OscxLink, ARunningCaptureDrawsAtMostOneFrameATickAndNoneWithoutNewSamples) {
  struct Mode {
    const char* name;
    uint8_t type, flags;
  };
  for (const Mode m : {Mode{"rolling", kTrigRolling, 0}, Mode{"dynamic automatic trigger", kTrigAutomatic, 0x06}}) {
    SCOPED_TRACE(m.name);
    OscChannelConfig& c = _OscxVar.LiveConfig;
    c.TriggerType = m.type;
    c.TriggerFlags = m.flags;  // 0x02 dynamic, 0x04 rising
    c.TriggerChannel = 0;
    c.TriggerMax = 4096;  // channel 0 is a ramp 0..4095 (the drive's ring position)
    c.TriggerMin = 0;
    c.TriggerLevel = 0.5f;
    c.TriggerPosition = 0.5f;
    c.DisplayedBuffer = 300;
    OscxShowWindow();
    ASSERT_NE(Form_Oscx, nullptr);
    ASSERT_TRUE(PumpUntil([] { return Form_Oscx->BitBtn_cmp_start->Enabled(); }));
    Form_Oscx->ComboBox_time_cmp->UserSelect(0);  // the fastest time base
    Form_Oscx->BitBtn_cmp_startClick(nullptr);
    ASSERT_TRUE(PumpUntil([] { return Shown() >= 150; }));
    Form_Oscx->Timer_diagramx->Enabled = false;  // ticks by hand from here
    const Dgrmx& v = *Form_Oscx->Chart->TimeView;
    int drawnTicks = 0;
    for (int k = 0; k < 20; ++k) {
      UiTest::ProcessMessagesFor(40);  // the link fills the ring meanwhile
      const uint32_t frames = v.FramesDrawn();
      Form_Oscx->Timer_diagramxTimer(nullptr);
      EXPECT_LE(v.FramesDrawn() - frames, 1u);
      drawnTicks += static_cast<int>(v.FramesDrawn() - frames);
    }
    EXPECT_GE(drawnTicks, 1);
    Form_Oscx->BitBtn_cmp_stopClick(nullptr);
    UiTest::ProcessMessagesFor(50);
    Form_Oscx->Timer_diagramxTimer(nullptr);
    const uint32_t frames = v.FramesDrawn(), builds = v.BackgroundBuilds();
    for (int k = 0; k < 5; ++k) Form_Oscx->Timer_diagramxTimer(nullptr);
    EXPECT_EQ(v.FramesDrawn(), frames);
    // A plain redraw (the window's own, e.g. after a dialog) reuses the
    // background.
    Form_Oscx->Chart->TimeView->Redraw();
    EXPECT_EQ(v.BackgroundBuilds(), builds);
    OscxCloseWindow();
    UiTest::ProcessMessagesFor(20);
  }
}

// A running capture whose time axis stands shows each new frame with one
// paint: of the chart's plot alone, not of the axes and legends around it,
// nor of the panels and the window beneath the chart or the status images.
// What another hand drew on the chart's picture around the plot is drawn
// over and shown by the next frame.
TEST_F(OscxLink, EachFrameOfARunningCaptureIsShownWithOnePaintOfThePlotAlone) {
  // A saw tooth of 100 samples: every window of 301 samples spans the same
  // range, so the value axes stand too.
  sim_.SetScopeSampleFn([](uint32_t pos, int32_t v[4]) {
    v[0] = static_cast<int32_t>(pos % 100);
    v[1] = v[2] = v[3] = 0;
  });
  _OscxVar.LiveConfig.DisplayedBuffer = 300;
  OscxShowWindow();
  ASSERT_NE(Form_Oscx, nullptr);
  ASSERT_TRUE(PumpUntil([] { return Form_Oscx->BitBtn_cmp_start->Enabled(); }));
  Form_Oscx->ComboBox_time_cmp->UserSelect(0);  // the fastest time base
  Form_Oscx->BitBtn_cmp_startClick(nullptr);
  ASSERT_TRUE(PumpUntil([] { return Shown() > 400; }));  // more than the view: its time axis stands
  Form_Oscx->Timer_diagramx->Enabled = false;           // ticks by hand from here
  Dgrmx& v = *Form_Oscx->Chart->TimeView;
  UiTest::PaintCounter counter;
  // One tick with new samples: true when it drew a frame (then shown).
  auto frame = [&] {
    for (int k = 0; k < 20; ++k) {
      UiTest::ProcessMessagesFor(40);  // the link fills the ring meanwhile
      counter.Clear();
      const uint32_t frames = v.FramesDrawn();
      Form_Oscx->Timer_diagramxTimer(nullptr);
      UiTest::ProcessMessagesFor(20);
      if (v.FramesDrawn() != frames) return true;
    }
    return false;
  };
  ASSERT_TRUE(frame());  // the frame after the start draws what the last drawing left
  const TRect plot(v.PlotLeft, v.PlotBottom - v.PlotHeight, v.PlotLeft + v.PlotWidth, v.PlotBottom);
  ASSERT_GT(plot.Width(), 0);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(frame());
    EXPECT_EQ(counter.PaintsOf(v.Image), 1);
    EXPECT_EQ(counter.PaintedAreaOf(v.Image), plot);
    int status = 0;
    for (TImage* image : {Form_Oscx->Image_stato_cmp, Form_Oscx->Image_buf_cmp, Form_Oscx->Image_trigger_state})
      status += counter.PaintsOf(image);
    EXPECT_EQ(counter.PaintsOf(Form_Oscx), 1 + status);
  }
  TCanvas* c = v.Image->Canvas;  // another hand draws beside the plot
  const TColor back = c->GetPixel(4, 4);
  c->Brush->Color = clRed;
  c->FillRect(TRect(0, 0, 10, 10));
  ASSERT_TRUE(frame());
  EXPECT_EQ(c->GetPixel(4, 4), back);
  const TRect area = counter.PaintedAreaOf(v.Image);
  EXPECT_TRUE(area.Left == 0 && area.Top == 0 && area.Right >= plot.Right && area.Bottom >= plot.Bottom)
      << area.Left << "," << area.Top << "," << area.Right << "," << area.Bottom;
  // And the frames after it draw the plot alone again.
  ASSERT_TRUE(frame());
  EXPECT_EQ(counter.PaintedAreaOf(v.Image), plot);
  Form_Oscx->BitBtn_cmp_stopClick(nullptr);
}

// Every chart takes a band dragged with the left button alike: dragged
// right and down it zooms to the band, the top of the band becoming the
// top of each value axis; dragged towards the left or upwards (either
// alone or both) it shows the whole record again. Each row is one chart
// where the user meets it, the VC2 frame connected over USB to the
// simulated drive: the oscilloscope chart in the window the frame's button
// opens, holding a capture the user started and stopped; the light chart
// in the cogging table window of the feedback page; the cam chart in the
// cam editor the cam page's button opens. The mouse works on the chart's
// image as on screen; what the chart shows is read back from its axes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cam/CMxGraph.h"
#include "cam/Vc2camx.h"
#include "commissioning/CalibParts.h"
#include "links/msg/LinkMessage.h"
#include "platform/ui/ExtCtrls.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Diagramxlt/Diagramxlt.h"
#include "scope/Oscx/Oscx.h"
#include "scope/core/ChartMouse.h"
#include "tests/vc2/main/frame/fieldbus/FieldbusFrameFixture.h"
#include "vc2/commissioning/Vc2CalibCog.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam.h"
#include "vc2/pages/motor/Vc2frm_mot_feedback.h"

namespace {

using chartmouse::Window;

// A chart as the test reads it: its image, the plot of its last drawing,
// the part of its time (or x) axis and of each value axis it shows.
struct ChartOnScreen {
  TImage* image = nullptr;
  std::function<chartmouse::Plot()> plot;
  std::function<Window()> time;
  std::function<std::vector<Window>()> values;
};

constexpr uint32_t kCams = 3260;       // the cam block: eight counts, then the pool
constexpr uint32_t kCogTable = 264;    // the cogging table, 256 signed entries

// The left button pressed at (fx, fy), the mouse moved to (tx, ty) with it
// held, and let go there.
void DragBand(TImage* image, int fx, int fy, int tx, int ty) {
  UiTest::MouseDown(image, mbLeft, fx, fy);
  UiTest::MouseMove(image, (fx + tx) / 2, (fy + ty) / 2, TShiftState{ssLeft});
  UiTest::MouseMove(image, tx, ty, TShiftState{ssLeft});
  UiTest::MouseUp(image, mbLeft, tx, ty);
  UiTest::ProcessMessages();
}

std::string Text(const Window& w) { return "[" + std::to_string(w.Min) + ", " + std::to_string(w.Max) + "]"; }

::testing::AssertionResult SameWindow(const Window& shown, const Window& expected) {
  const double tolerance = 1e-9 * (std::abs(expected.Max - expected.Min) + 1);
  if (std::abs(shown.Min - expected.Min) <= tolerance && std::abs(shown.Max - expected.Max) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "shows " << Text(shown) << ", expected " << Text(expected);
}

// The band from (x0, y0) to (x1, y1), x0 < x1 and y0 < y1, dragged right
// and down over what the chart shows: the chart shows the band's part of
// each axis, the value at the band's top at the top of the plot.
void ExpectBandZooms(const ChartOnScreen& c, int x0, int y0, int x1, int y1) {
  const chartmouse::Plot p = c.plot();
  const Window t = c.time();
  const std::vector<Window> v = c.values();
  DragBand(c.image, x0, y0, x1, y1);
  const double ts = t.Max - t.Min;
  EXPECT_TRUE(SameWindow(c.time(), {t.Min + ts * (x0 - p.Left) / p.Width, t.Min + ts * (x1 - p.Left) / p.Width}))
      << "time axis";
  const std::vector<Window> zoomed = c.values();
  ASSERT_EQ(zoomed.size(), v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double vs = v[i].Max - v[i].Min;
    const Window expected{v[i].Min + vs * (p.Bottom - y1) / p.Height, v[i].Min + vs * (p.Bottom - y0) / p.Height};
    EXPECT_TRUE(SameWindow(zoomed[i], expected)) << "value axis " << i;
  }
}

void ExpectWholeRecord(const ChartOnScreen& c, const Window& time, const std::vector<Window>& values) {
  EXPECT_TRUE(SameWindow(c.time(), time)) << "time axis";
  const std::vector<Window> shown = c.values();
  ASSERT_EQ(shown.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_TRUE(SameWindow(shown[i], values[i])) << "value axis " << i;
}

// The table of bands on one chart: each band that goes back is dragged
// over a zoom the band right and down made.
void DragTheBands(const ChartOnScreen& c) {
  ASSERT_NE(c.image, nullptr);
  const chartmouse::Plot p = c.plot();
  ASSERT_GT(p.Width, 200);
  ASSERT_GT(p.Height, 100);
  const Window time = c.time();
  const std::vector<Window> values = c.values();
  ASSERT_FALSE(values.empty());
  const int x0 = p.Left + p.Width / 4, x1 = p.Left + p.Width * 3 / 5;
  const int y0 = p.Top() + p.Height / 5, y1 = p.Top() + p.Height / 2;
  const struct {
    const char* name;
    int fromX, fromY, toX, toY;
  } back[] = {
      {"left and up", x1, y1, x0, y0},
      {"left and down", x1, y0, x0, y1},
      {"right and up", x0, y1, x1, y0},
  };
  for (const auto& b : back) {
    SCOPED_TRACE(b.name);
    {
      SCOPED_TRACE("the band right and down before it");
      ExpectBandZooms(c, x0, y0, x1, y1);
    }
    DragBand(c.image, b.fromX, b.fromY, b.toX, b.toY);
    ExpectWholeRecord(c, time, values);
  }
}

ChartOnScreen OnScreen(Dgrmx* v) {
  return {v->Image, [v] { return chartmouse::Plot{v->PlotLeft, v->PlotBottom, v->PlotWidth, v->PlotHeight}; },
          [v] { return Window{v->TimeMin, v->TimeMax}; },
          [v] {
            std::vector<Window> w;
            for (uint8_t ch = 0; ch < v->ChannelCount; ++ch) w.push_back({v->Channels[ch].Min, v->Channels[ch].Max});
            return w;
          }};
}

ChartOnScreen OnScreen(DiagramxLt* c) {
  return {c->Image(),
          [c] { return chartmouse::Plot{c->PlotLeft(), c->PlotBottom(), c->PlotWidth(), c->PlotHeight()}; },
          [c] { return Window{c->TimeBottom(), c->TimeTop()}; },
          [c] {
            std::vector<Window> w;
            for (uint8_t ch = 0; ch < c->ChannelCount(); ++ch)
              w.push_back({c->ChannelScale[ch].ShownMin, c->ChannelScale[ch].ShownMax});
            return w;
          }};
}

ChartOnScreen OnScreen(CMxGraph* g) {
  return {g->ChartImage(),
          [g] {
            const CamGraphScale& s = g->scale;
            return chartmouse::Plot{s.plotLeft, s.plotBottom, s.plotWidth, s.plotHeight};
          },
          [g] { return Window{g->scale.xMin, g->scale.xMax}; },
          [g] {
            std::vector<Window> w;
            for (const CamCurveScale& k : g->scale.curve) w.push_back({k.min, k.max});
            return w;
          }};
}

class ChartMouseWindows;

struct ChartRow {
  const char* Name;
  // Opens the chart's window as the user does and runs `body` on the
  // chart in it, then closes the window.
  void (ChartMouseWindows::*InWindow)(const std::function<void(const ChartOnScreen&)>& body);
};

class ChartMouseWindows : public Vc2FieldbusFrameTest, public ::testing::WithParamInterface<ChartRow> {
 public:
  // Connected over Modbus, the tool commanding the drive; the drive has an
  // encoder with Halls on a brushless motor, a cogging table and eight
  // points in its first cam.
  bool Connect() {
    sim_.SetStatusBit(9, 1, false);
    sim_.SetImageU16(242, 1);
    sim_.SetImageU16(218, 0);
    for (uint32_t i = 0; i < 256; ++i) sim_.SetImageU8(kCogTable + i, static_cast<uint8_t>((i * 37) % 181 - 90));
    sim_.SetImageU16(kCams, 8);
    for (uint32_t k = 1; k < 8; ++k) sim_.SetImageU16(kCams + 2 * k, 0);
    const uint16_t points[8] = {100, 900, 400, 2500, 1800, 3000, 700, 100};
    for (uint32_t i = 0; i < 8; ++i) sim_.SetImageU16(kCams + 16 + 2 * i, points[i]);
    return StartFieldbus(1);
  }

  void InScope(const std::function<void(const ChartOnScreen&)>& body) {
    UiTest::Click(Frame()->BitBtn_oscx);
    UiTest::ProcessMessages();
    ASSERT_TRUE(Form_Oscx && Form_Oscx->Visible());
    ASSERT_TRUE(PumpUntil([] { return Form_Oscx->BitBtn_cmp_start->Enabled(); }, 5000));
    Dgrmx* view = Form_Oscx->Chart->TimeView.get();
    UiTest::Click(Form_Oscx->BitBtn_cmp_start);
    ASSERT_TRUE(PumpUntil([&] { return view->SampleCount() > 500; }, 10000)) << "the capture fills the chart";
    // Stopped, the program asks for no more data: the chart holds its record.
    ASSERT_TRUE(PumpUntil([] { return Form_Oscx->BitBtn_cmp_stop->Enabled(); }, 5000));
    UiTest::Click(Form_Oscx->BitBtn_cmp_stop);
    ASSERT_EQ(_OscxVar.CaptureRunning.load(), 0);
    const unsigned reads = sim_.ReceivedCount(CMD_SCOPE_DATA);
    ASSERT_TRUE(PumpUntil(
        [&] {
          const int32_t held = view->SampleCount();
          UiTest::ProcessMessagesFor(200);
          return view->SampleCount() == held;
        },
        5000));
    EXPECT_LE(sim_.ReceivedCount(CMD_SCOPE_DATA), reads + 1);
    body(OnScreen(view));
    OscxCloseWindow();
    UiTest::ProcessMessages();
  }

  void InCoggingTable(const std::function<void(const ChartOnScreen&)>& body) {
    ASSERT_TRUE(OpenPage({L"Dati Motore", L"Feedback"}));
    TVC2Frame_mot_feedback* page = VC2Frame_mot_feedback(0);
    ASSERT_NE(page, nullptr);
    TBitBtn* open = page->BitBtn_cog_dat_encoder_and_hall;
    ASSERT_TRUE(PumpUntil([&] { return open->Visible() && open->Enabled(); }, 5000));
    bool shown = false;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      auto* w = dynamic_cast<TVC2Form_cog_dat*>(&f);
      if (!w) {
        f.ModalResult = mrCancel;
        return;
      }
      if (!shown) {
        shown = true;
        UiTest::ProcessMessages();
        if (CoggingChart) body(OnScreen(CoggingChart));
      }
      UiTest::Click(w->BitBtn_close);
    });
    UiTest::Click(open);
    EXPECT_TRUE(shown) << "the cogging table window was not shown";
  }

  void InCamEditor(const std::function<void(const ChartOnScreen&)>& body) {
    ASSERT_TRUE(OpenPage({L"ModBus", L"Camma Elettronica"}));
    ASSERT_TRUE(PumpUntil([] { return byteorder::Le16(_VC2.DriveImage[0] + kCams) == 8; }, 5000));
    TVC2Frame_mdb_cam* page = VC2Frame_mdb_cam(0);
    ASSERT_NE(page, nullptr);
    bool shown = false;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      auto* e = dynamic_cast<TVC2Form_Camx*>(&f);
      if (!e) {
        f.ModalResult = mrCancel;
        return;
      }
      if (!shown) {
        shown = true;
        UiTest::ProcessMessages();
        if (e->Graph) body(OnScreen(e->Graph.get()));
      }
      e->ModalResult = mrOk;
    });
    UiTest::Click(page->BitBtn_cam_table);
    EXPECT_TRUE(shown) << "the cam editor was not shown";
  }
};

}  // namespace

TEST_P(ChartMouseWindows, ABandRightAndDownZoomsToItAndABandLeftOrUpShowsTheWholeRecord) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(Connect());
  (this->*GetParam().InWindow)([](const ChartOnScreen& c) { DragTheBands(c); });
  EXPECT_EQ(boxes.Count(), 0) << WideToUtf8(boxes.Count() ? boxes.Last().Text : L"");
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartMouseWindows,
                         ::testing::Values(ChartRow{"Oscilloscope", &ChartMouseWindows::InScope},
                                           ChartRow{"LightChart", &ChartMouseWindows::InCoggingTable},
                                           ChartRow{"CamChart", &ChartMouseWindows::InCamEditor}),
                         [](const auto& info) { return std::string(info.param.Name); });

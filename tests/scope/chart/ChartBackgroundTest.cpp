// Dgrmx's cached background on real images: a view drawing into its own
// image (cached background, traces over it) is compared pixel by pixel with
// a twin drawn from scratch into a bitmap (redirected drawing never uses
// the cache), after each change a user or the oscilloscope makes; the
// view's build counter says whether the background was drawn again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"
#include "scope/Diagramx/Dgrmx.h"

namespace {

constexpr int kW = 360, kH = 260;

OscSample Wave(int i) {
  // Traces that cross the ticks and the plot's frame (values beyond the
  // fixed range) and a gap.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return OscSample{{1.3 * std::sin(i * 0.02), i % 97 == 0 ? nan : 0.8 * std::cos(i * 0.11), (i % 40) * 0.05 - 1.0,
                    0.25 * std::sin(i * 0.9)}};
}

class ChartBackground : public ::testing::Test {
 protected:
  void SetUp() override {
    UiTest::EnsureApplication();
    form = std::make_unique<TForm>(Application);
    for (TPanel*& p : panels) {
      p = new TPanel(form.get());
      p->Parent = form.get();
      p->BevelOuter = bvNone;
      p->SetBounds(0, 0, kW, kH);
    }
    // The ring is full and shows 1001 of its samples: new samples move the
    // traces, the time axis stays.
    cached = std::make_unique<Dgrmx>(panels[0], 4, 1502);
    full = std::make_unique<Dgrmx>(panels[1], 4, 1502);
    bitmap.SetSize(kW, kH);
    full->RedirectDrawing(bitmap.Canvas(), kW, kH);
    Both([](Dgrmx& v) {
      v.Channels[0].Fixed = 1;
      v.Channels[0].FixedMax = 1;
      v.Channels[0].FixedMin = -1;
      v.Channels[1].Fixed = 1;
      v.Channels[1].FixedMax = 2;
      v.Channels[1].FixedMin = -0.5;
      v.LeftAxisChannel = 0;
      v.RightAxisChannel = 1;
      v.FullScaleSamples = 1000;
      for (int i = 0; i < 1500; ++i) v.AddSample(Wave(i));
    });
  }
  void TearDown() override {
    cached.reset();
    full.reset();
    form.reset();
  }

 public:
  void Both(const std::function<void(Dgrmx&)>& f) {
    f(*cached);
    f(*full);
  }
  void Redraw() {
    cached->Redraw();
    full->Redraw();
  }
  // Pixels where the two pictures differ (the first few named).
  std::string Differences() {
    TCanvas* a = cached->Image->Canvas;
    TCanvas* b = bitmap.Canvas();
    EXPECT_EQ(cached->Image->Picture->Width, kW);
    EXPECT_EQ(cached->Image->Picture->Height, kH);
    int count = 0;
    std::string first;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (a->GetPixel(x, y) != b->GetPixel(x, y)) {
          if (++count <= 5) first += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
          if (count == 1)
            first += "[" + std::to_string(a->GetPixel(x, y)) + "/" + std::to_string(b->GetPixel(x, y)) + "]";
        }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ:" + first;
  }

  std::unique_ptr<TForm> form;
  TPanel* panels[2] = {};
  std::unique_ptr<Dgrmx> cached, full;
  TBitmap bitmap;
};

}  // namespace

// Each step changes what the chart shows; the cached view must show what a
// drawing from scratch shows, and draw its background again only when the
// step changed the background.
TEST_F(ChartBackground, EveryRedrawEqualsADrawingFromScratchAndTheBackgroundIsDrawnOnlyWhenItChanged) {
  Redraw();
  ASSERT_EQ(cached->BackgroundBuilds(), 1u);
  ASSERT_TRUE(Differences().empty()) << Differences();
  struct Step {
    const char* what;
    std::function<void(ChartBackground&)> change;
    bool background;
  };
  const Step steps[] = {
      {"plain redraw", [](ChartBackground&) {}, false},
      // The strip below the plot is kept from frame to frame while it shows
      // the same; something drawn over it is drawn over again.
      {"picture drawn over, strip included",
       [](ChartBackground& t) {
         TCanvas* c = t.cached->Image->Canvas;
         c->Brush->Color = clRed;
         c->FillRect(TRect(kW / 3, kH - 60, kW / 2, kH - 5));
       },
       false},
      {"trigger offset (strip texts and thumb)",
       [](ChartBackground& t) { t.Both([](Dgrmx& v) { v.TriggerOffset = 120; }); }, true},
      {"new samples within the fixed ranges",
       [](ChartBackground& t) {
         t.Both([](Dgrmx& v) {
           for (int i = 1500; i < 1700; ++i) v.AddSample(Wave(i));
         });
       },
       false},
      {"a trace hidden", [](ChartBackground& t) { t.Both([](Dgrmx& v) { v.Visible[3] = 0; }); }, false},
      {"colour of a channel on no axis", [](ChartBackground& t) { t.Both([](Dgrmx& v) { v.Colors[2] = 0x00FFFF; }); },
       false},
      {"left range (scale)", [](ChartBackground& t) { t.Both([](Dgrmx& v) { v.Channels[0].FixedMax = 3; }); }, true},
      // A running capture's automatic range moves a little with each
      // frame; the background stays while its labels and marks do.
      {"left range a hair wider, same labels and marks",
       [](ChartBackground& t) { t.Both([](Dgrmx& v) { v.Channels[0].FixedMax = 3.000001; }); }, false},
      {"right axis on another channel", [](ChartBackground& t) { t.Both([](Dgrmx& v) { v.RightAxisChannel = 2; }); },
       true},
      {"time base", [](ChartBackground& t) { t.Both([](Dgrmx& v) { v.SamplePeriod = 0.0005; }); }, true},
      {"colour of the left axis channel", [](ChartBackground& t) { t.Both([](Dgrmx& v) { v.Colors[0] = 0x0080FF; }); },
       true},
      {"background colour", [](ChartBackground& t) { t.Both([](Dgrmx& v) { v.BackColor = 0xF0F0F0; }); }, true},
      {"channel name and unit (language)",
       [](ChartBackground& t) {
         t.Both([](Dgrmx& v) {
           std::wcsncpy(v.Channels[0].Name, L"Speed", 24);
           std::wcsncpy(v.Channels[0].Unit, L"rpm", 9);
         });
       },
       true},
      {"title (language)", [](ChartBackground& t) { t.Both([](Dgrmx& v) { v.Title = L"Oscilloscope"; }); }, true},
      // The cursors are placed by the first frame that shows them, the band
      // between them is shaded from the next.
      {"time cursors with the RMS band",
       [](ChartBackground& t) {
         t.Both([](Dgrmx& v) { v.ShowTimeCursors = v.ShowRms = 1; });
         t.Redraw();
       },
       true},
      {"redraw with the band", [](ChartBackground&) {}, false},
      {"left channel to its automatic range",
       [](ChartBackground& t) { t.Both([](Dgrmx& v) { v.Channels[0].Fixed = 0; }); }, true},
      {"samples that keep the automatic range",
       [](ChartBackground& t) {
         t.Both([](Dgrmx& v) {
           for (int i = 0; i < 315; ++i) v.AddSample(Wave(i));  // 2 pi / 0.02: one period on
         });
       },
       false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const uint32_t before = cached->BackgroundBuilds();
    s.change(*this);
    Redraw();
    EXPECT_EQ(cached->BackgroundBuilds() - before, s.background ? 1u : 0u);
    const std::string diff = Differences();
    EXPECT_TRUE(diff.empty()) << diff;
  }
}

TEST_F(ChartBackground, ASizeChangeDrawsTheBackgroundAgainAtTheNewSize) {
  Redraw();
  const uint32_t before = cached->BackgroundBuilds();
  panels[0]->SetBounds(0, 0, kW + 40, kH - 30);
  cached->Image->SetBounds(0, 0, kW + 40, kH - 30);
  cached->Resize();
  EXPECT_EQ(cached->BackgroundBuilds(), before + 1);
  cached->Redraw();
  EXPECT_EQ(cached->BackgroundBuilds(), before + 1);
  // Back to the twin's size: drawn again, and equal to it.
  cached->Image->SetBounds(0, 0, kW, kH);
  cached->Resize();
  EXPECT_EQ(cached->BackgroundBuilds(), before + 2);
  full->Redraw();
  const std::string diff = Differences();
  EXPECT_TRUE(diff.empty()) << diff;
}

// Moving a time cursor redraws through the view's timer (the shaded band
// moves: a new background); a level cursor is restored from the copy
// without cursors, which the cached view makes from its background.
TEST_F(ChartBackground, CursorsMovedByTheMouseLeaveTheSamePictureAsADrawingFromScratch) {
  Both([](Dgrmx& v) { v.ShowTimeCursors = v.ShowRms = v.ShowLevelCursors = 1; });
  Redraw();
  ASSERT_TRUE(Differences().empty()) << Differences();
  TShiftState s;
  s << ssLeft;
  Both([&s](Dgrmx& v) {
    const int hx = v.T1Handle.Left + 10, hy = v.T1Handle.Top + 10;
    v.ImageMouseDown(nullptr, mbLeft, s, hx, hy);
    v.ImageMouseMove(nullptr, s, hx + 37, hy);
    v.OnRedrawTimer(nullptr);
    v.ImageMouseUp(nullptr, mbLeft, TShiftState(), hx + 37, hy);
  });
  EXPECT_EQ(cached->CursorT1.Pixel, full->CursorT1.Pixel);
  EXPECT_TRUE(Differences().empty()) << Differences();
  const uint32_t before = cached->BackgroundBuilds();
  Both([&s](Dgrmx& v) {
    const int hx = v.Y1Handle.Left + 10, hy = v.Y1Handle.Top + 10;
    v.ImageMouseDown(nullptr, mbLeft, s, hx, hy);
    v.ImageMouseMove(nullptr, s, hx, hy + 23);
    v.ImageMouseUp(nullptr, mbLeft, TShiftState(), hx, hy + 23);
  });
  EXPECT_EQ(cached->BackgroundBuilds(), before);
  EXPECT_TRUE(Differences().empty()) << Differences();
  // A new frame after the level cursor moved: the copy is made again.
  Both([](Dgrmx& v) {
    for (int i = 1500; i < 1550; ++i) v.AddSample(Wave(i));
  });
  Redraw();
  Both([&s](Dgrmx& v) {
    const int hx = v.Y1Handle.Left + 10, hy = v.Y1Handle.Top + 10;
    v.ImageMouseDown(nullptr, mbLeft, s, hx, hy);
    v.ImageMouseMove(nullptr, s, hx, hy - 41);
    v.ImageMouseUp(nullptr, mbLeft, TShiftState(), hx, hy - 41);
  });
  EXPECT_TRUE(Differences().empty()) << Differences();
}

// Diagramx: the two views on one panel, the FFT split and its share through
// resizes and splitter moves, the spectra shown in the FFT view, and the
// chart print through the print interface (preview pages and a PDF).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>

#include "core/forms/Oscx_print_preview.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"
#include "scope/Diagramx/Diagramx.h"
#include "tests/core/forms/print/PrintFixture.h"

namespace {

// These tests drive a real Diagramx built on a panel inside a form and read back its public state:
// image sizes, axis limits, spectrum bins and printed text. ChartPanel supplies the form, panel
// and four-channel chart, and FillTimeView feeds the Signals wave shapes into the time view, from
// which ComputeFft takes its input. The streaming test bypasses that view and pushes samples
// straight into the FFT window. The print fixture reuses the same helpers and compares the
// on-screen view before and after a page is drawn.
constexpr double kPi = 3.14159265358979323846;
// The FFT length, 2^15. Bin 0 Hz sits at N / 2 = 16384, so negative frequencies lie below that
// index and positive ones above it.
constexpr int N = 32768;

// The form owns the panel, so panel is a plain pointer that is valid only while form lives.
class ChartPanel {
 public:
  ChartPanel(int w = 800, int h = 600) {
    UiTest::EnsureApplication();
    form = std::make_unique<TForm>(Application);
    panel = new TPanel(form.get());
    panel->Parent = form.get();
    panel->BevelOuter = bvNone;  // client area = panel
    panel->SetBounds(0, 0, w, h);
    chart = std::make_unique<Diagramx>(panel, 4, 40002);
  }
  // The chart goes first, while the panel it was built on still exists; the form then takes the
  // panel with it.
  ~ChartPanel() {
    chart.reset();
    form.reset();
  }
  std::unique_ptr<TForm> form;
  TPanel* panel = nullptr;
  std::unique_ptr<Diagramx> chart;
};

// Passes f the sample index and a channel index from 0 to 3. The array has one value for each of
// the four channels ChartPanel asks for.
void FillTimeView(Diagramx& d, int n, double (*f)(int, int)) {
  for (int i = 0; i < n; ++i) {
    const double v[4] = {f(i, 0), f(i, 1), f(i, 2), f(i, 3)};
    d.TimeView->AddSample(v);
  }
}

// Channels 1 and 2 run exactly 100 whole cycles over N samples, so their energy falls into single
// bins without leaking into neighbours. The default channel is a sawtooth from 0 to 0.49 that
// restarts every 50 samples.
double Signals(int i, int ch) {
  switch (ch) {
    case 0: return 1.0;                                // constant
    case 1: return std::cos(2 * kPi * 100 * i / N);    // bin 100
    case 2: return std::sin(2 * kPi * 100 * i / N);
    default: return 0.01 * (i % 50);
  }
}

}  // namespace

TEST(OscChart, NewChartFillsThePanelWithAnEmptyTimeView) {
  ChartPanel p;
  Diagramx& d = *p.chart;
  ASSERT_FALSE(d.Inert());
  EXPECT_EQ(d.TimeView->Image->Width, 800);
  EXPECT_EQ(d.TimeView->Image->Height, 600);
  EXPECT_FALSE(d.FftShown());
  EXPECT_FALSE(d.Splitter->Visible);
  // Already laid out at half of the 600 pixel panel although it is still hidden.
  EXPECT_EQ(d.FftView->Image->Height, 300);
  d.TimeView->Redraw();
  // With no samples to scale to, a redraw falls back to 0 to 40 on the time axis and -1 to 1 on
  // the value axes.
  EXPECT_DOUBLE_EQ(d.TimeView->TimeMin, 0.0);
  EXPECT_DOUBLE_EQ(d.TimeView->TimeMax, 40.0);
  EXPECT_EQ(d.TimeView->Channels[0].Max, 1.0);
  EXPECT_EQ(d.TimeView->Channels[0].Min, -1.0);
  EXPECT_GT(d.TimeView->PlotWidth, 600);
  EXPECT_EQ(d.FftView->ChannelCount, 2);
  EXPECT_EQ(d.FftView->Title, L"FFT");
  EXPECT_EQ(d.FftView->TimeUnit, L"f");
  EXPECT_EQ(d.FftView->TitleMode, 1);
  EXPECT_EQ(d.FftView->RightAxisChannel, 1);
  EXPECT_EQ(d.FftView->TriggerOffset, N / 2);
  EXPECT_EQ(d.FftView->SampleCount(), N);
  EXPECT_EQ(d.PrintFft, 0);
}

TEST(OscChart, FiveChannelsLeaveTheChartInert) {
  UiTest::MessageBoxRecorder boxes;
  UiTest::EnsureApplication();
  auto form = std::make_unique<TForm>(Application);
  auto* panel = new TPanel(form.get());
  panel->Parent = form.get();
  // Declared after form, so it is destroyed before the form and its panel.
  Diagramx d(panel, 5, 40002);
  EXPECT_TRUE(d.Inert());
  EXPECT_EQ(boxes.Count(), 1);
  // An inert chart must still accept these calls, and PrintChart must still return an object, one
  // that reports no channels.
  d.ComputeFft();
  d.ShowFft(true);
  d.SetSamplePeriod(0.1);
  EXPECT_EQ(d.PrintChart()->TimeView()->ChannelCount(), 0);
}

TEST(OscChart, FftSplitKeepsItsShare) {
  ChartPanel p;
  Diagramx& d = *p.chart;
  d.ShowFft(true);
  EXPECT_TRUE(d.FftShown());
  EXPECT_TRUE(d.Splitter->Visible);
  EXPECT_EQ(d.FftView->Image->Height, 300);
  EXPECT_EQ(d.FftView->Image->Top, 300);
  // The 8 pixel splitter lies directly above the FFT view: 600 - 300 - 8 = 292, which is also the
  // height left to the time view.
  EXPECT_EQ(d.Splitter->Top, 292);
  EXPECT_EQ(d.Splitter->Height, 8);
  EXPECT_EQ(d.TimeView->Image->Top, 0);
  EXPECT_EQ(d.TimeView->Image->Height, 292);
  EXPECT_EQ(d.TimeView->PlotArea.Height, 292 - 38);

  // The share is kept, not the pixel height: half of 800 is 400, and 800 - 400 - 8 leaves 392.
  p.panel->Height = 800;
  EXPECT_EQ(d.FftView->Image->Height, 400);
  EXPECT_EQ(d.TimeView->Image->Height, 392);
  EXPECT_EQ(d.FftView->PlotArea.Height, 400 - 38);

  // A moved splitter sets the share the next resize keeps.
  d.Splitter->MoveBy(200);  // dragged down: the FFT view shrinks
  // 400 - 200 = 200 pixels of 800 makes the new share a quarter, so the 400 pixel panel below
  // gives the FFT view 100 and the time view 400 - 100 - 8 = 292.
  EXPECT_EQ(d.FftView->Image->Height, 200);
  EXPECT_DOUBLE_EQ(d.FftHeight, 200);
  p.panel->Height = 400;
  EXPECT_EQ(d.FftView->Image->Height, 100);
  EXPECT_EQ(d.TimeView->Image->Height, 292);

  d.ShowFft(false);
  EXPECT_FALSE(d.Splitter->Visible);
  EXPECT_EQ(d.TimeView->Image->Height, 400);
}

TEST(OscChart, SamplePeriodSetsTheBinWidth) {
  ChartPanel p;
  Diagramx& d = *p.chart;
  d.SetSamplePeriod(0.0001);
  EXPECT_DOUBLE_EQ(d.TimeView->SamplePeriod, 0.0001);
  // The bin width is 1 / (N * period): 32768 * 0.0001 s = 3.2768 s, or about 0.305 Hz per bin.
  EXPECT_DOUBLE_EQ(d.FftView->SamplePeriod, 1 / 3.2768);
  d.SetSamplePeriod(0.001);
  d.FftView->Redraw();
  // 0 Hz in the middle: about -500 .. +500 Hz.
  EXPECT_NEAR(d.FftView->TimeMin, -500, 0.1);
  EXPECT_NEAR(d.FftView->TimeMax, 500, 0.1);
}

TEST(OscChart, ComputeFftShowsBothSpectraInTheFftView) {
  ChartPanel p;
  Diagramx& d = *p.chart;
  d.ComputeFft();  // empty time view: nothing
  EXPECT_EQ(d.FftView->Samples[N / 2].Value[0], 0.0);
  FillTimeView(d, N, Signals);
  // Sources count from 1, so 1 means channel index 0; 0 means that no channel feeds that part.
  d.FftView->Channels[0].FftRealSource = 1;  // constant 1
  d.FftView->Channels[0].FftImagSource = 0;
  // Cosine as real part and sine as imaginary part form a single rotating phasor, so only bin +100
  // is filled. A cosine alone would split evenly between +100 and -100.
  d.FftView->Channels[1].FftRealSource = 2;  // e^(i 2 pi 100 n / N)
  d.FftView->Channels[1].FftImagSource = 3;
  d.ComputeFft();
  const auto& s = d.FftView->Samples;
  // The sum over N ones is N, so reading 1.0 here shows that the spectrum is scaled by 1 / N.
  EXPECT_NEAR(s[N / 2].Value[0], 1.0, 1e-9);
  EXPECT_NEAR(s[N / 2 + 1].Value[0], 0.0, 1e-9);
  EXPECT_NEAR(s[N / 2 + 100].Value[1], 1.0, 1e-9);
  EXPECT_NEAR(s[N / 2 - 100].Value[1], 0.0, 1e-9);
  EXPECT_EQ(d.FftView->RingEnd, N);
  EXPECT_GT(d.FftView->PlotWidth, 0);  // redrawn
  // The axis top lies 5 % above the peak of 1.0.
  EXPECT_NEAR(d.FftView->Channels[1].Max, 1.05, 1e-9);
}

TEST(OscChart, StreamingWindowKeepsTheNewestSamples) {
  ChartPanel p;
  Diagramx& d = *p.chart;
  // Source 4 carries the running sample number, which lets the test tell which samples the window
  // holds.
  d.FftView->Channels[0].FftRealSource = 4;
  d.FftView->Channels[1].FftRealSource = 1;
  int next = 0;
  // 328 batches of 100 make 32800 samples, 32 more than the window holds, so it ends with numbers
  // 32 to 32799, oldest first.
  for (int batch = 0; batch < 328; ++batch) {
    // Room for the batch is made before its samples are appended.
    d.ShiftFftInput(100);
    for (int i = 0; i < 100; ++i, ++next) {
      OscSample s{{1.0, 0, 0, static_cast<double>(next)}};
      d.AppendFftSample(s);
    }
  }
  d.RunFft();
  EXPECT_EQ(d.FftFill(), N);
  EXPECT_EQ(d.Fft.InputA()[0].real(), next - N);
  EXPECT_EQ(d.Fft.InputA()[N - 1].real(), next - 1);
  EXPECT_NEAR(d.FftView->Samples[N / 2].Value[1], 1.0, 1e-9);
}

// ---------------------------------------------------------------- print

namespace {

class OscChartPrint : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // Set for each test because this is a global that the preview test switches to 1 and TearDown
    // does not put back.
    OscPrintCompleteChart = 0;
    _OscxVar.OscPrintModelCode = 2;
    p = std::make_unique<ChartPanel>();
    Diagramx& d = *p->chart;
    FillTimeView(d, 5000, Signals);
    const wchar_t* names[4] = {L"Speed", L"Iq", L"Id", L"Ramp"};
    for (int ch = 0; ch < 4; ++ch) {
      // wcsncpy adds no terminator when the text fills the count, so names must stay under 24
      // characters and units under 9.
      std::wcsncpy(d.TimeView->Channels[ch].Name, names[ch], 24);
      std::wcsncpy(d.TimeView->Channels[ch].Unit, ch ? L"A" : L"rpm", 9);
    }
    std::wcsncpy(d.FftView->Channels[0].Name, L"FFT A", 24);
    std::wcsncpy(d.FftView->Channels[1].Name, L"FFT B", 24);
    d.FftView->Channels[0].FftRealSource = 2;
    d.FftView->Channels[1].FftRealSource = 3;
    d.ShowFft(true);
    // Gives the tests cursor and RMS values to compare before and after printing.
    d.TimeView->ShowTimeCursors = d.TimeView->ShowRms = 1;
    d.TimeView->Redraw();
    d.TimeView->Redraw();
  }
  void TearDown() override {
    p.reset();
    PrintTest::TearDown();
  }
  // The global print record, shared by the tests, so what one leaves in it outlives its fixture.
  static _Prw_Dat& osc() { return _OscxVar.PrwDat; }
  std::unique_ptr<ChartPanel> p;
};

}  // namespace

TEST_F(OscChartPrint, PreviewPageDrawsTheViewScaledAndLeavesTheScreenAlone) {
  Diagramx& d = *p->chart;
  Dgrmx& tv = *d.TimeView;
  // Zoomed on screen; the print draws the whole span.
  tv.AutoScale = 0;
  tv.ZoomOffset = 100;
  tv.ZoomLength = 200;
  tv.Redraw();
  // Taken after the zoomed redraw, so these are the values that rendering a page must leave
  // unchanged.
  const double zoomedMax = tv.TimeMax, rms = tv.Rms[1];
  const int left = tv.PlotLeft, width = tv.PlotWidth, grid = tv.TimeGridCount;
  const DgrmxCursor t1 = tv.CursorT1;
  OscPrintCompleteChart = 1;
  TRecordingCanvas page(5000, 7000);
  OscPrintJobPrepare(osc());
  osc().Canvas = &page;
  osc().TargetDpi = 300;
  OscRenderChartPages(osc(), d.PrintChart(), 1, PRINT_MODE_PREVIEW);
  // The record is global and page is local, so the pointer must not outlast this test.
  osc().Canvas = nullptr;
  auto has = [&](const UnicodeString& t) {
    for (const auto& op : page.Ops)
      if ((op.kind == CanvasOp::TextRect || op.kind == CanvasOp::TextOut) && op.text == t) return true;
    return false;
  };
  EXPECT_TRUE(has(L"Speed [rpm]"));      // the print's legend
  EXPECT_TRUE(has(L"CH1 Speed [rpm]"));  // the chart's own legend
  EXPECT_TRUE(has(tv.Title));
  // Whole span (5000 samples of 1 ms): time labels reach 4 s, not the
  // zoomed 0.3 s.
  double largest = 0;
  // wcstod gives 0 for text that does not start with a number, so legends do not count. The
  // signals stay within -1 to 1, which keeps their value labels well below 4.
  for (const auto& op : page.Ops)
    if (op.kind == CanvasOp::TextRect && !op.text.empty() && op.fontSize == 8)
      largest = std::max(largest, std::wcstod(op.text.c_str(), nullptr));
  EXPECT_GE(largest, 4.0);
  bool white = false, shaded = false;
  for (const auto& op : page.Ops) {
    white |= op.kind == CanvasOp::FillRect && op.brushColor == clWhite;
    shaded |= op.kind == CanvasOp::FillRect && op.brushColor == 0xB8C5C9;
  }
  EXPECT_TRUE(white);
  EXPECT_TRUE(shaded);  // the only overlay a page keeps
  // The screen view is as it was.
  EXPECT_EQ(tv.AutoScale, 0);
  EXPECT_EQ(tv.BackColor, 0xDDDDDDu);
  EXPECT_EQ(tv.TimeMax, zoomedMax);
  EXPECT_EQ(tv.TickLength, 5);
  EXPECT_EQ(tv.PlotLeft, left);
  EXPECT_EQ(tv.PlotWidth, width);
  EXPECT_EQ(tv.TimeGridCount, grid);
  EXPECT_EQ(tv.CursorT1.Pixel, t1.Pixel);
  EXPECT_EQ(tv.CursorT1.Offset, t1.Offset);
  EXPECT_EQ(tv.Rms[1], rms);
}

TEST_F(OscChartPrint, PrintsTimeAndFftPagesToPdf) {
  Diagramx& d = *p->chart;
  for (uint8_t fft : {0, 1}) {
    // The choice made through the print interface lands in the chart's own PrintFft.
    d.PrintChart()->SetPrintFft(fft);
    EXPECT_EQ(d.PrintFft, fft);
    const auto file = TempFile(fft ? "osc-chart-fft.pdf" : "osc-chart.pdf");
    Printer()->SetPdfOutput(file.wstring());
    const int left = d.TimeView->PlotLeft, width = d.TimeView->PlotWidth;
    const DgrmxCursor t1 = d.TimeView->CursorT1;
    ASSERT_TRUE(PrintOscChart(osc(), d.PrintChart()));
    const std::string pdf = ReadAll(file);
    EXPECT_EQ(CountPdfPages(pdf), fft ? 2 : 1);
    EXPECT_GT(pdf.size(), 2000u);
    // What the pages say, read back from the file.
    const auto pages = UiTest::PdfPageTexts(file.wstring());
    // Stops here on a wrong page count, because the checks below index pages directly.
    ASSERT_EQ(pages.size(), fft ? 2u : 1u);
    auto has = [&](std::size_t page, const UnicodeString& t) {
      return std::find(pages[page].begin(), pages[page].end(), t) != pages[page].end();
    };
    // rfind with position 0 can match only at the start, so this counts the texts that begin with
    // the prefix.
    auto starting = [&](std::size_t page, const UnicodeString& prefix) {
      return std::count_if(pages[page].begin(), pages[page].end(),
                           [&](const UnicodeString& t) { return t.rfind(prefix, 0) == 0; });
    };
    for (std::size_t page = 0; page < pages.size(); ++page) {
      EXPECT_EQ(starting(page, L"Ore: "), 1) << page;
      EXPECT_EQ(starting(page, L"Data: "), 1) << page;
    }
    EXPECT_TRUE(has(0, OscModelTitleText(2)));
    EXPECT_TRUE(has(0, L"CH1 Speed [rpm]"));
    for (const wchar_t* legend : {L"Speed [rpm]", L"Iq [A]", L"Id [A]", L"Ramp [A]"}) EXPECT_TRUE(has(0, legend));
    // Holds in both passes: the FFT view is shown on screen throughout, yet its legends appear
    // only on the second page, and only when PrintFft is 1.
    EXPECT_FALSE(has(0, L"FFT A"));
    if (fft) {
      EXPECT_TRUE(has(1, L"FFT A"));
      EXPECT_TRUE(has(1, L"FFT B"));
      EXPECT_FALSE(has(1, L"Speed [rpm]"));
    }
    EXPECT_EQ(d.TimeView->PlotLeft, left);
    EXPECT_EQ(d.TimeView->PlotWidth, width);
    EXPECT_EQ(d.TimeView->CursorT1.Pixel, t1.Pixel);
    EXPECT_EQ(d.TimeView->CursorT1.Value, t1.Value);
    EXPECT_EQ(d.TimeView->BackColor, 0xDDDDDDu);
  }
}

// The oscilloscope chart print with a stand-in chart, and the preview's
// zoom, scroll layout and paper.
#include <stdexcept>

#include "PrintFixture.h"
#include "StubChart.h"
#include "core/forms/Oscx_print_preview.h"
#include "core/forms/print_preview.h"

namespace {

// Draws the chart pages on a recording canvas or into a PDF and checks what was drawn, then checks
// the preview's arithmetic on plain numbers. The chart tests share the print data behind osc(), so
// SetUp first gives the chart globals known values. Page() prepares that data, lends it a local
// canvas and renders one page: 1 is the time chart, 2 the FFT chart. The stub chart counts its
// draws and keeps the settings it had while drawing. The zoom, layout and paper tests use neither
// the fixture nor a chart.
class ChartPrintTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    OscPrintCompleteChart = 0;
    OscChartToPrint = nullptr;
    // Code 2 gives the title that the page-one test looks for.
    _OscxVar.OscPrintModelCode = 2;
  }
  static _Prw_Dat& osc() { return _OscxVar.PrwDat; }
  // Draws a page in preview mode on a recording canvas.
  std::vector<CanvasOp> Page(StubChart& chart, uint32_t page) {
    TRecordingCanvas c(2000, 3000);
    OscPrintJobPrepare(osc());
    osc().TimeText = L"08:09:10";
    osc().Canvas = &c;
    OscRenderChartPages(osc(), &chart, page, PRINT_MODE_PREVIEW);
    // The canvas dies with this call while osc() lives on, so its address must not stay behind.
    osc().Canvas = nullptr;
    return c.Ops;
  }
};

TEST_F(ChartPrintTest, PageOneHasHeaderTitleChartAndLabelledLegend) {
  StubChart chart(4);
  auto ops = Page(chart, 1);
  auto texts = Texts(ops);
  auto has = [&](const UnicodeString& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has(L"Ore: 08:09:10"));
  EXPECT_TRUE(has(L"Azionamento KELVO"));
  for (int ch = 1; ch <= 4; ++ch) EXPECT_TRUE(has(L"CH " + std::to_wstring(ch))) << ch;
  EXPECT_TRUE(has(L"Sig1 [rpm]"));
  EXPECT_TRUE(has(L"Sig2 [A]"));
  EXPECT_EQ(chart.time.draws, 1);
  EXPECT_EQ(chart.fft.draws, 0);

  // The chart sits 3 mm inside a box 60 % of the printable height.
  PrintPageGeometry(96, osc());
  // 13 mm at 96 dpi are 49.13 pixels. The drawing starts at the whole pixel, 49, so x is cut in
  // the same way below.
  EXPECT_NEAR(osc().MarginHorz, 13 * 96 / 25.4, 1e-3);
  const int x = static_cast<int>(osc().MarginHorz);
  const int W = static_cast<int>(osc().PrintableWidth), H = static_cast<int>(osc().PrintableHeight);
  // 3 mm are 11.3 pixels and count as 11, which makes the chart 22 pixels narrower and lower than
  // its box.
  const int mm3 = static_cast<int>(MmToPixels(3, 96));
  EXPECT_EQ(chart.time.lastRect.Left, x + mm3);
  EXPECT_EQ(chart.time.lastRect.Width(), W - 2 * mm3);
  EXPECT_EQ(chart.time.lastRect.Height(), H * 60 / 100 - 2 * mm3);
  bool framed = false;
  // The frame is looked up by its coordinates, because the title band and the legend boxes are
  // frames too.
  for (const auto& op : ops)
    if (op.kind == CanvasOp::FrameRect && op.args[0] == x && op.args[2] == x + W &&
        op.args[1] == chart.time.lastRect.Top - mm3 && op.args[3] == op.args[1] + H * 60 / 100)
      framed = true;
  EXPECT_TRUE(framed);
}

TEST_F(ChartPrintTest, FourChannelsMakeTwoLegendRowsOfTwo) {
  StubChart chart(4);
  auto ops = Page(chart, 1);
  std::vector<TPoint> boxes;  // legend boxes: framed, below the chart
  for (const auto& op : ops)
    if (op.kind == CanvasOp::FrameRect && op.args[1] > chart.time.lastRect.Bottom) boxes.push_back({op.args[0], op.args[1]});
  // The boxes are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].y, boxes[1].y);
  EXPECT_EQ(boxes[2].y, boxes[3].y);
  EXPECT_GT(boxes[2].y, boxes[0].y);
  EXPECT_EQ(boxes[0].x, boxes[2].x);
  EXPECT_GT(boxes[1].x, boxes[0].x);
  // Colour samples are raised, outlined button faces in the channel colour.
  int red = 0;
  for (const auto& op : ops)
    if (op.kind == CanvasOp::Polygon && op.brushColor == clRed) ++red;
  EXPECT_GE(red, 1);
}

TEST_F(ChartPrintTest, FftPageHasNoTitleNoLabelsAndNoUnits) {
  StubChart chart(2);
  auto texts = Texts(Page(chart, 2));
  EXPECT_EQ(chart.fft.draws, 1);
  EXPECT_EQ(chart.time.draws, 0);
  for (const auto& t : texts) {
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The bracket of a unit is searched for in the whole text.
    EXPECT_EQ(t.rfind(L"CH ", 0), UnicodeString::npos) << t;
    EXPECT_EQ(t.find(L"["), UnicodeString::npos) << t;
    EXPECT_NE(t, L"Azionamento KELVO");
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"FFT1"), texts.end());
}

TEST_F(ChartPrintTest, CompleteChartAndWhiteBackgroundOnlyWhileDrawing) {
  StubChart chart(1);
  for (uint8_t complete : {0, 1}) {
    OscPrintCompleteChart = complete;
    // Both starting values differ from what the second pass needs while drawing, whole span and
    // white. That lets the checks after the page tell a restored setting from one that was left
    // changed.
    chart.time.SetWholeSpan(0);
    chart.time.SetBackColour(clNavy);
    Page(chart, 1);
    EXPECT_EQ(chart.time.wholeWhileDrawing, complete);
    EXPECT_EQ(chart.time.backWhileDrawing, clWhite);
    EXPECT_EQ(chart.time.GetWholeSpan(), 0);
    EXPECT_EQ(chart.time.GetBackColour(), clNavy);
  }
}

TEST_F(ChartPrintTest, ModelTitlesByFamilyCode) {
  struct Case {
    uint8_t code;
    const wchar_t* title;
  } cases[] = {{1, L"Azionamento KVN"},      {2, L"Azionamento KELVO"}, {3, L"Azionamento BRASKY"},
               {4, L"Azionamento KELVO EVO"}, {6, L"Azionamento BRASKY EVO"}, {7, L"Azionamento ZEB"},
               {9, L"Azionamento YOL"},      {5, L""},                  {8, L""}};
  for (const auto& c : cases) EXPECT_EQ(OscModelTitleText(c.code), c.title);
  Settings.UiLanguage = 1;
  EXPECT_EQ(OscModelTitleText(9), L"Drive YOL");
  // An unnamed family still gets its framed band.
  Settings.UiLanguage = 0;
  _OscxVar.OscPrintModelCode = 5;
  StubChart chart(1);
  auto withBand = Page(chart, 1);
  auto withoutBand = Page(chart, 2);
  auto frames = [](const std::vector<CanvasOp>& ops) {
    int n = 0;
    for (const auto& op : ops) n += op.kind == CanvasOp::FrameRect;
    return n;
  };
  // The model band belongs to page 1. With one channel the other frames are the same on both
  // pages, so the difference of one is the band of the empty title.
  EXPECT_EQ(frames(withBand), frames(withoutBand) + 1);
}

TEST_F(ChartPrintTest, PrintsOneOrTwoPagesToPdf) {
  for (uint8_t fft : {0, 1}) {
    StubChart chart(3);
    chart.printFft = fft;
    const auto file = TempFile(fft ? "chart-fft.pdf" : "chart.pdf");
    Printer()->SetPdfOutput(file.wstring());
    // A value other than 13, so the check below fails if the print just keeps the margin it finds.
    osc().MarginHorzMm = 30;
    ASSERT_TRUE(PrintOscChart(osc(), &chart));
    EXPECT_EQ(osc().MarginHorzMm, 13);  // the print sets its own margins
    EXPECT_EQ(CountPdfPages(ReadAll(file)), fft ? 2 : 1);
    EXPECT_EQ(chart.time.draws, 1);
    EXPECT_EQ(chart.fft.draws, fft ? 1 : 0);
    EXPECT_EQ(OscChartToPrint, &chart);
    EXPECT_FALSE(Printer()->Printing());
  }
}

TEST_F(ChartPrintTest, FailingChartAbortsThePrintAndRestoresTheView) {
  StubChart chart(1);
  chart.time.throwOnDraw = true;
  chart.time.SetBackColour(clNavy);
  const auto file = TempFile("chart-fail.pdf");
  Printer()->SetPdfOutput(file.wstring());
  EXPECT_THROW(PrintOscChart(osc(), &chart), std::runtime_error);
  EXPECT_FALSE(Printer()->Printing());
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(chart.time.GetBackColour(), clNavy);
  // The chart is still set to throw, so a plain false also shows that the print gives up before
  // drawing it.
  Printer()->ClearPdfOutput();
  EXPECT_FALSE(PrintOscChart(osc(), &chart));  // no printer, no PDF target
}

// ---------------------------------------------------------------- preview helpers

TEST(PreviewZoom, BaseResolutionAndFitPositions) {
  // Divisions drop the fraction: 502 x 254 / 2100 is 60.7 and counts as 60. The paper is A4 in
  // tenths of a millimetre, and 254 of them make an inch.
  EXPECT_EQ(PreviewBaseResolution(502), 58);  // 502 x 254 / 2100 = 60, less 2
  EXPECT_EQ(PreviewBaseResolution(10), 1);    // never 0
  EXPECT_EQ(PreviewResolution(100, 58), 58);
  EXPECT_EQ(PreviewResolution(250, 58), 145);
  EXPECT_EQ(PreviewFitWidthPosition(502, 58), 100);
  EXPECT_EQ(PreviewFitWidthPosition(1004, 58), 205);        // (121 - 2) x 100 / 58
  // Fitting the height takes no 2 off, unlike fitting the width. For a height of 100 the sum would
  // give 8 x 100 / 58 = 13, which the lower limit raises to 20.
  EXPECT_EQ(PreviewFitHeightPosition(700, 58), 101);        // 700 x 254 / 2970 = 59; x 100 / 58
  EXPECT_EQ(PreviewFitHeightPosition(100, 58), 20);         // clamped to the minimum
  EXPECT_EQ(PreviewFitWidthPosition(20000, 58), 400);       // and the maximum
  int w, h;
  // The page size comes from the printer, so installed ones are ignored to get the fallback page,
  // 793 x 1122 pixels at 96 dpi. The switch belongs to the shared printer and is turned back at
  // the end.
  Printer()->IgnoreSystemPrinters(true);
  PreviewPageSize(96, w, h);
  EXPECT_EQ(w, 2976 * 96 / 360);
  EXPECT_EQ(h, 4209 * 96 / 360);
  Printer()->IgnoreSystemPrinters(false);
}

TEST(PreviewLayoutTest, BarsAppearWhereThePageIsLargerAndOffsetsFollow) {
  struct Case {
    int pageW, pageH, posX, posY;
    bool barX, barY;
    int imgW, imgH, offX, offY, outPosX, outPosY;
  } cases[] = {
      // Small page: centred, no bars.
      {300, 400, 0, 0, false, false, 500, 600, 100, 100, 0, 0},
      // Tall page: vertical bar takes 16 from the width; position clamped.
      {300, 900, 0, 999, false, true, 484, 600, 92, -300, 0, 300},
      // Page fits the width only without the vertical bar: both bars.
      {490, 900, 5, 10, true, true, 484, 584, -5, -10, 5, 10},
      // Exactly the image size: no bars, no offset.
      {500, 600, 7, 7, false, false, 500, 600, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The two bars depend on each other. In the third case the height of 900 needs the vertical
    // bar, which leaves 500 - 16 = 484 for a page 490 wide, so the horizontal bar appears as well
    // and takes 16 from the height. Without a bar the page is centred, (484 - 300) / 2 = 92; with
    // one the offset is minus the position, which is limited to page less image, 900 - 600 = 300.
    const PreviewLayout l = PreviewComputeLayout(500, 600, 16, c.pageW, c.pageH, c.posX, c.posY);
    EXPECT_EQ(l.BarX, c.barX) << c.pageW << "x" << c.pageH;
    EXPECT_EQ(l.BarY, c.barY);
    EXPECT_EQ(l.ImageWidth, c.imgW);
    EXPECT_EQ(l.ImageHeight, c.imgH);
    EXPECT_EQ(l.OffsetX, c.offX);
    EXPECT_EQ(l.OffsetY, c.offY);
    EXPECT_EQ(l.PosX, c.outPosX);
    EXPECT_EQ(l.PosY, c.outPosY);
  }
}

TEST(PreviewPaper, DeskPageAndShadowOrWhiteWhenThePageCoversTheImage) {
  TRecordingCanvas small(500, 600);
  PreviewPaintPaper(&small, 500, 600, 300, 400, 100, 100);
  auto fills = small.OfKind(CanvasOp::FillRect);
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(fills[0].brushColor, clSilver);
  // The page spans 100 to 400 across and 100 to 500 down. Its shadow is 4 pixels wide and starts 4
  // pixels further in, so the two strips meet in the lower right corner.
  EXPECT_EQ(fills[1].args, (std::vector<int>{400, 104, 404, 504}));  // right shadow
  EXPECT_EQ(fills[2].args, (std::vector<int>{104, 500, 404, 504}));  // bottom shadow
  EXPECT_EQ(fills[1].brushColor, clBlack);
  auto page = small.OfKind(CanvasOp::Rectangle);
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0].args, (std::vector<int>{100, 100, 400, 500}));
  EXPECT_EQ(page[0].brushColor, clWhite);
  EXPECT_EQ(page[0].penColor, clBlack);

  TRecordingCanvas big(500, 600);
  // From -10, -20 the page reaches to 790 and 1080, past the image on all sides. No desk, edge or
  // shadow can show, and one white fill is enough.
  PreviewPaintPaper(&big, 500, 600, 800, 1100, -10, -20);
  ASSERT_EQ(big.Ops.size(), 1u);
  EXPECT_EQ(big.Ops[0].brushColor, clWhite);
}

}  // namespace

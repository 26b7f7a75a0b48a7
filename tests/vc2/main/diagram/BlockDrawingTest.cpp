// The nine block kinds drawn on a real bitmap (written to
// $FVS_DIAGRAM_PNG_DIR when set, for a look by eye), the picture's
// transparency, the mini chart and the frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "vc2/main/Vc2Diagram.h"

namespace {

// A 24-bit BMP of w × h: a blue disc on a magenta ground (the lower-left
// pixel, so the ground is transparent).
std::vector<uint8_t> DiscBmp(int w, int h) {
  // BMP rows are padded to a multiple of 4 bytes: for w = 30, 90 bytes become 92, and a 30-row
  // picture takes 54 + 92 * 30 = 2814 bytes.
  const int stride = (w * 3 + 3) & ~3;
  const uint32_t size = 54 + stride * h;
  std::vector<uint8_t> b(size, 0);
  // The header fields sit at offsets that need not be aligned, such as 2 and 10, so they are
  // copied in rather than assigned through a cast pointer.
  auto put32 = [&](int off, uint32_t v) { std::memcpy(&b[off], &v, 4); };
  auto put16 = [&](int off, uint16_t v) { std::memcpy(&b[off], &v, 2); };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  // The pixels start after the 14-byte file header and the 40-byte info header.
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  put16(26, 1);
  put16(28, 24);
  put32(34, stride * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &b[54 + y * stride + x * 3];  // bottom-up rows, BGR
      const double dx = x - w / 2.0, dy = y - h / 2.0;
      // The disc's radius is a third of the width. For 30 x 30 it is 10 around (15, 15), so pixel
      // (0, 0), at squared distance 450, stays ground.
      const bool disc = dx * dx + dy * dy < (w / 3.0) * (w / 3.0);
      p[0] = 255;
      p[1] = 0;
      p[2] = disc ? 0 : 255;
    }
  return b;
}

// One entry a language: Italian, English, French, Chinese. kSpeed and kReg are the first and
// second line of one caption, so the word each holds changes with the language's word order.
const wchar_t* const kRamps[4] = {L"Rampe", L"Ramps", L"Rampes", L"坡道"};
const wchar_t* const kSpeed[4] = {L"Regolatore", L"Speed", L"Régulateur", L"速度"};
const wchar_t* const kReg[4] = {L"Velocità", L"Regulator", L"Vitesse", L"调节器"};
const wchar_t* const kPlus[1] = {L"+"};
const wchar_t* const kMinus[1] = {L"-"};
// The choices lie in one block of fixed 12-character cells, two a language; the longest,
// "Analogique", fits with its terminator. English "Digital" starts at (1 * 2 + 1) * 12 = 36. A
// change of cell size or count must also reach ChoiceStride and ChoiceCount below.
const wchar_t kChoices[4][2][12] = {{L"Analogico", L"Digitale"}, {L"Analog", L"Digital"},
                                    {L"Analogique", L"Numérique"}, {L"模拟", L"数字"}};

// Gives each test fresh globals and zeroed settings with the language index at 1. The settings are
// cleared after GlobvarInit, so nothing it may have put there stays.
class BlockDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    std::memset(&Settings, 0, sizeof(Settings));
    Settings.UiLanguage = 1;
    UiTest::EnsureApplication();
  }
  void TearDown() override { GlobvarDone(); }
};

}  // namespace

// Draws the nine kinds side by side and probes single pixels of blocks 0, 3 and 5; the other kinds
// have only to draw without failing.
TEST_F(BlockDrawingTest, EveryKindDrawsAndPicturesAreTransparent) {
  // The blocks keep bare pointers into these bytes and the sample arrays, so both must stay in
  // place until the drawing loop is done.
  const std::vector<uint8_t> bmpBytes = DiscBmp(30, 30);
  static double xs[20], resp[20], ref[20];
  for (int i = 0; i < 20; ++i) {
    xs[i] = i;
    ref[i] = i < 2 ? 0 : 1;
    // A damped answer to the step at sample 2: 0 there, about 0.97 at sample 5 and an overshoot to
    // about 1.15 at sample 7.
    resp[i] = i < 2 ? 0 : 1 - std::exp(-(i - 2) / 3.0) * std::cos((i - 2) / 2.0);
  }
  std::vector<DiagramBlock> blocks(9);
  for (auto& b : blocks) {
    b = {};
    b.FontSize = 8;
    b.Value = -1;
  }
  blocks[0].Kind = BlockChart; blocks[0].Text1 = kSpeed; blocks[0].Text2 = kReg;
  blocks[0].Data1 = xs; blocks[0].Data2 = resp; blocks[0].Data3 = ref; blocks[0].ValueCount = 20;
  blocks[0].Width = 110; blocks[0].Height = 100;
  blocks[1].Kind = BlockChoice; blocks[1].Text1 = kRamps; blocks[1].Choices = &kChoices[0][0][0];
  blocks[1].ChoiceStride = 12; blocks[1].ChoiceCount = 2; blocks[1].ValueCount = 2;
  blocks[1].Width = 110; blocks[1].Height = 70;
  blocks[2].Kind = BlockPicture; blocks[2].Text1 = kRamps; blocks[2].Color1 = kDiagAmber;
  blocks[2].Color2 = kDiagPaleGreen; blocks[2].Data1 = bmpBytes.data();
  blocks[2].PictureSize = static_cast<uint32_t>(bmpBytes.size()); blocks[2].Width = 75; blocks[2].Height = 75;
  blocks[3].Kind = BlockBarePicture; blocks[3].Color1 = kDiagAmber; blocks[3].Color2 = kDiagPaleGreen;
  blocks[3].Data1 = bmpBytes.data(); blocks[3].PictureSize = static_cast<uint32_t>(bmpBytes.size());
  blocks[3].Width = 40; blocks[3].Height = 40;
  blocks[4].Kind = BlockJunction; blocks[4].Text1 = kPlus; blocks[4].Text4 = kMinus;
  blocks[4].Color1 = clBlack; blocks[4].Color2 = clWhite; blocks[4].Color3 = clBlack; blocks[4].FontSize = 14;
  blocks[4].Width = 18; blocks[4].Height = 18;
  blocks[5].Kind = BlockLabel; blocks[5].Text1 = kSpeed; blocks[5].Text2 = kReg; blocks[5].Color1 = kDiagAmber;
  blocks[5].Color2 = clWhite; blocks[5].Color3 = kDiagNavy; blocks[5].Width = 90; blocks[5].Height = 45;
  blocks[6].Kind = BlockRoundLabel; blocks[6].Text1 = kRamps; blocks[6].Color2 = kDiagPaleGreen;
  blocks[6].Color3 = clBlack; blocks[6].Width = 80; blocks[6].Height = 30;
  blocks[7].Kind = BlockGainChart; blocks[7].Text1 = kSpeed; blocks[7].Data1 = xs; blocks[7].Data2 = resp;
  blocks[7].Data3 = ref; blocks[7].ValueCount = 20; blocks[7].Width = 110; blocks[7].Height = 110;
  blocks[8].Kind = BlockGearRatio; blocks[8].Text1 = kReg; blocks[8].Value = 0; blocks[8].Width = 110;
  blocks[8].Height = 90;
  // The drive values go into image 0 before the drawing loop runs.
  uint16_t kp = 125;
  std::memcpy(_VC2.DriveImage[0] + 1370, &kp, 2);
  uint32_t num = 3, den = 7;
  std::memcpy(_VC2.DriveImage[0] + 1468, &num, 4);
  std::memcpy(_VC2.DriveImage[0] + 1472, &den, 4);

  TBitmap bmp;
  bmp.SetSize(620, 260);
  TCanvas* c = bmp.Canvas();
  c->Brush->Color = clWhite;
  c->FillRect(TRect(0, 0, 620, 260));
  int x = 10, y = 10;
  std::vector<TRect> rects;
  for (auto& b : blocks) {
    // Starts a new row when a block would pass x = 610. The first six fit; the seventh, at 573 and
    // 80 wide, moves to x = 10, y = 135. The row step of 125 clears the tallest block, 110.
    if (x + b.Width > 610) {
      x = 10;
      y += 125;
    }
    b.X = static_cast<int16_t>(x);
    b.Y = static_cast<int16_t>(y);
    // Kept in block order, so the checks below find a block's rectangle by its index.
    rects.push_back(BlockRect(b, 0, 0));
    DrawDiagramBlock(c, &b, 0, rects.back());
    x += b.Width + 20;
  }
  if (const char* dir = std::getenv("FVS_DIAGRAM_PNG_DIR")) {
    const std::string path = std::string(dir) + "/blocks.png";
    bmp.SaveToPngFile(UnicodeString(path.begin(), path.end()));
  }
  // The bare picture's ground is transparent: its centre is the disc, its
  // corner area the block's own fill.
  const TRect bare = rects[3];
  // Opaque ground would show magenta at the second point.
  EXPECT_EQ(ColorToRGB(c->GetPixel((bare.Left + bare.Right) / 2, (bare.Top + bare.Bottom) / 2)), clBlue);
  EXPECT_EQ(ColorToRGB(c->GetPixel(bare.Left + 6, bare.Top + 6)), kDiagPaleGreen);
  // The chart block's side strips are olive.
  EXPECT_EQ(ColorToRGB(c->GetPixel(rects[0].Left + 6, rects[0].Top + 50)), kDiagStripOlive);
  // The normal frame: white top band, grey right band.
  EXPECT_EQ(ColorToRGB(c->GetPixel(rects[5].Left + 20, rects[5].Top + 1)), clWhite);
}

// Uses a recording canvas, so the curves are compared by exact points instead of pixels.
TEST_F(BlockDrawingTest, MiniChartScalesCurvesIntoItsPlotAreaAndSurvivesFlatData) {
  TRecordingCanvas c;
  const double xs[3] = {0, 1, 2}, resp[3] = {0, 2, 4}, ref[3] = {0, 4, 4};
  DrawMiniChart(&c, TRect(0, 0, 108, 58), xs, resp, ref, 3);
  const auto lines = c.OfKind(CanvasOp::Polyline);
  // Stops the test here, since the indexing below needs two polylines.
  ASSERT_GE(lines.size(), 2u);
  // Plot area (4, 4, 104, 54): reference (blue) then response (red).
  const CanvasOp& blue = lines[lines.size() - 2];
  const CanvasOp& red = lines.back();
  EXPECT_EQ(blue.penColor, clBlue);
  EXPECT_EQ(red.penColor, clRed);
  // x maps 0..2 onto 4..104 and y maps 0..4 onto 54 up to 4, so the response's 2 lands at 54 - 50
  // * 2 / 4 = 29. The first point is expected twice.
  EXPECT_EQ(blue.points, (std::vector<TPoint>{{4, 54}, {4, 54}, {54, 4}, {104, 4}}));
  EXPECT_EQ(red.points, (std::vector<TPoint>{{4, 54}, {4, 54}, {54, 29}, {104, 4}}));
  // Drops the first chart's lines, so back() below belongs to the flat one.
  c.Clear();
  const double flat[3] = {1, 1, 1};
  DrawMiniChart(&c, TRect(0, 0, 108, 58), flat, flat, flat, 3);
  // Both axes have a range of 0 here; the points must fall on the plot's lower-left corner instead
  // of being divided by zero.
  EXPECT_EQ(c.OfKind(CanvasOp::Polyline).back().points.back(), TPoint(4, 54));
  double mx, mn, rg;
  // The extremes lie inside the array, not at its ends, and the range is 5 - (-1) = 6.
  const double v[4] = {3, -1, 5, 2};
  SampleRange(v, 4, mx, mn, rg);
  EXPECT_EQ(mx, 5);
  EXPECT_EQ(mn, -1);
  EXPECT_EQ(rg, 6);
}

TEST_F(BlockDrawingTest, HighlightAndNormalFramesTouchOnlyTheFrame) {
  TRecordingCanvas c;
  DiagramBlock b{};
  b.X = 5;
  b.Y = 6;
  b.Width = 50;
  b.Height = 40;
  // The offset is added to the block's position, so the frame's rectangle runs from (15, 16) to
  // (65, 56).
  HighlightBlock(&c, &b, 10, 10);
  // Without any recorded operation the loop below would pass unnoticed.
  ASSERT_FALSE(c.Ops.empty());
  for (const auto& op : c.Ops) {
    EXPECT_EQ(op.kind, CanvasOp::Polygon);
    EXPECT_EQ(op.penColor, clBlue);
    for (const auto& p : op.points) {
      EXPECT_TRUE(p.x >= 15 && p.x <= 65 && p.y >= 16 && p.y <= 56);
      // Within 3 pixels of an edge.
      EXPECT_TRUE(p.x <= 18 || p.x >= 62 || p.y <= 19 || p.y >= 53) << p.x << "," << p.y;
    }
  }
  // The blue highlight operations must go first, or the check for black would meet them.
  c.Clear();
  UnhighlightBlock(&c, &b, 10, 10);
  for (const auto& op : c.Ops) EXPECT_EQ(op.penColor, clBlack);
}

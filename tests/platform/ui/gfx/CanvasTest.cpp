// Image canvas: the pixel rules window code relies on (edges, pen modes,
// styled lines, flood fill, clipping, copying).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sys/LineSteps.h"
#include "platform/ui/Graphics.h"

namespace {

// A bitmap filled with one colour.
struct Surface {
  TBitmap bmp;
  TCanvas* c;
  Surface(int w, int h, TColor fill = clWhite) {
    bmp.SetSize(w, h);
    c = bmp.Canvas();
    c->Brush->Color = fill;
    c->FillRect(Rect(0, 0, w, h));
  }
  TColor At(int x, int y) { return c->Pixels[x][y]; }
  int Count(TColor col, const TRect& r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += At(x, y) == col;
    return n;
  }
  // A picture with many different colours, so a pen mode that does not
  // restore exactly shows.
  void Pattern() {
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x) c->Pixels[x][y] = RGB(x * 7, y * 5, (x ^ y) * 3);
  }
  std::vector<TColor> Snapshot() {
    std::vector<TColor> v;
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x) v.push_back(At(x, y));
    return v;
  }
};

TEST(ImageCanvas, RectangleCoversLeftTopButNotRightBottomEdge) {
  Surface s(20, 20);
  s.c->Pen->Color = clRed;
  s.c->Brush->Color = clBlue;
  s.c->Rectangle(2, 3, 10, 12);
  EXPECT_EQ(s.At(2, 3), clRed);
  EXPECT_EQ(s.At(9, 3), clRed);    // right edge is x2 - 1
  EXPECT_EQ(s.At(9, 11), clRed);   // bottom edge is y2 - 1
  EXPECT_EQ(s.At(10, 5), clWhite);
  EXPECT_EQ(s.At(5, 12), clWhite);
  EXPECT_EQ(s.At(5, 6), clBlue);
  EXPECT_EQ(s.Count(clRed, Rect(0, 0, 20, 20)), 2 * 8 + 2 * 7);
  EXPECT_EQ(s.Count(clBlue, Rect(0, 0, 20, 20)), 6 * 7);
}

TEST(ImageCanvas, RectangleWithoutPenFillsOneLessAndFillRectIsExclusive) {
  Surface s(20, 20);
  s.c->Pen->Style = psClear;
  s.c->Brush->Color = clBlue;
  s.c->Rectangle(2, 2, 10, 10);
  EXPECT_EQ(s.Count(clBlue, Rect(0, 0, 20, 20)), 7 * 7);
  EXPECT_EQ(s.At(8, 8), clBlue);
  EXPECT_EQ(s.At(9, 9), clWhite);

  s.c->Brush->Color = clGreen;
  s.c->FillRect(Rect(12, 12, 15, 14));
  EXPECT_EQ(s.Count(clGreen, Rect(0, 0, 20, 20)), 3 * 2);

  // FrameRect draws with the brush, one pixel, inside the rectangle.
  s.c->Brush->Color = clRed;
  s.c->FrameRect(Rect(0, 12, 5, 17));
  EXPECT_EQ(s.Count(clRed, Rect(0, 0, 20, 20)), 16);
  EXPECT_EQ(s.At(4, 16), clRed);
  EXPECT_EQ(s.At(2, 14), clWhite);
}

TEST(ImageCanvas, LineToLeavesTheEndPixelAndMovesThePen) {
  Surface s(20, 20);
  s.c->MoveTo(2, 5);
  s.c->LineTo(12, 5);
  EXPECT_EQ(s.Count(clBlack, Rect(0, 0, 20, 20)), 10);
  EXPECT_EQ(s.At(2, 5), clBlack);
  EXPECT_EQ(s.At(11, 5), clBlack);
  EXPECT_EQ(s.At(12, 5), clWhite);
  EXPECT_EQ(s.c->PenPos(), Point(12, 5));
  s.c->LineTo(12, 15);  // continues from the pen position, the corner drawn once
  EXPECT_EQ(s.At(12, 5), clBlack);
  EXPECT_EQ(s.At(12, 15), clWhite);
  EXPECT_EQ(s.Count(clBlack, Rect(0, 0, 20, 20)), 20);
}

// Steep one-pixel lines (a chart trace's step between columns) are drawn
// as vertical runs: the same pixels as the step-by-step line, in every
// direction, also cut by a clip rectangle.
TEST(ImageCanvas, SteepLinesSetTheSamePixelsAsTheStepByStepLine) {
  struct Case {
    int x0, y0, x1, y1;
  } cases[] = {{3, 2, 4, 37}, {4, 37, 3, 2}, {10, 1, 2, 38}, {2, 38, 10, 1},
               {5, 5, 6, 8},  {5, 5, 7, 6},  {20, 3, 6, 34}, {7, 30, 30, 9}};
  for (bool clipped : {false, true}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::to_string(k.x0) + "," + std::to_string(k.y0) + " - " + std::to_string(k.x1) + "," +
                   std::to_string(k.y1) + (clipped ? " clipped" : ""));
      const TRect clip(4, 6, 25, 31);
      Surface s(40, 40);
      if (clipped) s.c->SetClipRect(clip);
      s.c->Pen->Color = clRed;
      s.c->MoveTo(k.x0, k.y0);
      s.c->LineTo(k.x1, k.y1);
      // The line drawn a pixel at a time: the end point left out.
      std::vector<bool> want(40 * 40, false);
      LineSteps line(k.x0, k.y0, k.x1, k.y1);
      for (int i = 0; i < line.Count(); ++i) {
        const int x = line.X(), y = line.Y();
        if (!clipped || (x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom))
          want[static_cast<std::size_t>(y * 40 + x)] = true;
        line.Next();
      }
      for (int py = 0; py < 40; ++py)
        for (int px = 0; px < 40; ++px)
          ASSERT_EQ(s.At(px, py) == clRed, want[static_cast<std::size_t>(py * 40 + px)]) << px << "," << py;
    }
  }
}

TEST(ImageCanvas, WidePenDrawsAThickLine) {
  Surface s(30, 30);
  s.c->Pen->Width = 5;
  s.c->MoveTo(5, 15);
  s.c->LineTo(25, 15);
  for (int y = 13; y <= 17; ++y) EXPECT_EQ(s.At(15, y), clBlack) << y;
  EXPECT_EQ(s.At(15, 10), clWhite);
  EXPECT_EQ(s.At(15, 20), clWhite);
}

struct ModeCase {
  const char* name;
  TPenMode mode;
};

class PenModeRestore : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PenModeRestore, DrawingTwiceRestoresEveryPixel) {
  Surface s(64, 48);
  s.Pattern();
  auto before = s.Snapshot();
  TCanvas* c = s.c;
  c->Pen->Mode = GetParam().mode;
  c->Pen->Color = RGB(0x35, 0xC2, 0x5A);
  c->Brush->Color = RGB(0x81, 0x18, 0xEE);
  auto drawAll = [&] {
    c->MoveTo(3, 3);
    c->LineTo(60, 40);  // diagonal
    c->LineTo(5, 44);
    c->Rectangle(10, 10, 30, 25);  // outline and fill through the mode
    c->Ellipse(30, 5, 60, 30);
    c->Polygon({Point(5, 30), Point(25, 46), Point(40, 30), Point(5, 30)});
    c->Polyline({Point(0, 0), Point(63, 0), Point(63, 47), Point(0, 47), Point(0, 0)});
    c->Pen->Style = psDot;
    c->Brush->Style = bsClear;
    c->Rectangle(1, 1, 63, 47);
    c->Pen->Style = psSolid;
    c->Brush->Style = bsSolid;
  };
  drawAll();
  EXPECT_NE(s.Snapshot(), before);
  drawAll();
  EXPECT_EQ(s.Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, PenModeRestore,
                         ::testing::Values(ModeCase{"Xor", pmXor}, ModeCase{"NotXor", pmNotXor},
                                           ModeCase{"Not", pmNot}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ImageCanvas, XorPenCombinesWithTheBackground) {
  Surface s(10, 10);
  s.c->Pen->Mode = pmXor;
  s.c->Pen->Color = clRed;
  s.c->MoveTo(0, 2);
  s.c->LineTo(10, 2);
  EXPECT_EQ(s.At(4, 2), clAqua);  // white ^ red
  s.c->Pen->Mode = pmNot;
  s.c->MoveTo(0, 4);
  s.c->LineTo(10, 4);
  EXPECT_EQ(s.At(4, 4), clBlack);
}

TEST(ImageCanvas, DottedPenLeavesGapsOrFillsThemWithASolidBrush) {
  Surface s(60, 10, clYellow);
  s.c->Pen->Style = psDot;
  s.c->Brush->Style = bsClear;
  s.c->MoveTo(0, 2);
  s.c->LineTo(60, 2);
  int on = s.Count(clBlack, Rect(0, 2, 60, 3));
  int gaps = s.Count(clYellow, Rect(0, 2, 60, 3));
  EXPECT_EQ(on + gaps, 60);
  EXPECT_GT(on, 20);
  EXPECT_GT(gaps, 20);
  // No run of dots longer than the pattern's dash.
  int run = 0, longest = 0;
  for (int x = 0; x < 60; ++x) {
    run = s.At(x, 2) == clBlack ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_LE(longest, 3);

  // With a solid brush the gaps take the brush colour (opaque background).
  s.c->Brush->Color = clWhite;
  s.c->MoveTo(0, 6);
  s.c->LineTo(60, 6);
  EXPECT_EQ(s.Count(clBlack, Rect(0, 6, 60, 7)), on);
  EXPECT_EQ(s.Count(clWhite, Rect(0, 6, 60, 7)), gaps);

  // A wide pen is drawn solid whatever its style.
  s.c->Pen->Width = 3;
  s.c->MoveTo(0, 8);
  s.c->LineTo(60, 8);
  EXPECT_EQ(s.Count(clBlack, Rect(5, 8, 55, 9)), 50);
}

TEST(ImageCanvas, HatchedBrushLeavesTheBackgroundBetweenLines) {
  Surface s(40, 40, clYellow);
  s.c->Pen->Style = psClear;
  s.c->Brush->Color = clBlue;
  s.c->Brush->Style = bsDiagCross;
  s.c->Rectangle(0, 0, 41, 41);
  int blue = s.Count(clBlue, Rect(0, 0, 40, 40));
  int yellow = s.Count(clYellow, Rect(0, 0, 40, 40));
  EXPECT_EQ(blue + yellow, 1600);
  EXPECT_GT(blue, 200);
  EXPECT_GT(yellow, 800);
}

TEST(ImageCanvas, ClipRectLimitsDrawing) {
  Surface s(20, 20);
  s.c->SetClipRect(Rect(5, 5, 10, 10));
  EXPECT_EQ(s.c->GetClipRect(), Rect(5, 5, 10, 10));
  s.c->Brush->Color = clRed;
  s.c->FillRect(Rect(0, 0, 20, 20));
  s.c->Pen->Color = clRed;
  s.c->MoveTo(0, 15);
  s.c->LineTo(20, 15);
  EXPECT_EQ(s.Count(clRed, Rect(0, 0, 20, 20)), 25);
  s.c->SetClipRect(TRect());
  EXPECT_EQ(s.c->GetClipRect(), Rect(0, 0, 20, 20));
  s.c->FillRect(Rect(0, 0, 20, 20));
  EXPECT_EQ(s.Count(clRed, Rect(0, 0, 20, 20)), 400);
}

// A drawing that saves the clip and puts it back leaves no clip behind: a
// picture grown afterwards is drawn over all of it.
TEST(ImageCanvas, AClipPutBackWholeDoesNotKeepTheOldSize) {
  TBitmap bmp;
  bmp.SetSize(20, 20);
  TCanvas* c = bmp.Canvas();
  const TRect previous = c->GetClipRect();
  c->SetClipRect(Rect(5, 5, 10, 10));
  c->SetClipRect(previous);
  bmp.SetSize(40, 30);
  EXPECT_EQ(c->GetClipRect(), Rect(0, 0, 40, 30));
  c->Brush->Color = clRed;
  c->FillRect(Rect(0, 0, 40, 30));
  EXPECT_EQ(c->GetPixel(35, 25), clRed);
}

TEST(ImageCanvas, VerticalPolylineRunsLeaveTheEndAndKeepTheClip) {
  Surface s(20, 20);
  s.c->Pen->Color = clRed;
  // Down, then up on the next column, as dense chart traces go.
  s.c->Polyline({Point(3, 2), Point(3, 12), Point(4, 12), Point(4, 5)});
  EXPECT_EQ(s.Count(clRed, Rect(3, 0, 4, 20)), 11);  // 2..11, and 12 where the next segment starts
  EXPECT_EQ(s.At(3, 2), clRed);
  EXPECT_EQ(s.At(3, 11), clRed);
  EXPECT_EQ(s.Count(clRed, Rect(4, 0, 5, 20)), 7);   // 12 down to 6
  EXPECT_EQ(s.At(4, 5), clWhite);
  s.c->SetClipRect(Rect(0, 6, 20, 9));
  s.c->Pen->Color = clBlue;
  s.c->Polyline({Point(8, 0), Point(8, 19)});
  s.c->Polyline({Point(9, 19), Point(9, 0)});
  s.c->Polyline({Point(30, 0), Point(30, 19)});  // outside the canvas
  EXPECT_EQ(s.Count(clBlue, Rect(0, 0, 20, 20)), 6);
  EXPECT_EQ(s.Count(clBlue, Rect(8, 6, 10, 9)), 6);
}

TEST(ImageCanvas, ArcRunsCounterClockwiseBetweenTheRadials) {
  Surface s(41, 41);
  // From the radial to the right (3 o'clock) to the one upwards: the upper
  // right quarter only.
  s.c->Arc(0, 0, 41, 41, 40, 20, 20, 0);
  EXPECT_GT(s.Count(clBlack, Rect(21, 0, 41, 20)), 20);
  EXPECT_EQ(s.Count(clBlack, Rect(0, 0, 19, 41)), 0);
  EXPECT_EQ(s.Count(clBlack, Rect(0, 22, 41, 41)), 0);

  // The pie from up to right is the other three quarters, filled.
  Surface p(41, 41);
  p.c->Brush->Color = clRed;
  p.c->Pie(0, 0, 41, 41, 20, 0, 40, 20);
  EXPECT_EQ(p.At(10, 30), clRed);
  EXPECT_EQ(p.At(10, 10), clRed);
  EXPECT_EQ(p.At(30, 30), clRed);
  EXPECT_EQ(p.At(30, 10), clWhite);
}

// ---------------------------------------------------------------- flood fill

TEST(FloodFill, BorderFillStopsAtTheBorderColour) {
  Surface s(50, 50);
  s.c->Pen->Color = clRed;
  s.c->Brush->Style = bsClear;
  s.c->Ellipse(5, 5, 45, 45);
  s.c->Brush->Color = clGreen;
  s.c->FloodFill(25, 25, clRed, fsBorder);
  EXPECT_EQ(s.At(25, 25), clGreen);
  EXPECT_EQ(s.At(10, 25), clGreen);
  EXPECT_EQ(s.At(2, 2), clWhite);  // outside
  EXPECT_EQ(s.At(48, 25), clWhite);
  EXPECT_GT(s.Count(clGreen, Rect(0, 0, 50, 50)), 1000);
  EXPECT_EQ(s.Count(clWhite, Rect(0, 0, 50, 50)) + s.Count(clGreen, Rect(0, 0, 50, 50)) +
                s.Count(clRed, Rect(0, 0, 50, 50)),
            2500);
  // Other colours inside the region are painted over too.
  Surface t(20, 20);
  t.c->Pen->Color = clRed;
  t.c->Brush->Style = bsClear;
  t.c->Rectangle(0, 0, 20, 20);
  t.c->Pixels[10][10] = clBlue;
  t.c->Brush->Color = clGreen;
  t.c->FloodFill(5, 5, clRed, fsBorder);
  EXPECT_EQ(t.At(10, 10), clGreen);
  EXPECT_EQ(t.Count(clGreen, Rect(0, 0, 20, 20)), 18 * 18);
}

TEST(FloodFill, RegionTouchingTheImageEdgeIsBoundedByTheImage) {
  Surface s(40, 30);
  s.c->Pen->Color = clBlack;
  s.c->MoveTo(20, 0);
  s.c->LineTo(20, 30);
  s.c->Brush->Color = clBlue;
  s.c->FloodFill(3, 3, clBlack, fsBorder);
  EXPECT_EQ(s.Count(clBlue, Rect(0, 0, 20, 30)), 20 * 30);
  EXPECT_EQ(s.Count(clBlue, Rect(20, 0, 40, 30)), 0);
  // A start on the border colour changes nothing.
  s.c->Brush->Color = clRed;
  s.c->FloodFill(20, 5, clBlack, fsBorder);
  EXPECT_EQ(s.Count(clRed, Rect(0, 0, 40, 30)), 0);
}

TEST(FloodFill, SurfaceFillReplacesOnlyTheConnectedRegionOfThatColour) {
  Surface s(30, 30);
  s.c->Brush->Color = clYellow;
  s.c->FillRect(Rect(0, 0, 10, 10));
  s.c->FillRect(Rect(10, 10, 20, 20));  // touches the first only at a corner
  s.c->Brush->Color = clRed;
  s.c->FloodFill(5, 5, clYellow, fsSurface);
  EXPECT_EQ(s.Count(clRed, Rect(0, 0, 30, 30)), 100);
  EXPECT_EQ(s.Count(clYellow, Rect(0, 0, 30, 30)), 100);
  // Starting on another colour does nothing.
  s.c->Brush->Color = clGreen;
  s.c->FloodFill(25, 25, clYellow, fsSurface);
  EXPECT_EQ(s.Count(clGreen, Rect(0, 0, 30, 30)), 0);
}

TEST(FloodFill, LargeWindingRegionDoesNotOverflow) {
  // A serpentine corridor one pixel wide through a 1200 x 1200 image: a
  // recursive fill would need about a million nested calls.
  const int n = 1200;
  Surface s(n, n);
  s.c->Pen->Color = clBlack;
  for (int y = 1; y < n; y += 2) {
    bool gapRight = (y / 2) % 2 == 0;
    s.c->MoveTo(gapRight ? 0 : 1, y);
    s.c->LineTo(gapRight ? n - 1 : n, y);
  }
  int white = s.Count(clWhite, Rect(0, 0, n, n));
  s.c->Brush->Color = clLime;
  s.c->FloodFill(0, 0, clBlack, fsBorder);
  EXPECT_EQ(s.Count(clLime, Rect(0, 0, n, n)), white);
  EXPECT_EQ(s.At(n / 2, n - 2), clLime);

  s.c->Brush->Color = clWhite;
  s.c->FloodFill(0, 0, clLime, fsSurface);
  EXPECT_EQ(s.Count(clWhite, Rect(0, 0, n, n)), white);
}

TEST(FloodFill, HatchedBrushFillsWithItsPattern) {
  Surface s(32, 32);
  s.c->Brush->Color = clBlue;
  s.c->Brush->Style = bsCross;
  s.c->FloodFill(5, 5, clWhite, fsSurface);
  int blue = s.Count(clBlue, Rect(0, 0, 32, 32));
  EXPECT_GT(blue, 64);
  EXPECT_LT(blue, 600);
}

// ---------------------------------------------------------------- copying

TEST(ImageCanvas, CopyRectCopiesAndSourceInvertRestores) {
  Surface src(20, 20);
  src.Pattern();
  Surface dst(30, 30, clGreen);
  dst.c->CopyRect(Rect(5, 5, 15, 15), src.c, Rect(2, 3, 12, 13));
  EXPECT_EQ(dst.At(5, 5), src.At(2, 3));
  EXPECT_EQ(dst.At(14, 14), src.At(11, 12));
  EXPECT_EQ(dst.At(15, 15), clGreen);
  EXPECT_EQ(dst.At(4, 4), clGreen);

  dst.Pattern();
  auto before = dst.Snapshot();
  dst.c->CopyMode = cmSrcInvert;
  dst.c->CopyRect(Rect(0, 0, 20, 20), src.c, Rect(0, 0, 20, 20));
  EXPECT_NE(dst.Snapshot(), before);
  dst.c->CopyRect(Rect(0, 0, 20, 20), src.c, Rect(0, 0, 20, 20));
  EXPECT_EQ(dst.Snapshot(), before);

  // Stretching doubles each source pixel.
  Surface big(40, 40);
  big.c->CopyRect(Rect(0, 0, 40, 40), src.c, Rect(0, 0, 20, 20));
  EXPECT_EQ(big.At(6, 8), src.At(3, 4));
  EXPECT_EQ(big.At(7, 9), src.At(3, 4));
}

// A plain copy keeps to the clip and to the destination's edges; where the
// source rectangle reaches past its image the copy is black.
TEST(ImageCanvas, CopyRectKeepsToClipAndEdges) {
  Surface src(20, 20);
  src.Pattern();
  Surface dst(30, 30, clGreen);
  dst.c->SetClipRect(Rect(8, 8, 12, 12));
  dst.c->CopyRect(Rect(5, 5, 15, 15), src.c, Rect(2, 3, 12, 13));
  EXPECT_EQ(dst.At(8, 8), src.At(5, 6));
  EXPECT_EQ(dst.At(11, 11), src.At(8, 9));
  EXPECT_EQ(dst.At(7, 8), clGreen);
  EXPECT_EQ(dst.At(12, 11), clGreen);
  EXPECT_EQ(dst.Count(clGreen, Rect(0, 0, 30, 30)), 30 * 30 - 16);
  dst.c->SetClipRect(TRect());

  dst.c->CopyRect(Rect(25, 26, 35, 36), src.c, Rect(0, 0, 10, 10));
  EXPECT_EQ(dst.At(25, 26), src.At(0, 0));
  EXPECT_EQ(dst.At(29, 29), src.At(4, 3));

  dst.c->CopyRect(Rect(0, 0, 10, 10), src.c, Rect(15, 15, 25, 25));
  EXPECT_EQ(dst.At(0, 0), src.At(15, 15));
  EXPECT_EQ(dst.At(4, 4), src.At(19, 19));
  EXPECT_EQ(dst.At(5, 5), clBlack);
  EXPECT_EQ(dst.At(9, 9), clBlack);
}

}  // namespace

// The connector shapes on a real bitmap: fills stay inside their outlines
// next to other outlines, the outlines' geometry, and the nine pictures.
#include <gtest/gtest.h>

#include "core/ByteOrder.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "vc1/diagram/Vc1ControlDiagrams.h"

namespace {

class Vc1Shapes : public ::testing::Test {
 protected:
  void SetUp() override { UiTest::EnsureApplication(); }
};

TEST_F(Vc1Shapes, AUShapeFillStaysInsideItsOutlineOneHairFromAnotherOutline) {
  TBitmap bmp;
  bmp.SetSize(120, 110);
  TCanvas* c = bmp.Canvas();
  c->Brush->Color = clWhite;
  c->FillRect(TRect(0, 0, 120, 110));
  // A box whose right edge (x 33) leaves one white column (x 34) before
  // the U's outer edge (x 35).
  c->Pen->Color = clBlack;
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->Brush->Color = clWhite;
  c->Rectangle(10, 15, 34, 100);
  Vc1DrawUArrow(c, 10, TPoint(60, 30), TPoint(40, 30), TPoint(40, 80), TPoint(60, 80), kVc1Forward, psSolid);
  const struct {
    int x, y;
    TColor expected;
    const char* where;
  } probes[] = {
      {40, 50, kVc1Forward, "the U's side"}, {55, 30, kVc1Forward, "the tail"},   {52, 80, kVc1Forward, "the head"},
      {34, 50, clWhite, "the gap"},          {20, 50, clWhite, "inside the box"}, {55, 55, clWhite, "inside the bend"},
      {65, 80, clWhite, "past the tip"},     {35, 50, clBlack, "the outer edge"}, {33, 50, clBlack, "the box's edge"},
  };
  for (const auto& p : probes) EXPECT_EQ(ColorToRGB(c->Pixels[p.x][p.y]), ColorToRGB(p.expected)) << p.where;
}

TEST_F(Vc1Shapes, ArrowOutlinesKeepTheShaftAndHeadWidths) {
  // Straight, left to right, w 10: shaft at 5, head 10 to each side and 10
  // long, start one pixel in, tip one pixel short.
  EXPECT_EQ(Vc1StraightArrowOutline(10, TPoint(0, 50), TPoint(40, 50)),
            (std::vector<TPoint>{TPoint(1, 55), TPoint(29, 55), TPoint(29, 60), TPoint(39, 50), TPoint(29, 40),
                                 TPoint(29, 45), TPoint(1, 45)}));
  // Odd widths halve down: w 5 gives shaft 2, head 4.
  const auto up = Vc1StraightArrowOutline(5, TPoint(10, 40), TPoint(10, 0));
  EXPECT_EQ(up[1], TPoint(12, 5));
  EXPECT_EQ(up[2], TPoint(14, 5));
  EXPECT_EQ(up[3], TPoint(10, 1));
  // An elbow has nine points: the bend's corners lie h outside and inside.
  const auto elbow = Vc1ElbowArrowOutline(10, TPoint(0, 0), TPoint(50, 0), TPoint(50, 40));
  ASSERT_EQ(elbow.size(), 9u);
  EXPECT_EQ(elbow[1], TPoint(45, 5));
  EXPECT_EQ(elbow[4], TPoint(50, 40));
  EXPECT_EQ(elbow[7], TPoint(55, -5));
  EXPECT_EQ(Vc1UArrowOutline(5, TPoint(0, 0), TPoint(-20, 0), TPoint(-20, 30), TPoint(0, 30)).size(), 11u);
}

TEST_F(Vc1Shapes, SideFractionsAreThirdsAndHalves) {
  EXPECT_EQ(Vc1SideFraction(90, 0), 30);
  EXPECT_EQ(Vc1SideFraction(91, 1), 45);
  EXPECT_EQ(Vc1SideFraction(40, 2), 26);
  EXPECT_EQ(Vc1SideFraction(40, 7), 0);
}

TEST_F(Vc1Shapes, TheNinePicturesAreSmall24BitBitmapsOnWhite) {
  for (int i = 0; i < static_cast<int>(Vc1Picture::Count); ++i) {
    const std::vector<uint8_t>& b = Vc1DiagramPicture(static_cast<Vc1Picture>(i));
    ASSERT_GE(b.size(), 54u) << i;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(byteorder::Le16(&b[28]), 24) << i;
    const int w = static_cast<int>(byteorder::Le32(&b[18])), h = static_cast<int>(byteorder::Le32(&b[22]));
    EXPECT_TRUE(w >= 47 && w <= 100 && h >= 25 && h <= 64) << i << ": " << w << " x " << h;
    TBitmap bmp;
    ASSERT_TRUE(bmp.LoadFromBytes(b.data(), b.size())) << i;
    // The lower-left pixel is the transparent colour: the background.
    EXPECT_EQ(ColorToRGB(bmp.Canvas()->Pixels[0][h - 1]), ColorToRGB(clWhite)) << i;
  }
}

}  // namespace

// Shared drawing functions: text placement, 3-D faces, the progress and
// value bars, the bit table and the rotor dial. Geometry is checked on the
// recording canvas (7 pixels per character, height = size * 4 / 3 at 96
// ppi); fills bounded by lines are checked on real bitmaps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/Graph_draw.h"
#include "core/forms/Graph_rotx.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImageRects.h"
#include "platform/ui/UiTest.h"
#include "tests/support/NewChild.h"

namespace {

constexpr double kPi = std::numbers::pi;

// ---------------------------------------------------------------- text

struct TextCase {
  int alignment;
  UnicodeString text;
  int x, y;
};

TEST(DrawTextInRect, PlacesTextByAlignmentAndClipsToTheRectangle) {
  // Rectangle 10..110 x 20..50; font size 9 -> 12 px high; 7 px a character.
  const TextCase cases[] = {
      {TEXT_ALIGN_LEFT, L"abcd", 11, 29},
      {TEXT_ALIGN_RIGHT, L"abcd", 110 - 28, 29},
      {TEXT_ALIGN_CENTER, L"abcd", 10 + (100 - 28) / 2, 29},
      // Wider than the rectangle: right-aligned text starts left of it.
      {TEXT_ALIGN_RIGHT, UnicodeString(20, L'x'), 110 - 140, 29},
      // Centred and wider: the start is rounded down (toward minus infinity).
      {TEXT_ALIGN_CENTER, UnicodeString(15, L'x'), 10 + (-5 - 1) / 2, 29},
      {7, L"ab", 11, 29},  // unknown alignment: left
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    canvas.Font->Size = 9;
    DrawTextInRect(&canvas, TRect(10, 20, 110, 50), c.alignment, c.text);
    auto ops = canvas.OfKind(CanvasOp::TextRect);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].args, (std::vector<int>{10, 20, 110, 50, c.x, c.y})) << c.alignment << " " << c.text.size();
  }
}

TEST(MeasureText, WiderTextAndLargerFontMeasureLarger) {
  TFont f;
  f.Name = L"Arial";
  f.Size = 10;
  int w1, h1, w2, h2, w3, h3;
  MeasureText(UnicodeString(L"Valore"), f, w1, h1);
  MeasureText(std::string("Valore Valore"), f, w2, h2);
  MeasureTextWithFont(L"Valore", L"Arial", 10, 360, w3, h3);
  EXPECT_GT(w1, 0);
  EXPECT_GT(h1, 0);
  EXPECT_GT(w2, w1);
  EXPECT_EQ(h2, h1);
  // 360 dpi is 3.75 times 96 dpi.
  EXPECT_NEAR(static_cast<double>(h3) / h1, 3.75, 0.5);
}

// ---------------------------------------------------------------- faces

TEST(DrawButtonFace, RaisedAndSunkenEdgesOutlineFaceAndText) {
  for (bool raised : {true, false}) {
    TRecordingCanvas c;
    c.Brush->Color = 0x123456;
    DrawButtonFace(&c, TRect(0, 0, 50, 20), 0xE3FDF9, 2, raised, true, TEXT_ALIGN_CENTER, L"ab");
    auto polys = c.OfKind(CanvasOp::Polygon);
    ASSERT_EQ(polys.size(), 5u);
    const TColor light = raised ? clWhite : clGray, shade = raised ? clGray : clWhite;
    // Left, top, bottom, right edges, then the face.
    EXPECT_EQ(polys[0].points, (std::vector<TPoint>{{0, 0}, {2, 2}, {2, 17}, {0, 19}}));
    EXPECT_EQ(polys[0].brushColor, light);
    EXPECT_EQ(polys[1].brushColor, light);
    EXPECT_EQ(polys[2].points, (std::vector<TPoint>{{49, 19}, {47, 17}, {2, 17}, {0, 19}}));
    EXPECT_EQ(polys[2].brushColor, shade);
    EXPECT_EQ(polys[3].penColor, shade);
    EXPECT_EQ(polys[4].points, (std::vector<TPoint>{{2, 2}, {2, 17}, {47, 17}, {47, 2}}));
    EXPECT_EQ(polys[4].brushColor, 0xE3FDF9u);
    auto outline = c.OfKind(CanvasOp::Polyline);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0].penColor, clBlack);
    EXPECT_EQ(outline[0].points.size(), 5u);
    auto text = c.OfKind(CanvasOp::TextRect);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(std::vector<int>(text[0].args.begin(), text[0].args.begin() + 4), (std::vector<int>{3, 3, 47, 17}));
    EXPECT_EQ(c.Brush->Color(), 0x123456u);  // restored
  }
}

TEST(DrawBevel, UsesTheRectangleAsGivenAndRestoresTheBrush) {
  TRecordingCanvas c;
  c.Brush->Color = clAqua;
  c.Pen->Color = clRed;
  DrawBevel(&c, TRect(0, 0, 10, 10), 1, 1, 2, 3, 4);
  auto polys = c.OfKind(CanvasOp::Polygon);
  ASSERT_EQ(polys.size(), 4u);
  EXPECT_EQ(polys[0].points.back(), TPoint(0, 10));  // no -1
  EXPECT_EQ(polys[0].brushColor, 1u);
  EXPECT_EQ(polys[1].brushColor, 2u);
  EXPECT_EQ(polys[2].brushColor, 4u);  // bottom
  EXPECT_EQ(polys[3].brushColor, 3u);  // right
  for (auto& p : polys) EXPECT_EQ(p.penColor, clRed);
  EXPECT_EQ(c.Brush->Color(), clAqua);
}

// ---------------------------------------------------------------- progress

TEST(DrawProgressBar, ValueAboveMaximumDrawsAFullBar) {
  TRecordingCanvas c;
  DrawProgressBar(&c, TRect(10, 10, 110, 30), clBlue, 100, 150, 8);
  auto rects = c.OfKind(CanvasOp::Rectangle);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].brushColor, clWhite);
  EXPECT_EQ(rects[1].args, (std::vector<int>{10, 10, 110, 30}));
  EXPECT_EQ(rects[1].brushColor, clBlue);
  auto copy = c.OfKind(CanvasOp::CopyRect);
  ASSERT_EQ(copy.size(), 1u);
  EXPECT_EQ(copy[0].copyMode, cmSrcInvert);
  EXPECT_EQ(c.CopyMode, cmSrcCopy);  // restored
}

TEST(DrawProgressBar, LargeCountsDoNotWrapAndEmptyInputDrawsNothing) {
  TRecordingCanvas c;
  DrawProgressBar(&c, TRect(0, 0, 200, 20), clGreen, 4000000000u, 2000000000u, 8);
  auto rects = c.OfKind(CanvasOp::Rectangle);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[1].args[2], 100);
  for (auto r : {TRect(0, 0, 0, 20), TRect(0, 0, 20, 0)}) {
    TRecordingCanvas e;
    DrawProgressBar(&e, r, clGreen, 100, 50, 8);
    EXPECT_TRUE(e.Ops.empty());
  }
  TRecordingCanvas z;
  DrawProgressBar(&z, TRect(0, 0, 20, 20), clGreen, 0, 0, 8);
  EXPECT_TRUE(z.Ops.empty());
}

TEST(DrawProgressBar, PercentageIsInvertedOverBarAndBackground) {
  TBitmap bmp;
  bmp.SetSize(200, 40);
  DrawProgressBar(bmp.Canvas(), TRect(0, 0, 200, 40), clBlue, 100, 50, 12);
  TCanvas* c = bmp.Canvas();
  EXPECT_EQ(c->GetPixel(2, 2), clBlue);
  EXPECT_EQ(c->GetPixel(197, 2), clWhite);
  // The text "50%" straddles the bar's end: inverted pixels on both sides.
  int invertedOnBar = 0, invertedOnWhite = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 60; x < 140; ++x) {
      TColor p = c->GetPixel(x, y);
      if (x < 100 && p != clBlue) ++invertedOnBar;
      if (x >= 100 && p != clWhite) ++invertedOnWhite;
    }
  EXPECT_GT(invertedOnBar, 0);
  EXPECT_GT(invertedOnWhite, 0);
}

TEST(DrawGaugeImage, EmptyRecordShowsZeroPercentAndNoImageDoesNothing) {
  TRecordingCanvas c;
  DrawGaugeCanvas(&c, 100, 20, clRed, 0, 0, 8);
  auto fills = c.OfKind(CanvasOp::FillRect);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].brushColor, clBtnFace);
  EXPECT_EQ(c.OfKind(CanvasOp::Rectangle).size(), 1u);  // white only: 0 %
  GaugeRecord none{nullptr, clRed, 100, 50, 8};
  DrawGaugeImage(none);  // must not crash
}

// ---------------------------------------------------------------- value bar

struct Segment {
  int top;
  TColor colour;
};

// Segment fills from the bottom up (the fills after the header).
std::vector<Segment> Segments(const TRecordingCanvas& c, int colL) {
  std::vector<Segment> out;
  for (const auto& op : c.OfKind(CanvasOp::FillRect)) {
    const int l = op.args[0];
    if (op.brushColor == clSilver && l == colL + 2) out.push_back({op.args[1], clSilver});
    if ((op.brushColor == clGreen || op.brushColor == clYellow) && l == colL + 3)
      out.push_back({op.args[1] - 1, op.brushColor});
  }
  return out;
}

TEST(DrawValueBar, WarningBandIsYellowBetweenNinetyPercentAndTheValue) {
  TRecordingCanvas c;
  c.Font->Size = 9;  // header 12 + 8 = 20
  const TRect r(0, 0, 60, 300);
  DrawValueBar(&c, r, 95, 100, 1.4, 0.9, L"0", L"A");
  const int ct = 20 + 7, cb = 300 - 7;
  const double H = cb - ct, pm = H / 1.4, pw = std::min(0.9 * pm, pm - 7), pv = H * 95 / 140;
  auto segs = Segments(c, 7);
  ASSERT_GT(segs.size(), 30u);
  int green = 0, yellow = 0, silver = 0;
  TColor prev = clGreen;
  for (const auto& s : segs) {
    const double level = cb - s.top;
    if (s.colour == clGreen) { ++green; EXPECT_LT(level, pw); }
    if (s.colour == clYellow) { ++yellow; EXPECT_GE(level, pw); EXPECT_LT(level, pv); }
    if (s.colour == clSilver) { ++silver; EXPECT_GE(level, pv); }
    // Bottom-up order never goes back to a lower band.
    EXPECT_FALSE(prev == clSilver && s.colour != clSilver);
    EXPECT_FALSE(prev == clYellow && s.colour == clGreen);
    prev = s.colour;
  }
  EXPECT_GT(green, 0);
  EXPECT_GT(yellow, 0);
  EXPECT_GT(silver, 0);
  // Segments are 6 high with 1 between, the first ending 2 above the
  // column bottom, the top one cut at column top + 3.
  EXPECT_EQ(segs.front().top, cb - 2 - 6);
  EXPECT_EQ(segs[1].top, cb - 2 - 6 - 1 - 6);
  EXPECT_EQ(segs.back().top, ct + 3);
  auto header = c.OfKind(CanvasOp::TextRect);
  ASSERT_FALSE(header.empty());
  EXPECT_EQ(header[0].text, L"95 A");
}

TEST(DrawValueBar, AboveMaximumIsAllGreenAndNegativeShowsItsSign) {
  TRecordingCanvas c;
  c.Font->Size = 9;
  DrawValueBar(&c, TRect(0, 0, 60, 300), 120, 100, 1.4, 0.9, L"0", L"A");
  const int cb = 300 - 7, ct = 27;
  const double pv = (cb - ct) * 120.0 / 140;
  for (const auto& s : Segments(c, 7)) {
    EXPECT_NE(s.colour, clYellow);
    EXPECT_EQ(s.colour == clGreen, (cb - s.top) < pv);
  }

  TRecordingCanvas n, p;
  n.Font->Size = 9;
  p.Font->Size = 9;
  DrawValueBar(&n, TRect(0, 0, 60, 300), -50, 100, 1.4, 0.9, L"0.0", L"Nm");
  DrawValueBar(&p, TRect(0, 0, 60, 300), 50, 100, 1.4, 0.9, L"0.0", L"Nm");
  EXPECT_EQ(n.OfKind(CanvasOp::TextRect)[0].text, L"-50.0 Nm");
  auto sn = Segments(n, 7), sp = Segments(p, 7);
  ASSERT_EQ(sn.size(), sp.size());
  for (std::size_t i = 0; i < sn.size(); ++i) EXPECT_EQ(sn[i].colour, sp[i].colour);
}

TEST(DrawValueBar, ZeroMaximumDrawsWithoutDividingByZero) {
  TRecordingCanvas c;
  DrawValueBar(&c, TRect(0, 0, 60, 200), 5, 0, 1.4, 0.9, L"0", L"V");
  for (const auto& s : Segments(c, 7)) EXPECT_EQ(s.colour, clSilver);
}

TEST(DrawScaledValueBar, DivisorGivesDecimalsAndUnknownDivisorOnlyFills) {
  struct Case {
    int divisor;
    const wchar_t* header;
  } cases[] = {{1, L"1234 V"}, {10, L"123.4 V"}, {100, L"12.34 V"}, {1000, L"1.234 V"}, {10000, L"0.1234 V"}};
  for (const auto& k : cases) {
    TRecordingCanvas c;
    DrawScaledValueBar(&c, 60, 200, 1234, 2000, k.divisor, L"V");
    auto t = c.OfKind(CanvasOp::TextRect);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t[0].text, k.header);
    EXPECT_EQ(t[0].fontName, L"Arial");
    EXPECT_EQ(t[0].fontSize, 8);
  }
  TRecordingCanvas odd;
  DrawScaledValueBar(&odd, 60, 200, 1234, 2000, 7, L"V");
  ASSERT_EQ(odd.Ops.size(), 1u);
  EXPECT_EQ(odd.Ops[0].kind, CanvasOp::FillRect);
  EXPECT_EQ(odd.Ops[0].brushColor, clBtnFace);
}

TEST(FormatFixedPattern, RoundsHalfAwayFromZero) {
  EXPECT_EQ(FormatFixedPattern(2.5, L"0"), L"3");
  EXPECT_EQ(FormatFixedPattern(-2.5, L"0"), L"-3");
  EXPECT_EQ(FormatFixedPattern(1.005, L"0.00"), L"1.00");  // 1.005 is below 1.005 in binary
  EXPECT_EQ(FormatFixedPattern(-0.004, L"0.00"), L"0.00");
  EXPECT_EQ(FormatFixedPattern(12.3456, L"0.000"), L"12.346");
}

// ---------------------------------------------------------------- bit table

class BitTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    std::memset(&Settings, 0, sizeof(Settings));
    Settings.UiLanguage = 1;
    std::memset(names, 0, sizeof names);
    for (int i = 0; i < 16; ++i) {
      std::u16string en = u"Bit name " + std::u16string(1, static_cast<char16_t>(u'A' + i));
      std::memcpy(names[i].Name[1], en.c_str(), en.size() * 2);
      names[i].Defined = i != 3;
    }
  }
  void TearDown() override { GlobvarDone(); }
  BitNameRecord names[16];
};

TEST_F(BitTableTest, SetBitsAreBoldBlueOnTheirFill) {
  TRecordingCanvas c(300, 400);
  c.Font->Size = 9;
  DrawBitTable(&c, 300, 400, 0x8001, names, true, true);
  auto texts = c.OfKind(CanvasOp::TextRect);
  // Header, then three texts per row.
  ASSERT_EQ(texts.size(), 1u + 16 * 3);
  EXPECT_EQ(texts[0].text, L"1000 0000 0000 0001");
  for (int i = 0; i < 16; ++i) {
    const auto& number = texts[1 + i * 3];
    const auto& value = texts[2 + i * 3];
    const auto& name = texts[3 + i * 3];
    EXPECT_EQ(number.text, std::to_wstring(i));
    EXPECT_TRUE(number.fontStyle.count(fsBold));
    const bool set = i == 0 || i == 15;
    EXPECT_EQ(value.text, set ? L"1" : L"0");
    EXPECT_EQ(value.fontStyle.count(fsBold) == 1, set);
    EXPECT_EQ(value.brushColor, set ? 0xFBFAEAu : clWhite);
    const TColor colour = i == 3 ? clGray : (set ? clBlue : clBlack);
    EXPECT_EQ(value.fontColor, colour) << i;
    EXPECT_EQ(name.fontColor, colour) << i;
    EXPECT_EQ(name.text, L"Bit name " + UnicodeString(1, static_cast<wchar_t>(L'A' + i)));
    // Rows: header 12 + 4, row 12 + 2, one pixel between.
    EXPECT_EQ(value.args[1], 16 + 1 + i * 14 + 1 + 1);  // inside the sunken bevel
  }
}

TEST_F(BitTableTest, DisabledOrLinkDownShowsGreyNames) {
  TRecordingCanvas off(300, 400), large(300, 400);
  DrawBitTable(&off, 300, 400, 0x0001, names, false, true);
  auto t = off.OfKind(CanvasOp::TextRect);
  EXPECT_EQ(t[2].fontColor, clGray);
  EXPECT_FALSE(t[2].fontStyle.count(fsBold));
  _VxCm._DrvAfeCm._Comx.LinkFlags[0] = 0;
  DrawBitTableLarge(&large, 300, 400, 0x0001, names, true);
  auto l = large.OfKind(CanvasOp::TextRect);
  EXPECT_EQ(l[2].fontColor, clGray);  // link down
  EXPECT_TRUE(l[2].fontStyle.count(fsBold));
}

// A table kept in an image draws only the rows that look different, a row
// that takes again a look it had before its last change is copied back
// rather than drawn, and the picture it leaves is the one a whole drawing
// of the same state gives.
TEST_F(BitTableTest, AKeptTableDrawsOnlyTheRowsThatChangedAndEndsAsAWholeDrawing) {
  UiTest::EnsureApplication();
  BitNameRecord other[16];
  std::memcpy(other, names, sizeof other);
  const std::u16string renamed = u"Other name";
  std::memset(other[5].Name[1], 0, sizeof other[5].Name[1]);
  std::memcpy(other[5].Name[1], renamed.c_str(), renamed.size() * 2);
  struct Step {
    uint16_t value;
    const BitNameRecord* names;
    bool enabled, namesEnabled;
    uint32_t rows;    // rows shown anew by this step
    uint32_t copied;  // of them, copied back
  };
  const Step steps[] = {
      {0x0001, names, true, true, 16, 0},     // first drawing: everything
      {0x0001, names, true, true, 0, 0},      // nothing changed
      {0x0009, names, true, true, 1, 0},      // bit 3
      {0x0008, names, true, true, 1, 0},      // bit 0
      {0x0009, names, true, true, 1, 1},      // bit 0 back: as it was shown before
      {0x0008, names, true, true, 1, 1},      // and back again
      {0x0000, names, true, true, 1, 1},      // bit 3 clear: as the first drawing showed it
      {0x0002, names, true, true, 1, 0},      // bit 1: never shown set before
      {0x0000, names, true, true, 1, 1},      // bit 1 clear again
      {0x0008, names, true, true, 1, 1},      // bit 3 set again
      {0x0008, other, true, true, 1, 0},      // another set: only the row whose name differs
      {0x0008, names, true, true, 1, 0},      // back: one look a row with its bit clear is kept, the last
      {0x0008, other, true, false, 15, 0},    // names grey: every defined row (row 3 was grey already)
      {0x0008, other, false, false, 1, 0},    // inactive: only the set bit's row changes colour
      {0x0008, nullptr, false, false, 16, 0}, // no names at all
  };
  TForm form(nullptr);
  auto* kept = NewChild<TImage>(&form);
  kept->SetBounds(0, 0, 220, 260);
  auto* whole = NewChild<TImage>(&form);
  whole->SetBounds(0, 0, 220, 260);
  BitTableImage table(kept);
  for (const Step& s : steps) {
    const uint32_t before = table.RowsDrawn, copiedBefore = table.RowsCopied;
    table.Draw(s.value, s.names, s.enabled, s.namesEnabled);
    EXPECT_EQ(table.RowsDrawn - before, s.rows) << s.value << " " << s.enabled << s.namesEnabled;
    EXPECT_EQ(table.RowsCopied - copiedBefore, s.copied) << s.value << " " << s.enabled << s.namesEnabled;
    DrawBitTable(whole, s.value, s.names, s.enabled, s.namesEnabled);
    EXPECT_TRUE(SameImageColours(kept->Canvas, TRect(0, 0, 220, 260), whole->Canvas, 0, 0))
        << s.value << " " << s.enabled << s.namesEnabled;
  }
  EXPECT_EQ(table.WholeDraws, 1u);
  // A row lies one row height below the one before it, under the header.
  EXPECT_EQ(table.RowRect(0).Top, table.HeaderRect().Bottom + 1);
  EXPECT_EQ(table.RowRect(7).Top - table.RowRect(6).Top, table.RowRect(0).Bottom - table.RowRect(0).Top);
  // A new size draws everything again.
  kept->SetBounds(0, 0, 240, 260);
  table.Draw(0x0008, nullptr, false, false);
  EXPECT_EQ(table.WholeDraws, 2u);
}

// A changed word puts together its header from the groups of four digits
// of headers drawn once for each nibble: at every font
// size and width a page gives its table, each header so shown is the one
// a whole drawing gives, and after the first change none is drawn as text.
// A table too narrow for its header's text shows what a whole drawing
// shows too, whether its groups could be told apart or not.
TEST_F(BitTableTest, AKeptHeaderShowsAChangedWordFromItsDigitsAsAWholeDrawingWould) {
  UiTest::EnsureApplication();
  struct Case {
    int fontSize, width;
    bool groupsCopied;  // false: too narrow for its text, whichever way it is shown
  };
  const Case cases[] = {{8, 220, true},  {9, 300, true}, {10, 260, true},
                        {12, 400, true}, {9, 70, false}, {12, 40, false}};
  // Words as a drive changes them: a counter in the upper bits, one bit
  // walking, every bit at once, and some at random.
  std::vector<uint16_t> words = {0x0000, 0xFFFF, 0x0000, 0x8001, 0x7FFE};
  for (int i = 0; i < 16; ++i) words.push_back(static_cast<uint16_t>(1u << i));
  for (unsigned n = 0; n < 40; ++n) words.push_back(static_cast<uint16_t>((n << 10) | 0x0237));
  std::mt19937 random(7);
  for (int i = 0; i < 40; ++i) words.push_back(static_cast<uint16_t>(random()));
  for (const Case& k : cases) {
    TForm form(nullptr);
    auto* kept = NewChild<TImage>(&form);
    kept->SetBounds(0, 0, k.width, 300);
    kept->Canvas->Font->Size = k.fontSize;
    auto* whole = NewChild<TImage>(&form);
    whole->SetBounds(0, 0, k.width, 300);
    whole->Canvas->Font->Size = k.fontSize;
    BitTableImage table(kept);
    table.Draw(0x1234, names, true, true);
    for (uint16_t w : words) {
      table.Draw(w, names, true, true);
      DrawBitTable(whole, w, names, true, true);
      ASSERT_TRUE(SameImageColours(kept->Canvas, TRect(0, 0, k.width, 300), whole->Canvas, 0, 0))
          << "font " << k.fontSize << ", width " << k.width << ", word " << w;
    }
    EXPECT_EQ(table.WholeDraws, 1u);
    if (!k.groupsCopied) continue;
    EXPECT_EQ(table.HeadersDrawn, 1u) << "font " << k.fontSize << ": drawn as text after the first change";
    EXPECT_GT(table.HeaderGroupsCopied, words.size()) << "font " << k.fontSize;
  }
}

// ---------------------------------------------------------------- rotation

TEST(RotatePoint, PositiveAnglesTurnClockwiseOnScreen) {
  double x, y;
  RotatePoint(0, 1, x, y, kPi / 2);
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
  RotatePoint(1, 0, x, y, kPi / 2);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, -1, 1e-12);
}

TEST(DrawRotatedArrow, PointsOutwardsAtTheAngle) {
  TRecordingCanvas c;
  DrawRotatedArrow(&c, 100, 100, 50, 0);
  DrawRotatedArrow(&c, 100, 100, 50, kPi / 2);
  auto p = c.OfKind(CanvasOp::Polygon);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].points, (std::vector<TPoint>{{100, 50}, {90, 65}, {110, 65}}));
  EXPECT_EQ(p[1].points[0], TPoint(150, 100));
  EXPECT_EQ(p[0].brushColor, clSkyBlue);
  EXPECT_EQ(p[0].penColor, clBlack);
}

TEST(DrawAngleDial, QuarterTurnPutsNeedleAndSectorAtThreeOClock) {
  TRecordingCanvas c(200, 200);
  DrawAngleDial(&c, 200, 200, kPi / 2, DIAL_NEEDLE | DIAL_SECTOR);
  auto pies = c.OfKind(CanvasOp::Pie);
  ASSERT_EQ(pies.size(), 1u);
  // Radius 95 around (100, 100): counter-clockwise from 3 o'clock to 12.
  EXPECT_EQ(pies[0].args, (std::vector<int>{5, 5, 195, 195, 195, 100, 100, 5}));
  auto polys = c.OfKind(CanvasOp::Polygon);
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0].brushColor, clRed);
  EXPECT_EQ(polys[0].points[2], TPoint(100 + 82, 100));  // tip 10 nearer the centre
  // 22 teeth: 11 x (2 radials + 2 arcs) plus the tab's 2 arcs.
  EXPECT_EQ(c.OfKind(CanvasOp::Arc).size(), 24u);
}

TEST(DrawAngleDial, WithoutFlagsOnlyWheelAndTab) {
  TRecordingCanvas c(200, 200);
  DrawAngleDial(&c, 200, 200, kPi / 2, 0);
  EXPECT_TRUE(c.OfKind(CanvasOp::Pie).empty());
  EXPECT_TRUE(c.OfKind(CanvasOp::Polygon).empty());
  EXPECT_EQ(c.OfKind(CanvasOp::FloodFill).size(), 4u);
  TRecordingCanvas zero(200, 200);
  DrawAngleDial(&zero, 200, 200, 0, DIAL_SECTOR);
  EXPECT_TRUE(zero.OfKind(CanvasOp::Pie).empty());  // nothing for angle 0
}

TEST(DrawAngleDial, FillsStayInsideTheirLines) {
  TBitmap bmp;
  bmp.SetSize(200, 200);
  TCanvas* c = bmp.Canvas();
  DrawAngleDial(c, 200, 200, kPi / 2, DIAL_NEEDLE | DIAL_SECTOR);
  auto at = [&](double radius, double angle) {
    return c->GetPixel(static_cast<int>(100 + radius * std::sin(angle)),
                       static_cast<int>(100 - radius * std::cos(angle)));
  };
  EXPECT_EQ(at(88, kPi / 4), clYellow);         // swept sector, upper right
  EXPECT_EQ(at(88, -kPi / 4), 0xE2FEF9u);       // not swept, upper left
  EXPECT_EQ(at(89, kPi / 2), clRed);            // needle
  EXPECT_EQ(at(67, 1.0), clSilver);             // ring between hub and teeth
  EXPECT_EQ(at(39.5, kPi / 2), 0x408080u);      // inside the index tab
  EXPECT_EQ(at(39.5, -kPi / 2), 0x404080u);     // around the tab
  EXPECT_EQ(at(52, kPi / 2), 0x404080u);
  EXPECT_EQ(at(10, 0.3), 0x804000u);            // disc
}

TEST(DrawAngleDial, SmallPictureDrawsWithoutNegativeRadii) {
  TRecordingCanvas c(40, 40);
  DrawAngleDial(&c, 40, 40, 1.0, 3);
  for (const auto& op : c.OfKind(CanvasOp::Ellipse)) EXPECT_LT(op.args[0], op.args[2]);
}

// ---------------------------------------------------------------- on controls

TEST(DrawOnControls, ImagesTakeTheirOwnSizeAndButtonsFitTheirCaption) {
  UiTest::EnsureApplication();
  TForm form(Application);
  auto* image = NewChild<TImage>(&form);
  image->SetBounds(0, 0, 200, 200);
  DrawAngleDial(image, 0, DIAL_NEEDLE);
  EXPECT_EQ(image->Canvas()->GetPixel(100, 100), 0x804000u);
  EXPECT_EQ(image->Canvas()->GetPixel(2, 2), 0xE2FEF9u);
  GaugeRecord g{image, clBlue, 100, 100, 8};
  DrawGaugeImage(g);
  EXPECT_EQ(image->Canvas()->GetPixel(1, 1), clBlue);

  auto* bit = NewChild<TBitBtn>(&form);
  bit->Caption = L"Anteprima";
  int w, h;
  MeasureText(UnicodeString(L"Anteprima"), *bit->Font, w, h);
  FitBitBtnWidth(bit);
  EXPECT_EQ(bit->Width(), w + 8);  // no glyph: 8
  auto* speed = NewChild<TSpeedButton>(&form);
  speed->Caption = L"Anteprima";
  speed->Glyph->SetSize(32, 16);
  speed->NumGlyphs = 2;
  FitSpeedButtonWidth(speed);
  // The glyph, 4 pixels to the caption, the caption, 4 pixels each side
  // (the bare formula, w - 4 + 16, cut the caption on this screen).
  EXPECT_EQ(speed->Width(), 16 + 4 + w + 8);
  EXPECT_EQ(FitSpeedButtonWidthFor(w, 16), w - 4 + 16);
}

}  // namespace

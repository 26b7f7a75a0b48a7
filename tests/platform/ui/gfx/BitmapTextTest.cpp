// Bitmaps (decoding, transparency, sizing), fonts and text metrics, colours
// and the recording canvas.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/Graphics.h"
#include "platform/ui/qt/CanvasQt.h"
#include "tests/support/Bytes.h"

namespace {

// A 24-bit (or 32-bit, fourth byte 0) BMP written byte by byte. rows[0]
// is the top row.
std::vector<uint8_t> MakeBmp(const std::vector<std::vector<TColor>>& rows, int bpp = 24) {
  // The first row gives the width, so rows must not be empty and every row needs the same length.
  int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  int bytesPer = bpp / 8;
  // BMP rows are padded to a multiple of four bytes. Three 24-bit pixels take 9 bytes, and (9 + 3)
  // & ~3 gives 12; at 32 bits the row is already 12 and stays so.
  int stride = (w * bytesPer + 3) & ~3;
  std::vector<uint8_t> v;
  v.push_back('B');
  v.push_back('M');
  // The pixels start after a 14-byte file header and a 40-byte info header, hence 54. A picture of
  // 3 by 2 pixels makes a file of 54 + 12 * 2 = 78 bytes.
  PutLe32(v, 54 + stride * h);
  PutLe32(v, 0);
  PutLe32(v, 54);
  PutLe32(v, 40);
  PutLe32(v, w);
  PutLe32(v, h);  // positive: bottom row first
  PutLe16(v, 1);
  PutLe16(v, static_cast<uint16_t>(bpp));
  PutLe32(v, 0);
  PutLe32(v, stride * h);
  PutLe32(v, 2835);
  PutLe32(v, 2835);
  PutLe32(v, 0);
  PutLe32(v, 0);
  for (int y = h - 1; y >= 0; --y) {
    int n = 0;
    for (TColor c : rows[y]) {
      // TColor holds red in its lowest byte and blue in the third, while BMP wants blue first.
      // clBlue, 0xFF0000, is therefore written as FF 00 00.
      v.push_back((c >> 16) & 0xFF);  // blue
      v.push_back((c >> 8) & 0xFF);   // green
      v.push_back(c & 0xFF);          // red
      if (bytesPer == 4) v.push_back(0);
      n += bytesPer;
    }
    // n is the number of bytes written for this row; a 9-byte row gets three zeros here to reach
    // the stride of 12.
    for (; n < stride; ++n) v.push_back(0);
  }
  return v;
}

const std::vector<std::vector<TColor>> kPicture = {
    {clBlue, clFuchsia, clGreen}, {clFuchsia, clRed, clFuchsia},  // lower-left pixel: the transparent colour
};

TEST(Bitmap, DecodesBmpBuiltInMemory) {
  auto bytes = MakeBmp(kPicture);
  TBitmap b;
  ASSERT_TRUE(b.LoadFromBytes(bytes.data(), bytes.size()));
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Height(), 2);
  // Pixels is indexed by column, then row, the other way round from kPicture[row][column].
  EXPECT_EQ(b.Canvas()->Pixels[0][0], clBlue);
  EXPECT_EQ(b.Canvas()->Pixels[1][1], clRed);
  EXPECT_EQ(b.GetTransparentColor(), clFuchsia);

  // 32-bit pixels with a zero fourth byte are opaque colours.
  auto bytes32 = MakeBmp(kPicture, 32);
  TBitmap b32;
  ASSERT_TRUE(b32.LoadFromBytes(bytes32.data(), bytes32.size()));
  // Drawing onto a second bitmap shows whether the zero fourth byte counts as alpha: if it did,
  // the blue and red pixels would not arrive.
  TBitmap dst;
  dst.SetSize(3, 2);
  dst.Canvas()->Draw(0, 0, &b32);
  EXPECT_EQ(dst.Canvas()->Pixels[0][0], clBlue);
  EXPECT_EQ(dst.Canvas()->Pixels[1][1], clRed);
}

TEST(Bitmap, TransparentDrawSkipsTheLowerLeftPixelColour) {
  auto bytes = MakeBmp(kPicture);
  TBitmap b;
  ASSERT_TRUE(b.LoadFromBytes(bytes.data(), bytes.size()));
  TBitmap dst;
  dst.SetSize(6, 5);
  TCanvas* c = dst.Canvas();
  c->Brush->Color = clYellow;
  c->FillRect(Rect(0, 0, 6, 5));

  b.Transparent = true;
  // Drawn at (1, 1), source pixel (x, y) lands on (x + 1, y + 1). The fuchsia pixel at (1, 0)
  // belongs to (2, 1), which must keep the yellow laid down before.
  c->Draw(1, 1, &b);
  EXPECT_EQ(c->Pixels[1][1], clBlue);
  EXPECT_EQ(c->Pixels[2][1], clYellow);
  EXPECT_EQ(c->Pixels[3][1], clGreen);
  EXPECT_EQ(c->Pixels[1][2], clYellow);
  EXPECT_EQ(c->Pixels[2][2], clRed);
  EXPECT_EQ(c->Pixels[3][2], clYellow);

  // An explicit transparent colour replaces the corner rule.
  b.TransparentColor = clBlue;
  c->FillRect(Rect(0, 0, 6, 5));
  // Blue is now the skipped colour, so the first pixel stays yellow and fuchsia, transparent until
  // now, is drawn.
  c->Draw(0, 0, &b);
  EXPECT_EQ(c->Pixels[0][0], clYellow);
  EXPECT_EQ(c->Pixels[1][0], clFuchsia);

  // Stretched, transparency still holds pixel by pixel.
  b.TransparentColor = clDefault;
  c->FillRect(Rect(0, 0, 6, 5));
  // 3 by 2 pixels stretched to 6 by 4 make each source pixel a 2 by 2 block. Target (3, 3) comes
  // from the red source pixel (1, 1), and (5, 3) from the fuchsia one at (2, 1).
  c->StretchDraw(Rect(0, 0, 6, 4), &b);
  EXPECT_EQ(c->Pixels[0][0], clBlue);
  EXPECT_EQ(c->Pixels[1][1], clBlue);
  EXPECT_EQ(c->Pixels[2][0], clYellow);
  EXPECT_EQ(c->Pixels[3][3], clRed);
  EXPECT_EQ(c->Pixels[5][3], clYellow);

  // Opaque: every pixel is copied.
  b.Transparent = false;
  c->FillRect(Rect(0, 0, 6, 5));
  c->Draw(1, 1, &b);
  EXPECT_EQ(c->Pixels[2][1], clFuchsia);
  EXPECT_EQ(c->Pixels[1][2], clFuchsia);
}

TEST(Bitmap, DecodesJpegAndRejectsGarbage) {
  EnsureQtApplication();
  QImage src(40, 30, QImage::Format_RGB32);
  src.fill(QColor(200, 30, 40));
  QByteArray data;
  QBuffer buf(&data);
  buf.open(QIODevice::WriteOnly);
  ASSERT_TRUE(src.save(&buf, "JPEG", 95));

  TBitmap b;
  ASSERT_TRUE(b.LoadFromBytes(reinterpret_cast<const uint8_t*>(data.constData()), data.size()));
  EXPECT_EQ(b.Width(), 40);
  EXPECT_EQ(b.Height(), 30);
  TColor p = b.Canvas()->Pixels[20][15];
  // JPEG is lossy, so each channel may be off by up to 8. Red is in the low byte, then green, then
  // blue.
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 200, 8);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 30, 8);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 40, 8);

  // FF D8 is the JPEG start marker, so the data begins like a picture but holds no decodable image
  // after it.
  const uint8_t junk[] = {0xFF, 0xD8, 0x00, 0x11, 0x22, 0x33, 0x44};
  EXPECT_FALSE(b.LoadFromBytes(junk, sizeof junk));
  EXPECT_FALSE(b.LoadFromBytes(nullptr, 0));
  EXPECT_EQ(b.Width(), 40);  // a failed load keeps the picture
}

TEST(Bitmap, SizingKeepsContentAndNewAreaIsWhite) {
  TBitmap b;
  // The width has to be remembered while the height has not been set yet.
  b.Width = 10;  // one side at a time, as window code sets them
  EXPECT_EQ(b.Width(), 10);
  b.Height = 8;
  EXPECT_EQ(b.Height(), 8);
  b.Canvas()->Brush->Color = clRed;
  b.Canvas()->FillRect(Rect(0, 0, 10, 8));
  b.SetSize(20, 16);
  // (9, 7) is the last pixel of the old 10 by 8 area, and (15, 12) lies in the part added by
  // SetSize.
  EXPECT_EQ(b.Canvas()->Pixels[9][7], clRed);
  EXPECT_EQ(b.Canvas()->Pixels[15][12], clWhite);
  EXPECT_EQ(b.Canvas()->Width(), 20);

  TBitmap copy;
  copy.Assign(b);
  // The brush is still red from before the resize, so this turns the whole of b red, and a copy
  // sharing its pixels would show red at (15, 12).
  b.Canvas()->FillRect(Rect(0, 0, 20, 16));
  EXPECT_EQ(copy.Canvas()->Pixels[15][12], clWhite);  // a deep copy
  // Assigned again at the same size (into the buffer it has): still a copy.
  copy.Assign(b);
  EXPECT_EQ(copy.Canvas()->Pixels[15][12], clRed);
  b.Canvas()->Brush->Color = clBlue;
  b.Canvas()->FillRect(Rect(0, 0, 20, 16));
  EXPECT_EQ(copy.Canvas()->Pixels[15][12], clRed);
  // Rebuilds the white picture with a red 10 by 8 corner before it is copied and saved, so (3, 3)
  // must be red when read back.
  b.Canvas()->Brush->Color = clWhite;
  b.Canvas()->FillRect(Rect(0, 0, 20, 16));
  b.Canvas()->Brush->Color = clRed;
  b.Canvas()->FillRect(Rect(0, 0, 10, 8));
  copy.Assign(b);

  auto dir = std::filesystem::path(std::getenv("FVS_HOME") ? std::getenv("FVS_HOME") : "/tmp");
  auto file = (dir / "bitmap-roundtrip.png").wstring();
  ASSERT_TRUE(copy.SaveToPngFile(file));
  TBitmap back;
  ASSERT_TRUE(back.LoadFromFile(file));
  EXPECT_EQ(back.Width(), 20);
  EXPECT_EQ(back.Canvas()->Pixels[3][3], clRed);
}

// ---------------------------------------------------------------- fonts and text

TEST(Font, SizeHeightAndResolution) {
  TFont f;
  int changes = 0;
  f.OnChange = [&] { ++changes; };
  f.Size = 10;
  // Height is the negative pixel height of the characters: 10 points at 96 pixels per inch are 10
  // * 96 / 72 = 13.3, rounded to -13.
  EXPECT_EQ(f.Height(), -13);
  f.PixelsPerInch = 360;
  EXPECT_EQ(f.Size(), 10);
  // A change of resolution keeps the point size and recomputes the height: 10 * 360 / 72 = 50.
  EXPECT_EQ(f.Height(), -50);
  f.PixelsPerInch = 96;
  f.Height = -16;
  // Setting the height works backwards to the size: 16 * 72 / 96 = 12 points.
  EXPECT_EQ(f.Size(), 12);
  EXPECT_EQ(f.Height(), -16);
  // Four assignments so far, two of them to PixelsPerInch, must each have raised the event at
  // least once.
  EXPECT_GE(changes, 4);
  int before = changes;
  f.Height = -16;  // unchanged: no event
  EXPECT_EQ(changes, before);
}

TEST(Font, WindowsTypefacesResolveToMetricCompatibleFamilies) {
  struct Case {
    const wchar_t* name;
    const char* family;
  } cases[] = {{L"Arial", "Liberation Sans"},
               {L"MS Sans Serif", "Liberation Sans"},
               {L"Tahoma", "Liberation Sans"},
               {L"Verdana", "Liberation Sans"},
               {L"Segoe UI", "Liberation Sans"},
               {L"Courier New", "Liberation Mono"},
               {L"Times New Roman", "Liberation Serif"},
               {L"MS Serif", "Liberation Serif"}};
  for (const auto& c : cases) {
    TFont f;
    f.Name = c.name;
    // QFontInfo reports the family the font really resolves to, whereas the QFont itself would
    // just return the one requested.
    QFontInfo info(ToQFont(f));
    EXPECT_EQ(info.family().toStdString(), c.family) << std::string(c.name, c.name + wcslen(c.name));
  }
}

TEST(TextMetrics, StableNonZeroAndFollowTheFont) {
  TBitmap a, b;
  a.SetSize(10, 10);
  b.SetSize(300, 300);
  for (TCanvas* c : {a.Canvas(), b.Canvas()}) {
    c->Font->Name = L"Arial";
    c->Font->Size = 10;
  }
  int w = a.Canvas()->TextWidth(L"Parameter name");
  int h = a.Canvas()->TextHeight(L"A");
  EXPECT_GT(w, 50);
  EXPECT_LT(w, 120);
  EXPECT_GE(h, 13);
  EXPECT_LE(h, 18);
  // The two bitmaps differ in size but have the same font, so a measure that depended on the
  // canvas would differ here.
  EXPECT_EQ(b.Canvas()->TextWidth(L"Parameter name"), w);
  EXPECT_EQ(a.Canvas()->TextWidth(L"Parameter name"), w);
  EXPECT_EQ(ScreenTextWidth(*a.Canvas()->Font, L"Parameter name"), w);
  EXPECT_EQ(ScreenTextHeight(*a.Canvas()->Font, L"A"), h);
  EXPECT_EQ(a.Canvas()->TextWidth(L""), 0);

  TFont f;
  f.Name = L"Arial";
  f.Size = 10;
  f.PixelsPerInch = 192;
  // Twice the resolution gives twice the height, with two pixels allowed for rounding.
  EXPECT_NEAR(ScreenTextHeight(f, L"A"), 2 * h, 2);
  // Back to 96 first, or the text would be wider through the resolution alone and say nothing
  // about bold.
  f.PixelsPerInch = 96;
  f.Style = TFontStyles{fsBold};
  EXPECT_GT(ScreenTextWidth(f, L"Parameter name"), w);

  TFont mono;
  mono.Name = L"Courier New";
  mono.Size = 10;
  EXPECT_EQ(ScreenTextWidth(mono, L"iiii"), ScreenTextWidth(mono, L"WWWW"));
}

// Measures are kept per font and text: each one asked again, in any order
// and across more fonts than are kept at once, is what the font measures.
TEST(TextMetrics, KeptMeasuresFollowFontAndText) {
  struct Ask {
    int size;
    bool bold;
    const wchar_t* text;
  };
  // 23 sizes in two weights make 46 fonts, and with four texts each 184 questions per pass.
  std::vector<Ask> asks;
  for (int size = 6; size <= 28; ++size)
    for (bool bold : {false, true})
      for (const wchar_t* text : {L"Parameter name", L"-12.5", L"WWW", L""}) asks.push_back({size, bold, text});
  TBitmap bmp;
  bmp.SetSize(10, 10);
  TCanvas* c = bmp.Canvas();
  c->Font->Name = L"Arial";
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < asks.size(); ++i) {
      // The second pass goes backwards: a kept measure meets another font first.
      const Ask& a = asks[pass == 0 ? i : asks.size() - 1 - i];
      c->Font->Size = a.size;
      c->Font->Style = a.bold ? TFontStyles{fsBold} : TFontStyles{};
      // The reference is measured by Qt directly from the current font, past any measure kept by
      // the canvas.
      const QFontMetrics fresh(ToQFont(*c->Font));
      const std::string at = std::to_string(a.size) + (a.bold ? " bold " : " ") + std::to_string(pass);
      EXPECT_EQ(c->TextWidth(a.text), fresh.horizontalAdvance(QString::fromWCharArray(a.text))) << at;
      EXPECT_EQ(c->TextHeight(a.text), fresh.height()) << at;
      EXPECT_EQ(ScreenTextWidth(*c->Font, a.text), c->TextWidth(a.text)) << at;
    }
  }
}

TEST(TextMetrics, ChineseTextRendersWithTheFallbackFamily) {
  TBitmap b;
  b.SetSize(80, 30);
  TCanvas* c = b.Canvas();
  c->Brush->Color = clWhite;
  c->FillRect(Rect(0, 0, 80, 30));
  c->Font->Name = L"Arial";
  c->Font->Size = 10;
  int w = c->TextWidth(L"\u4e3b\u52a8\u524d\u7aef");  // four full-width glyphs
  // At 10 points a full-width glyph is about 13 pixels wide; 12 for each of the four leaves room
  // for rounding.
  EXPECT_GE(w, 4 * 12);
  c->Brush->Style = bsClear;
  c->TextOut(2, 2, L"\u4e3b\u52a8\u524d\u7aef");
  int dark = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) dark += (c->Pixels[x][y] & 0xFF) < 128;
  // The area was filled white and the text has no background of its own, so dark pixels can come
  // only from glyphs.
  EXPECT_GT(dark, 40);
}

TEST(TextOutput, BackgroundFollowsTheBrushAndTextRectClips) {
  TBitmap b;
  b.SetSize(100, 40);
  TCanvas* c = b.Canvas();
  c->Brush->Color = clYellow;
  c->FillRect(Rect(0, 0, 100, 40));
  c->Font->Name = L"Arial";
  c->Font->Size = 10;
  c->Font->Color = clBlack;

  c->Brush->Color = clAqua;
  c->TextOut(5, 5, L"ii");
  EXPECT_EQ(c->Pixels[5][5], clAqua);  // the cell's corner is background
  // TextOut moves the pen to the end of the text, at the same top.
  EXPECT_EQ(c->PenPos(), Point(5 + c->TextWidth(L"ii"), 5));

  c->Brush->Color = clYellow;
  c->FillRect(Rect(0, 0, 100, 40));
  c->Brush->Style = bsClear;
  c->TextOut(5, 5, L"ii");
  EXPECT_EQ(c->Pixels[5][5], clYellow);

  // Assigning a colour also ends the bsClear style set above, so TextRect paints its background.
  c->Brush->Color = clWhite;  // solid again
  c->TextRect(Rect(10, 20, 30, 35), 12, 21, L"a long text that does not fit");
  int outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 30; x < 100; ++x) outside += c->Pixels[x][y] != clYellow && y >= 20;
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(c->Pixels[10][20], clWhite);  // the whole rectangle is opaque
  EXPECT_EQ(c->Pixels[29][34], clWhite);
  EXPECT_EQ(c->Pixels[30][34], clYellow);
}

// ---------------------------------------------------------------- colours

TEST(Colors, SystemColoursResolveToTheClassicPalette) {
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0u);
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
  EXPECT_EQ(ColorToRGB(clBtnText), clBlack);
  TColor hl = ColorToRGB(clHighlight);
  EXPECT_GT((hl >> 16) & 0xFF, hl & 0xFF);  // blue dominates
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  EXPECT_EQ(ColorToRGB(clSkyBlue), clSkyBlue);
  // A colour with three different channels reveals a swap of red and blue on the way to QColor and
  // back.
  EXPECT_EQ(FromQColor(ToQColor(RGB(1, 2, 3))), RGB(1, 2, 3));
  EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
  EXPECT_EQ(ToQColor(clBtnFace), QColor(0xF0, 0xF0, 0xF0));
}

// ---------------------------------------------------------------- recording canvas

TEST(RecordingCanvas, CapturesGeometryAndTheStateAtEachCall) {
  TRecordingCanvas c(400, 300);
  c.Pen->Color = clRed;
  c.Pen->Width = 2;
  c.Brush->Color = clYellow;
  c.Rectangle(1, 2, 30, 40);
  c.Pen->Style = psDot;
  c.MoveTo(5, 6);
  c.LineTo(50, 60);
  c.Font->Name = L"Times New Roman";
  c.Font->Size = 12;
  c.Font->Style = TFontStyles{fsBold};
  c.Font->Color = clNavy;
  c.Brush->Style = bsClear;
  c.TextOut(10, 20, L"Valore");
  c.Polygon({Point(0, 0), Point(10, 0), Point(5, 8)});
  c.Brush->Color = clGreen;
  c.FloodFill(4, 3, clBlack, fsBorder);

  // Rectangle, MoveTo, LineTo, TextOut, Polygon and FloodFill make six; changes to pen, brush and
  // font add no entry.
  ASSERT_EQ(c.Ops.size(), 6u);
  auto rects = c.OfKind(CanvasOp::Rectangle);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].args, (std::vector<int>{1, 2, 30, 40}));
  EXPECT_EQ(rects[0].penColor, clRed);
  EXPECT_EQ(rects[0].penWidth, 2);
  EXPECT_EQ(rects[0].brushColor, clYellow);
  // The pen became dotted after this call, so the entry must hold the style as it was then, not
  // refer to the live pen.
  EXPECT_EQ(rects[0].penStyle, psSolid);

  auto lines = c.OfKind(CanvasOp::LineTo);
  ASSERT_EQ(lines.size(), 1u);
  // A line's entry also contains its starting point, taken from the preceding MoveTo.
  EXPECT_EQ(lines[0].points, (std::vector<TPoint>{Point(5, 6), Point(50, 60)}));
  EXPECT_EQ(lines[0].penStyle, psDot);

  auto texts = c.OfKind(CanvasOp::TextOut);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, L"Valore");
  EXPECT_EQ(texts[0].fontName, L"Times New Roman");
  // 12 points at 96 pixels per inch: 12 * 96 / 72 = 16, negative as in TFont.
  EXPECT_EQ(texts[0].fontHeight, -16);
  EXPECT_EQ(texts[0].fontSize, 12);
  EXPECT_EQ(texts[0].fontColor, clNavy);
  EXPECT_EQ(texts[0].fontStyle, TFontStyles{fsBold});
  EXPECT_EQ(texts[0].brushStyle, bsClear);

  EXPECT_EQ(c.OfKind(CanvasOp::Polygon)[0].points.size(), 3u);
  auto fill = c.OfKind(CanvasOp::FloodFill)[0];
  EXPECT_EQ(fill.args, (std::vector<int>{4, 3, static_cast<int>(clBlack), static_cast<int>(fsBorder)}));
  EXPECT_EQ(fill.brushColor, clGreen);
  EXPECT_EQ(fill.brushStyle, bsSolid);  // setting a colour makes a clear brush solid
}

TEST(RecordingCanvas, PredictableTextMetrics) {
  TRecordingCanvas c;
  c.Font->Size = 9;
  // At size 9 the height is 9 * 96 / 72 = 12 and each character counts 7 wide, so four give 28;
  // twice the resolution doubles both.
  EXPECT_EQ(c.TextWidth(L"abcd"), 28);
  EXPECT_EQ(c.TextHeight(L"abcd"), 12);
  c.Font->PixelsPerInch = 192;
  EXPECT_EQ(c.TextWidth(L"abcd"), 56);
  EXPECT_EQ(c.TextHeight(L"abcd"), 24);
  c.MeasureWidth = [](const UnicodeString& s, const TFont&) { return static_cast<int>(s.size()) * 10; };
  // MeasureWidth replaces the built-in rule entirely: 4 * 10 = 40, although the font is still at
  // 192 pixels per inch.
  EXPECT_EQ(c.TextWidth(L"abcd"), 40);
  EXPECT_EQ(c.GetClipRect(), Rect(0, 0, 800, 600));
  c.Pixels[3][4] = clRed;
  EXPECT_EQ(c.Pixels[3][4], clRed);
  EXPECT_EQ(c.Pixels[4][4], clWhite);
}

}  // namespace

namespace {

// ---------------------------------------------------------------- page canvas

TEST(PainterCanvas, DrawsThroughAnOpenPainterWithItsClip) {
  EnsureQtApplication();
  QImage img(100, 80, QImage::Format_ARGB32);
  img.fill(Qt::white);
  {
    // The inner block ends the painter before the image's pixels are read. The canvas is declared
    // after the painter it draws through, so it is destroyed first.
    QPainter painter(&img);
    TPainterCanvas c(&painter, 100, 80);
    EXPECT_EQ(c.Width(), 100);
    EXPECT_EQ(c.GetClipRect(), Rect(0, 0, 100, 80));
    c.Brush->Color = clRed;
    c.Pen->Color = clBlue;
    c.Rectangle(10, 10, 50, 50);
    c.SetClipRect(Rect(60, 0, 100, 40));
    c.Brush->Color = clGreen;
    // The fill covers the page but may change only the clip area, columns 60 to 99 and rows 0 to
    // 39; (70, 20) turns green and (70, 50) stays white.
    c.FillRect(Rect(0, 0, 100, 80));

    auto bytes = MakeBmp(kPicture);
    TBitmap b;
    ASSERT_TRUE(b.LoadFromBytes(bytes.data(), bytes.size()));
    b.Transparent = true;
    // An empty rectangle removes the clip; with the old one in force, the bitmap at row 60 would
    // be cut away.
    c.SetClipRect(TRect());
    c.Draw(70, 60, &b);
    c.Font->Name = L"Arial";
    EXPECT_GT(c.TextWidth(L"abc"), 0);
  }
  EXPECT_EQ(FromQColor(img.pixelColor(30, 30)), clRed);
  // Column 10 is the rectangle's left edge and has the pen's colour, while (30, 30) inside has the
  // brush's.
  EXPECT_EQ(FromQColor(img.pixelColor(10, 30)), clBlue);
  EXPECT_EQ(FromQColor(img.pixelColor(55, 55)), clWhite);
  EXPECT_EQ(FromQColor(img.pixelColor(70, 20)), clGreen);
  EXPECT_EQ(FromQColor(img.pixelColor(70, 50)), clWhite);  // outside the clip
  EXPECT_EQ(FromQColor(img.pixelColor(70, 60)), clBlue);
  EXPECT_EQ(FromQColor(img.pixelColor(71, 60)), clWhite);  // transparent pixel
  EXPECT_EQ(FromQColor(img.pixelColor(71, 61)), clRed);
}

}  // namespace

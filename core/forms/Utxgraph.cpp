/*
 * Places and measures text, paints bevels and 3-D faces, decodes pictures and sizes buttons. Text
 * and picture centring share FloorDiv2, and the bevel painters share BevelEdges, each passing in a
 * function that prepares the canvas for an edge. Button fitting measures the caption in two ways
 * and keeps the larger width. The painters work on the caller's canvas, so a pen or brush setting
 * they do not put back stays changed for the next drawing.
 */
#include "core/forms/Utxgraph.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"

namespace {

// Division rounded toward minus infinity: a text taller or wider than its
// rectangle starts above or left of it, as the rounding down implies.
int FloorDiv2(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

}  // namespace

void DrawTextInRect(TCanvas* canvas, const TRect& r, int alignment, const UnicodeString& text) {
  if (!canvas) return;
  const int w = canvas->TextWidth(text);
  const int h = canvas->TextHeight(text);
  // Text taller than r gives a negative difference and starts above r.Top; TextRect then clips it
  // to r.
  const int y = r.Top + FloorDiv2(r.Bottom - r.Top - h);
  int x;
  switch (alignment) {
    case TEXT_ALIGN_RIGHT: x = r.Right - w; break;
    // With r from 10 to 50 and a text 47 wide, FloorDiv2(-7) is -4 and x is 6; plain integer
    // division would give -3 and x 7.
    case TEXT_ALIGN_CENTER: x = r.Left + FloorDiv2(r.Right - r.Left - w); break;
    default: x = r.Left + 1; break;
  }
  canvas->TextRect(r, x, y, text);
}

void MeasureText(const UnicodeString& text, const TFont& font, int& width, int& height) {
  // A canvas needs a bitmap behind it, but measuring draws nothing, so one pixel is enough.
  TBitmap bmp;
  bmp.SetSize(1, 1);
  TCanvas* c = bmp.Canvas();
  c->Font->Assign(font);
  width = c->TextWidth(text);
  height = c->TextHeight(text);
}

void MeasureText(const std::string& text, const TFont& font, int& width, int& height) {
  UnicodeString w;
  w.reserve(text.size());
  // Reading through unsigned char keeps bytes above 127 positive: 0xE9 becomes U+00E9, where a
  // signed char would be sign-extended to another character.
  for (unsigned char ch : text) w.push_back(static_cast<wchar_t>(ch));
  MeasureText(w, font, width, height);
}

void MeasureTextWithFont(const UnicodeString& text, const UnicodeString& fontName, int sizePt, int pixelsPerInch,
                         int& width, int& height) {
  TFont f;
  // The resolution goes in before the point size, since the VCL turns points into a pixel height
  // at the resolution in force: 10 points at 96 per inch is about 13 pixels.
  f.PixelsPerInch = pixelsPerInch;
  f.Name = fontName;
  f.Size = sizePt;
  MeasureText(text, f, width, height);
}

void FillCanvas(TCanvas* canvas, TColor colour) {
  if (!canvas) return;
  canvas->Brush->Color = colour;
  canvas->FillRect(canvas->GetClipRect());
}

namespace {

// The four edge polygons of a bevel on (L, T, R, B), in the order left,
// top, bottom, right; setColour prepares the canvas for each edge.
template <class SetColour>
void BevelEdges(TCanvas* c, int L, int T, int R, int B, int b, TColor left, TColor top, TColor right, TColor bottom,
                SetColour setColour) {
  // The edges meet in slanted joints and share their corner points, so the drawing order decides
  // who owns a corner: bottom paints over left, and right paints over both top and bottom. With b
  // at 0 each polygon collapses to a line, which shows only through the pen.
  setColour(left);
  c->Polygon({TPoint(L, T), TPoint(L + b, T + b), TPoint(L + b, B - b), TPoint(L, B)});
  setColour(top);
  c->Polygon({TPoint(L, T), TPoint(L + b, T + b), TPoint(R - b, T + b), TPoint(R, T)});
  setColour(bottom);
  c->Polygon({TPoint(R, B), TPoint(R - b, B - b), TPoint(L + b, B - b), TPoint(L, B)});
  setColour(right);
  c->Polygon({TPoint(R, B), TPoint(R - b, B - b), TPoint(R - b, T + b), TPoint(R, T)});
}

}  // namespace

void DrawBevel(TCanvas* canvas, const TRect& r, int width, TColor left, TColor top, TColor right, TColor bottom) {
  if (!canvas) return;
  const TColor saved = canvas->Brush->Color;
  // The pen is left as the caller set it, so it outlines each edge polygon in its current colour,
  // style and width.
  BevelEdges(canvas, r.Left, r.Top, r.Right, r.Bottom, width, left, top, right, bottom,
             [canvas](TColor c) { canvas->Brush->Color = c; });
  canvas->Brush->Color = saved;
}

void DrawBevelRect(TCanvas* canvas, int l, int t, int r, int b, int width, TColor left, TColor top, TColor right,
                   TColor bottom) {
  if (!canvas) return;
  // A polygon's pen outline includes its end points, so r - 1 and b - 1 keep the bevel inside a
  // rectangle whose right and bottom are exclusive.
  BevelEdges(canvas, l, t, r - 1, b - 1, width, left, top, right, bottom, [canvas](TColor c) {
    canvas->Pen->Color = c;
    canvas->Brush->Color = c;
  });
}

void DrawButtonFace(TCanvas* canvas, const TRect& r, TColor fill, int b, bool raised, bool outline, int alignment,
                    const UnicodeString& text) {
  if (!canvas) return;
  const int L = r.Left, T = r.Top, R = r.Right - 1, B = r.Bottom - 1;
  const TColor saved = canvas->Brush->Color;
  canvas->Pen->Width = 1;
  canvas->Pen->Style = psSolid;
  // Light falls from the top left: raised puts white on left and top and grey on right and bottom,
  // and sunken swaps them.
  const TColor light = raised ? clWhite : clGray;
  const TColor shade = raised ? clGray : clWhite;
  BevelEdges(canvas, L, T, R, B, b, light, light, shade, shade, [canvas](TColor c) {
    canvas->Pen->Color = c;
    canvas->Brush->Color = c;
  });
  // The outline runs along the outermost pixels of the bevel already drawn, so it must come after
  // the edges.
  if (outline) {
    canvas->Pen->Color = clBlack;
    canvas->Polyline({TPoint(L, T), TPoint(R, T), TPoint(R, B), TPoint(L, B), TPoint(L, T)});
  }
  canvas->Pen->Color = fill;
  canvas->Brush->Color = fill;
  // For a rectangle (0, 0, 60, 25) and b = 2, R is 59 and B is 24, so the face spans (2, 2) to
  // (57, 22). It covers the inner rim of the edges, and the text rectangle (3, 3, 57, 22) stays
  // within it.
  canvas->Polygon({TPoint(L + b, T + b), TPoint(L + b, B - b), TPoint(R - b, B - b), TPoint(R - b, T + b)});
  if (!text.empty()) DrawTextInRect(canvas, TRect(L + b + 1, T + b + 1, R - b, B - b), alignment, text);
  canvas->Brush->Color = saved;
}

bool DrawBitmapDataCenteredSize(TCanvas* canvas, const TRect& r, const uint8_t* data, std::size_t size, int& width,
                                int& height) {
  // Cleared first, so that a failed decode reports 0 by 0.
  width = height = 0;
  TBitmap bmp;
  if (!bmp.LoadFromBytes(data, size)) return false;
  width = bmp.Width;
  height = bmp.Height;
  bmp.Transparent = true;
  bmp.TransparentColor = clWhite;
  // Without a canvas the picture is still decoded and measured, and the result is true.
  if (canvas)
    canvas->Draw(r.Left + FloorDiv2(r.Width() - width), r.Top + FloorDiv2(r.Height() - height), &bmp);
  return true;
}

bool DrawBitmapDataCentered(TCanvas* canvas, const TRect& r, const uint8_t* data, std::size_t size) {
  int w, h;
  return DrawBitmapDataCenteredSize(canvas, r, data, size, w, h);
}

bool LoadJpegData(TBitmap* bmp, const uint8_t* data, std::size_t size) {
  if (!bmp) return false;
  // Decoding goes into a temporary bitmap, so that bytes which fail to decode leave the caller's
  // picture as it was.
  TBitmap tmp;
  if (!tmp.LoadFromBytes(data, size)) return false;
  bmp->Assign(tmp);
  bmp->Transparent = true;
  return true;
}

int FitSpeedButtonWidthFor(int captionWidth, int glyphWidth) {
  return captionWidth - 4 + (glyphWidth > 0 ? glyphWidth : 8);
}

int FitBitBtnWidthFor(int captionWidth, int glyphWidth) { return captionWidth + (glyphWidth > 0 ? glyphWidth : 8); }

bool LoadJpegData(TImage* image, const uint8_t* data, std::size_t size) {
  if (!image) return false;
  if (!LoadJpegData(image->Picture->Bitmap, data, size)) return false;
  // The bitmap was replaced behind the picture's back, so the picture has to be told of the
  // change.
  image->Picture->Changed();
  return true;
}

namespace {

int GlyphWidth(TBitmap* glyph, int numGlyphs) {
  if (!glyph || glyph->Width() <= 0) return 0;
  // A glyph bitmap holds its button states side by side: 64 pixels with 4 glyphs make 16 for the
  // one shown.
  return numGlyphs > 1 ? glyph->Width() / numGlyphs : glyph->Width();
}

int RoomForCaption(int captionWidth, int glyphWidth) {
  return captionWidth + (glyphWidth > 0 ? glyphWidth + 4 : 0) + 8;
}

int CaptionWidth(const UnicodeString& caption, const TFont& font) {
  std::wstring shown;
  // The '&' marks a shortcut letter and takes no room of its own on the button, so it is left out
  // of the measured text.
  for (wchar_t ch : std::wstring(caption.c_str()))
    if (ch != L'&') shown.push_back(ch);
  return shown.empty() ? 0 : ScreenTextWidth(font, shown);
}

}  // namespace

int SpeedButtonWidthForCaption(TSpeedButton* b) {
  return b ? RoomForCaption(CaptionWidth(b->Caption(), *b->Font), GlyphWidth(b->Glyph, b->NumGlyphs)) : 0;
}

int BitBtnWidthForCaption(TBitBtn* b) {
  return b ? RoomForCaption(CaptionWidth(b->Caption(), *b->Font), GlyphWidth(b->Glyph, b->NumGlyphs)) : 0;
}

void FitSpeedButtonWidth(TSpeedButton* b) {
  if (!b) return;
  int w, h;
  MeasureText(b->Caption(), *b->Font, w, h);
  // When both measurements give 60 for the caption and the glyph is 16 wide, the formula gives 60
  // - 4 + 16 = 72 and the room needed is 60 + 16 + 4 + 8 = 88, so 88 wins. MeasureText receives
  // the caption with its '&', CaptionWidth without, so the two can differ.
  const int width =
      std::max(FitSpeedButtonWidthFor(w, GlyphWidth(b->Glyph, b->NumGlyphs)), SpeedButtonWidthForCaption(b));
  if (b->Width() != width) b->Width = width;
}

void FitBitBtnWidth(TBitBtn* b) {
  if (!b) return;
  int w, h;
  MeasureText(b->Caption(), *b->Font, w, h);
  const int width = std::max(FitBitBtnWidthFor(w, GlyphWidth(b->Glyph, b->NumGlyphs)), BitBtnWidthForCaption(b));
  if (b->Width() != width) b->Width = width;
}

void DrawCursorHandle(TCanvas* c, int x, int y, int size, bool pointsDown, const UnicodeString& number) {
  const int e = size - 1, m = size / 2;
  // Gives the pentagon shrunk by `in` pixels. With size 17, e is 16 and m is 8: pointing down,
  // shape(0) has its tip at (8, 16) and shape(3) at (8, 13), relative to (x, y).
  auto shape = [&](int in) {
    if (pointsDown)
      return std::vector<TPoint>{
          {x + in, y + in}, {x + e - in, y + in}, {x + e - in, y + m}, {x + m, y + e - in}, {x + in, y + m}};
    return std::vector<TPoint>{
        {x + in, y + m}, {x + m, y + in}, {x + e - in, y + in}, {x + e - in, y + e - in}, {x + m, y + e - in}};
  };
  c->Pen->Color = clBlack;
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->Brush->Color = clYellow;
  c->Polygon(shape(0));
  c->Pen->Color = clGray;
  c->Brush->Color = clGray;
  if (pointsDown)
    c->Polygon({{x + 1, y + 1}, {x + e - 1, y + 1}, {x + e - 2, y + 2}, {x + 2, y + 2}});
  else
    c->Polygon({{x + 1, y + m}, {x + m, y + 1}, {x + e - 1, y + 1}, {x + e - 2, y + 2}, {x + m, y + 2}});
  c->Pen->Color = clBlack;
  c->Brush->Color = clWhite;
  c->Polygon(shape(3));
  // A clear brush keeps the text from painting a background box over the polygons. The brush is
  // still clear on return.
  c->Brush->Style = bsClear;
  // Pointing down, the number is centred in the upper part, above the tapering tip; pointing left,
  // it is moved one pixel right, away from the tip.
  DrawTextInRect(c, pointsDown ? TRect(x, y, x + size, y + m + 3) : TRect(x + 1, y, x + size + 1, y + size),
                 TEXT_ALIGN_CENTER, number);
}

// Arrow primitives, block drawers and the block diagram engine.
#include "vc2/main/Vc2Diagram.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/Utxgraph.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/ui/Vcl.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/logic/Vc2Logic.h"

// Draws the block diagrams on a canvas and turns mouse movement over them into stored choices,
// opened pages or actions. DrawBlockDiagram runs a descriptor's Layout twice, once to measure and
// once to paint, and keeps the resulting origin in DiagramState. DiagramMouseMove subtracts that
// origin to find the block under the mouse and keeps it in Selected, which RefreshSelectedBlock,
// UpdateSelectedBlockState and OpenBlockPage then act on, so a diagram has to be drawn before its
// mouse handling makes sense. View 0 is the live drive and view 1 the offline image, each with its
// own origin and selection.
DiagramEngineState DiagramState;

namespace {

// A null text gives a null result, so callers with an optional title must test for it or put an
// empty string in its place.
const wchar_t* Lang(DiagramText t) { return t ? t[UiLang()] : nullptr; }

// A block's bevelled frame: its pen and the bevel's light and shadow sides.
void DrawBlockFrame(TCanvas* canvas, const TRect& r, TColor pen, TColor light, TColor shadow) {
  canvas->Pen->Width = 1;
  canvas->Pen->Style = psSolid;
  canvas->Pen->Color = pen;
  DrawBevel(canvas, r, 3, light, light, shadow, kDiagLightGrey);
}

// Folding every other index to 0 keeps the result usable as an index into the per-view arrays.
uint8_t View() { return _VxCm.CurrentViewIndex == 1 ? 1 : 0; }

bool FirmwareCompatible() { return (DrvLink().LinkFlags[0].load() & LF0_FW_COMPATIBLE) != 0; }

// True when a selector of the view may take a new choice: always offline,
// on the live drive only with compatible firmware and the edit rights.
bool ChoiceEditable(const DiagramBlock* b, uint8_t view) {
  // The offline view returns before Variable[0] is looked at, so it needs no live variable. For
  // the live drive the null test must stay ahead of IsParamEditable.
  if (view == 1) return true;
  return FirmwareCompatible() && b->Variable[0] && IsParamEditable(b->Variable[0], _VxCm.EditRightsWord);
}

void SetCursor(TCursor c) {
  if (Screen) Screen->Cursor = c;
}

}  // namespace

// ---- Frames and charts -----------------------------------------------------------

void DrawBlockFrameNormal(TCanvas* canvas, const TRect& r) {
  DrawBlockFrame(canvas, r, clBlack, clWhite, clGray);
}

void DrawBlockFrameHighlighted(TCanvas* canvas, const TRect& r) {
  DrawBlockFrame(canvas, r, clBlue, clYellow, clSilver);
}

void HighlightBlock(TCanvas* canvas, const DiagramBlock* b, uint16_t originX, uint16_t originY) {
  // Repaints the frame alone and leaves the block's content standing. The origin must be the one
  // the diagram was last drawn with, or the frame lands beside the block.
  DrawBlockFrameHighlighted(canvas, BlockRect(*b, originX, originY));
}

void UnhighlightBlock(TCanvas* canvas, const DiagramBlock* b, uint16_t originX, uint16_t originY) {
  DrawBlockFrameNormal(canvas, BlockRect(*b, originX, originY));
}

void SampleRange(const double* v, unsigned count, double& max, double& min, double& range) {
  // Both limits start at the first sample, so a value that raises the maximum can never lower the
  // minimum too and one else-if is enough. Samples 3, 7, 1 give maximum 7, minimum 1 and range 6;
  // no samples give three zeros without reading v.
  max = min = count ? v[0] : 0.0;
  for (unsigned i = 1; i < count; ++i) {
    if (v[i] > max)
      max = v[i];
    else if (v[i] < min)
      min = v[i];
  }
  range = max - min;
}

void DrawMiniChart(TCanvas* canvas, const TRect& c, const double* x, const double* response, const double* reference,
                   unsigned n) {
  // The inset of 4 leaves room for the axis ends and arrowheads, which reach 2 pixels outside the
  // plot.
  const TRect p(c.Left + 4, c.Top + 4, c.Right - 4, c.Bottom - 4);
  canvas->Brush->Color = clWhite;
  canvas->Pen->Width = 1;
  canvas->Pen->Style = psDot;
  canvas->Pen->Color = kDiagCrossGrey;
  const int my = (p.Top + p.Bottom) / 2, mx = (p.Left + p.Right) / 2;
  canvas->MoveTo(p.Left - 2, my);
  canvas->LineTo(p.Right, my);
  canvas->MoveTo(mx, p.Bottom + 2);
  canvas->LineTo(mx, p.Top);
  canvas->Pen->Style = psSolid;
  canvas->Pen->Color = clBlack;
  canvas->MoveTo(p.Left - 2, p.Bottom);
  canvas->LineTo(p.Right - 2, p.Bottom);
  // The first point is repeated at the end because Polyline does not close a figure by itself.
  canvas->Polyline({TPoint(p.Right - 2, p.Bottom - 2), TPoint(p.Right - 2, p.Bottom + 2), TPoint(p.Right, p.Bottom),
                    TPoint(p.Right - 2, p.Bottom - 2)});
  canvas->MoveTo(p.Left, p.Bottom + 2);
  canvas->LineTo(p.Left, p.Top + 2);
  canvas->Polyline({TPoint(p.Left - 2, p.Top + 2), TPoint(p.Left + 2, p.Top + 2), TPoint(p.Left, p.Top),
                    TPoint(p.Left - 2, p.Top + 2)});
  // The check comes after the axes, so a block without samples still shows an empty chart.
  if (!x || !response || !reference || n == 0) return;
  double xmax, xmin, xr, amax, amin, ar, bmax, bmin, br;
  SampleRange(x, n, xmax, xmin, xr);
  SampleRange(response, n, amax, amin, ar);
  SampleRange(reference, n, bmax, bmin, br);
  // Both curves share one vertical scale so that they can be compared. A response of 0 to 120 with
  // a reference of 0 to 100 gives a range of 120, and the reference ends at five sixths of the
  // height.
  const double ymin = std::min(amin, bmin), ymax = std::max(amax, bmax), yr = ymax - ymin;
  const uint16_t wf = static_cast<uint16_t>(p.Right - p.Left), hf = static_cast<uint16_t>(p.Bottom - p.Top);
  // A flat curve (range 0) lies on its axis instead of dividing by zero.
  auto px = [&](double v) { return xr > 0 ? static_cast<int>(std::trunc((v - xmin) * wf / xr + 0.5)) + p.Left : p.Left; };
  // Screen y grows downwards, so the scaled value is taken from the bottom, and adding 0.5 before
  // truncating rounds to the nearest pixel. With Bottom 100, height 50 and values 0 to 10, a value
  // of 5 gives trunc(25.5) = 25 and lands on y 75.
  auto py = [&](double v) { return yr > 0 ? p.Bottom - static_cast<int>(std::trunc((v - ymin) * hf / yr + 0.5)) : p.Bottom; };
  // The reference is drawn first so that the response stays visible on top where the two overlap.
  for (int pass = 0; pass < 2; ++pass) {
    const double* curve = pass == 0 ? reference : response;
    canvas->Pen->Color = pass == 0 ? clBlue : clRed;
    // Each curve starts in the lower-left corner of the plot, so a line leads up from there when
    // the first sample lies higher.
    std::vector<TPoint> pts{TPoint(p.Left, p.Bottom)};
    for (unsigned i = 0; i < n; ++i) pts.push_back(TPoint(px(x[i]), py(curve[i])));
    canvas->Polyline(pts);
  }
}

// ---- Block drawers ----------------------------------------------------------------

namespace {

void BlockFont(TCanvas* c, const DiagramBlock* b, int extra, bool bold, TColor colour) {
  // The resolution is set before the size, because a VCL font turns its size into a pixel height
  // using PixelsPerInch. Fixing it at 96 keeps the text in proportion to blocks measured in
  // pixels.
  c->Font->PixelsPerInch = 96;
  c->Font->Name = L"Arial";
  c->Font->Size = b->FontSize + extra;
  c->Font->Style = bold ? TFontStyles{fsBold} : TFontStyles{};
  c->Font->Color = colour;
}

UnicodeString ChoiceText(const DiagramBlock* b, unsigned i) {
  if (!b->Choices || b->ChoiceStride == 0) return L"";
  // Choices is one flat array of cells, ChoiceStride characters each, grouped by language. With 3
  // choices and a stride of 20, choice 1 of language 2 starts at (2 * 3 + 1) * 20 = 140.
  const wchar_t* s = b->Choices + (static_cast<size_t>(UiLang()) * b->ChoiceCount + i) * b->ChoiceStride;
  // The count also stops at the stride, so a text that fills its whole cell needs no terminator
  // and does not run into the next one.
  size_t n = 0;
  while (n < b->ChoiceStride && s[n]) ++n;
  return UnicodeString(s, n);
}

// Title band with side grey fills, as the selector and the gain blocks
// draw it; returns the band.
TRect TitleBand(TCanvas* c, const TRect& in, int height, const UnicodeString& title) {
  const TRect t(in.Left, in.Top, in.Right, in.Top + height);
  c->Brush->Color = clWhite;
  c->Rectangle(t);
  // The width of each grey side is half the free space less a gap of 4, measured in the font the
  // caller has set. A band of 120 with a title of 60 gets 26 on each side; a title too wide for
  // this gets no grey and the full band.
  const int w = ((in.Right - in.Left - c->TextWidth(title)) >> 1) - 4;
  const int side = w > 1 ? w : 0;
  if (w > 1) {
    c->Brush->Color = kDiagSideGrey;
    c->Rectangle(in.Left, t.Top, in.Left + w, t.Bottom);
    c->Rectangle(in.Right - w, t.Top, in.Right, t.Bottom);
  }
  // Back to white before the text, since the brush also colours the background the title is drawn
  // on.
  c->Brush->Color = clWhite;
  DrawTextInRect(c, TRect(in.Left + side + 2, t.Top + 2, in.Right - side - 2, t.Bottom - 2), TEXT_ALIGN_CENTER, title);
  return t;
}

namespace {

// A block on white in its normal frame; gives the rectangle inside the frame.
TRect WhiteFramedBlock(TCanvas* c, const TRect& r) {
  c->Pen->Color = clBlack;
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->Brush->Color = clWhite;
  c->Rectangle(r);
  DrawBlockFrameNormal(c, r);
  return TRect(r.Left + 3, r.Top + 3, r.Right - 2, r.Bottom - 2);
}

}  // namespace

void DrawChartBlock(TCanvas* c, DiagramBlock* b, const TRect& r) {
  const TRect in = WhiteFramedBlock(c, r);
  c->Pen->Color = clBlack;
  c->Brush->Color = kDiagStripOlive;
  c->Rectangle(in.Left, in.Top, in.Left + 6, in.Bottom);
  c->Rectangle(in.Right - 6, in.Top, in.Right, in.Bottom);
  const int ml = in.Left + 6, mr = in.Right - 6;
  BlockFont(c, b, 0, true, kDiagNavy);
  const int th = c->TextHeight(L"X");
  int y = in.Top + 1;
  c->Brush->Color = clWhite;
  // Titles stack downwards and a missing one takes no line, so a single title leaves the chart
  // more height.
  for (DiagramText t : {b->Text1, b->Text2}) {
    if (!t) continue;
    DrawTextInRect(c, TRect(ml, y, mr, y + th), TEXT_ALIGN_CENTER, Lang(t));
    y += th;
  }
  // Without titles the chart still leaves one line for them.
  if (!b->Text1 && !b->Text2) y = in.Top + th;
  // Data1 is untyped because picture blocks keep their bitmap bytes in it. For a chart it must
  // point to ValueCount doubles, and so must Data2 and Data3 where they are set.
  DrawMiniChart(c, TRect(ml + 3, y + 2, mr - 3, in.Bottom - 2), static_cast<const double*>(b->Data1), b->Data2,
                b->Data3, b->ValueCount);
}

void DrawGainOrGearHead(TCanvas* c, DiagramBlock* b, const TRect& r, TRect& in) {
  in = WhiteFramedBlock(c, r);
  BlockFont(c, b, 1, true, kDiagNavy);
  c->Pen->Color = clBlack;
  TitleBand(c, in, 16, Lang(b->Text1) ? Lang(b->Text1) : L"");
  // Leaves the regular font selected, so the callers' TextHeight measures the lines of the value
  // boxes and not the larger bold title.
  BlockFont(c, b, 0, false, clBlack);
}

void ValueBox(TCanvas* c, int left, int top, int right, int bottom, TColor pen, const wchar_t* label,
              const UnicodeString& value) {
  c->Pen->Color = pen;
  c->Brush->Color = clWhite;
  c->RoundRect(left, top, right, bottom, 5, 5);
  // Label and value share the box's line; each gets its own part, as the
  // text is drawn on an opaque background.
  const int split = right - 2 - c->TextWidth(value);
  c->Font->Color = clBlack;
  DrawTextInRect(c, TRect(left + 2, top + 2, split, bottom - 2), TEXT_ALIGN_LEFT, label);
  c->Font->Color = clBlue;
  DrawTextInRect(c, TRect(split, top + 2, right - 2, bottom - 2), TEXT_ALIGN_RIGHT, value);
}

void DrawGainBlock(TCanvas* c, DiagramBlock* b, uint8_t view, const TRect& r) {
  TRect in;
  DrawGainOrGearHead(c, b, r, in);
  const int th = c->TextHeight(L"X");
  const uint8_t* img = Vc2ViewImage(view);
  // The gain is read from the view's image at each draw, so the block shows a changed value only
  // after it is redrawn. Without an image it shows 0.
  const uint16_t kp = img ? ImgU16(img, 1370) : 0;
  ValueBox(c, in.Left + 2, in.Top + 18, in.Right - 2, in.Top + 18 + th, clBlue, L"Kp", std::to_wstring(kp));
  DrawMiniChart(c, TRect(in.Left + 3, in.Top + 18 + th, in.Right - 3, in.Bottom - 2),
                static_cast<const double*>(b->Data1), b->Data2, b->Data3, b->ValueCount);
}

void DrawGearRatioBlock(TCanvas* c, DiagramBlock* b, uint8_t view, const TRect& r) {
  TRect in;
  DrawGainOrGearHead(c, b, r, in);
  const int th = c->TextHeight(L"X");
  // e is the top of the area below the title and s half its height. With in from 3 to 80, e is 20
  // and s is 30, so the fraction bar fills 47 to 50 and the two boxes are centred above and below
  // it.
  const int e = in.Top + 17, s = (in.Bottom - e) >> 1;
  const uint8_t* img = Vc2ViewImage(view);
  auto u32 = [&](uint32_t off) {
    // Copied bytewise because the value sits at an offset in a byte image; the zero stands when
    // there is no image.
    uint32_t v = 0;
    if (img) std::memcpy(&v, img + off, 4);
    return std::to_wstring(v);
  };
  // For this kind Value selects which pair of numerator and denominator is shown, not a hovered
  // choice; anything but 1 shows the first pair.
  const bool set2 = b->Value == 1;
  const bool zh = UiLang() == 3;
  const int top1 = ((s - 3 - th) >> 1) + e;
  ValueBox(c, in.Left + 2, top1, in.Right - 2, top1 + th, clRed, zh ? L"分子" : L"Num", u32(set2 ? 3084 : 1468));
  c->Pen->Color = clBlue;
  c->Brush->Color = clBlue;
  c->Rectangle(in.Left + 3, e + s - 3, in.Right - 3, e + s);
  const int top2 = s + ((s - 3 - th) >> 1) + e + 1;
  ValueBox(c, in.Left + 2, top2, in.Right - 2, top2 + th, clRed, zh ? L"分母" : L"Den", u32(set2 ? 3088 : 1472));
}

void DrawPicture(TCanvas* c, const DiagramBlock* b, const TRect& area) {
  // Missing or unloadable picture data leaves the background the caller painted, so a block
  // without its picture still appears.
  if (!b->Data1 || b->PictureSize == 0) return;
  TBitmap bmp;
  if (!bmp.LoadFromBytes(static_cast<const uint8_t*>(b->Data1), b->PictureSize)) return;
  bmp.Transparent = true;
  bmp.TransparentColor = clDefault;  // the lower-left pixel
  // A bitmap larger than the area overhangs it evenly: 60 pixels in an area of 40 start 10 pixels
  // to its left.
  c->Draw(area.Left + (area.Width() - bmp.Width) / 2, area.Top + (area.Height() - bmp.Height) / 2, &bmp);
}

void DrawPictureBlock(TCanvas* c, DiagramBlock* b, const TRect& r) {
  c->Pen->Color = clBlack;
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->Brush->Color = b->Color1;
  c->Rectangle(r);
  DrawBlockFrameNormal(c, r);
  const TRect w(r.Left + 6, r.Top + 6, r.Right - 5, r.Bottom - 5);
  c->Brush->Color = clWhite;
  c->FillRect(w);
  BlockFont(c, b, 0, true, kDiagNavy);
  int y = w.Top + 1;
  for (DiagramText t : {b->Text1, b->Text2}) {
    if (!t) continue;
    const int th = c->TextHeight(Lang(t));
    DrawTextInRect(c, TRect(w.Left, y, w.Right, y + th), TEXT_ALIGN_CENTER, Lang(t));
    y += th;
  }
  // The picture takes what the titles leave over, so y must already stand below the last title.
  const TRect pic(w.Left + 2, y + 2, w.Right - 2, w.Bottom - 2);
  c->Brush->Color = b->Color2;
  c->FillRect(pic);
  DrawPicture(c, b, pic);
}

void DrawBarePictureBlock(TCanvas* c, DiagramBlock* b, const TRect& r) {
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->Pen->Color = clBlack;
  c->Brush->Color = b->Color1;
  c->Rectangle(r);
  c->Pen->Color = clWhite;
  c->Brush->Color = b->Color2;
  c->Rectangle(r);
  DrawPicture(c, b, r);
}

void DrawJunctionBlock(TCanvas* c, DiagramBlock* b, const TRect& r0) {
  // Giving both colours the same value switches the junction off: neither the circle nor its signs
  // are drawn.
  if (b->Color2 == b->Color1) return;
  c->Brush->Color = b->Color2;
  c->Pen->Width = 1;
  c->Pen->Style = psSolid;
  c->Pen->Color = b->Color1;
  const TRect r(r0.Left, r0.Top + 1, r0.Right, r0.Bottom + 1);
  c->Font->PixelsPerInch = 96;
  c->Font->Name = L"MS Serif";
  c->Font->Size = b->FontSize;
  c->Font->Style = TFontStyles{fsBold};
  c->Font->Color = b->Color3;
  // Places a sign at a corner of the block, shifted by fractions of its own text size. A sign 10
  // wide and 16 high at the top left starts 6 pixels left of the corner and 8 above it.
  auto sign = [&](const wchar_t* s, double fx, double fy, bool right, bool bottom) {
    if (!s) return;
    const int w = c->TextWidth(s), h = c->TextHeight(s);
    const int x = static_cast<int>((right ? r.Right : r.Left) + fx * w);
    const int y = static_cast<int>((bottom ? r.Bottom : r.Top) + fy * h);
    c->TextOut(x, y, s);
  };
  // The signs come from entry 0 of each text whatever the language, and run clockwise from the top
  // left.
  sign(b->Text1 ? b->Text1[0] : nullptr, -0.6, -0.5, false, false);
  sign(b->Text2 ? b->Text2[0] : nullptr, -0.3, -0.5, true, false);
  sign(b->Text3 ? b->Text3[0] : nullptr, -0.3, -0.3, true, true);
  sign(b->Text4 ? b->Text4[0] : nullptr, -0.6, -0.3, false, true);
  // The filled circle is drawn last so that it stays whole where the background of a sign reaches
  // into it.
  c->Ellipse(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
}

void TwoLines(TCanvas* c, const DiagramBlock* b, const TRect& area, int split) {
  // split is the height at which the second line begins. A lone text ignores it and is centred in
  // the whole area, whichever of the two fields holds it.
  if (b->Text1 && b->Text2) {
    DrawTextInRect(c, TRect(area.Left, area.Top, area.Right, split), TEXT_ALIGN_CENTER, Lang(b->Text1));
    DrawTextInRect(c, TRect(area.Left, split, area.Right, area.Bottom), TEXT_ALIGN_CENTER, Lang(b->Text2));
  } else if (b->Text1 || b->Text2) {
    DrawTextInRect(c, area, TEXT_ALIGN_CENTER, Lang(b->Text1 ? b->Text1 : b->Text2));
  }
}

void DrawLabelBlock(TCanvas* c, DiagramBlock* b, const TRect& r) {
  c->Pen->Color = clBlack;
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->Brush->Color = b->Color1;
  c->Rectangle(r);
  DrawBevel(c, r, 2, clWhite, clWhite, clGray, kDiagLightGrey);
  c->Brush->Color = b->Color2;
  c->Rectangle(r.Left + 4, r.Top + 4, r.Right - 3, r.Bottom - 3);
  BlockFont(c, b, 0, true, b->Color3);
  // The split halves the inner area. With Top 10 and Bottom 59 the area runs from 15 to 55, and
  // ((49 - 9) >> 1) + 15 puts the second line at 35.
  TwoLines(c, b, TRect(r.Left + 5, r.Top + 5, r.Right - 4, r.Bottom - 4), ((r.Bottom - r.Top - 9) >> 1) + r.Top + 5);
}

void DrawRoundLabelBlock(TCanvas* c, DiagramBlock* b, const TRect& r) {
  c->Pen->Color = clBlack;
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->Brush->Color = b->Color2;
  c->RoundRect(r.Left, r.Top, r.Right, r.Bottom, 10, 10);
  BlockFont(c, b, 0, true, b->Color3);
  TwoLines(c, b, TRect(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3), ((r.Bottom - r.Top - 6) >> 1) + r.Top + 3);
}

}  // namespace

void DrawChoiceBlock(TCanvas* c, DiagramBlock* b, uint8_t view, const TRect& r, bool highlighted) {
  const bool editable = view == 1 || (b->Variable[0] && IsParamEditable(b->Variable[0], _VxCm.EditRightsWord));
  // The stored choice comes from GetValue while b->Value holds the hovered one, so both can be
  // marked at once. Without a callback choice 0 counts as current; a value beyond the list marks
  // no row.
  const int current = b->GetValue ? b->GetValue(b, view) : 0;
  c->Pen->Width = 1;
  c->Pen->Style = psSolid;
  c->Pen->Color = clBlack;
  c->Brush->Color = clWhite;
  c->Rectangle(r);
  if (highlighted)
    DrawBlockFrameHighlighted(c, r);
  else
    DrawBlockFrameNormal(c, r);
  const TRect in(r.Left + 3, r.Top + 3, r.Right - 2, r.Bottom - 2);
  BlockFont(c, b, 1, true, kDiagDarkGreen);
  c->Pen->Color = clBlack;
  TitleBand(c, in, 15, Lang(b->Text1) ? Lang(b->Text1) : L"");
  // The title remains for a block without choices, and the division by the count below is avoided.
  if (b->ChoiceCount == 0) return;
  const int top = in.Top + 16, bottom = in.Bottom - 2;
  // The row height stays fractional so that rounding does not add up. Four rows in 50 pixels are
  // 12.5 high and start at 0, 12, 25 and 37 below the top. HoverChoice finds rows through
  // ChoiceIndexAt, so a change to this spacing has to agree with it.
  const float h = static_cast<float>(bottom - top) / b->ChoiceCount;
  BlockFont(c, b, 0, false, clGray);
  // Measured once in the regular font, before the current row turns bold, so that all rows get the
  // same height.
  const int half = (c->TextHeight(L"X") + 2) >> 1;
  const bool hoverShown = (view == 1 || (FirmwareCompatible() && editable)) && highlighted;
  float ti = static_cast<float>(top);
  for (unsigned i = 0; i < b->ChoiceCount; ++i) {
    const int t = static_cast<int>(ti);
    const int m = t + static_cast<int>(h / 2);
    const int u = in.Left + 7;
    // Tested ahead of hovering, so the current row keeps its red box when the mouse is over it.
    if (static_cast<int>(i) == current) {
      c->Pen->Color = clRed;
      c->Pen->Width = 2;
      c->Brush->Color = kDiagActiveYellow;
      c->Rectangle(in.Left + 3, m - half - 1, in.Right - 2, m + half + 2);
      c->Font->Style = TFontStyles{fsBold};
      c->Font->Color = clBlack;
      // The width goes back to 1 but the pen stays red, which gives the current row a thin red
      // bullet below.
      c->Pen->Width = 1;
    } else {
      c->Pen->Color = clGray;
      c->Pen->Width = 1;
      c->Brush->Color = clWhite;
      const bool hovered = hoverShown && static_cast<int>(i) == b->Value;
      // The style must be set in both cases, as the row before may have left the font bold.
      c->Font->Style = hovered ? TFontStyles{fsBold} : TFontStyles{};
      c->Font->Color = hovered ? clBlue : clGray;
    }
    c->Rectangle(u - 1, m - 1, u + 1, m + 1);
    DrawTextInRect(c, TRect(in.Left + 9, m - half, in.Right - 5, m + half), TEXT_ALIGN_LEFT, ChoiceText(b, i));
    ti += h;
  }
}

void DrawDiagramBlock(TCanvas* canvas, DiagramBlock* b, uint8_t view, const TRect& r) {
  switch (b->Kind) {
    case BlockChart: DrawChartBlock(canvas, b, r); break;
    // Painted without highlight; a selected choice block has to be drawn again by the caller, as
    // RefreshSelectedBlock does.
    case BlockChoice: DrawChoiceBlock(canvas, b, view, r, false); break;
    case BlockPicture: DrawPictureBlock(canvas, b, r); break;
    case BlockBarePicture: DrawBarePictureBlock(canvas, b, r); break;
    case BlockJunction: DrawJunctionBlock(canvas, b, r); break;
    case BlockLabel: DrawLabelBlock(canvas, b, r); break;
    case BlockRoundLabel: DrawRoundLabelBlock(canvas, b, r); break;
    case BlockGainChart: DrawGainBlock(canvas, b, view, r); break;
    case BlockGearRatio: DrawGearRatioBlock(canvas, b, view, r); break;
    default: break;
  }
}

// ---- Engine ------------------------------------------------------------------------

void DrawBlockDiagram(TImage* image, TScrollBox* box, BlockDiagramDesc* desc, uint16_t /*controlType*/, uint8_t view) {
  if (!image || !box || !desc || !desc->Layout || view > 1) return;
  // A disabled image gets no mouse events, so none is handled while blocks and origin are
  // changing. A return added further down would have to enable it again.
  image->Enabled = false;
  TCanvas* canvas = image->Canvas;
  const uint16_t aw = static_cast<uint16_t>(box->Width), ah = static_cast<uint16_t>(box->Height);
  uint8_t* img = Vc2ViewImage(view);
  // First pass at origin 0 without drawing: it settles the blocks so that DiagramBounds can
  // measure them for the placement.
  desc->Layout(canvas, desc->List, desc->Capacity, img, view, 0, 0, false);
  const DiagramPlacement p = PlaceDiagram(aw, ah, DiagramBounds(desc->List, desc->Capacity),
                                          box->HorzScrollBar->Position, box->VertScrollBar->Position);
  // Set ahead of the bounds, because an image still aligned to its client area would have them
  // overruled by its parent.
  image->Align = p.FitsClient ? alClient : alNone;
  image->SetBounds(p.ImageLeft, p.ImageTop, p.ImageWidth, p.ImageHeight);
  image->Picture->Bitmap->SetSize(p.PictureWidth, p.PictureHeight);
  // Fetched again because the bitmap behind the canvas has just been resized.
  canvas = image->Canvas;
  canvas->Brush->Color = clWhite;
  canvas->FillRect(TRect(0, 0, p.PictureWidth, p.PictureHeight));
  desc->Layout(canvas, desc->List, desc->Capacity, img, view, static_cast<uint16_t>(p.OriginX),
               static_cast<uint16_t>(p.OriginY), true);
  // Mouse handling and single-block repaints rely on this origin. It must match the one just
  // painted with, or hits and frames are displaced.
  DiagramState.OriginX[view] = p.OriginX;
  DiagramState.OriginY[view] = p.OriginY;
  image->Enabled = true;
}

bool HoverChoice(DiagramBlock* b, int y) {
  const uint8_t v = View();
  if (ChoiceEditable(b, v)) {
    const int index = ChoiceIndexAt(*b, y);
    if (index >= 0) {
      // The same row as before needs no repaint; true is returned only when the hovered row has
      // changed.
      if (index == b->Value) return false;
      b->Value = static_cast<int16_t>(index);
      SetCursor(crHandPoint);
      return true;
    }
  }
  SetCursor(crDefault);
  return false;
}

void ClearHover(DiagramBlock* b) {
  // No row has index -1, so none is drawn as hovered and RefreshSelectedBlock writes nothing.
  b->Value = -1;
  SetCursor(crDefault);
}

namespace {

uint16_t Org(int32_t v) { return static_cast<uint16_t>(v); }

// The selection of view v loses its highlight.
void Deselect(TCanvas* canvas, uint8_t v) {
  DiagramBlock* s = DiagramState.Selected[v];
  // With nothing selected this costs nothing, so DiagramMouseMove can call it for every move over
  // empty space.
  if (!s) return;
  UnhighlightBlock(canvas, s, Org(DiagramState.OriginX[v]), Org(DiagramState.OriginY[v]));
  if (s->Kind == BlockChoice) {
    // Forgets the hovered row, so that a later selection does not begin with it, and gives the
    // normal cursor back.
    ClearHover(s);
    DrawChoiceBlock(canvas, s, v, BlockRect(*s, Org(DiagramState.OriginX[v]), Org(DiagramState.OriginY[v])), false);
  }
  DiagramState.Selected[v] = nullptr;
}

}  // namespace

void DiagramMouseMove(TCanvas* canvas, BlockDiagramDesc* desc, int x, int y) {
  const uint8_t v = View();
  // The position is kept for UpdateSelectedBlockState, which is called without a mouse event and
  // works on the live drive alone.
  if (v == 0) {
    DiagramState.MouseX = x;
    DiagramState.MouseY = y;
  }
  const int ox = DiagramState.OriginX[v], oy = DiagramState.OriginY[v];
  // Blocks are tested in diagram coordinates, so the origin is taken off first. With origin 30 a
  // mouse at x 100 tests x 70. A null descriptor hits nothing and so ends the selection.
  DiagramBlock* hit = desc ? HitTestBlock(desc->List, desc->Capacity, x - ox, y - oy) : nullptr;
  // A block that is not clickable counts as empty space and clears the selection.
  if (hit && hit->Clickable) {
    if (DiagramState.Selected[v] != hit) {
      if (DiagramState.Selected[v]) UnhighlightBlock(canvas, DiagramState.Selected[v], Org(ox), Org(oy));
      HighlightBlock(canvas, hit, Org(ox), Org(oy));
      DiagramState.Selected[v] = hit;
    }
    if (hit->Kind == BlockChoice && HoverChoice(hit, y - oy))
      DrawChoiceBlock(canvas, hit, v, BlockRect(*hit, Org(ox), Org(oy)), true);
    return;
  }
  Deselect(canvas, v);
}

void RefreshSelectedBlock(TImage* image, TScrollBox* box, BlockDiagramDesc* desc, uint16_t controlType, uint8_t) {
  const uint8_t v = View();
  DiagramBlock* b = DiagramState.Selected[v];
  // The live drive takes a choice only with compatible firmware and the
  // edit rights; the offline image always does, and nothing is sent for it.
  if (v == 0 && (!b || !ChoiceEditable(b, 0))) return;
  if (!b || b->Kind != BlockChoice || !b->SetValue) return;
  // A click outside the list (on the title) has no choice to write.
  if (b->Value < 0) return;
  // The callback takes the hovered index from b->Value and stores it in the view's variable. This
  // happens even without an image; only the repaint is left out then.
  b->SetValue(b, v);
  if (!image) return;
  // Only a block numbered 1 has the whole diagram laid out again after its write. That can move
  // the origin, so the repaint below must follow it and read DiagramState afresh.
  if (b->Number == 1) DrawBlockDiagram(image, box, desc, controlType, v);
  DrawChoiceBlock(image->Canvas, b, v,
                  BlockRect(*b, Org(DiagramState.OriginX[v]), Org(DiagramState.OriginY[v])), true);
}

// Brings the selected choice block up to date when its editability changes while the mouse rests.
// The hovered row is worked out again from the last stored position, and the block is repainted in
// either case.
void UpdateSelectedBlockState(TCanvas* canvas, bool editable) {
  DiagramBlock* b = DiagramState.Selected[0];
  if (!b || b->Kind != BlockChoice) return;
  if (editable)
    HoverChoice(b, DiagramState.MouseY - DiagramState.OriginY[0]);
  else
    ClearHover(b);
  DrawChoiceBlock(canvas, b, 0, BlockRect(*b, Org(DiagramState.OriginX[0]), Org(DiagramState.OriginY[0])), true);
}

void OpenBlockPage(TCanvas* canvas) {
  const uint8_t v = View();
  // Held in a local because Deselect clears the selection before the block's page or action is
  // used.
  DiagramBlock* b = DiagramState.Selected[v];
  if (!b || !b->Clickable) return;
  // A page takes precedence: a block with both a page and an action never runs the action.
  if (b->Page) {
    Vc2FrameState.BlockDialogPage = b->Page;
    Deselect(canvas, v);
    if (g_Vc2FrameServices.ShowBlockDialog) {
      g_Vc2FrameServices.ShowBlockDialog(b->Page, v);
    } else {
      // Without the block window the page stays closed; say so.
      Vc2FrameState.BlockDialogPage = nullptr;
      ShowFunctionNotAvailable();
    }
    return;
  }
  if (b->Action) {
    Deselect(canvas, v);
    b->Action(b, v);
  }
}

// ---- Connectors ----------------------------------------------------------------------

namespace {

// Leaving point on the from-block's side and the straight end on the
// to-block's facing edge; false for an unknown side.
bool StraightEnds(const DiagramBlock* from, const DiagramBlock* to, int side, int position, uint16_t ox, uint16_t oy,
                  int& x0, int& y0, int& x1, int& y1) {
  const TRect f = BlockRect(*from, ox, oy), t = BlockRect(*to, ox, oy);
  switch (side) {
    // Sides are 0 left, 1 right, 2 top and 3 bottom. The line leaves the from-block at the given
    // position and keeps that height or column to the far end, so the to-block must lie across it
    // for the two to meet. From a right edge at 50 to a left edge at 90 it runs level from 50 to
    // 90.
    case 0: y0 = y1 = f.Top + SideOffset(from->Height, position); x0 = f.Left; x1 = t.Right; return true;
    case 1: y0 = y1 = f.Top + SideOffset(from->Height, position); x0 = f.Right; x1 = t.Left; return true;
    case 2: x0 = x1 = f.Left + SideOffset(from->Width, position); y0 = f.Top; y1 = t.Bottom; return true;
    case 3: x0 = x1 = f.Left + SideOffset(from->Width, position); y0 = f.Bottom; y1 = t.Top; return true;
    default: return false;
  }
}

bool ElbowPoints(const DiagramBlock* from, const DiagramBlock* to, int side, int position, uint16_t ox, uint16_t oy,
                 int16_t x[3], int16_t y[3]) {
  int x0, y0, x1, y1;
  // Only the starting point is used here; the call also rejects an unknown side.
  if (!StraightEnds(from, to, side, position, ox, oy, x0, y0, x1, y1)) return false;
  const TRect t = BlockRect(*to, ox, oy);
  x[0] = static_cast<int16_t>(x0);
  y[0] = static_cast<int16_t>(y0);
  // A sideways start runs level to the to-block's centre column, then turns to its top or bottom
  // edge. From (50,30) to a block with Left 100, Width 40 and Top 80 the points are (50,30),
  // (120,30) and (120,80). Sides 2 and 3 do the same with the axes exchanged.
  if (side <= 1) {
    const int cx = t.Left + to->Width / 2;
    x[1] = x[2] = static_cast<int16_t>(cx);
    y[1] = static_cast<int16_t>(y0);
    y[2] = static_cast<int16_t>(y0 < t.Top ? t.Top : t.Bottom);
  } else {
    const int cy = t.Top + to->Height / 2;
    y[1] = y[2] = static_cast<int16_t>(cy);
    x[1] = static_cast<int16_t>(x0);
    x[2] = static_cast<int16_t>(x0 < t.Left ? t.Left : t.Right);
  }
  return true;
}

}  // namespace

void ConnectArrow(TCanvas* canvas, const DiagramBlock* from, const DiagramBlock* to, int side, int position,
                  uint16_t width, TColor fill, TPenStyle style, uint16_t originX, uint16_t originY) {
  int x0, y0, x1, y1;
  if (!StraightEnds(from, to, side, position, originX, originY, x0, y0, x1, y1)) return;
  const int16_t x[2] = {static_cast<int16_t>(x0), static_cast<int16_t>(x1)};
  const int16_t y[2] = {static_cast<int16_t>(y0), static_cast<int16_t>(y1)};
  DrawStraightArrow(canvas, width, x, y, fill, style);
}

void ConnectBar(TCanvas* canvas, const DiagramBlock* from, const DiagramBlock* to, int side, int position,
                uint16_t width, TColor fill, TPenStyle style, uint16_t originX, uint16_t originY) {
  int x0, y0, x1, y1;
  if (!StraightEnds(from, to, side, position, originX, originY, x0, y0, x1, y1)) return;
  DrawStraightBar(canvas, width, x0, y0, x1, y1, fill, style);
}

void ConnectElbowArrow(TCanvas* canvas, const DiagramBlock* from, const DiagramBlock* to, int side, int position,
                       uint16_t width, TColor fill, TPenStyle style, uint16_t originX, uint16_t originY) {
  int16_t x[3], y[3];
  if (ElbowPoints(from, to, side, position, originX, originY, x, y)) DrawElbowArrow(canvas, width, x, y, fill, style);
}

void ConnectElbowBar(TCanvas* canvas, const DiagramBlock* from, const DiagramBlock* to, int side, int position,
                     uint16_t width, TColor fill, TPenStyle style, uint16_t originX, uint16_t originY) {
  int16_t x[3], y[3];
  if (ElbowPoints(from, to, side, position, originX, originY, x, y)) DrawElbowBand(canvas, width, x, y, fill, style);
}

void DrawStraightBar(TCanvas* canvas, uint16_t width, int x0, int y0, int x1, int y1, TColor fill, TPenStyle style) {
  const int half = width >> 1;
  canvas->Pen->Width = 1;
  canvas->Pen->Color = clBlack;
  canvas->Pen->Style = style;
  int sx, sy;
  if (x0 == x1) {
    canvas->Rectangle(x0 - half, std::min(y0, y1) + 1, x0 + half + 1, std::max(y0, y1) - 1);
    sx = x0;
    sy = y0 + (y1 >= y0 ? 2 : -2);
  } else {
    // The extra 1 makes up for the lower edge that Rectangle leaves out, which centres the bar on
    // the line: width 6 at y 50 covers rows 47 to 53.
    canvas->Rectangle(std::min(x0, x1), y0 - half, std::max(x0, x1), y0 + half + 1);
    sx = std::min(x0, x1) + 2;
    sy = y0;
  }
  canvas->Brush->Color = fill;
  // The fill spreads until it meets black, so the outline has to be drawn first and in black.
  canvas->FloodFill(sx, sy, clBlack, fsBorder);
}

void ConnectRotatedArrow(TCanvas* canvas, const DiagramBlock* from, const DiagramBlock* to, uint16_t width,
                         TColor fill, uint16_t originX, uint16_t originY) {
  // The origin is left out here because it cancels in the differences; it is added to the finished
  // points.
  const int c1x = from->X + from->Width / 2, c1y = from->Y + from->Height / 2;
  const int c2x = to->X + to->Width / 2, c2y = to->Y + to->Height / 2;
  const double dx = c2x - c1x, dy = c2y - c1y;
  const double d = std::sqrt(dx * dx + dy * dy);
  // Rotating +x by the angle points from c1 to c2 on screen (y down).
  const double angle = std::atan2(-dy, dx);
  // Half the diagonal is the radius of the circle through the corners. Starting and ending there
  // keeps the arrow clear of both blocks at any angle.
  auto halfDiag = [](const DiagramBlock* b) {
    const float w = b->Width / 2.0f, h = b->Height / 2.0f;
    return std::sqrt(w * w + h * h);
  };
  const float r1 = halfDiag(from), r2 = halfDiag(to);
  // Centres 100 apart with two blocks of 30 by 40 have radii of 25, so the arrow is 51 long and
  // runs from 25 to 76. The blocks must be far enough apart for the head to fit.
  const double len = d - (r1 + r2) + 1;
  const double half = width >> 1, head = width & ~1;
  // The arrow is first built lying along +x with the from-block's centre at zero: one side of the
  // shaft, the head with its tip in the middle, then the other side mirrored.
  const double pts[7][2] = {{r1, -half},           {r1 + len - head, -half}, {r1 + len - head, -head},
                            {r1 + len, 0},         {r1 + len - head, head},  {r1 + len - head, half},
                            {r1, half}};
  std::vector<TPoint> poly;
  for (const auto& p : pts) {
    int xr, yr;
    // The rotation turns about zero, so the centre and the origin may only be added afterwards.
    RotatePointInt(static_cast<int>(p[0]), static_cast<int>(p[1]), angle, xr, yr);
    poly.push_back(TPoint(xr + c1x + originX, yr + c1y + originY));
  }
  canvas->Pen->Width = 1;
  canvas->Pen->Style = psSolid;
  canvas->Pen->Color = clBlack;
  canvas->Brush->Color = fill;
  canvas->Polygon(poly);
}

// ---- Value callbacks -------------------------------------------------------------------

int BlockGetValue(DiagramBlock* b, uint8_t view) {
  // The view is tested before it is used as an index. An unbound variable reads as 0, which
  // DrawChoiceBlock shows as the first choice.
  if (view > 1 || !b->Variable[view]) return 0;
  const void* p = b->Variable[view];
  switch (b->ValueType) {
    case 0: return *static_cast<const uint8_t*>(p);
    case 1: return *static_cast<const int8_t*>(p);
    case 2: { uint16_t v; std::memcpy(&v, p, 2); return v; }
    case 3: { int16_t v; std::memcpy(&v, p, 2); return v; }
    default: return 0;
  }
}

namespace {

void WriteValue(DiagramBlock* b, uint8_t view) {
  // Relies on the caller having checked the view and the pointer.
  void* p = b->Variable[view];
  switch (b->ValueType) {
    case 0:
    // Signed and unsigned bytes share a case because the stored bits are the same: -1 becomes 0xFF
    // for both.
    case 1: *static_cast<uint8_t*>(p) = static_cast<uint8_t>(b->Value); break;
    case 2:
    case 3: { const int16_t v = b->Value; std::memcpy(p, &v, 2); break; }
    case 4:
    // The 16-bit Value is widened with its sign, so all four bytes are written.
    case 5: { const int32_t v = b->Value; std::memcpy(p, &v, 4); break; }
    default: break;
  }
}

}  // namespace

void BlockSetValue(DiagramBlock* b, uint8_t view) {
  if (view > 1 || !b->Variable[view]) return;
  WriteValue(b, view);
  // Sent after the write, so the variable already holds the new choice. The offline view changes
  // its image alone.
  if (view == 0) DrvSendVar(b->Variable[0]);
}

void BlockSetMainSpeedRef(DiagramBlock* b, uint8_t view) {
  if (view > 1 || !b->Variable[view]) return;
  WriteValue(b, view);
  // An offline change stops here and touches neither the toolbar nor the drive.
  if (view != 0) return;
  // The Modbus toolbar follows the speed reference source.
  if (VC2FrameMain && Vc2ViewControlSource(0) == 1) VC2FrameMain->ShowModbusToolbar(1);
  DrvSendVar(b->Variable[0]);
}

int BlockGetBit0(DiagramBlock* b, uint8_t view) {
  if (view > 1 || !b->Variable[view]) return 0;
  uint16_t v;
  std::memcpy(&v, b->Variable[view], 2);
  return v & 1;
}

void BlockSetBit0(DiagramBlock* b, uint8_t view) {
  if (view > 1 || !b->Variable[view]) return;
  uint16_t v;
  std::memcpy(&v, b->Variable[view], 2);
  // Replaces bit 0 and keeps the other 15 bits of the word: 0x0006 with Value 1 becomes 0x0007.
  // Higher bits of Value are dropped, so 2 counts as 0.
  v = static_cast<uint16_t>((v & ~1u) | (static_cast<uint16_t>(b->Value) & 1u));
  std::memcpy(b->Variable[view], &v, 2);
  // The address sent is fixed and not taken from the block, so this callback suits only a block
  // whose live variable is that same word.
  if (view == 0) DrvSendVar(_VC2.DriveImage[0] + 5364);
}

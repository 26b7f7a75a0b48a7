// Qt-free part of the drawing classes: colours, font/pen/brush state, the
// inert base canvas and the recording canvas. The Qt-backed canvases and
// the bitmap live in qt/CanvasQt.cpp.
#include "platform/ui/Graphics.h"

#include <cmath>

namespace {

// Colours of the system entries (0x00BBGGRR), as a classic light desktop
// theme shows them.
constexpr TColor kSystemColors[] = {
    0xC8C8C8,  // clScrollBar
    0x000000,  // clBackground
    0xD1B499,  // clActiveCaption
    0xDBCDBF,  // clInactiveCaption
    0xF0F0F0,  // clMenu
    0xFFFFFF,  // clWindow
    0x646464,  // clWindowFrame
    0x000000,  // clMenuText
    0x000000,  // clWindowText
    0x000000,  // clCaptionText
    0xB4B4B4,  // clActiveBorder
    0xFCF7F4,  // clInactiveBorder
    0xABABAB,  // clAppWorkSpace
    0xD77800,  // clHighlight (blue)
    0xFFFFFF,  // clHighlightText
    0xF0F0F0,  // clBtnFace
    0xA0A0A0,  // clBtnShadow
    0x6D6D6D,  // clGrayText
    0x000000,  // clBtnText
    0x544E43,  // clInactiveCaptionText
    0xFFFFFF,  // clBtnHighlight
    0x696969,  // cl3DDkShadow
    0xE3E3E3,  // cl3DLight
    0x000000,  // clInfoText
    0xE1FFFF,  // clInfoBk
};

// Forms the product in double, so a * b cannot overflow int before the division, and lround takes
// halves away from zero. A zero divisor gives 0. Example: 8 points at 96 pixels per inch is 8 * 96
// / 72 = 10.67, so 11.
int MulDivRound(int a, int b, int c) {
  if (c == 0) return 0;
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

}  // namespace

TColor ColorToRGB(TColor c) {
  // A top byte of 0xFF marks a system colour and the low byte is its table index, so the table
  // must keep the order of the cl constants. clBtnFace, 0xFF00000F, reads entry 15 and gives
  // 0xF0F0F0; an index past the table gives black.
  if ((c & 0xFF000000u) == 0xFF000000u) {
    uint32_t idx = c & 0xFFu;
    if (idx < sizeof(kSystemColors) / sizeof(kSystemColors[0])) return kSystemColors[idx];
    return clBlack;
  }
  if (c == clNone) return clWhite;
  if (c == clDefault) return clBlack;
  return c & 0x00FFFFFFu;
}

// ---------------------------------------------------------------- TFont

TFont::TFont() : name_(L"Tahoma"), size_(8), color_(clWindowText), ppi_(96) {}

// Setters store the new value before calling this, so a handler that reads the font back sees the
// change.
void TFont::Changed() {
  if (OnChange) OnChange();
}

void TFont::SetName(UnicodeString v) {
  if (v == name_) return;
  name_ = std::move(v);
  Changed();
}

int TFont::GetSize() const { return size_; }

void TFont::SetSize(int v) {
  // A size replaces a height set earlier: with height_ at 0, GetHeight derives its answer from
  // size_ again.
  height_ = 0;
  if (v == size_) return;
  size_ = v;
  Changed();
}

// An exact height set by SetHeight wins; otherwise it is derived from the points and is negative,
// meaning character height. Size 8 at 96 pixels per inch gives -11.
int TFont::GetHeight() const {
  if (height_ != 0) return height_;
  return -MulDivRound(size_, ppi_, 72);
}

void TFont::SetHeight(int v) {
  // A negative height is the character height; a positive one the cell
  // height (both give the same size here, the renderer tells them apart).
  int a = v < 0 ? -v : v;
  // Rounding to whole points loses detail, which is why height_ keeps the requested value as well.
  // At 96 pixels per inch a height of -14 becomes 10.5, so size 11, and size 11 alone would read
  // back as -15.
  int size = MulDivRound(a, 72, ppi_ > 0 ? ppi_ : 96);
  // Comparing the height alone is not enough, since several sizes can share one derived height. At
  // 48 pixels per inch size 7 reads as -5, yet -5 converts to size 8.
  if (v == GetHeight() && size == size_) return;
  size_ = size;
  height_ = v;
  Changed();
}

void TFont::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  Changed();
}

void TFont::SetStyle(TFontStyles v) {
  if (v == style_) return;
  style_ = std::move(v);
  Changed();
}

void TFont::SetPixelsPerInch(int v) {
  // Keeps ppi_ positive, as the height and size conversions need.
  if (v <= 0) v = 96;
  if (v == ppi_) return;
  ppi_ = v;
  // The point size is what survives a change of resolution, so an exact pixel height is dropped.
  // Size 8 then goes from -11 at 96 to -16 at 144.
  height_ = 0;
  Changed();
}

void TFont::Assign(const TFont& o) {
  if (name_ == o.name_ && size_ == o.size_ && height_ == o.height_ && color_ == o.color_ && style_ == o.style_ &&
      ppi_ == o.ppi_)
    return;  // nothing changes: no repaint
  // Copies the fields directly instead of through the setters, so OnChange fires once, with the
  // whole font in place. The handler itself is not copied and stays with this font.
  name_ = o.name_;
  size_ = o.size_;
  height_ = o.height_;
  color_ = o.color_;
  style_ = o.style_;
  ppi_ = o.ppi_;
  Changed();
}

// ---------------------------------------------------------------- TCanvas

TCanvas::TCanvas()
    : font_(std::make_unique<TFont>()), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {
  // The public pointers only alias the objects held by the unique_ptr members. They live as long
  // as the canvas, and callers must not delete them.
  Font = font_.get();
  Pen = pen_.get();
  Brush = brush_.get();
}

TCanvas::~TCanvas() = default;

// The base primitives draw nothing, but those that move the pen still update penPos_, so PenPos
// stays meaningful on an inert canvas.
void TCanvas::MoveTo(int x, int y) { penPos_ = TPoint(x, y); }
void TCanvas::LineTo(int x, int y) { penPos_ = TPoint(x, y); }
void TCanvas::Rectangle(int, int, int, int) {}
void TCanvas::RoundRect(int, int, int, int, int, int) {}
void TCanvas::Ellipse(int, int, int, int) {}
void TCanvas::Arc(int, int, int, int, int, int, int, int) {}
void TCanvas::Pie(int, int, int, int, int, int, int, int) {}
void TCanvas::Polygon(const std::vector<TPoint>&) {}
void TCanvas::Polyline(const std::vector<TPoint>& pts) {
  if (!pts.empty()) penPos_ = pts.back();
}
void TCanvas::FillRect(const TRect&) {}
void TCanvas::FrameRect(const TRect&) {}
// TextWidth is virtual, so a derived canvas that keeps this TextOut still advances the pen by its
// own metrics.
void TCanvas::TextOut(int x, int y, const UnicodeString& text) { penPos_ = TPoint(x + TextWidth(text), y); }
void TCanvas::TextRect(const TRect&, int, int, const UnicodeString&) {}
int TCanvas::TextWidth(const UnicodeString&) { return 0; }
int TCanvas::TextHeight(const UnicodeString&) { return 0; }
TColor TCanvas::GetPixel(int, int) { return clNone; }
void TCanvas::SetPixel(int, int, TColor) {}
void TCanvas::FloodFill(int, int, TColor, TFillStyle) {}
void TCanvas::Draw(int, int, TBitmap*) {}
void TCanvas::StretchDraw(const TRect&, TBitmap*) {}
void TCanvas::CopyRect(const TRect&, TCanvas*, const TRect&) {}
void TCanvas::SetClipRect(const TRect& r) {
  // A clip that holds the whole canvas is none: a drawing that saves the
  // clip and puts it back must not pin the canvas's size of that moment,
  // or a picture grown later is drawn only over its old area.
  const bool whole = Width() > 0 && Height() > 0 && r.Left <= 0 && r.Top <= 0 && r.Right >= Width() &&
                     r.Bottom >= Height();
  // An empty or inverted rectangle is stored as the empty clip, which stands for no clip. A canvas
  // of unknown size (0 x 0) never counts as wholly covered, so there a non-empty rectangle is
  // kept.
  if (r.Width() <= 0 || r.Height() <= 0 || whole)
    clip_ = TRect();
  else
    clip_ = r;
}
TRect TCanvas::GetClipRect() const {
  // With no clip set, the answer is worked out from the size at the time of the call, so it
  // follows a canvas that grows.
  if (clip_.Width() <= 0 || clip_.Height() <= 0) return TRect(0, 0, Width(), Height());
  return clip_;
}

// ---------------------------------------------------------------- TRecordingCanvas

TRecordingCanvas::TRecordingCanvas(int width, int height) : w_(width), h_(height) {}

// Copies the drawing state by value at the moment of the call, so later changes to pen, brush or
// font leave recorded operations alone. The caller fills in args, points and text.
CanvasOp TRecordingCanvas::Make(CanvasOp::Kind k) const {
  CanvasOp op;
  op.kind = k;
  op.penColor = Pen->Color;
  op.brushColor = Brush->Color;
  op.fontColor = Font->Color;
  op.penWidth = Pen->Width;
  op.penStyle = Pen->Style;
  op.penMode = Pen->Mode;
  op.brushStyle = Brush->Style;
  op.fontName = Font->Name;
  op.fontHeight = Font->Height;
  op.fontStyle = Font->Style;
  op.copyMode = CopyMode;
  op.fontSize = Font->Size;
  return op;
}

// Returns copies, which remain valid after Clear or further drawing.
std::vector<CanvasOp> TRecordingCanvas::OfKind(CanvasOp::Kind k) const {
  std::vector<CanvasOp> out;
  for (const auto& op : Ops)
    if (op.kind == k) out.push_back(op);
  return out;
}

void TRecordingCanvas::MoveTo(int x, int y) {
  auto op = Make(CanvasOp::MoveTo);
  op.args = {x, y};
  Ops.push_back(std::move(op));
  penPos_ = TPoint(x, y);
}

void TRecordingCanvas::LineTo(int x, int y) {
  auto op = Make(CanvasOp::LineTo);
  op.args = {x, y};
  // Must run before penPos_ is updated below, as the start point comes from it. MoveTo(10, 10)
  // then LineTo(50, 10) records the points (10, 10) and (50, 10), while args holds just the end.
  op.points = {penPos_, TPoint(x, y)};
  Ops.push_back(std::move(op));
  penPos_ = TPoint(x, y);
}

void TRecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  auto op = Make(CanvasOp::Rectangle);
  op.args = {x1, y1, x2, y2};
  Ops.push_back(std::move(op));
}

void TRecordingCanvas::RoundRect(int x1, int y1, int x2, int y2, int rx, int ry) {
  auto op = Make(CanvasOp::RoundRect);
  op.args = {x1, y1, x2, y2, rx, ry};
  Ops.push_back(std::move(op));
}

void TRecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  auto op = Make(CanvasOp::Ellipse);
  op.args = {x1, y1, x2, y2};
  Ops.push_back(std::move(op));
}

void TRecordingCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  auto op = Make(CanvasOp::Arc);
  op.args = {x1, y1, x2, y2, x3, y3, x4, y4};
  Ops.push_back(std::move(op));
}

void TRecordingCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  auto op = Make(CanvasOp::Pie);
  op.args = {x1, y1, x2, y2, x3, y3, x4, y4};
  Ops.push_back(std::move(op));
}

void TRecordingCanvas::Polygon(const std::vector<TPoint>& pts) {
  auto op = Make(CanvasOp::Polygon);
  // The geometry goes into points and args stays empty. Unlike Polyline, the pen position does not
  // move.
  op.points = pts;
  Ops.push_back(std::move(op));
}

void TRecordingCanvas::Polyline(const std::vector<TPoint>& pts) {
  auto op = Make(CanvasOp::Polyline);
  op.points = pts;
  Ops.push_back(std::move(op));
  if (!pts.empty()) penPos_ = pts.back();
}

void TRecordingCanvas::FillRect(const TRect& r) {
  auto op = Make(CanvasOp::FillRect);
  // These are the four edges, not a width and height.
  op.args = {r.Left, r.Top, r.Right, r.Bottom};
  Ops.push_back(std::move(op));
}

void TRecordingCanvas::FrameRect(const TRect& r) {
  auto op = Make(CanvasOp::FrameRect);
  op.args = {r.Left, r.Top, r.Right, r.Bottom};
  Ops.push_back(std::move(op));
}

void TRecordingCanvas::TextOut(int x, int y, const UnicodeString& text) {
  auto op = Make(CanvasOp::TextOut);
  op.args = {x, y};
  op.text = text;
  Ops.push_back(std::move(op));
  // Three characters at x = 10 with the default metrics at 96 pixels per inch leave the pen at x =
  // 31.
  penPos_ = TPoint(x + TextWidth(text), y);
}

void TRecordingCanvas::TextRect(const TRect& r, int x, int y, const UnicodeString& text) {
  auto op = Make(CanvasOp::TextRect);
  // The rectangle comes first, so the text origin is in args[4] and args[5]. The pen stays where
  // it was.
  op.args = {r.Left, r.Top, r.Right, r.Bottom, x, y};
  op.text = text;
  Ops.push_back(std::move(op));
}

int TRecordingCanvas::TextWidth(const UnicodeString& text) {
  if (MeasureWidth) return MeasureWidth(text, *Font);
  // The default width ignores the font size. Five characters at 144 pixels per inch give 35 * 144
  // / 96 = 52.5, so 53.
  return MulDivRound(static_cast<int>(text.size()) * 7, Font->PixelsPerInch, 96);
}

int TRecordingCanvas::TextHeight(const UnicodeString& text) {
  if (MeasureHeight) return MeasureHeight(text, *Font);
  // The text plays no part here, so an empty string is as high as any other; size 8 at 96 pixels
  // per inch gives 11.
  return MulDivRound(Font->Size, Font->PixelsPerInch, 72);
}

TColor TRecordingCanvas::GetPixel(int x, int y) {
  // Only SetPixel fills this map, so FillRect and the other figures do not show up here. Clear
  // empties Ops alone and leaves these pixels in place.
  auto it = pixels_.find({x, y});
  return it == pixels_.end() ? clWhite : it->second;
}

void TRecordingCanvas::SetPixel(int x, int y, TColor c) {
  auto op = Make(CanvasOp::SetPixel);
  op.args = {x, y, static_cast<int>(c)};
  Ops.push_back(std::move(op));
  pixels_[{x, y}] = c;
}

void TRecordingCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
  auto op = Make(CanvasOp::FloodFill);
  // args holds int, so a system colour such as clBtnFace appears as a negative number; cast it
  // back to TColor before comparing.
  op.args = {x, y, static_cast<int>(color), static_cast<int>(style)};
  Ops.push_back(std::move(op));
}

void TRecordingCanvas::Draw(int x, int y, TBitmap* bmp) {
  auto op = Make(CanvasOp::Draw);
  // Only the bitmap's size is kept, not its pixels or pointer, and a null bitmap is recorded as 0
  // x 0.
  op.args = {x, y, bmp ? bmp->Width() : 0, bmp ? bmp->Height() : 0};
  Ops.push_back(std::move(op));
}

void TRecordingCanvas::StretchDraw(const TRect& r, TBitmap* bmp) {
  auto op = Make(CanvasOp::StretchDraw);
  op.args = {r.Left, r.Top, r.Right, r.Bottom, bmp ? bmp->Width() : 0, bmp ? bmp->Height() : 0};
  Ops.push_back(std::move(op));
}

void TRecordingCanvas::CopyRect(const TRect& dest, TCanvas*, const TRect& source) {
  auto op = Make(CanvasOp::CopyRect);
  // Destination edges come first, then source edges. The source canvas is not recorded; the raster
  // operation is in copyMode, filled by Make.
  op.args = {dest.Left, dest.Top, dest.Right, dest.Bottom, source.Left, source.Top, source.Right, source.Bottom};
  Ops.push_back(std::move(op));
}

void TRecordingCanvas::SetClipRect(const TRect& r) {
  auto op = Make(CanvasOp::Clip);
  // Logs the rectangle as requested, before the base class may reduce it to no clip. On the
  // default 800 x 600 canvas, (0, 0, 800, 600) adds a Clip operation yet sets no clip. Later
  // operations are recorded whole, whatever the clip.
  op.args = {r.Left, r.Top, r.Right, r.Bottom};
  Ops.push_back(std::move(op));
  TCanvas::SetClipRect(r);
}

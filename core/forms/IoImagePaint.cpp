// The terminal pictures of the main frames: geometry and row painting.
#include "core/forms/IoImagePaint.h"

#include <string>

#include "core/forms/Utxgraph.h"
#include "platform/ui/ImageDrawn.h"
#include "platform/ui/Vcl.h"

// Sizes image, bitmap and group box for the given number of rows and returns the measures that
// DrawIoRow needs. On a null image or box, or no rows, the layout stays all zero, and
// DrawIoPicture draws nothing for a row height of 0.
IoImageLayout SetupIoImagePicture(TImage* image, const UnicodeString& sample, int rows, TGroupBox* box) {
  IoImageLayout layout{};
  if (!image || !box || rows <= 0) return layout;
  int w = 0, h = 0;
  MeasureTextWithFont(sample, L"Arial", 10, 96, w, h);
  const int rowH = h + 1;
  const int needed = rows * rowH + 1;
  // Taken before the image is resized, so the box grows or shrinks by the same amount and the
  // space around the picture stays. With a text height of 16, 8 rows need 8 x 17 + 1 = 137 pixels;
  // an image of 100 adds 37 to both.
  const int delta = needed - image->Height();
  box->Height = box->Height() + delta;
  image->Height = needed;
  TBitmap* bmp = image->Picture->GetBitmap();
  bmp->SetSize(image->Width(), needed);
  image->Tag = rowH;
  layout.RowHeight = static_cast<uint16_t>(rowH);
  layout.ImageWidth = static_cast<uint16_t>(image->Width());
  layout.LabelWidth = static_cast<uint16_t>(w + 6);
  TCanvas* cv = image->GetCanvas();
  cv->Font->Name = L"Arial";
  cv->Font->Size = 10;
  cv->Font->Color = clBlack;
  return layout;
}

// One row of a terminal picture: the raised label and name cells, then the
// lamp (two circles for an input, one for an output) or the value box over
// the right end of the name cell.
void DrawIoRow(TCanvas* cv, const IoImageLayout& lay, unsigned n, bool input, const IoRowView& v, int valueWidth) {
  const int rowH = lay.RowHeight;
  const int top = static_cast<int>(n) * rowH;
  const int bottom = top + rowH;
  const int right = lay.ImageWidth - 1;
  cv->Pen->Color = clBlack;
  cv->Font->Name = L"Arial";
  cv->Font->Size = 10;
  cv->Font->Style = TFontStyles() << fsBold;
  cv->Font->Color = clBlack;
  DrawButtonFace(cv, TRect(0, top, lay.LabelWidth, bottom), clBtnFace, 1, true, false, TEXT_ALIGN_LEFT,
                 (input ? L"I." : L"O.") + std::to_wstring(n));
  cv->Font->Size = 9;
  cv->Font->Style = TFontStyles();
  cv->Font->Color = static_cast<TColor>(v.NameColour);
  // Spans the full width up to the right edge, which also wipes the previous lamp or value; those
  // are therefore drawn after it.
  DrawButtonFace(cv, TRect(lay.LabelWidth, top, right, bottom), clBtnFace, 1, true, false, TEXT_ALIGN_LEFT, v.Name);
  // A square of rowH - 2, so the ellipse is a circle: row height 17 and image width 200 give x
  // from 183 to 198, 15 pixels each way.
  const TRect lamp(right - rowH + 1, top + 1, right - 1, bottom - 1);
  switch (v.Kind) {
    case IoRowKind::Lamp:
      cv->Pen->Color = clBlack;
      cv->Brush->Style = bsSolid;
      cv->Brush->Color = static_cast<TColor>(input ? v.OuterColour : v.InnerColour);
      cv->Ellipse(lamp.Left, lamp.Top, lamp.Right, lamp.Bottom);
      if (input) {
        cv->Brush->Color = static_cast<TColor>(v.InnerColour);
        cv->Ellipse(lamp.Left + 3, lamp.Top + 3, lamp.Right - 3, lamp.Bottom - 3);
      }
      break;
    case IoRowKind::OutputTerminal:
      cv->Font->Color = clGray;
      DrawTextInRect(cv, lamp, TEXT_ALIGN_CENTER, L"--");
      break;
    case IoRowKind::Analog: {
      // Measured in the size 9 regular font set above, which the value is also drawn with.
      const int w = valueWidth > 0 ? valueWidth : cv->TextWidth(L"-00000") + 10;
      cv->Font->Color = clBlack;
      DrawButtonFace(cv, TRect(right - w, top + 1, right - 1, bottom - 1), clWhite, 1, false, false, TEXT_ALIGN_RIGHT,
                     v.Value);
      break;
    }
    // Only the two cells are drawn; DrawIoPicture skips such rows before they get here.
    case IoRowKind::Keep: break;
  }
}

namespace {

// Must compare whatever DrawIoRow reads from a view: a field left out could change without its row
// being redrawn.
bool SameView(const IoRowView& a, const IoRowView& b) {
  return a.Kind == b.Kind && a.NameColour == b.NameColour && a.OuterColour == b.OuterColour &&
         a.InnerColour == b.InnerColour && a.Name == b.Name && a.Value == b.Value;
}

}  // namespace

unsigned DrawIoPicture(TImage* image, const IoImageLayout& lay, bool input, unsigned rows, IoPictureKeep& keep,
                       const std::function<IoRowView(unsigned)>& viewOf, int valueWidth) {
  if (!image || lay.RowHeight == 0) return 0;
  TBitmap* bmp = image->Picture->GetBitmap();
  if (bmp->GetWidth() <= 0 || bmp->GetHeight() <= 0) return 0;
  // The remembered rows count only if row count, layout and value width are the same and the
  // image's canvas count has not moved since the last call; otherwise the whole picture is drawn
  // again.
  const bool kept = keep.shown.size() == rows && keep.layout.RowHeight == lay.RowHeight &&
                    keep.layout.ImageWidth == lay.ImageWidth && keep.layout.LabelWidth == lay.LabelWidth &&
                    keep.valueWidth == valueWidth && keep.takes == ImageCanvasTakes(image);
  if (!kept) {
    keep.shown.assign(rows, IoRowView{});
    keep.layout = lay;
    keep.valueWidth = valueWidth;
  }
  TCanvas* cv = nullptr;
  unsigned drawn = 0;
  for (unsigned n = 0; n < rows; ++n) {
    const IoRowView v = viewOf(n);
    if (v.Kind == IoRowKind::Keep || (kept && SameView(v, keep.shown[n]))) continue;
    // Taken at the first row that needs drawing, so an unchanged picture never touches the canvas.
    if (!cv) cv = image->GetCanvas();
    if (!kept && n == 0) FillCanvas(cv, clWhite);
    DrawIoRow(cv, lay, n, input, v, valueWidth);
    keep.shown[n] = v;
    ++drawn;
    // Shows just this row's strip: row 3 at height 17 covers y 51 to 68. A whole drawing is shown
    // once, after the loop.
    if (kept) {
      const int top = static_cast<int>(n) * lay.RowHeight;
      ImageShowRect(image, TRect(0, top, lay.ImageWidth, top + lay.RowHeight));
    }
  }
  // A whole drawing is new: shown without comparing it with the picture shown.
  if (drawn && !kept) ImageShowDrawn(image);
  // Read after the drawing so that the canvas taken above counts as this function's own and does
  // not force a whole drawing next time.
  keep.takes = ImageCanvasTakes(image);
  return drawn;
}

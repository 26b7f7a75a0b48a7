// State boxes and transition arrows on a canvas.
#include "core/forms/StateDiagramDrawing.h"

#include "core/Settings.h"
#include "core/forms/DiagramArrows.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/Vcl.h"

namespace {

void BoxText(TCanvas* c, const DiagramStateBox& b, const TRect& t) {
  // Size is turned into pixels through PixelsPerInch, so that is set first: 9 points at 96 give 12
  // pixels whatever the screen's own resolution.
  c->Font->PixelsPerInch = 96;
  c->Font->Name = L"Arial";
  c->Font->Size = 9;
  c->Font->Style = TFontStyles{fsBold};
  c->Font->Color = b.TextColor;
  // The text is drawn with the box's inner colour as brush, so its background blends into the box.
  c->Brush->Color = b.InnerColor;
  const unsigned lang = UiLang();
  if (!b.Text2) {
    if (b.Text1) DrawTextInRect(c, t, TEXT_ALIGN_CENTER, b.Text1[lang]);
    return;
  }
  // With a second text the area is halved and an odd pixel goes to the lower half: Top 10 and
  // Bottom 41 give m = 25, so 15 rows above and 16 below. A null Text1 leaves the upper half
  // empty.
  const int m = t.Top + ((t.Bottom - t.Top) >> 1);
  if (b.Text1) DrawTextInRect(c, TRect(t.Left, t.Top, t.Right, m), TEXT_ALIGN_CENTER, b.Text1[lang]);
  DrawTextInRect(c, TRect(t.Left, m, t.Right, t.Bottom), TEXT_ALIGN_CENTER, b.Text2[lang]);
}

void DrawPlainStateBox(TCanvas* c, const DiagramStateBox& b, const TRect& r) {
  c->Pen->Color = clBlack;
  c->Pen->Width = 1;
  c->Pen->Style = psSolid;
  c->Brush->Color = b.OuterColor;
  c->Rectangle(r);
  DrawBevel(c, r, 2, clWhite, clWhite, kStateGrey, kStateLightGrey);
  // Rectangles exclude their right and bottom edges. For r = (0, 0, 100, 40) the inner frame is
  // (4, 4, 97, 37), which leaves the bevel visible around it, and the text area (5, 5, 96, 36)
  // stays off the frame's black line.
  const TRect p(r.Left + 4, r.Top + 4, r.Right - 3, r.Bottom - 3);
  c->Pen->Color = clBlack;
  c->Brush->Color = b.InnerColor;
  c->Rectangle(p);
  BoxText(c, b, TRect(p.Left + 1, p.Top + 1, p.Right - 1, p.Bottom - 1));
}

void DrawRoundedStateBox(TCanvas* c, const DiagramStateBox& b, const TRect& r) {
  c->Pen->Color = clBlack;
  c->Pen->Width = 1;
  c->Pen->Style = psSolid;
  c->Brush->Color = b.InnerColor;
  c->RoundRect(r.Left, r.Top, r.Right, r.Bottom, 10, 10);
  // The corner ellipse of 10 by 10 has a radius of 5. An inset of 3 puts the text area's corner
  // about 2.8 pixels from the ellipse's centre, so its square corners stay inside the curve.
  BoxText(c, b, TRect(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3));
}

// A null image is ignored, so a page may call before it has one. The diagram is planned for the
// control's size, and Invalidate then asks the control to show the new picture.
void OnImage(TImage* image, StateDiagram d, uint16_t state, uint16_t status, bool enabled) {
  if (!image) return;
  DrawStateDiagram(image->Canvas, image->Width, image->Height, d, state, status, enabled);
  image->Invalidate();
}

}  // namespace

// A shape that is neither plain nor rounded draws nothing.
void DrawStateBox(TCanvas* canvas, const DiagramStateBox& box, const TRect& r) {
  if (box.Shape == kStateBoxPlain)
    DrawPlainStateBox(canvas, box, r);
  else if (box.Shape == kStateBoxRounded)
    DrawRoundedStateBox(canvas, box, r);
}

void DrawStateDiagram(TCanvas* canvas, int width, int height, StateDiagram d, uint16_t state, uint16_t status,
                      bool enabled) {
  // The plan settles positions and colours before anything is drawn. Items are drawn in the plan's
  // order, so a later one covers an earlier one where they meet, and a Box item must carry a box
  // because its pointer is followed unchecked.
  StateDiagramPlan plan = PlanStateDiagram(d, width, height, state, status, enabled);
  for (StateDiagramItem& it : plan.items) {
    switch (it.kind) {
      case StateDiagramItem::Box: DrawStateBox(canvas, *it.box, it.rect); break;
      case StateDiagramItem::Straight:
        DrawStraightArrow(canvas, kStateArrowWidth, it.x, it.y, plan.arrowFill, psSolid);
        break;
      case StateDiagramItem::Elbow: DrawElbowArrow(canvas, kStateArrowWidth, it.x, it.y, plan.arrowFill, psSolid); break;
      case StateDiagramItem::DoubleBend:
        DrawDoubleBendArrow(canvas, kStateArrowWidth, it.x, it.y, plan.arrowFill, psSolid);
        break;
    }
  }
}

// This diagram takes no status word, so 0 is passed for it.
void DrawCia402StateDiagram(TImage* image, uint16_t state, bool enabled) {
  OnImage(image, StateDiagram::Cia402, state, 0, enabled);
}
void DrawEcatStateDiagram(TImage* image, uint16_t state, bool enabled) {
  OnImage(image, StateDiagram::Ecat, state, 0, enabled);
}
void DrawSecondEcatStateDiagram(TImage* image, uint16_t state, bool enabled) {
  OnImage(image, StateDiagram::EcatSecond, state, 0, enabled);
}
void DrawModbusStateDiagram(TImage* image, uint16_t state, bool enabled) {
  OnImage(image, StateDiagram::Modbus, state, 0, enabled);
}
void DrawSensorInterfaceStateDiagram(TImage* image, uint16_t state, bool enabled) {
  OnImage(image, StateDiagram::SensorInterface, state, 0, enabled);
}
// Passes the status word on as well as the state, as the Profibus operation does, because the
// Fault box depends on it and not on the state alone.
void DrawProfinetStateDiagram(TImage* image, uint16_t state, uint16_t status, bool enabled) {
  OnImage(image, StateDiagram::Profinet, state, status, enabled);
}
void DrawProfibusStateDiagram(TImage* image, uint16_t state, uint16_t status, bool enabled) {
  OnImage(image, StateDiagram::Profibus, state, status, enabled);
}

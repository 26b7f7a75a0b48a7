// Drawing of one axis's labels, major and minor ticks, for every chart
// (oscilloscope chart, light chart, cam chart): the marks come from
// chartscale::ForEachAxisMark, the lengths and the label box from the
// chart. Header-only so the window-free scale unit stays free of canvases;
// each chart's library links the canvas and the text drawing.
#pragma once
#include "core/forms/Utxgraph.h"
#include "platform/ui/Graphics.h"
#include "scope/core/ChartScale.h"

namespace chartscale {

// Where a chart puts the marks of an axis, across the axis: for a value
// axis x columns of horizontal ticks and of the right-aligned label box
// (centred on each label's y, TextHeight above and below); for a time axis
// y rows of vertical ticks and the top of the label row, each label
// centred on its x with LabelPadLeft and LabelPadRight of room.
struct AxisMarkStyle {
  bool ValueAxis = true;
  int MinorFrom = 0, MinorTo = 0;
  int MajorFrom = 0, MajorTo = 0;
  int LabelFrom = 0, LabelTo = 0;  // value axis: the box's columns; time axis: LabelFrom is the row's top
  int TextHeight = 0;
  int LabelPadLeft = 2, LabelPadRight = 2;
  TColor MinorColour = 0x808080;
};

// Draws the labels of `marks` and the ticks of the axis with the canvas's
// current font; leaves the pen black.
inline void DrawAxisMarks(TCanvas* c, const AxisTicks& ticks, const AxisPlace& place, const GridMark* marks,
                          int count, const AxisMarkStyle& s) {
  auto line = [&](int across, int from, int to) {
    if (s.ValueAxis) {
      c->MoveTo(from, across);
      c->LineTo(to, across);
    } else {
      c->MoveTo(across, from);
      c->LineTo(across, to);
    }
  };
  ForEachAxisMark(ticks, place, marks, count, [&](bool major, double v, int p) {
    if (!major) {
      c->Pen->Color = s.MinorColour;
      line(p, s.MinorFrom, s.MinorTo);
      return;
    }
    const UnicodeString text = FormatPicture(ticks.Format, v);
    if (s.ValueAxis) {
      DrawTextInRect(c, TRect(s.LabelFrom, p - s.TextHeight, s.LabelTo, p + s.TextHeight), TEXT_ALIGN_RIGHT, text);
    } else {
      const int tw = c->TextWidth(text);
      DrawTextInRect(c, TRect(p - tw / 2 - s.LabelPadLeft, s.LabelFrom, p + tw / 2 + s.LabelPadRight,
                              s.LabelFrom + s.TextHeight),
                     TEXT_ALIGN_CENTER, text);
    }
    c->Pen->Color = clBlack;
    line(p, s.MajorFrom, s.MajorTo);
  });
  c->Pen->Color = clBlack;
}

}  // namespace chartscale

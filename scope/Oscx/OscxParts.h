// What the oscilloscope window and the capture viewer share: the texts of
// their common controls (four languages), the small control factories
// their constructors use, and the hand-over of the cursor readout panels
// to the chart's views. User-interface thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/Messaggi.h"
#include "core/forms/ChartWindowParts.h"
#include "platform/ui/Vcl.h"
#include "scope/Diagramx/Diagramx.h"

namespace oscxparts {

extern const LangText4 kTxtCaption;
extern const LangText4 kTxtOpen;
extern const LangText4 kTxtSave;
extern const LangText4 kTxtClose;
extern const LangText4 kTxtPrint;
extern const LangText4 kTxtPreview;
extern const LangText4 kTxtUnzoom;
extern const LangText4 kTxtShowChannel;
extern const LangText4 kTxtChangeColour;
extern const LangText4 kTxtCursors;
extern const LangText4 kTxtScale;
extern const LangText4 kTxtCursorY;
extern const LangText4 kTxtCursorT;
extern const LangText4 kTxtCursorF;
extern const LangText4 kTxtLeft;
extern const LangText4 kTxtRight;
extern const LangText4 kTxtReal;
extern const LangText4 kTxtImag;
extern const LangText4 kTxtTime;
extern const LangText4 kTxtFrequency;
extern const LangText4 kTxtRms;
extern const LangText4 kTxtAuto;
extern const LangText4 kTxtFixed;
extern const LangText4 kTxtNone;

// The control factories of the chart windows (core/forms/ChartWindowParts).
using chartwindow::NewButton;
using chartwindow::NewCheck;
using chartwindow::NewCombo;
using chartwindow::NewImage;
using chartwindow::NewItem;
using chartwindow::NewPanel;
using chartwindow::NewShape;

// 10 to the power d.
double Pow10(uint8_t d);
// A text into a fixed wide field of n characters, cut and zero-ended.
void CopyName(wchar_t* dst, size_t n, const UnicodeString& s);

}  // namespace oscxparts

// Hands a window's cursor readout panels to the chart: y1, y2, dy, rms and
// md of four channels and t1, t2, dt to the time view, the same of two
// traces and f1, f2, df to the FFT view. The window names its panels as
// both the oscilloscope window and the viewer do.
template <class Window>
void OscBindChartReadouts(Window& w, Diagramx& chart) {
  if (chart.Inert()) return;
  Dgrmx& v = *chart.TimeView;
  for (int c = 0; c < 4; ++c) {
    v.ReadoutY1[c] = w.Panel_cursor_y1[c];
    v.ReadoutY2[c] = w.Panel_cursor_y2[c];
    v.ReadoutDy[c] = w.Panel_cursor_dy[c];
    v.ReadoutRms[c] = w.Panel_cursor_rms[c];
    v.ReadoutMean[c] = w.Panel_cursor_md[c];
  }
  v.ReadoutT1 = w.Panel_cursor_time_t1;
  v.ReadoutT2 = w.Panel_cursor_time_t2;
  v.ReadoutDt = w.Panel_cursor_time_dt;
  Dgrmx& f = *chart.FftView;
  for (int t = 0; t < 2; ++t) {
    f.ReadoutY1[t] = w.Panel_fft_cursor_y1[t];
    f.ReadoutY2[t] = w.Panel_fft_cursor_y2[t];
    f.ReadoutDy[t] = w.Panel_fft_cursor_dy[t];
    f.ReadoutRms[t] = w.Panel_fft_cursor_rms[t];
    f.ReadoutMean[t] = w.Panel_fft_cursor_md[t];
  }
  f.ReadoutT1 = w.Panel_fft_cursor_freq_f1;
  f.ReadoutT2 = w.Panel_fft_cursor_freq_f2;
  f.ReadoutDt = w.Panel_fft_cursor_freq_df;
}

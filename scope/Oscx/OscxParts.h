// What the oscilloscope window and the capture viewer share: the texts of
// their common controls (four languages), the small control factories
// their constructors use, and the hand-over of the cursor readout panels
// to the chart's views. User-interface thread only.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/Messaggi.h"
#include "core/OscRecords.h"
#include "core/forms/ChartWindowParts.h"
#include "core/forms/MainFrameParts.h"
#include "core/forms/MemoUpDwx.h"
#include "core/forms/Stbar.h"
#include "core/forms/WindowTexts.h"
#include "platform/ui/Vcl.h"
#include "scope/Diagramx/Diagramx.h"

namespace oscxparts {

// Worded as the main frames' and the other windows' controls.
inline constexpr const LangText4& kTxtCaption = frameparts::kTxtScope;
inline constexpr const LangText4& kTxtOpen = windowtext::kOpen;
inline constexpr const LangText4& kTxtSave = windowtext::kSave;
inline constexpr const LangText4& kTxtClose = windowtext::kClose;
inline constexpr const LangText4& kTxtPrint = frameparts::kTxtPrint;
inline constexpr const LangText4& kTxtPreview = frameparts::kTxtPreview;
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
using chartwindow::NewShape;

// A cursor readout panel on (black) or off (grey, showing dashes).
void Readout(TPanel* p, bool on);
// 10 to the power d.
double Pow10(uint8_t d);
// A text into a fixed wide field of n characters, cut and zero-ended.
void CopyName(wchar_t* dst, size_t n, const UnicodeString& s);

// Starts painting a status-bar cell: its inside cleared to the button face
// and the 8-point font; the canvas to draw on.
TCanvas* BeginCell(TImage* image, const StbarCell& c);
// A text at (x, y) in that colour; x moves past it.
void CellText(TCanvas* cv, int& x, int y, const UnicodeString& t, TColor colour);

}  // namespace oscxparts

// The twelve scale editors' send callbacks (channels 0..3 max and min, then
// the two FFT traces): slot n calls Edited(n). Each window passes its own
// handler of an edited scale.
template <void (*Edited)(int)>
struct OscScaleSends {
  template <int Slot>
  static void Send(const void*) {
    Edited(Slot);
  }
  static constexpr MemoSendFn Table[12] = {&Send<0>, &Send<1>, &Send<2>, &Send<3>, &Send<4>,  &Send<5>,
                                           &Send<6>, &Send<7>, &Send<8>, &Send<9>, &Send<10>, &Send<11>};
};

// The texts of the controls both windows have, in the user's language: the
// caption, the file menu's entries, the tool buttons' and channel buttons'
// hints, the cursor and scale tabs, the cursor check boxes, the axis
// captions and the readout names. Each window then words its own controls.
template <class Window>
void OscShowSharedTexts(Window& w) {
  using namespace oscxparts;
  w.Caption = Tx(kTxtCaption);
  const auto menu = [](TMenuItem* m, const LangText4& t) { m->Caption = UnicodeString(L"&") + Tx(t); };
  menu(w.Menu_open, kTxtOpen);
  menu(w.Menu_Save, kTxtSave);
  menu(w.Menu_Chiudi, kTxtClose);
  menu(w.Menu_Stampa, kTxtPrint);
  menu(w.Menu_AnteprimadiStampa, kTxtPreview);
  w.BitBtn_open->Hint = Tx(kTxtOpen);
  w.BitBtn_save->Hint = Tx(kTxtSave);
  w.BitBtn_print->Hint = Tx(kTxtPrint);
  w.BitBtn_preview->Hint = Tx(kTxtPreview);
  w.BitBtn_unzoom->Hint = Tx(kTxtUnzoom);
  for (int ch = 0; ch < 4; ++ch) {
    w.SpeedButton_CH[ch]->Hint = Tx(kTxtShowChannel);
    w.SpeedButton_color_CH[ch]->Hint = Tx(kTxtChangeColour);
  }
  w.TabSheet_cursori->Caption = Tx(kTxtCursors);
  w.TabSheet_scala->Caption = Tx(kTxtScale);
  w.CheckBox_cursor_asseY->Caption = Tx(kTxtCursorY);
  w.CheckBox_cursor_asseT->Caption = Tx(kTxtCursorT);
  w.CheckBox_fft_cursor_asseY->Caption = Tx(kTxtCursorY);
  w.CheckBox_fft_cursor_asseF->Caption = Tx(kTxtCursorF);
  w.Panel_left_axis->Caption = Tx(kTxtLeft);
  w.Panel_right_axis->Caption = Tx(kTxtRight);
  w.Panel_cursor_time_nome->Caption = UnicodeString(Tx(kTxtTime)) + L" [s]";
  w.Panel_cursor_freq_nome->Caption = UnicodeString(Tx(kTxtFrequency)) + L" [f]";
  w.CheckBox_rms->Caption = Tx(kTxtRms);
  w.CheckBox_fft_rms->Caption = Tx(kTxtRms);
}

// A channel's record onto the time view: name and unit, whether its scale
// is fixed, its fixed range in the record's decimals, its colour. Whether it
// is shown is the caller's (the window redraws it, the viewer draws later).
void OscChannelOntoView(Dgrmx& v, int ch, const OscChannelRecord& r, const UnicodeString& name,
                        const UnicodeString& unit);

// A channel's buttons: the show button down and black while it is shown,
// grey while hidden; the colour swatch.
template <class Window>
void OscShowChannelButtons(Window& w, int ch, bool shown, TColor colour) {
  w.SpeedButton_CH[ch]->Down = shown;
  w.SpeedButton_CH[ch]->Font->Color = shown ? clBlack : static_cast<TColor>(0x808080);
  w.Shape_color_CH[ch]->Brush->Color = colour;
}

// A channel's colour button: the colour dialog from the channel's colour; a
// colour taken goes, as a plain RGB value (0x00BBGGRR), into the record,
// the channel's swatches and the time view.
template <class Window>
void OscPickChannelColour(Window& w, int ch, uint32_t& colour) {
  w.ColorDialog_signal->Color = colour;
  if (!w.ColorDialog_signal->Execute()) return;
  colour = w.ColorDialog_signal->Color & 0x00FFFFFF;
  for (TShape* s : {w.Shape_color_CH[ch], w.Shape_cursor[ch], w.Shape_scala[ch]}) s->Brush->Color = colour;
  if (w.Chart && !w.Chart->Inert()) {
    w.Chart->TimeView->Colors[ch] = colour;
    w.Chart->TimeView->Redraw();
  }
}

// The cursor boxes and readout panels of one chart view, as both windows
// name them: the time view's four channels with t1, t2 and dt, or the FFT
// view's two traces with f1, f2 and df.
struct OscViewCursors {
  TCheckBox* level;  // the level (y) cursors
  TCheckBox* span;   // the time (frequency) cursors
  TCheckBox* rms;    // RMS and mean between the span cursors
  std::span<TPanel* const> y1, y2, dy, rmsValues, means;
  TPanel *at1, *at2, *distance;
};

template <class Window>
OscViewCursors OscTimeViewCursors(Window& w) {
  return {w.CheckBox_cursor_asseY, w.CheckBox_cursor_asseT, w.CheckBox_rms,         w.Panel_cursor_y1,
          w.Panel_cursor_y2,       w.Panel_cursor_dy,       w.Panel_cursor_rms,     w.Panel_cursor_md,
          w.Panel_cursor_time_t1,  w.Panel_cursor_time_t2,  w.Panel_cursor_time_dt};
}

template <class Window>
OscViewCursors OscFftViewCursors(Window& w) {
  return {w.CheckBox_fft_cursor_asseY, w.CheckBox_fft_cursor_asseF, w.CheckBox_fft_rms,
          w.Panel_fft_cursor_y1,       w.Panel_fft_cursor_y2,       w.Panel_fft_cursor_dy,
          w.Panel_fft_cursor_rms,      w.Panel_fft_cursor_md,       w.Panel_fft_cursor_freq_f1,
          w.Panel_fft_cursor_freq_f2,  w.Panel_fft_cursor_freq_df};
}

// Hands a view's readout panels to the view, which writes the cursors'
// values into them.
void OscBindViewReadouts(Dgrmx& v, const OscViewCursors& c);

// Hands a window's cursor readout panels to the chart's time and FFT views.
template <class Window>
void OscBindChartReadouts(Window& w, Diagramx& chart) {
  if (chart.Inert()) return;
  OscBindViewReadouts(*chart.TimeView, OscTimeViewCursors(w));
  OscBindViewReadouts(*chart.FftView, OscFftViewCursors(w));
}

// y1, y2 and dy of each trace, on while the level cursors are shown.
void OscShowLevelReadouts(const OscViewCursors& c);
// The span cursors' two places and their distance, on while they are shown.
void OscShowSpanReadouts(const OscViewCursors& c);
// RMS and mean of each trace, on while the span cursors and the RMS box are.
void OscShowRmsReadouts(const OscViewCursors& c);

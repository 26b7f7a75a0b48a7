// Printing of the oscilloscope chart: page 1 the time chart, page 2 (when
// asked for) the FFT chart, each with header, footer line, a framed chart
// and the channel legend; the model title on page 1.
//
// The chart itself is drawn by the oscilloscope's chart object through the
// interface below: the oscilloscope adapts its Diagramx (time view, FFT
// view, FFT-print flag) and each Dgrmx view to it.
#pragma once
#include <cstdint>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/print_preview.h"
#include "platform/sys/Str.h"
#include "platform/ui/Graphics.h"

// One view of the chart (time or FFT) as the chart print uses it.
class OscPrintView {
 public:
  virtual ~OscPrintView() = default;
  virtual int ChannelCount() const = 0;
  virtual UnicodeString ChannelName(int channel) const = 0;
  virtual UnicodeString ChannelUnit(int channel) const = 0;
  virtual TColor ChannelColour(int channel) const = 0;
  // Set to white while printing, restored afterwards.
  virtual TColor GetBackColour() const = 0;
  virtual void SetBackColour(TColor c) = 0;
  // 1: draw the whole recorded span; 0: the span zoomed on screen.
  virtual uint8_t GetWholeSpan() const = 0;
  virtual void SetWholeSpan(uint8_t v) = 0;
  // Samples held by the view; 0 when it is empty.
  virtual uint32_t SampleCount() const = 0;
  // Draws the whole chart (filled with the background colour) into the
  // rectangle of the canvas, on a copy of the view's own drawing area.
  virtual void DrawChart(TCanvas* canvas, int left, int top, int width, int height) = 0;
};

class OscPrintChart {
 public:
  virtual ~OscPrintChart() = default;
  virtual OscPrintView* TimeView() = 0;
  virtual OscPrintView* FftView() = 0;
  // Page 2 (the FFT chart) is printed only when set.
  virtual uint8_t GetPrintFft() const = 0;
  virtual void SetPrintFft(uint8_t v) = 0;
};

// 0: print the part of the chart shown on screen; 1: the whole span.
extern uint8_t OscPrintCompleteChart;
// The chart that print and preview draw.
extern OscPrintChart* OscChartToPrint;

// "Azionamento <name>" for the family codes with a name, else empty.
UnicodeString OscModelTitleText(uint8_t modelCode);

// Fills the job for a chart print or preview: 96 dpi, time and date of
// now, 13 mm margins.
void OscPrintJobPrepare(_Prw_Dat& job);

// Mode 1 draws `page` (1 time chart, 2 FFT chart) on the job's canvas;
// mode 0 prints page 1 and, with the chart's FFT-print flag, page 2 on the
// printer's canvas.
void OscRenderChartPages(_Prw_Dat& job, OscPrintChart* chart, uint32_t page, uint8_t mode);
// Prints the chart on the job's printer (or the PDF target). False when the
// document could not be started; an exception while drawing aborts the
// document and is passed on; printer settings are always restored.
bool PrintOscChart(_Prw_Dat& job, OscPrintChart* chart);

extern const LangText4 kTxtOscNoData;      // "Nessun dato da stampare!"

// The chart preview: page 1 the time chart, page 2 the FFT chart (prior and
// next only when the FFT page is printed); its print button prints at once.
class TForm_Oscx_print_preview : public TPrintPreviewBase {
 public:
  explicit TForm_Oscx_print_preview(TComponent* AOwner);
  ~TForm_Oscx_print_preview() override;

  OscPrintChart* Chart;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void BitBtn_printClick(TObject* Sender);
  void BitBtn_prn_prior_pgClick(TObject* Sender);
  void BitBtn_prn_next_pgClick(TObject* Sender);
  void BitBtn_closeClick(TObject* Sender);

 protected:
  void DrawPage() override;
};

extern TForm_Oscx_print_preview* Form_Oscx_print_preview;

// Prepares the chart job (96 dpi, now, 13 mm margins), makes the chart the
// one to draw and shows the chart preview modally.
void ShowOscPrintPreview(OscPrintChart* chart);

// Diagramx: the chart of the oscilloscope window and of the capture viewer.
// Two Dgrmx views on one panel: the time view filling the panel and, below
// it behind an 8-pixel splitter, the FFT view (hidden until the owner turns
// the FFT on) showing the magnitudes of two transforms of 32768 points
// (scope/core/OscFft) with 0 Hz in the middle of its axis.
//
// The FFT view keeps its share of the panel height through panel resizes
// and takes the user's split after a splitter move. PrintChart() adapts the
// chart to the chart print of the application core (time view, FFT view,
// FFT-print flag); a print leaves the views as the screen shows them.
//
// A time view that refuses its channel count (more than four) leaves the
// whole chart inert. The FFT view always has room for its 32768 samples.
//
// User-interface thread only; the link thread never touches the chart.
#pragma once
#include <cstdint>
#include <memory>

#include "core/forms/Oscx_print_preview.h"
#include "platform/sys/NonCopyable.h"
#include "scope/Diagramx/Dgrmx.h"
#include "scope/core/OscFft.h"

class TSplitter;
class TWinControl;

class Diagramx : NonCopyable {
 public:
  Diagramx(TWinControl* panel, uint8_t channelCount, int32_t capacity);
  ~Diagramx();

  bool Inert() const { return !TimeView || TimeView->Inert(); }

  // Time view seconds per sample; FFT view hertz per bin.
  void SetSamplePeriod(double period);
  // One spectrum from the newest samples of the time view (nothing when it
  // is empty), then the FFT view is redrawn.
  void ComputeFft();
  // The sliding window fed by the capture timer: room for n new points,
  // one sample (physical units), then the transform of the window.
  void ShiftFftInput(uint32_t n);
  void AppendFftSample(const OscSample& sample);
  void RunFft();
  int32_t FftFill() const { return static_cast<int32_t>(Fft.Fill()); }

  // FFT view and splitter shown (the panel split in halves) or hidden.
  void ShowFft(bool shown);
  bool FftShown() const;

  // Panel resize and splitter moved events.
  void ResizeViews(TObject* sender);
  void SplitterMoved(TObject* sender);

  // The chart as the chart print and preview draw it.
  OscPrintChart* PrintChart() { return &print_; }

  OscFft Fft;
  TWinControl* Panel = nullptr;
  int32_t LastPanelHeight = 0;
  double FftHeight = 0;
  TSplitter* Splitter = nullptr;
  std::unique_ptr<Dgrmx> TimeView;
  std::unique_ptr<Dgrmx> FftView;
  DgrmxArea PrintArea;
  uint8_t PrintFft = 0;

 private:
  void SetFftSources();
  void ShowSpectrum();

  class PrintView : public OscPrintView {
   public:
    PrintView(Diagramx& owner, bool fft) : owner_(owner), fft_(fft) {}
    int ChannelCount() const override;
    UnicodeString ChannelName(int channel) const override;
    UnicodeString ChannelUnit(int channel) const override;
    TColor ChannelColour(int channel) const override;
    TColor GetBackColour() const override;
    void SetBackColour(TColor c) override;
    uint8_t GetWholeSpan() const override;
    void SetWholeSpan(uint8_t v) override;
    uint32_t SampleCount() const override;
    void DrawChart(TCanvas* canvas, int left, int top, int width, int height) override;

   private:
    Dgrmx* View() const { return fft_ ? owner_.FftView.get() : owner_.TimeView.get(); }
    bool Usable(int channel) const;
    Diagramx& owner_;
    bool fft_;
  };
  class Print : public OscPrintChart {
   public:
    explicit Print(Diagramx& owner) : owner_(owner), time_(owner, false), fft_(owner, true) {}
    OscPrintView* TimeView() override { return &time_; }
    OscPrintView* FftView() override { return &fft_; }
    uint8_t GetPrintFft() const override { return owner_.PrintFft; }
    void SetPrintFft(uint8_t v) override { owner_.PrintFft = v; }

   private:
    Diagramx& owner_;
    PrintView time_, fft_;
  };
  Print print_{*this};
};

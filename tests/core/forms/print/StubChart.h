// A stand-in oscilloscope chart for the chart print: it records how it was
// asked to draw and draws a diagonal.
#pragma once
#include <stdexcept>

#include "core/forms/Oscx_print_preview.h"

// A chart view that records how it was asked to draw.
class StubView : public OscPrintView {
 public:
  StubView(int channels, bool fft) : channels_(channels), fft_(fft) {}
  int ChannelCount() const override { return channels_; }
  // Channels count from 0 but names from 1: channel 0 is "Sig1", or "FFT1" in the FFT view.
  UnicodeString ChannelName(int ch) const override { return (fft_ ? L"FFT" : L"Sig") + std::to_wstring(ch + 1); }
  // Units alternate, rpm for channel 0 and A for channel 1, so neighbouring channels can be told
  // apart.
  UnicodeString ChannelUnit(int ch) const override { return ch % 2 ? L"A" : L"rpm"; }
  TColor ChannelColour(int ch) const override { return ch == 0 ? clRed : clBlue; }
  TColor GetBackColour() const override { return back_; }
  void SetBackColour(TColor c) override { back_ = c; }
  uint8_t GetWholeSpan() const override { return whole_; }
  void SetWholeSpan(uint8_t v) override { whole_ = v; }
  uint32_t SampleCount() const override { return samples; }
  uint32_t samples = 100;
  void DrawChart(TCanvas* canvas, int left, int top, int width, int height) override {
    // Everything is recorded before the possible throw, so a failed draw still counts and leaves
    // its rectangle and settings to check.
    ++draws;
    lastRect = TRect(left, top, left + width, top + height);
    // Copies of the values in force during the call; a caller that changes them for drawing and
    // restores them later leaves no trace in back_ and whole_.
    backWhileDrawing = back_;
    wholeWhileDrawing = whole_;
    if (throwOnDraw) throw std::runtime_error("chart failed");
    canvas->Brush->Color = back_;
    canvas->FillRect(lastRect);
    canvas->Pen->Color = clRed;
    canvas->MoveTo(left, top + height);
    canvas->LineTo(left + width, top);
  }
  int draws = 0;
  TRect lastRect;
  TColor backWhileDrawing = 0;
  uint8_t wholeWhileDrawing = 0;
  bool throwOnDraw = false;

 private:
  int channels_;
  bool fft_;
  TColor back_ = clBlack;
  uint8_t whole_ = 0;
};

// Owns both views as members, so the returned pointers stay valid as long as the chart lives. Both
// views get the same channel count.
class StubChart : public OscPrintChart {
 public:
  explicit StubChart(int channels) : time(channels, false), fft(channels, true) {}
  OscPrintView* TimeView() override { return &time; }
  OscPrintView* FftView() override { return &fft; }
  uint8_t GetPrintFft() const override { return printFft; }
  void SetPrintFft(uint8_t v) override { printFft = v; }
  StubView time, fft;
  uint8_t printFft = 0;
};

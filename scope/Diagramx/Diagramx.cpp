/*
 * Builds two chart views on one panel and feeds the second from the first: samples stored in the
 * time view pass through Fft, and ShowSpectrum copies the two magnitude arrays into the FFT view.
 * A spectrum comes either from ComputeFft, which reads the time view's ring, or from the sliding
 * window, where ShiftFftInput, AppendFftSample and RunFft are called in that order. Panel resizes
 * and splitter moves share FftHeight and LastPanelHeight. An inert time view ends construction
 * early, so FftView and Splitter stay null and the methods that use them test Inert() first.
 */
#include "scope/Diagramx/Diagramx.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ExtCtrls.h"

namespace {

constexpr int32_t kFftPoints = OscFft::kMaxSize;
constexpr int kSplitterHeight = 8;

}  // namespace

Diagramx::Diagramx(TWinControl* panel, uint8_t channelCount, int32_t capacity) : Panel(panel) {
  TimeView = std::make_unique<Dgrmx>(panel, channelCount, capacity);
  if (TimeView->Inert()) return;
  // The FFT view holds one spectrum of 32768 bins whatever the capacity.
  FftView = std::make_unique<Dgrmx>(panel, 2, std::max(capacity, kFftPoints + 2));
  const int panelHeight = panel ? panel->ClientHeight : 0;
  // LastPanelHeight and FftHeight form a pair: ResizeViews derives the FFT view's share of the
  // panel from their ratio, so code that changes one must keep the other in step.
  LastPanelHeight = panelHeight;
  FftHeight = FftView->Image->Height;
  TimeView->TitleMode = 0;
  FftView->TitleMode = 1;
  Fft.FftInit(kFftPoints, OscFft::kMaxLog2);
  FftView->TriggerOffset = kFftPoints / 2;
  // Needs FftView to exist already, because SetSamplePeriod writes to both views and Inert() looks
  // at the time view alone.
  SetSamplePeriod(0.001);
  FftView->RingStart = 0;
  FftView->RingEnd = Fft.Size();
  FftView->Image->Height = panelHeight / 2;
  FftView->Image->Align = alBottom;
  FftView->Image->Visible = false;
  FftView->Title = L"FFT";
  FftView->TimeUnit = L"f";
  FftView->LeftAxisChannel = 0;
  FftView->RightAxisChannel = 1;
  FftView->Resize();

  Splitter = new TSplitter(panel ? panel->GetOwner() : nullptr);
  Splitter->Align = alBottom;
  Splitter->Height = kSplitterHeight;
  Splitter->Beveled = true;
  Splitter->Visible = false;
  Splitter->Parent = panel;
  Splitter->OnMoved = [this](TObject* s) { SplitterMoved(s); };

  TimeView->Image->Align = alClient;
  TimeView->Resize();
  if (panel) panel->OnResize = [this](TObject* s) { ResizeViews(s); };
}

Diagramx::~Diagramx() {
  // The handler captures this, so it is detached before anything is destroyed. Inert() reads
  // TimeView and must therefore be asked before the resets; an inert chart installed no handler
  // and leaves the panel's own alone.
  if (Panel && !Inert()) Panel->OnResize = nullptr;
  FftView.reset();
  TimeView.reset();
  delete Splitter;
}

void Diagramx::SetSamplePeriod(double period) {
  if (Inert()) return;
  TimeView->SamplePeriod = period;
  Fft.FftInit(kFftPoints, OscFft::kMaxLog2);
  FftView->SamplePeriod = Fft.BinWidth(period);
}

void Diagramx::SetFftSources() {
  for (int t = 0; t < 2; ++t) {
    const DgrmxChannel& k = FftView->Channels[t];
    Fft.SetSources(t, k.FftRealSource < 0 ? 0u : static_cast<uint32_t>(k.FftRealSource),
                   k.FftImagSource < 0 ? 0u : static_cast<uint32_t>(k.FftImagSource));
  }
}

void Diagramx::ShowSpectrum() {
  const double* a = Fft.MagnitudeA();
  const double* b = Fft.MagnitudeB();
  for (int32_t j = 0; j < Fft.Size(); ++j) {
    FftView->Samples[static_cast<std::size_t>(j)].Value[0] = a[j];
    FftView->Samples[static_cast<std::size_t>(j)].Value[1] = b[j];
  }
  FftView->RingStart = 0;
  FftView->RingEnd = Fft.Size();
  FftView->Redraw();
}

void Diagramx::ComputeFft() {
  if (Inert()) return;
  const int32_t n = TimeView->SampleCount();
  if (n == 0) return;
  SetFftSources();
  const Dgrmx& tv = *TimeView;
  // Steps back n slots from the ring end to the oldest stored sample, so that index i of the
  // callback runs from oldest to newest across the wrap.
  const int32_t start = tv.RingDiff(tv.RingEnd, n);
  Fft.ComputeFft(static_cast<uint32_t>(n), [&tv, start](uint32_t i) -> const OscSample& {
    return tv.Samples[static_cast<std::size_t>(tv.RingAdd(start, static_cast<int32_t>(i)))];
  });
  ShowSpectrum();
}

void Diagramx::ShiftFftInput(uint32_t n) {
  if (Inert()) return;
  SetFftSources();
  Fft.ShiftInput(n);
}

void Diagramx::AppendFftSample(const OscSample& sample) {
  if (Inert()) return;
  Fft.AppendSample(sample);
}

void Diagramx::RunFft() {
  if (Inert()) return;
  Fft.Run();
  ShowSpectrum();
}

bool Diagramx::FftShown() const { return !Inert() && FftView->Image->Visible; }

void Diagramx::ShowFft(bool shown) {
  if (Inert()) return;
  if (!shown) {
    FftView->Image->Visible = false;
    Splitter->Visible = false;
    TimeView->Resize();
    return;
  }
  const int panelHeight = Panel ? Panel->ClientHeight : 0;
  const int h = panelHeight / 2;
  // With a 600-pixel panel the FFT view gets 300 pixels from y = 300 and the splitter lies at y =
  // 292, directly above it.
  FftHeight = h;
  LastPanelHeight = panelHeight;
  // Bottom-docked controls stack by their bottom edges: the FFT view at
  // the bottom, the splitter right above it, the time view above both.
  FftView->Image->SetBounds(0, panelHeight - h, FftView->Image->Width, h);
  Splitter->SetBounds(0, panelHeight - h - kSplitterHeight, Splitter->Width, kSplitterHeight);
  FftView->Image->Visible = true;
  Splitter->Visible = true;
  FftView->Resize();
  ComputeFft();
  TimeView->Resize();
}

void Diagramx::ResizeViews(TObject*) {
  if (Inert() || !Panel) return;
  const int panelHeight = Panel->ClientHeight;
  // Keeps the ratio of the last layout: 300 of 600 pixels becomes 450 * 300 / 600 = 225 on a
  // 450-pixel panel. FftHeight stays a double so that truncation does not add up over many small
  // resizes. After a panel height of 0 there is no ratio left, and the next resize takes half.
  const double h = LastPanelHeight > 0 ? panelHeight * FftHeight / LastPanelHeight : panelHeight / 2.0;
  FftHeight = h;
  LastPanelHeight = panelHeight;
  FftView->Image->Height = static_cast<int>(h);
  FftView->Resize();
  TimeView->Resize();
}

void Diagramx::SplitterMoved(TObject*) {
  if (Inert()) return;
  FftView->Resize();
  TimeView->Resize();
  // Read back after the move, so the next panel resize scales the split the user chose.
  FftHeight = FftView->Image->Height;
}

// ---------------------------------------------------------------- print

bool Diagramx::PrintView::Usable(int channel) const {
  return View() && channel >= 0 && channel < View()->ChannelCount;
}

int Diagramx::PrintView::ChannelCount() const { return View() ? View()->ChannelCount : 0; }

UnicodeString Diagramx::PrintView::ChannelName(int channel) const {
  if (!Usable(channel)) return UnicodeString();
  const DgrmxChannel& k = View()->Channels[static_cast<std::size_t>(channel)];
  // The bound of 25 characters lets a name fill its whole array without a terminator.
  return UnicodeString(k.Name, wcsnlen(k.Name, 25));
}

UnicodeString Diagramx::PrintView::ChannelUnit(int channel) const {
  if (!Usable(channel)) return UnicodeString();
  const DgrmxChannel& k = View()->Channels[static_cast<std::size_t>(channel)];
  return UnicodeString(k.Unit, wcsnlen(k.Unit, 10));
}

TColor Diagramx::PrintView::ChannelColour(int channel) const {
  return Usable(channel) ? View()->Colors[static_cast<std::size_t>(channel)] : clBlack;
}

TColor Diagramx::PrintView::GetBackColour() const { return View() ? View()->BackColor : clWhite; }
void Diagramx::PrintView::SetBackColour(TColor c) {
  if (View()) View()->BackColor = c;
}
uint8_t Diagramx::PrintView::GetWholeSpan() const { return View() ? View()->AutoScale : 1; }
void Diagramx::PrintView::SetWholeSpan(uint8_t v) {
  if (View()) View()->AutoScale = v;
}
uint32_t Diagramx::PrintView::SampleCount() const {
  return View() ? static_cast<uint32_t>(View()->SampleCount()) : 0u;
}

void Diagramx::PrintView::DrawChart(TCanvas* canvas, int left, int top, int width, int height) {
  Dgrmx* v = View();
  if (!v || !canvas) return;
  DgrmxArea& area = owner_.PrintArea;
  // The print works on a copy of the view's plot area, with canvas and bounds replaced, so
  // PlotArea itself keeps the screen geometry. The guard is created before the draw call and lives
  // until the method returns.
  area = v->PlotArea;
  area.Canvas = canvas;
  area.Left = left;
  area.Top = top;
  area.Width = width;
  area.Height = height;
  DgrmxLayoutGuard keep(*v);
  v->DrawChart(area);
}

// Dead-time compensation window: runs the drive's dead-time acquisition
// (mode 15, block 14, own procedure code 10), shows the three phase
// resistances and the compensation curve as the chunks arrive, and copies
// the 256-byte table into image 0 at 5472 only at completion (nothing is
// sent: the drive keeps the table it measured). Stop, abort and link loss
// leave the image's table as it was; Stop also shows it again.
//
// The curve: 64 signed 16-bit points per side (positive abscissa, then the
// negative side on |x|) over three segments (span 384); plotted over the
// abscissa -400 .. 399 (N = 800 points).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Messaggi.h"
#include "vc2/commissioning/Vc2ProcForm.h"
#include "vc2/main/logic/Vc2Logic.h"

class DiagramxLt;

extern const PiecewiseSegment DeadTimeSegments[3];
constexpr uint32_t kDeadTimeSpan = 384;
constexpr uint32_t kDeadTimePoints = 2 * (kDeadTimeSpan + 16);  // 800

// The value of the table at abscissa x.
float DeadTimeValue(const uint8_t table[256], int16_t x);
// The N plotted values (abscissa i - N/2) and their largest magnitude.
double DeadTimeCurve(const uint8_t table[256], std::vector<double>& out);
// Fills (or overwrites, when `overwrite`) the chart with the curve and sets
// channel 0's fixed range to +-factor x m (m the largest magnitude, 1 when
// it is 0); redraws. Returns m.
double PlotDeadTimeCurve(DiagramxLt* chart, const uint8_t table[256], double factor, bool overwrite);
// A chart of the dead-time curve on `host` (no titles), drawn from the
// window's working copy with PlotDeadTimeCurve; *maximum gets its m.
std::unique_ptr<DiagramxLt> NewDeadTimeChart(TPanel* host, WorkTable table, double factor, double* maximum = nullptr);

// What this window and the motor identification windows (which start with
// the dead-time phase) share: their message texts, the line naming the
// phase in progress, and Stop's redraw of the image's stored table.
extern const LangText4 kIdentTxtDeadTime;
extern const LangText4 kIdentTxtRs;
extern const LangText4 kIdentTxtFreeToRotate;
// "Data acquisition: (name)".
UnicodeString IdentPhaseLine(const LangText4& name);
// The window's working copy taken again from image 0 and drawn over the
// chart (what arrived before Stop is discarded).
void RedrawStoredDeadTime(WorkTable table, DiagramxLt* chart);
// The block step of an identification window's tick while it runs: the
// next block is asked for; an arrived one (`take`) is stored by `complete`
// when its result flag says the run is done, else the progress advances;
// `show` shows its phase unless the procedure code ended the run.
template <class Take, class Complete, class Show>
void StepIdentRun(ProcRun& run, Take take, Complete complete, Show show) {
  if (!run.S.Running) return;
  run.RequestBlock();
  if (!run.TakeArrival()) return;
  const auto b = take();
  const bool done = (b.ProcResultFlags & 0x01) != 0;
  if (done)
    complete(b);
  else
    run.AdvanceProgress();
  if (!run.CheckProcCode(b.ProcCode, done)) show(b);
}

class TVC2FormDeadTimeCmp : public TVC2ProcForm {
 public:
  explicit TVC2FormDeadTimeCmp(TComponent* AOwner);
  ~TVC2FormDeadTimeCmp() override;

  TGroupBox* GroupBox_taratura_deadtime;
  TPanel* Panel_graph;
  TPanel* Panel_Rs_str;
  TPanel* Panel_Rs1_dat;
  TPanel* Panel_Rs2_dat;
  TPanel* Panel_Rs3_dat;
  TPanel* PanelTar_DeadTimeStb;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void BitBtn_startClick(TObject* Sender);
  void BitBtn_stopClick(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

  DiagramxLt* Chart() const { return chart_.get(); }
  double CurveMaximum = 0;  // largest magnitude of the last plotted curve
  double CurveRange = 0;

 private:
  void DrawDeadTimeChart();
  std::unique_ptr<DiagramxLt> chart_;
};

extern TVC2FormDeadTimeCmp* VC2FormDeadTimeCmp;

// Opener of the advanced set-up page: creates, shows modally, frees.
void Vc2OpenDeadTimeWindow();

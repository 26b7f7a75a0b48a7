/*
 * Runs the dead-time acquisition window and provides the curve drawing that the motor
 * identification windows reuse. Start clears the received block and begins the run; each timer
 * tick then asks for the next block, and an arrived one updates the resistances and the chart. The
 * measured table enters image 0 only when the drive reports the final state, which is why Stop can
 * reload the working copy from there. DeadTimeValue, DeadTimeCurve and PlotDeadTimeCurve form the
 * path from the 256 table bytes to chart samples and range.
 */
#include "vc2/commissioning/Vc2formxdeadtimecmp.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "platform/sys/Tick.h"
#include "scope/Diagramxlt/Diagramxlt.h"

TVC2FormDeadTimeCmp* VC2FormDeadTimeCmp = nullptr;

// The rows cover 0 to 64 with 32 points 2 apart, 64 to 128 with 16 points 4 apart, and 128 to 384
// with 16 points 16 apart: 64 points, as many as the table holds per side. The third and fourth
// numbers are the shift and mask belonging to the step (16 goes with 4 and 15), the fifth is the
// index of the first point. A changed step therefore changes the whole row and the start of the
// rows after it.
const PiecewiseSegment DeadTimeSegments[3] = {
    {32, 2, 1, 1, 0, 0, 64},
    {16, 4, 2, 3, 32, 64, 128},
    {16, 16, 4, 15, 48, 128, 384},
};

const LangText4 kIdentTxtDeadTime = {{L"Tempi morti", L"Dead time", L"Temps morts", L"死区时间"}};
const LangText4 kIdentTxtRs = {{L"Resistenza fase", L"Phase resistance", L"Résistance de phase", L"相电阻"}};
const LangText4 kIdentTxtFreeToRotate = {{L"Il motore deve essere libero di ruotare!",
                                          L"The motor must be free to rotate!",
                                          L"Le moteur doit pouvoir tourner librement !", L"电机必须能够自由旋转！"}};

UnicodeString IdentPhaseLine(const LangText4& name) {
  return UnicodeString(Tx(kCalibTxtAcquisition)) + L": (" + Tx(name) + L")";
}

void RedrawStoredDeadTime(WorkTable table, DiagramxLt* chart) {
  LoadWorkTable(table, _VC2.DriveImage[0] + kDeadTimeImageOffset);
  uint8_t curve[256];
  CopyWorkTable(table, curve);
  // Overwriting replaces the samples in place, so the chart must already have been filled once
  // with the full number of points.
  PlotDeadTimeCurve(chart, curve, 1.2, true);
}

namespace {

const LangText4 kTxtCaption = {{L"Compensazione tempi morti", L"Dead time compensation",
                                L"Compensation des temps morts", L"死区时间补偿"}};
const LangText4 kTxtResistances = {{L"Resistenze fasi", L"Phase resistances", L"Résistances des phases", L"相电阻"}};
const LangText4 kTxtDone = {{L"Acquisizione \"tempi morti\"", L"Acquisition \"dead time\"",
                             L"Acquisition « temps morts »", L"采集“死区时间”"}};

TPanel* ValuePanel(TComponent* owner, TWinControl* parent, const wchar_t* name, int left, int width) {
  return NewPanel(owner, parent, name, left, 2, width, 22);
}

}  // namespace

float DeadTimeValue(const uint8_t table[256], int16_t x) {
  int16_t pos[64], neg[64];
  for (int k = 0; k < 64; ++k) {
    // Values are assembled from bytes as little-endian, whatever the host's order. Point 1 of the
    // positive side comes from bytes 2 and 3, point 1 of the negative side from bytes 130 and 131.
    pos[k] = static_cast<int16_t>(byteorder::Le16(table + 2 * k));
    neg[k] = static_cast<int16_t>(byteorder::Le16(table + 128 + 2 * k));
  }
  return PiecewiseTableValue(x, pos, neg, DeadTimeSegments, kDeadTimeSpan, 3);
}

double DeadTimeCurve(const uint8_t table[256], std::vector<double>& out) {
  out.resize(kDeadTimePoints);
  double m = 0;
  for (uint32_t i = 0; i < kDeadTimePoints; ++i) {
    // The subtraction is done in unsigned 32-bit arithmetic and wraps for the left half; narrowing
    // to 16 bits restores the sign. For i = 0 it gives 4294966896, which becomes -400, and i = 799
    // gives 399.
    const double v = DeadTimeValue(table, static_cast<int16_t>(static_cast<int32_t>(i) - kDeadTimePoints / 2));
    out[i] = v;
    m = std::max(m, std::fabs(v));
  }
  return m;
}

double PlotDeadTimeCurve(DiagramxLt* chart, const uint8_t table[256], double factor, bool overwrite) {
  std::vector<double> v;
  double m = DeadTimeCurve(table, v);
  // Without a chart the maximum is still computed and returned.
  if (!chart) return m;
  if (!overwrite) chart->Reset();
  for (uint32_t i = 0; i < v.size(); ++i) {
    if (overwrite)
      chart->SetSample(&v[i], 1, i);
    else
      chart->AddSample(&v[i], 1);
  }
  // A table of zeros (also while the first chunks arrive) gets a range of
  // its own instead of an empty one.
  const double range = (m == 0 ? 1.0 : m) * factor;
  // The range is symmetric, so zero stays in the middle. A largest magnitude of 50 with factor 1.2
  // gives -60 to 60.
  chart->ChannelScale[0].FixedMax = range;
  chart->ChannelScale[0].FixedMin = -range;
  chart->ChannelScale[0].Fixed = 1;
  chart->Redraw();
  return m;
}

TVC2FormDeadTimeCmp::TVC2FormDeadTimeCmp(TComponent* AOwner)
    : TVC2ProcForm(AOwner, kDeadTimeRow, L"VC2FormDeadTimeCmp") {
  GroupBox_taratura_deadtime = AlignControl<TGroupBox>(this, Panel_body, nullptr, alClient);
  TPanel* rs = NewAlignedPanel(this, GroupBox_taratura_deadtime, alTop, 26);
  Panel_Rs_str = ValuePanel(this, rs, L"Panel_Rs_str", 4, 200);
  Panel_Rs1_dat = ValuePanel(this, rs, L"Panel_Rs1_dat", 208, 100);
  Panel_Rs2_dat = ValuePanel(this, rs, L"Panel_Rs2_dat", 312, 100);
  Panel_Rs3_dat = ValuePanel(this, rs, L"Panel_Rs3_dat", 416, 100);
  Panel_graph = AlignControl<TPanel>(this, GroupBox_taratura_deadtime, nullptr, alClient);
  // Both names point to the one status panel of the base form; no second control is made.
  PanelTar_DeadTimeStb = Panel_status;
  PanelTar_DeadTimeStb->Name = L"PanelTar_DeadTimeStb";

  HookProcForm(this);
}

// The chart sits on Panel_graph, so it goes before the base class takes the form down. After a
// normal close it is already empty and the reset does nothing.
TVC2FormDeadTimeCmp::~TVC2FormDeadTimeCmp() { chart_.reset(); }

std::unique_ptr<DiagramxLt> NewDeadTimeChart(TPanel* host, WorkTable table, double factor, double* maximum) {
  auto chart = std::make_unique<DiagramxLt>(host, 1, kDeadTimePoints + 1);
  chart->ShowXTitle = 0;
  chart->ShowHeader = 0;
  uint8_t curve[256];
  CopyWorkTable(table, curve);
  const double m = PlotDeadTimeCurve(chart.get(), curve, factor, false);
  if (maximum) *maximum = m;
  return chart;
}

void TVC2FormDeadTimeCmp::FormCreate(TObject*) {
  // Comes before the drawing, because DrawDeadTimeChart reads the working table set up here.
  BeginRun(WorkTable::DeadTime, _VC2.DriveImage[0] + kDeadTimeImageOffset);
  chart_ = std::make_unique<DiagramxLt>(Panel_graph, 1, kDeadTimePoints + 1);
  DrawDeadTimeChart();
  Panel_Rs1_dat->Caption = L"-----";
  Panel_Rs2_dat->Caption = L"-----";
  Panel_Rs3_dat->Caption = L"-----";
}

void TVC2FormDeadTimeCmp::DrawDeadTimeChart() {
  uint8_t table[256];
  CopyWorkTable(WorkTable::DeadTime, table);
  chart_->ShowXTitle = 0;
  chart_->ShowHeader = 0;
  // The factor 1.5 leaves more headroom than the 1.2 used while blocks arrive. With overwrite
  // false the chart is emptied and filled afresh.
  CurveMaximum = PlotDeadTimeCurve(chart_.get(), table, 1.5, false);
  CurveRange = chart_->ChannelScale[0].FixedMax;
}

void TVC2FormDeadTimeCmp::FormShow(TObject*) {
  ShowCommon(true);
  Caption = Tx(kTxtCaption);
  GroupBox_taratura_deadtime->Caption = Tx(kTxtCaption);
  Panel_Rs_str->Caption = UnicodeString(Tx(kTxtResistances)) + L" [Ohm]";
}

void TVC2FormDeadTimeCmp::BitBtn_startClick(TObject*) {
  if (ProcAlarmWord() != 0) return;
  // The block is cleared before the run begins, so a final state left by an earlier run cannot
  // complete the new one at once.
  ResetDeadTimeBlock();
  CurveMaximum = 0;
  CurveRange = 0;
  Run.Begin({Tx(kCalibTxtAttention), Tx(kCalibTxtAcquisition)});
}

void TVC2FormDeadTimeCmp::BitBtn_stopClick(TObject*) {
  if (!Run.StopPressed()) return;
  // What arrived before Stop is discarded from the display too.
  LoadWorkTable(WorkTable::DeadTime, _VC2.DriveImage[0] + kDeadTimeImageOffset);
  DrawDeadTimeChart();
}

void TVC2FormDeadTimeCmp::Timer_monitor_serialeTimer(TObject*) {
  // FormClose frees the chart, so a tick that still comes afterwards must end here.
  if (!VC2FormDeadTimeCmp || !chart_) return;
  if (!Run.LinkWatch()) return;
  Run.TickCurrentBar();
  Run.TickButtons();
  if (Run.S.Running) {
    Run.RequestBlock();
    if (Run.TakeArrival()) {
      const DeadTimeBlock b = TakeDeadTimeBlock();
      if (b.State >= 3) {
        {
          // The lock covers only the copy and is released before Complete runs.
          std::lock_guard<std::mutex> lk(_VC2.ImageLock);
          std::memcpy(_VC2.DriveImage[0] + kDeadTimeImageOffset, b.Table, kDeadTimeTableSize);
        }
        Run.Complete(Tx(kTxtDone));
      } else {
        Run.AdvanceProgress();
      }
      TPanel* panels[3] = {Panel_Rs1_dat, Panel_Rs2_dat, Panel_Rs3_dat};
      // A zero means this resistance has not arrived: the panel keeps its dashes or the last value
      // shown.
      for (int i = 0; i < 3; ++i)
        if (b.Rs[i] != 0) panels[i]->Caption = ProcFixed(b.Rs[i]);
      CurveMaximum = PlotDeadTimeCurve(chart_.get(), b.Table, 1.2, true);
      CurveRange = chart_->ChannelScale[0].FixedMax;
      // CheckProcCode stands first so that it runs for each arrived block; the message is written
      // only if the code did not end the run, and once per new state, since rewriting it at each
      // block would restart the text.
      if (!Run.CheckProcCode(b.ProcCode, b.State == 3) && b.State < 3 && b.State != Run.S.LastShownState) {
        Run.S.LastShownState = b.State;
        ProcMessageStart(RichEdit_taratura, {Tx(kCalibTxtAttention), Tx(kCalibTxtAcquisition)});
      }
    }
  }
  Run.EndTick();
}

void TVC2FormDeadTimeCmp::FormClose(TObject*, TCloseAction&) {
  CloseCommon();
  chart_.reset();
}

void Vc2OpenDeadTimeWindow() {
  CalibShowModal(VC2FormDeadTimeCmp);
}

/*
 * Runs the asynchronous motor identification: dead time and phase resistance, magnetizing current,
 * leakage inductance, the two Lm tables and the rotor time constant, phase by phase. Each tick
 * lets StepIdentRun take an arrived block; ShowPhase displays the quantity its phase carries, and
 * CompleteRun writes all results to image 0 in one locked step. The mode flag decides whether the
 * magnetizing current is estimated by the drive or set by hand. In manual mode FollowManualIm
 * watches field 656 and derives field 660 from the working curve. Editing acts on the view chosen
 * in FormCreate, while run results go to image 0.
 */
#include "vc2/commissioning/Vc2formxmotimtar.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "scope/Diagramxlt/Diagramxlt.h"
#include "vc2/commissioning/Vc2formxdeadtimecmp.h"
#include "vc2/main/Vc2Commissioning.h"

TVC2FormMotImTar* VC2FormMotImTar = nullptr;

namespace {

// Currents are multiplied by this before they serve as abscissa of the Lm tables. A field value of
// 350, in hundredths of an ampere, is 3.5 A and is looked up at 4.95.
constexpr double kSqrt2 = 1.4142135;

const LangText4 kTxtCaption = {{L"Taratura motore asincrono", L"Asynchronous motor calibration",
                                L"Étalonnage du moteur asynchrone", L"异步电机校准"}};
const LangText4 kTxtImCurrent = {{L"Corrente magnetizzante", L"Magnetizing current", L"Courant magnétisant",
                                  L"励磁电流"}};
const LangText4 kTxtLeakage = {{L"Induttanza di dispersione", L"Leakage inductance", L"Inductance de fuite",
                                L"漏感"}};
const LangText4 kTxtLm = {{L"Induttanza magnetizzante", L"Magnetizing inductance", L"Inductance magnétisante",
                           L"励磁电感"}};
const LangText4 kTxtTr = {{L"Constante di tempo rotore", L"Rotor time constant", L"Constante de temps du rotor",
                           L"转子时间常数"}};
const LangText4 kTxtInductance = {{L"Induttanza", L"Inductance", L"Inductance", L"电感"}};
const LangText4 kTxtConstant = {{L"Constante", L"Constant", L"Constante", L"常数"}};
const LangText4 kTxtModeLabel = {{L"Calcolo corrente magnetizzante", L"Magnetizing current calculation",
                                  L"Calcul du courant magnétisant", L"励磁电流计算"}};
const LangText4 kTxtMode0 = {{L"0 Impostazione manuale", L"0 Manual setting", L"0 Réglage manuel", L"0 手动设置"}};
const LangText4 kTxtMode1 = {{L"1 Stima Im/Lm (motore in movimento)", L"1 Estimate Im/Lm (motor moving)",
                              L"1 Estimation Im/Lm (moteur en mouvement)", L"1 估算 Im/Lm（电机运转）"}};
const LangText4 kTxtPoints = {{L"Lm punti", L"Points Lm", L"Points Lm", L"Lm 点"}};
const LangText4 kTxtInterpolated = {{L"Lm interpolata", L"Interpolated Lm", L"Lm interpolée", L"Lm 插值"}};
const LangText4 kTxtWithSettings = {{L"Con le impostazioni:", L"With settings:", L"Avec les réglages :",
                                     L"使用以下设置："}};
const LangText4 kTxtImError = {{L"Errore stima corrente magnetizzante!", L"Magnetizing current estimate error!",
                                L"Erreur d'estimation du courant magnétisant !", L"励磁电流估算错误！"}};
const LangText4 kTxtImErrorHint = {{L"Verificare impostazione Tensione nominale e Corrente nominale",
                                    L"Check the rated voltage and rated current setting",
                                    L"Vérifier le réglage de la tension nominale et du courant nominal",
                                    L"请检查额定电压和额定电流设置"}};

// Zero counts as no value and is shown as dashes.
UnicodeString FixedOrDashes(float v, const wchar_t* pattern = L"0.00000") {
  return v == 0 ? UnicodeString(L"-----") : ProcFixed(v, pattern);
}

}  // namespace

// Samples both Lm tables over 16 steps of the curve. The chart's period is in displayed amperes,
// while the lookup abscissa advances by that period times kSqrt2: with Step 1 the axis ends near
// 11.31 and the lookup near 16. Returns the largest magnitude, or 1 when there is none or no
// chart.
double DrawLmChart(DiagramxLt* chart, const MagnetisingCurve& c) {
  const uint32_t M = kLmChartCapacity - 1;
  double p = 16.0 * c.Step / (M * kSqrt2);
  // Written as a negated comparison so that a NaN step is caught as well as a tiny or negative
  // one; the period then falls back to 1/M, since it must not be zero.
  if (!(p > 0.00001)) p = 0;
  if (p == 0) p = 1.0 / M;
  double m = 0;
  if (!chart) return 1;
  chart->SamplePeriod = p;
  chart->Reset();
  if (c.Step != 0) {
    double x = 0;
    for (uint32_t i = 0; i < M; ++i) {
      // The order fixes the channels: points and interpolation of the first table on 0 and 1, of
      // the second on 2 and 3. The names set in FormShow and the channel buttons rely on it.
      const double v[4] = {LmStep(static_cast<float>(x), c, false), LmValue(static_cast<float>(x), c, false),
                           LmStep(static_cast<float>(x), c, true), LmValue(static_cast<float>(x), c, true)};
      chart->AddSample(v, 4);
      for (double d : v) m = std::max(m, std::fabs(d));
      x += p * kSqrt2;
    }
  }
  // An empty or all-zero curve still gets a usable range, 0 to 1.1.
  if (m == 0) m = 1;
  // All four channels share one scale, so points and interpolated lines can be compared directly.
  for (int ch = 0; ch < 4; ++ch) {
    chart->ChannelScale[ch].FixedMin = 0;
    chart->ChannelScale[ch].FixedMax = 1.1 * m;
    chart->ChannelScale[ch].Fixed = 1;
  }
  chart->Redraw();
  return m;
}

TVC2FormMotImTar::TVC2FormMotImTar(TComponent* AOwner) : TVC2ProcForm(AOwner, kInductionRow, L"VC2FormMotImTar") {
  GroupBox_taratura_mot_async = AlignControl<TGroupBox>(this, Panel_body, nullptr, alClient);

  TPanel* results = NewAlignedPanel(this, GroupBox_taratura_mot_async, alTop, 150);
  Panel_ImMotModeCorMagnetiz = CalibPanel(this, results, L"Panel_ImMotModeCorMagnetiz", 4, 4, 220, 22);
  ComboBox_ImMotModeCorMagnetiz = new TComboBox(this);
  ComboBox_ImMotModeCorMagnetiz->Parent = results;
  ComboBox_ImMotModeCorMagnetiz->SetBounds(228, 4, 300, 22);
  ComboBox_ImMotModeCorMagnetiz->Style = csDropDownList;
  ComboBox_ImMotModeCorMagnetiz->OnChange = Bind(this, &TVC2FormMotImTar::ComboBox_ImMotModeCorMagnetizChange);
  Panel_CorLm_str = CalibPanel(this, results, L"Panel_CorLm_str", 4, 30, 220, 22);
  FlowPanel_CorLmPar = new TFlowPanel(this);
  FlowPanel_CorLmPar->Parent = results;
  FlowPanel_CorLmPar->SetBounds(228, 30, 120, 24);
  Panel_CorImPar = CalibPanel(this, results, L"Panel_CorImPar", 352, 30, 100, 22);
  CalibValueRows(this, results, {4, 220, 228, 120, 56, 24, 22, false},
                 {{&Panel_Rs_str, L"Panel_Rs_str", &Panel_Rs_dat, L"Panel_Rs_dat"},
                  {&Panel_sgmLs_str, L"Panel_sgmLs_str", &Panel_sgmLs_dat, L"Panel_sgmLs_dat"},
                  {&Panel_Lm_str, L"Panel_Lm_str", &Panel_Lm_dat, L"Panel_Lm_dat"},
                  {&Panel_Tr_str, L"Panel_Tr_str", &Panel_Tr_dat, L"Panel_Tr_dat"}});
  for (int n = 0; n < 4; ++n) {
    SpeedButton_CH[n] = new TSpeedButton(this);
    SpeedButton_CH[n]->Parent = results;
    SpeedButton_CH[n]->SetBounds(470, 56 + 22 * n, 22, 20);
    // Speed buttons sharing a group index release one another. A group of its own, together with
    // AllowAllUp, lets each button switch its channel independently; Tag carries the channel
    // number to the click handler.
    SpeedButton_CH[n]->GroupIndex = n + 1;
    SpeedButton_CH[n]->AllowAllUp = true;
    SpeedButton_CH[n]->Tag = n;
    SpeedButton_CH[n]->OnClick = Bind(this, &TVC2FormMotImTar::SpeedButton_CHClick);
    Shape_color_CH[n] = new TShape(this);
    Shape_color_CH[n]->Parent = results;
    Shape_color_CH[n]->SetBounds(496, 58 + 22 * n, 16, 16);
    Panel_nome_CH[n] = CalibPanel(this, results, L"", 516, 56 + 22 * n, 140, 22);
  }

  PageControl_MotImTar = new TPageControl(this);
  PageControl_MotImTar->Parent = GroupBox_taratura_mot_async;
  PageControl_MotImTar->Align = alClient;
  TabSheet_DeadTime = NewSheet(this, PageControl_MotImTar);
  TabSheet_Lm = NewSheet(this, PageControl_MotImTar);
  TabSheet_Tr = NewSheet(this, PageControl_MotImTar);
  Panel_graph_deadtime = AlignControl<TPanel>(this, TabSheet_DeadTime, L"Panel_graph_deadtime", alClient);
  Panel_graph_Lm = AlignControl<TPanel>(this, TabSheet_Lm, L"Panel_graph_Lm", alClient);
  Panel_graph_Tr = AlignControl<TPanel>(this, TabSheet_Tr, L"Panel_graph_Tr", alClient);
  PanelMotImTarStb = Panel_status;
  PanelMotImTarStb->Name = L"PanelMotImTarStb";

  HookProcForm(this);
}

TVC2FormMotImTar::~TVC2FormMotImTar() {
  // Same order as in FormClose; after a normal close these pointers are already empty and the
  // resets do nothing.
  editor_.reset();
  deadTime_.reset();
  lm_.reset();
  tr_.reset();
}

uint16_t TVC2FormMotImTar::MotorFlag2() const {
  uint16_t v;
  // Copied out with memcpy because the image is a plain byte array, with no 16-bit object to read
  // at that offset.
  std::memcpy(&v, _VC2.DriveImage[view_] + 620, 2);
  return v;
}

// Magnetizing current of the edited view, in hundredths of an ampere.
uint32_t TVC2FormMotImTar::Field656() const {
  uint32_t v;
  std::memcpy(&v, _VC2.DriveImage[view_] + 656, 4);
  return v;
}

void TVC2FormMotImTar::FormCreate(TObject*) {
  // The view is taken once, at opening, and reduced to 0 or 1, which keeps it a valid index for
  // the images and for lastField656_. A later change of view elsewhere does not move this window.
  view_ = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
  imShown_ = false;
  BeginRun(WorkTable::Induction, _VC2.DriveImage[view_] + kDeadTimeImageOffset);

  deadTime_ = NewDeadTimeChart(Panel_graph_deadtime, WorkTable::Induction, 1.2);

  // The stored curve is checked for the display only; the image keeps it.
  work_ = CurveFromBytes(_VC2.DriveImage[view_] + 672);
  // Must precede the drawing below and the lookups in ImShowLm, which both use the working copy.
  ValidateMagnetisingCurve(work_);

  lm_ = std::make_unique<DiagramxLt>(Panel_graph_Lm, 4, kLmChartCapacity);
  lm_->XTitle = L"[A]";
  lm_->Title = L"Lm";
  lm_->ShowXTitle = 1;
  lm_->ShowHeader = 1;
  lm_->LeftAxisChannel = 0;
  std::wcscpy(lm_->ChannelScale[0].ChannelName, L"Lm[H]");
  DrawLmChart(lm_.get(), work_);

  tr_ = std::make_unique<DiagramxLt>(Panel_graph_Tr, 4, 10001);
  tr_->SamplePeriod = 0.001;
  tr_->XTitle = L"[s]";
  tr_->Title = L"Tr";
  tr_->LeftAxisChannel = 0;
  tr_->RightAxisChannel = 3;
  tr_->ShowRightAxis = 1;
  std::wcscpy(tr_->ChannelScale[0].ChannelName, L"I[A]");
  std::wcscpy(tr_->ChannelScale[3].ChannelName, L"Tr[s]");

  Panel_Rs_dat->Caption = L"-----";
  Panel_sgmLs_dat->Caption = L"-----";
  Panel_Lm_dat->Caption = L"-----";
  Panel_Tr_dat->Caption = L"-----";
  // The value the editor starts from: field 660 follows a change of it only.
  lastField656_[view_] = Field656();
  // The editor works on the address of field 656 inside the image, so an edit changes the image
  // itself; FollowManualIm notices it by comparing values, without a callback.
  editor_ = std::make_unique<MemoUpDwx<uint32_t>>(
      FlowPanel_CorLmPar, reinterpret_cast<uint32_t*>(_VC2.DriveImage[view_] + 656), view_, 70, 0, &DrvSendVar);
}

void TVC2FormMotImTar::FormShow(TObject*) {
  ShowCommon(true);
  Caption = Tx(kTxtCaption);
  GroupBox_taratura_mot_async->Caption = Tx(kTxtCaption);
  TabSheet_DeadTime->Caption = Tx(kIdentTxtDeadTime);
  TabSheet_Lm->Caption = UnicodeString(Tx(kTxtInductance)) + L" Lm";
  TabSheet_Tr->Caption = UnicodeString(Tx(kTxtConstant)) + L" Tr";
  Panel_ImMotModeCorMagnetiz->Caption = Tx(kTxtModeLabel);
  Panel_Rs_str->Caption = UnicodeString(Tx(kIdentTxtRs)) + L" [Ohm]";
  Panel_sgmLs_str->Caption = UnicodeString(Tx(kTxtLeakage)) + L" [H]";
  Panel_Lm_str->Caption = UnicodeString(Tx(kTxtLm)) + L" [H]";
  Panel_Tr_str->Caption = UnicodeString(Tx(kTxtTr)) + L" [ms]";
  Panel_CorLm_str->Caption = UnicodeString(Tx(kTxtImCurrent)) + L" [A]";
  TStrings* items = ComboBox_ImMotModeCorMagnetiz->Items;
  items->Clear();
  items->Add(Tx(kTxtMode0));
  items->Add(Tx(kTxtMode1));
  // Set from code without the change handler: showing writes nothing.
  const TNotifyEvent onChange = ComboBox_ImMotModeCorMagnetiz->OnChange;
  ComboBox_ImMotModeCorMagnetiz->OnChange = nullptr;
  ComboBox_ImMotModeCorMagnetiz->ItemIndex = EstimateMode() ? 1 : 0;
  ComboBox_ImMotModeCorMagnetiz->OnChange = onChange;
  // Needs the working curve and the editor, so FormCreate has to run before FormShow.
  ImShowLm();
  TabSheet_Tr->TabVisible = false;
  for (int n = 0; n < 4; ++n) {
    // Buttons and chart channels are switched on together, so that both start in the same state;
    // from then on SpeedButton_CHClick keeps them in step.
    SpeedButton_CH[n]->Down = true;
    SpeedButton_CH[n]->Font->Color = clBlack;
    lm_->ShowChannel(1, static_cast<uint8_t>(n));
    Shape_color_CH[n]->Brush->Color = lm_->ChannelColour[n];
    Panel_nome_CH[n]->Caption = Tx(n % 2 == 0 ? kTxtPoints : kTxtInterpolated);
  }
  PageControl_MotImTar->ActivePage = TabSheet_DeadTime;
}

// With no current there is no abscissa to look up, so dashes appear without asking the curve.
void TVC2FormMotImTar::ShowLmPanel(float x, bool tableB) {
  Panel_Lm_dat->Caption = x == 0 ? UnicodeString(L"-----") : FixedOrDashes(LmValue(x, work_, tableB));
}

// Manual mode shows the editor and looks Lm up in the first table; estimate mode shows the last
// estimated current read-only and uses the second. The abscissa comes from the stored field 656 in
// both modes.
void TVC2FormMotImTar::ImShowLm() {
  const float x = static_cast<float>(Field656() * kSqrt2 / 100);
  if (!EstimateMode()) {
    Panel_CorImPar->Visible = false;
    FlowPanel_CorLmPar->Visible = true;
    // The editor is gone once the window has been closed.
    if (editor_) editor_->ShowValue();
    ShowLmPanel(x, false);
  } else {
    FlowPanel_CorLmPar->Visible = false;
    Panel_CorImPar->Visible = true;
    Panel_CorImPar->Caption = FixedOrDashes(lastIm_, L"0.00");
    ShowLmPanel(x, true);
  }
}

void TVC2FormMotImTar::ComboBox_ImMotModeCorMagnetizChange(TObject*) {
  uint16_t* flags = reinterpret_cast<uint16_t*>(_VC2.DriveImage[view_] + 620);
  // Only bit 0x10 changes and the other flags of the word are kept: 0x0003 becomes 0x0013 for the
  // estimate and returns to 0x0003 for the manual setting.
  const uint16_t v = ComboBox_ImMotModeCorMagnetiz->ItemIndex == 1 ? static_cast<uint16_t>(*flags | 0x10)
                                                                    : static_cast<uint16_t>(*flags & ~0x10);
  {
    // The new word is stored before the display is refreshed and the field is sent, so both work
    // from the new mode.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    *flags = v;
  }
  ImShowLm();
  DrvSendVar(flags);
}

void TVC2FormMotImTar::SpeedButton_CHClick(TObject* Sender) {
  TSpeedButton* b = static_cast<TSpeedButton*>(Sender);
  const int n = b->Tag;
  // Guards the channel number passed to the chart, which has channels 0 to 3.
  if (n < 0 || n > 3) return;
  lm_->ShowChannel(b->Down() ? 1 : 0, static_cast<uint8_t>(n));
  b->Font->Color = b->Down() ? clBlack : TColor(0x808080);
}

void TVC2FormMotImTar::BitBtn_startClick(TObject*) {
  // Only the estimate asks for confirmation, because it turns the motor.
  if (EstimateMode()) {
    const UnicodeString q = UnicodeString(Tx(kTxtWithSettings)) + L"\n - " + Tx(kTxtMode1) + L"\n" +
                            Tx(kIdentTxtFreeToRotate);
    if (Application->MessageBox(q, LangText(TXT_ATTENZIONE), MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
  }
  // Tested after the question, since alarm and link may change while the message box is open.
  if (ProcAlarmWord() != 0 || !LinkFlagTest(0, LF0_LINK_UP)) return;
  ResetIdentBlock(BLOCK_IM_IDENT);
  // 255 is no phase number, so the first block of the run differs from it and its phase is
  // announced.
  lastPhase_ = 255;
  lastIm_ = 0;
  if (EstimateMode()) Panel_CorImPar->Caption = L"-----";
  Panel_Rs_dat->Caption = L"-----";
  Panel_sgmLs_dat->Caption = L"-----";
  Panel_Lm_dat->Caption = L"-----";
  Panel_Tr_dat->Caption = L"-----";
  tr_->Reset();
  Run.Begin({Tx(kCalibTxtAttention), IdentPhaseLine(kIdentTxtDeadTime)});
}

void TVC2FormMotImTar::BitBtn_stopClick(TObject*) {
  if (!Run.StopPressed()) return;
  // Only the dead-time curve is drawn again from the image. The image still holds its earlier
  // table, because a run's measurements are stored in CompleteRun alone.
  RedrawStoredDeadTime(WorkTable::Induction, deadTime_.get());
}

// Stores the results of a finished run. The received curve is validated on a local copy first, so
// image and working curve both get the checked version.
void TVC2FormMotImTar::CompleteRun(const InductionBlock& b) {
  MagnetisingCurve curve = b.LatestCurve();
  const CurveValidity valid = ValidateMagnetisingCurve(curve);
  {
    // One lock spans all fields, so whoever takes it sees either the old set or the new one. The
    // mutex is not recursive: nothing called inside this block may lock it again.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    uint8_t* img = _VC2.DriveImage[0];
    // An empty result leaves the field as it was instead of writing a false number.
    auto put32 = [&](uint32_t off, std::optional<uint32_t> v) {
      if (v) std::memcpy(img + off, &*v, 4);
    };
    std::memcpy(img + kDeadTimeImageOffset, b.Table, kDeadTimeTableSize);
    // Fields hold scaled integers: a resistance of 1.2345 Ohm is stored as 12345.
    put32(652, ScaledU32(b.Rs, 1e4));
    // A current set by hand, or a missing estimate, keeps the stored value.
    if (EstimateMode() && b.Im != 0) put32(656, ScaledU32(b.Im, 100));
    uint32_t im;
    // Read back rather than taken from the block, so Lm matches the current the image really
    // holds, estimated or manual. With 350 in field 656 the curve is read at 4.95, and an Lm of
    // 0.15 H is stored as 15000.
    std::memcpy(&im, img + 656, 4);
    put32(660, ScaledU32(LmValue(static_cast<float>(im * kSqrt2 / 100), curve, valid.B), 1e5));
    put32(664, ScaledU32(b.Leakage, 1e7));
    put32(668, ScaledU32(b.Tr, 1e6));
    CurveToBytes(curve, img + 672);
  }
  work_ = curve;
  // The run may have changed field 656 itself. Taking the new value as reference keeps
  // FollowManualIm from treating it as an edit; view 1 needs no such step, since only image 0 was
  // written.
  if (view_ == 0) lastField656_[0] = Field656();
  if (g_Vc2PageRefresh.MotorIdentEditors) g_Vc2PageRefresh.MotorIdentEditors(0);
  Run.Complete(Tx(kCalibTxtAcquisition));
}

void TVC2FormMotImTar::ShowPhase(const InductionBlock& b) {
  // Indexed by phase number. Phases 3 and 4 have the same name because they deliver the two Lm
  // tables.
  static const LangText4* const kNames[6] = {&kIdentTxtDeadTime, &kTxtImCurrent, &kTxtLeakage, &kTxtLm, &kTxtLm, &kTxtTr};
  const bool estimate = EstimateMode();
  // Must come before kNames is indexed, which has six entries.
  if (b.Phase > 5) return;
  if (b.Phase != lastPhase_) {
    lastPhase_ = b.Phase;
    // In manual mode no current is estimated, so phase 1 passes without a message, though it is
    // still remembered as the last phase.
    if (b.Phase != 1 || estimate) ProcMessageStart(RichEdit_taratura, {Tx(kCalibTxtAttention), IdentPhaseLine(*kNames[b.Phase])});
  }
  switch (b.Phase) {
    case 0: {
      // The sheet is brought to the front with each block of this phase, so another sheet picked
      // by the user lasts only until the next one.
      PageControl_MotImTar->ActivePage = TabSheet_DeadTime;
      PlotDeadTimeCurve(deadTime_.get(), b.Table, 1.2, true);
      Panel_Rs_dat->Caption = ProcFixed(b.Rs);
      break;
    }
    case 1:
      if (!estimate) break;
      // Tells TickRun that an estimate is waiting to be checked once the next phase begins.
      imShown_ = true;
      lastIm_ = b.Im;
      Panel_CorImPar->Caption = ProcFixed(b.Im, L"0.000");
      break;
    case 2: Panel_sgmLs_dat->Caption = ProcFixed(b.Leakage); break;
    case 3:
    case 4: {
      PageControl_MotImTar->ActivePage = TabSheet_Lm;
      // Phase 3 selects curve 0 and phase 4 curve 1; the guard above keeps the index within these
      // two.
      const MagnetisingCurve& c = b.Curve[b.Phase - 3];
      DrawLmChart(lm_.get(), c);
      const bool tableB = b.Phase == 4;
      // The block gives amperes, the image hundredths: 3.5 and 350 lead to the same abscissa,
      // 4.95.
      const float x = estimate ? static_cast<float>(b.Im * kSqrt2) : static_cast<float>(Field656() * kSqrt2 / 100);
      Panel_Lm_dat->Caption = x == 0 ? UnicodeString(L"-----") : FixedOrDashes(LmValue(x, c, tableB));
      break;
    }
    // Seconds are turned into the milliseconds of the label: 0.12 shows as 120.
    case 5: Panel_Tr_dat->Caption = ProcFixed(b.Tr * 1000.0); break;
  }
}

void TVC2FormMotImTar::Tick() {
  TickRun();
  // Runs even when TickRun leaves early because of the link, so a manual edit still updates Lm.
  FollowManualIm();
}

void TVC2FormMotImTar::TickRun() {
  if (!Run.LinkWatch()) return;
  Run.TickCurrentBar();
  Run.TickButtons();
  const bool test = ProcTestMode();
  // The mode is locked during the test because ShowPhase and CompleteRun ask for it again with
  // each block; a change in the middle would mix estimated and manual results.
  ComboBox_ImMotModeCorMagnetiz->Enabled = !test;
  Panel_ImMotModeCorMagnetiz->Font->Color = test ? TColor(0x808080) : clBlack;
  StepIdentRun(
      Run, [] { return TakeInductionBlock(); }, [this](const InductionBlock& b) { CompleteRun(b); },
      [this](const InductionBlock& b) {
        ShowPhase(b);
        // Checks the estimate once, at the first block after phase 1, when the current is no
        // longer being updated by that phase.
        if (imShown_ && b.Phase != 1 && EstimateMode()) {
          imShown_ = false;
          uint16_t rated;
          std::memcpy(&rated, _VC2.DriveImage[0] + 222, 2);
          // The rated current is stored in hundredths of an ampere. With 1000, that is 10 A, the
          // limit is 3.5 A: an estimate of 3.2 A stops the run and 3.6 A lets it go on.
          if (0.35 * (rated / 100.0) > b.Im) {
            // Stop comes before the message, so the run does not continue while the box waits for
            // an answer.
            BitBtn_stopClick(nullptr);
            Application->MessageBox(UnicodeString(Tx(kTxtImError)) + L"\n" + Tx(kTxtImErrorHint),
                                    LangText(TXT_ATTENZIONE), MB_OK | MB_ICONERROR);
          }
        }
      });
  Run.EndTick();
}

void TVC2FormMotImTar::FollowManualIm() {
  // A magnetising current set by hand: Lm follows the edit, into field 660
  // of the same view, and to the drive with it on the live view.
  if (!EstimateMode() && Field656() != lastField656_[view_]) {
    // Updated before the calculation, so an edit that yields no usable Lm is handled once and not
    // again at each tick.
    lastField656_[view_] = Field656();
    const float x = static_cast<float>(Field656() * kSqrt2 / 100);
    const float lm = LmValue(x, work_, false);
    Panel_Lm_dat->Caption = FixedOrDashes(lm);
    // Without a valid Lm, field 660 keeps its value and nothing is sent, while the panel shows
    // dashes. An Lm of 0.15 H is written as 15000.
    const auto v = lm != 0 ? ScaledU32(lm, 1e5) : std::nullopt;
    if (v) {
      uint8_t* field = _VC2.DriveImage[view_] + 660;
      {
        // The lock is released before sending.
        std::lock_guard<std::mutex> lk(_VC2.ImageLock);
        std::memcpy(field, &*v, 4);
      }
      DrvSendVar(field);
    }
  }
}

void TVC2FormMotImTar::Timer_monitor_serialeTimer(TObject*) {
  // lm_ is empty before FormCreate and after FormClose, when the handlers below would have no
  // charts to draw on.
  if (!VC2FormMotImTar || !lm_) return;
  TickPaused([this] { Tick(); });
}

void TVC2FormMotImTar::FormClose(TObject*, TCloseAction&) {
  CloseCommon();
  // The editor goes first, as it is tied to the image field and to a panel of this form.
  editor_.reset();
  deadTime_.reset();
  lm_.reset();
  tr_.reset();
}

// The argument is ignored: FormCreate takes the view from _VxCm.CurrentViewIndex.
void Vc2OpenInductionIdentWindow(uint8_t) {
  CalibShowModal(VC2FormMotImTar);
}

/*
 * Builds the controls, messages and angle texts that calibration windows share, and runs the one
 * cogging chart behind a global pointer. The builders place controls on the caller's form and hand
 * them back by return value, reference or pointer, so the windows keep the pointers. The chart
 * functions share CoggingChart: create comes first, then filling or growing sets the fixed range
 * that the zoom later changes in place, and destroy resets the pointer to null. Without a chart,
 * fill and grow still compute their peaks and zoom does nothing. Table bytes are read as signed
 * values, and angles count 65536 to the turn.
 */
#include "commissioning/CalibParts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "commissioning/ControlPlace.h"
#include "core/Messaggi.h"
#include "core/forms/Graph_draw.h"
#include "core/forms/Graph_rotx.h"
#include "core/forms/Utxgraph.h"
#include "core/forms/WindowTexts.h"
#include "platform/sys/Tick.h"
#include "scope/Diagramxlt/Diagramxlt.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/ToolWindowTexts.h"
#include "pages/Cia402Texts.h"

const wchar_t* CalibTurnText::Of(bool linear) const { return Tx(linear ? Linear : Rotary); }

const LangText4 kCalibTxtAttention = tooltext::kAttention;
const LangText4 kCalibTxtClose = windowtext::kClose;
// The four slots are Italian, English, French and Chinese, and a new text must keep this order.
const LangText4 kCalibTxtContinue = {{L"Continua", L"Continue", L"Continuer", L"继续"}};
const LangText4 kCalibTxtPosition = drivetext::kPosition;
const LangText4 kCalibTxtAlarmSystem = {{L"Sistema in Allarme", L"System in Alarm", L"Système en alarme", L"系统报警"}};
const LangText4 kCalibTxtPosSensorTuning = {
    {L"Taratura Sensore Pos.", L"Pos. Sensor Tuning", L"Étalonnage capteur pos.", L"位置传感器校准"}};
const LangText4 kCalibTxtFreeRotor = {{L"Il rotore deve essere libero di ruotare", L"Rotor must be free to rotate",
                                       L"Le rotor doit pouvoir tourner librement", L"转子必须能够自由转动"}};
const LangText4 kCalibTxtIncomplete = {{L"Attenzione: Taratura Incompleta!", L"Attention: Incomplete Tuning!",
                                        L"Attention : étalonnage incomplet !", L"注意：校准未完成！"}};
const LangText4 kCalibTxtDone = {
    {L"Procedura terminata", L"Procedure completed", L"Procédure terminée", L"程序已结束"}};
const LangText4 kCalibTxtPoles = tooltext::kMotorPoles;
const LangText4 kCalibTxtTuning = {{L"Taratura", L"Tuning", L"Étalonnage", L"校准"}};
const LangText4 kCalibTxtAcquisition = {
    {L"Acquisizione dati", L"Data acquisition", L"Acquisition des données", L"数据采集"}};

const LangText4 kPhasingTxtCaption = {
    {L"Azzera encoder", L"Reset encoder", L"Remise à zéro codeur", L"编码器归零"}};
const LangText4 kPhasingTxtGroup = {
    {L"Azzera offset encoder", L"Reset encoder offset", L"Remise à zéro décalage codeur", L"编码器偏移归零"}};
const LangText4 kPhasingTxtAngle = tooltext::kElectricalAngle;
const LangText4 kPhasingTxtOffset = {{L"Offset sensore", L"Sensor offset", L"Décalage capteur", L"传感器偏移"}};
const LangText4 kPhasingTxtWait = {{L"Attendere posizionamento rotore", L"Wait rotor positioning",
                                    L"Attendre le positionnement du rotor", L"等待转子定位"}};
const LangText4 kPhasingTxtHeld = {{L"Ora è possibile muovere il sensore", L"Now you can move the sensor",
                                    L"Vous pouvez maintenant déplacer le capteur", L"现在可以移动传感器"}};

const LangText4 kCogTxtCaption = {{L"Taratura cogging motore", L"Calibration motor cogging",
                                   L"Étalonnage du couple de détente moteur", L"电机齿槽转矩校准"}};
const LangText4 kCogTxtGroup = {{L"Taratura cogging", L"Calibration cogging", L"Étalonnage cogging", L"齿槽转矩校准"}};
const LangText4 kCogTxtTable = {{L"Tabella", L"Table", L"Tableau", L"表格"}};
const LangText4 kCogTxtData = cia402text::kData;
const LangText4 kCogTxtSearchZero = {
    {L"Ricerca dello zero del sensore", L"Search for zero sensor", L"Recherche du zéro du capteur", L"搜索传感器零点"}};
const LangText4 kCogTxtAcquisition = {{L"Acquisizione cogging motore", L"Acquisition motor cogging",
                                       L"Acquisition du couple de détente moteur", L"电机齿槽转矩采集"}};
const LangText4 kCogTxtSearchFailed = {{L"Errore: Ricerca dello zero del sensore!", L"Error: search for zero sensor!",
                                        L"Erreur : recherche du zéro du capteur !", L"错误：搜索传感器零点！"}};
const LangText4 kCogTxtBeforeStart = {{L"prima di iniziare l'acquisizione!", L"berore start Acquisition!",
                                       L"avant de commencer l'acquisition !", L"然后再开始采集！"}};
const LangText4 kCogTxtViewCaption = {{L"Dati cogging", L"Cogging data", L"Données cogging", L"齿槽转矩数据"}};
const LangText4 kCogTxtRefreshHint = {
    {L"Ripristina Grafico", L"Refresh Graphic", L"Rétablir le graphique", L"恢复图表"}};

// ---------------------------------------------------------------- controls
TPanel* CalibPanel(TComponent* owner, TWinControl* parent, const wchar_t* name, int left, int top, int width,
                   int height) {
  return NewPanel(owner, parent, name, left, top, width, height);
}

// Each row writes the new panels through the pointers in its CalibValueRow, so those must point at
// fields that outlive the call. With Top 10, Pitch 26 and three rows, the panels stand at 10, 36
// and 62 and the result is 88, ready as the Top of a following block. An empty list returns Top
// unchanged.
int CalibValueRows(TComponent* owner, TWinControl* parent, const CalibValueColumn& column,
                   std::initializer_list<CalibValueRow> rows) {
  int top = column.Top;
  for (const CalibValueRow& r : rows) {
    *r.Caption = CalibPanel(owner, parent, r.CaptionName, column.CaptionLeft, top, column.CaptionWidth, column.Height);
    if (column.LeftCaptions) (*r.Caption)->Alignment = taLeftJustify;
    *r.Value = CalibPanel(owner, parent, r.ValueName, column.ValueLeft, top, column.ValueWidth, column.Height);
    top += column.Pitch;
  }
  return top;
}

TBitBtn* CalibToolButton(TComponent* owner, TWinControl* parent, const wchar_t* name, int left, int width) {
  return PlaceControl<TBitBtn>(owner, parent, name, left, 1, width, 26);
}

TBitBtn* ProcToolButton(TComponent* owner, TWinControl* bar, const wchar_t* name, const wchar_t* caption, int left) {
  TBitBtn* b = PlaceControl<TBitBtn>(owner, bar, name, left, 3, 90, 28);
  b->Caption = caption;
  return b;
}

TRichEdit* CalibMessageEdit(TComponent* owner, TWinControl* parent) {
  TRichEdit* e = new TRichEdit(owner);
  e->Parent = parent;
  e->Name = L"RichEdit_taratura";
  e->Align = alBottom;
  e->Height = 60;
  e->ReadOnly = true;
  e->Alignment = taCenter;
  return e;
}

// The angle and flags are stored with each drawing, so a caller can compare them with new values
// before drawing again.
void RotorDial::DrawDial(double angle, unsigned flags) {
  DialAngle = angle;
  DialFlags = flags;
  DrawAngleDial(Image_rotor, angle, flags);
}

// Only show is tested for null, so a caller that supplies show must supply a valid reload too. The
// reload runs after show has returned.
void CalibShowOscilloscope(void (*show)(), void (*reload)()) {
  if (!show) {
    ShowFunctionNotAvailable();
    return;
  }
  show();
  reload();
}

TRichEdit* CalibDialogEdit(TComponent* owner, TWinControl* parent) {
  TRichEdit* e = new TRichEdit(owner);
  e->Parent = parent;
  e->Name = L"RichEdit_dialog";
  e->Align = alClient;
  e->ReadOnly = true;
  e->Color = clInfoBk;
  e->Alignment = taCenter;
  return e;
}

TProgressBar* CalibProgressBar(TComponent* owner, TWinControl* parent) {
  TProgressBar* b = new TProgressBar(owner);
  b->Parent = parent;
  b->Name = L"ProgressBar_tar_sensor";
  b->Min = 0;
  b->Max = 100;
  b->Step = 5;
  return b;
}

// The array reference accepts exactly three panels. With width 60 and top 100, across gives lefts
// 0, 60 and 120 at top 100; stacked gives tops 100, 122 and 144 at left 0.
void CalibDebugPanels(TComponent* owner, TWinControl* parent, TPanel* (&panels)[3], int top, int width, bool across) {
  static const wchar_t* const kNames[3] = {L"Panel_deb1", L"Panel_deb2", L"Panel_deb3"};
  static const wchar_t* const kCaptions[3] = {L"d1", L"d2", L"d3"};
  for (int i = 0; i < 3; ++i) {
    panels[i] = CalibPanel(owner, parent, kNames[i], across ? i * width : 0, across ? top : top + i * 22, width, 22);
    panels[i]->Caption = kCaptions[i];
  }
}

void CalibShowStopped(TBitBtn* start, TBitBtn* stop, TBitBtn* close, TProgressBar* bar, TRichEdit* edit) {
  stop->Enabled = false;
  close->Enabled = true;
  start->Enabled = true;
  bar->Position = 0;
  CalibMessage(edit, clBlack, false, clInfoBk, 16, {Tx(kCalibTxtDone)});
}

void CalibRunFrame::BuildCalibRunFrame(TForm* form, TProgressBar*& progress, const wchar_t* progressName) {
  ToolBar_main = AlignControl<TToolBar>(form, form, L"ToolBar_main", alTop);
  ToolBar_main->Height = 30;
  BitBtn_close = CalibToolButton(form, ToolBar_main, L"BitBtn_close", 2, 80);
  BitBtn_close->ModalResult = mrCancel;
  // Close starts disabled, so this button cannot end the modal window until other code enables it,
  // as CalibShowStopped does.
  BitBtn_close->Enabled = false;
  BitBtn_start = CalibToolButton(form, ToolBar_main, L"BitBtn_start", 84, 80);
  BitBtn_start->Caption = L" Start";
  BitBtn_start->Default = true;
  BitBtn_stop = CalibToolButton(form, ToolBar_main, L"BitBtn_stop", 166, 80);
  BitBtn_stop->Caption = L" Stop";
  BitBtn_stop->Cancel = true;
  PanelTar_Pos_SensorStb = CalibPanel(form, form, L"PanelTar_Pos_SensorStb", 0, 0, form->ClientWidth(), 22);
  PanelTar_Pos_SensorStb->Align = alBottom;
  RichEdit_taratura = CalibMessageEdit(form, form);
  progress = CalibProgressBar(form, form);
  // Replaces the default name given by CalibProgressBar, so each window can use its own name for
  // the bar.
  progress->Name = progressName;
  progress->Align = alBottom;
  progress->Height = 16;
}

TGroupBox* CalibGroup(TComponent* owner, TWinControl* parent, const wchar_t* name, int left, int top, int width,
                      int height) {
  return PlaceControl<TGroupBox>(owner, parent, name, left, top, width, height);
}

TImage* CalibImage(TComponent* owner, TWinControl* parent, const wchar_t* name, int left, int top, int width,
                   int height) {
  return PlaceControl<TImage>(owner, parent, name, left, top, width, height);
}

TBitBtn* CalibButton(TComponent* owner, TWinControl* parent, const wchar_t* name, int left, int top, int width,
                     int height) {
  return PlaceControl<TBitBtn>(owner, parent, name, left, top, width, height);
}

TFlowPanel* CalibFlow(TComponent* owner, TWinControl* parent, const wchar_t* name, int top) {
  // 330 wide, or what the parent leaves right of the margin (a tab sheet);
  // the caption at the left, the editor at the right end.
  const int room = parent->ClientWidth() - 10;
  // A parent 400 wide leaves 390 and gets the full 330; one 250 wide gets 240. When 100 or less
  // remains, for instance because the parent has no real width yet, the panel falls back to 330.
  TFlowPanel* p = PlaceControl<TFlowPanel>(owner, parent, name, 8, top, room > 100 ? std::min(330, room) : 330, 28);
  // Right-to-left flow puts the first child at the right end, so the order in which children are
  // added decides their place.
  p->FlowStyle = fsRightToLeftTopBottom;
  return p;
}

// ---------------------------------------------------------------- texts
void CalibMessage(TRichEdit* e, TColor colour, bool bold, TColor background, int size,
                  const std::vector<UnicodeString>& lines) {
  if (!e) return;
  e->Clear();
  e->Color = background;
  // The attributes are set after Clear and before the lines are added, because they apply to text
  // inserted from then on; set later, they would miss these lines.
  e->SelAttributes->Color = colour;
  e->SelAttributes->Style = bold ? TFontStyles{fsBold} : TFontStyles{};
  e->SelAttributes->Size = size;
  for (const UnicodeString& l : lines) e->Lines->Add(l);
}

UnicodeString CalibDec(int64_t v) { return UnicodeString(std::to_wstring(v).c_str()); }

// The product is formed in 32 unsigned bits: 65535 * 36000 is 2359260000, which fits there but
// would overflow a signed int. A quarter turn, 16384, gives 9000, and the largest angle gives
// 35999, so the result never reaches 36000.
uint16_t AngleHundredths(uint16_t angle) {
  return static_cast<uint16_t>((static_cast<uint32_t>(angle) * 36000u) >> 16);
}

UnicodeString AngleDegreesText(uint16_t angle) {
  return FormatFixedPattern(AngleHundredths(angle) / 100.0, L"#0.00") + L" °";
}

// A half turn, 32768, gives pi.
double AngleRadians(uint16_t angle) { return angle * 2.0 * M_PI / 65536.0; }

unsigned DialBlink::Flags(uint16_t angle) {
  const uint32_t now = GetTickCount();
  // The unsigned difference stays right when the tick counter wraps to 0. The phase moves only
  // inside this call, so the marker blinks only while the caller keeps polling, and a late call
  // toggles it once however long the gap.
  if (now - LastTick > 300) {
    LastTick = now;
    Phase ^= 1;
  }
  // The comparison and the phase are combined before the choice is made. Angles from 64512 up are
  // the last 1024 counts of the turn, about 5.6 degrees, where the marker stays lit instead of
  // blinking.
  return angle >= 64512 || Phase ? DIAL_NEEDLE : 0u;
}

// ---------------------------------------------------------------- chart
DiagramxLt* CoggingChart = nullptr;

void CoggingChartCreate(TWinControl* host) {
  // Frees a chart still held from before; overwriting the pointer directly would leak it.
  CoggingChartDestroy();
  CoggingChart = new DiagramxLt(host, 1, kCogTableSize + 1);
}

void CoggingChartDestroy() {
  delete CoggingChart;
  // The null pointer is what the other chart functions test before drawing, and it makes a second
  // destroy harmless.
  CoggingChart = nullptr;
}

// Samples are appended, so this belongs on a freshly created chart; to replace the samples of a
// filled one, use CoggingChartGrow. A peak of 20 sets the range to -30..30 and returns 20.
double CoggingChartFill(const uint8_t* table) {
  double m = 0;
  for (unsigned i = 0; i < kCogTableSize; ++i) {
    // The cast restores the sign: byte 246 becomes -10, where a plain conversion would plot 246.
    const double v = static_cast<int8_t>(table[i]);
    m = std::max(m, std::fabs(v));
    if (CoggingChart) CoggingChart->AddSample(&v, 1);
  }
  if (CoggingChart) {
    LtChannelScale& s = CoggingChart->ChannelScale[0];
    s.FixedMax = 1.5 * m;
    s.FixedMin = -1.5 * m;
    s.Fixed = 1;
    CoggingChart->ShowXTitle = 0;
    CoggingChart->ShowHeader = 0;
    CoggingChart->SamplePeriod = 1.0;
  }
  return m;
}

// The caller keeps largest between calls, as it carries the peak of earlier tables into this one
// and never falls. Starting at 0, a table peaking at 20 returns 24; a later one peaking at 15
// still returns 24.
double CoggingChartGrow(const uint8_t* table, double& largest) {
  for (unsigned i = 0; i < kCogTableSize; ++i) {
    const double v = static_cast<int8_t>(table[i]);
    largest = std::max(largest, std::fabs(v));
    if (CoggingChart) CoggingChart->SetSample(&v, 1, i);
  }
  const double scale = 1.2 * largest;
  if (CoggingChart) {
    LtChannelScale& s = CoggingChart->ChannelScale[0];
    // Comparing with the present bound keeps a wider range in place: with 30 set, a peak of 24
    // asks for 28.8 and changes nothing, while a peak of 26 widens it to 31.2.
    if (scale > s.FixedMax) {
      s.FixedMax = scale;
      s.FixedMin = -scale;
    }
  }
  return scale;
}

// Both ends move by f times half the span, so the centre holds until a limit cuts in. From 10 and
// -10, f = -0.2 gives 8 and -8, and f = 0.2 gives 12 and -12. A step out does not exactly undo a
// step in: 8 grows to 9.6, not 10.
bool CogZoomStep(double& top, double& bottom, double f) {
  const double half = std::fabs(top - bottom) / 2;
  double t = top + f * half;
  double b = bottom - f * half;
  if (f > 0) {
    // Each end is capped separately, so a range off centre can stop at one end while the other
    // still moves.
    t = std::min(t, 127.0);
    b = std::max(b, -127.0);
  } else {
    // The middle is taken from the old pair, and the minimum distance on each side of it keeps top
    // above bottom however often the user zooms in.
    const double mid = (top + bottom) / 2;
    if (t - mid < 0.01) t = mid + 0.01;
    if (mid - b < 0.01) b = mid - 0.01;
  }
  // Exact comparison is enough here, since an end held at a cap receives the same constant again;
  // the caller then skips the redraw.
  if (t == top && b == bottom) return false;
  top = t;
  bottom = b;
  return true;
}

void CoggingChartZoom(double f) {
  if (!CoggingChart) return;
  LtChannelScale& s = CoggingChart->ChannelScale[0];
  // Full view: the fixed bounds; after a mouse zoom or pan: the zoom bounds.
  const bool full = CoggingChart->AutoScale != 0;
  // These are references into the chart's scale, so CogZoomStep changes the bounds in use directly
  // and leaves the other pair alone.
  double& top = full ? s.FixedMax : s.ZoomMax;
  double& bottom = full ? s.FixedMin : s.ZoomMin;
  if (CogZoomStep(top, bottom, f)) CoggingChart->Redraw();
}

// ---------------------------------------------------------------- grid
void SetUpCogGrid(TStringGrid* g) {
  g->ColCount = 2;
  g->FixedCols = 1;
  g->FixedRows = 1;
  g->DefaultRowHeight = 23;
  g->ColWidths[0] = 33;
  g->ColWidths[1] = 76;
  // One header row plus one row for each table entry.
  g->RowCount = kCogTableSize + 1;
}

// The entry is used only for value cells; header and index cells ignore it, so any value may be
// passed for them. Row 1 shows index 0 and row 256 shows index 255.
void DrawCogTableCell(TCanvas* c, const TRect& r, int col, int row, int8_t entry, int rightMargin) {
  if (!c || col < 0 || row < 0) return;
  if (row >= 1 && col >= 1) {
    c->Brush->Color = clWhite;
    c->FillRect(r);
    c->Font->Name = L"Arial";
    c->Font->Size = 10;
    c->Font->Style = TFontStyles{};
    c->Font->Color = clBlack;
    // The margin is applied to a copy, after the whole cell has been filled, so the strip at the
    // right edge is painted too.
    TRect in = r;
    in.Right -= rightMargin;
    DrawTextInRect(c, in, TEXT_ALIGN_RIGHT, CalibDec(entry));
    return;
  }
  c->Brush->Color = clBtnFace;
  c->FillRect(r);
  c->Font->Name = L"Arial";
  c->Font->Size = 9;
  c->Font->Style = TFontStyles{fsBold};
  if (row == 0) {
    // The corner cell is left with its background only.
    if (col != 1) return;
    c->Font->Color = clBlue;
    DrawTextInRect(c, r, TEXT_ALIGN_CENTER, Tx(kCogTxtData));
  } else {
    c->Font->Color = clNavy;
    DrawTextInRect(c, r, TEXT_ALIGN_CENTER, CalibDec(row - 1));
  }
}

// Encoder and absolute-encoder zeroing windows of the VC1 line.
#include "vc1/tools/Vc1ToolBars.h"
#include "vc1/tools/Vc1formx_azzera_enc.h"

#include <cstring>
#include <mutex>

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "commissioning/DriveProcedure.h"
#include "core/CountsUnit.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Vc1Records.h"
#include "core/forms/Graph_draw.h"
#include "core/forms/PhaseWheel.h"
#include "links/serial/sercom.h"
#include "platform/sys/Tick.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/main/Vc1Commissioning.h"
#include "vc1/main/Vc1stbarcmx.h"
#include "vc1/tools/Vc1formx_azzera_enc_abs.h"
#include "vc1/tools/Vc1formx_azzera_enc_ck.h"

#include "pages/MotFeedbackTexts.h"

// Drives the encoder and absolute-encoder zeroing procedures of a drive from a modal window, one
// form class serving both kinds through Kind. Start and Stop send procedure commands and set flags
// in a per-kind run record; the timer then carries the run, through MonitorProcedure, which
// watches the link, sets the buttons, requests the result block and decides when a run has ended.
// RefreshAngles turns the received block into texts and the dial, and skips the work when nothing
// changed. Drive data comes from _VC1 under ImageLock, while the run records are static and
// outlive the windows, so FormCreate and FormShow must clear them before the first tick counts.
TVC1Form_Azzera_Enc* VC1Form_Azzera_Enc = nullptr;
TVC1Form_Azzera_Enc_ABS* VC1Form_Azzera_Enc_ABS = nullptr;

namespace {

// These three are byte offsets into drive image 0, not word indexes: the offset edited in the
// halls-only layout, the full scale of the current bar, and the feedback type, where 2 selects the
// halls-only layout.
constexpr uint32_t kOffsetField = 128;
constexpr uint32_t kNominalCurrentField = 136;
constexpr uint32_t kFeedbackTypeField = 162;
// Halls only: the angle shown whatever the drive reports (270 degrees).
constexpr uint16_t kHallsOnlyAngle = 49152;
constexpr uint32_t kLinkHoldMs = 300;
constexpr uint32_t kProgressMs = 300;
constexpr uint32_t kBlinkMs = 1000;
// Block requests are queued only while fewer than this many commands wait, so the polling on each
// tick cannot fill the link's queue.
constexpr uint16_t kQueueRoom = 10;
// Bit 0 is the blink phase of the wait message. Bit 1 records that the held message is already
// written, so it is not rewritten on each tick.
constexpr uint8_t kFlagBlink = 0x01;
constexpr uint8_t kFlagHeld = 0x02;

const LangText4 kTxtHallIndex = kMotFbHallIndex;

// Index 0 is the encoder run, index 1 the absolute one.
Vc1PhasingRun g_runs[2];

// Returns a copy, so the lock is held just for the copying. The lock is a plain mutex: calling
// this, or a helper built on it, with ImageLock already held would deadlock. Two calls may see two
// different records, so take one copy where several fields must agree.
Vc1StatusRecord Status() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return _VC1.Status;
}
uint32_t AlarmWord() { return Status().AlarmWord; }
// Bits 12 to 14 of the status flags, so the result is 0 to 7; flags of 0x5000 give 5.
uint8_t HallCode() { return static_cast<uint8_t>((Status().Flags >> 12) & 7); }

// The offset is in bytes and is not checked; offset and offset + 1 must lie inside the image. The
// memcpy reads the word without needing an aligned or uint16_t-typed address.
uint16_t Image0Word(uint32_t offset) {
  uint16_t v;
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  std::memcpy(&v, _VC1.DriveImage[0] + offset, 2);
  return v;
}

bool Compatible() { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_COMPATIBLE) != 0; }
// Tests and clears the flag in one atomic step: fetch_and returns the old value, so each setting
// of the flag is reported once and a block arriving at the same moment is not lost.
bool TakeBlockReceived() {
  return (_VC1.Link.LinkFlags[1].fetch_and(static_cast<uint8_t>(~VC1_LF1_RESULT_BLOCK)) & VC1_LF1_RESULT_BLOCK) != 0;
}

// Blue or green regular 16 on the window colour; red bold 14 or black 16
// on the info colour.
void WaitText(TRichEdit* e, bool firstLine) {
  // In the other blink phase the first line is empty rather than left out, so the wait text below
  // it keeps its place.
  CalibMessage(e, clBlue, false, clWindow, 16,
               {firstLine ? UnicodeString(Tx(kCalibTxtAttention)) : UnicodeString(), Tx(kPhasingTxtWait)});
}
void IncompleteText(TRichEdit* e) { CalibMessage(e, clRed, true, clInfoBk, 14, {Tx(kCalibTxtIncomplete)}); }

// The frame redraws the other windows' bars on its refresh: the zeroing
// window that is open (they are modal, one at a time) joins them.
void RedrawPhasingBars() {
  if (VC1Form_Azzera_Enc && VC1Form_Azzera_Enc->Stbar) VC1Form_Azzera_Enc->Stbar->Redraw();
  if (VC1Form_Azzera_Enc_ABS && VC1Form_Azzera_Enc_ABS->Stbar) VC1Form_Azzera_Enc_ABS->Stbar->Redraw();
}

// Shared by both openers; the sensor check comes first, and when it fails no window is opened.
template <class F>
void OpenModal(F*& instance) {
  if (!Vc1SensorCheckPassed()) return;
  CalibShowModal(instance);
}

}  // namespace

Vc1PhasingRun& Vc1PhasingRunOf(Vc1PhasingKind kind) { return g_runs[kind == Vc1PhasingKind::Absolute ? 1 : 0]; }

// All four fields are copied under one lock, so they belong to the same block. The received flag
// is not touched here; TakeBlockReceived consumes it.
Vc1PhasingBlock Vc1TakePhasingBlock(Vc1PhasingKind kind) {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  const Vc1ProcedureResults& r = _VC1.Link.Results;
  if (kind == Vc1PhasingKind::Absolute)
    return {r.Block10Byte, r.Block10Status, r.Block10Values[0], r.Block10Values[1]};
  return {r.Block8Byte, r.Block8Status, r.Block8Values[0], r.Block8Values[1]};
}

Vc1PhasingRun& TVC1PhasingForm::Run() const { return Vc1PhasingRunOf(Kind); }
uint8_t TVC1PhasingForm::Procedure() const {
  return Kind == Vc1PhasingKind::Absolute ? PROC_ABS_ENC_PHASING : PROC_ENC_PHASING;
}
// The encoder window's Stop stops whatever runs (0, 0); the absolute one its own.
uint8_t TVC1PhasingForm::StopProcedure() const {
  return Kind == Vc1PhasingKind::Absolute ? PROC_ABS_ENC_PHASING : PROC_STOP;
}
// The lowest step at which the held message replaces the blinking wait text; MonitorProcedure
// compares with >=, so later steps count as held too.
uint8_t TVC1PhasingForm::HeldStep() const { return Kind == Vc1PhasingKind::Absolute ? 2 : 4; }
// The block's State value that means the procedure is running; any other value counts as not
// running.
uint8_t TVC1PhasingForm::RunningState() const { return Kind == Vc1PhasingKind::Absolute ? 7 : 5; }
uint8_t TVC1PhasingForm::Block() const { return Kind == Vc1PhasingKind::Absolute ? 10 : 8; }

// Builds the controls in code for both kinds. The hall index row, its grid and the halls-only
// panel are made for the encoder kind alone, so code shared by both must test Kind or the pointer
// before using them.
TVC1PhasingForm::TVC1PhasingForm(TComponent* AOwner, Vc1PhasingKind kind) : TForm(AOwner), Kind(kind) {
  const bool abs = kind == Vc1PhasingKind::Absolute;
  Name = abs ? L"VC1Form_Azzera_Enc_ABS" : L"VC1Form_Azzera_Enc";
  PlaceWindow(this, bsDialog, 441, abs ? 453 : 537);
  Font->Name = L"Tahoma";
  Font->Size = 8;

  PanelTar_Pos_SensorStb = CalibPanel(this, this, L"PanelTar_Pos_SensorStb", 0, 0, 441, 22);
  PanelTar_Pos_SensorStb->Align = alBottom;
  RichEdit_taratura = CalibMessageEdit(this, this);

  GroupBox_azzera_offset_encoder = PlaceControl<TGroupBox>(this, this, L"GroupBox_azzera_offset_encoder", 0, 0, 441,
                                                           abs ? 356 : 440);
  GroupBox_azzera_offset_encoder->Align = alClient;
  GroupBox_azzera_offset_encoder->Font->Name = L"Arial";
  GroupBox_azzera_offset_encoder->Font->Style = TFontStyles{fsBold};
  GroupBox_azzera_offset_encoder->Font->Color = clNavy;

  // The button column on the right.
  Panel_str_speed = CalibPanel(this, GroupBox_azzera_offset_encoder, L"Panel_str_speed", 344, 16, 95, 330);
  Panel_str_speed->Align = alRight;
  BitBtn_start = PlaceControl<TBitBtn>(this, Panel_str_speed, L"BitBtn_start", 5, 20, 85, 40);
  // Enter presses Start and, through Cancel below, Esc presses Stop instead of closing the window.
  BitBtn_start->Default = true;
  BitBtn_stop = PlaceControl<TBitBtn>(this, Panel_str_speed, L"BitBtn_stop", 5, abs ? 91 : 70, 85, 40);
  BitBtn_stop->Cancel = true;
  BitBtn_close = PlaceControl<TBitBtn>(this, Panel_str_speed, L"BitBtn_close", 5, abs ? 162 : 120, 85, 40);
  // Close needs no click handler: its modal result ends the modal run.
  BitBtn_close->ModalResult = mrCancel;
  Panel_debx = CalibPanel(this, Panel_str_speed, abs ? L"Panel3" : L"Panel_debx", 0, 220, 95, 100);
  ToolBar_deb1 = AlignControl<TToolBar>(this, Panel_debx, L"ToolBar_deb1", alTop);
  ToolBar_deb1->Height = 30;
  BitBtn_F1 = CalibToolButton(this, ToolBar_deb1, L"BitBtn_F1", 0, 30);
  BitBtn_F1->Caption = L"F1";
  BitBtn_F2 = CalibToolButton(this, ToolBar_deb1, L"BitBtn_F2", 31, 30);
  BitBtn_F2->Caption = L"F2";
  BitBtn_Terminal = CalibToolButton(this, ToolBar_deb1, L"BitBtn_Terminal", 62, 30);
  BitBtn_Terminal->Caption = L"T";
  BitBtn_Terminal->Hint = L"Terminal Debug";
  TPanel* deb[3];
  CalibDebugPanels(this, Panel_debx, deb, 32, 95, false);
  Panel_deb1 = deb[0];
  Panel_deb2 = deb[1];
  Panel_deb3 = deb[2];
  Panel_debx->Visible = false;

  // The column on the left, top to bottom.
  int top = 18;
  // Stacks a row under the previous one by advancing top. For the encoder the hall row lands at 18
  // + 240 = 258 and the halls-only panel at 302; in the absolute window the offset row takes 258
  // and the angle row 286.
  auto row = [&](const wchar_t* name, int height) {
    TPanel* p = CalibPanel(this, GroupBox_azzera_offset_encoder, name, 4, top, 336, height);
    p->Alignment = taLeftJustify;
    top += height;
    return p;
  };
  // A sunken white value field inside a row, 3 pixels from its top and bottom: a 28-pixel row
  // gives a 22-pixel field.
  auto cell = [&](TPanel* host, const wchar_t* name, int left, int width) {
    TPanel* p = CalibPanel(this, host, name, left, 3, width, host->Height() - 6);
    p->BevelOuter = bvLowered;
    p->Color = clWhite;
    return p;
  };
  Panel14 = row(L"Panel14", 240);
  Image_encoder_and_hall = PlaceControl<TImage>(this, Panel14, L"Image_encoder_and_hall", 4, 5, 269, 230);
  Image_bar_current = PlaceControl<TImage>(this, Panel14, L"Image_bar_current", 280, 5, 50, 230);
  if (!abs) {
    Panel_encoder_and_hall_indice_hall = row(L"Panel_encoder_and_hall_indice_hall", 44);
    Panel_encoder_and_hall_indice_hall_dat =
        cell(Panel_encoder_and_hall_indice_hall, L"Panel_encoder_and_hall_indice_hall_dat", 150, 50);
    StringGrid_encoder_and_hall_indice_hall = PlaceControl<TStringGrid>(
        this, Panel_encoder_and_hall_indice_hall, L"StringGrid_encoder_and_hall_indice_hall", 220, 2, 70, 40);
    SetUpTableGrid(StringGrid_encoder_and_hall_indice_hall, {21, 22, 20}, 2, 18);
    StringGrid_encoder_and_hall_indice_hall->Enabled = false;
    StringGrid_encoder_and_hall_indice_hall->OnDrawCell =
        Bind(this, &TVC1PhasingForm::StringGrid_encoder_and_hall_indice_hallDrawCell);
    // Placed without the row helper because it is a flow panel, so top is advanced by hand below.
    // It and the offset row each get a place here; FormShow hides one of them and closes the gap.
    FlowPanel_encoder_offset_only_halls =
        PlaceControl<TFlowPanel>(this, GroupBox_azzera_offset_encoder, L"FlowPanel_encoder_offset_only_halls", 4, top,
                                 336, 31);
    FlowPanel_encoder_offset_only_halls->FlowStyle = fsRightToLeftTopBottom;
    top += 31;
  }
  Panel_offset_sensor = row(L"Panel_offset_sensor", 28);
  Panel_offset_pos_sensor_count = cell(Panel_offset_sensor, L"Panel_offset_pos_sensor_count", 176, 70);
  Panel_offset_pos_sensor_grad = cell(Panel_offset_sensor, L"Panel_offset_pos_sensor_grad", 250, 80);
  Panel_angolo_elettrico = row(L"Panel_angolo_elettrico", 28);
  Panel_angolo_elettrico_count = cell(Panel_angolo_elettrico, L"Panel_angolo_elettrico_count", 176, 70);
  Panel_angolo_elettrico_grad = cell(Panel_angolo_elettrico, L"Panel_angolo_elettrico_grad", 250, 80);
  ProgressBar_tar_sensor = CalibProgressBar(this, GroupBox_azzera_offset_encoder);
  ProgressBar_tar_sensor->SetBounds(4, top + 4, 336, 16);

  Timer_monitor_seriale = new TTimer(this, 1, true);

  BitBtn_start->OnClick = Bind(this, &TVC1PhasingForm::BitBtn_startClick);
  BitBtn_stop->OnClick = Bind(this, &TVC1PhasingForm::BitBtn_stopClick);
  BitBtn_Terminal->OnClick = Bind(this, &TVC1PhasingForm::BitBtn_TerminalClick);
  Timer_monitor_seriale->OnTimer = Bind(this, &TVC1PhasingForm::Timer_monitor_serialeTimer);
  CalibHookForm(this);
}

// Repeats the release done in FormClose for a form destroyed without being closed; resetting an
// empty editor pointer does nothing. The editor sits on one of the form's panels, so it goes
// before the base class is torn down.
TVC1PhasingForm::~TVC1PhasingForm() {
  OffsetEditor.reset();
  FreeStatusBar();
}

// The run record may still hold the state of an earlier window, so its run flags are cleared.
// Taking the present time as the last good link gives the link a full hold time before the first
// tick can disable the buttons.
void TVC1PhasingForm::FormCreate(TObject*) {
  Vc1PhasingRun& s = Run();
  s.Running = false;
  s.Owned = false;
  s.StopOwed = false;
  s.BlockPaused = false;
  s.LastGoodLink = GetTickCount();
  MakeStatusBar(PanelTar_Pos_SensorStb, &DrawVc1WindowLinkCell, &DrawVc1WindowStateCell);
}

void TVC1PhasingForm::SetLanguageTexts() {
  Caption = Tx(kPhasingTxtCaption);
  GroupBox_azzera_offset_encoder->Caption = Tx(kPhasingTxtGroup);
  const UnicodeString unit = UnicodeString(L" [") + CountsUnit() + L",°]";
  Panel_angolo_elettrico->Caption = Tx(kPhasingTxtAngle) + unit;
  Panel_offset_sensor->Caption = Tx(kPhasingTxtOffset) + unit;
  if (Panel_encoder_and_hall_indice_hall) Panel_encoder_and_hall_indice_hall->Caption = Tx(kTxtHallIndex);
  BitBtn_start->Caption = L"Start";
  BitBtn_stop->Caption = L"Stop";
  BitBtn_close->Caption = Tx(kCalibTxtClose);
}

void TVC1PhasingForm::FormShow(TObject*) {
  SetLanguageTexts();
  // The block fields of both zeroing procedures, but never the procedure state.
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    Vc1ProcedureResults& r = _VC1.Link.Results;
    r.Block8Byte = 0;
    r.Block10Byte = 0;
    if (Kind == Vc1PhasingKind::Absolute) {
      r.Block10Values[0] = r.Block10Values[1] = 0;
    } else {
      r.Block8Values[0] = r.Block8Values[1] = 0;
    }
  }
  // The message flags of both kinds are cleared, not just those of the window being shown.
  for (Vc1PhasingRun& r : g_runs) {
    r.Flags = 0;
    r.BlinkTick = 0;
  }
  Vc1PhasingRun& s = Run();
  s.LastOffset = 0;
  s.LastAngle = 0;
  s.LastHall = 0;
  // Seeds the remembered value with the complement of the present one, so that RefreshAngles below
  // finds a difference and paints even when the data is all zero: offset 0 is remembered as 65535,
  // hall code 5 as 65530.
  if (Kind == Vc1PhasingKind::Absolute)
    s.LastOffset = static_cast<uint16_t>(~Vc1TakePhasingBlock(Kind).Offset);
  else
    s.LastHall = static_cast<uint16_t>(~HallCode());
  RefreshAngles();
  // Drawn directly, because MonitorProcedure redraws the bar only when the current differs from
  // ShownCurrent and would leave it unpainted at zero current.
  s.ShownCurrent = 0;
  DrawBar(0);
  if (Kind == Vc1PhasingKind::Encoder) {
    const bool hallsOnly = Image0Word(kFeedbackTypeField) == 2;
    FlowPanel_encoder_offset_only_halls->Visible = hallsOnly;
    Panel_offset_sensor->Visible = !hallsOnly;
    // The height of whichever row is hidden: 28 for the offset row with halls only, otherwise 31
    // for the halls-only panel.
    const int less = hallsOnly ? Panel_offset_sensor->Height() : FlowPanel_encoder_offset_only_halls->Height();
    // The rows below the hidden one move up into its place.
    TControl* below[] = {hallsOnly ? nullptr : static_cast<TControl*>(Panel_offset_sensor), Panel_angolo_elettrico,
                         ProgressBar_tar_sensor};
    // With the halls-only panel hidden, the offset row moves from 333 to 302, the angle row from
    // 361 to 330 and the progress bar from 393 to 362. The shift is relative to the present
    // positions, so it fits one showing of a freshly built form.
    for (TControl* c : below)
      if (c) c->Top = c->Top() - less;
    GroupBox_azzera_offset_encoder->Height = GroupBox_azzera_offset_encoder->Height() - less;
    ClientHeight = ClientHeight() - less;
    // The editor is bound to the offset word inside drive image 0 itself, not to a copy. It is
    // made for every encoder window, also when its panel is hidden.
    OffsetEditor = std::make_unique<MemoUpDwx<uint16_t>>(
        FlowPanel_encoder_offset_only_halls, reinterpret_cast<uint16_t*>(_VC1.DriveImage[0] + kOffsetField), 0,
        36000.0, 0.0, 2, 70, 0, &Vc1SendVar);
    OffsetEditor->ShowCaption(0);
    OffsetEditor->ShowValue();
  }
  Panel_debx->Visible = false;
}

// The full scale is read from the image at each drawing, so a changed nominal current takes effect
// the next time the bar is drawn.
void TVC1PhasingForm::DrawBar(int16_t current) {
  DrawScaledValueBar(Image_bar_current, current, Image0Word(kNominalCurrentField), 100, L"A");
}

void TVC1PhasingForm::DrawDial(TImage* image, uint8_t hallOrStep, uint16_t angle, uint16_t offset, bool markerFlag) {
  if (!image) return;
  DrawDial(image->Canvas(), image->Width(), image->Height(), hallOrStep, angle, offset, markerFlag);
  image->Invalidate();
}

// The same argument fills HallCode and State, because RefreshAngles passes the hall code for the
// encoder and the procedure step for the absolute encoder; Kind tells the painter which wheel is
// meant.
void TVC1PhasingForm::DrawDial(TCanvas* canvas, int width, int height, uint8_t hallOrStep, uint16_t angle,
                               uint16_t offset, bool markerFlag) {
  PhaseWheelInput in;
  in.Kind = Kind == Vc1PhasingKind::Absolute ? PhaseWheelKind::Absolute : PhaseWheelKind::Encoder;
  in.HallCode = hallOrStep;
  in.State = hallOrStep;
  in.Angle = angle;
  in.Offset = offset;
  in.FeedbackType = Image0Word(kFeedbackTypeField);
  in.Highlight = markerFlag;
  in.LabelMeasureSize = 8;
  PaintPhaseWheel(canvas, width, height, in);
}

// Compares the latest block with the values last shown and returns early when they match, so
// callers may call it freely. To force a repaint, first set a remembered value to something the
// drive cannot report, as the complemented hall code does.
void TVC1PhasingForm::RefreshAngles() {
  Vc1PhasingRun& s = Run();
  const Vc1PhasingBlock b = Vc1TakePhasingBlock(Kind);
  if (Kind == Vc1PhasingKind::Absolute) {
    // The step is part of the change: the dial turns solid at step 2 even
    // when offset and angle stay the same.
    if (b.Offset == s.LastOffset && b.Angle == s.LastAngle && b.Step == static_cast<uint8_t>(s.LastHall)) return;
    // In the absolute window LastHall holds the step, not a hall code.
    s.LastHall = b.Step;
  } else {
    const uint8_t hall = HallCode();
    if (b.Offset == s.LastOffset && b.Angle == s.LastAngle && hall == s.LastHall) return;
    // The hall panel and grid exist in the encoder window alone, so they are updated inside this
    // branch. LastHall is stored before the grid is invalidated, since its cells are drawn from
    // it.
    if (hall != s.LastHall) {
      s.LastHall = hall;
      Panel_encoder_and_hall_indice_hall_dat->Caption = std::to_wstring(hall);
      StringGrid_encoder_and_hall_indice_hall->Invalidate();
    }
  }
  s.LastAngle = b.Angle;
  s.LastOffset = b.Offset;
  const bool hallsOnly = Kind == Vc1PhasingKind::Encoder && Image0Word(kFeedbackTypeField) == 2;
  // Replaces the reported angle before the texts and the dial are made, so all of them agree:
  // 49152 * 360 / 65536 = 270.
  if (hallsOnly) s.LastAngle = kHallsOnlyAngle;
  Panel_offset_pos_sensor_grad->Caption = PhasingDegreesText(PhasingSignedDegrees(s.LastOffset));
  Panel_angolo_elettrico_grad->Caption = PhasingDegreesText(s.LastAngle * 360.0 / 65536.0);
  Panel_offset_pos_sensor_count->Caption = std::to_wstring(s.LastOffset);
  Panel_angolo_elettrico_count->Caption = std::to_wstring(s.LastAngle);
  DrawDial(Image_encoder_and_hall, Kind == Vc1PhasingKind::Absolute ? b.Step : static_cast<uint8_t>(s.LastHall),
           s.LastAngle, s.LastOffset, true);
}

void TVC1PhasingForm::StringGrid_encoder_and_hall_indice_hallDrawCell(TObject*, int ACol, int ARow, const TRect& Rect,
                                                                     TGridDrawState) {
  DrawHallGridCell(StringGrid_encoder_and_hall_indice_hall->Canvas(), Rect, ACol, ARow,
                   static_cast<uint8_t>(Run().LastHall));
}

// Does nothing while an alarm is present. The stored block byte is zeroed first, so that a value
// left by an earlier run is not read as progress of the new one.
void TVC1PhasingForm::BitBtn_startClick(TObject*) {
  if (AlarmWord() != 0) return;
  Vc1PhasingRun& s = Run();
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    (Kind == Vc1PhasingKind::Absolute ? _VC1.Link.Results.Block10Byte : _VC1.Link.Results.Block8Byte) = 0;
  }
  const uint32_t now = GetTickCount();
  s.BlinkTick = now;
  s.Flags = kFlagBlink;
  // Discards a received flag left over from before the start; otherwise an old block would count
  // as the first one of this run.
  TakeBlockReceived();
  WaitText(RichEdit_taratura, true);
  Vc1SetProc(Procedure(), 1);
  s.Running = true;
  // Owned marks a run started from this window, and only such a run is ended for want of blocks.
  // Running is worked out again from the drive's block on each tick, so it cannot carry this by
  // itself.
  s.Owned = true;
  // The first blocks may still show the state from before the start. Until one has shown the run
  // as running, a non-running state is not taken as its end.
  s.SeenRunning = false;
  s.StopOwed = false;
  s.BlockPaused = false;
  // The wait for the first block is counted from the click.
  s.LastBlock = now;
}

// Does nothing while an alarm is present. The stop goes out here, so a stop still owed from a lost
// link is cleared and not sent a second time.
void TVC1PhasingForm::BitBtn_stopClick(TObject*) {
  if (AlarmWord() != 0) return;
  Vc1PhasingRun& s = Run();
  Vc1SetProc(StopProcedure(), 0);
  s.Running = false;
  s.Owned = false;
  s.StopOwed = false;
  CalibShowStopped(BitBtn_start, BitBtn_stop, BitBtn_close, ProgressBar_tar_sensor, RichEdit_taratura);
}

// A run that lost its drive: reported, and the stop sent now or once the
// link is back.
void TVC1PhasingForm::EndRun() {
  // Called when the blocks of an owned run stop coming. BlockPaused then halts further requests
  // and keeps Running false on the following ticks until the next Start. With the link down the
  // stop is only noted, and MonitorProcedure sends it when the link returns.
  Vc1PhasingRun& s = Run();
  IncompleteText(RichEdit_taratura);
  // The requests the drive leaves unanswered would hold the stop back.
  s.BlockPaused = true;
  SerialDropCommand(CMD_REQ_BLOCK);
  if (Compatible())
    Vc1SetProc(StopProcedure(), 0);
  else
    s.StopOwed = true;
  s.Owned = false;
  s.Running = false;
  s.Flags = static_cast<uint8_t>(s.Flags & ~kFlagHeld);
  ProgressBar_tar_sensor->Position = 0;
}

// One timer tick, in a fixed order: link, current bar, buttons, block request, run state, then
// messages and progress. A link down past the hold ends the tick early, so nothing is requested
// and no old status sets the buttons.
void TVC1PhasingForm::MonitorProcedure() {
  Vc1PhasingRun& s = Run();
  const uint32_t now = GetTickCount();
  // 1. The link; down for less than the hold counts as up.
  if (!Compatible()) {
    // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x120
    // it gives 304 ms, which is past the hold.
    if (now - s.LastGoodLink >= kLinkHoldMs) {
      if (s.ShownCurrent != 0) {
        s.ShownCurrent = 0;
        DrawBar(0);
      }
      // LinkSeen is cleared below, so a loss is reported once and not on each tick until the link
      // returns.
      if (s.LinkSeen) {
        if (s.Running || s.Owned) {
          // A stop is owed only for a run started here; a run merely reported by the drive gets
          // the message but no stop.
          if (s.Owned) {
            s.StopOwed = true;
            s.Owned = false;
          }
          IncompleteText(RichEdit_taratura);
          // Makes the remembered hall code differ from any real one, so the call below repaints
          // the window.
          if (Kind == Vc1PhasingKind::Encoder) s.LastHall = static_cast<uint16_t>(~HallCode());
          RefreshAngles();
        }
        s.LinkSeen = false;
        s.Running = false;
      }
      s.Flags = static_cast<uint8_t>(s.Flags & ~kFlagHeld);
      BitBtn_start->Enabled = false;
      BitBtn_stop->Enabled = false;
      BitBtn_close->Enabled = true;
      return;
    }
  } else {
    s.LastGoodLink = now;
    // The flag is cleared as the stop is sent, so it goes out once, and ahead of the block request
    // this tick may add.
    if (s.StopOwed) {
      s.StopOwed = false;
      Vc1SetProc(StopProcedure(), 0);
    }
  }
  // One copy for the whole tick, so current, alarm word and flags come from the same record.
  const Vc1StatusRecord st = Status();
  // 2. The current bar.
  const int16_t current = static_cast<int16_t>(st.ValueDH[0]);
  // The current is signed: a raw word of 65526 is shown as -10.
  if (current != s.ShownCurrent) {
    s.ShownCurrent = current;
    DrawBar(current);
  }
  // 3. Buttons: Start while the drive's power is off, Stop the other way.
  if (st.AlarmWord != 0) {
    if (BitBtn_start->Enabled()) BitBtn_start->Enabled = false;
    if (BitBtn_stop->Enabled()) BitBtn_stop->Enabled = false;
    if (!BitBtn_close->Enabled()) BitBtn_close->Enabled = true;
  } else {
    // Close follows Start and Stop is its opposite, so with test mode on only Stop is enabled.
    // With an alarm, handled above, only Close is. States are assigned only when they differ.
    const bool start = (st.Flags & VC1_ST_TEST_MODE) == 0;
    if (BitBtn_start->Enabled() != start) BitBtn_start->Enabled = start;
    if (BitBtn_stop->Enabled() == BitBtn_start->Enabled()) BitBtn_stop->Enabled = !BitBtn_start->Enabled();
    if (BitBtn_close->Enabled() != BitBtn_start->Enabled()) BitBtn_close->Enabled = BitBtn_start->Enabled();
  }
  // 4. Not after a run ended for want of its block, until the next Start:
  // each unanswered request costs the link its two tries.
  if (!s.BlockPaused && _VC1.Link.QueueCount.load() < kQueueRoom) Vc1RequestBlock(Block());
  // 5.
  const Vc1PhasingBlock b = Vc1TakePhasingBlock(Kind);
  // After a run ended for want of its block the stored state is stale.
  s.Running = !s.BlockPaused && b.State == RunningState();
  // The bound of a run this window started: its block must keep coming.
  bool received = false;
  // An owned run counts before the drive reports it as running, since its first blocks must
  // already renew LastBlock. With no run on, the received flag is left alone.
  if (s.Running || s.Owned) {
    received = TakeBlockReceived();
    if (received) s.LastBlock = now;
  }
  // Both conditions matter: a block received on this very tick renews the time, and a run that was
  // not started here has no such bound.
  if (s.Owned && !received && now - s.LastBlock > kVc1PhasingBlockHoldMs) {
    EndRun();
    // The early return skips the end of the tick, where this is otherwise set; without it a later
    // link loss would not be handled as a new one.
    s.LinkSeen = true;
    return;
  }
  if (s.Owned && received) {
    // A drive that has reported the run and reports it no more ended it.
    if (s.Running) {
      s.SeenRunning = true;
    } else if (s.SeenRunning) {
      // With blocks reading not running, running, not running, the first is ignored, the second
      // sets SeenRunning and the third ends the run here.
      s.Owned = false;
      // Ended by a fault: the run must not look as if it were still waiting.
      if (st.AlarmWord != 0) IncompleteText(RichEdit_taratura);
    }
  }
  // 6.
  if (s.Running && received) {
    RefreshAngles();
    // The held message is written once, on the tick the step is reached. Below that step the wait
    // text alternates instead.
    if (b.Step >= HeldStep()) {
      if (!(s.Flags & kFlagHeld)) {
        s.Flags |= kFlagHeld;
        CalibMessage(RichEdit_taratura, clGreen, false, clWindow, 16, {Tx(kPhasingTxtHeld)});
      }
    } else if (now - s.BlinkTick > kBlinkMs) {
      // Clears the held bit and flips the blink bit in one go: 0x01 becomes 0x00, then 0x01 again,
      // and 0x03 becomes 0x00.
      s.Flags = static_cast<uint8_t>((s.Flags & ~kFlagHeld) ^ kFlagBlink);
      s.BlinkTick = now;
      WaitText(RichEdit_taratura, (s.Flags & kFlagBlink) != 0);
    }
    // The bar shows that the run is alive, not how far it is: one step after more than 300 ms, and
    // back to 0 once it is full.
    if (now - s.LastStep > kProgressMs) {
      s.LastStep = now;
      if (ProgressBar_tar_sensor->Position() < ProgressBar_tar_sensor->Max())
        ProgressBar_tar_sensor->StepIt();
      else
        ProgressBar_tar_sensor->Position = 0;
    }
    // An alarm while the drive still reports the run ends it at once; the case above covers a run
    // the drive has already stopped reporting.
    if (st.AlarmWord != 0) {
      s.Running = false;
      s.Owned = false;
      IncompleteText(RichEdit_taratura);
      ProgressBar_tar_sensor->Position = 0;
    }
  }
  // 7, 8.
  if (!s.Running && ProgressBar_tar_sensor->Position() != 0) ProgressBar_tar_sensor->Position = 0;
  s.LinkSeen = true;
}

void TVC1PhasingForm::Timer_monitor_serialeTimer(TObject*) {
  // Ticks are ignored while the window's global pointer is not set.
  if (Kind == Vc1PhasingKind::Absolute ? !VC1Form_Azzera_Enc_ABS : !VC1Form_Azzera_Enc) return;
  MonitorProcedure();
  const Vc1PhasingBlock b = Vc1TakePhasingBlock(Kind);
  Panel_deb1->Caption = CalibDec(b.State);
  Panel_deb2->Caption = CalibDec(b.Step);
}

void TVC1PhasingForm::FormClose(TObject*, TCloseAction&) {
  // The timer stops first, so no tick works on the editor or status bar released below.
  Timer_monitor_seriale->Enabled = false;
  Vc1PhasingRun& s = Run();
  // A run still on, reported by the drive or started here, is stopped once.
  if (Compatible() && (s.Running || s.Owned || s.StopOwed)) Vc1SetProc(Procedure(), 0);
  s.Running = false;
  s.Owned = false;
  s.StopOwed = false;
  OffsetEditor.reset();
  FreeStatusBar();
}

void TVC1PhasingForm::BitBtn_TerminalClick(TObject*) { Vc1OpenCommissioning(g_Vc1FrameServices.Tools.ShowTerminal); }

void Vc1OpenEncoderPhasing() { OpenModal(VC1Form_Azzera_Enc); }
void Vc1OpenAbsEncoderPhasing() { OpenModal(VC1Form_Azzera_Enc_ABS); }

// Fills the entries through which the rest of the program opens these windows, and the frame's
// entry for the separate encoder zero check. Joining the status bar redraw is harmless when
// repeated, since a function already joined is not added again.
void Vc1InstallPhasingForms() {
  g_Vc1Commissioning.EncoderPhasing = &Vc1OpenEncoderPhasing;
  g_Vc1Commissioning.AbsEncoderPhasing = &Vc1OpenAbsEncoderPhasing;
  g_Vc1FrameServices.ShowEncoderZeroCheck = &Vc1ShowEncoderZeroCheck;
  Vc1JoinStatusBarRedraw(&RedrawPhasingBars);
}

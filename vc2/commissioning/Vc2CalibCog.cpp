#include "vc2/commissioning/Vc2CalibCog.h"

#include <cmath>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Graph_rotx.h"
#include "core/forms/Utxgraph.h"
#include "links/Drvcomxtx.h"
#include "platform/sys/Tick.h"
#include "scope/Diagramxlt/Diagramxlt.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2Commissioning.h"
#include "vc2/main/Vc2stbarcmx.h"
#include "vc2/main/Vc2verxsoftw.h"

TVC2Form_tar_cog_ck* VC2Form_tar_cog_ck = nullptr;
TVC2Form_tar_cog* VC2Form_tar_cog = nullptr;
TVC2Form_cog_dat* VC2Form_cog_dat = nullptr;

namespace {

const LangText4& kTxtCaption = kCogTxtCaption;
const LangText4& kTxtGroup = kCogTxtGroup;
const LangText4& kTxtTable = kCogTxtTable;
const LangText4& kTxtSearchZero = kCogTxtSearchZero;
const LangText4& kTxtAcquisition = kCogTxtAcquisition;
const LangText4& kTxtSearchFailed = kCogTxtSearchFailed;
const LangText4& kTxtBeforeStart = kCogTxtBeforeStart;
const LangText4& kTxtViewCaption = kCogTxtViewCaption;
const LangText4& kTxtRefreshHint = kCogTxtRefreshHint;

}  // namespace

// ---------------------------------------------------------------- chart and grid
int8_t CogEntry(uint8_t view, unsigned i) {
  if (view > 1 || i >= kCogTableSize) return 0;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return static_cast<int8_t>(_VC2.DriveImage[view][kCogTableOffset + i]);
}

namespace {

void CopyCogTable(uint8_t view, uint8_t* out) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  std::memcpy(out, _VC2.DriveImage[view > 1 ? 0 : view] + kCogTableOffset, kCogTableSize);
}

}  // namespace

void DrawCogGridCell(TCanvas* c, const TRect& r, int col, int row, uint8_t view) {
  DrawCogTableCell(c, r, col, row, row >= 1 ? CogEntry(view, static_cast<unsigned>(row - 1)) : 0, 4);
}

// ---------------------------------------------------------------- dialog
TVC2Form_tar_cog_ck::TVC2Form_tar_cog_ck(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC2Form_tar_cog_ck";
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  ClientWidth = 334;
  ClientHeight = 205;
  TPanel* buttons = CalibPanel(this, this, L"Panel_button");
  buttons->Align = alBottom;
  buttons->Height = 40;
  GroupBox_attenzione = new TGroupBox(this);
  GroupBox_attenzione->Parent = this;
  GroupBox_attenzione->Name = L"GroupBox_attenzione";
  GroupBox_attenzione->Align = alClient;
  RichEdit_dialog = new TRichEdit(this);
  RichEdit_dialog->Parent = GroupBox_attenzione;
  RichEdit_dialog->Name = L"RichEdit_dialog";
  RichEdit_dialog->Align = alClient;
  RichEdit_dialog->ReadOnly = true;
  RichEdit_dialog->Color = clInfoBk;
  RichEdit_dialog->Alignment = taCenter;
  BitBtn_close = new TBitBtn(this);
  BitBtn_close->Parent = buttons;
  BitBtn_close->Name = L"BitBtn_close";
  BitBtn_close->SetBounds(60, 6, 100, 28);
  BitBtn_close->Default = true;
  BitBtn_continua = new TBitBtn(this);
  BitBtn_continua->Parent = buttons;
  BitBtn_continua->Name = L"BitBtn_continua";
  BitBtn_continua->SetBounds(174, 6, 100, 28);
  BitBtn_close->OnClick = Bind(this, &TVC2Form_tar_cog_ck::BitBtn_closeClick);
  BitBtn_continua->OnClick = Bind(this, &TVC2Form_tar_cog_ck::BitBtn_continuaClick);
  OnShow = Bind(this, &TVC2Form_tar_cog_ck::FormShow);
}

void TVC2Form_tar_cog_ck::FormShow(TObject*) {
  Caption = Tx(kTxtAcquisition);
  GroupBox_attenzione->Caption = Tx(kCalibTxtAttention);
  RichEdit_dialog->Clear();
  RichEdit_dialog->Lines->Add(L"      ");
  RichEdit_dialog->Lines->Add(Tx(kCalibTxtFreeRotor));
  RichEdit_dialog->Lines->Add(Tx(kTxtBeforeStart));
  BitBtn_close->Caption = Tx(kCalibTxtClose);
  BitBtn_continua->Caption = Tx(kCalibTxtContinue);
}

void TVC2Form_tar_cog_ck::BitBtn_continuaClick(TObject*) { ModalResult = mrOk; }
void TVC2Form_tar_cog_ck::BitBtn_closeClick(TObject*) { ModalResult = mrNo; }

// ---------------------------------------------------------------- calibration window
TVC2Form_tar_cog::TVC2Form_tar_cog(TComponent* AOwner)
    : TVC2CalibForm(AOwner, kCoggingRow, L"VC2Form_tar_cog", false) {
  ClientWidth = 429;
  ClientHeight = 556;
  BitBtn_start->Caption = L" Start";
  BitBtn_start->Default = true;
  BitBtn_stop->Cancel = true;
  BitBtn_close->Enabled = false;
  BitBtn_Terminal->Hint = L"Terminal Debug";

  GroupBox_taratura_pos_sensor = new TGroupBox(this);
  GroupBox_taratura_pos_sensor->Parent = Panel_body;
  GroupBox_taratura_pos_sensor->Name = L"GroupBox_taratura_pos_sensor";
  GroupBox_taratura_pos_sensor->Align = alClient;
  TPanel* top = CalibPanel(this, GroupBox_taratura_pos_sensor, L"Panel_rotor");
  top->Align = alTop;
  top->Height = 230;
  GroupBox_cam_table = new TGroupBox(this);
  GroupBox_cam_table->Parent = top;
  GroupBox_cam_table->Name = L"GroupBox_cam_table";
  GroupBox_cam_table->Align = alRight;
  GroupBox_cam_table->Width = 140;
  StringGrid_cog = new TStringGrid(this);
  StringGrid_cog->Parent = GroupBox_cam_table;
  StringGrid_cog->Name = L"StringGrid_cog";
  StringGrid_cog->Align = alClient;
  SetUpCogGrid(StringGrid_cog);
  Image_rotor = new TImage(this);
  Image_rotor->Parent = top;
  Image_rotor->Name = L"Image_rotor";
  Image_rotor->SetBounds(40, 4, 190, 190);
  Panel_str_position = CalibPanel(this, top, L"Panel_str_position");
  Panel_str_position->SetBounds(20, 198, 230, 26);
  Panel_str_position->Alignment = taLeftJustify;
  Panel_posizione = CalibPanel(this, Panel_str_position, L"Panel_posizione");
  Panel_posizione->SetBounds(110, 2, 116, 22);
  Panel_graph = CalibPanel(this, GroupBox_taratura_pos_sensor, L"Panel_graph");
  Panel_graph->Align = alClient;
  Panel_deb1 = CalibPanel(this, Panel_debug, L"Panel_deb1");
  Panel_deb2 = CalibPanel(this, Panel_debug, L"Panel_deb2");
  Panel_deb3 = CalibPanel(this, Panel_debug, L"Panel_deb3");
  PanelTar_Pos_SensorStb = Panel_status;
  PanelTar_Pos_SensorStb->Name = L"PanelTar_Pos_SensorStb";
  Timer_ctrl = new TTimer(this, 30, false);

  BitBtn_start->OnClick = Bind(this, &TVC2Form_tar_cog::BitBtn_startClick);
  BitBtn_stop->OnClick = Bind(this, &TVC2Form_tar_cog::BitBtn_stopClick);
  BitBtn_Terminal->OnClick = Bind(this, &TVC2Form_tar_cog::BitBtn_TerminalClick);
  BitBtn_F1->OnClick = Bind(this, &TVC2Form_tar_cog::BitBtn_F1Click);
  BitBtn_oscx->OnClick = Bind(this, &TVC2Form_tar_cog::BitBtn_oscxClick);
  StringGrid_cog->OnDrawCell = Bind(this, &TVC2Form_tar_cog::StringGrid_cogDrawCell);
  Timer_monitor_seriale->OnTimer = Bind(this, &TVC2Form_tar_cog::Timer_monitor_serialeTimer);
  Timer_ctrl->OnTimer = Bind(this, &TVC2Form_tar_cog::Timer_ctrlTimer);
  OnShow = Bind(this, &TVC2Form_tar_cog::FormShow);
  OnClose = Bind(this, &TVC2Form_tar_cog::FormClose);
  OnCreate = Bind(this, &TVC2Form_tar_cog::FormCreate);
  DoCreate();
}

TVC2Form_tar_cog::~TVC2Form_tar_cog() { CoggingChartDestroy(); }

void TVC2Form_tar_cog::FormCreate(TObject*) {
  CreateRun();
  CoggingChartCreate(Panel_graph);
  uint8_t table[kCogTableSize];
  CopyCogTable(0, table);
  CoggingChartFill(table);
  CoggingChart->Redraw();
}

void TVC2Form_tar_cog::FormShow(TObject*) {
  // Always the live drive, whichever view the feedback page showed.
  ShowCommon(false);
  BitBtn_start->Caption = L" Start";
  Caption = Tx(kTxtCaption);
  GroupBox_taratura_pos_sensor->Caption = Tx(kTxtGroup);
  Panel_str_position->Caption = Tx(kCalibTxtPosition);
  GroupBox_cam_table->Caption = Tx(kTxtTable);
  if (CoggingChart) CoggingChart->Redraw();
  Panel_posizione->Caption = L"-----";
  StringGrid_cog->RowCount = kCogTableSize + 1;
  DrawDial(0, DIAL_NEEDLE);
}

void TVC2Form_tar_cog::DrawDial(double angle, unsigned flags) {
  DialAngle = angle;
  DialFlags = flags;
  DrawAngleDial(Image_rotor, angle, flags);
}

void TVC2Form_tar_cog::StringGrid_cogDrawCell(TObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
  DrawCogGridCell(StringGrid_cog->Canvas(), Rect, ACol, ARow, 0);
}

void TVC2Form_tar_cog::BitBtn_startClick(TObject*) {
  if (ProcAlarmWord() != 0) return;
  ResetCogBlock();
  LargestMagnitude = 0;
  ChartScale = 0;
  CogFlagClear(COG_SEARCH_FAILED | COG_STOP_SENT);
  CogFlagSet(COG_STARTED);
  // The box is cleared and styled; the first state writes its line.
  Run.Begin({}, 16);
}

void TVC2Form_tar_cog::BitBtn_stopClick(TObject*) { Run.StopPressed(); }

void TVC2Form_tar_cog::ShowTable() {
  uint8_t table[kCogTableSize];
  CopyCogTable(0, table);
  ChartScale = CoggingChartGrow(table, LargestMagnitude);
  StringGrid_cog->Invalidate();
  if (CoggingChart) CoggingChart->Redraw();
}

void TVC2Form_tar_cog::Timer_monitor_serialeTimer(TObject*) {
  if (!VC2Form_tar_cog) return;
  if (!Run.LinkWatch()) return;
  Run.TickButtons();
  const bool feedbackKnown = CalibImageU16(242) != 0 || (CalibStatusFlags() & 0x80) != 0;
  if (Run.S.Running && feedbackKnown) {
    Run.RequestBlock();
    if (TakeBlockArrived()) {
      const CogBlock b = TakeCogBlock();
      if (b.State == 1 && b.SearchCounter > kCogSearchLimit) {
        CogFlagSet(COG_SEARCH_FAILED);
        if (!CogFlagTest(COG_STOP_SENT)) Timer_ctrl->Enabled = true;
      }
      BitBtn_close->Enabled = false;
      if (b.State >= 5) {
        Run.Complete(Tx(kTxtAcquisition));
        DrawDial(AngleRadians(b.Position), DIAL_NEEDLE);
        if (g_Vc2PageRefresh.MotorePageLoad) g_Vc2PageRefresh.MotorePageLoad(0);
        if (g_Vc2PageRefresh.MotFeedbackPageLoad) g_Vc2PageRefresh.MotFeedbackPageLoad(0);
      } else {
        Run.AdvanceProgress();
      }
      if (CogFlagTake(COG_NEW_TABLE)) ShowTable();
      if (b.State <= 5) {
        const unsigned flags = b.State > 1 ? DIAL_NEEDLE | DIAL_SECTOR : Blink.Flags(b.Position);
        DrawDial(AngleRadians(b.Position), flags);
        Panel_posizione->Caption = AngleDegreesText(b.Position);
      }
      const bool alarm = ProcAlarmWord() != 0;
      const bool failed = CogFlagTest(COG_SEARCH_FAILED);
      if (b.ProcCode != Run.S.LastProcCode || alarm || failed) {
        Run.S.LastProcCode = b.ProcCode;
        if (alarm || failed || (b.ProcCode != PROC_CODE_COGGING && b.State != 5)) {
          Run.S.Running = 0;
          ProcMessageAbort(RichEdit_taratura);
        }
      } else if (b.State != Run.S.LastShownState && b.State < 5) {
        Run.S.LastShownState = b.State;
        std::vector<UnicodeString> lines{Tx(kCalibTxtAttention)};
        if (b.State == 1) lines.push_back(Tx(kTxtSearchZero));
        if (b.State == 2) lines.push_back(Tx(kTxtAcquisition));
        CalibMessage(RichEdit_taratura, clGreen, false, clWindow, 16, lines);
      }
    }
  } else if (!BitBtn_close->Enabled()) {
    BitBtn_close->Enabled = true;
  }
  Run.S.LinkSeen = 1;
  const CogBlock d = TakeCogBlock();
  Panel_deb1->Caption = CalibDec(d.State);
  Panel_deb2->Caption = CalibDec(d.WritePos);
  Panel_deb3->Caption = CalibDec(d.SearchCounter);
}

void TVC2Form_tar_cog::Timer_ctrlTimer(TObject*) {
  if (!CogFlagTest(COG_SEARCH_FAILED) || CogFlagTest(COG_STOP_SENT)) return;
  CogFlagSet(COG_STOP_SENT);
  DrvSetProc(PROC_COGGING, 0);
  Timer_ctrl->Enabled = false;
  Run.S.Running = 0;
  BitBtn_stop->Enabled = false;
  BitBtn_close->Enabled = true;
  BitBtn_start->Enabled = true;
  ProgressBar_tar_sensor->Position = 0;
  Application->MessageBox(Tx(kTxtSearchFailed), Tx(kCalibTxtAttention), MB_OK | MB_ICONEXCLAMATION);
}

void TVC2Form_tar_cog::FormClose(TObject*, TCloseAction&) {
  Timer_ctrl->Enabled = false;
  Run.CloseWindow();
  CoggingChartDestroy();
  DeleteStatusBar();
}

void TVC2Form_tar_cog::BitBtn_TerminalClick(TObject*) {
  if (g_Vc2FrameServices.ShowTerminal)
    g_Vc2FrameServices.ShowTerminal();
  else
    ShowFunctionNotAvailable();
}

void TVC2Form_tar_cog::BitBtn_F1Click(TObject*) {
  if (!CoggingChart) return;
  const double a = 10.0, b = -20.0;
  CoggingChart->SetSample(&a, 1, 10);
  CoggingChart->SetSample(&b, 1, 12);
  CoggingChart->Redraw();
}

void TVC2Form_tar_cog::BitBtn_oscxClick(TObject*) {
  if (!g_Vc2FrameServices.ShowOscilloscope) {
    ShowFunctionNotAvailable();
    return;
  }
  g_Vc2FrameServices.ShowOscilloscope();
  Vc2ReloadCurrentPage();
}

// ---------------------------------------------------------------- table view
TVC2Form_cog_dat::TVC2Form_cog_dat(TComponent* AOwner, uint8_t view) : TForm(AOwner), View(view > 1 ? 0 : view) {
  Name = L"VC2Form_cog_dat";
  BorderStyle = bsSizeable;
  Position = poScreenCenter;
  ClientWidth = 617;
  ClientHeight = 305;
  ControlBar_main = new TControlBar(this);
  ControlBar_main->Parent = this;
  ControlBar_main->Name = L"ControlBar_main";
  ControlBar_main->Align = alTop;
  ControlBar_main->Height = 30;
  ToolBar_uno = new TToolBar(this);
  ToolBar_uno->Parent = ControlBar_main;
  ToolBar_uno->Name = L"ToolBar_uno";
  ToolBar_uno->SetBounds(0, 0, 617, 28);
  auto button = [this](const wchar_t* name, int left, int width) {
    TBitBtn* b = new TBitBtn(this);
    b->Parent = ToolBar_uno;
    b->Name = name;
    b->SetBounds(left, 1, width, 26);
    return b;
  };
  BitBtn_close = button(L"BitBtn_close", 2, 90);
  BitBtn_close->ModalResult = mrCancel;
  BitBtn_unzoom = button(L"BitBtn_unzoom", 96, 30);
  BitBtn_unzoom->Caption = L"[ ]";
  BitBtn2_zoom_in = button(L"BitBtn2_zoom_in", 128, 30);
  BitBtn2_zoom_in->Caption = L"+";
  BitBtn2_zoom_in->Hint = L"Zoom In";
  BitBtn1 = button(L"BitBtn1", 160, 30);
  BitBtn1->Caption = L"-";
  BitBtn1->Hint = L"Zoom Out";
  Panel_Stb = CalibPanel(this, this, L"Panel_Stb");
  Panel_Stb->Align = alBottom;
  Panel_Stb->Height = 22;
  GroupBox_cam_table = new TGroupBox(this);
  GroupBox_cam_table->Parent = this;
  GroupBox_cam_table->Name = L"GroupBox_cam_table";
  GroupBox_cam_table->Align = alRight;
  GroupBox_cam_table->Width = 140;
  StringGrid_cog = new TStringGrid(this);
  StringGrid_cog->Parent = GroupBox_cam_table;
  StringGrid_cog->Name = L"StringGrid_cog";
  StringGrid_cog->Align = alClient;
  SetUpCogGrid(StringGrid_cog);
  Panel_graph = CalibPanel(this, this, L"Panel_graph");
  Panel_graph->Align = alClient;

  BitBtn_unzoom->OnClick = Bind(this, &TVC2Form_cog_dat::BitBtn_unzoomClick);
  BitBtn2_zoom_in->OnClick = Bind(this, &TVC2Form_cog_dat::BitBtn2_zoom_inClick);
  BitBtn1->OnClick = Bind(this, &TVC2Form_cog_dat::BitBtn1Click);
  ControlBar_main->OnResize = Bind(this, &TVC2Form_cog_dat::ControlBar_mainResize);
  StringGrid_cog->OnDrawCell = Bind(this, &TVC2Form_cog_dat::StringGrid_cogDrawCell);
  OnShow = Bind(this, &TVC2Form_cog_dat::FormShow);
  OnClose = Bind(this, &TVC2Form_cog_dat::FormClose);
  OnCreate = Bind(this, &TVC2Form_cog_dat::FormCreate);
  DoCreate();
}

TVC2Form_cog_dat::~TVC2Form_cog_dat() {
  CoggingChartDestroy();
  DeleteStbarx(Stbar);
}

void TVC2Form_cog_dat::FormCreate(TObject*) {
  cell0_.draw = &PaintComCell;
  cell1_.draw = &PaintAlarmCell;
  Stbar = new Stbarx(Panel_Stb, cells_, true);
}

void TVC2Form_cog_dat::FillChart() {
  uint8_t table[kCogTableSize];
  CopyCogTable(View, table);
  CoggingChartFill(table);
  CoggingChart->ShowRightAxis = 0;
  CoggingChart->Redraw();
}

void TVC2Form_cog_dat::FormShow(TObject*) {
  CoggingChartCreate(Panel_graph);
  FillChart();
  StringGrid_cog->RowCount = kCogTableSize + 1;
  StringGrid_cog->Invalidate();
  Caption = Tx(kTxtViewCaption);
  BitBtn_close->Caption = Tx(kCalibTxtClose);
  GroupBox_cam_table->Caption = Tx(kTxtTable);
  BitBtn_unzoom->Hint = Tx(kTxtRefreshHint);
  ControlBar_mainResize(nullptr);
}

void TVC2Form_cog_dat::ControlBar_mainResize(TObject*) { ToolBar_uno->Width = ControlBar_main->Width(); }

void TVC2Form_cog_dat::StringGrid_cogDrawCell(TObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
  DrawCogGridCell(StringGrid_cog->Canvas(), Rect, ACol, ARow, View);
}

void TVC2Form_cog_dat::BitBtn_unzoomClick(TObject*) {
  if (!CoggingChart) return;
  CoggingChart->AutoScale = 1;
  FillChart();
}

void TVC2Form_cog_dat::Zoom(double f) { CoggingChartZoom(f); }

void TVC2Form_cog_dat::BitBtn2_zoom_inClick(TObject*) { Zoom(-0.2); }
void TVC2Form_cog_dat::BitBtn1Click(TObject*) { Zoom(0.2); }

void TVC2Form_cog_dat::FormClose(TObject*, TCloseAction&) {
  CoggingChartDestroy();
  DeleteStbarx(Stbar);
}

// ---------------------------------------------------------------- openers
void Vc2OpenCoggingCalibration() {
  if (CalibShowModal(VC2Form_tar_cog_ck) != mrOk || ProcAlarmWord() != 0) return;
  CalibShowModal(VC2Form_tar_cog);
}

void Vc2OpenCoggingTable(uint8_t view) { CalibShowModal(VC2Form_cog_dat, view); }
